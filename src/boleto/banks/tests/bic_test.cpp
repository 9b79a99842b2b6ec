/*
 * Tests one bank layout by comparing single fields and whole records with literal text, so a field
 * that moves or changes width fails. SetUp runs again for each test, since GoogleTest builds a new
 * fixture every time, and a change to the beneficiary in one test does not reach the next. Title
 * adds a title to the component; the test then asks the layout for one field or has the component
 * write a file. The return test goes the other way, from records built by position to titles.
 * Positions given to At and CnabLine count from 1, those given to substr from 0.
 */
#include "boleto/banks/bic.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class Bic : public testing::BankTest<TFiscBancoBic> {
 protected:
  void SetUp() override {
    // The moment is fixed, so the header date 201224 expected below does not depend on the day of
    // the run.
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBicBanco, EncodeDateTime(2024, 12, 20, 9, 30, 15));
    DefinirConta(c, "3069", "1", "1234567", "8");
    // The length matters: the remittance header carries all three characters at position 44, while
    // the printed number and the barcode take the last two, 19.
    c.Modalidade = "019";
    c.CodigoCedente = "123";
    c.CodigoTransmissao = "4455667788";
  }
  // Amounts count ten-thousandths of a real, so the default 1500000 is R$ 150,00. Each call adds
  // one more title to the component, which decides how many details a remittance gets. Tests go on
  // using an earlier reference after a later call.
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 1500000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 12, 31), DataBoleto(2024, 12, 20), valor,
                                {.logradouro = "Rua A ", .numero = "10", .cep = "01001-000"});
    t.SetCarteira("09");
    t.SetNossoNumero(nosso);
    t.EspecieDoc = "DM";
    return t;
  }
};

// The slip digit turns a remainder of 1 into "P"; the file digit turns a
// remainder of 0 into "1" and of 1 into "0".
TEST_F(Bic, SlipAndFileDigits) {
  // A null digit is not checked in that row. The slip digits agree with weights 2 to 7 from the
  // right over 0919123 followed by the number in six digits: 45 sums to 152, remainder 9, and 11 -
  // 9 is 2; 7 sums to 144, remainder 1, hence "P"; 1 sums to 132, remainder 0, hence "0".
  const struct {
    const char* nosso;
    const char* slip;
    const char* file;
  } casos[] = {
      {"7", "P", nullptr}, {"1", "0", nullptr}, {"9", nullptr, "1"}, {"4", nullptr, "0"}, {"45", "2", "7"},
  };
  for (const auto& c : casos) {
    TFiscTitulo& t = Title(c.nosso);
    if (c.slip) EXPECT_EQ(Layout().CalcularDigitoVerificador(t), c.slip) << c.nosso;
    if (c.file) EXPECT_EQ(Layout().CalcularDigitoVerificadorArquivo(t), c.file) << c.nosso;
  }
  TFiscTitulo& t = Title("45");
  // Wallet 09, then 19 from the modality, company code 123 and the number in six digits. The digit
  // after the dash is the slip digit 2, not the file digit 7.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "09/19123000045-2");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "3069-1/1234567-8");
}

TEST_F(Bic, BarcodeCarriesBradescoAndTheModality) {
  TFiscTitulo& t = Title("45");
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  // The barcode carries bank 237 and currency 9, although the remittance header of this same
  // layout carries 320.
  EXPECT_EQ(barras.substr(0, 4), "2379");
  // The amount starts after bank, currency, check digit and due factor (3 + 1 + 1 + 4 characters)
  // and is in centavos.
  EXPECT_EQ(barras.substr(9, 10), "0000015000");
  // The free field is the last 25 of 44 characters: 4 + 2 + 2 + 3 + 6 + 7 + 1.
  EXPECT_EQ(barras.substr(19), "3069" "09" "19" "123" "000045" "1234567" "0");
  // A company code of other than 3 characters would shift the field.
  boleto.Cedente.CodigoCedente = "1234";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Código do Cedente \"1234\""),
            std::string::npos);
}

