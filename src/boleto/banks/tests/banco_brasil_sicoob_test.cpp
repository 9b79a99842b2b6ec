/*
 * Exercises the SICOOB variant of the Banco do Brasil layout: the nosso número with its check
 * digit, the barcode, the 240-column remittance and the reading of a 240-column return. SetUp
 * picks the bank and fills the beneficiary, Title adds titles to the same boleto object, and the
 * tests then write or parse lines and compare fixed columns. Columns given to At and CnabLine
 * count from 1. Amounts are integers in ten-thousandths, so 1500000 is 150,00 and appears in a
 * file as 15000 cents.
 */
#include "boleto/banks/banco_brasil_sicoob.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class BrasilSICOOB : public testing::BankTest<TFiscBancoBrasilSICOOB> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoDoBrasilSICOOB, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "1234", "5", "98765", "0");
    c.Convenio = "1234567";
    c.CodigoTransmissao = "42";
  }
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), 1500000, {.cep = "01001000"});
    t.SetCarteira("17");
    t.SetNossoNumero(nosso);
    t.DataProcessamento = t.DataDocumento;
    return t;
  }
};

TEST_F(BrasilSICOOB, DigitBarcodeAndTables) {
  const struct {
    const char* nosso;
    // The digit covers the 10-character convênio plus the 7-character number. For "3", 0001234567
    // 0000003 weighted 9 down to 2 from the right sums to 195, which leaves 8 modulo 11; "2" sums
    // to 186 and its remainder 10 is printed as 0, not X.
    const char* digito;
  } casos[] = {{"3", "8"}, {"2", "0"}, {"7", "0"}};  // remainders 8, 10 and 0
  for (const auto& c : casos) {
    TFiscTitulo& t = Title(c.nosso);
    EXPECT_EQ(Layout().CalcularDigitoVerificador(t), c.digito) << c.nosso;
  }
  TFiscTitulo& t = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00012345670000003");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234-5/00098765-0");
  // The free field starts at offset 19 of the 44 characters: 6 zeros, 10 of convênio, 7 of number
  // and 2 of carteira make the remaining 25.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(19), "000000" "0001234567" "0000003" "17");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoDescontoCancelado), "32-Não conceder desconto");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoRegistroRecusado), "02-Confirmação de Entrada de Título");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 70), "");
  // The escaped bytes are the UTF-8 form of an en dash, so the comparison is byte for byte and a
  // plain hyphen would fail.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoComandoRecusado, 88), "88 \xE2\x80\x93 Arquivo em duplicidade");
}

// A convênio keyed longer than its 10 positions keeps its first 10: the
// nosso número stays 17 characters, its digit and segment P with it.
TEST_F(BrasilSICOOB, LongConvenioKeepsItsFirstTenCharacters) {
  boleto.Cedente.Convenio = "12345678901";
  TFiscTitulo& t = Title("3");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "12345678900000003");
  // 1234567890 0000003 weighted 9..2 from the right: P = 320, R = 1.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "1");
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  const auto lines = Write("bb-sicoob-240-convenio.rem", 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(At(lines[1], 41, 17), "12345678900000003");
}

