// Banco Santander's REST slip API against the bank double.
#include "boleto/ws/santander_api.h"

#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

// Shared by the slip routes under a workspace and by the bills queries, so the routes given to
// Rotas and the paths requested must both start with it.
const std::string kBase = "/collection_bill_management/v2";

// Checks the slip client from both ends: the JSON and query strings it sends, and how the scripted
// answers end up in b_. Rotas must come before Enviar, which picks the HTTP method and path from
// Operacao and, for changes, the body from the title's OcorrenciaOriginal. Corpo and Pedido read
// the requests back by index, while TituloRet and Retorno read the outcome of a single title. List
// queries leave theirs in ListaConsultaRetornoWeb.
class SantanderApiTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("santander-api"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobSantander, {"santander.api", "santander.sandbox"});
    tokenRota_ = "POST /auth/oauth/v2/token";
    auto& c = b_.Cedente;
    // The same number goes out as covenantCode in changes, as beneficiaryCode in queries and as
    // the part before the dot in a bill's path.
    c.Convenio = "3567206";
    // Sent twice over: as client_id in the token form and as the X-Application-Key header of the
    // slip request.
    c.CedenteWS.ClientID = "app-santander";
    c.CedenteWS.ClientSecret = std::string("st-") + kSegredo;
    // This is the workspace in the slip path, so Slips must use the same text.
    c.CedenteWS.KeyUser = "ws-1";
    b_.Configuracoes.WebService.VersaoDF = "V1";
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    // A fixed clock makes nsuDate predictable: it must read 2026-01-20 whatever day the tests run.
    b_.Relogio = [] { return MakeDateTime(Date{2026, 1, 20}); };
  }
  // The returned reference points into b_'s list and is dead once ListadeBoletos is cleared, so
  // tests that clear the list call this again. The seven-digit CEP goes out with its leading zero
  // and dash restored, as 01310-100, and 12345000 goes out as 1234.50.
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NossoNumero = "0000123";
    t.NumeroDocumento = "NF-1";
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 12345000;
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.Logradouro = "Rua A";
    t.Sacado.Numero = "10";
    t.Sacado.CEP = "1310100";
    return t;
  }
  std::string Slips() const { return kBase + "/workspaces/ws-1/bank_slips"; }
};

