// The JSON transport with the issuer's credentials and the multipart-form
// transport against the loopback double: what goes over the wire, the
// required credentials, and copies without the password.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>

#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/webservice.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

json RespostaXml(const std::string& corpo) {
  json r = Resposta(corpo, 200, "application/xml");
  r["client_cert"] = false;
  return r;
}

template <class T>
class TChamada : public T {
 public:
  using T::T;
  std::string GerarNFSe(const std::string&, const std::string& m) override {
    this->FPMsgOrig = m;
    return this->Executar(Acao, m, Caminho, {});
  }
  std::vector<std::string> Caminho;
  std::string Acao;
};

class NFSeTransportes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quinvo-own-transportes-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    mock_ = std::make_unique<TMockNFSe>(dir_ / "mock");
    c_ = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Centi\n", dir_ / "docs", mock_->Ca());
    c_->Configuracoes().Arquivos().SetPathSalvar((dir_ / "saved").string());
    c_->Configuracoes().Geral().Emitente.WSUser = kWSUser;
    c_->Configuracoes().Geral().Emitente.WSSenha = kWSSenha;
    json r = Resposta("{\"ok\":true}");
    r["client_cert"] = false;
    mock_->Cenario({{"POST /t", r}});
  }
  void TearDown() override {
    mock_.reset();
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::unique_ptr<TMockNFSe> mock_;
  std::unique_ptr<TFiscNFSeX> c_;
};

