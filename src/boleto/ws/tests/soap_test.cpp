// The SOAP base against the bank double.
#include <cstdlib>

#include "boleto/ws/testing/proxy_double.h"
#include "boleto/ws/tests/api_fixture.h"
#include "platform/codec/codec.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::LerTexto;

std::string& BaseSoap() {
  static std::string b;
  return b;
}
bool& ComAutorizacao() {
  static bool a = false;
  return a;
}
bool& EnvelopeVazio() {
  static bool v = false;
  return v;
}

class TBoletoW_SoapTeste : public TBoletoWSSOAP {
 public:
  explicit TBoletoW_SoapTeste(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {}
  std::string ClassName() const override { return "TBoletoW_SoapTeste"; }

 protected:
  std::string DefinirAtributosEnvelope() override {
    return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:t="urn:teste")";
  }
  void DefinirRootElement() override { FPRootElement = FPCloseRootElement = "t:Registrar"; }
  void GerarHeader() override { FGerador.wTexto("<t:versao>1</t:versao>"); }
  void GerarDados() override { FGerador.wTexto("<t:numero>" + FTitulo->NumeroDocumento + "</t:numero>"); }
  void DefinirURL() override {
    FPURL->URLProducao() = BaseSoap();
    FPURL->SetPathURI("/soap/registro");
  }
  void DefinirEnvelopeSoap() override {
    FPEnvelopeSoap = R"(<?xml version="1.0" encoding="utf-8"?><)" + FPSoapVersion + ":Envelope " +
                     FPSoapEnvelopeAtributtes + "><soapenv:Header/><soapenv:Body>" + FPDadosMsg +
                     "</soapenv:Body></soapenv:Envelope>";
    if (EnvelopeVazio()) FPEnvelopeSoap.clear();
    if (ComAutorizacao()) FPAuthorization = "Authorization: Basic dGVzdGU6dGVzdGU=";
    // A line the transport refuses, for the second title of a test.
    if (ComAutorizacao() && FTitulo->NumeroDocumento == "RECUSA") FPAuthorization += "\r\nX-Outro: 1";
  }
};

class TRetornoEnvio_SoapTeste : public TRetornoEnvioSOAP {
 public:
  using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
  bool LerRetorno(TFiscBoletoRetornoWS& r) override {
    r.HTTPResultCode = FHTTPResultCode;
    r.JSON = FXml;
    return true;
  }
};

class SoapTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("soap-base"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararLog();
    testing::PrepararBoleto(b_, pasta_);
    RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoMercantil, {},
                          [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_SoapTeste>(d); },
                          [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_SoapTeste>(b); }, ""});
    b_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoMercantil);
    b_.CriarTituloNaLista().NumeroDocumento = "D1";
    BaseSoap() = double_->Url();
    ComAutorizacao() = false;
    EnvelopeVazio() = false;
  }
  void Resposta(int status, const std::string& corpo) {
    double_->Cenario({{"routes", {{"POST /soap/registro", {{"status", status}, {"body", corpo}, {"type", "text/xml"}}}}}});
  }
};

TEST_F(SoapTest, TheEnvelopeGoesOutWellFormedWithTheDocumentInsideItsRoot) {
  Resposta(200, "<r>&#231;&amp;</r>");
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = double_->Pedidos();
  ASSERT_FALSE(pedidos.empty());
  const json& p = pedidos.back();
  const std::string esperado =
      R"(<?xml version="1.0" encoding="utf-8"?><soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:t="urn:teste"><soapenv:Header/><soapenv:Body><t:Registrar><t:versao>1</t:versao><t:numero>D1</t:numero></t:Registrar></soapenv:Body></soapenv:Envelope>)";
  EXPECT_EQ(p["body"], esperado);
  EXPECT_EQ(p["headers"]["Content-Type"], "text/xml");
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"INCLUI_BOLETO\"");
  const auto arquivo = double_->Pasta() / "registrar.xml";
  std::ofstream(arquivo) << p["body"].get<std::string>();
  EXPECT_EQ(std::system(("xmllint --noout --nonet " + arquivo.string()).c_str()), 0);
  // The answer read with its character references replaced.
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().JSON, "<r>ç&</r>");
}

