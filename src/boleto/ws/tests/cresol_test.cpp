// Cresol's slip API against the bank double.
#include "boleto/ws/cresol.h"
#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;
using testing::TokenOk;

// Exercises Cresol's JSON API for slips: registration, write-off and queries, after a token
// obtained with a password grant. SetUp points the API and the login service at the bank double
// and leaves one title in the list; the list tests clear it. A test scripts its routes through
// Rotas, sends, then checks the recorded requests and what the answer left in the title's
// RetornoWeb or in ListaConsultaRetornoWeb. Several tests send more than once, so they reset the
// previous result or count the requests before sending again.
class CresolTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("cresol"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararBanco(TFiscTipoCobranca::cobBancoCresol);
    auto& c = b_.Cedente.CedenteWS;
    c.ClientID = "usuario";
    c.ClientSecret = std::string("senha-") + testing::kSegredo;
    c.Scope = "openid";
    auto& ws = b_.Configuracoes.WebService;
    ws.ClientSecretCresol = std::string("app-") + testing::kSegredo;
    // One address ends in a slash and the other does not; both must give the same paths.
    ws.EnderecosAPI["cresol.api"] = double_->Url("/");
    ws.EnderecosAPI["cresol.auth"] = double_->Url();
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "D1";
    t.NossoNumero = "15";
    t.Vencimento = Dia(2026, 2, 10);
    t.DataDocumento = Dia(2026, 1, 5);
    t.ValorDocumento = 1500000;
    t.EspecieDoc = "DM";
    t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
    t.ValorMoraJuros = 0.5;
    t.Sacado.CNPJCPF = "123.456.789-09";
    // The hyphen is deliberate: a CEP that does not read as an integer is sent as 0.
    t.Sacado.CEP = "12345-678";
  }
  void Rotas(json rotas) {
    // Adding the token route here lets a test script only its own routes; the parameter is a copy,
    // so the caller's object is untouched.
    rotas["POST /auth/realms/cresol/protocol/openid-connect/token"] = TokenOk();
    double_->Cenario({{"routes", rotas}});
  }
};