TEST_F(BrasilSICOOB, Remittance240) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  TFiscTitulo& a = Title("1");
  a.PercentualMulta = 2;
  a.ValorMoraJuros = 0.5;
  // Ten days after the due date, read back below as "110": a 1 followed by the two-digit day
  // count.
  a.DataProtesto = a.Vencimento + 10;
  // Protest on the due date itself gives zero days, and the field is then "000", the same as with
  // no date.
  Title("2").DataProtesto = DataBoleto(2024, 5, 10);
  Title("3");
  // Three days before the due date of 10 May; the distance is taken without its sign, hence "103".
  Title("4").DataProtesto = DataBoleto(2024, 5, 7);
  boleto.Cedente.Nome = "Padaria São José";
  const auto lines = Write("bb-sicoob-240.rem", 5);
  EXPECT_EQ(At(lines[0], 71, 30), text::FitRight("PADARIA SaO JOSe", 30, ' '))
      << "ASCII letters upper-cased before the accents are folded";
  ASSERT_EQ(lines.size(), 10u);
  testing::ExpectRecords(lines, "APQPQPQPQ9", BrasilSICOOBRegistro240, 240);
  EXPECT_EQ(At(lines[0], 1, 3), "756");
  // Records are numbered across titles: the first title takes 1 for P and 2 for Q, so the second
  // title's P is 3.
  EXPECT_EQ(At(lines[3], 9, 6), "00003P");
  EXPECT_EQ(At(lines[1], 59, 2), "02");
  EXPECT_EQ(a.EspecieDoc, "02");
  EXPECT_EQ(At(lines[1], 118, 16), "3" "000000000000200") << "the fine wins";
  EXPECT_EQ(At(lines[1], 221, 3), "110");
  EXPECT_EQ(At(lines[3], 221, 3), "000");
  EXPECT_EQ(At(lines[5], 221, 3), "000") << "no protest date: no days";
  EXPECT_EQ(At(lines[7], 221, 3), "103") << "days between the two dates, never negative";
  EXPECT_EQ(At(lines[2], 34, 40), text::PadLeft("José da Silva", 40, ' ')) << "the payer's name goes as keyed";
  EXPECT_EQ(At(lines[9], 18, 6), "000010");
  // Four titles of 150,00 add up to 600,00, written as 60000 cents over 17 columns.
  EXPECT_EQ(At(lines[9], 24, 17), "00000000000060000");
}

TEST_F(BrasilSICOOB, Return240) {
  const std::string header = CnabLine(240, {{1, "75600000"}, {71, "EMPRESA MODELO"}, {143, "2"}, {158, "000042"},
                                            {189, "02052024"}});
  const std::string lote = CnabLine(240, {{1, "75600011T"}, {134, "0211222333000181"}});
  // The number field is 20 columns wide, with the 17 significant characters on the left and three
  // blanks after them.
  const std::string t1 = CnabLine(240, {{1, "75600013"}, {14, "T"}, {16, "06"}, {38, "00012345670000003   "},
                                        {58, "17"}, {75, "10052024"}, {83, "000000000015000"}, {215, "00  "}});
  // Segment U as the FEBRABAN layout places it: IOF at 63, the amount paid
  // at 78, the net amount credited at 93.
  const std::string u1 = CnabLine(240, {{1, "75600013"}, {14, "U"}, {33, "00000000000X100"}, {63, "000000000000100"},
                                        {78, "000000000015100"},
                                        {93, "000000000015000"}, {146, "03052024"}});
  const std::string trailer = CnabLine(240, {{1, "75699999"}});
  Read("bb-sicoob-240.ret", CnabFile({header, lote, t1, u1, trailer}));
  // Segments T and U describe one title between them, so two detail lines must yield a single
  // entry.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(Layout().TamanhoMaximoNossoNum, 7) << "the width comes back after reading";
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  // The blanks are dropped and the 17 characters padded with zeros on the left to 20, so the value
  // read differs from the one a remittance carries.
  EXPECT_EQ(a.NossoNumero, "00000012345670000003");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  // Taken from the net amount at column 93, not from the 151,00 paid at column 78.
  EXPECT_EQ(a.ValorRecebido, 1500000);
  EXPECT_EQ(a.ValorIOF, 10000);
  EXPECT_EQ(a.ValorDesconto, 0) << "an amount that is no number reads 0";
  EXPECT_EQ(a.DataCredito, DataBoleto(2024, 5, 3));
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA MODELO");
  EXPECT_EQ(PlainRefusalOfOtherBank({header, lote, t1, trailer}, "001"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banco do Brasil");
  // An invalid document in the file: the document setter's own refusal.
  boleto.LeCedenteRetorno = true;
  // Same CNPJ root as the good batch header, but with check digits 00 in place of 81.
  const std::string loteRuim = CnabLine(240, {{1, "75600011T"}, {134, "0211222333000100"}});
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { Layout().LerRetorno240({header, loteRuim, t1, trailer}); }),
            "CNPJ inválido.");
  boleto.LeCedenteRetorno = false;
  // A well-formed CNPJ that differs from the one in the batch header, so the refusal comes from
  // the mismatch and not from the document's format.
  boleto.Cedente.SetCNPJCPF("11.444.777/0001-61");
  EXPECT_NE(Message([&] { Layout().LerRetorno240({header, lote, t1, trailer}); }).find("não corresponde"),
            std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
