/*
 * Tests pin down the 44-character access key: building it, checking it, and reading its parts
 * back. Expected keys are written out in full, so a moved field or a changed check digit shows at
 * once. Several tests feed a built key to the validator or the readers, which ties both sides to
 * one layout. The emission date passes through a process-wide hook, so a test that sets the hook
 * must clear it again.
 */
#include "dfe/base/access_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/states/time_zone.h"

namespace quinvo::dfe {
namespace {

const TDateTime kMarco2024 = EncodeDateTime(2024, 3, 15, 10, 30);

// The offsets below count from 0: state 2, year and month 4, CNPJ 14, model 2, series 3, number 9,
// emission type 1, code 8 and check digit 1, which makes 44. The CNPJ's punctuation doesn't enter
// the key.
TEST(GerarChaveAcesso, FieldsInTheirPositions) {
  const std::string chave =
      GerarChaveAcesso(35, "11.222.333/0001-81", 1, kMarco2024, 1234, 1, 12345670, 55);
  EXPECT_EQ(chave, "35240311222333000181550010000012341123456706");
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(2, 4), "2403");
  EXPECT_EQ(chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(chave.substr(20, 2), "55");
  EXPECT_EQ(chave.substr(22, 3), "001");
  EXPECT_EQ(chave.substr(25, 9), "000001234");
  EXPECT_EQ(chave.substr(34, 1), "1");
  EXPECT_EQ(chave.substr(35, 8), "12345670");
  EXPECT_TRUE(ValidarChaveAcesso(chave));
}

TEST(GerarChaveAcesso, AlphanumericCNPJKeepsItsLetters) {
  const std::string chave =
      GerarChaveAcesso(35, "12.ABC.345/01DE-35", 1, kMarco2024, 1234, 1, 12345670, 55);
  EXPECT_EQ(chave, "35240312ABC34501DE35550010000012341123456707");
  EXPECT_TRUE(ValidarChaveAcesso(chave));
  EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), "12ABC34501DE35");
  // lower-case letters enter the key in upper case
  EXPECT_EQ(GerarChaveAcesso(35, "12.abc.345/01de-35", 1, kMarco2024, 1234, 1, 12345670, 55),
            chave);
}

// Codes 0 and -1 both ask for a drawn code, so the loop alternates them. It runs 200 times because
// one draw could miss a forbidden value by luck.
TEST(GerarChaveAcesso, CodeDrawnOrZeroedAndExtraDigit) {
  for (int i = 0; i < 200; ++i) {
    const int codigoPedido = i % 2 == 0 ? 0 : -1;
    const std::string chave =
        GerarChaveAcesso(35, "11222333000181", 1, kMarco2024, 1234, 1, codigoPedido, 55);
    ASSERT_EQ(chave.size(), 44u);
    const int codigo = ExtrairCodigoChaveAcesso(chave);
    EXPECT_TRUE(ValidarCodigoDFe(codigo, 1234, 8)) << codigo;
    EXPECT_NE(codigo, 1234);
    EXPECT_TRUE(ValidarChaveAcesso(chave));
  }
  // -2 asks for a code of eight zeros, a value ValidarCodigoDFe refuses, so it has to be requested
  // explicitly.
  const std::string zeros = GerarChaveAcesso(35, "11222333000181", 1, kMarco2024, 1234, 1, -2, 55);
  EXPECT_EQ(zeros, "35240311222333000181550010000012341000000003");

  // With the extra digit, 9 takes position 36 and the code shrinks to seven digits: 123456789 is
  // cut to 1234567. The final 8 is the check digit, not part of the code.
  const std::string extra =
      GerarChaveAcesso(35, "11222333000181", 1, kMarco2024, 1234, 1, 123456789, 55, 9);
  EXPECT_EQ(extra, "35240311222333000181550010000012341912345678");
}

// The hook receives the state's letters, not its number 35, and the date it returns is the one
// used: 15 March plus 31 days is 15 April, hence 2404.
TEST(GerarChaveAcesso, EmissionDateGoesThroughTheStateHook) {
  auto& hook = FiscUtil::DateTime::OnObterFusoEDataHora();
  hook = [](const std::string& uf, std::string& fuso, TDateTime dt) {
    EXPECT_EQ(uf, "SP");
    fuso = "-03:00";
    return dt + std::chrono::days{31};
  };
  const std::string chave = GerarChaveAcesso(35, "11222333000181", 1, kMarco2024, 1234, 1, 12345670);
  // The hook is shared by the whole process and must be cleared, or later tests would get their
  // dates shifted by a month.
  hook = nullptr;
  EXPECT_EQ(chave.substr(2, 4), "2404");
}

