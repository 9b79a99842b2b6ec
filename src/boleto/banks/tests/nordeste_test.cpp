/*
 * Checks the Banco do Nordeste layout in both directions: the numbers, barcode and CNAB 400
 * remittance it produces, and the CNAB 400 return it reads. The fixture prepares bank and company,
 * Title adds a title to the shared boleto object, and the tests call the layout directly or go
 * through Write and Read. Lines are built and inspected by 1-based column. Amounts are integers
 * with four decimals, so 2000000 is 200,00 and stands in a file as 20000 cents. Refusals are
 * compared by message, an empty one meaning that nothing was thrown.
 */
#include "boleto/banks/nordeste.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using namespace testing::bank_test_names;

class Nordeste : public testing::BankTest<TFiscBancoNordeste> {
 protected:
  void SetUp() override {
    TFiscCedente& c = Preparar(TFiscTipoCobranca::cobBancoDoNordeste, EncodeDateTime(2024, 3, 1, 9, 30, 15));
    DefinirConta(c, "0123", "0", "4567", "8");
  }
  // Adds a title of 200,00 by default. The number goes through its setter, which fills it to the
  // seven digits the records need, so "123" is held as "0000123".
  TFiscTitulo& Title(const std::string& nosso, TFiscMoeda valor = 2000000) {
    TFiscTitulo& t = NovoTitulo(nosso, DataBoleto(2024, 3, 15), DataBoleto(2024, 3, 1), valor,
                                {.pessoa = TFiscPessoa::pJuridica, .nome = "Cliente Ltda",
                                 .documento = "11.222.333/0001-81", .logradouro = "Rua A", .numero = "10",
                                 .cep = "60000-000"});
    t.NumeroDocumento = "NF" + nosso;
    t.SetCarteira("1");
    t.SetNossoNumero(nosso);
    t.EspecieDoc = "DM";
    return t;
  }
};

TEST_F(Nordeste, NumberingOperationTypeAndBarcode) {
  TFiscTitulo& t = Title("123");
  EXPECT_EQ(t.NossoNumero, "0000123");
  // The digit follows from weights 2, 3, 4 counted from the right: 3*2 + 2*3 + 1*4 = 16, remainder
  // 5 by 11, and 11 - 5 = 6.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "0000123-6");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "0123 / 0004567-8");
  // A carteira outside the table comes back unchanged, as "03" does, so a caller cannot tell an
  // unknown code by an empty result.
  const struct {
    const char* carteira;
    const char* operacao;
  } casos[] = {{"01", "21"}, {"02", "41"}, {"04", "21"}, {"05", "41"}, {"06", "31"}, {"I", "51"}, {"03", "03"}};
  for (const auto& c : casos) EXPECT_EQ(TFiscBancoNordeste::CarteiraToTipoOperacao(c.carteira), c.operacao);
  t.Carteira = "I";
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "51");
  // The letter is dropped before the agency is zero-filled to four digits, so "12A4" enters the
  // barcode as 0124.
  boleto.Cedente.Agencia = "12A4";
  const std::string barras = boleto.Banco().MontarCodigoBarras(t);
  EXPECT_EQ(barras.substr(0, 4), "0049");
  // These pieces fill the 25 free positions of the barcode: agency 4, account 7, its digit 1,
  // number 7, its digit 1, operation type 2 and three zeros.
  EXPECT_EQ(barras.substr(19), "0124" "0004567" "8" "0000123" "6" "51" "000");
  // A carteira the barcode cannot use raises an error that quotes it, although
  // CarteiraToTipoOperacao passes unknown codes through.
  t.Carteira = "X";
  EXPECT_NE(Message([&] { boleto.Banco().MontarCodigoBarras(t); }).find("Carteira \"X\""), std::string::npos);
}

TEST_F(Nordeste, CodeTablesAndReasonColumns) {
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(51), T::toRetornoRegistroRecusado);
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(3), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoAlteracaoSeuNumero), "22");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoAlteracaoUsoCedente), "04-Alteraçao");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02-Entrada Confirmada");
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(18), T::toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(Layout().CodMotivoRejeicaoToDescricao(T::toRetornoEntradaRejeitaCEPIrregular, 48), "48-CEP invalido");
  // The reason number is the column less 279: column 280 gives 01 and column 356 gives 77. The two
  // checks after these step just past each end of the range, where the text is empty.
  EXPECT_EQ(TFiscBancoNordeste::MotivoRejeicaoColuna(280), "01-Falta valor do IOC.");
  EXPECT_EQ(TFiscBancoNordeste::MotivoRejeicaoColuna(281), "02-Não permite desconto/ abatimento.");
  EXPECT_EQ(TFiscBancoNordeste::MotivoRejeicaoColuna(356), "77-Dias vencidos superior ao prazo de devolução.");
  EXPECT_EQ(TFiscBancoNordeste::MotivoRejeicaoColuna(357), "");
  EXPECT_EQ(TFiscBancoNordeste::MotivoRejeicaoColuna(279), "");
}

