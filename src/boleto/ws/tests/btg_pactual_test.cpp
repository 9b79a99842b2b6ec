// Banco BTG Pactual's slip API against the bank double.
#include "boleto/ws/btg_pactual.h"

#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/testing/built_locale.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

class BTGPactualTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("btg"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBTGPactual, {"btg.api", "btg.api.sandbox", "btg.id", "btg.id.sandbox"});
    tokenRota_ = "POST /oauth2/token";
    b_.Cedente.Convenio = "acc-77";
    b_.Cedente.CedenteWS.ClientID = "btg-cliente";
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  }
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SeuNumero = "S1";
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 1500000;
    t.Parcela = 0;
    t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
    t.ValorMoraJuros = 1;
    t.Sacado.NomeSacado = " Maria ";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.CEP = "1310100";
    return t;
  }
};

TEST_F(BTGPactualTest, RegistrationWithAnAuthorizationCodeTokenAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  t.Mensagem = {" pagar ", "ate o dia"};
  // The answer as the bank writes it, its members in its own order.
  const std::string resposta =
      R"([{"ourNumber":"1234","ourNumberDigit":"5","bankSlipId":"bs-1","correlationId":"co-9","digitableLine":"20890",)"
      R"("barCode":"2089","amount":150,"dueDate":"2026-02-10","createdAt":"09/02/2026","pixInfo":"000201BTG"}])";
  Rotas({{"POST /v1/bank-slips/", {{"status", 202}, {"body", resposta}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json token = Novos().front();
  EXPECT_EQ(token["body"], "grant_type=authorization_code&response_type=code&client_id=btg-cliente&prompt=login HTTP/1.1");
  EXPECT_EQ(Pedido()["query"], "accountId=acc-77");
  const json j = Corpo();
  Guardar("bank-slip.json", j);
  EXPECT_EQ(t.Parcela, 1);
  EXPECT_EQ(j["installments"], 1);
  EXPECT_EQ(j["description"], "pagar \r\nate o dia");
  EXPECT_EQ(j["payer"], (json{{"name", "Maria"}, {"taxId", "12345678909"},
                               {"address", {{"zipCode", "01310-100"}, {"city", ""}, {"state", ""}, {"street", ""}, {"number", ""}}}}));
  EXPECT_EQ(j["interests"], (json{{"arrears", {{"value", 1.0}, {"type", "PERCENTAGE"}}}, {"value", "0.00"}, {"type", "PERCENTAGE"}}));
  EXPECT_FALSE(j.contains("discounts"));
  EXPECT_FALSE(j.contains("overDueDate"));
  EXPECT_EQ(j["pixInfo"], (json{{"generateEmbeddedQrCode", false}}));
  const auto& r = Retorno();
  EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, "12345");
  EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, "co-9");
  EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, "co-9");
  EXPECT_EQ(r.JSON, resposta);
  // Answer dates are year-first texts only.
  EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(r.DadosRet.TituloRet.DataDocumento, 0);
  EXPECT_EQ(b_.ListadeBoletos()[0]->LerQrCode().emv, "000201BTG");
}

TEST_F(BTGPactualTest, ChangeAndWriteOffByTheBanksId) {
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  Rotas({{"PUT /v1/bank-slips/bs%2F1/", {{"status", 200}, {"body", json::array()}}},
         {"DELETE /v1/bank-slips/bs%2F1/", {{"status", 204}, {"body", ""}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("NossoNumeroCorrespondente"), std::string::npos);
  // A blank id is no id; any other goes as the title holds it.
  t.NossoNumeroCorrespondente = "  ";
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("NossoNumeroCorrespondente"), std::string::npos);
  EXPECT_TRUE(Novos().empty());
  t.NossoNumeroCorrespondente = " bs/1";
  (void)Erro([&] { ws_.Enviar(b_); });
  EXPECT_EQ(Pedido(0)["path"], "/v1/bank-slips/%20bs%2F1/");
  inicio_ = double_->Pedidos().size();
  t.NossoNumeroCorrespondente = "bs/1";
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(0)["discounts"], json::array());
  b_.Configuracoes.WebService.Operacao = TOperacao::tpCancelar;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido(1)["method"], "DELETE");
  // A change of the amount alone: the due date the title does not hold goes
  // as zeros.
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.Vencimento = 0;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(2)["dueDate"], "0000-00-00");
  EXPECT_EQ(Corpo(2)["amount"], 150.0);
  // An empty change is refused before anything is sent.
  t.ValorDocumento = 0;
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("Alteração sem valor nem vencimento"), std::string::npos);
  EXPECT_EQ(Novos(true).size(), 3u);
}