TEST_F(Bic, CodeTables) {
  // The tables are not inverses of each other: 99 reads as a refused registration, and that type
  // goes back as 03.
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(16), T::toRetornoTituloPagoEmCheque);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(22), T::toRetornoTituloPagamentoCancelado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoRegistroRecusado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(31), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoRegistroRecusado), "03");
  // These types share code 01 and an empty description, so 01 alone does not tell which type it
  // came from.
  for (T tipo : {T::toRetornoLiquidadoPorConta, T::toRetornoOutrasOcorrencias, T::toRemessaRegistrar}) {
    EXPECT_EQ(Layout().TipoOcorrenciaToCod(tipo), "01");
    EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(tipo), "");
  }
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoTituloPagoEmCheque), "16-Titulo Pago em Cheque - Vinculado");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoRecebimentoInstrucaoAlterarDados),
            "33-Confirmação Pedido Alteração Outros Dados");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(31), T::toRemessaOutrasOcorrencias);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(7), T::toRemessaRegistrar);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoBaixaRejeitada, 77),
            "70-Transferencia para desconto nao permitido para a carteira");
  // A reason without a text is shown by its first two digits, so 123 comes out as 12.
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoLiquidado, 123), "12 - Outros Motivos");
}

TEST_F(Bic, RemittanceOfOneTitleIsFourLines) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& t = Title("45");
  t.DataProtesto = t.Vencimento + 5;
  t.Instrucao1 = "12";
  t.PercentualMulta = 2;
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista Modelo Ltda";
  t.Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  const auto lines = Write("bic-400.rem", 7);
  ASSERT_EQ(lines.size(), 4u);
  testing::ExpectRecords(lines, "0129", BicRegistro400);
  EXPECT_EQ(At(lines[0], 27, 10), "4455667788");
  EXPECT_EQ(At(lines[0], 44, 3), "019");
  EXPECT_EQ(At(lines[0], 77, 18), "320BICBANCO       ");
  EXPECT_EQ(At(lines[0], 95, 21), "201224" "01600" "BPI" "0000007");
  // The number in six digits and the file digit 7; the slip of the same title prints 2.
  EXPECT_EQ(At(lines[1], 64, 7), "0000457");
  EXPECT_EQ(At(lines[1], 108, 3), "401");
  EXPECT_EQ(At(lines[1], 148, 2), "01");
  // With a protest date set, the instruction field holds 07 and not the keyed 12; the five days
  // travel apart, at 392.
  EXPECT_EQ(At(lines[1], 157, 4), "0700");
  EXPECT_EQ(At(lines[1], 392, 2), "05");
  // Upper-cased in the letters a to z only: the payer's accented letter as
  // keyed, in record "1" and record "2".
  EXPECT_EQ(At(lines[1], 236, 13), "JOSé DA SILVA");
  EXPECT_EQ(At(lines[2], 108, 13), "JOSé DA SILVA");
  // The street is keyed with a trailing blank, yet a single blank stands before the number.
  EXPECT_EQ(At(lines[1], 276, 40), text::PadRight("RUA A 10", 40));
  EXPECT_EQ(At(lines[1], 328, 8), "01001000");
  // The fine counts from the day after the due date, here across the year end. It goes as a rate
  // with two decimals, so 2 % is 200, not the 300 centavos it would amount to.
  EXPECT_EQ(At(lines[1], 353, 20), "2" "010125" "0000000000200");
  EXPECT_EQ(At(lines[2], 64, 7), "0000457");
  EXPECT_EQ(At(lines[2], 148, 17), "02" "011222333000181") << "the guarantor's CNPJ, not its name";

  // A guarantor with a CPF, and none at all.
  const struct {
    const char* nome;
    const char* documento;
    const char* campo;
  } casos[] = {
      {"Jose Avalista", "123.456.789-09", "01" "000012345678909"},
      {"", "", "  " "000000000000000"},
  };
  for (const auto& c : casos) {
    t.Sacado.SacadoAvalista.NomeAvalista = c.nome;
    t.Sacado.SacadoAvalista.CNPJCPF = c.documento;
    const std::string conteudo = boleto.MontarRemessa(7).Conteudo;
    // A record takes 400 characters and a two-character line break, so record "2" starts at 2 *
    // 402 = 804. The offset holds only while each character of Conteudo is one byte.
    EXPECT_EQ(At(conteudo.substr(2 * 402, 400), 148, 17), c.campo) << c.documento;
  }
}