TEST_F(Nordeste, Remittance400) {
  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  TFiscTitulo& a = Title("123");
  // The record has two whole digits for the fine, so 2.75 must come out as 02: the fraction is
  // cut, not rounded up to 03.
  a.PercentualMulta = 2.75;
  a.DiasDeProtesto = 5;
  a.Mensagem = {"Não receber após o vencimento"};
  TFiscTitulo& b = Title("124");
  // With this flag the fine is an amount and is turned into a percentage of the title: 5,00 on
  // 200,00 is 2.5, written 02.
  b.MultaValorFixo = true;
  b.PercentualMulta = 5;  // 5,00 on 200,00
  b.Instrucao1 = "6";
  b.OcorrenciaOriginal.Tipo = T::toRemessaBaixar;
  const auto lines = Write("nordeste-400.rem", 1);
  ASSERT_EQ(lines.size(), 4u);
  testing::ExpectRecords(lines, "0119", NordesteRegistro400);
  EXPECT_EQ(At(lines[0], 27, 14), "0123" "00" "0004567" "8");
  EXPECT_EQ(At(lines[0], 77, 24), "004B. DO NORDESTE 010324");
  EXPECT_EQ(At(lines[1], 18, 16), "0123" "00" "0004567" "8" "02");
  EXPECT_EQ(At(lines[1], 63, 8), "00001236");
  // Column 108 holds 4 for carteira 1, and 01 after it is the occurrence that registers the title.
  // The second title, a write-off, has 02 there.
  EXPECT_EQ(At(lines[1], 108, 3), "401");
  EXPECT_EQ(At(lines[1], 148, 3), "01N");
  EXPECT_EQ(At(lines[1], 157, 4), "0000");
  EXPECT_EQ(At(lines[1], 327, 8), "60000000");
  // Upper-cased in the letters a to z only, its accents kept as keyed (the
  // remittance is not asked to remove them), the protest days after it at
  // their place.
  EXPECT_EQ(At(lines[1], 352, 42), text::PadRight("NãO RECEBER APóS O VENCIMENTO", 40) + "05");
  EXPECT_EQ(At(lines[2], 32, 2), "02");
  EXPECT_EQ(At(lines[2], 109, 2), "02");
  // The single-digit instruction "6" is zero-filled to 06, and the second instruction, not set,
  // goes as 00.
  EXPECT_EQ(At(lines[2], 157, 4), "0600");
  // Without protest days the two positions after the blank message hold 99, not 00.
  EXPECT_EQ(At(lines[2], 352, 42), std::string(40, ' ') + "99");
}

