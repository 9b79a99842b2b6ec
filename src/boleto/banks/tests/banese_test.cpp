/*
 * Checks the Banese layout: the barcode key with its check digits, the code tables, and the
 * remittance and return files of 400 and 240 positions. Title adds titles to the shared boleto
 * object; the tests then write a file and compare fixed positions, or build return lines and
 * compare the titles read from them. The layout, the company fields and the title list stay as the
 * last step left them, so the steps within a test depend on their order. Amounts are whole numbers
 * with four implied decimals: 1500000 is 150.00, which the files carry as 15000 cents.
 */
#include "boleto/banks/banese.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// SetUp runs before each TEST_F, so company values that one test changes are set again for the
// next.
class Banese : public testing::BankTest<TFiscBancoBanese> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBanese, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.SetAgencia("1");
    c.SetConta("12345678");
    c.ContaDigito = "9";
    c.CodigoCedente = "123456789";
    numeroRemessa = 3;
  }
  // The stored number is zero-filled to nine digits, so "1234" is kept as "000001234". The due
  // date, 10 April 2025, is the base of the protest and penalty dates expected below.
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                testing::NaRuaA("49000-000", "Aracaju", "SE"));
    t.SetCarteira("12");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(Banese, DigitAsbaceKeyAndBarcode) {
  TFiscTitulo& t = Title("1234");
  EXPECT_EQ(t.NossoNumero, "000001234");
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "1");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "000012341");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "01/123456789");
  // A key reads as agency 01, account and digit 123456789, number and digit 000012341, bank 047,
  // then two check digits. For 1234 the modulo 10 sum is 70, so the first is 0; the modulo 11 sum
  // over 24 digits is 288, remainder 2, so the second is 9.
  const struct {
    const char* nosso;
    const char* chave;
  } casos[] = {{"1234", "0112345678900001234104709"},
               {"2", "0112345678900000002504798"},  // remainder 1: the first digit moves from 8 to 9
               {"5", "0112345678900000005004761"}};  // remainder 10 at once: second digit 1
  // For number 2 the first digit starts at 8 and the modulo 11 sum is 298, remainder 1, which
  // would call for a digit of 10. With 9 the sum is 300, remainder 3, and the second digit is 8.
  // For number 5 the sum is 285, remainder 10, hence 1.
  for (const auto& c : casos) {
    t.SetNossoNumero(c.nosso);
    EXPECT_EQ(Layout().CalcularCampoASBACE(t), c.chave) << c.nosso;
  }
  // The key has been worked out three times by now, yet ASBACE() still gives only the six spaces
  // between seven empty groups: it is MontarCodigoBarras that stores the key for it.
  EXPECT_EQ(Layout().ASBACE(), "      ");
  t.SetNossoNumero("1234");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0479");
  EXPECT_EQ(barras.substr(19), "0112345678900001234104709");
  EXPECT_EQ(Layout().ASBACE(), "0112 3456 7890 0001 2341 0470 9");
  // A character that is not a digit among the key's base: the conversion
  // error of that character.
  boleto.Cedente.ContaDigito = "X";
  EXPECT_EQ(PlainMessage([&] { Layout().CalcularCampoASBACE(t); }), "\"X\" não é um número inteiro válido");
  boleto.Cedente.ContaDigito = "9";
  // Assigned to the field itself, bypassing SetAgencia. Three digits make the key's base 24 long
  // instead of 23, and the error has to name the field that caused it.
  boleto.Cedente.Agencia = "123";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Agência"), std::string::npos);
}

TEST_F(Banese, CodeTables) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  // Code 29 has a different type in each layout, so LayoutRemessa has to be set before the lookup.
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(29), T::toRetornoOutrasOcorrencias);
  // Codes and types are not inverses of each other: 29 leads to this type, but the type's
  // description carries 02.
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(29), T::toRetornoOcorrenciasDoSacado);
  // A reason is looked up by occurrence type and number together. A number the type's table lacks
  // gives "NN - Outros Motivos", while a type without reasons, such as toRetornoTituloEmSer, gives
  // an empty string.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 75), "75 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 66), "AGENCIA / CC /DV PARA DEBITO INVALIDO");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 16), "DATA DE VENCIMENTO INVALIDA");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixado, 14), "PROTESTADO");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoTituloEmSer, 1), "");
  EXPECT_EQ(TFiscBancoBanese::CodigoLiquidacao_Descricao(6), "Internet Banking");
}

