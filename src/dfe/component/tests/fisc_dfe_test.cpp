/*
 * Exercises the base fiscal component through TFamilia, a small family with an in-memory service
 * table and real schema files in a temporary folder. The fixture builds both anew for each test
 * and routes log lines to a vector, with a switch that decides whether errors are absorbed or
 * raised. The tests follow endpoint and version lookup, schema choice, document writing, error
 * reporting, mail, settings passed to the SSL facade, and time zones. The last one also changes
 * process-wide time zone settings, which it must put back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/component/fisc_dfe.h"
#include "dfe/states/time_zone.h"
#include "platform/base/clock.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/os/paths.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
namespace pki_t = quinvo::crypto::testing;

namespace {

// The process id keeps parallel runs apart. Removing the folder first matters because the schema
// lookup lists what is there, so a leftover file could change the version it picks.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dfe_component-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Binary mode keeps CRLF, NUL and high bytes as written. A file that can't be opened reads as an
// empty string, which then fails the comparison.
std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Sections are model_state_environment, with P for taProducao, and keys are service_version. Usar
// sends the lookup to another section, while WSDL and SoapAction name the sections that hold the
// service name and action. XX and YY point at each other to form a loop, and ZZ points at a
// section that does not exist.
const char* kTabela = R"(; tabela de teste
[NFe_SP_P]
NfeStatusServico_2.00=https://sp/status200
NfeStatusServico_3.10=https://sp/status310
NfeStatusServico_4.00=https://sp/status400
NfeAutorizacao_4.00=https://sp/aut400
WSDL=WSDL_V4
SoapAction=SOAP_V4
[NFe_AC_P]
Usar=NFe_SVRS_P
URL-QRCode=https://ac/qrcode
[NFe_SVRS_P]
NfeStatusServico_4.00=https://svrs/status400
NfeConsultaCadastro_3.10=https://svrs/cad310
[NFe_BA_P]
NfeStatusServico_3.10=https://ba/status310
SoapAction=SOAP_V4_BA
[NFe_XX_P]
Usar=NFe_YY_P
[NFe_YY_P]
Usar=NFe_XX_P
[NFe_ZZ_P]
Usar=NFe_SEM_P
[WSDL_V4]
NfeStatusServico_4.00=NFeStatusServico4
[SOAP_V4]
NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF
[SOAP_V4_BA]
NfeStatusServico_4.00=urn:ba
)";

// A family that versions its status service by the "consStatServ" schema.
class TFamilia : public TFiscDFe {
 public:
  explicit TFamilia(const fs::path& dir) : TFiscDFe(nullptr, [](TFiscDFe* o) {
                                               return std::make_unique<TConfiguracoes>(o, "NFe");
                                             }) {
    // The table is set as text, so the lookups depend on no parameter file.
    Configuracoes().WebServices().Params.SetText(kTabela);
    Configuracoes().Arquivos().SetPathSchemas((dir / "schemas").string());
    Configuracoes().Arquivos().SetPathSalvar((dir / "docs").string());
    // Has to run in the family's constructor: during the base constructor a virtual call would
    // still reach the base GetNameSpaceURI, which returns an empty string.
    CopiarNameSpaceParaSSL();
  }
  // Ties just the status service to a schema, so its version can come from the schema files.
  // Another service gets an empty name and keeps the version of the table key that matched.
  std::string NomeServicoToNomeSchema(const std::string& s) override {
    return s == "NfeStatusServico" ? "consStatServ" : "";
  }
  std::string GetNameSpaceURI() override { return "http://www.portalfiscal.inf.br/nfe"; }
  std::string GetNomeModeloDFe() override { return "NFe"; }
};

class Component : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "schemas");
    // Two versions of one schema let the tests see which is picked, and the text file is there to
    // be ignored.
    for (const char* n : {"consStatServ_v3.10.xsd", "consStatServ_v4.00.xsd", "nfe_v4.00.xsd", "leia-me.txt"})
      pki_t::WriteFile(dir_ / "schemas" / n, std::string("<x/>"));
    dfe_ = std::make_unique<TFamilia>(dir_);
    // Records each line and answers with tratar_: false lets GerarException raise, true makes it
    // return quietly.
    dfe_->OnGerarLog = [this](const std::string& l, bool& t) {
      log_.push_back(l);
      t = tratar_;
    };
  }
  fs::path dir_;
  std::unique_ptr<TFamilia> dfe_;
  std::vector<std::string> log_;
  bool tratar_ = false;
};

// Returns a marker text when nothing is thrown, so a missing exception shows up as a readable
// mismatch.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(Component, EndpointLookupVersionsAndRedirections) {
  struct Case {
    const char* uf;
    const char* servico;
    double versao;
    const char* url;
    double versao_final;
  } cases[] = {
      {"SP", "NfeAutorizacao", 4.0, "https://sp/aut400", 4.0},
      {"SP", "NfeAutorizacao", 4.10, "https://sp/aut400", 4.0},
      {"AC", "NfeConsultaCadastro", 4.0, "https://svrs/cad310", 3.10},  // redirected, best lower key
      {"BA", "NfeConsultaCadastro", 3.10, "", 0},
  };
  for (const auto& c : cases) {
    if (std::string(c.url).empty()) continue;
    double v = c.versao;
    std::string url;
    // v goes in as the version asked for and comes back as the one found. Asking SP for 4.10 finds
    // no such key, falls to the highest one below, 4.00, and returns 4.0.
    dfe_->LerServicoDeParams("NFe", c.uf, taProducao, c.servico, v, url);
    EXPECT_EQ(url, c.url) << c.uf << " " << c.servico;
    EXPECT_NEAR(v, c.versao_final, 1e-9) << c.uf << " " << c.servico;
  }
  // Service and SOAP action come from the sections the state names.
  double v = 4.0;
  std::string url, servico, soap;
  dfe_->LerServicoDeParams("NFe", "SP", taProducao, "NfeStatusServico", v, url, servico, soap);
  EXPECT_EQ(url, "https://sp/status400");
  EXPECT_EQ(servico, "NFeStatusServico4");
  EXPECT_EQ(soap, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");

  // One-section lookup: 2.50 settles on 2.00; 1.00 finds only the bare key (absent).
  v = 2.5;
  dfe_->LerServicoChaveDeParams("NFe_SP_P", "NfeStatusServico", v, url);
  EXPECT_EQ(url, "https://sp/status200");
  EXPECT_NEAR(v, 2.0, 1e-9);
  v = 1.0;
  // Unlike LerServicoDeParams, this lookup does not raise when nothing fits: it reports that with
  // an empty URL and version 0.
  dfe_->LerServicoChaveDeParams("NFe_SP_P", "NfeStatusServico", v, url);
  EXPECT_EQ(url, "");
  EXPECT_EQ(v, 0);

  const std::string r = "\"FiscServicos\"";
  struct Err {
    const char* uf;
    const char* servico;
    std::string text;
  } errs[] = {
      {"XX", "NfeAutorizacao", "Redirecionamento circular detectado: Sessão \"NFe_XX_P\" no arquivo " + r},
      {"PI", "NfeAutorizacao", "Sessão \"NFe_PI_P\", não encontrada no arquivo " + r},
      {"ZZ", "NfeAutorizacao", "Sessão \"NFe_SEM_P\", não encontrada no arquivo " + r},
      {"BA", "NfeAutorizacao",
       "URL para o serviço \"NfeAutorizacao\" não encontrada na sessão \"NFe_BA_P\" no arquivo " + r},
  };
  // The loop is reported under the section met twice, XX. For ZZ the message names the target of
  // the redirection, not the section that was asked for. BA exists but has no key for the service,
  // which gives a different message from a missing section.
  for (const auto& e : errs) {
    double ver = 4.0;
    std::string u;
    EXPECT_EQ(Erro([&] { dfe_->LerServicoDeParams("NFe", e.uf, taProducao, e.servico, ver, u); }), e.text) << e.uf;
  }
  EXPECT_EQ(Erro([&] { dfe_->LerURLDeParams("", "SP", taProducao, "x", 1); }), "ModeloDFe não pode ser vazio");
  EXPECT_EQ(Erro([&] { dfe_->LerURLDeParams("NFe", "", taProducao, "x", 1); }), "UF não pode ser vazia");
}

TEST_F(Component, SchemaFilesDecideTheVersion) {
  // BA has only the 3.10 key; schemas 4.00 and 3.10 exist: the 3.10 address, version 4.
  double v = dfe_->LerVersaoDeParams("NFe", "BA", taProducao, "NfeStatusServico", 4.0);
  EXPECT_NEAR(v, 4.0, 1e-9);
  // Version and address are answered separately, so a caller can get version 4 with an address
  // stored under the 3.10 key.
  EXPECT_EQ(dfe_->LerURLDeParams("NFe", "BA", taProducao, "NfeStatusServico", 4.0), "https://ba/status310");

  struct Case {
    const char* nome;
    double pedido;
    const char* arquivo;
    double versao;
  } cases[] = {{"consStatServ", 4.0, "consStatServ_v4.00.xsd", 4.0},
               {"consStatServ", 3.5, "consStatServ_v3.10.xsd", 3.1},
               {"CONSSTATSERV", 4.0, "consStatServ_v4.00.xsd", 4.0},  // exact name ignores case
               {"consStatServ", 3.0, "", 0},
               {"nfe", 4.0, "nfe_v4.00.xsd", 4.0}};
  for (const auto& c : cases) {
    // A copy, because the call overwrites it with the version found. For consStatServ, 3.5 settles
    // on the 3.10 file and gives 3.1, while 3.0 lies below both files and gives an empty path and
    // 0.
    double ver = c.pedido;
    std::string arq = dfe_->ObterArquivoSchema(c.nome, ver);
    EXPECT_EQ(arq, std::string(c.arquivo).empty() ? "" : (dir_ / "schemas").string() + "/" + c.arquivo) << c.nome;
    EXPECT_NEAR(ver, c.versao, 1e-9) << c.nome << " " << c.pedido;
  }
  // The version is the text between SeparadorVersaoSchema, "_v" by default, and the extension.
  // Without the separator the result is empty.
  EXPECT_EQ(dfe_->VersaoSchemaDoNomeArquivo("nfe_v4.00.xsd"), "4.00");
  EXPECT_EQ(dfe_->VersaoSchemaDoNomeArquivo("nfe.xsd"), "");

  fs::create_directories(dir_ / "vazia");
  dfe_->Configuracoes().Arquivos().SetPathSchemas((dir_ / "vazia").string());
  double ver = 4.0;
  // A folder with no schemas at all raises, whereas one that merely lacks a fitting schema
  // returned an empty path above. The message shows the folder with a closing slash even though it
  // was set without one.
  EXPECT_EQ(Erro([&] { dfe_->ObterArquivoSchema("nfe", ver); }),
            "Nenhum arquivo de Schema encontrado na pasta: \r\n" + (dir_ / "vazia").string() + "/");
}

TEST_F(Component, GravarEncodingAndErrors) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // utf8 tells how conteudo is encoded. With false, the single byte E7 of the ISO-8859-1 case is
  // converted and written as the two-byte UTF-8 ç. The marks <-> are dropped from XML. The PDF
  // case gives its length, 18, because a plain literal would end at the NUL.
  struct Case {
    std::string conteudo;
    bool utf8;
    std::string esperado;
  } cases[] = {
      {decl + "<a>ç</a>", true, decl + "<a>ç</a>"},
      {"<a>ç</a>", true, decl + "<a>ç</a>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7</a>", false, decl + "<a>ç</a>"},
      {"<a><-><->b</a>", true, decl + "<a>b</a>"},
      // UTF-8 text that still declares another encoding: one declaration, UTF-8.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ç</a>", true, decl + "<a>ç</a>"},
      // Blanks before the root still make XML.
      {" \r\n<a/>", true, decl + " \r\n<a/>"},
      // Texts that are no XML are written as they came, whatever the flag.
      {"{\"a\":\"<b>\"}", true, "{\"a\":\"<b>\"}"},
      {"--limite\r\nContent-Disposition: form-data; name=\"f1\"\r\n\r\n<x/>", true,
       "--limite\r\nContent-Disposition: form-data; name=\"f1\"\r\n\r\n<x/>"},
      {std::string("%PDF-1.7\n\xE7\0\xFF\n%%EOF", 18), false, std::string("%PDF-1.7\n\xE7\0\xFF\n%%EOF", 18)},
  };
  int i = 0;
  for (const auto& c : cases) {
    // rfind with position 0 is a prefix test: content expected to start with the declaration gets
    // .xml, the rest .txt. The counter keeps the names distinct.
    std::string nome = "doc" + std::to_string(i++) + (c.esperado.rfind(decl, 0) == 0 ? ".xml" : ".txt");
    // The fixture does not create the out folder, so this also shows that Gravar makes it.
    EXPECT_TRUE(dfe_->Gravar(nome, c.conteudo, (dir_ / "out").string(), c.utf8));
    EXPECT_EQ(ReadText(dir_ / "out" / nome), c.esperado) << nome;
  }
  // Elements without a root, kept as a text: as they came.
  EXPECT_TRUE(dfe_->WriteAsIs("campos.txt", "<a>1</a><b><-><->2</b>", (dir_ / "out").string()));
  EXPECT_EQ(ReadText(dir_ / "out" / "campos.txt"), "<a>1</a><b><-><->2</b>");
  // Without a folder: PathSalvar.
  EXPECT_TRUE(dfe_->Gravar("padrao.xml", "<b/>"));
  EXPECT_TRUE(fs::exists(dir_ / "docs" / "padrao.xml"));

  // A path ending in a slash has a folder but no file name, which is an error even with valid
  // content.
  EXPECT_EQ(Erro([&] { dfe_->Gravar((dir_ / "out").string() + "/", "<a/>"); }), "Nome de arquivo não informado");
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "ERRO: Nome de arquivo não informado");
  tratar_ = true;
  // The same call with the handler absorbing the error: no exception, and false is the caller's
  // one sign that nothing was written.
  EXPECT_FALSE(dfe_->Gravar((dir_ / "out").string() + "/", "<a/>"));
}

TEST_F(Component, ExceptionsLogsAndMailLink) {
  std::runtime_error e("falha de rede");
  EXPECT_EQ(Erro([&] { dfe_->GerarException("", &e); }), "falha de rede");
  EXPECT_EQ(log_.back(), "ERRO: falha de rede");
  EXPECT_EQ(Erro([&] { dfe_->GerarException("Contexto", &e); }), "Contexto\r\nfalha de rede");
  tratar_ = true;
  EXPECT_NO_THROW(dfe_->GerarException("tratado"));
  // Starts true, and the handler would also answer true at this point. Ending false therefore
  // shows that an empty message resets the flag without reaching the handler.
  bool t = true;
  dfe_->FazerLog("", t);
  EXPECT_FALSE(t);

  // Records the calls in order, so the test can check their sequence as well as their arguments.
  struct Mail : TDIZiRare {
    using TDIZiRare::TDIZiRare;
    std::vector<std::string> calls;
    void Clear() override { calls.push_back("clear"); }
    void AddAddress(const std::string& e, const std::string&) override { calls.push_back("to:" + e); }
    void AddCC(const std::string& e) override { calls.push_back("cc:" + e); }
    void AddBCC(const std::string& e) override { calls.push_back("bcc:" + e); }
    void AddReplyTo(const std::string& e) override { calls.push_back("reply:" + e); }
    void SetSubject(const std::string& s) override { calls.push_back("subject:" + s); }
    void SetBody(const std::string& s) override { calls.push_back("body:" + s); }
    void SetAltBody(const std::string& s) override { calls.push_back("alt:" + s); }
    void ClearAttachments() override { calls.push_back("clear-att"); }
    void AddAttachment(std::istream& d, const std::string& n) override {
      std::string s(std::istreambuf_iterator<char>(d), {});
      calls.push_back("att:" + n + "=" + s);
    }
    void AddAttachmentFile(const std::string& f, const std::string&) override { calls.push_back("file:" + f); }
    void Send() override { calls.push_back("send"); }
  };
  auto* mail = new Mail(nullptr, "MAIL1");
  dfe_->SetMAIL(mail);
  // The second line probes the tag stripping for the plain text: "< 1" is no tag and stays, and in
  // "<<i>" the first sign stays while <i> goes, leaving "<ok".
  quinvo::TStrings msg{"<p>Segue a <b>NF-e</b></p>", "<p>Total > 0 < 1 <<i>ok</i></p>"};
  quinvo::TStrings cc{"c@x.com"};
  std::istringstream xml("<NFe/>");
  dfe_->EnviarEmail("d@x.com", "NF-e 1", &msg, &cc, nullptr, &xml, "1-nfe.xml");
  EXPECT_EQ(mail->calls, (std::vector<std::string>{"clear", "to:d@x.com", "subject:NF-e 1",
                                                   "body:<p>Segue a <b>NF-e</b></p>\n<p>Total > 0 < 1 <<i>ok</i></p>\n",
                                                   "alt:Segue a NF-e\nTotal > 0 < 1 <ok\n",
                                                   "clear-att", "att:1-nfe.xml=<NFe/>", "cc:c@x.com", "send"}));
  // The link does not own the component, so the test deletes it. Its destruction must reset the
  // pointer, otherwise the EnviarEmail call below would use freed memory instead of raising.
  delete mail;
  EXPECT_EQ(dfe_->MAIL(), nullptr);
  EXPECT_EQ(Erro([&] { dfe_->EnviarEmail("d@x.com", "x"); }), "Componente DIZiRare não associado");
}

TEST_F(Component, SettingsReachTheFacade) {
  auto& c = dfe_->Configuracoes();
  c.Geral().SetSSLLib(libWinCrypt);
  // The library choice switches the crypt class, while XML signing stays with LibXml2.
  EXPECT_EQ(dfe_->SSL().SSLCryptClass().ClassName(), "TDFeWinCrypt");
  EXPECT_EQ(dfe_->SSL().SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignLibXml2");
  EXPECT_EQ(dfe_->SSL().NameSpaceURI, "http://www.portalfiscal.inf.br/nfe");
  c.WebServices().SetTimeOut(30000);
  EXPECT_EQ(dfe_->SSL().TimeOut, 30000);
  c.Certificados().SetNumeroSerie("ab cd");
  // The serial number arrives without blanks and in upper case.
  EXPECT_EQ(dfe_->SSL().NumeroSerie(), "ABCD");
  EXPECT_TRUE(dfe_->Configuracoes().Arquivos().GetPath("", "").rfind((dir_ / "docs").string(), 0) == 0);
}

TEST_F(Component, CurrentTimeAtTheStatesZone) {
  // The clock at 10:00 of 10 January 2019 (SP in daylight saving: -02:00).
  const quinvo::DateTime agora = quinvo::EncodeDateTime(2019, 1, 10, 10, 0, 0);
  // Fixes the clock until this object leaves scope, so the comparisons below can be exact.
  quinvo::ScopedClock relogio(agora);
  auto& ws = dfe_->Configuracoes().WebServices();
  ws.SetUF("SP");
  // Local time to UTC by the machine's own offset, then the state's offset.
  const std::string maquina = FiscUtil::DateTime::FusoHorarioDoSistema();
  const int sinal = maquina[0] == '-' ? -1 : 1;
  // Reads the sign, then hours at position 1 and minutes at position 4, past the colon. A machine
  // at -03:00 gives -180 minutes, so 10:00 local becomes 13:00 UTC, and SP is then expected at
  // 11:00.
  const auto fusoMaquina = std::chrono::minutes{sinal * (std::stoi(maquina.substr(1, 2)) * 60 + std::stoi(maquina.substr(4, 2)))};
  const quinvo::DateTime utc = agora - fusoMaquina;

  ws.TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  EXPECT_EQ(DataHoraAtualDoFusoDFe(*dfe_), agora);

  ws.TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  EXPECT_EQ(DataHoraAtualDoFusoDFe(*dfe_), utc - std::chrono::hours{2});
  // The call also copies the component's time zone settings to the process-wide ones.
  EXPECT_EQ(FiscUtil::DateTime::TimeZoneConfGlobal().ModoDeteccao(), TTimeZoneModoDeteccao::tzPCN);
  ws.SetUF("AM");  // -04:00 in that summer too (AM kept no daylight saving)
  EXPECT_EQ(DataHoraAtualDoFusoDFe(*dfe_), utc - std::chrono::hours{4});

  ws.TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
  ws.TimeZoneConf.SetTimeZoneStr("+05:30");
  EXPECT_EQ(DataHoraAtualDoFusoDFe(*dfe_), utc + std::chrono::minutes{330});
  EXPECT_EQ(FiscUtil::DateTime::TimeZoneConfGlobal().TimeZoneStr(), "+05:30");
  // Puts the defaults back, as the manual +05:30 would otherwise remain for tests run later in
  // this process.
  FiscUtil::DateTime::TimeZoneConfGlobal() = TTimeZoneConf();
}

}  // namespace
