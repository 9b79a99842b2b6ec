/*
 * Checks the Banco Mercantil layout: its check digit, printed fields and barcode, the 400 column
 * remittance, a return file and the occurrence tables. The tests share one cedente set up by the
 * fixture and change it in place, so the order of steps within a test matters. Expected values are
 * literals built from that cedente and from the titles.
 */
#include "boleto/banks/mercantil.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

// The agency, CodigoCedente and Modalidade set here are parts of the composed number and the free
// field, so the literals in the tests depend on them.
class Mercantil : public testing::BankTest<TFiscBancoMercantil> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoMercantil, EncodeDateTime(2025, 3, 14, 9, 30, 15));
    c.Agencia = "1234";
    c.AgenciaDigito = "5";
    c.CodigoCedente = "987654321";
    c.Conta = "0000012345";
    c.ContaDigito = "6";
    c.Modalidade = "1";
  }
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2025, 4, 10), DataBoleto(2025, 3, 14), 1500000,
                                {.pessoa = TFiscPessoa::pJuridica, .nome = "Comércio Ltda",
                                 .documento = "11.444.777/0001-61", .logradouro = "Av B", .numero = "20",
                                 .cep = "30130", .cidade = "Belo Horizonte", .uf = "MG"});
    t.SeuNumero = "77";
    t.Carteira = "06";
    t.NossoNumero = nosso;
    return t;
  }
};

TEST_F(Mercantil, DigitBarcodeAndPrintedFields) {
  TFiscTitulo& t = Title("123456");
  // The remainder 9 is taken from 11, which leaves 2.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "2");  // 12342206123456: 185 mod 11 = 9
  // Agency 1234, then 22, which Modalidade "1" yields, carteira 06, number 123456 and digit 2. The
  // printed form drops the four agency digits.
  EXPECT_EQ(Layout().MontarNossoNumeroComposto(t), "123422061234562");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "22061234562");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234-5/987654321");
  std::string barras = boleto.Banco().MontarCodigoBarras(t);
  ASSERT_EQ(barras.size(), 44u);
  EXPECT_EQ(barras.substr(0, 4), "3899");
  // The free field is the 15 character composed number, the nine digits of CodigoCedente and a
  // discount flag: 15 + 9 + 1 = 25. The flag is 2 without a discount and turns to 0 once
  // ValorDesconto is set.
  EXPECT_EQ(barras.substr(19), "123422061234562" "987654321" "2");
  t.ValorDesconto = 1000;
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).back(), '0');
  // Blanks around the modality are trimmed, and 31 takes the place of 22.
  boleto.Cedente.Modalidade = " 31 ";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t).substr(0, 2), "31");
  // The agency enters the digit as stored, and the printed number is the
  // eleven characters after the first four.
  boleto.Cedente.Agencia = "12a45";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t).size(), 11u);
  boleto.Cedente.Agencia = "1234";
  // One character instead of two would leave the free field short, so the barcode is refused with
  // a message naming the carteira.
  t.Carteira = "6";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Carteira"), std::string::npos);
}

TEST_F(Mercantil, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("123456");
  a.PercentualMulta = 2;
  a.Instrucao1 = "6";
  a.OcorrenciaOriginal.Tipo = T::toRemessaAlterarNumeroControle;
  Title("000001").SeuNumero = "A7";
  const auto lines = Write("mercantil-400.rem", 12);
  ASSERT_EQ(lines.size(), 4u);
  testing::ExpectRecords(lines, "0119", MercantilRegistro400);
  EXPECT_EQ(At(lines[0], 27, 19), "1234" "011222333000181");
  EXPECT_EQ(At(lines[0], 382, 13), "01600   00012");
  const std::string& d = lines[1];
  // Title a sets a percentage but no fine date, and the date written is the day after the due
  // date, 11/04/25. The second title has no fine and starts with 000 instead of 092.
  EXPECT_EQ(At(d, 2, 22), "092" "0000000000200" "110425");
  EXPECT_EQ(At(d, 29, 9), "987654321");
  // SeuNumero is filled with zeros on the left up to 25 columns.
  EXPECT_EQ(At(d, 38, 25), std::string(23, '0') + "77");
  EXPECT_EQ(At(d, 63, 15), "123422061234562");
  EXPECT_EQ(At(d, 109, 2), "08");
  // The one-digit instruction is filled on the right, giving 60 and not 06, and the unset second
  // one is 00.
  EXPECT_EQ(At(d, 157, 4), "6000");
  // Street and house number are joined without a blank between them.
  EXPECT_EQ(At(d, 275, 40), text::PadRight("AV B20", 40));
  // The five-digit postal code is completed with zeros on the right to eight.
  EXPECT_EQ(At(d, 327, 8), "30130000");
  EXPECT_EQ(At(lines[2], 2, 3), "000");
  EXPECT_EQ(At(d, 235, 13), "COMÉRCIO LTDA") << "the name as given, the line upper-cased";
  EXPECT_EQ(At(lines[2], 38, 25), std::string(23, '0') + "A7") << "a numeric field writes the value it is given";
}

TEST_F(Mercantil, ReturnThroughTheGenericReaderAndCodes) {
  // The header carries this same 20 digit code at column 27, so the cedente is changed to agree
  // with the file before it is read.
  boleto.Cedente.CodigoCedente = "00000000000000001234";
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000001234"},
                                            {47, "EMPRESA"}, {77, "389BANCO MERCANTIL"}, {95, "150325"}});
  const std::string d1 = CnabLine(400, {{1, "1"}, {26, "1234"}, {30, "0000012345"}, {71, "123456"}, {109, "10"},
                                        {153, "0000000015000"}});
  // Occurrence 77 is not in the table: the title is still added to the list, with the type
  // toTipoOcorrenciaNenhum.
  const std::string d2 = CnabLine(400, {{1, "1"}, {26, "1234"}, {71, "000002"}, {109, "77"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("mercantil-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoBaixadoViaArquivo);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(a.OcorrenciaOriginal.Tipo), "10-Baixa pedido do cedente");
  EXPECT_EQ(a.NossoNumero, "123456");
  EXPECT_EQ(boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, T::toTipoOcorrenciaNenhum);
  // A type without a code gives an empty code, and its description shrinks to the bare prefix
  // "00-".
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoEmTransito), "");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoEmTransito), "00-");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(90), T::toRemessaOutrasAlteracoes);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(8), T::toRemessaRegistrar);
}

}  // namespace
}  // namespace quinvo::boleto