TEST_F(Banese, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1234");
  // Dates count in days, so this is five days after the due date, which comes out as the 05 of
  // "P605" at position 157.
  a.DataProtesto = a.Vencimento + 5;
  a.PercentualMulta = 2;
  TFiscTitulo& b = Title("1235");
  b.Instrucao1 = "1";
  b.DataDocumento = 0;
  b.DataDesconto = DataBoleto(2025, 4, 1);
  const auto lines = Write("banese-400.rem");
  ASSERT_EQ(lines.size(), 4u);
  // One character per record: header, two titles, trailer.
  testing::ExpectRecords(lines, "0119", BaneseRegistro400);
  EXPECT_EQ(At(lines[0], 27, 11), "00012345678");
  EXPECT_EQ(At(lines[0], 77, 11), "047BANESE  ");
  const std::string& d = lines[1];
  // The number with its check digit and a 0, then the penalty: kind 1 and 2 percent with two
  // decimals in nine positions.
  EXPECT_EQ(At(d, 63, 20), "0000123410" "1" "000000200");
  EXPECT_EQ(At(d, 108, 3), "101");
  EXPECT_EQ(At(d, 157, 17), "P605" "9" "000000000000");
  const std::string& d2 = lines[2];
  // The six zeros are the date; "0100" is Instrucao1 "1" filled to two digits, followed by an
  // empty second instruction.
  EXPECT_EQ(At(d2, 151, 10), "000000" "0100") << "no document date: zeros";
  EXPECT_EQ(At(d2, 174, 6), "010425") << "the discount date goes without a discount";

  // The account field takes the first 11 characters, then their digits.
  boleto.Cedente.Conta = "1234-5678901";
  boleto.DirArqRemessa = ::testing::TempDir();
  const auto outras = Write("banese-400-conta.rem");
  EXPECT_EQ(At(outras[0], 27, 11), "01234567890");
  EXPECT_EQ(At(outras[1], 18, 11), "01234567890");
}

TEST_F(Banese, Return400) {
  boleto.Cedente.SetConta("12345678");
  // Each pair holds a position counted from 1 and the text that starts there. The replace calls
  // further down count from 0, so replace(377, ...) changes position 378.
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00012345678"}, {47, "EMPRESA"},
                                            {77, "047BANESE"}, {95, "150325"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "00001234"},
                                        {83, "04"}, {108, "1"}, {109, "06"}, {111, "170325"}, {147, "100425"},
                                        {156, "0000015000"}, {174, "21"}, {254, "0000000015000"}});
  const std::string d2 = CnabLine(400, {{1, "102"}, {63, "00001235"}, {109, "03"}, {111, "000000"}, {174, "07"},
                                        {378, "08  "}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("banese-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.EspecieDoc, "DM");
  // Both dates come from the occurrence date at 111, not from the header's 15 March.
  EXPECT_EQ(a.DataBaixa, DataBoleto(2025, 3, 17));
  EXPECT_EQ(a.DataCredito, DataBoleto(2025, 3, 17));
  // Four reasons of two characters start at 378. A blank pair is stored as "00" and gets no
  // description.
  EXPECT_EQ(a.MotivoRejeicaoComando, (std::vector<std::string>{"00", "00", "00", "00"}));
  EXPECT_TRUE(a.DescricaoMotivoRejeicaoComando.empty());
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.EspecieDoc, "DV");
  EXPECT_EQ(b.MotivoRejeicaoComando, (std::vector<std::string>{"08", "00", "00", "00"}));
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"NOSSO NUMERO INVALIDO"});
  // A reason pair that is not a number is kept and described as reason 0.
  std::string letras = d1;
  letras.replace(377, 8, "08A1 7  ");
  Read("banese-400-b.ret", SequencedCnabFile({header, letras, trailer}));
  const TFiscTitulo& c = *boleto.ListadeBoletos()[0];
  // Under occurrence 06 reason 08 is "EM CARTÓRIO", whereas under 03 it was "NOSSO NUMERO
  // INVALIDO". "A1" gets a description as reason 0, but the blank pair stored as "00" gets none,
  // so there are four reasons and three descriptions.
  EXPECT_EQ(c.MotivoRejeicaoComando, (std::vector<std::string>{"08", "A1", " 7", "00"}));
  EXPECT_EQ(c.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"EM CARTÓRIO", "00 - Outros Motivos", "DEPOIS DE FERIADO LOCAL"}));
  EXPECT_EQ(PlainRefusalOfOtherBank({header, d1, trailer}, "021"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banese");
  // Amounts that are not numbers read 0; the rest is read all the same.
  std::string valores = d1;
  valores.replace(155, 10, "150,00    ");
  valores.replace(253, 13, "ABCDEFGHIJKLM");
  Read("banese-400-amounts.ret", SequencedCnabFile({header, valores, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->DataCredito, DataBoleto(2025, 3, 17));
  // The company's checks raise the plain exception.
  std::string outroDoc = d1;
  outroDoc.replace(3, 14, "11444777000161");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, outroDoc, trailer}); }), "CNPJ\\CPF do arquivo inválido");
  // Taking the company from the file, a document the setter refuses gives
  // the setter's own error.
  {
    boleto.LeCedenteRetorno = true;
    std::string ruim = d1;
    // Ending in 99 instead of 81, the CNPJ no longer has valid check digits.
    ruim.replace(3, 14, "11222333000199");
    const std::string erro = PlainMessage([&] { Layout().LerRetorno400({header, ruim, trailer}); });
    EXPECT_FALSE(erro.empty());
    EXPECT_FALSE(erro.starts_with("Linha")) << erro;
    // Switched off again so that the account is compared: the 999 set next has to clash with the
    // file's 12345678.
    boleto.LeCedenteRetorno = false;
  }
  boleto.Cedente.SetConta("999");
  EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, trailer}); }), "Agencia\\Conta do arquivo inválido");
}