TEST_F(BTGPactualTest, ListQueryIsSentWithItsFilterAndItsAnswerIsNotRead) {
  // The dates go in the system's short date form: the C locale's month,
  // day and two-digit year here.
  test_locale::BuiltLocales locales;
  test_locale::BuiltLocales::Use("C");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  TFiscBoletoWSFiltroConsulta& f = b_.Configuracoes.WebService.Filtro;
  const struct {
    TFiscIndicadorSituacaoBoleto situacao;
    int indice;
    bool periodos;
    bool comTitulo;
    std::string query;
  } casos[] = {
      {TFiscIndicadorSituacaoBoleto::isbBaixado, 0, false, false, "accountId=acc-77&limit=1000&status=PAID"},
      {TFiscIndicadorSituacaoBoleto::isbAberto, 3, true, false,
       "accountId=acc-77&limit=1000&limit=3&status=CREATED&startDueDate=02%2F01%2F26&endDueDate=02%2F28%2F26"
       "&startPaymentDate=02%2F05%2F26&endPaymentDate=00%2F00%2F00"},
      {TFiscIndicadorSituacaoBoleto::isbNenhum, 0, false, false, "accountId=acc-77&limit=1000"},
      // A title in the component does not stop the query from going out.
      {TFiscIndicadorSituacaoBoleto::isbCancelado, 0, false, true, "accountId=acc-77&limit=1000&status=CANCELED"},
  };
  for (const auto& c : casos) {
    f = TFiscBoletoWSFiltroConsulta();
    f.indicadorSituacao = c.situacao;
    f.indiceContinuidade = c.indice;
    if (c.periodos) {
      f.dataVencimento.DataInicio = Dia(2026, 2, 1);
      f.dataVencimento.DataFinal = Dia(2026, 2, 28);
      // A period without its end: zeros, not 12/30/99.
      f.dataMovimento.DataInicio = Dia(2026, 2, 5);
    }
    b_.ListadeBoletos().clear();
    if (c.comTitulo) Titulo();
    b_.ListaConsultaRetornoWeb.Clear();
    Rotas({{"GET /v1/bank-slips/", {{"status", 200}, {"body", json::array()}}}});
    // No reader for the bank's list: the query goes out, its answer stops
    // the run with the reader's not-implemented error.
    EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TRetornoEnvio_BTGPactualMetodo LerListaRetorno nao Implementado ");
    const json p = Novos(true).back();
    EXPECT_EQ(p["method"], "GET");
    EXPECT_EQ(p["query"], c.query);
    EXPECT_EQ(b_.ListaConsultaRetornoWeb.Count(), 0);
  }
}

TEST_F(BTGPactualTest, AnswersOfErrors) {
  Titulo();
  const struct {
    int status;
    std::string corpo;
    std::string codigo, mensagem;
  } casos[] = {
      {401, "", "401", "Não autorizado/Autenticado"},
      {422, R"([{"_errorCode":"422","_message":"invalido","_errors":[{"_code":"E7","_field":"dueDate","_message":"data"}]}])", "E7", "data"},
  };
  for (const auto& c : casos) {
    b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
    Rotas({{"POST /v1/bank-slips/", {{"status", c.status}, {"body", c.corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    const auto& l = Retorno().ListaRejeicao();
    ASSERT_EQ(l.Count(), 1) << c.status;
    EXPECT_EQ(l.Objects(0).Codigo, c.codigo);
    EXPECT_EQ(l.Objects(0).Mensagem, c.mensagem);
  }
  // Without the bank's errors or a status of the table there is no
  // rejection: the send's failure and the status tell it.
  for (const auto& [status, corpo] : std::vector<std::pair<int, std::string>>{{400, R"({"_errors":[]})"}, {409, ""}}) {
    b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
    Rotas({{"POST /v1/bank-slips/", {{"status", status}, {"body", corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0) << status;
    EXPECT_EQ(Retorno().HTTPResultCode, status);
  }
  // An answer that is no JSON stops the run with the parser's error.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /v1/bank-slips/", {{"status", 502}, {"body", "<html>Bad Gateway</html>"}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("parse error"), std::string::npos);
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /v1/bank-slips/", {{"status", 204}, {"body", ""}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
}

}  // namespace
}  // namespace quinvo::boleto