TEST_F(SantanderApiTest, RegistrationInHomologationAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  // Lower case is accepted: rc is matched as RC and sent as RECIBO.
  t.EspecieDoc = "rc";
  t.ValorDesconto = 1000;
  t.DataDesconto = Dia(2026, 2, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  // The second discount has a date but no amount. It is still sent, with the value 0.00, because
  // the first discount's date is there.
  t.DataDesconto2 = Dia(2026, 2, 5);
  t.PercentualMulta = 2;
  // The bank gets a number of days, not this date: 15 February is five days after the due date of
  // 10 February, hence fineQuantityDays 5. The protest's 5 is separate and comes from
  // DiasDeProtesto.
  t.DataMulta = Dia(2026, 2, 15);
  t.DiasDeProtesto = 5;
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  t.Mensagem = {"linha 1"};
  b_.Cedente.PIX.TipoChavePIX = TFiscPIXTipoChave::tchCNPJ;
  b_.Cedente.PIX.Chave = "11222333000181";
  // The amount arrives as text with two decimals and must be stored with four, so "1234.50"
  // becomes 12345000. The empty beneficiary object must not upset the reading.
  Rotas({{"POST " + Slips(),
          {{"status", 201},
           {"body",
            {{"bankNumber", "0000123"}, {"barcode", "0339"}, {"digitableLine", "03399"}, {"nominalValue", "1234.50"},
             {"qrCodePix", "000201SAN"}, {"payer", {{"name", "Maria"}}}, {"beneficiary", json::object()}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = Pedido();
  EXPECT_EQ(p["headers"]["X-Application-Key"], "app-santander");
  EXPECT_EQ(p["headers"]["Accept-Encoding"], "gzip, deflate, compress");
  // The token form is the first request recorded, ahead of the slip that Pedido and Corpo return.
  EXPECT_EQ(Novos().front()["body"], "grant_type=client_credentials&client_id=app-santander&client_secret=st-***");
  const json j = Corpo();
  Guardar("bank_slips.json", j);
  // In homologation the title's number is prefixed with TST and the environment is TESTE.
  EXPECT_EQ(j["nsuCode"], "TST0000123");
  EXPECT_EQ(j["environment"], "TESTE");
  EXPECT_EQ(j["nsuDate"], "2026-01-20");
  EXPECT_EQ(j["clientNumber"], "NF-1");
  EXPECT_EQ(j["nominalValue"], "1234.50");
  EXPECT_EQ(j["payer"]["zipCode"], "01310-100");
  EXPECT_EQ(j["payer"]["documentType"], "CPF");
  // The guarantor is left out altogether when the title has none, not sent as an empty object.
  EXPECT_FALSE(j.contains("beneficiary"));
  EXPECT_EQ(j["documentKind"], "RECIBO");
  EXPECT_EQ(j["discount"], (json{{"type", "VALOR_DATA_FIXA"},
                                 {"discountOne", {{"value", "0.10"}, {"limitDate", "2026-02-01"}}},
                                 {"discountTwo", {{"value", "0.00"}, {"limitDate", "2026-02-05"}}}}));
  EXPECT_EQ(j["finePercentage"], "2.00");
  EXPECT_EQ(j["fineQuantityDays"], "5");
  // Interest was never set, but the member is still sent as a zero text.
  EXPECT_EQ(j["interestPercentage"], "0.00");
  EXPECT_EQ(j["protestType"], "DIAS_UTEIS");
  EXPECT_EQ(j["protestQuantityDays"], "5");
  EXPECT_EQ(j["key"], (json{{"type", "CNPJ"}, {"dictKey", "11222333000181"}}));
  // Braces around a single text build a JSON array with one element, which is what the bank gets
  // for the message lines.
  EXPECT_EQ(j["messages"], (json{"linha 1"}));
  const auto& r = TituloRet();
  EXPECT_EQ(r.CodBarras, "0339");
  EXPECT_EQ(r.ValorDocumento, 12345000);
  // The PIX text is read through LerQrCode on the title itself, not from the returned data checked
  // above.
  EXPECT_EQ(b_.ListadeBoletos()[0]->LerQrCode().emv, "000201SAN");
}

// The payer's name, address, district and city are cut to the bank's
// widths between characters: the last kept letter is accented.
TEST_F(SantanderApiTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.Sacado.NomeSacado = testing::Acentos(50);
  t.Sacado.Logradouro = testing::Acentos(50);
  t.Sacado.Bairro = testing::Acentos(35);
  t.Sacado.Cidade = testing::Acentos(25);
  Rotas({{"POST " + Slips(), {{"status", 201}, {"body", {{"bankNumber", "0000123"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // Each text goes in longer than its limit, so the expected lengths of 40, 40, 30 and 20 letters
  // can only come from the cut.
  const json j = Corpo();
  EXPECT_EQ(j["payer"]["name"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["address"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["neighborhood"], testing::Acentos(30));
  EXPECT_EQ(j["payer"]["city"], testing::Acentos(20));
}

// Without the first discount date the bank gets no discount type and the
// later entries go without a worked-out value.
TEST_F(SantanderApiTest, DiscountWithoutItsFirstDateCarriesNoValue) {
  TFiscTitulo& t = Titulo();
  t.ValorDesconto = 1000;
  t.ValorDesconto2 = 500;
  t.TipoDesconto2 = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.DataDesconto2 = Dia(2026, 2, 5);
  Rotas({{"POST " + Slips(), {{"status", 201}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The whole object is compared, so a type or a discountOne slipping in would fail. The 500 of
  // the second discount is not sent either: its value is an empty text.
  EXPECT_EQ(Corpo()["discount"], (json{{"discountTwo", {{"value", ""}, {"limitDate", "2026-02-05"}}}}));
}

TEST_F(SantanderApiTest, DocumentKindAndGuarantorAsTyped) {
  // Case is ignored but blanks are not trimmed: dm is found, while DM with a leading blank falls
  // to OUTROS, like the unknown XX.
  const struct {
    std::string especie, tipo;
  } casos[] = {{"dm", "DUPLICATA_MERCANTIL"}, {" DM", "OUTROS"}, {"BDA", "BOLETO_DEPOSITO_APORTE"}, {"XX", "OUTROS"}};
  size_t i = 0;
  for (const auto& c : casos) {
    // Without this the titles of earlier rounds would be sent again and the index into the
    // recorded requests would no longer match the round.
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo();
    t.EspecieDoc = c.especie;
    t.Sacado.SacadoAvalista.NomeAvalista = "Firma";
    // Without its punctuation this has 14 characters, letters included, and is sent as a CNPJ.
    t.Sacado.SacadoAvalista.CNPJCPF = "ab.12c.d34/0001-84";
    Rotas({{"POST " + Slips(), {{"status", 201}, {"body", json::object()}}}});
    EXPECT_TRUE(ws_.Enviar(b_));
    // Requests pile up over the rounds of one test, so the index moves on with each send.
    const json j = Corpo(i++);
    EXPECT_EQ(j["documentKind"], c.tipo) << c.especie;
    // Only the guarantor's punctuation goes; the payer's document is
    // upper-cased as well.
    EXPECT_EQ(j["beneficiary"], (json{{"name", "Firma"}, {"documentType", "CNPJ"}, {"documentNumber", "ab12cd34000184"}}));
  }
}

TEST_F(SantanderApiTest, TitlesTheBankCannotTake) {
  // No route is scripted, because each of these cases must be refused before anything is sent. The
  // last check of the test confirms that not even a token was requested.
  Rotas(json::object());
  const struct {
    std::function<void(TFiscTitulo&)> preparar;
    std::string erro;
  } casos[] = {
      {[](TFiscTitulo& t) { t.PercentualMulta = 2, t.MultaValorFixo = true; }, "Permitido multa apenas como percentual!"},
      {[](TFiscTitulo& t) { t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia; }, "Permitido apenas taxa mensal de juros"},
      {[](TFiscTitulo& t) {
         t.ValorDesconto = 1;
         t.DataDesconto = Dia(2026, 2, 1);
         t.TipoDesconto = TFiscTipoDesconto::tdPercentualAteDataInformada;
       },
       "Modalidade de desconto não permitida"},
  };
  for (const auto& c : casos) {
    b_.ListadeBoletos().clear();
    // The case alters the title in place, through the reference that Titulo returns, so the send
    // below sees the change.
    c.preparar(Titulo());
    EXPECT_EQ(ErroGeral([&] { ws_.Enviar(b_); }), c.erro);
  }
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The situation is checked before the dates. With isbBaixado set, the same call gets past the
  // first check and stops at the missing period. The class name runs straight into the message,
  // with no separator.
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_Santander_APIConsulta e Lista apenas para situação isbBaixado(Liquidados)");
  b_.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_Santander_APIInforme a data inicial e final do MOVIMENTO");
  EXPECT_TRUE(Novos().empty());
}

TEST_F(SantanderApiTest, ChangesAndWriteOff) {
  // One title serves all the cases. It carries a rebate, a discount and a fine at once, so each
  // body also shows that only the part named by the occurrence is sent.
  TFiscTitulo& t = Titulo();
  t.ValorAbatimento = 50000;
  t.DataDesconto = Dia(2026, 2, 1);
  t.ValorDesconto = 1000;
  t.PercentualMulta = 2;
  Rotas({{"PATCH " + Slips(), {{"status", 200}, {"body", json::object()}}}});
  const json id = {{"covenantCode", "3567206"}, {"bankNumber", "0000123"}};
  // Works on a copy of id, so the members added for one case do not leak into the next.
  auto com = [&](json extra) {
    json j = id;
    for (auto& [k, v] : extra.items()) j[k] = v;
    return j;
  };
  // The expected bodies are complete: two identifying members plus the change. The rebate 50000
  // goes out as 5.00. Cancelling the discount keeps its date but sends 0.00 in place of the
  // title's 1000, and an occurrence with no mapping here sends the identification alone.
  const struct {
    TOperacao op;
    TFiscTipoOcorrencia tipo;
    json corpo;
  } casos[] = {
      {TOperacao::tpBaixa, TFiscTipoOcorrencia::toRemessaBaixar, com({{"operation", "BAIXAR"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaConcederAbatimento, com({{"deductionValue", "5.00"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaCancelarDesconto,
       com({{"discount", {{"type", "ISENTO"}, {"discountOne", {{"value", "0.00"}, {"limitDate", "2026-02-01"}}}}}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaCancelarInstrucaoProtesto, com({{"operation", "CANCELAR_PROTESTO"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaDispensarMulta, com({{"finePercentage", "0.00"}})},
      // A fine without its date: zeros, not 1899-12-30.
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarMulta, com({{"finePercentage", "2.00"}, {"FineDate", "0000-00-00"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaOutrasOcorrencias, id},
  };
  size_t i = 0;
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    // For a change, the occurrence decides the body, so it must be set together with Operacao
    // before each send.
    t.OcorrenciaOriginal.Tipo = c.tipo;
    EXPECT_TRUE(ws_.Enviar(b_));
    EXPECT_EQ(Pedido(i)["method"], "PATCH");
    EXPECT_EQ(Corpo(i++), c.corpo);
  }
}

// A command is never sent twice: a write-off whose answer says the slip is
// written off is the bank's yes, not a reason to repeat it.
TEST_F(SantanderApiTest, AWriteOffAnsweredBaixadoIsSentOnce) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  // An array of answers is served in order. A second PATCH would get the 409 and leave a
  // rejection, so the checks below would expose a repeat.
  Rotas({{"PATCH " + Slips(),
          json::array({{{"status", 200}, {"body", {{"bankNumber", "0000123"}, {"status", "BAIXADO"}}}},
                       {{"status", 409}, {"body", {{"_errors", {{{"_code", "9"}, {"_message", "ja baixado"}}}}}}}})}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).size(), 1u);
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  EXPECT_EQ(Retorno().HTTPResultCode, 200);
}

TEST_F(SantanderApiTest, DetailOfASettledSlipTakesItsSettlementQuery) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // The first answer finds the slip by number and says LIQUIDADO; that leads to the second query,
  // whose path joins agreement and slip number with a dot.
  Rotas({{"GET " + kBase + "/bills",
          {{"status", 200},
           {"body",
            {{"_content",
              {{{"bankNumber", "0000123"}, {"status", "LIQUIDADO"}, {"nominalValue", 1234.5}, {"paidValue", 1240}}}}}}}},
         {"GET " + kBase + "/bills/3567206.0000123",
          {{"status", 200},
           {"body",
            {{"settlementData",
              {{{"settlementDate", "2026-02-09"}, {"settlementCreditDate", "2026-02-10"}, {"settlementCreditedValue", 1239.5}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // Called with true, Novos leaves the token request out, so just the two queries are counted.
  ASSERT_EQ(Novos(true).size(), 2u);
  EXPECT_EQ(Pedido(0)["query"], "beneficiaryCode=3567206&bankNumber=0000123");
  EXPECT_EQ(Pedido(1)["query"], "tipoConsulta=settlement");
  // The settlement query must not leave its own situation behind in the caller's filter.
  EXPECT_EQ(b_.Configuracoes.WebService.Filtro.indicadorSituacao, TFiscIndicadorSituacaoBoleto::isbNenhum);
  const auto& r = TituloRet();
  EXPECT_EQ(r.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 9));
  EXPECT_EQ(r.DataCredito, Dia(2026, 2, 10));
  // The credited 1239.5 of the second answer replaces the paid 1240 of the first.
  EXPECT_EQ(r.ValorPago, 12395000);
}

TEST_F(SantanderApiTest, PixDetailReadsThreeAnswers) {
  Titulo();
  b_.Cedente.CedenteWS.IndicadorPix = true;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // The PIX query comes first and drops the zeros of the slip number, giving 3567206.123; the
  // settlement query keeps them, giving 3567206.0000123. As the paths differ, each can have its
  // own answer.
  Rotas({{"GET " + kBase + "/bills/3567206.123",
          {{"status", 200},
           {"body",
            {{"bankNumber", "123"}, {"status", "BAIXADO"},
             {"bankSlipData", {{"digitableLine", "0339"}, {"barCode", "03391"}}},
             {"payerData", {{"payerName", "Maria"}}}, {"qrCodeData", {{"qrCode", "000201QR"}}}}}}},
         {"GET " + kBase + "/bills", {{"status", 200}, {"body", {{"_content", {{{"bankNumber", "0000123"}}}}}}}},
         {"GET " + kBase + "/bills/3567206.0000123",
          {{"status", 200},
           {"body", {{"writeOffData", {{{"writeOffDate", "2026-02-08"}, {"writeOffDescription", "BAIXA DE PAGAMENTO VIA PIX"},
                                        {"writeOffValue", 100}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The caller's PIX flag must still be set when the send returns, although the later queries take
  // the ordinary path.
  EXPECT_TRUE(b_.Cedente.CedenteWS.IndicadorPix);
  ASSERT_EQ(Novos(true).size(), 3u);
  EXPECT_EQ(Pedido(0)["query"], "tipoConsulta=bankslip");
  EXPECT_EQ(Pedido(1)["query"], "beneficiaryCode=3567206&bankNumber=0000123");
  EXPECT_EQ(Pedido(2)["query"], "tipoConsulta=settlement");
  const auto& r = TituloRet();
  // Barcode, digitable line, QR text and payer come from the first answer and must survive the
  // reading of the two that follow.
  EXPECT_EQ(r.LinhaDig, "0339");
  EXPECT_EQ(r.CodBarras, "03391");
  EXPECT_EQ(r.EMV, "000201QR");
  EXPECT_EQ(r.Sacado.NomeSacado, "Maria");
  // The first answer says BAIXADO, but the write-off's description tells of a payment by PIX, so
  // the slip ends as LIQUIDADO, with that entry's date and value.
  EXPECT_EQ(r.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 8));
  EXPECT_EQ(r.ValorPago, 1000000);
}

TEST_F(SantanderApiTest, TheSandboxQueriesByTheNumberPaddedToEightDigits) {
  // Twelve digits show that the number is shortened as well as padded: the extra zeros go and
  // eight digits remain, 00000123.
  Titulo().NossoNumero = "000000000123";
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET " + kBase + "/bills", {{"status", 200}, {"body", {{"_content", json::array()}}}}}});
  // An empty list of bills is no failure: the send still succeeds.
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido()["query"], "beneficiaryCode=3567206&bankNumber=00000123");
}

TEST_F(SantanderApiTest, ListOfSettledSlipsAndErrors) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  // The index counts pages, not slips: page 2 at 1000 slips each starts at _offset 2000.
  f.indiceContinuidade = 2;
  Rotas({{"GET " + Slips(),
          {{"status", 200},
           {"body",
            {{"_pageable", {{"_offset", 0}, {"_pageElements", 1000}, {"_totalElements", 2500}}},
             {"_content",
              {{{"bankNumber", "1"}, {"status", "LIQUIDADO"}, {"statusComplement", "PIX"},
                {"payment", {{"paidValue", "10.50"}, {"bankCode", "33"}, {"date", "2026-02-03"}, {"creditDate", "04/02/2026"},
                             {"type", "PIX"}}},
                {"payer", {{"name", "Maria"}}}},
               {{"bankNumber", "2"}, {"status", "LIQUIDADO"}, {"payment", {{"bankCode", 33}}}}}}}}}}});
  // Succeeds without a title in the list, since the filter alone drives this query.
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido()["query"], "_limit=1000&_offset=2000&paymentDateInitial=2026-02-01&paymentDateFinal=2026-02-28&status=LIQUIDADO");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  // The total of 2500 exceeds the page's 1000, so more is to come, and the next index is 3, one
  // past the page requested.
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  // Only the page's first return carries the status.
  EXPECT_EQ(l.Objects(0).HTTPResultCode, 200);
  EXPECT_EQ(l.Objects(1).HTTPResultCode, 0);
  // A payment without "type" leaves no message line.
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.Mensagem, (std::vector<std::string>{"PIX"}));
  EXPECT_TRUE(l.Objects(1).DadosRet.TituloRet.Mensagem.empty());
  EXPECT_EQ(l.Objects(0).proximoIndice, 3);
  const auto& r = l.Objects(0).DadosRet.TituloRet;
  // The complement is appended to the status after a dash, while the state code remains that of
  // LIQUIDADO.
  EXPECT_EQ(r.EstadoTituloCobranca, "LIQUIDADO - PIX");
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "06");
  // The amount 10.50 arrives as text and is stored as 105000; the bank code "33" is also text and
  // becomes the number 33.
  EXPECT_EQ(r.ValorPago, 105000);
  EXPECT_EQ(r.LiquidadoBanco, 33);
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 3));
  // Dates are year-first texts only.
  EXPECT_EQ(r.DataCredito, 0);
  // These are three ways to be told of an error: a list with codes of its own, a lone Forbidden
  // text and an empty body. In the last two the HTTP status serves as the code, and for the empty
  // body the message is a fixed text.
  const struct {
    int status;
    std::string corpo;
    std::string codigo, mensagem;
  } casos[] = {
      {400, R"({"_errors":[{"_code":"E1","_field":"status","_message":"invalido"}]})", "E1", "invalido"},
      {403, R"({"Forbidden":"sem acesso"})", "403", "sem acesso"},
      {503, "", "503", "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde."},
  };
  for (const auto& c : casos) {
    // Clearing first makes entry 0 belong to this send; otherwise the successful page above would
    // still be there.
    l.Clear();
    Rotas({{"GET " + Slips(), {{"status", c.status}, {"body", c.corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    // A refused list query has no title to hold the error, so it is put on an entry of the
    // returned list.
    const auto& rej = l.Objects(0).ListaRejeicao();
    ASSERT_EQ(rej.Count(), 1) << c.status;
    EXPECT_EQ(rej.Objects(0).Codigo, c.codigo);
    EXPECT_EQ(rej.Objects(0).Mensagem, c.mensagem);
  }
}

TEST_F(SantanderApiTest, AListPageThatFailsToReadStopsWhereItFails) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  auto& l = b_.ListaConsultaRetornoWeb;
  // A settling bank that is no whole number ends the reading there: the
  // later payments are not appended.
  const std::string pagina =
      R"({"_pageable":{"_totalElements":2,"_offset":0,"_pageElements":2},"_content":[)"
      R"({"bankNumber":"1","payment":{"bankCode":""}},{"bankNumber":"2","payment":{"bankCode":"33"}}]})";
  // The page is given as text because a json object sorts its keys, which would lose the order
  // that the comparison with JSON depends on.
  Rotas({{"GET " + Slips(), {{"status", 200}, {"body", pagina}}}});
  // The failure to read does not turn the send into a failure: the HTTP status was a success, so
  // callers get true with a shortened list.
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.NossoNumero, "1");
  // The answer's text keeps its members' order.
  EXPECT_EQ(l.Objects(0).JSON, pagina);
  // A page is one JSON object: an array does not read, and a send that
  // succeeded says so.
  l.Clear();
  Rotas({{"GET " + Slips(), {{"status", 200}, {"body", "[]"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_TRUE(l.Objects(0).JSON.empty());
  // The rejection carries the HTTP status as its code and quotes the answer after the message,
  // even though the status was a success.
  EXPECT_EQ(testing::RejeicoesDe(l.Objects(0)), (testing::Rejeicoes{{"200", "Resposta do banco ilegível: []"}}));
}

// The builder drops an answer that does not look like JSON: the reader
// gets an empty array, reads no data and refuses nothing on success.
TEST_F(SantanderApiTest, AnAnswerThatIsNotJsonReachesTheReaderAsAnEmptyArray) {
  Titulo();
  Rotas({{"POST " + Slips(), {{"status", 201}, {"body", "Created"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(json::parse(Retorno().JSON), json::array());
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  EXPECT_TRUE(TituloRet().CodBarras.empty());
  // The same title is sent again, so its return is emptied first; otherwise what is checked below
  // could be left over from the 201.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST " + Slips(), {{"status", 502}, {"body", "<html>Bad Gateway</html>"}}}});
  // The failed send tells it; the reader adds nothing.
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  // The status is kept on the return even when the body is dropped, and is the only trace of the
  // failure there.
  EXPECT_EQ(Retorno().HTTPResultCode, 502);
}

TEST_F(SantanderApiTest, ErrorOfASingleTitle) {
  Titulo();
  Rotas({{"POST " + Slips(),
          {{"status", 400},
           {"body", {{"_errorCode", 400}, {"_message", "Erro de validacao"},
                     {"_errors", {{{"_code", "100"}, {"_field", "dueDate"}, {"_message", "data invalida"}}}}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  const auto& r = Retorno();
  // The top-level code and message describe the answer as a whole, while each item of _errors
  // becomes a rejection with the field it concerns.
  EXPECT_EQ(r.CodRetorno, "400");
  EXPECT_EQ(r.MsgRetorno, "Erro de validacao");
  ASSERT_EQ(r.ListaRejeicao().Count(), 1);
  EXPECT_EQ(r.ListaRejeicao().Objects(0).Campo, "dueDate");
  // An empty list of errors adds no rejection: the failed send and the
  // status tell it.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST " + Slips(), {{"status", 400}, {"body", {{"_errors", json::array()}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  // Nothing is made up from the status: without _errorCode in the body the return code stays
  // empty.
  EXPECT_TRUE(Retorno().CodRetorno.empty());
  EXPECT_EQ(Retorno().HTTPResultCode, 400);
}

}  // namespace
}  // namespace quinvo::boleto