TEST_F(Nordeste, Return400) {
  // The date at column 95 is zeros on purpose, while the credit date at 120 is filled in; the
  // checks after the read tell the two apart.
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0123"}, {33, "0004567"}, {40, "8"},
                                            {47, "EMPRESA RETORNO"}, {77, "004"}, {95, "000000"}, {109, "00042"},
                                            {120, "010324"}});
  // A liquidation with its credit date over the reason columns 296-301.
  const std::string d1 = CnabLine(400, {{1, "103"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "0000123"}, {108, "4"},
                                  {109, "06"}, {147, "150324"}, {153, "0000000020000"}, {254, "0000000020000"},
                                  {281, "1"}, {296, "150324"}});
  // A refused title with two marks: columns 280 and 297 stand for reasons 1 and 18. Column 297
  // lies inside the span that holds the credit date on the liquidated line above.
  const std::string d2 = CnabLine(400, {{1, "103"}, {63, "0000124"}, {109, "51"}, {280, "1"}, {297, "1"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  boleto.DataArquivo = DataBoleto(2020, 1, 1);
  boleto.LeCedenteRetorno = true;
  Read("nordeste-400.ret", SequencedCnabFile({header, d1, d2, trailer}));
  // A header date of zeros leaves the value set before the read.
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2020, 1, 1));
  EXPECT_EQ(boleto.DataCreditoLanc, DataBoleto(2024, 3, 1));
  EXPECT_EQ(boleto.NumeroArquivo, 42);
  EXPECT_EQ(boleto.Cedente.Nome, "EMPRESA RETORNO");
  EXPECT_EQ(boleto.Cedente.TipoInscricao, TFiscPessoa::pJuridica);  // "03" leaves it
  EXPECT_EQ(boleto.Cedente.CNPJCPF, "11.222.333/0001-81");
  ASSERT_EQ(boleto.ListadeBoletos().size(), 2u);
  const TFiscTitulo& a = *boleto.ListadeBoletos()[0];
  EXPECT_EQ(a.OcorrenciaOriginal.Tipo, T::toRetornoLiquidado);
  EXPECT_EQ(a.DataCredito, DataBoleto(2024, 3, 15));
  // The credit date puts a 1 in column 296, which would be reason 17 if it were taken for a mark.
  // One description, from column 281, shows that it is not.
  EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, std::vector<std::string>{"02-Não permite desconto/ abatimento."});
  EXPECT_EQ(a.ValorRecebido, 2000000);
  const TFiscTitulo& b = *boleto.ListadeBoletos()[1];
  EXPECT_EQ(b.OcorrenciaOriginal.Tipo, T::toRetornoRegistroRecusado);
  EXPECT_EQ(b.DescricaoMotivoRejeicaoComando,
            (std::vector<std::string>{"01-Falta valor do IOC.", "18-Vencimento Inválido."}));
  // Reasons marked by column fill the descriptions alone; the list of codes stays empty.
  EXPECT_TRUE(b.MotivoRejeicaoComando.empty());
  EXPECT_EQ(RecusaDeOutroBanco({header, d1, trailer}, "399"),
            boleto.NomeArqRetorno + "não é um arquivo de retorno do Banco do Nordeste");
  // An amount that is no number reads 0.
  Layout().LerRetorno400({header, CnabLine(400, {{1, "1"}, {153, "12X"}, {254, "ABC"}}), trailer});
  // One title, not three: those of the earlier read do not stay in the list.
  ASSERT_EQ(boleto.ListadeBoletos().size(), 1u);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorDocumento, 0);
  EXPECT_EQ(boleto.ListadeBoletos()[0]->ValorRecebido, 0);
}

TEST_F(Nordeste, Return400RefusalsKeepTheFileHeaderAndTheSettersOwnError) {
  const std::string header = CnabLine(400, {{1, "02RETORNO01COBRANCA"}, {27, "0999"}, {33, "0004567"}, {40, "8"},
                                            {47, "OUTRA EMPRESA"}, {77, "004"}, {95, "020324"}, {109, "00043"}});
  const std::string d1 = CnabLine(400, {{1, "102"}, {4, "11222333000181"}, {63, "0000123"}, {109, "02"}});
  const std::string trailer = CnabLine(400, {{1, "9"}});
  // Another agency: the header's file number and date are the file's
  // already, the company and the titles untouched.
  boleto.CriarTituloNaLista();
  EXPECT_NE(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "");
  EXPECT_EQ(boleto.NumeroArquivo, 43);
  EXPECT_EQ(boleto.DataArquivo, DataBoleto(2024, 3, 2));
  EXPECT_EQ(boleto.Cedente.Agencia, "0123");
  // The title created before the call is still there, so the refusal comes before the list is
  // emptied.
  EXPECT_EQ(boleto.ListadeBoletos().size(), 1u);
  // A registry number the CNPJ/CPF property refuses: the property's own
  // message, without the line's number.
  std::string ruim = d1;
  // Offset 3 is column 4 of the line. The number keeps its root but ends in 00 instead of the
  // valid check digits 81.
  ruim.replace(3, 14, "11222333000100");
  boleto.LeCedenteRetorno = true;
  EXPECT_EQ(testing::MessageOf<std::exception>([&] { Layout().LerRetorno400({header, ruim, trailer}); }), "CNPJ inválido.");
  // The registry number as the line holds it, blanks included, against the
  // company's.
  boleto.LeCedenteRetorno = false;
  // With the flag off the file is compared with the company, so agency, account and registry
  // number must now agree with the header and the detail for the read to succeed.
  boleto.Cedente.Agencia = "0999";
  boleto.Cedente.Conta = "0004567";
  boleto.Cedente.SetCNPJCPF("11222333000181");
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, d1, trailer}); }), "");
  std::string brancos = d1;
  brancos.replace(3, 14, std::string(14, ' '));
  // An empty company number does not match fourteen blanks: the field is compared untrimmed, and
  // the message repeats the blanks.
  boleto.Cedente.SetCNPJCPF("");
  EXPECT_EQ(Message([&] { Layout().LerRetorno400({header, brancos, trailer}); }),
            "CNPJ\\CPF: " + std::string(14, ' ') + " do arquivo não corresponde aos dados do Cedente!");
}

}  // namespace
}  // namespace quinvo::boleto