TEST_F(Banese, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.Homologacao = true;
  TFiscTitulo& a = Title("1234");
  a.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  a.CodigoMora = "2";
  a.PercentualMulta = 2;
  a.DataProtesto = a.Vencimento + 5;
  TFiscTitulo& b = Title("1235");
  b.DataDocumento = 0;
  b.SeuNumero.clear();
  b.EspecieDoc = "cpr";  // the list's 25th, whatever the case
  const auto lines = Write("banese-240.rem");
  // File header and batch header, segments P, Q and R for each of two titles, then the two
  // trailers.
  ASSERT_EQ(lines.size(), 2u + 6 + 2);
  std::string letras;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    EXPECT_EQ(l.substr(0, 3), "047");
    // Picks the record's field table: the file header is told by its place, the batch header by
    // type 1, a detail record by its segment letter at position 14, and the trailers by their own
    // type digit.
    const char kind = i == 0 ? 'A' : l[7] == '1' ? 'L' : l[7] == '3' ? l[13] : l[7];
    if (l[7] == '3') letras += l.substr(13, 1) + l.substr(8, 5) + l.substr(15, 2);
    const auto faults = ConferirRegistroCNAB(l, 240, BaneseRegistro240(kind));
    EXPECT_TRUE(faults.empty()) << "line " << i + 1 << ": " << (faults.empty() ? "" : faults[0]);
  }
  // Each entry is segment letter, sequence number and movement code. The three segments of a title
  // share one number, and the first title goes out with movement 01 although its occurrence is
  // toRemessaBaixar.
  EXPECT_EQ(letras, "P0000101Q0000101R0000101P0000201Q0000201R0000201");
  EXPECT_EQ(At(lines[5], 107, 2), "25");
  EXPECT_EQ(At(lines[0], 192, 20), "       REMESSA-TESTE");
  const std::string& p = lines[2];
  EXPECT_EQ(At(p, 38, 20), "00000000000000001234");
  // Interest code 2 is set without a date, so the date positions stay zero.
  EXPECT_EQ(At(p, 118, 9), "2" "00000000");
  EXPECT_EQ(At(p, 224, 4), "2060");
  // The penalty starts on the day after the due date, 11 April.
  EXPECT_EQ(At(lines[4], 66, 9), "2" "11042025");
  const std::string& p2 = lines[5];
  EXPECT_EQ(At(p2, 110, 8), "00000000") << "no document date: zeros";
  // With SeuNumero empty the field still identifies the title: "NF-1235" is set to the right of 25
  // positions, with 18 zeros before it.
  EXPECT_EQ(At(p2, 196, 25), std::string(18, '0') + "NF-1235");
  // The batch counts its six segments plus its own header and trailer, 8 records for 2 titles; the
  // file trailer adds its own pair and reaches 10.
  EXPECT_EQ(At(lines[8], 18, 12), "000008" "000002");
  EXPECT_EQ(At(lines[9], 24, 6), "000010");
  boleto.DirArqRemessa = ::testing::TempDir();
  EXPECT_EQ(At(Write("banese-240-b.rem")[2], 9, 5), "00001") << "a new file numbers from 1";
}

