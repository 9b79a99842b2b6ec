/*
 * Exercises the check-digit calculator alone and then the document validator built on it, through
 * both its object interface and the FiscValidador functions. Table-driven tests send a document
 * kind, a text and an optional complement through CheckCases and compare the exact message, where
 * an empty string means valid. The later tests drive a TFiscValidador object directly, because the
 * callback, exceptions, padding and digit display depend on settings and on state kept between
 * calls. Message texts are compared literally, so changing a word or a punctuation mark in the
 * validator breaks these tests.
 */
#include "dfe/validators/validator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/validators/check_digit.h"

namespace quinvo::dfe {
namespace {

using K = TFiscValTipoDocto;

// One calculator run: the text, multiplier range, starting multiplier and formula go in, and the
// raw sum, the remainder and the digit are expected back. Keeping the three results apart shows
// which stage went wrong.
struct CalcCase {
  std::string doc;
  int ini;
  int fim;
  int atual;
  TFiscCalcDigFormula formula;
  int soma;
  int modulo;
  int digito;
};

TEST(TFiscCalcDigito, WeightedSumsAndFormulas) {
  const std::vector<CalcCase> cases = {
      // products 18 (counted 9), 3, 0, 0
      {"0019", 2, 9, 0, TFiscCalcDigFormula::frModulo10, 12, 2, 8},
      // multipliers 2, 1, 2, 1
      {"0018", 2, 1, 0, TFiscCalcDigFormula::frModulo10, 8, 8, 2},
      // from the right 9*2+8*3+...+2*9, then the multiplier wraps: 1*2
      {"123456789", 2, 9, 0, TFiscCalcDigFormula::frModulo11, 202, 4, 7},
      // a starting multiplier inside the range is used first
      {"11", 2, 9, 5, TFiscCalcDigFormula::frModulo11, 11, 0, 0},
      // letters weigh their code minus 48: "A" = 17
      {"A", 2, 9, 0, TFiscCalcDigFormula::frModulo11, 34, 1, 0},
      // PIS rule: 11 - remainder, 10 and 11 become 0
      {"1700000000", 2, 9, 0, TFiscCalcDigFormula::frModulo10PIS, 17, 6, 5},
  };
  for (const auto& c : cases) {
    // A new calculator for each row keeps the multipliers and formula of one case from leaking
    // into the next.
    TFiscCalcDigito calc;
    calc.SetDocumento(c.doc);
    calc.SetMultiplicadorInicial(c.ini);
    calc.SetMultiplicadorFinal(c.fim);
    // With 0 here the weights start at the initial multiplier, as the sums in the table show; the
    // "11" row passes 5 and gets 1*5 + 1*6 = 11.
    calc.SetMultiplicadorAtual(c.atual);
    calc.SetFormulaDigito(c.formula);
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), c.soma) << c.doc;
    EXPECT_EQ(calc.ModuloFinal(), c.modulo) << c.doc;
    EXPECT_EQ(calc.DigitoFinal(), c.digito) << c.doc;
  }
}

// The validator reuses one calculator for several kinds of document and calls CalculoPadrao to
// return to weights 2 to 9 and modulo 11. Each setting starts at a non-default value here, so a
// reset that skips one of them fails, and the document must survive the call.
TEST(TFiscCalcDigito, CalculoPadraoKeepsText) {
  TFiscCalcDigito calc;
  calc.SetDocumento("42");
  calc.SetMultiplicadorInicial(1);
  calc.SetMultiplicadorFinal(3);
  calc.SetMultiplicadorAtual(2);
  calc.SetFormulaDigito(TFiscCalcDigFormula::frModulo10);
  calc.CalculoPadrao();
  EXPECT_EQ(calc.Documento(), "42");
  EXPECT_EQ(calc.MultiplicadorInicial(), 2);
  EXPECT_EQ(calc.MultiplicadorFinal(), 9);
  EXPECT_EQ(calc.MultiplicadorAtual(), 0);
  EXPECT_EQ(calc.FormulaDigito(), TFiscCalcDigFormula::frModulo11);
}

