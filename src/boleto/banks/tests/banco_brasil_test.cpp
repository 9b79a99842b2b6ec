/*
 * Checks the Banco do Brasil layout and its API and Pense Bank variants: number width and check
 * digit, barcode, printed fields, and the tables of occurrences and reasons. Usar selects a
 * variant and rewrites the beneficiary, Title adds a title under the current agreement, and the
 * tests then ask the layout for its strings. The size of Convenio drives most results, so a test
 * has to set it after Usar and before Title. A refusal is checked through Message, which gives the
 * exception text, or an empty string when nothing was thrown.
 */
#include "boleto/banks/banco_brasil.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using testing::Message;

// The FEBRABAN general digit of 43 barcode digits, worked out apart from
// the layouts: modulo 11 with weights 2 to 9 from the right, 0, 1, 10 and 11
// giving 1.
std::string DigitoGeral(const std::string& d43) {
  // The weight runs 2 to 9 and starts again at 2, from the last character backwards. Each
  // character must be a decimal digit, since its value is taken by subtracting '0'.
  int soma = 0, peso = 2;
  for (auto it = d43.rbegin(); it != d43.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // The remainder lies between 0 and 10, so dv lies between 1 and 11. Remainders 0 and 1 give 11
  // and 10, which become "1", and a result of 1 stays "1"; the digit is therefore never 0.
  const int dv = 11 - soma % 11;
  return dv == 0 || dv == 1 || dv >= 10 ? "1" : std::to_string(dv);
}

class BancoBrasil : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarBancos();
    Usar(TFiscTipoCobranca::cobBancoDoBrasil);
  }
  // Switches the variant and puts every beneficiary field listed here back to its default. A test
  // that needs another agreement or account must assign it after this call, or it is lost; titles
  // already in the list stay there.
  void Usar(TFiscTipoCobranca tipo) {
    boleto.Banco().SetTipoCobranca(tipo);
    TFiscCedente& c = boleto.Cedente;
    c.Nome = "Empresa Modelo";
    c.Agencia = "3069";
    c.AgenciaDigito = "1";
    c.Conta = "12345";
    c.ContaDigito = "6";
    c.Convenio = "1234";
    c.Modalidade = "019";
  }
  // The carteira goes in before the number because SetNossoNumero refuses a title without one.
  // That setter also pads the number to the width the current Convenio calls for, so changing the
  // agreement afterwards leaves the old width in place.
  TFiscTitulo& Title(const std::string& carteira, const std::string& nosso) {
    TFiscTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = "NF-" + nosso;
    t.SetCarteira(carteira);
    t.SetNossoNumero(nosso);
    t.Vencimento = DataBoleto(2025, 4, 10);
    t.ValorDocumento = 1234560000;  // 123.456,00
    return t;
  }
  TFiscBanco& Banco() { return boleto.Banco(); }
  // Looked up on each call, so after Usar it answers with the variant just selected.
  TFiscBancoClass& Layout() { return boleto.Banco().BancoClass(); }
  TFiscBoleto boleto;
};

TEST_F(BancoBrasil, AgreementSizeDecidesTheNossoNumero) {
  const struct {
    const char* convenio;
    const char* carteira;
    const char* nosso;
    // Characters in NossoNumero once the setter has padded it with zeros. Four-digit agreements
    // take 7 and six-digit ones 5, both making 11 with the agreement; seven-digit ones take 10,
    // making 17.
    int largura;
    // Compared as a prefix, so a row may leave out the check digit. The digit weighs the 11
    // characters 9 down to 2 from the right and is the remainder modulo 11, with 10 printed as X:
    // 12340000002 sums to 76, which leaves 10, and 12340000001 to 67, which leaves 1.
    const char* impresso;
  } casos[] = {
      {"1234", "17", "2", 7, "12340000002-X"},
      {"1234", "17", "1", 7, "12340000001-1"},
      {"123456", "17", "1", 5, "12345600001-7"},
      {"12345", "11", "3", 5, "01234500003-"},  // the agreement padded to 6
      {"1234567", "17", "1", 10, "12345670000000001"},
      {"123456", "18", "12345678901", 17, "00000012345678901"},
      {"123456", "18", "1", 5, "12345600001-"},
      {"123456", "16", "1", 11, ""},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    // Has to precede Title, where the number is padded to this agreement's width.
    boleto.Cedente.Convenio = c.convenio;
    TFiscTitulo& t = Title(c.carteira, c.nosso);
    EXPECT_EQ(t.NossoNumero.size(), static_cast<size_t>(c.largura)) << c.convenio << "/" << c.carteira;
    EXPECT_TRUE(Layout().MontarCampoNossoNumero(t).starts_with(c.impresso))
        << c.convenio << "/" << c.carteira << ": " << Layout().MontarCampoNossoNumero(t);
  }
}

