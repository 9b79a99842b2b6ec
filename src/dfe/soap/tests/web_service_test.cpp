/*
 * Runs a small status query, built on TDFeWebService, against a local mock HTTPS server, a
 * transmit hook and a fake Integrador, and checks envelope, saved files, log and errors.
 * TStatusServico supplies address, action, payload and answer parsing, and Executar carries out
 * those steps. SoapBase starts one server for the whole suite; its request log keeps growing, so
 * tests compare counts taken before and after a call. The TFiscDFe object and the document folder
 * are made anew for each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "dfe/services/integrador.h"
#include "dfe/services/testing/fake_integrador.h"
#include "dfe/soap/dfe_web_service.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

namespace {

const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// One answer serves three routes: the mock server returns it from ret.xml, a transmit hook hands
// it over directly, and the Integrador test carries it in Base64.
const char* kRet =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
    "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
    "<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo></retConsStatServ></nfeResultMsg>"
    "</soap:Body></soap:Envelope>";

// A status query written the way the NF-e services will be.
class TStatusServico : public TDFeWebService {
 public:
  TStatusServico(TFiscDFe& o, std::string url) : TDFeWebService(o), FUrl(std::move(url)) {}
  std::string ClassName() const override { return "TStatusServico"; }
  std::string cStat, xMotivo;
  std::string Acao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
  std::string Dados = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                      "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";
  bool Assinar = false;

 protected:
  // GerarVersaoDadosSoap reads the version set here, so it must be in place before the SOAP header
  // is built. An empty FUrl passes through and makes Executar raise.
  void DefinirURL() override {
    URL = FUrl;
    VersaoServico = "4.00";
  }
  void DefinirServicoEAction() override {
    Servico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
    SoapAction = Acao;
  }
  // When signing, DadosMsg is not assigned here; that is left to AssinarXML. ArqEnv and ArqResp
  // become the tails of the saved file names, after the time stamp.
  void DefinirDadosMsg() override {
    if (Assinar) {
      AssinarXML(Dados, "consStatServ", "consStatServ", "Falha ao assinar");
    } else {
      DadosMsg = Dados;
    }
    ArqEnv = "ped-sta";
    ArqResp = "sta";
  }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + VersaoServico + "</versaoDados>"; }
  // Cuts the service's element out of the SOAP answer, then reads two tags from that piece.
  // VerificarSemResposta must run between the two, so that an answer without the element raises
  // instead of giving an empty status. The result becomes that of Executar: true for 107 alone.
  bool TratarResposta() override {
    size_t b = RetornoWS.find("<retConsStatServ");
    size_t e = RetornoWS.find("</retConsStatServ>");
    // The closing tag has 18 characters, so the piece ends just after it.
    if (b != std::string::npos && e != std::string::npos) RetWS = RetornoWS.substr(b, e + 18 - b);
    VerificarSemResposta();
    auto tag = [&](const std::string& t) {
      // For cStat the text starts 5 + 2 characters after p; with 107 inside, q - p is 10, and 10 -
      // 5 - 2 leaves 3 characters. An absent tag gives an empty string.
      size_t p = RetWS.find("<" + t + ">"), q = RetWS.find("</" + t + ">");
      return p == std::string::npos ? std::string() : RetWS.substr(p + t.size() + 2, q - p - t.size() - 2);
    };
    cStat = tag("cStat");
    xMotivo = tag("xMotivo");
    Msg = xMotivo;
    return cStat == "107";
  }
  std::string GerarMsgLog() override { return "Status: " + cStat; }

 private:
  std::string FUrl;
};

class SoapBase : public ::testing::Test {
 protected:
  // The process id in the folder name keeps parallel runs apart. The files are written before
  // MockServer is built, as its options name them.
  static void SetUpTestSuite() {
    dir_ = new fs::path(quinvo::test_output::Folder() / ("dfe_soap-" + std::to_string(getpid())));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    pki_t::WriteFile(*dir_ / "server.pem", Pki().server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", Pki().server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", Pki().ca_pem());
    pki_t::WriteFile(*dir_ / "answers" / "ret.xml", std::string(kRet));
    MockOptions o;
    o.cert_file = (*dir_ / "server.pem").string();
    o.key_file = (*dir_ / "server.key").string();
    o.client_ca = (*dir_ / "ca.pem").string();
    o.log_file = (*dir_ / "log.jsonl").string();
    o.answers_dir = (*dir_ / "answers").string();
    server_ = new MockServer(o);
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  // Each test saves into a folder named after itself and emptied first, so file counts are not
  // disturbed by another test.
  void SetUp() override {
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    dfe_ = std::make_unique<TFiscDFe>();
    auto& c = dfe_->Configuracoes();
    c.Geral().SetSSLLib(libWinCrypt);
    c.Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().company(), "1234")));
    c.Certificados().SetSenha("1234");
    c.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    c.WebServices().Salvar = true;
    c.Arquivos().SetPathSalvar(docs_.string());
    // The flag handed back decides what becomes of an error: with tratar_ true Executar returns
    // false, otherwise the exception reaches the caller.
    dfe_->OnGerarLog = [this](const std::string& l, bool& t) {
      log_.push_back(l);
      t = tratar_;
    };
  }
  std::vector<std::string> Requests() const { return server_->LogLines(); }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    if (fs::exists(docs_))
      for (auto& e : fs::directory_iterator(docs_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  static MockServer* server_;
  static fs::path* dir_;
  fs::path docs_;
  std::unique_ptr<TFiscDFe> dfe_;
  std::vector<std::string> log_;
  bool tratar_ = false;
};
MockServer* SoapBase::server_ = nullptr;
fs::path* SoapBase::dir_ = nullptr;

TEST_F(SoapBase, StatusRequestRoundTripWithFiles) {
  TStatusServico s(*dfe_, server_->Url("/file/ret.xml"));
  size_t before = Requests().size();
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(s.cStat, "107");
  EXPECT_EQ(s.Msg, "Servico em Operacao");
  EXPECT_EQ(s.EnvelopeSoap,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
            "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
            "<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body>"
            "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" + s.Dados +
            "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
  EXPECT_TRUE(s.TransmissionStarted);
  auto req = Requests();
  ASSERT_EQ(req.size(), before + 1);
  EXPECT_NE(req.back().find("\"client_cn\": \"EMPRESA TESTE LTDA:11222333000181\""), std::string::npos);
  // The log is JSON, so the quotes around the action in the header appear there as escaped quotes.
  EXPECT_NE(req.back().find("\"SOAPAction\": \"\\\"" + s.Acao + "\\\"\""), std::string::npos);
  EXPECT_NE(req.back().find("\"Content-Type\": \"application/soap+xml; charset=utf-8\""), std::string::npos);

  auto files = Files();
  // Payload and envelope are saved separately in both directions: ped-sta, ped-sta-soap, sta and
  // sta-soap.
  ASSERT_EQ(files.size(), 4u);
  std::regex stamp("\\d{14}-(ped-sta|ped-sta-soap|sta|sta-soap)\\.xml");
  for (const auto& f : files) EXPECT_TRUE(std::regex_match(f, stamp)) << f;
  EXPECT_NE(std::find_if(files.begin(), files.end(), [](auto& f) { return f.find("-ped-sta-soap.xml") != f.npos; }),
            files.end());
  EXPECT_NE(std::find(log_.begin(), log_.end(), "Inicio TStatusServico"), log_.end());
  EXPECT_NE(std::find(log_.begin(), log_.end(), "Status: 107"), log_.end());
}

TEST_F(SoapBase, NoActionNoHeaderAndSignedRequests) {
  TStatusServico s(*dfe_, server_->Url("/file/ret.xml"));
  // An action of * leaves out the SOAPAction header, and clearing HeaderElement drops the header
  // block from the envelope.
  s.Acao = "*";
  s.HeaderElement.clear();
  s.Assinar = true;
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(s.EnvelopeSoap.find("<soap12:Header>"), std::string::npos);
  // rfind from position 0 can match only at the start, so no XML declaration may come first,
  // unlike in the unsigned test.
  EXPECT_EQ(s.EnvelopeSoap.rfind("<soap12:Envelope", 0), 0u);  // signed: sent as is
  EXPECT_NE(s.EnvelopeSoap.find("<SignatureValue>"), std::string::npos);
  EXPECT_EQ(Requests().back().find("SOAPAction"), std::string::npos);
}

TEST_F(SoapBase, ExpiredCertificateStopsBeforeSending) {
  pki_t::CertSpec spec;
  spec.cn = "EMPRESA TESTE LTDA:11222333000181";
  spec.not_before_days = -30;
  spec.not_after_days = -1;
  dfe_->Configuracoes().Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().Issue(spec), "1234")));
  TStatusServico s(*dfe_, server_->Url("/file/ret.xml"));
  size_t before = Requests().size();
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Data de Validade do Certificado já expirou: ", 0), 0u) << e.what();
    EXPECT_TRUE(std::regex_search(std::string(e.what()), std::regex("\\d\\d/\\d\\d/\\d{4}$")));
  }
  EXPECT_EQ(Requests().size(), before);
  // The caller can tell that nothing left: the request never reached the transport.
  EXPECT_FALSE(s.TransmissionStarted);
  for (const auto& f : Files()) EXPECT_NE(f.find("-ped-sta"), std::string::npos) << f;  // request files only
}

TEST_F(SoapBase, RetryHandledErrorsAndTimeouts) {
  int calls = 0;
  // The first failure asks for a retry and the second is declared handled, which ends the sending
  // after two requests. There is still no answer then, so the log handler has to absorb the error
  // that follows.
  dfe_->OnTransmitError = [&](int http, int interno, const std::string&, const std::string& dados,
                              const std::string&, bool& retentar, bool& tratado) {
    ++calls;
    EXPECT_EQ(http, 404);
    EXPECT_EQ(interno, 0);
    EXPECT_NE(dados.find("consStatServ"), std::string::npos);
    retentar = calls == 1;
    tratado = calls == 2;
  };
  size_t before = Requests().size();
  TStatusServico s(*dfe_, server_->Url("/status/404"));
  tratar_ = true;  // VerificarSemResposta's error is absorbed by the log handler
  EXPECT_FALSE(s.Executar());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Requests().size(), before + 2);  // the same envelope went out again

  // The hook accepts only 404, so it is taken off before the time-out part.
  dfe_->OnTransmitError = nullptr;
  tratar_ = false;
  dfe_->Configuracoes().WebServices().SetTimeOut(400);
  TStatusServico lento(*dfe_, server_->Url("/delay/3000"));
  try {
    lento.Executar();
    ADD_FAILURE();
  } catch (const EFiscDFeExceptionTimeOut& e) {
    EXPECT_STREQ(e.what(), "Connection Time Out");
  }
  EXPECT_EQ(log_.back(), "ERRO: Connection Time Out");
  tratar_ = true;
  EXPECT_FALSE(lento.Executar());  // handled by the log handler
}

TEST_F(SoapBase, TransmitHookAndMissingDefinitions) {
  std::string enviado;
  // The hook stands in for the transport: filling resposta and http is enough for a full run, and
  // the .invalid host is not contacted.
  dfe_->OnTransmit = [&](const std::string& dados, const std::string& url, const std::string&, const std::string&,
                         std::string& resposta, int& http, int&) {
    enviado = dados;
    EXPECT_EQ(url, "https://sefaz.invalid/ws");
    resposta = kRet;
    http = 200;
  };
  TStatusServico s(*dfe_, "https://sefaz.invalid/ws");
  EXPECT_TRUE(s.Executar());
  EXPECT_NE(enviado.find("<consStatServ"), std::string::npos);

  TDFeWebService base(*dfe_);
  try {
    base.Executar();
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_STREQ(e.what(), "DefinirURL não implementado para: TDFeWebService");
  }
  TStatusServico sem_url(*dfe_, "");
  EXPECT_THROW(sem_url.Executar(), EFiscDFeException);
  EXPECT_EQ(log_.back(), "ERRO: URL não definida para: TStatusServico");
}

TEST_F(SoapBase, AnAnswerWithoutTheServicePartRaisesWithTheAnswersStart) {
  // A long page of an intermediary instead of the authority's answer.
  const std::string pagina = "<html><body>" + std::string(3000, 'x') + "</body></html>";
  dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                         std::string& resposta, int& http, int&) {
    resposta = pagina;
    http = 200;
  };
  TStatusServico s(*dfe_, "https://sefaz.invalid/ws");
  try {
    s.Executar();
    ADD_FAILURE();
  } catch (const EFiscDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao obter resposta do webservice.\r\n" + pagina.substr(0, 1000) + "...");
  }
  EXPECT_EQ(log_.back(), "ERRO: Erro ao obter resposta do webservice.\r\n" + pagina.substr(0, 1000) + "...");
  EXPECT_EQ(s.RetornoWS, pagina);  // the whole answer stays at hand
}

// The same query sent through the Integrador, which names its method.
class TStatusPeloIntegrador : public TStatusServico {
 public:
  using TStatusServico::TStatusServico;

 protected:
  void DefinirParamsIntegrador() override {
    TStatusServico::DefinirParamsIntegrador();
    // The cast relies on the owner holding a TFiscIntegrador, as the test below sets it; another
    // type would be undefined behaviour.
    static_cast<TFiscIntegrador*>(FPDFeOwner.Integrador())->SetNomeMetodo("NfeStatusServico2Soap12", true);
  }
};

TEST_F(SoapBase, TheIntegradorAnswersInItsSeventhLineOrRefusesInItsThird) {
  const fs::path pasta = docs_ / "integrador";
  fs::create_directories(pasta / "in");
  TFiscIntegrador integ;
  integ.SetPastaInput((pasta / "in").string());
  integ.SetPastaOutput((pasta / "out").string());
  // Fixes the session number to the 777 that the prepared answers start with.
  integ.OnGetNumeroSessao = [](int& n) { n = 777; };
  dfe_->SetIntegrador(&integ);
  const std::string resposta = quinvo::crypto::Base64Encode(kRet);
  struct Caso {
    std::string linhas;
    std::string erro;  // empty: the status comes back
  };
  // Seven fields put the Base64 answer last, the place it is read from. A refusal text in third
  // place becomes the error, and one or two fields make an invalid answer. With six, the Base64
  // stands one place too early.
  const Caso casos[] = {
      {"777|EE|1|2|3|4|" + resposta, {}},
      {"777|EE|Rejeicao: sessao invalida|4|5", "Rejeicao: sessao invalida"},
      {"777|EE", "Resposta do Integrador inválida"},
      {"777", "Resposta do Integrador inválida"},
      {"777|EE|1|2|3|" + resposta, "Erro ao obter resposta do webservice."},  // six lines bring no answer
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linhas.substr(0, 40));
    quinvo::dfe::testing::FakeIntegrador fake(pasta / "in", pasta / "out", c.linhas);
    TStatusPeloIntegrador s(*dfe_, "https://sefaz.invalid/ws");
    try {
      // A case that expects an error but gets none fails on the next check; one that expects
      // success but throws fails in the catch, where erro is empty.
      EXPECT_TRUE(s.Executar());
      EXPECT_TRUE(c.erro.empty());
      EXPECT_EQ(s.cStat, "107");
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.erro);
    }
    EXPECT_NE(fake.command.find("<Nome>cUF</Nome>"), std::string::npos);
  }
  // integ is a local and is destroyed before dfe_, which must not keep pointing at it.
  dfe_->SetIntegrador(nullptr);
}

}  // namespace
