/*
 * Exercises the CT-e component end to end: documents are filled, signed, sent, queried, voided and
 * mailed, and both the requests that left and the state kept afterwards are checked. The CTeSefaz
 * tests share one loopback double and one folder, while googletest gives each test a new fixture
 * and so a new component. Control runs from a JSON scenario file that steers the double's answers,
 * through a component call, to the double's log, which Pedidos and Campo read back. Scenario and
 * log outlive a test, so SetUp resets the first and notes where the second stands. The
 * CTeComponente tests at the end build components of their own and use no double.
 */
#include "cte/component/fisc_cte.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "cte/testing/cte_fixture.h"
#include "cte/testing/mock_cte.h"
#include "dfe/component/dizirare_smtp.h"
#include "platform/net/testing/mail_servers.h"
#include "cte/xml/cte_writer.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/report/testing/pdf_tools.h"
#include "dfe/services/integrador.h"

namespace quinvo::cte {
namespace {

namespace fs = std::filesystem;
namespace pki_t = crypto::testing;

// Reads in binary mode so that the CRLF pairs and UTF-8 bytes compare exactly. A file that cannot
// be opened gives an empty string instead of an exception, so a missing file shows up as a failed
// comparison in the caller.
std::string LerArquivo(const std::string& nome) {
  std::ifstream f(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every call of the component against the loopback double.
class CTeSefaz : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The order matters: the certificate files and
  // the answers folder are in place before the double gets their paths, and the endpoint table
  // comes last because it is built from the double's own addresses.
  static void SetUpTestSuite() {
    // The process id in the path keeps two test processes running at once from removing each
    // other's files in the next step.
    dir_ = new fs::path(test::PastaSaida() / "sefaz" / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    const auto& pki = pki_t::TestPki::Shared();
    pki_t::WriteFile(*dir_ / "server.pem", pki.server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", pki.server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", pki.ca_pem());
    // Owned through a raw static pointer until TearDownTestSuite deletes it, because starting one
    // double per test would be wasteful and the log is meant to run through the whole suite.
    mock_ = new test::MockCTe((*dir_ / "server.pem").string(), (*dir_ / "server.key").string(),
                              (*dir_ / "ca.pem").string(), (*dir_ / "answers").string(),
                              (*dir_ / "log.jsonl").string());
    const std::string base = mock_->Url("/SP");
    // Sections are named by authority and keys by service and version, so a lookup fails when
    // either part is absent. The tests lean on the gaps: MG has a QR address but no consultation
    // page, SVC-SP has no section at all, and voiding and batch reception exist as 3.00 only. MG's
    // QR address ends in "?" and SP's does not, which covers both ways of joining the parameters.
    pki_t::WriteFile(*dir_ / "servicos.ini", "[CTe_MG_H]\nURL-QRCode=https://mg.test/cte/qrCode?\n"
                                             "[CTe_SP_H]\nURL-QRCode=https://sp.test/cte/qrCode\n"
                                             "URL-ConsultaCTe=https://sp.test/cte/consulta\n"
                                             "CTeStatusServico_4.00=" + base +
                                                 "/status\nCTeRecepcaoSinc_4.00=" + base +
                                                 "/recepcao\nRecepcaoEvento_4.00=" + base + "/evento\nCTeConsultaProtocolo_4.00=" +
                                                 base + "/consulta\nCTeRecepcao_3.00=" + base + "/lote\nCTeRetRecepcao_3.00=" +
                                                 base + "/retrecepcao\nCTeInutilizacao_3.00=" + base +
                                                 "/inutilizacao\nCTeConsultaCadastro_4.00=" + base + "/cadastro\n[CTe_MT_H]\n"
                                                 "CTeConsultaCadastro_4.00=" + mock_->Url("/MT") + "/cadastro\n[CTe_AN_H]\nCTeDistribuicaoDFe_1.00=" +
                                                 mock_->Url("/AN") + "/distribuicao\nRecepcaoEventoAN_4.00=" +
                                                 mock_->Url("/AN") + "/evento\n[CTe_SVC-AN_H]\nCTeStatusServico_4.00=" + mock_->Url("/SVC-AN") +
                                                 "/status\n[CTe_SVC-RS_H]\nCTeStatusServico_4.00=" +
                                                 mock_->Url("/SVC-RS") + "/status\n[CTeOS_SP_H]\nCTeRecepcaoOS_4.00=" +
                                                 base + "/recepcao\n");
  }
  // Frees the double and the path object; the files themselves are not removed here and can be
  // read after a run. The null pointers let the suite be set up again in the same process, as a
  // repeated googletest run does.
  static void TearDownTestSuite() {
    delete mock_;
    mock_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }

  // Leaves the component ready to sign and send for SP in the test environment. A skip here also
  // keeps the test body from running, so no test has to check for the schemas again.
  void SetUp() override {
    if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
    test::FusosDosEstados();
    // The scenario file belongs to the suite, so without this reset a test would inherit the
    // answers the previous one asked for.
    Cenario("{}");
    // A folder named after the running test, emptied first, means that a file found later was
    // written by this very test. It is not created here; a test that writes into it directly must
    // create it.
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    auto& cfg = cte_.Configuracoes();
    const auto& pki = pki_t::TestPki::Shared();
    auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    // The iterator pair carries the whole binary container over, zero bytes included, which a
    // conversion from a C string would cut short. The password set next has to be the one the
    // container was built with.
    cfg.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    cfg.Certificados().SetSenha("s3nh@Cert");
    // The double shows a certificate of the test PKI, which no system store knows, so the
    // component is pointed at that PKI's own CA.
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    // State and environment together choose the section of the endpoint table: SP with
    // taHomologacao reads [CTe_SP_H].
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    cfg.Arquivos().SetPathSalvar((docs_ / "ws").string());
    cfg.Arquivos().PathCTe = (docs_ / "cte").string();
    cfg.Arquivos().SetPathSchemas(schema_sets::File("cte/v4_0"));
    // Collects every report of the component and answers whether it counts as handled. With false
    // a refused call throws; with true the same call returns false, and the tests switch the flag
    // to see both outcomes.
    cte_.OnGerarLog = [this](const std::string& l, bool& tratado) {
      log_.push_back(l);
      tratado = marcarTratado_;
    };
    // Taken last, so that Pedidos starts counting at the first request of the test body.
    inicio_ = mock_->Linhas().size();
  }

  // Replaces the whole scenario, never merges: a setting from an earlier call in the same test is
  // gone unless it is written again. It can be called between two requests to change the next
  // answer.
  void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  // Copies the log lines added since SetUp, oldest first. The result is a snapshot, so a test
  // calls it again after a further request, and back() is then the latest one.
  std::vector<std::string> Pedidos() const {
    auto l = mock_->Linhas();
    return {l.begin() + static_cast<long>(inicio_), l.end()};
  }
  // A text of a JSON line field (the double writes it with json.dumps).
  static std::string Campo(const std::string& linha, const std::string& nome) {
    // The pattern includes the blank after the colon and the opening quote, so only text values
    // are found. For a line holding "section": "SP", asking for section gives SP; a missing name
    // gives an empty string.
    const std::string k = "\"" + nome + "\": \"";
    auto p = linha.find(k);
    if (p == std::string::npos) return {};
    std::string out;
    for (p += k.size(); p < linha.size() && linha[p] != '"'; ++p) {
      // Undoes the JSON escapes that matter for XML: \n and \r become control characters and any
      // other escaped character stands for itself, so \" does not end the value. The bound check
      // keeps a backslash at the very end from reading past the line.
      if (linha[p] == '\\' && p + 1 < linha.size()) {
        ++p;
        out += linha[p] == 'n' ? '\n' : linha[p] == 'r' ? '\r' : linha[p];
      } else {
        out += linha[p];
      }
    }
    return out;
  }
  // Turns a thrown refusal into comparable text. A call that does not throw gives a marker that
  // matches no expected message, so a refusal that fails to happen breaks the comparison.
  std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  }

  // Static because SetUpTestSuite and TearDownTestSuite run without a fixture object; valid only
  // between those two calls.
  static fs::path* dir_;
  static test::MockCTe* mock_;
  fs::path docs_;
  // Built anew with the fixture, so settings, loaded documents and events do not pass from one
  // test to the next.
  TFiscCTe cte_;
  std::vector<std::string> log_;
  // Read by the log callback at the moment of each report, so a test may change it between two
  // calls.
  bool marcarTratado_ = false;
  // Number of lines the suite's log already held when this test began.
  size_t inicio_ = 0;
};
fs::path* CTeSefaz::dir_ = nullptr;
test::MockCTe* CTeSefaz::mock_ = nullptr;

// Runs the same service object twice, in operation (107) and stopped (108). The second answer must
// replace the first, and a stopped service is a plain false, not an exception.
TEST_F(CTeSefaz, StatusInOperationAndStopped) {
  auto& st = cte_.WebServices().StatusServico;
  ASSERT_TRUE(st.Executar()) << st.Msg;
  EXPECT_EQ(st.cStat, 107);
  EXPECT_EQ(cte_.Status(), stCTeIdle);
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  // The validator returns its complaints as text, so an empty result means valid. The request is
  // judged as the double received it, not as the component says it sent it.
  EXPECT_EQ(test::Validar(Campo(pedidos[0], "message"), "consStatServCTe_v4.00.xsd"), "");
  EXPECT_EQ(test::Validar(st.RetWS, "retConsStatServCTe_v4.00.xsd"), "");
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeStatusServicoV4/cteStatusServicoCT"), std::string::npos)
      << pedidos[0];

  Cenario("{\"status\": \"108\"}");
  EXPECT_FALSE(st.Executar());
  EXPECT_EQ(st.cStat, 108);
  // The service's message is the reason given by the authority, closed with CRLF.
  EXPECT_EQ(st.Msg, "Servico Paralisado Momentaneamente\r\n");
}

TEST_F(CTeSefaz, ContingencyFormsLookServicesUpUnderTheirAuthority) {
  // Normal and teContingencia stay with the issuer's own state, and the SVC forms name their
  // authority whatever the state. teDPEC depends on the state: SP, PE, MS and MT go to SVC-RS,
  // while MG, PB, RS, RO and DF go to SVC-SP.
  const struct {
    dfe::TFiscTipoEmissao forma;
    const char* uf;
    const char* secao;
  } casos[] = {
      {dfe::teNormal, "SP", "SP"},    {dfe::teContingencia, "MG", "MG"}, {dfe::teSVCAN, "SP", "SVC-AN"},
      {dfe::teSVCRS, "MG", "SVC-RS"}, {dfe::teSVCSP, "RS", "SVC-SP"},    {dfe::teDPEC, "SP", "SVC-RS"},
      {dfe::teDPEC, "PE", "SVC-RS"},  {dfe::teDPEC, "MS", "SVC-RS"},     {dfe::teDPEC, "MT", "SVC-RS"},
      {dfe::teDPEC, "MG", "SVC-SP"},  {dfe::teDPEC, "PB", "SVC-SP"},     {dfe::teDPEC, "RS", "SVC-SP"},
      {dfe::teDPEC, "RO", "SVC-SP"},  {dfe::teDPEC, "DF", "SVC-SP"},
  };
  auto& ws = cte_.Configuracoes().WebServices();
  for (const auto& k : casos) {
    // UFDoServico works from the current settings, so each row only sets state and form and needs
    // no new component.
    ws.SetUF(k.uf);
    cte_.Configuracoes().Geral().FormaEmissao = k.forma;
    EXPECT_EQ(cte_.UFDoServico(), k.secao) << k.uf << " form " << static_cast<int>(k.forma);
  }
  // The status service asks the authority of the form in use.
  ws.SetUF("SP");
  // Limited to forms whose authority has a status address in the table; SVC-SP has none, so it is
  // checked by name above and not called.
  const std::pair<dfe::TFiscTipoEmissao, const char*> chamadas[] = {
      {dfe::teSVCAN, "SVC-AN"}, {dfe::teDPEC, "SVC-RS"}, {dfe::teNormal, "SP"}};
  for (const auto& [forma, secao] : chamadas) {
    cte_.Configuracoes().Geral().FormaEmissao = forma;
    ASSERT_TRUE(cte_.WebServices().StatusServico.Executar()) << secao << ": " << cte_.WebServices().StatusServico.Msg;
    // The double's log tells which base address was reached, which proves that the form changed
    // the destination and not just the name.
    EXPECT_EQ(Campo(Pedidos().back(), "section"), secao);
  }
}

TEST_F(CTeSefaz, VersionsAndTheConsultationPageComeFromTheEndpointTable) {
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeStatusServico), "4.00");
  // Both services below are listed in the table as 3.00 only, so the document version is lowered
  // before they are looked up.
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeInutilizacao), "3.00");
  EXPECT_EQ(cte_.LerVersaoDeParams(LayCTeRetRecepcao), "3.00");
  // The page is found by the state's code whatever the version asked.
  EXPECT_EQ(cte_.GetURLConsulta(35, dfe::taHomologacao, 4.0), "https://sp.test/cte/consulta");
  // The key of the page carries no version suffix, so even version 0 finds it.
  EXPECT_EQ(cte_.GetURLConsulta(35, dfe::taHomologacao, 0), "https://sp.test/cte/consulta");
  // Code 31 leads to the MG section, which exists but lacks this key. The error has to name both
  // key and section, since that is what a user needs to correct the table.
  const std::string erro = Erro([&] { cte_.GetURLConsulta(31, dfe::taHomologacao, 4.0); });
  EXPECT_NE(erro.find("\"URL-ConsultaCTe\" não encontrada na sessão \"CTe_MG_H\""), std::string::npos) << erro;
  // Address and version lookups are local reads and send nothing.
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(CTeSefaz, VersionFourSendsOneCompressedCTeAndFilesTheProcessedForm) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  // Version 4.00 has no batch, so the request for one is overridden: a single call to the
  // synchronous reception, with no receipt to poll.
  ASSERT_TRUE(cte_.Enviar("1", false, false)) << cte_.WebServices().Enviar.Msg;  // asked for a batch
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeRecepcaoSincV4/cteRecepcao"), std::string::npos);
  // After the answer XMLOriginal and XMLAssinado hold the processed form:
  // what was sent is its signed CTe element.
  const auto ini = c.XMLAssinado.find("<CTe"), fim = c.XMLAssinado.find("</CTe>") + 6;
  // fim lies just past the closing tag, because "</CTe>" has 6 characters. The search for "<CTe"
  // is case-sensitive and so skips the "<cteProc" wrapper. The double logs the decompressed
  // message, which must equal this cut byte for byte or the signature would no longer cover what
  // was sent.
  EXPECT_EQ(Campo(pedidos[0], "unpacked"), c.XMLAssinado.substr(ini, fim - ini));
  EXPECT_EQ(c.XMLAssinado, c.XMLOriginal);
  EXPECT_EQ(test::Validar(cte_.WebServices().Enviar.RetWS, "retCTe_v4.00.xsd"), "");
  // Status 100 means authorised; the protocol from the answer is copied into the document's model
  // as well as into its XML.
  EXPECT_EQ(c.CTe().procCTe.cStat, 100);
  EXPECT_FALSE(c.CTe().procCTe.nProt.empty());
  EXPECT_TRUE(c.Confirmado());
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTe_v4.00.xsd"), "");
  // The folder is asked from the component with the model number 57, so the check follows the
  // folder settings instead of repeating their rules.
  const fs::path arquivo = fs::path(cte_.Configuracoes().Arquivos().GetPathCTe({}, "", "", 57)) / (c.NumID() + "-cte.xml");
  EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
  test::Guardar(c.NumID() + "-procCTe.xml", c.XMLOriginal);
}