// The settings' HTTP proxy carries the envelope, with its credentials; a
// proxy that refuses them stops the send before the bank.
TEST_F(SoapTest, TheSettingsProxyCarriesTheEnvelope) {
  const std::string senha = std::string("px-") + testing::kSegredo;
  testing::ProxyDouble proxy(double_->Pasta() / "proxy", "usuario-proxy", senha);
  auto& ws = b_.Configuracoes.WebService;
  ws.ProxyHost = "127.0.0.1";
  ws.ProxyPort = " " + std::to_string(proxy.Porta()) + " ";
  ws.ProxyUser = "usuario-proxy";
  ws.ProxyPass = senha;
  Resposta(200, "<ok/>");
  const size_t antes = double_->Pedidos().size();
  EXPECT_TRUE(ws_.Enviar(b_));
  auto vistos = proxy.Pedidos();
  ASSERT_EQ(vistos.size(), 1u);
  EXPECT_EQ(vistos[0]["method"], "CONNECT");
  EXPECT_EQ(vistos[0]["target"], double_->Url().substr(std::string("https://").size()));
  EXPECT_EQ(vistos[0]["auth"], "ok");
  EXPECT_EQ(double_->Pedidos().size(), antes + 1);

  ws.ProxyPass = "outra";
  EXPECT_THROW(ws_.Enviar(b_), dfe::EFiscDFeException);
  vistos = proxy.Pedidos();
  ASSERT_EQ(vistos.size(), 2u);
  EXPECT_EQ(vistos[1]["auth"], "wrong");
  EXPECT_EQ(double_->Pedidos().size(), antes + 1);
  EXPECT_EQ(proxy.Log().find(testing::kSegredo), std::string::npos);
}

TEST_F(SoapTest, OnThePlainPathOnlyStatus200To202Succeed) {
  Resposta(202, "<ok/>");
  EXPECT_TRUE(ws_.Enviar(b_));
  Resposta(203, "<quase/>");
  EXPECT_THROW(ws_.Enviar(b_), dfe::EFiscDFeException);
  Resposta(500, "<falha/>");
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const dfe::EFiscDFeException& e) {
    // The transport's own error: its codes, the address, its description
    // (none for an answer that came) and the answer, one a line.
    EXPECT_EQ(std::string(e.what()),
              "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + BaseSoap() + "/soap/registro\r\n\r\n<falha/>");
  }
  // The closing part still runs: the reader has the status and the answer.
  EXPECT_EQ(ws_.RetornoBanco().Msg, "HTTP_Code=500 <falha/>");
}

