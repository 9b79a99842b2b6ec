// The REST base and the token client against the bank double.
#include <regex>

#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Enderecos;
using testing::LerTexto;
using testing::TokenOk;

class RestTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("rest-base"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararLog();
    testing::PrepararBoleto(b_, pasta_);
    Enderecos() = {double_->Url(), "", double_->Url(), true};
  }
  void Titulos(int n) {
    for (int i = 1; i <= n; ++i) {
      TFiscTitulo& t = b_.CriarTituloNaLista();
      t.NumeroDocumento = "D" + std::to_string(i);
      t.Sacado.NomeSacado = "João Ação";
    }
  }
};

TEST_F(RestTest, SuccessIsStatus200To207) {
  Titulos(1);
  for (int status : {200, 201, 207, 208, 400, 500}) {
    Rotas({{"POST /oauth/token", TokenOk()}, {"POST /v1/boletos", {{"status", status}, {"body", {{"x", 1}}}}}});
    EXPECT_EQ(ws_.Enviar(b_), status <= 207) << status;
    EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().HTTPResultCode, status);
  }
}

TEST_F(RestTest, ThreeTitlesCostOneTokenAndGoOutAsUtf8WithTheirHeaders) {
  Titulos(3);
  Rotas({{"POST /oauth/token", TokenOk()},
           {"POST /v1/boletos", {{"status", 201}, {"body", {{"linhaDigitavel", "123"}}}, {"gzip", true}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 4u);
  EXPECT_EQ(pedidos[0]["path"], "/oauth/token");
  // Payload mode: the parameters in the body, the scope's blank as it is.
  EXPECT_EQ(pedidos[0]["body"], "grant_type=client_credentials&scope=boletos.write boletos.read");
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic ***");
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(pedidos[i]["headers"]["Authorization"], "Bearer tk-***");
    EXPECT_EQ(pedidos[i]["headers"]["x-correlation"], "1");
    EXPECT_EQ(pedidos[i]["headers"]["Content-Type"], "application/json");
    EXPECT_EQ(json::parse(pedidos[i]["body"].get<std::string>())["nome"], "João Ação");
  }
  // The gzip answer was read as its text.
  EXPECT_EQ(b_.ListadeBoletos()[2]->RetornoWeb().DadosRet.TituloRet.LinhaDig, "123");
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find("URL: [POST] " + double_->Url("/v1/boletos")), std::string::npos);
  // The token's validity is logged as a date and time, not as a day number.
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(Validade: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d\r\n)"))) << log;
  EXPECT_EQ(log.find(testing::kSegredo), std::string::npos);
  for (const auto& p : pedidos) EXPECT_EQ(p.dump().find(testing::kSegredo), std::string::npos);
}

// The credentials and the parameters go in the ANSI code page; a character
// it lacks goes as "?", never stopping the request.
TEST_F(RestTest, CredentialsOutsideTheAnsiCodePageAreReplaced) {
  Titulos(1);
  b_.Cedente.CedenteWS.ClientID = "cliente→ç";
  b_.Cedente.CedenteWS.ClientSecret = "x";
  b_.Cedente.CedenteWS.Scope = "boletos→write";
  Rotas({{"POST /oauth/token", TokenOk()}, {"POST /v1/boletos", {{"status", 201}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic " + crypto::Base64Encode("cliente?\xE7:x"));
  EXPECT_EQ(pedidos[0]["body"], "grant_type=client_credentials&scope=boletos?write");
}

// An answer in the Windows code page is read as that text, its accented
// letters kept.
TEST_F(RestTest, AnAnswerInTheWindowsCodePageIsReadAsItsText) {
  Titulos(1);
  Rotas({{"POST /oauth/token", TokenOk()},
         {"POST /v1/boletos",
          {{"status", 201}, {"body", R"({"linhaDigitavel": "Ação nº 1"})"}, {"charset", "cp1252"},
           {"type", "application/json; charset=windows-1252"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.LinhaDig, "Ação nº 1");
}

TEST_F(RestTest, AFailedTokenStopsTheTitleWithTheBanksText) {
  Titulos(2);
  const struct {
    json resposta;
    std::string mensagem;
  } casos[] = {
      {{{"status", 206}, {"body", {{"access_token", "x"}, {"error_description", "parcial"}}}},
       "Falha na Autenticação: HTTP_Code=206 Erro=parcial"},
      {{{"status", 401}, {"body", "<html>negado</html>"}, {"type", "text/html"}},
       "Falha na Autenticação: HTTP_Code=401 Erro=<html>negado</html>"},
      // The page as it came, its blanks and line breaks kept.
      {{{"status", 401}, {"body", "\r\n  <html>negado</html>\n"}, {"type", "text/html"}},
       "Falha na Autenticação: HTTP_Code=401 Erro=\r\n  <html>negado</html>\n"},
      {{{"status", 400}, {"body", {{"error_title", "titulo"}}}}, "Falha na Autenticação: HTTP_Code=400 Erro=titulo"},
  };
  for (const auto& c : casos) {
    Rotas({{"POST /oauth/token", c.resposta}, {"POST /v1/boletos", {{"status", 201}}}});
    inicio_ = double_->Pedidos().size();
    try {
      ws_.Enviar(b_);
      ADD_FAILURE();
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.mensagem);
    }
    // No title went out, the second neither.
    for (const auto& p : Novos()) EXPECT_EQ(p["path"], "/oauth/token");
  }
}

TEST_F(RestTest, WithoutATokenTheTitleStillGoesOutAndTheBankAnswers) {
  Titulos(1);
  // A success answer without "access_token": an empty token, no error.
  Rotas({{"POST /oauth/token", {{"status", 200}, {"body", {{"expires_in", 60}}}}},
         {"POST /v1/boletos", {{"status", 401}, {"body", {{"x", 1}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1]["path"], "/v1/boletos");
  EXPECT_EQ(text::Trim(pedidos[1]["headers"]["Authorization"].get<std::string>()), "Bearer");
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().HTTPResultCode, 401);
  EXPECT_EQ(Log().find("Erro ao gerar token"), std::string::npos);

  // The application's event gives none: the refusal is logged and the title goes on.
  b_.OnPrecisaAutenticar = [](std::string& t, TFiscData& v) {
    t.clear();
    v = 0;
  };
  inicio_ = double_->Pedidos().size();
  EXPECT_FALSE(ws_.Enviar(b_));
  pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], "/v1/boletos");
  EXPECT_NE(Log().find(" - Erro ao gerar token de Autentica\xE7\xE3o: \r\n"), std::string::npos) << Log();
}

TEST_F(RestTest, ANewTokenPassesTheTokenClientsErrorOn) {
  b_.Cedente.CedenteWS.Scope.clear();
  std::string token = "antigo";
  TFiscData validade = 0;
  try {
    b_.GerarTokenAutenticacao(token, validade);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Scope não Informado"), std::string::npos) << e.what();
  }
  EXPECT_EQ(token, "");
}

TEST_F(RestTest, AnEnvironmentWithoutAddressIsRefused) {
  Titulos(1);
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  Rotas({{"POST /oauth/token", TokenOk()}});
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Falha na Autenticação: A URL SandBox não foi definida para o metodo");
  }
  // A token from the application, and then the request's own endpoint.
  b_.OnPrecisaAutenticar = [](std::string& t, TFiscData& v) {
    t = "do-app";
    v = 1e9;
  };
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const EFiscBoletoWSException& e) {
    EXPECT_STREQ(e.what(), "A URL SandBox não foi definida para o metodo");
  }
}

TEST_F(RestTest, TheApplicationsTokenSavesTheRequestButANewOneIsForced) {
  Titulos(1);
  Rotas({{"POST /oauth/token", TokenOk(600)}, {"POST /v1/boletos", {{"status", 201}}}});
  const TFiscData agora = AgoraBoleto(b_);
  std::vector<std::string> guardados;
  b_.OnPrecisaAutenticar = [&](std::string& t, TFiscData& v) {
    t = "guardado";
    v = agora + 10.0 / 1440;
  };
  b_.OnDepoisAutenticar = [&](const std::string& t, TFiscData) { guardados.push_back(t); };
  EXPECT_TRUE(ws_.Enviar(b_));
  auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Bearer guardado");

  std::string token;
  TFiscData validade = 0;
  EXPECT_TRUE(ws_.NovoTokenAutenticacao(b_, token, validade));
  EXPECT_EQ(token, std::string("tk-") + testing::kSegredo);
  EXPECT_NEAR(validade, agora + 600.0 / 86400, 5.0 / 86400);
  EXPECT_EQ(Novos().back()["path"], "/oauth/token");
  EXPECT_EQ(guardados.back(), token);
}

TEST_F(RestTest, QueryModeEncodesTheScopeOnce) {
  Titulos(1);
  Enderecos().payload = false;
  const std::pair<std::string, std::string> casos[] = {
      {"boletos.write boletos.read", "boletos.write%20boletos.read"},
      {"boletos.write%20boletos.read", "boletos.write%20boletos.read"},
      // One UTF-16 unit at a time, not the UTF-8 bytes.
      {"cobrança", "cobran%E7a"},
      {"taxa€", "taxa%20AC"},
  };
  for (const auto& [scope, esperado] : casos) {
    b_.Cedente.CedenteWS.Scope = scope;
    Rotas({{"POST /oauth/token", TokenOk()}, {"POST /v1/boletos", {{"status", 201}}}});
    inicio_ = double_->Pedidos().size();
    EXPECT_TRUE(ws_.Enviar(b_));
    const auto p = Novos().front();
    EXPECT_EQ(p["query"], "grant_type=client_credentials&scope=" + esperado) << scope;
    EXPECT_EQ(p["body"], "");
  }
}

TEST_F(RestTest, TheTokenExchangeLogsCookiesTlsFilesAndHeadersEachAsItsOwnEntry) {
  Titulos(1);
  Rotas({{"POST /oauth/token", TokenOk()}, {"POST /v1/boletos", {{"status", 201}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // "Cookies:", the cookies, the certificate file, the key file (all empty
  // here), then "Header:" and the answer's headers.
  static const std::regex entradas(
      R"( - Cookies:\r\n[^\r\n]* - \r\n[^\r\n]* - \r\n[^\r\n]* - \r\n[^\r\n]* - Header:\r\n[^\r\n]* - \S)");
  EXPECT_TRUE(std::regex_search(Log(), entradas)) << Log();
}

TEST_F(RestTest, ListQueriesGoToTheListReader) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  Rotas({{"POST /oauth/token", TokenOk()}, {"GET /v1/boletos/lista", {{"status", 200}, {"body", {{"itens", 2}}}}},
           {"POST /v1/boletos", {{"status", 200}, {"body", {{"item", 1}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 1);
  EXPECT_EQ(b_.ListaConsultaRetornoWeb.Objects(0).JSON, R"({"itens": 2})");
  // With titles in the list, the query answers still go to the list reader.
  Titulos(2);
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(b_.ListaConsultaRetornoWeb.Count(), 3);
}

TEST_F(RestTest, ARefusedConnectionHasNoStatusAndTheSocketError) {
  Titulos(1);
  Rotas({{"POST /oauth/token", TokenOk()}});
  b_.OnPrecisaAutenticar = [](std::string& t, TFiscData& v) {
    t = "do-app";
    v = 1e9;
  };
  Enderecos().base = "https://127.0.0.1:1";
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(ws_.RetornoBanco().CodRetorno, net::kHttpConnectRefused);
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().HTTPResultCode, 0);
}

TEST_F(RestTest, AHeaderValueWithALineBreakIsRefused) {
  Titulos(1);
  b_.OnPrecisaAutenticar = [](std::string& t, TFiscData& v) {
    t = "a\r\nX-Injetado: 1";
    v = 1e9;
  };
  EXPECT_THROW(ws_.Enviar(b_), std::exception);
  EXPECT_TRUE(Novos().empty());
}

TEST(CredenciaisOAuth, MissingValuesAreNamed) {
  TFiscBoleto b;
  THTTPSend http;
  TOAuth o(&http, b);
  EXPECT_THROW(
      {
        try {
          o.ClientID();
        } catch (const EFiscBoletoWSOAuthException& e) {
          EXPECT_STREQ(e.what(), "Client_ID não Informado");
          throw;
        }
      },
      EFiscBoletoWSOAuthException);
  EXPECT_THROW(o.ClientSecret(), EFiscBoletoWSOAuthException);
  o.SetExigirClientSecret(false);
  EXPECT_EQ(o.ClientSecret(), "");
  EXPECT_THROW(o.Scope(), EFiscBoletoWSOAuthException);
}

TEST(JwtAssinado, IsRs256OverHeaderAndClaims) {
  const auto& pki = crypto::testing::TestPki::Shared();
  // The key text as the TLS settings hold it: PEM, or its binary body.
  for (const std::string& chave : {pki.company().key_pem, ValorIdentidadeTLS(pki.company().key_pem)}) {
  const std::string jwt = TFiscJWTAuth(chave).GenerateJWT(R"({"sub":"x"})");
  const auto partes = text::Split(jwt, '.');
  ASSERT_EQ(partes.size(), 3u);
  auto b64 = [](std::string s) {
    for (char& c : s) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (s.size() % 4) s += '=';
    return crypto::Base64Decode(s).value();
  };
  EXPECT_EQ(b64(partes[0]), R"({"alg": "RS256","typ": "JWT"})");
  EXPECT_EQ(b64(partes[1]), R"({"sub":"x"})");
  EXPECT_TRUE(crypto::Certificate::FromPem(pki.company().cert_pem)
                  .Verify(crypto::DigestAlg::SHA256, partes[0] + "." + partes[1], b64(partes[2])));
  }
}

TEST(ValorIdentidadeTLSTest, PemGivesItsBodyAnyOtherTextIsBinary) {
  const auto& pki = crypto::testing::TestPki::Shared();
  const std::string der = crypto::Certificate::FromPem(pki.company().cert_pem).Der();
  EXPECT_EQ(ValorIdentidadeTLS(pki.company().cert_pem), der);
  EXPECT_EQ(ValorIdentidadeTLS(der), der);
  // PEM text whose block is none of certificate, RSA or private key has no
  // body: the value is empty, not the text.
  for (const char* bloco : {"ENCRYPTED PRIVATE KEY", "EC PRIVATE KEY"}) {
    const std::string pem = std::string("-----BEGIN ") + bloco + "-----\nYWJj\n-----END " + bloco + "-----\n";
    EXPECT_EQ(ValorIdentidadeTLS(pem), "") << bloco;
  }
}

TEST(CorpoPEMTest, AnEncryptedKeyKeepsOnlyTheBodyAfterItsHeaderLines) {
  const std::string pem =
      "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\nDEK-Info: DES-EDE3-CBC,00\n\nYWJj\nZGVm\n"
      "-----END RSA PRIVATE KEY-----\n";
  EXPECT_EQ(CorpoPEM(pem), "abcdef");
  EXPECT_EQ(CorpoPEM("sem pem"), "");
}

}  // namespace
}  // namespace quinvo::boleto