// Codes are judged after zero-filling to the given length. 1234567 is the run 01234567 at length
// 8, and 123456 is the run 0123456 at length 7 but the harmless 00123456 at length 8. Runs may
// wrap from 9 to 0, as in 90123456. A code equal to the document number, here 4321, is refused
// too.
TEST(ValidarCodigoDFe, ForbiddenValuesPerLength) {
  for (int c : {0, 11111111, 99999999, 12345678, 90123456, 1234567})
    EXPECT_FALSE(ValidarCodigoDFe(c, 1, 8)) << c;
  for (int c : {0, 1111111, 1234567, 9012345, 123456}) EXPECT_FALSE(ValidarCodigoDFe(c, 1, 7)) << c;
  EXPECT_TRUE(ValidarCodigoDFe(123456, 1, 8));
  EXPECT_TRUE(ValidarCodigoDFe(12345670, 1, 8));
  EXPECT_FALSE(ValidarCodigoDFe(4321, 4321, 8));
  EXPECT_TRUE(ValidarCodigoDFe(12345678, 1, 7));  // forbidden only for length 8
}

TEST(ValidarChaveAcesso, WellFormedKeys) {
  const std::string ok = "35240311222333000181550010000012341123456706";
  struct Case {
    std::string chave;
    bool valida;
  };
  // Prefixes are dropped before the length is checked, so "NFe" plus 44 digits passes while 43 or
  // 45 digits fail. The two CPF keys hold 000 and an 11-digit CPF where the CNPJ goes, and pass
  // only because series 920 or the CT-e rule marks the issuer as a person.
  const std::vector<Case> cases = {
      {ok, true},
      {"NFe" + ok, true},
      {"CTe" + ok, true},
      {ok.substr(0, 43), false},
      {ok + "1", false},
      {ok.substr(0, 43) + "7", false},                              // check digit
      {"10240311222333000181550010000012341123456706", false},      // state 10
      {"35241311222333000181550010000012341123456703", false},      // month 13
      {"35240311222333000182550010000012341123456705", false},      // CNPJ digit
      {"35240300012345678909559200000012341123456705", true},       // CPF, series 920
      {"35240300012345678909570010000012343123456703", true},       // CT-e, tpEmis 3, CPF
      {"", false},
      {"NFe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidarChaveAcesso(c.chave), c.valida) << c.chave;
}

// The input must be the 43 characters before the check digit, after any prefix; a complete key of
// 44 is refused.
TEST(CalcularDigitoChaveAcesso, LengthAndLetters) {
  int digito = -1;
  EXPECT_TRUE(CalcularDigitoChaveAcesso("NFe3524031122233300018155001000001234112345670", digito));
  EXPECT_EQ(digito, 6);
  EXPECT_TRUE(CalcularDigitoChaveAcesso("35240312abc34501de35550010000012341123456707", digito) ==
              false);  // 44 characters
  EXPECT_TRUE(CalcularDigitoChaveAcesso("35240312abc34501de3555001000001234112345670", digito));
  EXPECT_EQ(digito, 7);  // lower case counts as upper case
  EXPECT_FALSE(CalcularDigitoChaveAcesso("3524", digito));
}

// Numeric parts that can't be read give 0 instead of an error. The exception is the model when the
// code is read, since the model decides where the code lies.
TEST(ExtrairChaveAcesso, Parts) {
  const std::string nfe = "NFe35240311222333000181550010000012341123456706";
  EXPECT_EQ(ExtrairUFChaveAcesso(nfe), 35);
  EXPECT_EQ(ExtrairModeloChaveAcesso(nfe), "55");
  EXPECT_EQ(ExtrairSerieChaveAcesso(nfe), 1);
  EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(nfe), 1);
  EXPECT_EQ(ExtrairCodigoChaveAcesso(nfe), 12345670);
  EXPECT_EQ(ExtrairDigitoChaveAcesso(nfe), 6);
  EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(nfe), "11222333000181");
  EXPECT_EQ(ExtrairUFChaveAcesso("AB240311"), 24);  // the prefix goes first
  EXPECT_EQ(ExtrairUFChaveAcesso("NFe3X"), 0);
  EXPECT_EQ(ExtrairDigitoChaveAcesso("3524031X"), 0);

  // model 59: series over 23-31, no emission type, code 38-43
  const std::string sat = "35240311222333000181599000123450123456789012";
  EXPECT_EQ(ExtrairSerieChaveAcesso(sat), 900012345);
  EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(sat), 0);
  EXPECT_EQ(ExtrairCodigoChaveAcesso(sat), 678901);
  // models 62, 66, 77, 99: code 37-43
  EXPECT_EQ(ExtrairCodigoChaveAcesso("35240311222333000181660010000012341923456706"), 2345670);
  // The model here is "5X", so no code position can be chosen and the call throws.
  EXPECT_THROW(ExtrairCodigoChaveAcesso("352403112223330001815X0010000012341123456706"),
               EConvertError);
}

