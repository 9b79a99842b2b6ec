// Asaas's payments API against the bank double.
#include "boleto/ws/asaas.h"
#include "boleto/ws/tests/api_fixture.h"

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
    // The program's own Asaas layout (the base layout: nosso número of
    // ten digits, no free field of the barcode).
    Preparar(TFiscTipoCobranca::cobBancoAsaas, {"asaas.api"});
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
  EXPECT_EQ(w.IDBoleto.URLPDF, "https://asaas/b/pay_1");
  // The bank's layout gives the barcode no free field: a code short of 44
  // digits is never given as the slip's barcode or typed line.
  EXPECT_TRUE(w.IDBoleto.CodBarras.empty());
  EXPECT_TRUE(w.IDBoleto.LinhaDig.empty());
  EXPECT_TRUE(w.TituloRet.CodBarras.empty());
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

// An empty nosso número is stored as the layout's ten zeros and sent, as
// nine zeros are; any other number is refused before anything is sent.
TEST_F(AsaasTest, OnlyAZeroNossoNumeroIsRegistered) {
  TFiscTitulo& t = Titulo();
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", {{"status", 200}, {"body", {{"data", {{{"id", "cus_1"}}}}}}}},
                      {"POST /v3/payments", {{"status", 400}, {"body", {{"errors", json::array()}}}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(t.NossoNumero, std::string(10, '0'));
  EXPECT_EQ(Novos().back()["path"], "/v3/payments");
  t.SetNossoNumero("000000000");
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().back()["path"], "/v3/payments");
  const size_t enviados = Novos().size();
  t.SetNossoNumero("123");
  EXPECT_THROW(ws_.Enviar(b_), std::runtime_error);
  EXPECT_EQ(Novos().size(), enviados);
}

// The days to the slip's write-off and to the discount's last day are the
// whole days between the two dates, whichever comes first.
TEST_F(AsaasTest, DayCountsAreTheDaysBetweenTheDates) {
  TFiscTitulo& t = Titulo();
  t.DataBaixa = Dia(2026, 1, 28);
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.DataDesconto = Dia(2026, 2, 2);
  t.ValorDesconto = 10000;
  double_->Cenario({{"routes",
                     {{"GET /v3/customers", {{"status", 200}, {"body", {{"data", {{{"id", "cus_1"}}}}}}}},
                      {"POST /v3/payments", {{"status", 200}, {"body", kCobranca}}}}}});
  ws_.Enviar(b_);
  const json a = Corpo(Novos().back());
  EXPECT_EQ(a["daysAfterDueDateToRegistrationCancellation"], 3);
  EXPECT_EQ(a["discount"]["dueDateLimitDays"], 2);
}

// A refusal is what the provider's errors say: an answer of 400 or more
// without them adds no rejection of its own (the send itself reports the
// status); an unreadable list is said only when the status was a success.
TEST_F(AsaasTest, RefusalsAreTheProvidersOwn) {
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "pay_1";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  double_->Cenario({{"routes", {{"GET /v3/payments/pay_1", {{"status", 404}, {"body", json::object()}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);

  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  b_.Configuracoes.WebService.Filtro.dataVencimento = {Dia(2026, 1, 1), Dia(2026, 1, 31)};
  ConferirRecusasDaLista("GET /v3/payments",
                         {
                             {401, "<html>Unauthorized</html>", std::nullopt},
                             {200, "<html>Service Unavailable</html>",
                              "Resposta do banco ilegível: <html>Service Unavailable</html>"},
                             // "message" present but empty: the rejection carries it.
                             {400, {{"codigo", "c"}, {"message", ""}, {"description", "d"}}, ""},
                             {400, {{"codigo", "c"}, {"description", "d"}}, "d"},
                             {400, {{"codigo", "c"}, {"message", "m"}, {"description", "d"}}, "m"},
                             {400, {{"codigo", "c"}}, std::nullopt},
                         });
}

// A date of the answer that is no "YYYY-MM-DD" stops the reading: what
// follows it is not taken from the answer.
TEST_F(AsaasTest, AnUnreadableDateStopsTheReading) {
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "pay_1";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  for (const char* data : {"2026-13-40", "10/02/2026x", "2026-02-10"}) {
    double_->Cenario({{"routes",
                       {{"GET /v3/payments/pay_1",
                         {{"status", 200}, {"body", {{"id", "pay_1"}, {"dueDate", data}, {"status", "CONFIRMED"}}}}}}}});
    ws_.Enviar(b_);
    const auto& r = t.RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(r.NossoNumeroCorrespondente, "pay_1");
    const bool legivel = std::string(data) == "2026-02-10";
    EXPECT_EQ(r.Vencimento, legivel ? Dia(2026, 2, 10) : 0) << data;
    EXPECT_EQ(r.CodigoEstadoTituloCobranca, legivel ? "06" : "") << data;
  }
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