struct DocCase {
  K kind;
  std::string doc;
  // State code in the CEP cases; the other tables leave it empty.
  std::string complemento;
  std::string msg;  // "" = valid
};

// Runs each row through a validator of its own, with exceptions off and without the correct digit
// in the message. EXPECT_EQ lets the remaining rows run after a mismatch, so the failure text
// carries the kind, document and complement to identify the row.
void CheckCases(const std::vector<DocCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(FiscValidador::ValidarDocumento(c.kind, c.doc, c.complemento), c.msg)
        << "kind " << static_cast<int>(c.kind) << " doc '" << c.doc << "' compl '"
        << c.complemento << "'";
  }
}

// The two digits are checked in sequence: 123456789 sums to 210, remainder 1, digit 0; with that 0
// appended the sum is 255, remainder 2, digit 9, hence 09. Repeated digits need their own rule
// because 11111111111 satisfies the arithmetic, and they get a different message from a wrong
// digit. Text holding nothing but punctuation counts as empty.
TEST(FiscValidador, CPF) {
  CheckCases({
      {K::docCPF, "123.456.789-09", "", ""},
      {K::docCPF, "52998224725", "", ""},
      {K::docCPF, "529.982.247-26", "", "CPF inválido."},
      {K::docCPF, "11111111111", "", "CPF inválido !"},
      {K::docCPF, "000.000.000-00", "", "CPF inválido !"},
      {K::docCPF, "999.999.999-99", "", "CPF inválido !"},
      {K::docCPF, "1234567890", "", "CPF deve ter 11 dígitos. (Apenas números)"},
      {K::docCPF, "123456789012", "", "CPF deve ter 11 dígitos. (Apenas números)"},
      {K::docCPF, "1234567890A", "", "CPF deve ter 11 dígitos. (Apenas números)"},
      {K::docCPF, "", "", "CPF não pode ser vazio."},
      {K::docCPF, "..-", "", "CPF não pode ser vazio."},
  });
}

// All zeros would pass the arithmetic and is refused explicitly, while fourteen ones fail on the
// digits themselves: the twelve weights add up to 58, remainder 3, digit 8. An inner space is not
// removed, so that text has 15 characters and fails the length rule.
TEST(FiscValidador, CNPJNumericAndAlphanumeric) {
  CheckCases({
      {K::docCNPJ, "11.222.333/0001-81", "", ""},
      {K::docCNPJ, "11222333000182", "", "CNPJ inválido."},
      {K::docCNPJ, "00000000000000", "", "CNPJ inválido."},
      {K::docCNPJ, "11111111111111", "", "CNPJ inválido."},
      {K::docCNPJ, "12.ABC.345/01DE-35", "", ""},
      // lower-case letters are upper-cased before the check
      {K::docCNPJ, "12.abc.345/01de-35", "", ""},
      {K::docCNPJ, "A1B2C3D4E5F668", "", ""},
      {K::docCNPJ, "A1B2C3D4E5F669", "", "CNPJ inválido."},
      // letters never match a check digit
      {K::docCNPJ, "A1B2C3D4E5F66A", "", "CNPJ inválido."},
      {K::docCNPJ, "1122233300018", "", "CNPJ deve ter 14 dígitos. (Apenas letras e números)"},
      {K::docCNPJ, "11 222333000181", "", "CNPJ deve ter 14 dígitos. (Apenas letras e números)"},
      {K::docCNPJ, "", "", "CNPJ não pode ser vazio."},
  });
}