TEST(ExtrairCNPJCPFChaveAcesso, ModelRules) {
  // 7-20 hold 000 + CPF when the issuer is a person
  const std::string doc = "00012345678909";
  // Builds a key around the fields that decide between CPF and CNPJ. The last character is fixed
  // at 0 although the first case would need 5, so reading the document must not depend on a
  // correct check digit.
  auto chave = [&](const std::string& modelo, const std::string& serie, char pos30, char tpEmis) {
    std::string numero = "0000" + std::string(1, pos30) + "1234";  // positions 26-34
    return "352403" + doc + modelo + serie + numero + std::string(1, tpEmis) + "12345670" + "0";
  };
  struct Case {
    std::string chave;
    std::string doc;
  };
  // For models 55 and 65 the series decides, with 920 and 969 giving a CPF and 970 the full 14
  // characters. Under emission type 3, model 55 ignores the series and needs a 2 at position 30,
  // while model 57 gives a CPF with a 0 there.
  const std::vector<Case> cases = {
      {chave("55", "920", '0', '1'), "12345678909"},
      {chave("55", "001", '0', '1'), doc},
      {chave("65", "969", '0', '1'), "12345678909"},
      {chave("55", "970", '0', '1'), doc},
      {chave("55", "001", '2', '3'), "12345678909"},
      {chave("55", "920", '0', '3'), doc},  // tpEmis 3 decides by position 30
      {chave("57", "001", '0', '3'), "12345678909"},
      {chave("57", "920", '0', '1'), doc},
      {chave("58", "920", '0', '1'), "12345678909"},
      {chave("58", "910", '0', '1'), doc},
      {chave("67", "920", '0', '3'), doc},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(c.chave), c.doc) << c.chave;
}

// The kept text starts at the first two digits in a row: "ID1a23" skips the lone 1 and gives "23",
// and "NFe3" gives nothing. Document numbers are zero-filled to nine digits, and a tenth digit is
// cut from the right.
TEST(ChaveAcessoTexts, PrefixAndDisplay) {
  EXPECT_EQ(RemoverPrefixoChave("NFe3524"), "3524");
  EXPECT_EQ(RemoverPrefixoChave("NFe3"), "");
  EXPECT_EQ(RemoverPrefixoChave("ID1a23"), "23");
  EXPECT_EQ(FormatarChaveAcesso("NFe35240311222333000181550010000012341123456706"),
            "3524 0311 2223 3300 0181 5500 1000 0012 3411 2345 6706");
  EXPECT_EQ(FormatarNumeroDocumentoFiscal(" 1234 "), "000.001.234");
  EXPECT_EQ(FormatarNumeroDocumentoFiscal("1234567890"), "123.456.789");
  EXPECT_EQ(FormatarNumeroDocumentoFiscalNFSe("1234"), "0000.00000001234");
}

// Catching by a base class must keep both the message and the real type, because callers tell a
// time-out apart by type.
TEST(EFiscDFeException, HierarchyAndMessages) {
  try {
    throw EFiscDFeExceptionTimeOut("Connection Time Out");
  } catch (const EFiscDFeException& e) {
    EXPECT_EQ(e.Message(), "Connection Time Out");
    EXPECT_NE(dynamic_cast<const EFiscDFeExceptionTimeOut*>(&e), nullptr);
  }
  try {
    throw EFiscNFeException("já registrado", 1);
  } catch (const quinvo::Exception& e) {
    EXPECT_EQ(e.Message(), "já registrado");
  }
}

}  // namespace
}  // namespace quinvo::dfe