// A title left without a number takes the one the bank returned for it in
// the printed number and the barcode.
TEST_F(BancoBrasil, AZeroedNumberIsTheOneTheBankReturned) {
  // Padded to seven zeros, the number counts as not given, which lets the returned one take its
  // place.
  TFiscTitulo& t = Title("17", "0");
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "5";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "12340000005-4");
  EXPECT_EQ(Layout().MontarCodigoBarras(t).substr(19, 11), "12340000005");
  t.SetNossoNumero("6");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "12340000006-2") << "a number of its own wins";
}

// The bank's 17-digit answer for a zeroed number of a six-digit agreement in
// carteira 18 sets the length the barcode and the printed field go by: the
// free field of the free number and no check digit.
TEST_F(BancoBrasil, TheBanksFreeNumberDecidesTheBarcodeAndThePrintedField) {
  boleto.Cedente.Convenio = "123456";
  TFiscTitulo& t = Title("18", "0");
  // Pins the title's own number at the five-character width, so the 17 characters expected below
  // can only come from the bank's answer.
  ASSERT_EQ(t.NossoNumero, "00000");
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "12345678901";
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00000012345678901");
  std::string barras;
  ASSERT_EQ(Message([&] { barras = Layout().MontarCodigoBarras(t); }), "");
  ASSERT_EQ(barras.size(), 44u);
  // The free field here is 6 of agreement, 17 of number and a closing "21" where the other
  // agreements carry the carteira; agency and account are absent.
  EXPECT_EQ(barras.substr(19), "123456" "00000012345678901" "21");
  EXPECT_EQ(barras.substr(4, 1), DigitoGeral(barras.substr(0, 4) + barras.substr(5)));
}

TEST_F(BancoBrasil, MissingAgreementOrCarteiraStopsTheNumber) {
  boleto.Cedente.Convenio.clear();
  // Built by hand because Title would set the carteira and number itself, and the refusal is
  // wanted from the setter call alone.
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.Carteira = "17";
  EXPECT_EQ(Message([&] { t.SetNossoNumero("1"); }),
            "Banco do Brasil requer que o Convênio do Cedente seja informado.");
  // The refusal comes before anything is stored, so the title keeps its empty number.
  EXPECT_TRUE(t.NossoNumero.empty());
  boleto.Cedente.Convenio = "1234";
  t.Carteira.clear();
  EXPECT_EQ(Message([&] { t.SetNossoNumero("1"); }),
            "Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");
  t.Carteira = "17";
  // Eight characters against the 7 that a four-digit agreement allows: a number too long is
  // refused, not cut.
  EXPECT_EQ(Message([&] { t.SetNossoNumero("12345678"); }), "Tamanho Máximo do Nosso Número é: 7");
}

TEST_F(BancoBrasil, BarcodeFreeFieldPerAgreement) {
  const struct {
    const char* convenio;
    const char* carteira;
    const char* nosso;
    const char* conta;
    const char* livre;
  } casos[] = {
      {"1234", "17", "2", "12345", "12340000002" "3069" "00012345" "17"},
      {"1234", "17", "2", "0001234", "12340000002" "3069" "00001234" "17"},
      {"12345", "17", "7", "12345", "01234500007" "3069" "00012345" "17"},
      {"1234567", "17", "1", "12345", "000000" "12345670000000001" "17"},
      {"123456", "18", "12345678901", "12345", "123456" "00000012345678901" "21"},
  };
  for (const auto& c : casos) {
    boleto.ListadeBoletos().clear();
    boleto.Cedente.Convenio = c.convenio;
    boleto.Cedente.Conta = c.conta;
    TFiscTitulo& t = Title(c.carteira, c.nosso);
    const std::string barras = Banco().MontarCodigoBarras(t);
    ASSERT_EQ(barras.size(), 44u) << c.convenio;
    EXPECT_EQ(barras.substr(0, 4), "0019");
    // From 22 February to 10 April are 47 days, hence 1000 + 47.
    EXPECT_EQ(barras.substr(5, 4), "1047");  // 2025-04-10, the factor restarted at 1000 on 2025-02-22
    // 123.456,00 in cents, over 10 digits.
    EXPECT_EQ(barras.substr(9, 10), "0012345600");
    EXPECT_EQ(barras.substr(19), c.livre) << c.convenio;
    // Offset 4 holds the general digit itself, so it is cut out to leave the 43 digits it is
    // computed from. In the first row they sum to 554, which leaves 4 modulo 11 and gives the
    // digit 7.
    EXPECT_EQ(barras.substr(4, 1), DigitoGeral(barras.substr(0, 4) + barras.substr(5))) << c.convenio;
  }
}

