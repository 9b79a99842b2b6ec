/*
 * Tests a layout whose slips carry bank 237 while its remittance and return files carry 756. The
 * number of a title is not stored whole: the layout builds it from the year of the document date,
 * the agreement and the title's own number, so the tests change dates and beneficiary data and
 * look at the number, its digit and the barcode again. Remittance tests compare written records by
 * position, and the return test feeds records back in, including ones that must fail. The order
 * inside a test matters, because later steps reuse titles and settings that earlier ones changed.
 */
#include "boleto/banks/bradesco_sicoob.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class BradescoSICOOB : public testing::BankTest<TFiscBancoBradescoSICOOB> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBradescoSICOOB, EncodeDateTime(2024, 5, 2, 9, 30, 15));
    DefinirConta(c, "1234", "5", "12345", "6");
    // The agreement is the 123 inside the built number 24123000001; CodigoCedente has no part in
    // it.
    c.Convenio = "123";
    c.CodigoCedente = "4567";
  }
  // The document date passed here, in 2024, supplies the leading 24 of the number.
  TFiscTitulo& Title(const std::string& nosso) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 5, 10), DataBoleto(2024, 5, 2), 1500000,
                                testing::NaRuaA("74000000", "Goiânia", "GO", "Centro"));
    t.SetCarteira("9");
    t.SetNossoNumero(nosso);
    return t;
  }
};

TEST_F(BradescoSICOOB, DigitBarcodeAndFactor) {
  TFiscTitulo& t = Title("1");
  EXPECT_EQ(Layout().MontarNossoNumeroSemDigito(t), "24123000001");
  // Weights 2 to 7 from the right over 09 and 24123000001 give 113, remainder 3, and 11 - 3 is 8.
  EXPECT_EQ(Layout().CalcularDigitoVerificador(t), "8");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "241230000018");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234-5/0012345-6");
  // Bank 237, currency 9, check digit 5, due factor 9712 and 15000 centavos, then the free field:
  // agency 1234, wallet 09, the eleven-digit number, the account padded to seven digits and a
  // closing 0.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), "23795971200000150001234092412300000100123450");
  // The base factor: 2025-02-22 and the day after keep four digits.
  t.Vencimento = DataBoleto(2025, 2, 22);
  // The factor reached 9999 on 2025-02-21 and starts again at 1000 the next day.
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(5, 4), "1000");
  t.Vencimento = DataBoleto(2025, 2, 23);
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(5, 4), "1001");
  bool p = false;
  // Looks for a number whose digit is "P" instead of fixing one. The first is 14: its weighted sum
  // is 122, remainder 1. The bound of 200 ends the loop if the rule changes, and the check on p
  // after it then fails instead of the block being skipped in silence.
  for (int n = 1; n < 200 && !p; ++n) {
    t.SetNossoNumero(std::to_string(n));
    if (Layout().CalcularDigitoVerificador(t) == "P") {
      p = true;
      EXPECT_EQ(Layout().MontarCampoNossoNumero(t).back(), 'P') << "printed";
      // Offset 25 is 19 plus agency and wallet. A "P" could not go into the barcode, which holds
      // digits only.
      EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(25, 11), Layout().MontarNossoNumeroSemDigito(t))
          << "the barcode carries the number without its digit";
    }
  }
  EXPECT_TRUE(p);
  // Without a document date the number takes the year 99.
  t.DataDocumento = 0;
  EXPECT_EQ(Layout().MontarNossoNumeroSemDigito(t).substr(0, 5), "99123");
  EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).substr(25, 5), "99123");
  // The account's last 7 characters as stored: a keyed separator is not
  // dropped into another account number, the slip is refused.
  boleto.Cedente.SetConta("12345-6");
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }), "");
}

TEST_F(BradescoSICOOB, CodeTables) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoRegistroRecusado);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 0), "00 - Outros Motivos");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaRejeitada, 7), "07-Agencia\\Conta\\Digito invalidos");
  // The wording depends on the occurrence as well as on the reason, and texts for a refused
  // registration come without the leading code.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 9), "Nosso numero duplicado");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroRecusado, 8), "Nosso Numero Invalido");
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoRegistroConfirmado, 0), "00-Ocorrencia aceita");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(19), T::toRemessaCancelarInstrucaoProtesto);
}