TEST_F(CresolTest, RegistrationWithAPasswordGrantAndItsAnswer) {
  Rotas({{"POST /titulos/",
          {{"status", 200},
           {"body", json::array({{{"id", 998877}, {"nossoNumero", "0000015"}, {"linhaDigitavel", "1339"},
                                  {"dtVencimento", "2026-02-10T00:00:00"}, {"valorNominal", 150}}})}}}});
  // The payer's name is cut at fifty characters; the fiftieth is accented.
  b_.ListadeBoletos()[0]->Sacado.NomeSacado = std::string(49, 'A') + "ÉBC";
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = double_->Pedidos();
  // The last request is the registration, so the one before it is the token request.
  const json& token = pedidos[pedidos.size() - 2];
  // Two different secrets travel here: client_secret is the application's, password is the
  // beneficiary's. Both are masked by the double.
  EXPECT_EQ(token["body"],
            "client_id=cresolApi&scope=openid&client_secret=app-***&username=usuario&password=senha-***"
            "&grant_type=password");
  const json body = json::parse(pedidos.back()["body"].get<std::string>());
  // The body is an array even for a single title.
  ASSERT_TRUE(body.is_array());
  const json& j = body[0];
  EXPECT_EQ(j["idEspecie"], 2);
  EXPECT_EQ(j["tipoPagador"], "0");
  // The cut counts characters, not bytes: É takes two bytes in UTF-8, and a cut at fifty bytes
  // would split it.
  EXPECT_EQ(j["pagadorNome"], std::string(49, 'A') + "É");
  EXPECT_EQ(j["pagadorCep"], 0);
  EXPECT_EQ(j["dtVencimento"], "2026-02-10");
  EXPECT_EQ(j["cdTipoJuros"], "VALOR_FIXO");
  // No fine was set on the title, so the type says exempt.
  EXPECT_EQ(j["cdTipoMulta"], "ISENTO");
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  // The bank's id, a number in the answer, is kept as text in the field that later addresses the
  // slip.
  EXPECT_EQ(r.NossoNumeroCorrespondente, "998877");
  EXPECT_EQ(r.SeuNumero, "0000015");
  // Only the date part of 2026-02-10T00:00:00 is kept.
  EXPECT_EQ(r.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(LerTexto(pasta_ / "ArqBoletoWS.log").find(testing::kSegredo), std::string::npos);
}

TEST_F(CresolTest, TheSpeciesTheCepAndTheMoraCodeGoAsIntegersOrTheirDefaults) {
  Rotas({{"POST /titulos/", {{"status", 200}, {"body", json::array({{{"id", 1}}})}}}});
  // Each row gives three texts and what they become. A species that is not an integer falls back
  // to 2, a CEP to 0, and a mora code other than 1 or 2 to ISENTO. Blanks around the text are
  // ignored, so " +1 " reads as 1, while 2147483648 is one past the 32-bit range and takes the
  // default.
  const struct {
    const char* especie;
    const char* cep;
    const char* mora;
    long long idEspecie, pagadorCep;
    const char* tipoJuros;
  } casos[] = {{"DM", "12345-678", "1", 2, 0, "VALOR_FIXO"},
               {"12", "01310100", "2", 12, 1310100, "VALOR_PERCENTUAL"},
               {"-3", "-1", "3", -3, -1, "ISENTO"},
               // A plus sign is an integer's sign too.
               {"+12", "+01310100", "+2", 12, 1310100, "VALOR_PERCENTUAL"},
               {" +1 ", "+0", "+1", 1, 0, "VALOR_FIXO"},
               // Not integers: two signs, a blank after the sign, beyond 32 bits.
               {"+ 12", "+-1", "+-2", 2, 0, "ISENTO"},
               {"2147483648", "-2147483649", "99999999999", 2, 0, "ISENTO"}};
  for (const auto& c : casos) {
    TFiscTitulo& t = *b_.ListadeBoletos()[0];
    t.EspecieDoc = c.especie;
    t.Sacado.CEP = c.cep;
    // This code decides the interest type sent: SetUp's cjValorDia stays on the title, yet "3"
    // gives ISENTO.
    t.CodigoMora = c.mora;
    EXPECT_TRUE(ws_.Enviar(b_));
    const json j = json::parse(double_->Pedidos().back()["body"].get<std::string>())[0];
    EXPECT_EQ(j["idEspecie"], c.idEspecie) << c.especie;
    EXPECT_EQ(j["pagadorCep"], c.pagadorCep) << c.cep;
    EXPECT_EQ(j["cdTipoJuros"], c.tipoJuros) << c.mora;
  }
}

TEST_F(CresolTest, ASandboxRunHasNoAddressEvenWithTheServicesHostSet) {
  // The fixture's "cresol.api" and "cresol.auth" serve every environment
  // the bank has; the sandbox is not one of them.
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  Rotas({{"POST /titulos/", {{"status", 200}, {"body", json::array({{{"id", 1}}})}}}});
  const size_t antes = double_->Pedidos().size();
  // Without a token from the application the login address is needed first, so the refusal comes
  // before a request is made. Its text is searched for rather than compared whole.
  const std::string erro = testing::MessageOf<std::exception>([&] { ws_.Enviar(b_); });
  EXPECT_NE(erro.find("A URL SandBox não foi definida para o metodo"), std::string::npos) << erro;
  EXPECT_EQ(double_->Pedidos().size(), antes);
  // With a token from the application the request's own address is refused.
  b_.OnPrecisaAutenticar = [](std::string& t, TFiscData& v) {
    t = "do-app";
    // An expiry this far ahead keeps the token from counting as expired, so the login step is
    // skipped and the API address is the one refused.
    v = 1e9;
  };
  EXPECT_EQ(FalhaEnvio(), "A URL SandBox não foi definida para o metodo");
  EXPECT_EQ(double_->Pedidos().size(), antes);
}

TEST_F(CresolTest, TheHostsSetWithOrWithoutTheirSlashGiveThePathsOnce) {
  Rotas({{"POST /titulos/", {{"status", 200}, {"body", json::array({{{"id", 1}}})}}}});
  // The rows leave out, add and double the final slash, and the last one uses the test
  // environment's own keys.
  const struct {
    TTipoAmbienteWS ambiente;
    const char* chaveApi;
    std::string api;
    const char* chaveAuth;
    std::string auth;
  } casos[] = {{TTipoAmbienteWS::tawsProducao, "cresol.api", double_->Url(), "cresol.auth", double_->Url("/")},
               {TTipoAmbienteWS::tawsProducao, "cresol.api", double_->Url("//"), "cresol.auth", double_->Url("//")},
               {TTipoAmbienteWS::tawsHomologacao, "cresol.api.homologacao", double_->Url(), "cresol.auth.homologacao",
                double_->Url("/")}};
  for (const auto& c : casos) {
    auto& ws = b_.Configuracoes.WebService;
    ws.Ambiente = c.ambiente;
    // Without this, the addresses of SetUp or of the previous row could serve the request and hide
    // a wrong key.
    ws.EnderecosAPI.clear();
    ws.EnderecosAPI[c.chaveApi] = c.api;
    ws.EnderecosAPI[c.chaveAuth] = c.auth;
    const size_t antes = double_->Pedidos().size();
    EXPECT_TRUE(ws_.Enviar(b_)) << c.api;
    const auto pedidos = double_->Pedidos();
    // One token request and one registration per send: the token of the previous row is not used
    // again.
    ASSERT_EQ(pedidos.size(), antes + 2) << c.api;
    EXPECT_EQ(pedidos[antes]["path"], "/auth/realms/cresol/protocol/openid-connect/token") << c.auth;
    EXPECT_EQ(pedidos[antes + 1]["path"], "/titulos/") << c.api;
  }
}

TEST_F(CresolTest, AnAnswerOtherThan200IsARejection) {
  // Even 201, a success in HTTP terms, is read as a refusal, because only 200 counts as a
  // registration. Enviar still returns true.
  Rotas({{"POST /titulos/", {{"status", 201}, {"body", {{"code", "E1"}, {"message", "duplicado"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& l = b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao();
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).Codigo, "E1");
  EXPECT_EQ(l.Objects(0).Mensagem, "duplicado");
}

TEST_F(CresolTest, TheSlipIsAddressedByTheBanksId) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  // Only the digits go into the path: 99-88 becomes 9988.
  b_.ListadeBoletos()[0]->NossoNumeroCorrespondente = "99-88";
  Rotas({{"PUT /titulos/9988/operacao/baixar", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(double_->Pedidos().back()["path"], "/titulos/9988/operacao/baixar");
  // A write-off without the id still goes out, to the path without it.
  b_.ListadeBoletos()[0]->NossoNumeroCorrespondente = "";
  Rotas({{"PUT /titulos//operacao/baixar", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(double_->Pedidos().back()["path"], "/titulos//operacao/baixar");
}

TEST_F(CresolTest, TheQueryOfOneSlipWithoutTheBanksIdIsRefusedAfterTheToken) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // Only the token route is scripted, since no other request should arrive.
  Rotas(json::object());
  const size_t antes = double_->Pedidos().size();
  EXPECT_EQ(FalhaEnvio(), "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente");
  const auto pedidos = double_->Pedidos();
  // Exactly one new request: the missing id is noticed after the login, not before it.
  ASSERT_EQ(pedidos.size(), antes + 1);
  EXPECT_EQ(pedidos.back()["path"], "/auth/realms/cresol/protocol/openid-connect/token");
}

TEST_F(CresolTest, TheSingleAnswerIsKeptAsTheBankSentItAndAnUnreadableOneAddsNothing) {
  // "message" comes before "code" on purpose: nlohmann::json sorts members when it writes, so a
  // parsed and rewritten text would not match.
  const std::string corpo = R"({"message":"duplicado","code":"E1"})";
  Rotas({{"POST /titulos/", {{"status", 400}, {"body", corpo}}}});
  ws_.Enviar(b_);
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_EQ(r.JSON, corpo);
  ASSERT_EQ(r.ListaRejeicao().Count(), 1);
  EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, "E1");
  // The text of an array's one element, members in the bank's order.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /titulos/", {{"status", 200}, {"body", R"([{"nossoNumero":"7","id":5}])"}}}});
  ws_.Enviar(b_);
  // The brackets of the array are gone, but "nossoNumero" still stands before "id".
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().JSON, R"({"nossoNumero":"7","id":5})");
  // A date in another form stops the reading: what follows it is not read.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /titulos/",
          {{"status", 200}, {"body", R"([{"id":5,"dtVencimento":"10/02/2026","numeroDocumento":"D1"}])"}}}});
  ws_.Enviar(b_);
  // The id comes before the unreadable date in the answer, so it was already stored.
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.NossoNumeroCorrespondente, "5");
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.SeuNumero, "");
  // The result is replaced so that the count below concerns only the 502 answer.
  b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /titulos/", {{"status", 502}, {"body", "<html>Bad Gateway</html>"}}}});
  ws_.Enviar(b_);
  // An HTML page is not JSON, so nothing is added to the list.
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao().Count(), 0);
}

TEST_F(CresolTest, AListAnswerOfAnotherStatusAddsNoRejection) {
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The first body has the code and message that make a rejection in the answer for a single slip;
  // in a list answer they must not. The second has a success status but is not JSON.
  const struct {
    int status;
    const char* corpo;
  } casos[] = {{401, R"({"code":"401","message":"sem acesso"})"}, {200, "<html/>"}};
  for (const auto& c : casos) {
    // Emptied on each pass so that the count of one below belongs to this send.
    b_.ListaConsultaRetornoWeb.Clear();
    Rotas({{"GET /titulos", {{"status", c.status}, {"body", c.corpo}}}});
    ws_.Enviar(b_);
    auto& l = b_.ListaConsultaRetornoWeb;
    // A failed list query still leaves one entry, without rejections.
    ASSERT_EQ(l.Count(), 1) << c.status;
    EXPECT_EQ(l.Objects(0).ListaRejeicao().Count(), 0) << c.status;
  }
}

TEST_F(CresolTest, AListPageAndItsContinuation) {
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The filter for settled slips becomes status=LIQUIDADO in the query.
  b_.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  Rotas({{"GET /titulos",
          {{"status", 200},
           {"body",
            {{"last", false},
             {"number", 3},
             {"content",
              {{{"id", 1}, {"status", "LIQUIDADO"}, {"dtDocumento", "2026-01-05"},
                {"ocorrencias", {{{"tipo", "C"}, {"dtCredito", "2026-02-11"}, {"valor", 10}},
                                 {{"tipo", "C"}, {"dtCredito", "2026-02-12"}, {"valor", 20}}}}},
               {{"id", 2}, {"status", "EM_ABERTO"}, {"dtDocumento", "2026-01-06"}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(double_->Pedidos().back()["query"], "page=0&size=50&status=LIQUIDADO");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  // Counted from the page number in the answer, 3 + 1 = 4, and not from the page=0 that was asked
  // for.
  EXPECT_EQ(l.Objects(0).proximoIndice, 4);
  const auto& a = l.Objects(0).DadosRet.TituloRet;
  EXPECT_EQ(a.CodigoEstadoTituloCobranca, "6");
  // Of the two credits the second is kept, both its date and its value: 20 becomes 200000
  // ten-thousandths, not the 300000 that the sum would give.
  EXPECT_EQ(a.DataCredito, Dia(2026, 2, 12));
  EXPECT_EQ(a.ValorPago, 200000);
  const auto& b = l.Objects(1).DadosRet.TituloRet;
  EXPECT_EQ(b.CodigoEstadoTituloCobranca, "1");
  // The open slip has no credit, and its movement date is the document's date.
  EXPECT_EQ(b.DataMovimento, Dia(2026, 1, 6));
  EXPECT_EQ(b.NossoNumeroCorrespondente, "2");
}

}  // namespace
}  // namespace quinvo::boleto