// A bank that leaves the envelope empty asks with a GET, as the transport does
// for a send without a body.
TEST_F(SoapTest, AnEmptyEnvelopeIsSentAsAGet) {
  EnvelopeVazio() = true;
  double_->Cenario({{"routes", {{"GET /soap/registro", {{"status", 200}, {"body", "<ok/>"}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_FALSE(double_->Pedidos().empty());
  EXPECT_EQ(double_->Pedidos().back()["method"], "GET");
}

TEST_F(SoapTest, WithAnAuthorizationLineAnErrorStatusIsAFalseResultForTheReader) {
  ComAutorizacao() = true;
  Resposta(500, "<falha>x</falha>");
  EXPECT_FALSE(ws_.Enviar(b_));
  const auto p = double_->Pedidos().back();
  EXPECT_EQ(p["headers"]["Content-Type"], "text/xml; charset=utf-8");
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().HTTPResultCode, 500);
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().JSON, "<falha>x</falha>");
}

// With an authorization line a status is the reader's, but a connection that
// never got an answer ends the send with the transport's own text.
TEST_F(SoapTest, WithAnAuthorizationLineAFailedConnectionIsTheTransportsError) {
  ComAutorizacao() = true;
  BaseSoap() = "http://127.0.0.1:1";
  try {
    ws_.Enviar(b_);
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()), "");
    EXPECT_EQ(std::string(e.what()).find("HTTP_Code"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ws_.RetornoBanco().Msg, "HTTP_Code=0");
}

// A bank that answers in the ANSI code page has its letters read on both
// paths; a UTF-8 answer stays as it came.
TEST_F(SoapTest, AnAnswerInTheAnsiCodePageIsReadAsText) {
  for (const bool autorizacao : {false, true}) {
    ComAutorizacao() = autorizacao;
    for (const char* charset : {"cp1252", "utf-8"}) {
      double_->Cenario({{"routes",
                         {{"POST /soap/registro",
                           {{"status", 200}, {"body", "<r>Ação</r>"}, {"type", "text/xml"}, {"charset", charset}}}}}});
      EXPECT_TRUE(ws_.Enviar(b_));
      EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().JSON, "<r>Ação</r>") << autorizacao << charset;
    }
  }
}

TEST_F(SoapTest, TheEnvelopeGoesInTheAnsiCodePageOnBothPaths) {
  b_.ListadeBoletos()[0]->NumeroDocumento = "Ação";
  Resposta(200, "<ok/>");
  for (const bool autorizacao : {false, true}) {
    ComAutorizacao() = autorizacao;
    EXPECT_TRUE(ws_.Enviar(b_));
    // One WIN1252 byte per letter, which the double reads as no UTF-8.
    const std::string corpo = double_->Pedidos().back()["body"];
    EXPECT_NE(corpo.find("<t:numero>A\xEF\xBF\xBD\xEF\xBF\xBDo</t:numero>"), std::string::npos)
        << autorizacao << corpo;
  }
}

TEST_F(SoapTest, AnExchangeThatFailsKeepsNothingOfTheEarlierTitlesAnswer) {
  ComAutorizacao() = true;
  b_.CriarTituloNaLista().NumeroDocumento = "RECUSA";
  Resposta(200, "<resposta-do-primeiro/>");
  EXPECT_THROW(ws_.Enviar(b_), std::exception);
  EXPECT_EQ(ws_.RetornoBanco().Msg, "HTTP_Code=0");
  EXPECT_EQ(Log().find("Result=<resposta-do-primeiro/>"), std::string::npos) << Log();
}

// On the plain path too: the second title's failing exchange reports its own
// answer, never the first title's; the builder's own client, which never
// carried the envelope, is what the failure entries show.
TEST_F(SoapTest, OnThePlainPathASecondTitleThatFailsReportsItsOwnAnswer) {
  b_.CriarTituloNaLista().NumeroDocumento = "D2";
  double_->Cenario({{"routes",
                     {{"POST /soap/registro", json::array({{{"status", 200}, {"body", "<a/>"}, {"type", "text/xml"}},
                                                           {{"status", 500}, {"body", "<b/>"}, {"type", "text/xml"}}})}}}});
  EXPECT_THROW(ws_.Enviar(b_), dfe::EFiscDFeException);
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().JSON, "<a/>");
  EXPECT_EQ(ws_.RetornoBanco().Msg, "HTTP_Code=500 <b/>");
  const std::string log = Log();
  EXPECT_EQ(log.find("Result=<a/>"), std::string::npos) << log;
  EXPECT_NE(log.find("Result=<b/>"), std::string::npos) << log;
  EXPECT_NE(log.find("Falha Envio: TBoletoWS"), std::string::npos) << log;
  EXPECT_EQ(log.find("Body:<?xml"), std::string::npos) << log;
  EXPECT_EQ(log.find("SOAPAction"), std::string::npos) << log;
}

TEST_F(SoapTest, AMissingOverrideNamesTheBankClass) {
  struct SemEnvelope : TBoletoWSSOAP {
    using TBoletoWSSOAP::TBoletoWSSOAP;
    std::string ClassName() const override { return "SemEnvelope"; }
  };
  TBoletoWSDispatcher d;
  try {
    // The builder the dispatcher makes cannot be created without the slot.
    RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoDoNordeste, {},
                          [](TBoletoWSDispatcher& w) { return std::make_unique<SemEnvelope>(w); },
                          [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvioSOAP>(b); }, ""});
    b_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoDoNordeste);
    d.Enviar(b_);
    FAIL();
  } catch (const EFiscBoletoWSSOAPException& e) {
    EXPECT_STREQ(e.what(), "SemEnvelopeMetodo DefinirAtributosEnvelope nao Implementado ");
  }
}

TEST(SoapHash, IsSha256OfTheAnsiTextInBase64) {
  TFiscBoleto b;
  TBoletoWSDispatcher d;
  // A builder outside a call: the hash needs no component state.
  struct Soap : TBoletoWSSOAP {
    using TBoletoWSSOAP::TBoletoWSSOAP;
  };
  b.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  InstalarBoletoWS();
  std::string hash;
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBanestes, {},
                        [&](TBoletoWSDispatcher& w) {
                          hash = Soap(w).CalcularHash("Ação 1");
                          return std::make_unique<TBoletoWSClass>(w);
                        },
                        [](TFiscBoleto& bo) { return std::make_unique<TRetornoEnvioClass>(bo); }, ""});
  b.CriarTituloNaLista();
  EXPECT_THROW(d.Enviar(b), EFiscBoletoWSException);
  EXPECT_EQ(hash, crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA256, "A\xE7\xE3o 1")));
}


}  // namespace
}  // namespace quinvo::boleto