TEST_F(Bic, InstructionsWriteOffAndRefusals) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  boleto.DirArqRemessa = ::testing::TempDir();
  TFiscTitulo& a = Title("45");
  a.OcorrenciaOriginal.Tipo = T::toRemessaOutrasOcorrencias;
  TFiscTitulo& b = Title("46");
  b.Instrucao1 = "6";
  b.Instrucao2 = "10";
  b.NossoNumero.clear();
  boleto.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  boleto.NomeArqRemessa = "bic-400-b.rem";
  const auto lines = testing::ReadCnabLines(boleto.GerarRemessa(8));
  // Header, two records for each of the two titles, trailer: the detail of b is lines[3] and its
  // record "2" is lines[4].
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(At(lines[1], 109, 2), "31");
  // An occurrence of 31 fills both instruction fields with 99.
  EXPECT_EQ(At(lines[1], 157, 4), "9999");
  EXPECT_EQ(At(lines[1], 392, 2), "  ");
  EXPECT_EQ(At(lines[1], 353, 1), "3");
  // When the bank issues the slip, an empty number is accepted and leaves a 0 and six blanks.
  EXPECT_EQ(At(lines[3], 64, 7), "0      ");
  // Keyed instructions are padded to two digits: 6 and 10 give 0610.
  EXPECT_EQ(At(lines[3], 157, 4), "0610");
  EXPECT_EQ(At(lines[1], 354, 6), "010125") << "the day after the due date";
  EXPECT_EQ(At(lines[4], 148, 2), "  ");
  EXPECT_EQ(At(lines[5], 395, 6), "000006");
  // A title without a due date has no day after it either: zeros.
  a.Vencimento = 0;
  boleto.NomeArqRemessa = "bic-400-d.rem";
  EXPECT_EQ(At(testing::ReadCnabLines(boleto.GerarRemessa(8))[1], 354, 6), "000000");
  // This comes last because a refused wallet on one title stops the whole remittance.
  b.SetCarteira("11");
  boleto.NomeArqRemessa = "bic-400-c.rem";
  EXPECT_NE(Message([&] { boleto.GerarRemessa(9); }).find("Carteira \"11\""), std::string::npos);
}

// Returns go through the generic reader with the bank's tables.
TEST_F(Bic, Return400) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000000123"},
                                            {47, "EMPRESA"}, {77, "237"}, {95, "020125"}, {109, "00007"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {26, "3069"}, {30, "1234567"},
                                        {71, "000045"}, {108, "9"}, {109, "16"}, {147, "311224"},
                                        {153, "0000000015000"}, {319, "00"}});
  const std::string d2 = CnabLine(400, {{1, "102"}, {71, "000046"}, {108, "9"}, {109, "27"}, {319, "07"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.LeCedenteRetorno = true;
  Read("bic-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  // ASSERT ends the test here on a wrong count; with EXPECT the indexing below would run past the
  // list.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoTituloPagoEmCheque);
  // The record holds 15000 centavos, the title 1500000 ten-thousandths.
  EXPECT_EQ(a.ValorDocumento, 1500000);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoBaixaRejeitada);
  ASSERT_FALSE(b.DescricaoMotivoRejeicaoComando.empty());
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando[0], "07-Agencia\\Conta\\Digito invalidos");
  // A return is expected under 237, so the same records under 320, the code of the remittance
  // header, are refused.
  EXPECT_NE(RecusaDeOutroBanco({header, d1, trailer}, "320").find("Bradesco"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
