// Asaas's payments API against the bank double.
#include "boleto/ws/asaas.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/tests/layout_stand_in.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;

class AsaasTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("asaas"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBancoAsaas, {"asaas.api"});
    // This build has no Asaas layout: a stand-in of its width (9).
    testing::UsarLayoutTeste(b_, TFiscTipoCobranca::cobBancoAsaas, 461, 9, "8", "12");
    b_.Cedente.CedenteWS.KeyUser = std::string("$aact_") + testing::kSegredo;
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  }
  TFiscTitulo& Titulo(const std::string& doc = "123.456.789-09") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SeuNumero = " REF-1 ";
    t.SetVencimento(Dia(2026, 1, 31));
    t.SetValorDocumento(1500000);
    t.Mensagem = {"Mensalidade", "Janeiro"};
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = doc;
    t.Sacado.CEP = "01310-100";
    return t;
  }
  static json Corpo(const json& p) { return json::parse(p["body"].get<std::string>()); }
};

const json kCobranca = {{"id", "pay_1"},          {"nossoNumero", "000000077"}, {"externalReference", "REF-1"},
                        {"value", 150},           {"dueDate", "2026-01-31"},    {"customer", "cus_1"},
                        {"description", "Mensalidade\nJaneiro"}, {"bankSlipUrl", "https://asaas/b/pay_1"}};

TEST_F(AsaasTest, AKnownPayerCostsOneLookupANewOneALookupAndACreation) {
  Titulo();
  Titulo("98.765.432/0001-98");
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", json::array({{{"status", 200}, {"body", {{"data", {{{"id", "cus_1"}}}}}}},
                                                        {{"status", 200}, {"body", {{"data", json::array()}}}}})},
                      {"POST /v3/customers", {{"status", 200}, {"body", {{"id", "cus_2"}}}}},
                      {"POST /v3/payments", {{"status", 200}, {"body", kCobranca}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = Novos();
  std::vector<std::string> feitos;
  for (const json& x : p) feitos.push_back(x["method"].get<std::string>() + " " + x["path"].get<std::string>());
  EXPECT_EQ(feitos, (std::vector<std::string>{"GET /v3/customers", "POST /v3/payments", "GET /v3/customers",
                                              "POST /v3/customers", "POST /v3/payments"}));
  EXPECT_EQ(p[0]["query"], "cpfCnpj=123.456.789-09");
  EXPECT_EQ(p[0]["headers"]["access_token"], "$aact_***");
  EXPECT_EQ(Corpo(p[3])["cpfCnpj"], "98765432000198");
  const json a = Corpo(p[1]);
  Guardar("cobranca.json", a);
  EXPECT_EQ(a["customer"], "cus_1");
  EXPECT_EQ(Corpo(p[4])["customer"], "cus_2");
  EXPECT_EQ(a["billingType"], "BOLETO");
  EXPECT_EQ(a["value"], 150.0);
  EXPECT_EQ(a["description"], "Mensalidade\r\nJaneiro");
  EXPECT_EQ(a["daysAfterDueDateToRegistrationCancellation"], 28);  // 31 January + one month: 28 February
  EXPECT_EQ(a["externalReference"], "REF-1");
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  EXPECT_EQ(t.DataBaixa, Dia(2026, 2, 28));
  const auto& w = t.RetornoWeb().DadosRet;
  EXPECT_EQ(w.TituloRet.NossoNumeroCorrespondente, "pay_1");
  EXPECT_EQ(w.TituloRet.NossoNumero, "000000077");
  EXPECT_EQ(w.IDBoleto.CodBarras.size(), 44u);
  EXPECT_EQ(w.IDBoleto.CodBarras.substr(19), std::string(23, '0') + "77");
  EXPECT_EQ(w.IDBoleto.LinhaDig.size(), 47u);
  // The API key line is masked in the log.
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find("access_token: ***"), std::string::npos);
  EXPECT_EQ(log.find(testing::kSegredo), std::string::npos);
}