TEST_F(NFSeTransportes, Rest2SendsTheMessageAndTheCredentialsAsOneOrderedObject) {
  TChamada<TFiscNFSeXWebserviceRest2> w(*c_, tmGerar, mock_->Url("/t"), "POST", "application/json");
  const std::string msg = "<GerarNfseEnvio a=\"1\">linha\r\n2 \\ fim</GerarNfseEnvio>";
  EXPECT_EQ(w.GerarNFSe({}, msg), "{\"ok\":true}");
  const auto p = mock_->Pedidos().at(0);
  EXPECT_EQ(p["content_type"], "application/json");
  EXPECT_TRUE(p["headers"].find("SOAPAction") == p["headers"].end());
  const std::string corpo = p["body"];
  // One line, a blank after each colon and each comma.
  EXPECT_EQ(corpo, "{\"xml\": \"<GerarNfseEnvio a=\\\"1\\\">linha2 \\\\ fim</GerarNfseEnvio>\", \"usuario\": \"qv-usuario\", "
                   "\"senha\": \"qv-S3nha&<\\\"x\"}");
  // The copies of the request never hold the password, as sent or as it is.
  for (const auto& f : fs::recursive_directory_iterator(dir_ / "saved")) {
    const std::string t = Ler(f.path());
    EXPECT_EQ(t.find("S3nha"), std::string::npos) << f.path();
  }

  c_->Configuracoes().Geral().Emitente.WSSenha = "  ";
  TChamada<TFiscNFSeXWebserviceRest2> sem(*c_, tmGerar, mock_->Url("/t"), "POST", "application/json");
  try {
    sem.GerarNFSe({}, msg);
    FAIL() << "a blank password was sent";
  } catch (const EFiscException& e) {
    EXPECT_NE(std::string(e.what()).find("Configuracoes.Geral.Emitente.WSSenha seja informada."), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(mock_->Pedidos().size(), 1u);
}

TEST_F(NFSeTransportes, Multi2SendsOneFilePartWhateverTheContentType) {
  TChamada<TFiscNFSeXWebserviceMulti2> w(*c_, tmRecepcionar, mock_->Url("/t"), "POST", "text/xml");
  w.Prefixo = "31";
  w.GerarNFSe({}, "<lote>ação</lote>");
  const std::string b = w.Boundary();
  EXPECT_TRUE(std::regex_match(b, std::regex("----=_Part_3_[0-9A-F]{8}"))) << b;
  const auto p = mock_->Pedidos().at(0);
  EXPECT_EQ(p["content_type"], "multipart/form-data; boundary=\"" + b + "\"");
  EXPECT_TRUE(p["headers"].find("SOAPAction") == p["headers"].end());
  // The part is Windows-1252: the double logs each of its two accented
  // bytes as one replacement character.
  const std::string corpo = p["body"];
  EXPECT_EQ(corpo, "--" + b + "\r\nContent-Type: text/xml; charset=Cp1252; name=31-env-lot.xml\r\n"
                   "Content-Transfer-Encoding: binary\r\nContent-Disposition: form-data; name=\"31-env-lot.xml\"; "
                   "filename=\"31-env-lot.xml\"\r\n\r\n<lote>a\xEF\xBF\xBD\xEF\xBF\xBDo</lote>\r\n--" + b + "--\r\n");
}

TEST_F(NFSeTransportes, Multi1SendsItsFormInTheWindowsCodePage) {
  TChamada<TFiscNFSeXWebserviceMulti1> w(*c_, tmRecepcionar, mock_->Url("/t"), "POST", "text/xml");
  w.Prefixo = "31";
  w.GerarNFSe({}, "<lote>ação</lote>");
  const std::string corpo = mock_->Pedidos().at(0)["body"];
  // The double logs each of the two accented Windows-1252 bytes as one
  // replacement character; UTF-8 would have reached it as "ação".
  EXPECT_THAT(corpo, ::testing::HasSubstr("\r\n\r\n<lote>a\xEF\xBF\xBD\xEF\xBF\xBDo</lote>\r\n--" + w.Boundary() + "--"));
}

// The transports of the Windows code page send a body declared in a
// single-byte encoding in that code page; JSON and XML declared UTF-8 or not
// declared go as UTF-8, and so does every body of a plain or SOAP transport.
TEST_F(NFSeTransportes, ABodyDeclaredInASingleByteEncodingGoesInTheWindowsCodePage) {
  // How the double logs "ação": the two accented Windows-1252 bytes as one
  // replacement character each, UTF-8 as it is.
  const std::string cp1252 = "a\xEF\xBF\xBD\xEF\xBF\xBDo", utf8 = "ação";
  const std::string iso = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>";
  struct Caso {
    const char* nome;
    std::function<std::string(const std::string&)> enviar;
    std::string corpo, esperado;
  };
  const std::string url = mock_->Url("/t");
  auto rest = [&](const std::string& m) { return TChamada<TFiscNFSeXWebserviceRest>(*c_, tmGerar, url, "POST", "text/xml").GerarNFSe({}, m); };
  auto misto1 = [&](const std::string& m) {
    return TChamada<TFiscNFSeXWebserviceMisto1>(*c_, tmGerar, url, "POST", "application/json").GerarNFSe({}, m);
  };
  auto nosoap = [&](const std::string& m) {
    return TChamada<TFiscNFSeXWebserviceNoSoap>(*c_, tmGerar, url, "POST", "text/xml").GerarNFSe({}, m);
  };
  const std::vector<Caso> casos = {
      {"REST, ISO-8859-1", rest, iso, cp1252},
      {"REST, windows-1252 in single quotes", rest, "<?xml version='1.0' encoding='windows-1252'?><a>ação</a>", cp1252},
      {"REST, UTF-8", rest, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ação</a>", utf8},
      {"REST, no declaration", rest, "<a>ação</a>", utf8},
      {"REST, JSON", rest, "{\"a\":\"ação\"}", utf8},
      {"mixed JSON call, ISO-8859-1", misto1, iso, cp1252},
      {"plain body, ISO-8859-1", nosoap, iso, utf8},
  };
  for (const Caso& k : casos) {
    k.enviar(k.corpo);
    const std::string corpo = mock_->Pedidos().back()["body"];
    EXPECT_NE(corpo.find(k.esperado), std::string::npos) << k.nome << ": " << corpo;
  }
}

// A quotation mark in the file name (a batch number typed with one) is
// doubled inside each quoted value of both forms, so the name cannot close
// it early (the second form's unquoted name keeps it as it is).
TEST_F(NFSeTransportes, EachFormDoublesAQuotationMarkInsideAQuotedValue) {
  const auto enviar = [&](auto&& w) {
    w.Prefixo = "3\"1";
    w.GerarNFSe({}, "<lote/>");
    return std::pair<std::string, std::string>(mock_->Pedidos().back()["body"], w.Boundary());
  };
  const std::string url = mock_->Url("/t");
  const auto [corpo1, b1] = enviar(TChamada<TFiscNFSeXWebserviceMulti1>(*c_, tmRecepcionar, url, "POST", "text/xml"));
  EXPECT_EQ(corpo1, "--" + b1 + "\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\n" + kWSUser + "\r\n--" + b1 +
                        "\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\n" + kWSSenha + "\r\n--" + b1 +
                        "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"3\"\"1-env-lot.xml\"\r\n"
                        "Content-Type: text/xml\r\n\r\n<lote/>\r\n--" + b1 + "--\r\n");
  const auto [corpo2, b2] = enviar(TChamada<TFiscNFSeXWebserviceMulti2>(*c_, tmRecepcionar, url, "POST", "text/xml"));
  EXPECT_EQ(corpo2, "--" + b2 + "\r\nContent-Type: text/xml; charset=Cp1252; name=3\"1-env-lot.xml\r\n"
                    "Content-Transfer-Encoding: binary\r\nContent-Disposition: form-data; name=\"3\"\"1-env-lot.xml\"; "
                    "filename=\"3\"\"1-env-lot.xml\"\r\n\r\n<lote/>\r\n--" + b2 + "--\r\n");
}

// A call made as "application/json": the form transports post their form
// all the same; the mixed ones send the message as it is with that type.
TEST_F(NFSeTransportes, OnlyTheMixedFormTransportsSendAJsonCallAsItIs) {
  const auto enviar = [&](auto&& w) {
    w.Prefixo = "31";
    w.GerarNFSe({}, "{\"chave\":\"1\"}");
    const auto p = mock_->Pedidos().back();
    return std::pair<std::string, std::string>(p["content_type"], p["body"]);
  };
  const std::string url = mock_->Url("/t");
  const auto [tipo1, corpo1] = enviar(TChamada<TFiscNFSeXWebserviceMulti1>(*c_, tmGerar, url, "POST", "application/json"));
  EXPECT_THAT(tipo1, ::testing::StartsWith("multipart/form-data; boundary="));
  EXPECT_THAT(corpo1, ::testing::HasSubstr("name=\"f1\"; filename=\"31-ger-nfse.xml\""));
  const auto [tipo2, corpo2] = enviar(TChamada<TFiscNFSeXWebserviceMulti2>(*c_, tmGerar, url, "POST", "application/json"));
  EXPECT_THAT(tipo2, ::testing::StartsWith("multipart/form-data; boundary=\"----=_Part_3_"));
  EXPECT_THAT(corpo2, ::testing::HasSubstr("filename=\"31-ger-nfse.xml\""));
  for (auto [tipo, corpo] : {enviar(TChamada<TFiscNFSeXWebserviceMisto3>(*c_, tmGerar, url, "POST", "application/json")),
                             enviar(TChamada<TFiscNFSeXWebserviceMisto4>(*c_, tmGerar, url, "POST", "application/json"))}) {
    EXPECT_EQ(tipo, "application/json");
    EXPECT_EQ(corpo, "{\"chave\":\"1\"}");
  }
  // Given any other type, the mixed ones post the form of theirs.
  const auto [tipo3, corpo3] = enviar(TChamada<TFiscNFSeXWebserviceMisto3>(*c_, tmGerar, url, "POST", "text/xml"));
  EXPECT_THAT(tipo3, ::testing::EndsWith("_Synapse_boundary\""));
  EXPECT_THAT(corpo3, ::testing::HasSubstr("name=\"login\""));
  const auto [tipo4, corpo4] = enviar(TChamada<TFiscNFSeXWebserviceMisto4>(*c_, tmGerar, url, "POST", "text/xml"));
  EXPECT_THAT(tipo4, ::testing::StartsWith("multipart/form-data; boundary=\"----=_Part_3_"));
  EXPECT_THAT(corpo4, ::testing::HasSubstr("Content-Type: text/xml; charset=Cp1252; name=31-ger-nfse.xml"));
}

TEST_F(NFSeTransportes, AFailedExchangeIsRetriedOrHandledAsTheProgramAsks) {
  // The program's transmit event stands in for the exchange: its first
  // attempt reports an internal error, the retry answers.
  int tentativas = 0, falhas = 0;
  c_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                       std::string& resposta, int& http, int& interno) {
    ++tentativas;
    if (tentativas == 1) {
      interno = 10060;
      return;
    }
    http = 200;
    resposta = "<r>ok</r>";
  };
  bool retentar = true, tratar = false;
  c_->OnTransmitError = [&](int, int interno, const std::string& url, const std::string& dados, const std::string&,
                            bool& r, bool& t) {
    ++falhas;
    EXPECT_EQ(interno, 10060);
    EXPECT_EQ(url, mock_->Url("/t"));
    EXPECT_EQ(dados, "<m/>");
    r = retentar;
    t = tratar;
    retentar = false;
  };
  TChamada<TFiscNFSeXWebserviceRest> w(*c_, tmGerar, mock_->Url("/t"), "POST", "application/xml");
  EXPECT_EQ(w.GerarNFSe({}, "<m/>"), "<r>ok</r>");
  EXPECT_EQ(tentativas, 2);
  EXPECT_EQ(falhas, 1);

  // Handled: the call goes on with what the response holds (nothing).
  tentativas = 0;
  tratar = true;
  TChamada<TFiscNFSeXWebserviceRest> h(*c_, tmGerar, mock_->Url("/t"), "POST", "application/xml");
  EXPECT_EQ(h.GerarNFSe({}, "<m/>"), "");
  EXPECT_EQ(tentativas, 1);

  // Neither: the failure reaches the caller.
  tentativas = 0;
  tratar = false;
  TChamada<TFiscNFSeXWebserviceRest> f(*c_, tmGerar, mock_->Url("/t"), "POST", "application/xml");
  EXPECT_THROW(f.GerarNFSe({}, "<m/>"), dfe::EFiscDFeException);
  EXPECT_EQ(tentativas, 1);
}

TEST_F(NFSeTransportes, AnEmptyOrFaultyAnswerIsTheExchangesFailure) {
  // Zero bytes, whatever the status, and a SOAP 1.1 fault with HTTP 500:
  // both raised with the internal and HTTP codes and the address.
  struct Caso {
    const char* nome;
    int status;
    std::string corpo, fim;
  };
  const std::vector<Caso> casos = {
      {"empty 200", 200, "", "WebService retornou um XML vazio."},
      {"empty 404", 404, "", "WebService retornou um XML vazio."},
      {"fault 500", 500,
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Fault xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
       "envelope/\"><faultcode>soap:Server</faultcode><faultstring>Fora</faultstring></soap:Fault>",
       "soap:Server - Fora"},
  };
  for (const Caso& k : casos) {
    json r = Resposta(k.corpo, k.status, "text/xml");
    r["client_cert"] = false;
    mock_->Cenario({{"POST /t", r}});
    TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
    try {
      w.GerarNFSe({}, "<m/>");
      ADD_FAILURE() << k.nome << ": no failure";
    } catch (const dfe::EFiscDFeException& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.rfind("Erro Interno: 0\r\nErro HTTP: " + std::to_string(k.status) + "\r\nURL: " + mock_->Url("/t") +
                            "\r\n",
                        0),
                0u)
          << k.nome << ": " << m;
      EXPECT_TRUE(m.ends_with("\r\n" + k.fim)) << k.nome << ": " << m;
    }
  }
}

TEST_F(NFSeTransportes, AFaultInsideTheBodyOfAFailedAnswerIsRaisedAsTheFaultWhenTheCallHasAPath) {
  // HTTP 500 whose envelope's body holds the fault: the call that reads its
  // answer by a path meets the fault itself; the one without a path, whose
  // answer is never checked, meets it as the exchange's failure.
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/"
      "envelope/\"><soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>Fora</faultstring>"
      "</soap:Fault></soap:Body></soap:Envelope>";
  for (const bool comCaminho : {true, false}) {
    json r = Resposta(envelope, 500, "text/xml");
    r["client_cert"] = false;
    mock_->Cenario({{"POST /t", r}});
    TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
    if (comCaminho) w.Caminho = {"GerarNfseResposta"};
    try {
      w.GerarNFSe({}, "<m/>");
      ADD_FAILURE() << comCaminho << ": no failure";
    } catch (const dfe::EFiscDFeException& e) {
      const std::string m = e.what();
      if (comCaminho) EXPECT_EQ(m, "soap:Server - Fora");
      else EXPECT_TRUE(m.rfind("Erro Interno: 0\r\nErro HTTP: 500\r\n", 0) == 0 && m.ends_with("\r\nsoap:Server - Fora")) << m;
    }
  }
}

// The answer's own check looks at the root and its children: a fault
// inside the body of a whole envelope (a plain transport keeps the envelope)
// is not raised there, while a SOAP transport, which cuts the body out,
// meets the fault at the root.
TEST_F(NFSeTransportes, TheAnswersFaultCheckDoesNotLookInsideAnEnvelopesBody) {
  const std::string envelope =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
      "<faultcode>soap:Server</faultcode><faultstring>Fora</faultstring></soap:Fault></soap:Body></soap:Envelope>";
  json r = Resposta(envelope, 200, "text/xml");
  r["client_cert"] = false;
  mock_->Cenario({{"POST /t", r}});
  TChamada<TFiscNFSeXWebserviceNoSoap> plano(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  plano.Caminho = {"GerarNfseResposta"};
  // The path names no child of the root: the answer is the root.
  EXPECT_EQ(plano.GerarNFSe({}, "<m/>"), envelope);
  TChamada<TFiscNFSeXWebserviceSoap11> soap(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  soap.Caminho = {"GerarNfseResposta"};
  try {
    soap.GerarNFSe({}, "<m/>");
    ADD_FAILURE() << "the fault was not raised";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "soap:Server - Fora");
  }
}

// The SOAP action is a line of the request's header list: the double gets
// it, and the headers kept for the response show it; a REST call has none.
TEST_F(NFSeTransportes, TheRequestHeadersKeptShowTheSoapAction) {
  json r = Resposta("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r/>"
                    "</soap:Body></soap:Envelope>",
                    200, "text/xml");
  r["client_cert"] = false;
  mock_->Cenario({{"POST /t", r}});
  TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  w.Acao = "http://nfse.example/Gerar";
  w.GerarNFSe({}, "<m/>");
  EXPECT_EQ(mock_->Pedidos().back()["soap_action"], "\"http://nfse.example/Gerar\"");
  EXPECT_NE(w.ReqHeaders().find("SOAPAction: \"http://nfse.example/Gerar\"\r\n"), std::string::npos) << w.ReqHeaders();
  TChamada<TFiscNFSeXWebserviceSoap11> vazio(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  vazio.GerarNFSe({}, "<m/>");
  EXPECT_NE(vazio.ReqHeaders().find("SOAPAction: \"\"\r\n"), std::string::npos) << vazio.ReqHeaders();
  TChamada<TFiscNFSeXWebserviceRest> rest(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  rest.Acao = "http://nfse.example/Gerar";
  rest.GerarNFSe({}, "<m/>");
  EXPECT_EQ(rest.ReqHeaders().find("SOAPAction"), std::string::npos) << rest.ReqHeaders();
}

// The body's opening tag is found by the name's letters in any case; when
// it is not, the prefix comes from the first ":Body" as written, back to its
// "<". A first ":Body" in the closing tag (an opening "BODY") gives "/soap",
// which opens nothing: the envelope is not cut.
TEST_F(NFSeTransportes, TheBodyIsCutOnlyWhereItsPrefixedOpeningTagIsFound) {
  const std::string ns = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">";
  struct Caso {
    std::string resposta, esperado;
  };
  const std::vector<Caso> casos = {
      {ns + "<soap:Body><r/></soap:Body></soap:Envelope>", "<r/>"},
      {"<Envelope><body><r/></BODY></Envelope>", "<r/>"},
      {ns + "<soap:BODY><r/></soap:Body></soap:Envelope>", ns + "<soap:BODY><r/></soap:Body></soap:Envelope>"},
      {"<SOAP-ENV:Envelope><SOAP-ENV:BODY><r/></SOAP-ENV:BODY></SOAP-ENV:Envelope>",
       "<SOAP-ENV:Envelope><SOAP-ENV:BODY><r/></SOAP-ENV:BODY></SOAP-ENV:Envelope>"},
  };
  for (const Caso& k : casos) {
    json r = Resposta(k.resposta, 200, "text/xml");
    r["client_cert"] = false;
    mock_->Cenario({{"POST /t", r}});
    TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
    EXPECT_EQ(w.GerarNFSe({}, "<m/>"), k.esperado) << k.resposta;
  }
}

TEST_F(NFSeTransportes, AnExpiredClientCertificateStopsTheCallBeforeItIsSent) {
  pki_t::CertSpec spec;
  spec.cn = "EMPRESA TESTE LTDA:11222333000181";
  spec.not_before_days = -30;
  spec.not_after_days = -1;
  c_->Configuracoes().Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().Issue(spec), "1234")));
  c_->Configuracoes().Certificados().SetSenha("1234");
  // The provider's switch says whether the call uses the certificate.
  c_->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(c_->Provider(), nullptr);
  c_->Provider()->ConfigGeral().UseCertificateHTTP = true;
  const size_t antes = mock_->Pedidos().size();
  TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  try {
    w.GerarNFSe({}, "<m/>");
    ADD_FAILURE() << "sent with an expired certificate";
  } catch (const dfe::EFiscDFeException& e) {
    EXPECT_TRUE(std::regex_match(std::string(e.what()),
                                 std::regex("Data de Validade do Certificado já expirou: \\d\\d/\\d\\d/\\d{4}")))
        << e.what();
  }
  EXPECT_EQ(mock_->Pedidos().size(), antes);

  // Unchecked validity, or a provider that uses no client certificate: the
  // call goes.
  c_->Provider()->ConfigGeral().UseCertificateHTTP = false;
  TChamada<TFiscNFSeXWebserviceSoap11> sem(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  EXPECT_NO_THROW(sem.GerarNFSe({}, "<m/>"));
  EXPECT_EQ(mock_->Pedidos().size(), antes + 1);
}

// A service the provider's web service does not offer is refused under its
// display name, before anything is sent.
TEST_F(NFSeTransportes, EveryServiceNotOfferedIsRefusedUnderItsName) {
  using Op = std::string (TFiscNFSeXWebservice::*)(const std::string&, const std::string&);
  const std::pair<Op, const char*> casos[] = {
      {&TFiscNFSeXWebservice::Recepcionar, "Recepcionar"},
      {&TFiscNFSeXWebservice::ConsultarLote, "Consultar Lote"},
      {&TFiscNFSeXWebservice::ConsultarSituacao, "Consultar Situação"},
      {&TFiscNFSeXWebservice::ConsultarNFSePorRps, "Consultar NFSe Por RPS"},
      {&TFiscNFSeXWebservice::ConsultarNFSe, "Consultar NFSe"},
      {&TFiscNFSeXWebservice::ConsultarNFSePorChave, "Consultar NFSe Por Chave"},
      {&TFiscNFSeXWebservice::ConsultarNFSePorFaixa, "Consultar NFSe Por Faixa"},
      {&TFiscNFSeXWebservice::ConsultarNFSeServicoPrestado, "Consultar Serviço Prestado NFSe"},
      {&TFiscNFSeXWebservice::ConsultarNFSeServicoTomado, "Consultar Serviço Tomado NFSe"},
      {&TFiscNFSeXWebservice::ConsultarLinkNFSe, "Consultar Link NFSe"},
      {&TFiscNFSeXWebservice::Cancelar, "Cancelar"},
      {&TFiscNFSeXWebservice::GerarNFSe, "Gerar NFSe"},
      {&TFiscNFSeXWebservice::RecepcionarSincrono, "Recepcionar Síncrono"},
      {&TFiscNFSeXWebservice::SubstituirNFSe, "Substituir NFSe"},
      {&TFiscNFSeXWebservice::GerarToken, "Gerar Token"},
      {&TFiscNFSeXWebservice::AbrirSessao, "Abrir Sessão"},
      {&TFiscNFSeXWebservice::FecharSessao, "Fechar Sessão"},
      {&TFiscNFSeXWebservice::TesteEnvio, "Teste Envio"},
      {&TFiscNFSeXWebservice::EnviarEvento, "Enviar Evento"},
      {&TFiscNFSeXWebservice::ConsultarEvento, "Consultar Evento"},
      {&TFiscNFSeXWebservice::ConsultarDFe, "Consultar DFe"},
      {&TFiscNFSeXWebservice::ConsultarParam, "Consultar Parâmetro"},
      {&TFiscNFSeXWebservice::ConsultarSeqRps, "Consultar Sequencial RPS"},
      {&TFiscNFSeXWebservice::ObterDANFSE, "Obter DANFSE"},
  };
  const size_t antes = mock_->Pedidos().size();
  TFiscNFSeXWebserviceSoap11 w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  for (const auto& [op, nome] : casos) {
    try {
      (w.*op)({}, "<m/>");
      ADD_FAILURE() << nome << ": not refused";
    } catch (const dfe::EFiscDFeException& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Serviço ") + nome + " não implementado para este provedor.");
    }
  }
  EXPECT_EQ(mock_->Pedidos().size(), antes);
}

TEST_F(NFSeTransportes, TheAnswerPathSelectsItsElementOrItsFirstEntryOrTheRoot) {
  // The body's content is <R><A><B>b</B></A><C/></R>.
  const std::string corpo =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<R><A><B>b</B></A><C/></R></soap:Body></soap:Envelope>";
  struct Caso {
    std::vector<std::string> caminho;
    std::string esperado;
  };
  const std::vector<Caso> casos = {
      {{"A", "B"}, "<B>b</B>"},
      // A broken walk: the root's child named like the first entry.
      {{"A", "B", "Z"}, "<A><B>b</B></A>"},
      {{"A", "Z"}, "<A><B>b</B></A>"},
      {{"Z", "B"}, "<R><A><B>b</B></A><C/></R>"},
      {{"C"}, "<C/>"},
  };
  for (const Caso& k : casos) {
    json r = Resposta(corpo, 200, "text/xml");
    r["client_cert"] = false;
    mock_->Cenario({{"POST /t", r}});
    TChamada<TFiscNFSeXWebserviceSoap11> w(*c_, tmGerar, mock_->Url("/t"), "POST", "text/xml");
    w.Caminho = k.caminho;
    EXPECT_EQ(w.GerarNFSe({}, "<m/>"), k.esperado) << k.caminho.size();
  }
}

TEST_F(NFSeTransportes, TheCopiesTakeTheExtensionAndFormOfTheProvidersFormats) {
  // Centi's formats are all JSON: every copy is named ".json" and written as
  // text without its declaration, whatever it holds (here an XML refusal).
  auto c = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=Centi\nVersao=2.02\n[Centi]\nVersao=2.02\n",
                          dir_ / "docs2", mock_->Ca());
  c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(c->Provider(), nullptr);
  c->Configuracoes().Arquivos().SetPathSalvar((dir_ / "saved2").string());
  c->Configuracoes().WebServices().Salvar = true;
  json r = Resposta("<?xml version=\"1.0\" encoding=\"UTF-8\"?><erro>x</erro>", 200, "application/xml");
  r["client_cert"] = false;
  mock_->Cenario({{"POST /t", r}});
  TChamada<TFiscNFSeXWebserviceRest> w(*c, tmGerar, mock_->Url("/t"), "POST", "application/json");
  w.Prefixo = "p";
  w.GerarNFSe({}, "{\"numero\":\"1\"}");
  const fs::path d = dir_ / "saved2";
  auto ler = [&](const char* nome) {
    std::ifstream f(d / nome, std::ios::binary);
    EXPECT_TRUE(f.good()) << nome;
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(ler("p-ger-nfse.json"), "{\"numero\":\"1\"}");
  EXPECT_EQ(ler("p-ger-nfse-soap.json"), "{\"numero\":\"1\"}");
  EXPECT_EQ(ler("p-lista-nfse-ger-soap.json"), "<erro>x</erro>");
  EXPECT_EQ(ler("p-lista-nfse-ger.json"), "<erro>x</erro>");
  EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator{}), 4);

  // Text copies are in the Windows code page: the message's, and the body's
  // as it went (declared ISO-8859-1, so sent in that code page too).
  TChamada<TFiscNFSeXWebserviceRest> iso(*c, tmGerar, mock_->Url("/t"), "POST", "text/xml");
  iso.Prefixo = "q";
  iso.GerarNFSe({}, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>");
  EXPECT_EQ(ler("q-ger-nfse.json"), "<a>a\xE7\xE3o</a>");
  EXPECT_EQ(ler("q-ger-nfse-soap.json"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>");
}

// A copy of the XML kind is written with the UTF-8 declaration in front,
// whatever its text holds: a JSON message and a JSON answer too.
TEST_F(NFSeTransportes, AnXmlCopyOfAJsonTextGetsTheUtf8Declaration) {
  auto c = NovoComponente("[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=SigISSWeb\nVersao=1.00\n[SigISSWeb]\n"
                          "Versao=1.00\n",
                          dir_ / "docs3", mock_->Ca());
  c->Configuracoes().Geral().SetCodigoMunicipio(3106200);
  ASSERT_NE(c->Provider(), nullptr);
  ASSERT_EQ(c->Provider()->ConfigGeral().FormatoArqRetorno, tfaXml);
  c->Configuracoes().Arquivos().SetPathSalvar((dir_ / "saved3").string());
  TChamada<TFiscNFSeXWebserviceRest> w(*c, tmGerar, mock_->Url("/t"), "POST", "application/json");
  w.Prefixo = "p";
  EXPECT_EQ(w.GerarNFSe({}, "{\"numero\":\"1\"}"), "{\"ok\":true}");
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const fs::path d = dir_ / "saved3";
  for (const auto& [nome, texto] : {std::pair{"p-ger-nfse.xml", "{\"numero\":\"1\"}"},
                                    {"p-ger-nfse-soap.xml", "{\"numero\":\"1\"}"},
                                    {"p-lista-nfse-ger-soap.xml", "{\"ok\":true}"},
                                    {"p-lista-nfse-ger.xml", "{\"ok\":true}"}})
    EXPECT_EQ(Ler(d / nome), decl + texto) << nome;
}

}  // namespace
}  // namespace quinvo::nfse