TEST_F(BancoBrasil, AgreementsWithoutABarcodeAreRefusedNamingTheTitle) {
  boleto.Cedente.Convenio = "12345678";
  TFiscTitulo& t = boleto.CriarTituloNaLista();
  t.NumeroDocumento = "NF-9";
  t.Carteira = "17";
  // Assigned directly, past the setter, so that the refusal under test comes from building the
  // barcode.
  t.NossoNumero = "1";
  EXPECT_EQ(Message([&] { Banco().MontarCodigoBarras(t); }),
            "Título NF-9: convênio de 8 dígitos sem código de barras definido pelo Banco do Brasil");

  // This also resets the agreement to "1234", whose four digits are what the API variant refuses.
  // The title NF-9 is still in the list.
  Usar(TFiscTipoCobranca::cobBancoDoBrasilAPI);
  EXPECT_EQ(Message([&] { Banco().MontarCodigoBarras(*boleto.ListadeBoletos()[0]); }),
            "Título NF-9: a cobrança Banco do Brasil API requer convênio de 7 dígitos");
}

TEST_F(BancoBrasil, ApiLayoutPrintsTwentyCharactersAndDropsThemFromTheBarcode) {
  Usar(TFiscTipoCobranca::cobBancoDoBrasilAPI);
  boleto.Cedente.Convenio = "1234567";
  TFiscTitulo& t = Title("17", "1");
  // Three zeros stand before the 17 characters of agreement and number; the barcode takes the 17
  // alone, after its own six zeros.
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00012345670000000001");
  EXPECT_EQ(Banco().MontarCodigoBarras(t).substr(19), "000000" "12345670000000001" "17");
}

TEST_F(BancoBrasil, PrintedBeneficiaryCodeAndCarteira) {
  boleto.Cedente.Conta = "0001234";
  TFiscTitulo& t = Title("17", "2");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "3069-1/1234-6");
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "17/019");
  boleto.Cedente.Modalidade.clear();
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "17");
  // An account that is not a number is printed as 0 and raises no error, while its digit is kept.
  boleto.Cedente.Conta = "ABC";
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "3069-1/0-6");
}

TEST_F(BancoBrasil, PenseBankKeepsTheNumbersAndChangesThePrintedFields) {
  TFiscTitulo& bb = Title("17", "2");
  // Kept as a string because the list is cleared below, after which bb no longer refers to a live
  // title.
  const std::string barrasBB = Banco().MontarCodigoBarras(bb);
  EXPECT_EQ(Message([&] { bb.SetCodigoMora("0"); }), "Código de Mora/Juros informado não é permitido para este banco!");

  Usar(TFiscTipoCobranca::cobPenseBankAPI);
  EXPECT_EQ(Banco().Nome(), "Pense Bank");
  EXPECT_EQ(Banco().Numero(), 1);
  boleto.ListadeBoletos().clear();
  boleto.Cedente.Agencia = "1234";
  boleto.Cedente.Conta = "000567";
  TFiscTitulo& t = Title("17", "2");
  EXPECT_EQ(Layout().MontarCampoNossoNumero(t), "00012340000002-X");
  EXPECT_EQ(Layout().MontarCampoCodigoCedente(t), "1234/567");
  EXPECT_EQ(Layout().MontarCampoCarteira(t), "17");
  // The agency and account are part of a four-digit agreement's free field, so they go back to the
  // values used for barrasBB before the two barcodes are compared.
  boleto.Cedente.Agencia = "3069";
  boleto.Cedente.Conta = "12345";
  EXPECT_EQ(Banco().MontarCodigoBarras(t), barrasBB);
  // The very code refused above under Banco do Brasil is accepted and stored here.
  EXPECT_EQ(Message([&] { t.SetCodigoMora("0"); }), "");
  EXPECT_EQ(t.CodigoMora, "0");
  boleto.Cedente.Convenio.clear();
  EXPECT_EQ(Message([&] { t.SetNossoNumero("3"); }), "Pense Bank requer que o Convênio do Cedente seja informado.");
}