// For 12345670 the body weighs 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 60, so the digit is 0. The
// prefix kind runs the plain GTIN check first, which is why 12345671 reports a bad digit and not a
// bad prefix.
TEST(FiscValidador, GTIN) {
  CheckCases({
      {K::docGTIN, "12345670", "", ""},
      {K::docGTIN, "036000291452", "", ""},
      {K::docGTIN, "7891000053", "",
       "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
      {K::docGTIN, "1401234567892", "", ""},
      {K::docGTIN, "17891000315504", "", ""},
      {K::docGTIN, "17891000315505", "", "Código GTIN inválido."},
      {K::docGTIN, "12345671", "", "Código GTIN inválido."},
      {K::docGTIN, "789100003152A", "",
       "Código GTIN inválido, o código GTIN deve conter somente números."},
      {K::docGTIN, "123456789", "",
       "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
      // the prefix rule: 140 is not a GS1 prefix; a GTIN-8 is judged by its
      // own first three digits (950)
      {K::docPrefixoGTIN, "1401234567892", "",
       "Prefixo \"140\" do GTIN \"1401234567892\" informado inválido"},
      {K::docPrefixoGTIN, "036000291452", "", ""},
      {K::docPrefixoGTIN, "95012346", "", ""},
      {K::docPrefixoGTIN, "12345671", "", "Código GTIN inválido."},
  });
}

// The body 140123456789 sums to 108, so the digit is 2 and the typed 0 is wrong. The prefix 140
// does not matter for this kind.
TEST(FiscValidador, GTINWrongDigitReportsTheRightOne) {
  TFiscValidador v;
  v.SetTipoDocto(K::docGTIN);
  v.SetExibeDigitoCorreto(true);
  v.SetDocumento("1401234567890");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "2");
  EXPECT_EQ(v.MsgErro(), "Código GTIN inválido. Dígito calculado: 2");
}

// The same text can be valid for two kinds by different sums: 123455 gives 50, remainder 6, digit
// 5 as a cheque, and 2 + 2 + 6 + 4 + 1 = 15, digit 5 as a card. SUFRAMA looks at the first nine
// digits, so 10012345799 passes on the 7 in ninth place. "AC,AL" is a piece of the internal state
// list and must still be refused.
TEST(FiscValidador, OtherNumbers) {
  CheckCases({
      {K::docPIS, "120.12345.67-2", "", ""},
      {K::docPIS, "17000000005", "", ""},
      {K::docPIS, "17000000006", "", "PIS inválido."},
      {K::docPIS, "1700000000", "", "PIS deve ter 11 dígitos. (Apenas números)"},
      {K::docNumCheque, "123455", "", ""},
      {K::docNumCheque, "123454", "", "Número de Cheque inválido."},
      {K::docNumCheque, "12A", "", "Digite apenas os números do Cheque"},
      {K::docCartaoCredito, "4532015112830366", "", ""},
      {K::docCartaoCredito, "123455", "", ""},
      {K::docCartaoCredito, "4532015112830367", "", "Numero do Cartão Inválido."},
      {K::docCartaoCredito, "4532 0151", "", "Cartão deve ter apenas Números"},
      {K::docSuframa, "100123457", "", ""},
      {K::docSuframa, "10012345799", "", ""},
      {K::docSuframa, "100123458", "", "Número SUFRAMA inválido."},
      {K::docSuframa, "10012345", "",
       "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
      {K::docRenavam, "00639851207", "", ""},
      {K::docRenavam, "12345678900", "", ""},
      {K::docRenavam, "00639851208", "", "RENAVAM inválido."},
      {K::docRenavam, "639851207", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
      {K::docCNH, "98765432109", "", ""},
      {K::docCNH, "10000000108", "", ""},  // first digit 10 -> 0, correction -2
      {K::docCNH, "98765432108", "", "C.N.H. Inválida !!"},
      {K::docCNH, "22222222222", "", "C.N.H. não deve conter números repetidos !"},
      {K::docCNH, "9876543210", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
      {K::docCAEPF, "123.456.789/012-42", "", ""},
      {K::docCAEPF, "99999999999974", "", ""},  // 87 + 12 - ... wraps below 100
      {K::docCAEPF, "12345678901243", "", "CAEPF inválido."},
      {K::docCAEPF, "00000000000000", "", "CAEPF inválido."},
      {K::docCAEPF, "1234567890124", "", "CAEPF deve ter 14 dígitos. (Apenas números)"},
      {K::docPlacaMercosul, "ABC1D23", "", ""},
      {K::docPlacaMercosul, "abc-1234", "", ""},
      {K::docPlacaMercosul, "ABC12", "", "Placa deve ter 7 dígitos. (Somente letras e números)"},
      {K::docCNS, "100000000000007", "", ""},
      {K::docCNS, "100000000060018", "", ""},  // remainder 1: only the 001 form
      {K::docCNS, "100000000060008", "",
       "O número do Cartão Nacional do SUS informado é inválido!"},
      {K::docCNS, "700000000000005", "", ""},
      {K::docCNS, "898765432101004", "", ""},
      {K::docCNS, "898765432101005", "",
       "O número do Cartão Nacional do SUS informado é inválido!"},
      {K::docCNS, "300000000000005", "",
       "O número do Cartão Nacional do SUS informado é inválido!"},
      {K::docCNS, "10000000000000", "", "O número do Cartão Nacional do SUS deve ter 15 dígitos"},
      {K::docUF, "SP", "", ""},
      {K::docUF, "EX", "", ""},
      {K::docUF, "XX", "", "UF inválido: XX"},
      {K::docUF, "S", "", "UF inválido: S"},
      {K::docUF, "AC,AL", "", "UF inválido: AC,AL"},
  });
}

// A complement narrows the match to one state, and an unknown state is reported before the range
// is looked at. The boundary rows pin the gap at 789 and the places where DF and GO alternate;
// 00999999 lies just below the first range.
TEST(FiscValidador, CEPRangesAndStates) {
  CheckCases({
      {K::docCEP, "01310-100", "", ""},
      {K::docCEP, "01310-100", "SP", ""},
      {K::docCEP, "01310-100", "RJ", "CEP inválido para RJ !"},
      {K::docCEP, "01310-100", "XX", "UF inválido: XX"},
      {K::docCEP, "78900000", "RO", "CEP inválido para RO !"},  // 789: not covered
      {K::docCEP, "78950000", "", "CEP inválido !"},
      {K::docCEP, "76800000", "RO", ""},
      {K::docCEP, "73000000", "DF", ""},  // DF again after a GO range
      {K::docCEP, "72900000", "GO", ""},
      {K::docCEP, "00999999", "", "CEP inválido !"},
      {K::docCEP, "99999999", "RS", ""},
      {K::docCEP, "1310100", "", "CEP deve ter 8 dígitos. (Apenas números)"},
  });
}

TEST(FiscValidador, Email) {
  CheckCases({
      {K::docEmail, "fulano@empresa.com.br", "", ""},
      {K::docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
      {K::docEmail, "fulano.empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fu@lano@empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fulano@empresacom", "", "e-mail inválido!"},
      {K::docEmail, "fulano@.empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fulano.@empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fulano@empresa..com", "", "e-mail inválido!"},
      {K::docEmail, ".fulano@empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fulano@empresa.com.", "", "e-mail inválido!"},
      {K::docEmail, "joão@empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "fulano(x)@empresa.com", "", "e-mail inválido!"},
      {K::docEmail, "  ", "", "E-Mail não pode ser vazio."},
  });
  EXPECT_EQ(FiscValidador::ValidarEmail("fulano@empresa.com;ciclano@empresa.com"), "");
  EXPECT_EQ(FiscValidador::ValidarEmail("fulano@empresa.com,ciclano@empresa.com"), "");
  // Parts are not trimmed after the split, so the space after the semicolon belongs to the second
  // address and is a forbidden character.
  EXPECT_EQ(FiscValidador::ValidarEmail("fulano@empresa.com; ciclano@empresa.com"),
            "e-mail inválido!");
  EXPECT_EQ(FiscValidador::ValidarEmail("fulano@empresa.com|x@y"),
            "e-mail não pode conter menos do que 8 caracteres!");
  EXPECT_EQ(FiscValidador::ValidarEmail("\"fulano@empresa.com\";\"ciclano@empresa.com\""), "");
}

TEST(FiscValidador, CNPJouCPFRoutines) {
  EXPECT_EQ(FiscValidador::ValidarCNPJouCPF("123.456.789-09"), "");
  EXPECT_EQ(FiscValidador::ValidarCNPJouCPF("11.222.333/0001-81"), "");
  EXPECT_EQ(FiscValidador::ValidarCNPJouCPF("12.ABC.345/01DE-35"), "");
  EXPECT_EQ(FiscValidador::ValidarCNPJouCPF("123.456.789-00"), "CPF inválido.");
  // Normalising drops the punctuation but keeps the letter case of the input, even though the
  // check itself ignores case. An invalid number yields an empty string.
  EXPECT_EQ(FiscValidador::NormalizarCNPJouCPF("12.abc.345/01de-35"), "12abc34501de35");
  EXPECT_EQ(FiscValidador::NormalizarCNPJouCPF("123.456.789-00"), "");
  EXPECT_EQ(FiscValidador::Modulo11("123456789"), "7");
  EXPECT_EQ(FiscValidador::Modulo11("12345678", 2, 9), "9");
}

// An allowed empty document returns before the message and the callback, hence no calls. Once it
// is refused, the text comes from the kind's display name, so CNH appears here with its full name
// and not as "C.N.H.".
TEST(TFiscValidador, EmptyDocumentRules) {
  TFiscValidador v;
  int calls = 0;
  v.SetOnMsgErro([&](const std::string&) { ++calls; });
  v.SetTipoDocto(K::docCNPJ);
  v.SetPermiteVazio(true);
  v.SetDocumento(" ./- ");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(v.MsgErro(), "");

  v.SetPermiteVazio(false);
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(v.MsgErro(), "CNPJ não pode ser vazio.");

  v.SetTipoDocto(K::docCNH);
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "Carteira Nacional de Habilitação não pode ser vazio.");
}

TEST(TFiscValidador, EventExceptionAndDigitDisplay) {
  TFiscValidador v;
  std::string seen;
  v.SetOnMsgErro([&](const std::string& m) { seen = m; });
  v.SetTipoDocto(K::docCPF);
  v.SetExibeDigitoCorreto(true);
  v.SetDocumento("123.456.789-00");
  // Setting a document already cleans the text, but the message stays a reminder until Validar has
  // run.
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_EQ(v.DoctoValidado(), "12345678900");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "09");
  EXPECT_EQ(v.MsgErro(), "CPF inválido... Dígito calculado: 09");
  EXPECT_EQ(seen, v.MsgErro());

  // The exception carries the same text as the message and the callback.
  v.SetRaiseExcept(true);
  try {
    v.Validar();
    FAIL() << "no exception";
  } catch (const quinvo::Exception& e) {
    EXPECT_EQ(e.Message(), "CPF inválido... Dígito calculado: 09");
  }

  // setting the same text keeps the last result
  v.SetRaiseExcept(false);
  // An unchanged text makes SetDocumento return early, so the earlier message survives; the next
  // call, with a different text, resets it.
  v.SetDocumento("123.456.789-00");
  EXPECT_EQ(v.MsgErro(), "CPF inválido... Dígito calculado: 09");
  v.SetDocumento("123.456.789-09");
  EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "");
}

// Without padding, three digits fail on length. With it, 0000191 becomes 00000000191, and that
// padded form is what DoctoValidado returns afterwards.
TEST(TFiscValidador, AjustarTamanhoFillsShortDocuments) {
  TFiscValidador v;
  v.SetTipoDocto(K::docCPF);
  v.SetDocumento("191");  // 000.000.001-91
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "CPF deve ter 11 dígitos. (Apenas números)");
  v.SetAjustarTamanho(true);
  v.SetDocumento("0000191");
  EXPECT_TRUE(v.Validar());
  EXPECT_EQ(v.DoctoValidado(), "00000000191");
}

// An unknown kind raises although exceptions were not requested. The document must be non-empty,
// because an empty one is reported before the kind is examined.
TEST(TFiscValidador, KindOutsideTheEnumerationRaises) {
  TFiscValidador v;
  v.SetTipoDocto(static_cast<K>(99));
  v.SetDocumento("1");
  EXPECT_THROW(v.Validar(), quinvo::Exception);
}

}  // namespace
}  // namespace quinvo::dfe