TEST_F(BradescoSICOOB, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("1");
  // The first message is not in the message record, which starts with the second; a title with a
  // single message, like b, therefore has no record "2".
  a.Mensagem = {"Primeira", "Segunda", "Terceira"};
  // The value is an amount in reais. 0.125 is 12.5 centavos and goes out as 12, so the half
  // centavo is not rounded up.
  a.ValorMoraJuros = 0.125;
  a.OcorrenciaOriginal.Tipo = T::toRemessaOutrasOcorrencias;
  TFiscTitulo& b = Title("2");
  b.Mensagem = {"Só uma"};
  b.DataProtesto = b.Vencimento + 3;
  // A species outside the list goes as held, in its first two characters.
  b.EspecieDoc = " AB";
  const auto lines = Write("bradesco-sicoob-400.rem", 3);
  // Header, detail and messages of a, detail of b, trailer.
  ASSERT_EQ(lines.size(), 5u);
  testing::ExpectRecords(lines, "01219", BradescoSICOOBRegistro400);
  EXPECT_EQ(At(lines[0], 77, 18), "756BANCOOB        ");
  EXPECT_EQ(At(lines[0], 109, 9), "SX0000003");
  const std::string& d = lines[1];
  // The digit follows the eleven-digit number directly, as on the slip.
  EXPECT_EQ(At(d, 71, 12), "241230000018");
  EXPECT_EQ(At(d, 157, 17), "9999" "0000000000012");
  // The record is upper-cased in its letters a to z: the payer's accented
  // letter goes as keyed.
  EXPECT_EQ(At(d, 235, 13), "JOSé DA SILVA");
  EXPECT_EQ(At(lines[2], 2, 160), text::PadRight("SEGUNDA", 80) + text::PadRight("TERCEIRA", 80));
  EXPECT_EQ(At(lines[2], 162, 160), std::string(160, ' '));
  // Instruction 06 for the protest, then the three days between due date and protest date.
  EXPECT_EQ(At(lines[3], 157, 4), "0603");
  EXPECT_EQ(At(lines[3], 148, 2), " A");
  // CNAB 240 has no title record in this layout: the component refuses the
  // file before it is written.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  boleto.NomeArqRemessa = "bradesco-sicoob-240.rem";
  const std::filesystem::path arquivo = std::filesystem::path(boleto.DirArqRemessa) / boleto.NomeArqRemessa;
  // A file left by an earlier run would make the exists check fail although nothing was written
  // now.
  std::filesystem::remove(arquivo);
  EXPECT_EQ(Message([&] { boleto.GerarRemessa(4); }),
            "CNAB 240 não implementado para esse Banco! O layout CNAB 240 de Bradesco (BradescoSICOOB) não gera o "
            "registro dos títulos; a remessa não foi gerada.");
  EXPECT_FALSE(std::filesystem::exists(arquivo));
}

TEST_F(BradescoSICOOB, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {47, "EMPRESA"}, {77, "756"}, {95, "020524"},
                                            {101, "123450012345"}, {113, "6"}});
  // The reason field at 319 holds several two-digit codes in a row. Five pairs of zeros still give
  // a single reason "00" below.
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {38, "SEU1"}, {76, "000001"}, {108, "9"},
                                        {109, "02"}, {147, "100524"}, {153, "0000000015000"}, {319, "0000000000"},
                                        {254, "ABCDEFGHIJKLM"}});
  // For occurrence 19 the reason is the single letter at 295, not the pairs at 319.
  const std::string d2 = CnabLine(400, {{1, "102"}, {76, "000002"}, {109, "19"}, {295, "A"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  Read("bradesco-sicoob-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.NossoNumero, "000001");
  EXPECT_EQ(a.MotivoRejeicaoComando, std::vector<std::string>{"00"});
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"00-Ocorrencia aceita"});
  EXPECT_EQ(a.ValorRecebido, 0) << "an amount that is no number reads 0";
  EXPECT_EQ(boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando, std::vector<std::string>{"A - Aceito"});
  // Bank 237 stands in this layout's barcode, but a return under that code is refused.
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "237"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Bradesco");
  // Each reason is read with the strict integer conversion: a text that is
  // no number, two blanks too, ends the reading with the conversion error;
  // the titles read before it stay.
  const struct {
    const char* motivo;
    const char* erro;
  } ruins[] = {{"X9", "\"X9\" não é um número inteiro válido"}, {"  ", "É necessário informar um número inteiro"}};
  for (const auto& r : ruins) {
    std::string ruim = d1;
    // Offset 320 is position 321, the second reason pair; the first stays a valid 00, so the
    // reading gets past it before it fails.
    ruim.replace(320, 2, r.motivo);
    EXPECT_EQ(PlainMessage([&] { Layout().LerRetorno400({header, d1, ruim, trailer}); }), r.erro) << r.motivo;
    // The two titles are the one of d1 and the one of the failing line, which is already in the
    // list when its reason is converted.
    EXPECT_EQ(boleto.ListadeBoletos().size(), 2u);
  }
  // A registry number the CNPJ/CPF property refuses: the property's own
  // message, without the line's number.
  std::string documento = d1;
  // 11222333000181 is valid; ending it in 00 breaks only the check digits, so the length is still
  // right.
  documento.replace(3, 14, "11222333000100");
  boleto.LeCedenteRetorno = true;
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { Layout().LerRetorno400({header, documento, trailer}); }), "CNPJ inválido.");
  boleto.LeCedenteRetorno = true;
  Layout().LerRetorno400({header, trailer});
  // The list is emptied by a new read, so titles of the previous file do not remain.
  EXPECT_TRUE(boleto.ListadeBoletos().empty()) << "a header and a trailer alone make no title";
}

}  // namespace
}  // namespace quinvo::boleto