TEST_F(BancoBrasil, OccurrenceCodesPerLayout) {
  using T = TFiscTipoOcorrencia;
  // The tables follow LayoutRemessa at the time of the call, so the same code can change meaning:
  // 17 is a settlement without registration in the 240 layout and one after write-off or without
  // registration in the 400.
  boleto.LayoutRemessa = TFiscLayoutRemessa::c240;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(99), T::toRetornoOutrasOcorrencias);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoOutrasOcorrencias), "02 – Entrada confirmada");
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(17), T::toRetornoLiquidadoSemRegistro);
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoExclusaoNegativacao), "86");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoBaixadoFrancoPagamento), "15 – Franco de Pagamento");

  boleto.LayoutRemessa = TFiscLayoutRemessa::c400;
  EXPECT_EQ(Layout().CodOcorrenciaToTipo(17), T::toRetornoLiquidadoAposBaixaOuNaoRegistro);
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoLiquidadoAposBaixaOuNaoRegistro),
            "02-Confirmação de Entrada de Título");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoNomeSacadoAlterado), "21-Alteração do Nome do Sacado");
  // Two types share code 23, so turning a type into its code and back need not return the same
  // type.
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoEntradaEmCartorio), "23");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoEncaminhadoACartorio), "23");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoTituloPagoEmCheque), "46");
  EXPECT_EQ(Layout().TipoOcorrenciaToCod(T::toRetornoChequePendenteCompensacao), "02");
  EXPECT_EQ(Layout().TipoOcorrenciaToDescricao(T::toRetornoInclusaoNegativacao), "85 – Inclusão de Negativação");

  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(10), T::toRemessaCancelarInstrucaoProtestoBaixa);
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(31), T::toRemessaOutrasOcorrencias);
  // Remittance code 77 comes back as a plain registration, unlike return code 99 above, which maps
  // to the type for other occurrences.
  EXPECT_EQ(Layout().CodOcorrenciaToTipoRemessa(77), T::toRemessaRegistrar);
}

TEST_F(BancoBrasil, ReasonTexts) {
  using T = TFiscTipoOcorrencia;
  // Each row gives the layout, the occurrence, the reason number and the exact text. The text
  // depends on the first three together: for an automatic write-off, reason 20 is empty in the 240
  // layout, while reason 3 in the 400 layout gets the generic "Outros Motivos" with its number in
  // front.
  const testing::Motivo casos[] = {
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 1, "01-Por saldo"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 15, "15-Título Excluído"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 0, "00-Solicitada pelo cliente"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaAutomatica, 20, ""},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaSolicitada, 77, "77 - Outros Motivos"},
      {TFiscLayoutRemessa::c240, T::toRetornoBaixaSolicitada, 14, "14-Protestado"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 105, "Registro Rejeitado – Título já Liquidado"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroRecusado, 8, "08-Nosso numero invalido"},
      {TFiscLayoutRemessa::c240, T::toRetornoRegistroConfirmado, 17, "17-Por alteração da variação"},
      {TFiscLayoutRemessa::c240, T::toRetornoExclusaoNegativacao, 15,
       "09-Exclusão negativação recusada - motivos diversos"},
      {TFiscLayoutRemessa::c240, T::toRetornoDebitoTarifas, 20,
       "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, 6, ""},
      {TFiscLayoutRemessa::c400, T::toRetornoLiquidado, 9, "09-Liquidação em cartório"},
      {TFiscLayoutRemessa::c400, T::toRetornoComandoRecusado, 77,
       "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
      {TFiscLayoutRemessa::c400, T::toRetornoBaixaAutomatica, 3, "03 - Outros Motivos"},
      {TFiscLayoutRemessa::c400, T::toRetornoInclusaoNegativacao, 1, "01-Negativação aceita no BB"},
  };
  testing::ExpectMotivos(boleto, casos);
}

}  // namespace
}  // namespace quinvo::boleto