// The CT-e OS is answered with retCTeOS: authorised it becomes a cteOSProc
// and its reception log names the key; rejected it keeps its XML.
TEST_F(CTeSefaz, TheCTeOSReceptionReadsItsOwnAnswer) {
  // The model decides which reception service, wrapper element and answer format are used, so it
  // is set before the document is filled and sent.
  cte_.Configuracoes().Geral().SetModeloDF(moCTeOS);
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTeOS(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1")) << cte_.WebServices().Enviar.Msg;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(Campo(pedidos[0], "soapaction").find("CTeRecepcaoOSV4/cteRecepcaoOS"), std::string::npos);
  EXPECT_EQ(c.CTe().procCTe.cStat, 100);
  // The wrapper must start directly after the XML declaration, whose "?>" is 2 characters long. If
  // both searches found nothing, npos + 2 would wrap round to 1 and still differ from npos, so the
  // check cannot pass by accident.
  EXPECT_EQ(c.XMLOriginal.find("<cteOSProc"), c.XMLOriginal.find("?>") + 2) << c.XMLOriginal.substr(0, 120);
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTeOS_v4.00.xsd"), "");
  bool logado = false;
  for (const auto& l : log_) logado = logado || l.find("chCTe: ") != std::string::npos;
  EXPECT_TRUE(logado);

  Cenario("{\"recepcao\": \"204\"}");
  // Emptying the list keeps the second send within the limit of one document; the reference c must
  // not be used after this.
  cte_.Conhecimentos().Clear();
  Conhecimento& r = cte_.Conhecimentos().Add();
  test::FillCTeOS(r.CTe());
  // Another number gives this document a key different from the authorised one.
  r.CTe().ide.nCT = 77;
  EXPECT_THROW(cte_.Enviar("2"), std::exception);
  EXPECT_EQ(cte_.WebServices().Enviar.cStat, 204);
  // The refusal stays with the service, where cStat is 204, and does not reach the document's
  // model. The batch form further down differs: there the refused document itself keeps the 204.
  EXPECT_EQ(r.CTe().procCTe.cStat, 0);
  EXPECT_EQ(r.XMLOriginal.find("cteOSProc"), std::string::npos);
}

// The signature of a signed CT-e verifies; a changed signed text does not,
// and the list reports each failure; an empty list has nothing to verify.
TEST_F(CTeSefaz, SignatureChecksOfTheList) {
  std::string erros;
  // An empty list counts as a failure with its own message, so a caller cannot mistake "nothing
  // checked" for "everything verified".
  EXPECT_FALSE(cte_.Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum CTe carregado");
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.Assinar();
  EXPECT_TRUE(c.VerificarAssinatura()) << c.ErroValidacao;
  EXPECT_TRUE(cte_.Conhecimentos().VerificarAssinatura(erros)) << erros;
  const auto p = c.XMLAssinado.find("<vTPrest>1500.00</vTPrest>");
  // Guards the replace below: with npos as position, std::string::replace would throw instead of
  // giving a readable failure.
  ASSERT_NE(p, std::string::npos);
  // The counts are the lengths of the replaced texts: 9 + 7 + 10 = 26 for the element with
  // 1500.00, and 9 + 4 + 10 = 23 for the one with 1.00. They must change together with the
  // sample's amount.
  c.XMLAssinado.replace(p, 26, "<vTPrest>1.00</vTPrest>");
  // The changed value also fails the schema check of the document.
  c.XMLAssinado.replace(c.XMLAssinado.find("<vTPrest>1.00</vTPrest>"), 23, "<vTPrest>x</vTPrest>");
  // The setting chooses the text Validar throws: off gives a heading with the document number and
  // the short alerts, on gives the complete report.
  cte_.Configuracoes().Geral().ExibirErroSchema = false;
  const std::string curta = Erro([&] { c.Validar(); });
  EXPECT_EQ(curta, "Falha na validação dos dados do Conhecimento: " + std::to_string(c.CTe().ide.nCT) + "\r\n" + c.Alertas);
  // rfind with position 0 finds a match at the very start or nothing, so comparing it with 0 is a
  // "starts with" test; the other tests use it the same way.
  EXPECT_EQ(c.ErroValidacaoCompleto.rfind(c.ErroValidacao + "\r\n", 0), 0u);
  // The 2 stands for the CRLF after the short text; anything beyond it is the detail that the
  // complete report must add.
  EXPECT_GT(c.ErroValidacaoCompleto.size(), c.ErroValidacao.size() + 2);
  cte_.Configuracoes().Geral().ExibirErroSchema = true;
  EXPECT_EQ(Erro([&] { c.Validar(); }), c.ErroValidacaoCompleto);
  EXPECT_FALSE(cte_.Conhecimentos().VerificarAssinatura(erros));
  // Only the beginning is compared, because the signature check's own wording follows after the
  // line break.
  EXPECT_EQ(erros.rfind("Falha na validação da assinatura do Conhecimento: " + std::to_string(c.CTe().ide.nCT) + "\r\n", 0),
            0u)
      << erros;
}

TEST_F(CTeSefaz, RefusalsStopBeforeSendingEvenWhenHandled) {
  // Two documents are one too many for version 4.00, whose reception takes a single CT-e per call.
  for (int i = 0; i < 2; ++i) test::FillCTe(cte_.Conhecimentos().Add().CTe());
  EXPECT_EQ(Erro([&] { cte_.Enviar("1"); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2");
  // With the report marked as handled the refusal no longer throws, yet the call must still end
  // with false and send nothing.
  marcarTratado_ = true;
  EXPECT_FALSE(cte_.Enviar("1"));
  // The service itself refuses too, and stops though the report was handled.
  EXPECT_FALSE(cte_.WebServices().Enviar.Executar());
  EXPECT_TRUE(Pedidos().empty());
  // The handled refusal is still on record: the last log line carries the limit.
  EXPECT_NE(log_.back().find("máximo de 1 CT-e"), std::string::npos);

  marcarTratado_ = false;
  cte_.Conhecimentos().Clear();
  Conhecimento& grande = cte_.Conhecimentos().Add();
  test::FillCTe(grande.CTe());
  // A fixed seed repeats the same text on each run. Random letters resist compression: 26 equally
  // likely letters hold about 4.7 bits each, so 900000 of them need roughly 529,000 bytes even
  // when packed, above 500 × 1024 = 512,000. A run of one repeated letter would shrink to almost
  // nothing and pass the limit.
  std::mt19937 gerador(7);
  std::string ruido;
  for (int i = 0; i < 900000; ++i) ruido += static_cast<char>('a' + gerador() % 26);
  // The text is put straight into XMLAssinado and the service is run directly, so the size check
  // meets exactly this content without the document being filled or signed first.
  grande.XMLAssinado = "<CTe>" + ruido + "</CTe>";
  const std::string erro = Erro([&] { cte_.WebServices().Enviar.Executar(); });
  // The message ends with the measured size, which depends on the packing, so only the fixed part
  // is compared.
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ", 0), 0u) << erro;
  EXPECT_TRUE(Pedidos().empty());
}

TEST_F(CTeSefaz, ADifferingDigestIsRefused) {
  // Makes the double answer with a digest that does not belong to the document sent.
  Cenario("{\"digest\": \"errado\"}");
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  const std::string erro = Erro([&] { cte_.Enviar("1"); });
  EXPECT_EQ(erro, "DigestValue do documento " + c.NumID() + " não confere.");
  // An authorisation for other content must not be attached: the protocol number stays empty
  // although the answer carried an authorisation.
  EXPECT_EQ(c.CTe().procCTe.nProt, "");
}

TEST_F(CTeSefaz, EveryEventGoesInACallOfItsOwn) {
  // Saving and its folder are both set, because the loop below expects each processed event to
  // exist as a file.
  cte_.Configuracoes().Arquivos().SalvarEvento = true;
  cte_.Configuracoes().Arquivos().PathEvento = (docs_ / "eventos").string();
  // The two events differ in their sequence number alone, which is enough to tell the requests,
  // the Ids and the file names apart.
  for (int seq = 1; seq <= 2; ++seq) {
    auto& e = cte_.EventoCTe().Evento.New().InfEvento;
    e.tpEvento = dfe::tePrestDesacordo;
    e.chCTe = test::kChaveCTe;
    e.CNPJ = "11222333000181";
    e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
    e.nSeqEvento = seq;
    e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  }
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  auto pedidos = Pedidos();
  // One call of the component, two requests: the events are not joined in a lot.
  ASSERT_EQ(pedidos.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const std::string msg = Campo(pedidos[i], "message");
    EXPECT_EQ(test::Validar(msg, "eventoCTe_v4.00.xsd"), "") << msg;
    // Request i carries sequence i + 1, so the events leave in list order.
    EXPECT_NE(msg.find("<nSeqEvento>" + std::to_string(i + 1) + "</nSeqEvento>"), std::string::npos);
    // The signature is checked by a tool outside the component, so a mistake shared by its signing
    // and verifying code would still show. An empty result means it verifies.
    EXPECT_EQ(test::VerificarComXmlsec(msg, "infEvento"), "");
    const auto& item = cte_.EventoCTe().Evento.GetItem(static_cast<int>(i));
    // Status 135 marks a registered event; it is stored in the item itself, so each event keeps
    // its own answer.
    EXPECT_EQ(item.RetInfEvento.cStat, 135);
    // The registered event's processed document: kept, valid and filed
    // under the event code, the key and the sequence.
    EXPECT_EQ(test::Validar(item.RetInfEvento.XML, "procEventoCTe_v4.00.xsd"), "") << item.RetInfEvento.XML;
    // The name joins the event code 610110, the 44-digit key and a three-digit sequence, giving
    // 001 and 002 here. The literal "00" in front of the number holds for sequences up to 9.
    EXPECT_EQ(fs::path(item.RetInfEvento.NomeArquivo).filename().string(),
              "610110" + std::string(test::kChaveCTe) + "00" + std::to_string(i + 1) + "-procEventoCTe.xml");
    EXPECT_TRUE(fs::exists(item.RetInfEvento.NomeArquivo));
    // ProcEventoCTe gives the same document without the XML declaration; the + 2 steps over its
    // "?>".
    EXPECT_EQ(cte_.ProcEventoCTe(item), item.RetInfEvento.XML.substr(item.RetInfEvento.XML.find("?>") + 2));
  }
  EXPECT_EQ(test::Validar(cte_.WebServices().EnvEvento.RetWS, "retEventoCTe_v4.00.xsd"), "");
  test::Guardar(std::string(test::kChaveCTe) + "-ped-desacordo.xml", Campo(pedidos[0], "message"));

  // The contingency declaration goes to the national environment.
  cte_.EventoCTe().Evento.Clear();
  // The reference points into an item of the list, so it is taken only after the list has been
  // emptied and the new item added.
  auto& epec = cte_.EventoCTe().Evento.New().InfEvento;
  epec.tpEvento = dfe::teEPEC;
  epec.chCTe = test::kChaveCTe;
  epec.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  epec.nSeqEvento = 1;
  auto& d = epec.detEvento;
  d.xJust = "Falha de comunicacao com a SEFAZ autorizadora";
  d.vTPrest = 1500;
  d.vCarga = 25000;
  d.UF = "SP";
  d.CNPJCPF = "11222333000181";
  d.UFIni = "SP";
  d.UFFim = "RJ";
  d.dhEmi = dfe::EncodeDateTime(2026, 3, 10, 10, 20, 30);
  ASSERT_TRUE(cte_.EnviarEvento(2)) << cte_.WebServices().EnvEvento.Msg;
  // The issuer is still in SP, yet the request reaches AN: this event type is looked up under the
  // national section of the table.
  EXPECT_EQ(Campo(Pedidos().back(), "section"), "AN");

  while (cte_.EventoCTe().Evento.Count() < 21) cte_.EventoCTe().Evento.New();
  // The added events are blank. That the message speaks of the count shows that the limit of 20 is
  // checked before the contents of any event.
  EXPECT_EQ(Erro([&] { cte_.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
}

TEST_F(CTeSefaz, AnEventDetailAgainstItsOwnSchemaStopsBeforeSending) {
  // Baseline for the two counts below: unchanged after the refusal, one higher after the corrected
  // event.
  const size_t antes = Pedidos().size();
  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  // The message schema takes any detail; the group's own (at least 15
  // characters of observation) does not.
  e.detEvento.xOBS = "Avaria";
  // "Avaria" has 6 characters, below the minimum of 15, so the detail schema refuses it.
  const std::string erro = Erro([&] { cte_.EnviarEvento(1); });
  EXPECT_EQ(erro.rfind("Falha na validação dos dados do Evento: ", 0), 0u) << erro;
  EXPECT_NE(erro.find("xObs"), std::string::npos) << erro;
  // The exception adds a heading to the service's own message. Its length is taken with size(), in
  // bytes, because the accented letters take two bytes each in UTF-8 and a count of visible
  // characters would cut in the wrong place.
  EXPECT_EQ(cte_.WebServices().EnvEvento.Msg, erro.substr(std::string("Falha na validação dos dados do Evento: ").size()));
  EXPECT_EQ(Pedidos().size(), antes) << "nothing reaches the authority";

  // The same event is corrected in place and sent again: a refusal leaves the list as it was and
  // does not block the next attempt.
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  EXPECT_EQ(Pedidos().size(), antes + 1);
}

TEST_F(CTeSefaz, DistributionAsksByNsuAndFilesOnlySafeNames) {
  TCTe c;
  test::FillCTe(c);
  c.procCTe.nProt = "135260000012345";
  c.procCTe.cStat = 100;
  c.procCTe.xMotivo = "Autorizado o uso do CT-e";
  c.procCTe.dhRecbto = dfe::EncodeDateTime(2026, 3, 10, 10, 21, 5);
  // The XML is written twice. The first pass works out the access key; the protocol needs that
  // key, so it is stored in the model and the second pass writes the document with a protocol that
  // names it.
  TCTeXmlWriter w(c);
  w.GerarXml();
  c.procCTe.chDFe = w.ChaveCTe();
  w.GerarXml();
  // The scenario names this file relative to the answers folder, so it has to be there before the
  // request.
  pki_t::WriteFile(*dir_ / "answers" / "proc.xml", w.Xml());
  Cenario("{\"distribuicao\": [{\"schema\": \"procCTe_v4.00.xsd\", \"file\": \"proc.xml\"}]}");
  cte_.Configuracoes().Arquivos().DownloadDFe.PathDownload = (docs_ / "down").string();
  // The CNPJ is passed with its punctuation; the request must still satisfy the schema, which is
  // checked below.
  ASSERT_TRUE(cte_.DistribuicaoDFePorUltNSU(35, "11.222.333/0001-81", "0")) << cte_.WebServices().DistribuicaoDFe.Msg;
  auto& d = cte_.WebServices().DistribuicaoDFe;
  auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string msg = Campo(pedidos[0], "message");
  // Cuts the request out of its SOAP wrapper: from the start of distDFeInt up to the closing
  // cteDadosMsg tag. The second argument of substr is a length, hence the subtraction.
  const std::string dist = msg.substr(msg.find("<distDFeInt"), msg.find("</cteDadosMsg>") - msg.find("<distDFeInt"));
  // The schema path climbs out of the cte/v4_0 folder, because the distribution schemas are kept
  // in a set of their own.
  EXPECT_EQ(test::Validar(dist, "../../cte_dist_dfe/v1_0/distDFeInt_v1.00.xsd"), "") << msg;
  EXPECT_EQ(test::Validar(d.RetWS, "../../cte_dist_dfe/v1_0/retDistDFeInt_v1.00.xsd"), "");
  ASSERT_EQ(d.ListaArqs.size(), 1u);
  // The file is named after the key found in the document, not after the name the answer gives it.
  EXPECT_EQ(d.ListaArqs[0], w.ChaveCTe() + "-cte.xml");
  EXPECT_TRUE(fs::exists(d.NomeArq)) << d.NomeArq;
  // The call's log holds the answer's status and NSU range.
  bool logado = false;
  // Status and NSU range must stand in the same log entry, so both searches are joined for each
  // line.
  for (const auto& l : log_)
    logado = logado || (l.find("Status Código: 138 \r\n") != std::string::npos &&
                        l.find("Último NSU: 000000000000001 \r\nMáximo NSU: 000000000000001 \r\n") != std::string::npos);
  EXPECT_TRUE(logado);

  ASSERT_TRUE(cte_.DistribuicaoDFePorNSU(35, "11222333000181", "1"));
  // The number is padded to the 15 digits of the layout: "1" goes out as 000000000000001.
  EXPECT_NE(Campo(Pedidos().back(), "message").find("<consNSU><NSU>000000000000001</NSU></consNSU>"),
            std::string::npos);

  // Names come only from digits of the published lengths.
  struct Caso {
    // One row per naming case. A complete 44-digit key is accepted, while a path or a key one
    // digit short (43) gives no name. An event drops its "ID" prefix and keeps 6 + 44 + 3 digits.
    // A summary (schresCTe) gets no name even with a valid key, since it is not the document.
    dfe::TSchemaDFe schema;
    const char* chave;
    const char* id;
    const char* nome;
  } casos[] = {
      {dfe::schprocCTe, test::kChaveCTe, "", "35260311222333000181570010000004561000004568-cte.xml"},
      {dfe::schprocCTe, "../../../etc/passwd", "", ""},
      {dfe::schprocCTe, "3526031122233300018157001000000456100000456", "", ""},
      {dfe::schprocEventoCTe, "", "ID11011135260311222333000181570010000004561000004568001",
       "11011135260311222333000181570010000004561000004568001-procEventoCTe.xml"},
      {dfe::schprocEventoCTe, "", "ID110111/../x", ""},
      {dfe::schresCTe, test::kChaveCTe, "", ""},
  };
  for (const auto& k : casos) {
    nfe::TdocZipCollectionItem it;
    it.schema = k.schema;
    it.resDFe.chDFe = k.chave;
    it.procEvento.Id = k.id;
    EXPECT_EQ(TDistribuicaoDFe::NomeDocumento(it), k.nome) << k.chave << k.id;
  }
}

TEST_F(CTeSefaz, DistributionByKeyIsRefusedBeforeSending) {
  // The calls are kept as functions because each row runs twice, once throwing and once with the
  // report handled.
  const struct {
    const char* caso;
    std::function<bool()> chamar;
    const char* erro;
  } casos[] = {
      {"both NSU forms with a key",
       [&] { return cte_.DistribuicaoDFe(35, "11222333000181", "0", "", test::kChaveCTe); },
       "Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e."},
      {"by CT-e key", [&] { return cte_.DistribuicaoDFePorChaveCTe(35, "11222333000181", test::kChaveCTe); },
       "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e."},
  };
  for (const auto& k : casos) {
    marcarTratado_ = false;
    EXPECT_EQ(Erro([&] { k.chamar(); }), k.erro) << k.caso;
    marcarTratado_ = true;
    EXPECT_FALSE(k.chamar()) << k.caso;
    // The log entry has the "ERRO: " prefix while the exception text comes without it, so the two
    // are compared separately.
    EXPECT_EQ(log_.back(), std::string("ERRO: ") + k.erro);
  }
  EXPECT_TRUE(Pedidos().empty());

  // Without a key both numbers go as given.
  marcarTratado_ = false;
  Cenario("{\"distribuicao\": []}");
  cte_.Configuracoes().Arquivos().DownloadDFe.PathDownload = (docs_ / "down").string();
  // With the last NSU left blank and a specific one given, the query asks for that single number,
  // 7, padded to 15 digits.
  ASSERT_TRUE(cte_.DistribuicaoDFe(35, "11222333000181", "", "7", "")) << cte_.WebServices().DistribuicaoDFe.Msg;
  const std::string msg = Campo(Pedidos().back(), "message");
  EXPECT_NE(msg.find("<consNSU><NSU>000000000000007</NSU></consNSU>"), std::string::npos) << msg;
  // The key passed in the refused calls above must not linger in the service.
  EXPECT_EQ(cte_.WebServices().DistribuicaoDFe.chCTe, "");
}

// The QR code goes into the signed document beside infCte; only the
// contingency forms sign the key with the certificate.
TEST_F(CTeSefaz, SigningAddsTheQrCodeSignedOnlyInContingencyForms) {
  // Certificate of the same company whose key was loaded in SetUp; its public half is enough to
  // check the signature in the QR code.
  const auto certificado = crypto::Certificate::FromPem(pki_t::TestPki::Shared().company().cert_pem);
  // True when the address starts with the expected text and the rest is Base64 of a SHA-1
  // signature over the 44-digit key. Comparing the signature as text would tie the test to the key
  // pair.
  auto assinaturaConfere = [&](const std::string& qr, const std::string& inicio, const std::string& chave) {
    // Comes first, since it also guarantees that the address is at least as long as the prefix;
    // substr below would otherwise throw.
    if (qr.substr(0, inicio.size()) != inicio) return false;
    const auto assinatura = crypto::Base64Decode(qr.substr(inicio.size()));
    return assinatura.has_value() && certificado.Verify(crypto::DigestAlg::SHA1, chave, *assinatura);
  };
  struct Caso {
    dfe::TFiscTipoEmissao forma;
    bool assinado;
  };
  // The two forms issued without the authority online, teFSDA and teDPEC, must sign. teSVCSP is a
  // contingency too, but the document is authorised online by another authority, so its QR code
  // stays unsigned like the normal one.
  const Caso casos[] = {{dfe::teNormal, false}, {dfe::teFSDA, true}, {dfe::teDPEC, true}, {dfe::teSVCSP, false}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(static_cast<int>(caso.forma));
    cte_.Conhecimentos().Clear();
    Conhecimento& c = cte_.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().ide.tpEmis = caso.forma;
    // A contingency document states when the contingency began and why; the normal form carries
    // neither.
    if (caso.forma != dfe::teNormal) {
      c.CTe().ide.dhCont = dfe::EncodeDateTime(2026, 3, 10, 9, 0, 0);
      c.CTe().ide.xJust = "Falha de comunicacao com a SEFAZ";
    }
    // The form is set on the document and in the settings alike, so that both agree when Assinar
    // builds the key and the QR code.
    cte_.Configuracoes().Geral().FormaEmissao = caso.forma;
    c.Assinar();
    // The Id is "CTe" followed by the key, so dropping 3 characters leaves the 44 digits.
    const std::string chave = c.CTe().infCTe.Id.substr(3);
    ASSERT_EQ(chave.size(), 44u);
    const std::string qr = c.CTe().infCTeSupl.qrCodCTe;
    // SP's address has no "?", so one is added before the first parameter; tpAmb=2 is the test
    // environment.
    const std::string esperado = "https://sp.test/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
    if (caso.assinado)
      EXPECT_TRUE(assinaturaConfere(qr, esperado + "&sign=", chave)) << qr;
    else
      EXPECT_EQ(qr, esperado);
    // The address contains "&", which plain XML text would read as the start of an entity; CDATA
    // lets it stand unchanged.
    EXPECT_NE(c.XMLAssinado.find("</infCte><infCTeSupl><qrCodCTe><![CDATA[" + qr + "]]></qrCodCTe></infCTeSupl>"),
              std::string::npos)
        << c.XMLAssinado;
    EXPECT_EQ(c.XMLOriginal, c.XMLAssinado);
    EXPECT_TRUE(c.Validar()) << c.ErroValidacao;
    // The signature refers to infCte alone, so it must verify with the QR group standing beside
    // it.
    EXPECT_EQ(test::VerificarComXmlsec(c.XMLAssinado, "infCte"), "");
  }
  // A state whose address already ends in "?" gets no second one; the older
  // contingency form (no 4.00 document carries it) signs as well.
  const std::string chave(44, '1');
  const std::string mg = "https://mg.test/cte/qrCode?chCTe=" + chave + "&tpAmb=2";
  // The key is handed over with its "CTe" prefix, as in a document's Id, while the address must
  // hold the bare digits.
  EXPECT_EQ(cte_.GetURLQRCode(31, dfe::taHomologacao, dfe::teNormal, "CTe" + chave, 4.0), mg);
  EXPECT_TRUE(assinaturaConfere(cte_.GetURLQRCode(31, dfe::taHomologacao, dfe::teContingencia, "CTe" + chave, 3.0),
                                mg + "&sign=", chave));
}

TEST_F(CTeSefaz, QueryAttachesTheProtocolAndFilesTheCTeWithItsEvents) {
  // With neither a document nor a key there is nothing to ask for, and the call is refused
  // locally.
  EXPECT_EQ(Erro([&] { cte_.Consultar(); }), "ERRO: Nenhum CT-e ou Chave Informada!");
  // 43 digits are one short of an access key. The message quotes the argument as given, prefix
  // included.
  EXPECT_EQ(Erro([&] { cte_.Consultar("CTe" + std::string(43, '3')); }),
            "Chave \"CTe" + std::string(43, '3') + "\" inválida.");
  EXPECT_TRUE(Pedidos().empty());

  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  // Kept aside because the model is wiped below, and the query must bring the same number back.
  const std::string protocolo = c.CTe().procCTe.nProt;
  // The answer brings the CT-e's events: the query files the CT-e with them.
  std::string evento = "<procEventoCTe versao=\"4.00\"><eventoCTe versao=\"4.00\"><infEvento Id=\"ID610110" +
                       c.NumID() + "001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chCTe>" +
                       c.NumID() + "</chCTe><dhEvento>2026-03-11T09:30:00-03:00</dhEvento><tpEvento>610110"
                       "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"4.00\"/></infEvento>"
                       "</eventoCTe><retEventoCTe versao=\"4.00\"><infEvento><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>"
                       "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo></infEvento>"
                       "</retEventoCTe></procEventoCTe>";
  pki_t::WriteFile(*dir_ / "answers" / "eventos.xml", evento);
  Cenario("{\"consulta_eventos\": \"eventos.xml\"}");
  c.XMLOriginal = c.XMLAssinado;  // as loaded before its protocol
  // Emptying the protocol ensures that whatever is found there afterwards came from the query and
  // not from the earlier send.
  c.CTe().procCTe = nfe::TProcDFe();
  ASSERT_TRUE(cte_.Consultar());
  // A reference to the live service, not a copy: after the second query below the same name shows
  // the new answer.
  const auto& q = cte_.WebServices().Consulta;
  EXPECT_EQ(q.cStat, 100);
  EXPECT_EQ(q.Protocolo, protocolo);
  EXPECT_EQ(test::Validar(Campo(Pedidos().back(), "message"), "consSitCTe_v4.00.xsd"), "");
  EXPECT_EQ(c.CTe().procCTe.nProt, protocolo);
  EXPECT_EQ(test::Validar(c.XMLOriginal, "procCTe_v4.00.xsd"), "");
  // The combined document opens with the processed CT-e and continues with its events, each in a
  // procEventoCTe wrapper, all inside one CTeDFe element.
  EXPECT_EQ(q.RetCTeDFe.rfind("<CTeDFe><procCTe versao=\"4.00\"><CTe xmlns=", 0), 0u) << q.RetCTeDFe.substr(0, 80);
  EXPECT_NE(q.RetCTeDFe.find("</protCTe></procCTe><procEventoCTe versao=\"4.00\"><procEventoCTe"), std::string::npos);
  // The combined file is written next to the CT-e's own file, so its folder is taken from there.
  const fs::path pasta = fs::path(c.NomeArq).parent_path();
  EXPECT_NE(LerArquivo((pasta / (c.NumID() + "-CTeDFe.xml")).string()).find(q.RetCTeDFe), std::string::npos);
  EXPECT_EQ(LerArquivo(c.NomeArq), c.XMLOriginal);

  // Unknown to the authority: false inside, the list untouched; a key given
  // empties the list first.
  Cenario("{\"consulta\": {\"" + c.NumID() + "\": \"217\"}}");
  // True means that the query itself was answered, not that the CT-e exists: the status inside is
  // 217.
  ASSERT_TRUE(cte_.Consultar(c.NumID()));
  EXPECT_EQ(q.cStat, 217);
  // The key given as argument replaced the list, so the reference c is no longer valid from here
  // on.
  EXPECT_EQ(cte_.Conhecimentos().Count(), 0);
}

TEST_F(CTeSefaz, CancellationTakesTheProtocolFromTheQuery) {
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  ASSERT_TRUE(cte_.Enviar("1"));
  ASSERT_TRUE(cte_.Cancelamento("Conhecimento emitido com erro de valor", 3));
  const auto pedidos = Pedidos();
  ASSERT_GE(pedidos.size(), 3u);
  // Reception, query and event follow one another, so the query is the last request but one.
  // Cancelling asks for the current state first and takes the protocol number from that answer.
  EXPECT_EQ(Campo(pedidos[pedidos.size() - 2], "service"), "consulta");
  const std::string msg = Campo(pedidos.back(), "message");
  EXPECT_EQ(test::Validar(msg, "eventoCTe_v4.00.xsd"), "") << msg;
  EXPECT_NE(msg.find("<nProt>" + c.CTe().procCTe.nProt + "</nProt>"), std::string::npos) << msg;
  const auto& ev = cte_.EventoCTe().Evento.GetItem(0);
  // The Id joins "ID", the cancellation code 110111, the 44-digit key and the sequence 001.
  EXPECT_EQ(ev.InfEvento.Id, "ID110111" + c.NumID() + "001");
  EXPECT_EQ(ev.RetInfEvento.cStat, 135);

  // A CT-e the authority does not know is not cancelled: the query's reason.
  Cenario("{\"consulta\": {\"" + c.NumID() + "\": \"217\"}}");
  // The refusal of the query becomes the error text of the cancellation, so the caller learns why
  // nothing was cancelled.
  EXPECT_EQ(Erro([&] { cte_.Cancelamento("Conhecimento emitido com erro de valor"); }),
            "Rejeicao: CT-e nao consta na base de dados da SEFAZ");
  cte_.Conhecimentos().Clear();
  EXPECT_EQ(Erro([&] { cte_.Cancelamento("Conhecimento emitido com erro de valor"); }), "ERRO: Nenhum CT-e Informado!");
}

// Covers the older flow: the batch returns a receipt, the receipt is polled until the batch is
// processed, and each document then gets its own result. One is accepted and one refused, so
// success has to be kept per document.
TEST_F(CTeSefaz, ABatchBelowFourPollsItsReceiptAndKeepsWhatWasConfirmed) {
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  // The first poll is told that the batch is still in process (105), the second that it is done
  // (104). The protocols are given in the order of the documents: 100 for the first, 204 for the
  // second.
  Cenario("{\"retrecepcao\": [\"105\", \"104\"], \"protocolos\": [\"100\", \"204\"]}");
  std::vector<unsigned> esperas;
  // The wait between polls is a replaceable function shared by the whole process. The old one is
  // kept so that it can be put back.
  auto antes = nfe::EsperaConsultaRecibo();
  // Records the requested wait instead of sleeping, which keeps the test fast and makes the
  // interval visible.
  nfe::EsperaConsultaRecibo() = [&](unsigned ms) { esperas.push_back(ms); };
  // 500 goes in, yet the recorded wait is 1000 ms: a shorter interval is not taken as given.
  cte_.Configuracoes().WebServices().SetIntervaloTentativas(500);
  cte_.Configuracoes().WebServices().AguardarConsultaRet = 0;
  for (int i = 0; i < 2; ++i) {
    Conhecimento& c = cte_.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().infCTe.versao = 3.0;
    // The numbers 456 and 457 tell the documents apart; the second one appears in the refusal text
    // below.
    c.CTe().ide.nCT = 456 + i;
  }
  auto& ws = cte_.WebServices();
  const bool ok = ws.Envia("7", false);
  // Put back before the first assertion, because a failed ASSERT leaves the test at once and the
  // hook would go on pointing at the local esperas.
  nfe::EsperaConsultaRecibo() = antes;
  ASSERT_TRUE(ok) << ws.Retorno.Msg;
  const auto pedidos = Pedidos();
  ASSERT_EQ(pedidos.size(), 3u);  // the batch, then two polls 1000 ms apart
  EXPECT_EQ(Campo(pedidos[0], "service"), "lote");
  EXPECT_EQ(Campo(pedidos[0], "message").rfind(
                "<enviCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\"><idLote>7</idLote><CTe", 0),
            0u);
  // The receipt from the batch answer is the one the polls must carry, as the third request shows.
  EXPECT_EQ(ws.Enviar.Recibo, "351000000000001");
  EXPECT_EQ(Campo(pedidos[2], "message"), "<consReciCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
                                          "<tpAmb>2</tpAmb><nRec>351000000000001</nRec></consReciCTe>");
  // One entry for two polls: the wait lies between them, with none before the first.
  EXPECT_EQ(esperas, (std::vector<unsigned>{1000}));
  Conhecimento& aceito = cte_.Conhecimentos().Items(0);
  Conhecimento& recusado = cte_.Conhecimentos().Items(1);
  EXPECT_TRUE(aceito.Confirmado());
  EXPECT_NE(aceito.XMLOriginal.find("<cteProc"), std::string::npos);
  EXPECT_TRUE(fs::exists(aceito.NomeArq));
  // The refused document keeps its status for the caller to read but stays without the processed
  // wrapper, so it can be corrected and sent again.
  EXPECT_EQ(recusado.cStat(), 204);
  EXPECT_EQ(recusado.XMLOriginal.find("<cteProc"), std::string::npos);
  // Each refused document is listed as number->status-reason, after a heading.
  EXPECT_NE(ws.Retorno.Msg.find("Conhecimento(s) não confirmados:\r\n457->204-Rejeicao: Duplicidade de CT-e\r\n"),
            std::string::npos)
      << ws.Retorno.Msg;

  // Clearing the service withdraws the refusal of its last answer; a
  // checked protocol survives the Clear and the next poll.
  ws.Retorno.Clear();
  EXPECT_EQ(aceito.cStat(), 100);
  EXPECT_EQ(recusado.cStat(), 0);
  EXPECT_TRUE(recusado.CTe().procCTe.xMotivo.empty());
  // From here on the batch never finishes, and with a single attempt allowed the service must give
  // up with false.
  Cenario("{\"retrecepcao\": [\"105\"]}");
  cte_.Configuracoes().WebServices().SetTentativas(1);
  nfe::EsperaConsultaRecibo() = [](unsigned) {};
  EXPECT_FALSE(ws.Retorno.Executar());
  nfe::EsperaConsultaRecibo() = antes;
  // The accepted document is untouched by a poll that brought no result, so a failed repeat cannot
  // undo an authorisation.
  EXPECT_EQ(aceito.cStat(), 100);
  EXPECT_FALSE(aceito.CTe().procCTe.nProt.empty());
  EXPECT_EQ(recusado.cStat(), 0);

  // The receipt on its own reads the answer and changes no CT-e.
  Cenario("{}");
  // Copy for the comparison below, since the document itself is what might change.
  const std::string xml = aceito.XMLOriginal;
  ws.Recibo.Recibo = "351000000000001";
  ASSERT_TRUE(ws.Recibo.Executar());
  EXPECT_EQ(ws.Recibo.cStat, 104);
  EXPECT_EQ(aceito.XMLOriginal, xml);
  EXPECT_EQ(recusado.cStat(), 0);
}

// Voiding exists below version 4.00 only. Local refusals come first, then a complete call, then
// the case where the range was already voided.
TEST_F(CTeSefaz, VoidingBelowFourOnlyAndItsProcessedDocument) {
  auto& ws = cte_.WebServices();
  EXPECT_EQ(Erro([&] { cte_.Inutilizar("11222333000181", "Falha na sequencia de numeracao", 26, 1, 10, 12); }),
            "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
  EXPECT_TRUE(Pedidos().empty());
  cte_.Configuracoes().Geral().VersaoDF = ve300;
  // Each row breaks one rule. The first CNPJ has a wrong final check digit (82 for 81). The last
  // reason has 15 characters with its outer blanks but 13 without them, so it is refused only
  // because it is trimmed before counting.
  const struct {
    std::string cnpj, justificativa, erro;
  } recusas[] = {
      {"11222333000182", "Falha na sequencia de numeracao", "CNPJ: 11222333000182, inválido."},
      {"11222333000181", "   ", "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico"},
      {"11.222.333/0001-81", " 14 caracteres ",
       "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"},
  };
  for (const auto& r : recusas)
    EXPECT_EQ(Erro([&] { cte_.Inutilizar(r.cnpj, r.justificativa, 26, 1, 10, 12); }), r.erro) << r.justificativa;
  EXPECT_TRUE(Pedidos().empty());

  // Year 26, series 1 and the range 10 to 12, with the CNPJ punctuated to show that its marks are
  // removed.
  ASSERT_TRUE(cte_.Inutilizar("11.222.333/0001-81", "Falha na sequencia de numeracao", 26, 1, 10, 12));
  auto& inu = ws.Inutilizacao;
  // Fields in order after "ID": state 35, year 26, the 14-digit CNPJ, model 57, series 001, first
  // number 000000010 and last number 000000012.
  EXPECT_EQ(inu.ID, "ID35261122233300018157001000000010000000012");
  EXPECT_EQ(test::VerificarComXmlsec(Campo(Pedidos().back(), "message"), "infInut"), "");
  EXPECT_EQ(inu.XML_procInutCTe.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe versao=\"3.00\" "
                                      "xmlns=\"http://www.portalfiscal.inf.br/cte\"><inutCTe",
                                      0),
            0u);
  // The file takes the same digits without the "ID" prefix.
  EXPECT_EQ(fs::path(inu.NomeArquivo).filename().string(), "35261122233300018157001000000010000000012-procInutCTe.xml");
  EXPECT_TRUE(fs::exists(inu.NomeArquivo));
  // Already voided (682): the document is written, the call still fails.
  Cenario("{\"inutilizacao\": \"682\"}");
  // The file of the first call is removed, so that finding it again proves the failed call wrote
  // it.
  fs::remove(inu.NomeArquivo);
  EXPECT_NE(Erro([&] { cte_.Inutilizar("11222333000181", "Falha na sequencia de numeracao", 26, 1, 10, 12); })
                .find("Numero ja inutilizado"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(inu.NomeArquivo));
}

TEST_F(CTeSefaz, RegistryQueryAndItsMatoGrossoForm) {
  auto& cad = cte_.WebServices().ConsultaCadastro;
  cad.UF = "SP";
  cad.SetIE("110042490114");
  // A query takes one search field, so setting the CNPJ clears the state registration set just
  // before.
  cad.SetCNPJ("11222333000181");
  EXPECT_TRUE(cad.IE().empty());
  ASSERT_TRUE(cad.Executar()) << cad.Msg;
  EXPECT_EQ(cad.cStat, 111);
  ASSERT_EQ(cad.RetConsCad.InfCad.size(), 1u);
  EXPECT_EQ(cad.RetConsCad.InfCad[0].xNome, "TRANSPORTADORA TESTE LTDA");
  EXPECT_EQ(Campo(Pedidos().back(), "section"), "SP");
  EXPECT_EQ(cad.EnvelopeSoap.find("Header"), std::string::npos);

  // MT expects a different body: the request sits in an nfeDadosMsg element with no namespace of
  // its own.
  cad.UF = "MT";
  ASSERT_TRUE(cad.Executar()) << cad.Msg;
  EXPECT_NE(cad.EnvelopeSoap.find("\"><nfeDadosMsg><ConsCad"), std::string::npos) << cad.EnvelopeSoap;
  // The element name is changed for the MT call alone; if it stayed changed, later calls of this
  // object would use it too.
  EXPECT_EQ(cad.BodyElement, "cteDadosMsg") << "the body element is put back";
}

TEST_F(CTeSefaz, GenericSenderGoesOnlyToAnAddressOfTheEndpointTable) {
  auto& s = cte_.WebServices().EnvioWebService;
  // Serves both as the SOAP action and as the namespace of the body element, as the envelope check
  // below shows.
  const std::string acao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
  s.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>";
  s.SoapActionEnvio = acao;
  // Equal to the status address in the endpoint table, which is the condition for the call to go
  // out.
  s.URLEnvio = mock_->Url("/SP") + "/status";
  ASSERT_TRUE(s.Executar()) << s.Msg;
  EXPECT_EQ(s.RetWS.rfind("<cteStatusServicoCTResult", 0), 0u) << s.RetWS;
  EXPECT_NE(s.EnvelopeSoap.find("<cteDadosMsg xmlns=\"" + acao + "\">" + s.XMLEnvio), std::string::npos);
  EXPECT_EQ(Pedidos().size(), 1u);
  // Three near misses: a listed address with a longer path, another host with the same path, and
  // an address that stands in the table as a QR page rather than a service. The match is therefore
  // on the whole address and on service entries.
  for (const std::string& url : {mock_->Url("/SP") + "/status/x", std::string("https://127.0.0.2:1/SP/status"),
                                 std::string("https://sp.test/cte/qrCode")}) {
    s.URLEnvio = url;
    EXPECT_NE(Erro([&] { s.Executar(); }).find("URL não definida para: TCTeEnvioWebService"), std::string::npos);
  }
  // Still the single request from before the loop.
  EXPECT_EQ(Pedidos().size(), 1u);
}

// A plain SMTP server on loopback and a mail component pointed at it.
struct Correio {
  // servidor is declared before mail and so is built first; its port is then known when the body
  // fills in the mail settings.
  explicit Correio(const char* pasta) : servidor(Opcoes(pasta)), mail(nullptr, "DIZiRare1") {
    mail.Host = "127.0.0.1";
    mail.Port = std::to_string(servidor.port());
    mail.From = "cte@abc.com.br";
  }
  // Static, because it is called in the initialiser list before the object is complete. The server
  // speaks without encryption, so the test needs no certificate for mail.
  static net::testing::SmtpTestOptions Opcoes(const char* pasta) {
    net::testing::SmtpTestOptions o;
    o.mode = "plain";
    o.require_tls = false;
    o.out = net::testing::MailOutDir(pasta);
    return o;
  }
  net::testing::SmtpTestServer servidor;
  dfe::TDIZiRareSMTP mail;
};

TEST_F(CTeSefaz, MailCarriesTheCTeThroughTheSmtpServer) {
  Correio correio("cte-mail");
  auto& servidor = correio.servidor;
  auto& mail = correio.mail;
  Conhecimento& c = cte_.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.GerarXML();
  // Without a linked mail component the call fails before any connection is tried.
  EXPECT_EQ(Erro([&] { c.EnviarEmail("cliente@x.com", "CT-e 456"); }), "Componente DIZiRare não associado");
  // The component keeps a plain pointer to a local object, and cte_ outlives the test body, so the
  // link is removed again after sending.
  cte_.SetMAIL(&mail);
  std::vector<TStatusFiscCTe> estados;
  cte_.OnStatusChange = [&] { estados.push_back(cte_.Status()); };
  c.EnviarEmail("cliente@x.com", "CT-e 456");
  cte_.SetMAIL(nullptr);
  // The status moves to mailing and returns to idle, one notification for each change.
  EXPECT_EQ(estados, (std::vector<TStatusFiscCTe>{stCTeEmail, stCTeIdle}));
  const auto msgs = servidor.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "CT-e 456");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], c.NumID() + "-cte.xml");
  // The attachment has to match byte for byte, since a changed character would break a signed
  // document.
  EXPECT_EQ(*crypto::Base64Decode(msgs[0]["attachments"][0]["data"].get<std::string>()), c.XMLOriginal);
}

// A print that writes the event's PDF where a layout would.
class DactePdf : public TFiscCTeDACTEClass {
 public:
  // Fixed content shared by the writer and the test, so the attachment can be compared exactly.
  static inline const std::string kPdf = report::testing::MinimalPdf("evento");
  explicit DactePdf(fs::path pasta) : FPasta(std::move(pasta)) {}
  // Setting ArquivoPDF is the essential part: the mail code learns from it which file to attach.
  // The document argument is not needed here.
  void ImprimirEVENTOPDF(Conhecimento*) override {
    ArquivoPDF = (FPasta / "evento.pdf").string();
    pki_t::WriteFile(ArquivoPDF, kPdf);
  }

 private:
  fs::path FPasta;
};

TEST_F(CTeSefaz, EventMailCarriesTheLotXmlAndTheEventPdf) {
  auto& e = cte_.EventoCTe().Evento.New().InfEvento;
  e.tpEvento = dfe::tePrestDesacordo;
  e.chCTe = test::kChaveCTe;
  e.CNPJ = "11222333000181";
  e.SetcOrgao(35);
  e.dhEvento = dfe::EncodeDateTime(2026, 3, 11, 9, 30, 0);
  e.nSeqEvento = 1;
  e.detEvento.xOBS = "Mercadoria entregue com avaria total";

  // The stream is emptied and gets the lot, generated when there is none.
  std::string stream = "antes";
  // The old content "antes" must vanish: the stream is replaced, not extended.
  ASSERT_TRUE(cte_.GravarStream(stream));
  EXPECT_EQ(stream, cte_.EventoCTe().XmlEnvio);
  EXPECT_NE(stream.find("<infEvento Id=\"ID610110" + std::string(test::kChaveCTe) + "001\""), std::string::npos)
      << stream;
  // An existing lot is passed on as it stands and not generated again, even when it no longer
  // matches the events.
  cte_.EventoCTe().XmlEnvio = "<eventoCTe/>";
  ASSERT_TRUE(cte_.GravarStream(stream));
  EXPECT_EQ(stream, "<eventoCTe/>");
  // Drops the stand-alone text so that the mail below generates the real lot.
  cte_.EventoCTe().XmlEnvio.clear();

  Correio correio("cte-event-mail");
  auto& servidor = correio.servidor;
  auto& mail = correio.mail;
  cte_.SetMAIL(&mail);
  // The PDF is part of this mail, so a missing print stops it before the server is contacted.
  EXPECT_EQ(Erro([&] { cte_.EnviarEmailEvento("cliente@x.com", "Evento"); }), "Componente DACTE não associado.");
  EXPECT_TRUE(servidor.Messages().empty());

  // SetUp removed this folder, and both the print and the note are written into it directly.
  fs::create_directories(docs_);
  DactePdf dacte(docs_);
  cte_.SetDACTE(&dacte);
  pki_t::WriteFile(docs_ / "nota.txt", "anexo do cliente");
  TStrings anexos;
  anexos.Add((docs_ / "nota.txt").string());
  cte_.EnviarEmailEvento("cliente@x.com", "Evento", nullptr, nullptr, &anexos);
  // Both links are cleared as soon as the mail is out, because correio and dacte are locals that
  // are destroyed before the component.
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  EXPECT_EQ(anexos.Count(), 1) << "the caller's list is not changed";
  const auto msgs = servidor.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  // Keyed by file name, so the test does not depend on the order of the attachments.
  std::map<std::string, std::string> recebidos;
  for (const auto& a : msgs[0]["attachments"])
    recebidos[a["name"].get<std::string>()] = *crypto::Base64Decode(a["data"].get<std::string>());
  const std::string xml = "610110" + std::string(test::kChaveCTe) + "001-procEventoCTe.xml";
  ASSERT_EQ(recebidos.size(), 3u);
  // Before sending there is no answer to join, so the file holds the lot itself under the name of
  // the processed event.
  EXPECT_EQ(recebidos[xml], cte_.EventoCTe().XmlEnvio);
  EXPECT_EQ(recebidos["evento.pdf"], DactePdf::kPdf);
  EXPECT_EQ(recebidos["nota.txt"], "anexo do cliente");

  // Once sent, the file is the processed event: the signed event the
  // service sent, with its answer.
  ASSERT_TRUE(cte_.EnviarEvento(1)) << cte_.WebServices().EnvEvento.Msg;
  cte_.SetMAIL(&mail);
  cte_.SetDACTE(&dacte);
  cte_.EnviarEmailEvento("cliente@x.com", "Evento");
  cte_.SetMAIL(nullptr);
  cte_.SetDACTE(nullptr);
  const auto depois = servidor.Messages();
  // The server keeps its messages, so the second mail is at index 1.
  ASSERT_EQ(depois.size(), 2u);
  std::string proc;
  for (const auto& a : depois[1]["attachments"])
    if (a["name"].get<std::string>() == xml) proc = *crypto::Base64Decode(a["data"].get<std::string>());
  ASSERT_EQ(proc.rfind("<procEventoCTe", 0), 0u) << proc;
  EXPECT_NE(proc.find("<Signature"), std::string::npos) << proc;
  EXPECT_NE(proc.find("<retEventoCTe"), std::string::npos) << proc;
  test::Guardar(std::string(test::kChaveCTe) + "-procEventoCTe.xml", proc);
  EXPECT_EQ(test::Validar(proc, "procEventoCTe_v4.00.xsd"), "");
  EXPECT_EQ(test::VerificarComXmlsec(proc, "infEvento"), "");
}

TEST(CTeComponente, SchemaOfATextAndTheSchemaFiles) {
  // A plain test has no fixture SetUp, so it checks for the schema files itself.
  if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
  TFiscCTe cte;
  cte.Configuracoes().Arquivos().SetPathSchemas(schema_sets::File("cte/v4_0"));
  // The text is recognised by its elements, not by validation: the fragments are not even closed.
  // For events the code decides; blanks around it are ignored, and the outer eventoCTe element may
  // be missing.
  const struct {
    TModeloCTe modelo;
    const char* xml;
    TSchemaCTe schema;
  } casos[] = {
      {moCTe, "<CTe><infCte Id=\"CTe1\">", schCTe},
      {moCTeOS, "<CTeOS><infCte>", schCTeOS},
      {moGTVe, "<GTVe><infCte>", schGTVe},
      {moCTeSimp, "<CTeSimp><infCte>", schCTeSimp},
      {moCTe, "<inutCTe><infInut Id=\"ID1\">", schInutCTe},
      {moCTe, "<eventoCTe><infEvento><tpEvento> 110111 </tpEvento>", schEventoCTe},
      {moCTe, "<infEvento><tpEvento>211111</tpEvento>", schEventoCTe},
      {moCTe, "<infEvento><tpEvento>110190</tpEvento>", schErro},  // failed delivery: not in the list
      {moCTe, "<infEvento><tpEvento>110112</tpEvento>", schErro},  // no CT-e event
      {moCTe, "<infEvento>", schErro},
      {moCTe, "<consSitCTe>", schErro},
  };
  for (const auto& k : casos) {
    cte.Configuracoes().Geral().SetModeloDF(k.modelo);
    EXPECT_EQ(cte.IdentificaSchema(k.xml), k.schema) << k.xml;
  }
  // The modal group is found by the first element inside infModal; the same element outside that
  // group, or an unknown one inside it, gives schErro.
  const struct {
    const char* xml;
    TSchemaCTe schema;
  } modais[] = {
      {"<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", schcteModalRodoviario},
      {"<infModal versaoModal=\"4.00\"><rodoOS><TAF>1</TAF></rodoOS></infModal>", schcteModalRodoviarioOS},
      {"<infModal><aquav></aquav></infModal>", schcteModalAquaviario},
      {"<infModal><multimodal></multimodal></infModal>", schcteMultiModal},
      {"<rodo></rodo>", schErro},  // outside the modal group
      {"<infModal><trem/></infModal>", schErro},
  };
  for (const auto& k : modais) EXPECT_EQ(cte.IdentificaSchemaModal(k.xml), k.schema) << k.xml;
  EXPECT_EQ(cte.IdentificaSchemaEvento("<infEvento><tpEvento>110111</tpEvento>"), schErro);

  // The folder may come back with or without a final slash, so one is added only when it is
  // missing.
  std::string pasta = cte.Configuracoes().Arquivos().PathSchemas();
  if (pasta.back() != '/') pasta += '/';
  EXPECT_EQ(cte.GerarNomeArqSchemaModal(modais[0].xml, 4.0), pasta + "cteModalRodoviario_v4.00.xsd");
  // Version 0 cannot name a file, so the answer is empty rather than a path that does not exist.
  EXPECT_EQ(cte.GerarNomeArqSchemaModal(modais[0].xml, 0), "");
  EXPECT_EQ(cte.GerarNomeArqSchemaEvento(schevPrestDesacordo, 4.0), pasta + "evPrestDesacordo_v4.00.xsd");
  EXPECT_EQ(cte.GerarNomeArqSchemaEvento(schevPrestDesacordo, 0), "");
  // The request schema: the published file of that version, or the highest below.
  const std::string status = cte.GerarNomeArqSchema(LayCTeStatusServico, 4.0);
  EXPECT_EQ(fs::path(status).filename().string(), "consStatServCTe_v4.00.xsd");
  EXPECT_TRUE(fs::exists(status)) << status;
  // No file is published for 4.5, so the search falls back to the next lower version, 4.00.
  EXPECT_EQ(fs::path(cte.GerarNomeArqSchema(LayCTeStatusServico, 4.5)).filename().string(),
            "consStatServCTe_v4.00.xsd");
  // The QR address is a layout without a request message, hence without a schema.
  EXPECT_EQ(cte.GerarNomeArqSchema(LayCTeURLQRCode, 4.0), "");
}

TEST(CTeComponente, RegistryQueryHandsItsVersionAndMethodToAnIntegrator) {
  // The using declarations make the parameter step callable from the test and take over the base
  // constructors; behaviour is unchanged.
  struct Cadastro : TCTeConsultaCadastro {
    using TCTeConsultaCadastro::DefinirParamsIntegrador;
    using TCTeConsultaCadastro::TCTeConsultaCadastro;
  };
  dfe::TFiscIntegrador integrador;
  TFiscCTe cte;
  Cadastro cad(cte);
  cad.VersaoServico = "4.00";
  // A leftover from an earlier call. The count of 1 below shows that the list is emptied before
  // the new parameter is set.
  integrador.Parametros.SetValue("dados", "anterior");
  cad.DefinirParamsIntegrador();  // none linked: nothing to hand over
  EXPECT_EQ(integrador.NomeMetodo, "");
  cte.SetIntegrador(&integrador);
  cad.DefinirParamsIntegrador();
  EXPECT_EQ(integrador.NomeMetodo, "CadConsultaCadastro2Soap12");
  EXPECT_EQ(integrador.Parametros.Count(), 1);
  EXPECT_EQ(integrador.Parametros.Values("versaoDados"), "4.00");
  cte.SetIntegrador(nullptr);
}

TEST(CTeComponente, InsertPlacesAPresetCTeAndSetItemCopiesAnother) {
  TFiscCTe cte;
  auto& lista = cte.Conhecimentos();
  EXPECT_EQ(&lista.FiscCTe(), &cte);
  Conhecimento& primeiro = lista.Add();
  test::FillCTe(primeiro.CTe());
  primeiro.CTe().ide.nCT = 111;
  primeiro.GerarXML();
  primeiro.NomeArq = "/tmp/primeiro-cte.xml";

  // Inserting at 0 moves the existing document to index 1 without changing it.
  Conhecimento& inserido = lista.Insert(0);
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(&lista.Items(0), &inserido);
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  EXPECT_EQ(inserido.CTe().ide.verProc, "FiscCTe");  // the settings' preset, not a copy
  EXPECT_EQ(inserido.CTe().ide.nCT, 0);
  EXPECT_TRUE(inserido.XMLOriginal.empty());
  EXPECT_EQ(&lista.Insert(2), &lista.Items(2));  // at Count: appended
  // The list now holds 3 items, so 3 would be the last valid place to insert; 4 and -1 lie outside
  // and must leave the list as it is.
  EXPECT_THROW(lista.Insert(4), std::out_of_range);
  EXPECT_THROW(lista.Insert(-1), std::out_of_range);
  EXPECT_EQ(lista.Count(), 3);

  lista.SetItem(0, lista.Items(1));
  const Conhecimento& copia = lista.Items(0);
  EXPECT_EQ(copia.CTe().ide.nCT, 111);
  EXPECT_EQ(copia.XMLOriginal, lista.Items(1).XMLOriginal);
  EXPECT_EQ(copia.NomeArq, "/tmp/primeiro-cte.xml");
  EXPECT_EQ(copia.NumID(), lista.Items(1).NumID());
  // Changing the copy must not reach its source, or two list entries would share one model.
  lista.Items(0).CTe().ide.nCT = 222;  // a copy, not the same document
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  lista.SetItem(1, lista.Items(1));  // onto itself: unchanged
  EXPECT_EQ(lista.Items(1).CTe().ide.nCT, 111);
  // Index 3 equals Count: valid for Insert, which appends there, but not for SetItem, which needs
  // an existing item.
  EXPECT_THROW(lista.SetItem(3, lista.Items(1)), std::out_of_range);
  EXPECT_THROW(lista.SetItem(-1, lista.Items(1)), std::out_of_range);
}

TEST(CTeComponente, BusinessRulesRunOverTheWrittenDocument) {
  test::FusosDosEstados();
  // Each row changes one thing in an otherwise valid sample and names the start of the rule that
  // must fail. The changes before and after GerarXML differ on purpose: written first, the XML and
  // its key no longer follow the model. Series 889 and 890 mark the two sides of the limit, and
  // the RJ city code starts with 33 while the document is issued in 35.
  const struct {
    const char* caso;
    std::function<void(Conhecimento&)> mudar;
    const char* linha;  // nullptr: every rule passes
  } casos[] = {
      {"series 889", [](Conhecimento& c) { c.CTe().ide.serie = 889; }, nullptr},
      {"series 890", [](Conhecimento& c) { c.CTe().ide.serie = 890; }, "503-Rejeição: Série utilizada fora"},
      {"production", [](Conhecimento& c) { c.CTe().ide.tpAmb = dfe::taProducao; }, "252-Rejeição: Ambiente informado"},
      {"issuer in RJ", [](Conhecimento& c) { c.CTe().emit.enderEmit.cMun = 3304557; }, "226-Rejeição: Código da UF"},
      {"code equal to the number", [](Conhecimento& c) { c.CTe().ide.cCT = c.CTe().ide.nCT; }, "897-Rejeição: Código"},
      // Code 0 is drawn when the document is written, by the rules or before them.
      {"code 0 drawn by the rules", [](Conhecimento& c) { c.CTe().ide.cCT = 0; }, nullptr},
      {"code 0 drawn when written",
       [](Conhecimento& c) {
         c.CTe().ide.cCT = 0;
         c.GerarXML();
       },
       nullptr},
      // The rules read the model: one changed after writing is not redrawn.
      {"code set to 0 after writing",
       [](Conhecimento& c) {
         c.GerarXML();
         c.CTe().ide.cCT = 0;
       },
       "897-Rejeição: Código"},
      {"number changed after writing",
       [](Conhecimento& c) {
         c.GerarXML();
         c.CTe().ide.nCT = 999;
       },
       "502-Rejeição: Erro na Chave de Acesso"},
  };
  for (const auto& k : casos) {
    // A new component per row, so no document or setting from an earlier case takes part.
    TFiscCTe cte;
    cte.Configuracoes().WebServices().SetUF("SP");
    cte.Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
    Conhecimento& c = cte.Conhecimentos().Add();
    test::FillCTe(c.CTe());
    c.CTe().ide.cCT = 40517293;  // the sample's 12345678 is a sequence, which rule 897 refuses
    // Runs after the code has been set, so that a row may override it.
    k.mudar(c);
    std::string erros;
    // The result must be true exactly when the row expects no failure.
    EXPECT_EQ(cte.Conhecimentos().ValidarRegrasdeNegocios(erros), k.linha == nullptr) << k.caso << ": " << erros;
    if (k.linha) {
      EXPECT_EQ(c.ErroRegrasdeNegocios.rfind("Erro(s) nas Regras de negócios do Conhecimento: " +
                                                 std::to_string(c.CTe().ide.nCT) + "\r\n",
                                             0),
                0u)
          << k.caso;
      EXPECT_NE(c.ErroRegrasdeNegocios.find(k.linha), std::string::npos) << k.caso << ": " << c.ErroRegrasdeNegocios;
    } else {
      EXPECT_EQ(c.ErroRegrasdeNegocios, "") << k.caso;
    }
  }

  // A drawn code travels with the document: read back, the rules pass too.
  TFiscCTe emissor, leitor;
  // Two separate components with equal settings, so the reader can know the drawn code only from
  // the XML.
  for (TFiscCTe* cte : {&emissor, &leitor}) {
    cte->Configuracoes().WebServices().SetUF("SP");
    cte->Configuracoes().WebServices().Ambiente = dfe::taHomologacao;
  }
  Conhecimento& c = emissor.Conhecimentos().Add();
  test::FillCTe(c.CTe());
  c.CTe().ide.cCT = 0;
  c.GerarXML();
  // Zero stands for "not drawn yet", so writing the document must replace it in the model too.
  ASSERT_NE(c.CTe().ide.cCT, 0);
  ASSERT_TRUE(leitor.Conhecimentos().LoadFromString(c.XMLOriginal));
  std::string erros;
  EXPECT_TRUE(leitor.Conhecimentos().ValidarRegrasdeNegocios(erros)) << erros;
  EXPECT_EQ(leitor.Conhecimentos().Items(0).CTe().ide.cCT, c.CTe().ide.cCT);
}

TEST(CTeComponente, DactePrintsOnlyWhenLinkedAndTheBaseNamesTheOperation) {
  TFiscCTe cte;
  // Pointers to member functions let the same table run twice: without a print linked and with the
  // bare base class.
  const struct {
    void (TFiscCTe::*imprimir)();
    const char* operacao;
  } impressoes[] = {{&TFiscCTe::Imprimir, "ImprimirDACTE"},
                    {&TFiscCTe::ImprimirEvento, "ImprimirEVENTO"},
                    {&TFiscCTe::ImprimirEventoPDF, "ImprimirEVENTOPDF"},
                    {&TFiscCTe::ImprimirInutilizacao, "ImprimirINUTILIZACAO"},
                    {&TFiscCTe::ImprimirInutilizacaoPDF, "ImprimirINUTILIZACAOPDF"}};
  // Catches the component's own exception type only; anything else escapes and fails the test.
  auto erro = [&](void (TFiscCTe::*imprimir)()) -> std::string {
    try {
      (cte.*imprimir)();
    } catch (const EFiscCTeException& e) {
      return e.what();
    }
    return "(no error)";
  };
  for (const auto& k : impressoes) EXPECT_EQ(erro(k.imprimir), "Componente DACTE não associado.") << k.operacao;
  {
    // The base class implements none of the operations: each one throws its own name, which shows
    // which print method the component called.
    TFiscCTeDACTEClass dacte;
    cte.SetDACTE(&dacte);
    // Linking from the component's side also sets the way back from the print.
    EXPECT_EQ(dacte.FiscCTE(), &cte);
    for (const auto& k : impressoes) EXPECT_EQ(erro(k.imprimir), k.operacao);
    TComponent outro;
    // The print accepts only a CT-e component as its owner and refuses a general one.
    EXPECT_THROW(dacte.SetFiscCTE(&outro), EFiscCTeException);
  }
  EXPECT_EQ(cte.DACTE(), nullptr);  // the destroyed print left the component unlinked
  cte.Configuracoes().Geral().SetModeloDF(moCTeOS);
  EXPECT_EQ(cte.GetNomeModeloDFe(), "CTeOS");
  EXPECT_EQ(cte.NomeServicoToNomeSchema("CTeStatusServico"), "consStatServCTe");
  EXPECT_THROW(cte.Inutilizar("11222333000181", "Numeracao pulada por erro", 26, 1, 1, 2), dfe::EFiscDFeException);
}

}  // namespace
}  // namespace quinvo::cte