TEST_F(Banese, Return240) {
  boleto.Cedente.SetAgencia("1");
  // Has to match the header's "12345" at 59 joined with the "6" at 64, or the file is refused as
  // in the last check of this test.
  boleto.Cedente.CodigoCedente = "123456";
  const std::string header = CnabLine(240, {{1, "04700000"}, {53, "00001"}, {59, "12345"}, {64, "6"},
                                            {73, "EMPRESA"}, {143, "2"}, {158, "000042"}});
  // The two dates at 192 are the file's date and the credit date, in that order.
  const std::string lote = CnabLine(240, {{1, "04700011T"}, {18, "2"}, {19, "011222333000181"},
                                          {192, "1503202517032025"}});
  const std::string t1 = CnabLine(240, {{1, "04700013"}, {14, "T"}, {16, "06"}, {40, "12"}, {42, "000000000001234"},
                                        {74, "10042025"}, {82, "000000000015000"}, {97, "000"}, {106, "0000"},
                                        {214, "0601"}});
  const std::string u1 = CnabLine(240, {{1, "04700013"}, {14, "U"}, {78, "000000000015000"}});
  const std::string t2 = CnabLine(240, {{1, "04700013"}, {14, "T"}, {16, "03"}, {42, "000000000001235"},
                                        {106, "SEU2"}, {214, "05"}});
  const std::string w2 = CnabLine(240, {{1, "04700013"}, {14, "W"}, {16, "03"}, {29, "00"}});
  const std::string trailer = CnabLine(240, {{1, "04799999"}});
  Read("banese-240.ret", CnabFile({header, lote, t1, u1, t2, w2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 15));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 17));
  // The next file's batch header: blank credit date is no date (0, not the
  // previous file's); "00000000" leaves the field as it stands.
  {
    const std::string semCredito = CnabLine(240, {{1, "04700011T"}, {18, "2"}, {19, "011222333000181"}, {192, "16032025"}});
    Read("banese-240-sem-credito.ret", CnabFile({header, semCredito, t1, u1, trailer}));
    EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 16));
    EXPECT_EQ(boleto.DataCreditoLanc, 0);
    const std::string zeros =
        CnabLine(240, {{1, "04700011T"}, {18, "2"}, {19, "011222333000181"}, {192, "0000000018032025"}});
    Read("banese-240-zeros.ret", CnabFile({header, zeros, t1, u1, trailer}));
    EXPECT_EQ(boleto.DataArquivo, DataBoleto(2025, 3, 16));
    EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2025, 3, 18));
  }
  // The reads above replaced the list with a single title, so the file with two titles is read
  // again before references into the list are taken.
  Read("banese-240.ret", CnabFile({header, lote, t1, u1, t2, w2, trailer}));
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.CodigoLiquidacaoDescricao, "Internet Banking");
  EXPECT_EQ(a.Liquidacao.FormaPagto, "Dinheiro");
  // None of the records above holds 104; the reader supplies it.
  EXPECT_EQ(a.Liquidacao.Banco, 104);
  // The title's own number at 106 is only zeros, so the nine-digit NossoNumero takes its place.
  EXPECT_EQ(a.SeuNumero, "000001234");
  EXPECT_EQ(a.ValorPago, 1500000);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  // The "05" of segment T is listed as "5", without its zero, while the second entry keeps both
  // characters.
  EXPECT_EQ(b.MotivoRejeicaoComando, (std::vector<std::string>{"5", "00"}));
  EXPECT_EQ(PlainRefusalOfOtherBank({header, lote, t1, trailer}, "021"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banese");
  // A segment W reason that is not a number, two blanks included: the
  // conversion error.
  for (const auto& [motivo, erro] : {std::pair<const char*, const char*>{"X ", "\"X \" não é um número inteiro válido"},
                                     {"  ", "É necessário informar um número inteiro"}}) {
    std::string ruim = w2;
    ruim.replace(28, 2, motivo);
    EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno240({header, lote, t2, ruim, trailer}); }), erro);
  }
  // 42-56 with ten significant digits: the title's setter refuses it with
  // its own text, which stops the reading.
  std::string longo = t1;
  longo.replace(41, 15, "000001234567890");
  EXPECT_EQ(Message([&] { Layout().LerRetorno240({header, lote, longo, u1, trailer}); }),
            "Tamanho Máximo do Nosso Número é: 9");
  // Amounts that are not numbers read 0.
  ExpectAmountsThatAreNoNumbersRead0("banese-240-amounts.ret", header, lote, t1, u1, trailer, &TFiscTitulo::ValorPago, 1500000);
  boleto.Cedente.CodigoCedente = "1";
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não correspondem"),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