// The charge's description is cut to the bank's 500 characters between
// characters: the last kept letter is accented.
TEST_F(AsaasTest, AnAccentedDescriptionIsCutBetweenCharacters) {
  Titulo().Mensagem = {testing::Acentos(600)};
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", {{"status", 200}, {"body", {{"data", {{{"id", "cus_1"}}}}}}}},
                      {"POST /v3/payments", {{"status", 200}, {"body", kCobranca}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(Novos().back())["description"], testing::Acentos(500));
}

// A payer the provider neither finds nor takes: the charge goes with an
// empty customer and the provider's refusal reaches the title.
TEST_F(AsaasTest, NoCustomerStillSendsTheChargeAndTheProviderRefusalIsRead) {
  Titulo();
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", {{"status", 500}}},
                      {"POST /v3/customers", {{"status", 400}}},
                      {"POST /v3/payments",
                       {{"status", 400},
                        {"body", {{"errors", {{{"code", "invalid_customer"}, {"description", "Customer inválido ou não informado."}}}}}}}}}}});
  ws_.Enviar(b_);
  const auto p = Novos();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back()["path"], "/v3/payments");
  EXPECT_EQ(Corpo(p.back())["customer"], "");
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao();
  ASSERT_EQ(r.Count(), 1);
  EXPECT_EQ(r.Objects(0).Codigo, "invalid_customer");
  EXPECT_EQ(r.Objects(0).Mensagem, "Customer inválido ou não informado.");
  b_.ListadeBoletos()[0]->SetNossoNumero("123");
  EXPECT_THROW(ws_.Enviar(b_), std::runtime_error);
}

// A registration answered by a page that is no JSON: the send fails, and
// nothing is taken for a registered charge.
TEST_F(AsaasTest, ARegistrationAnswerThatIsNoJsonFailsTheSend) {
  Titulo();
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", {{"status", 200}, {"body", {{"data", {{{"id", "cus_1"}}}}}}}},
                      {"POST /v3/payments", {{"status", 200}, {"type", "text/html"}, {"body", "<html>Service Unavailable</html>"}}}}}});
  EXPECT_ANY_THROW(ws_.Enviar(b_));
  EXPECT_TRUE(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.NossoNumeroCorrespondente.empty());
}

TEST_F(AsaasTest, WriteOffListAndDetail) {
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSAsaasException);
  t.NossoNumeroCorrespondente = "pay_1";
  double_->Cenario({{"routes",
                     {{"DELETE /v3/payments/pay_1", {{"status", 200}, {"body", {{"deleted", true}, {"id", "pay_1"}}}}},
                      {"GET /v3/payments/pay_1", {{"status", 200}, {"body", {{"id", "pay_1"}, {"status", "PENDING"}, {"deleted", true}}}}},
                      {"GET /v3/payments",
                       {{"status", 200},
                        {"body", {{"hasMore", true}, {"offset", 0}, {"limit", 100},
                                  {"data", {{{"id", "a"}, {"status", "CONFIRMED"}, {"value", 10}, {"originalValue", 12}},
                                            {{"id", "b"}, {"status", "OVERDUE"}, {"interest", {{"value", 1}}}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& c = t.RetornoWeb().DadosRet.ControleNegocial;
  EXPECT_EQ(c.Retorno, "-1");
  EXPECT_EQ(c.CodRetorno, "200");

  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.EstadoTituloCobranca, "REFUNDED");
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.CodigoEstadoTituloCobranca, "09");

  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indiceContinuidade = 100;
  f.dataVencimento = {Dia(2026, 1, 1), Dia(2026, 1, 31)};
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().back()["query"],
            "billingType=BOLETO&offset=100&limit=100&dueDate%5Bge%5D=2026-01-01&dueDate%5Ble%5D=2026-01-31");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  EXPECT_EQ(l.Objects(0).proximoIndice, 100);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorDocumento, 120000);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.CodigoMoraJuros, TFiscCodigoJuros::cjValorDia);
}

}  // namespace
}  // namespace quinvo::boleto
