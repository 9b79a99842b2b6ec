/*
 * Gives each gtest case a component that talks to a local mock server instead of the real service.
 * SetUpTestSuite runs once per suite: it writes the certificates, starts the server and writes an
 * endpoint table that points at it. SetUp then makes a folder named after the test, resets the
 * scenario and builds a new component. Server and work folder are static and shared by the tests
 * of a suite, so a test's own requests are told apart by how long the server's log was when it
 * began. The free functions build answer texts and take written XML apart for checking.
 */
#pragma once
// A component wired to the loopback SEFAZ double: test PKI, endpoint table,
// schema folder, document folders, and helpers to check what was sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "nfe/component/fisc_nfe.h"
#include "nfe/services/web_services.h"
#include "nfe/testing/mock_sefaz.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::nfe::test {

namespace fs = std::filesystem;
namespace pki_t = quinvo::crypto::testing;

inline const pki_t::TestPki& Pki() { return pki_t::TestPki::Shared(); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, just as an empty file does.
inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline fs::path SaidaTestes() { return quinvo::test_output::Folder(); }

// One folder of schema files from several published sets (later sets win).
inline fs::path PastaSchemas(const std::string& nome, const std::vector<std::string>& conjuntos) {
  // The process id in the path keeps test programs that run at the same time out of each other's
  // folders.
  fs::path dir = SaidaTestes() / "nfe_schemas" / std::to_string(::getpid()) / nome;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The copy is flat and keyed by file name, so the order of the sets decides which version of a
  // shared name survives. The sets may hold plain files only, since copy_file throws on a
  // subfolder.
  for (const auto& c : conjuntos)
    for (auto& e : fs::directory_iterator(quinvo::schema_sets::Folder() / c))
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
  return dir;
}

// xmlsec1 checks every signature of a document against the test CA.
inline std::string VerificarComXmlsec(const std::string& xml, const std::string& idNode, const fs::path& ca) {
  // Together with the process id this numbers the files, so repeated checks in one run keep their
  // own XML and log: the first is xmlsec-<pid>-1.xml.
  static int n = 0;
  fs::path pasta = SaidaTestes() / "nfe_xmlsec";
  fs::create_directories(pasta);
  fs::path arq = pasta / ("xmlsec-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".xml");
  // The temporary stream is closed at the end of this statement, which puts the whole text on disk
  // before xmlsec1 opens it.
  std::ofstream(arq, std::ios::binary) << xml;
  // Without a DTD xmlsec1 does not know which attribute is an ID. The --id-attr option registers
  // Id on idNode, so that a reference such as "#NFe..." can be resolved.
  std::string cmd = "/usr/bin/xmlsec1 --verify --trusted-pem '" + ca.string() + "' --id-attr:Id '" + idNode + "' '" +
                    arq.string() + "' > '" + arq.string() + ".log' 2>&1";
  int rc = std::system(cmd.c_str());
  std::string log = Ler(arq.string() + ".log");
  // An empty result means that the signatures verified. Otherwise the caller gets the tool's
  // output, ready to show in the failure message.
  return rc == 0 ? std::string() : log;
}

// Every element <tag ...>...</tag> of a text.
inline std::vector<std::string> Elementos(const std::string& x, const std::string& tag) {
  std::vector<std::string> out;
  for (size_t p = 0; (p = x.find("<" + tag, p)) != std::string::npos;) {
    // The character after the name must end it, or a search for "det" would also return "detPag"
    // elements. At the very end of the text this reads the terminating null and the match is
    // skipped.
    char c = x[p + 1 + tag.size()];
    if (c != ' ' && c != '>') {
      ++p;
      continue;
    }
    size_t e = x.find("</" + tag + ">", p);
    if (e == std::string::npos) break;
    // The 3 stands for the "</" and ">" around the name. With tag "det", p = 10 and e = 50 the
    // length is 50 + 3 + 3 - 10 = 46, which ends just after "</det>".
    out.push_back(x.substr(p, e + tag.size() + 3 - p));
    // The search goes on from the closing tag, which cannot match because of its slash. An element
    // nested in another of the same name is therefore not listed by itself.
    p = e;
  }
  return out;
}

// The search is case sensitive, so an enclosing nfeProc element is passed over. The 6 is the
// length of "</NFe>", and a missing start or end tag gives an empty string.
inline std::string ExtrairNFe(const std::string& x) {
  size_t b = x.find("<NFe"), e = x.find("</NFe>");
  return b == std::string::npos || e == std::string::npos ? std::string() : x.substr(b, e + 6 - b);
}

// ---- distribution answers ----

// Base64 of the gzip of a text, as a docZip carries it.
inline std::string Gzip64(const std::string& in) { return crypto::Base64Encode(codec::GzipCompress(in)); }

// Access keys have 44 digits, with the issuer's CNPJ at digits 7 to 20. K2 carries 99888777000161,
// the issuer that ResNFe writes; K1 carries a different one.
inline const std::string K1 = "35260311222333000181550010000000011000000010";
inline const std::string K2 = "35260399888777000161550010000000021000000025";

inline std::string ResNFe(const std::string& chave) {
  return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CNPJ>99888777000161</CNPJ><xNome>FORNECEDOR TESTE</xNome><IE>110042490114</IE>"
         "<dhEmi>2026-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.00</vNF><digVal>AAAA</digVal>"
         "<dhRecbto>2026-03-10T10:00:05-03:00</dhRecbto><nProt>135260000000009</nProt><cSitNFe>3</cSitNFe></resNFe>";
}

// ultNSU and maxNSU are fixed at 3 and equal, which tells the caller that nothing more is waiting.
// Documents are numbered from 1 in the order given, so a batch of three ends exactly there.
inline std::string Lote(const std::vector<std::pair<std::string, std::string>>& docs) {
  std::string s = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
                  "<verAplic>MOCK</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
                  "<dhResp>2026-03-12T10:00:00-03:00</dhResp><ultNSU>000000000000003</ultNSU>"
                  "<maxNSU>000000000000003</maxNSU><loteDistDFeInt>";
  int nsu = 0;
  for (const auto& [schema, xml] : docs) {
    // Fifteen zero-padded digits and the terminating null fill the buffer exactly; the first
    // document gets 000000000000001.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%015d", ++nsu);
    s += "<docZip NSU=\"" + std::string(buf) + "\" schema=\"" + schema + "\">" + Gzip64(xml) + "</docZip>";
  }
  return s + "</loteDistDFeInt></retDistDFeInt>";
}

// gtest makes a new object for each test, so the plain members start fresh, while the static ones
// last for the suite.
class SefazBase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The path depends on the process and not on the suite, so this clears what an earlier suite
    // of the same run left behind.
    dir_ = new fs::path(SaidaTestes() / "nfe_sefaz" / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    pki_t::WriteFile(*dir_ / "server.pem", Pki().server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", Pki().server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", Pki().ca_pem());
    testing::MockSefazOptions o;
    o.cert_file = (*dir_ / "server.pem").string();
    o.key_file = (*dir_ / "server.key").string();
    o.client_ca = (*dir_ / "ca.pem").string();
    o.answers_dir = (*dir_ / "answers").string();
    o.log_file = (*dir_ / "log.jsonl").string();
    o.copy_dir = (SaidaTestes() / "sefaz").string();
    // Copias builds the same suite-and-process prefix to find the copies, so the two must change
    // together.
    o.tag = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" + std::to_string(::getpid());
    sefaz_ = new testing::MockSefaz(o);
    // Endpoint table: every section of the tests points at the double.
    std::string ini;
    for (const char* sec : {"NFe_SP_H", "NFe_AN_H", "NFe_SVRS_H", "NFe_SVC-AN_H", "NFCe_SP_H"}) {
      // The text between the first and last underscore becomes the URL path: NFe_SVC-AN_H gives
      // /SVC-AN. NFe_SP_H and NFCe_SP_H both give /SP and so share their addresses.
      std::string s(sec), base = sefaz_->Url("/" + s.substr(s.find('_') + 1, s.rfind('_') - s.find('_') - 1));
      ini += "[" + s + "]\n";
      ini += "NfeStatusServico_4.00=" + base + "/status\n";
      ini += "NfeAutorizacao_4.00=" + base + "/autorizacao\n";
      ini += "NfeRetAutorizacao_4.00=" + base + "/retautorizacao\n";
      ini += "NfeConsultaProtocolo_4.00=" + base + "/consulta\n";
      ini += "NfeInutilizacao_4.00=" + base + "/inutilizacao\n";
      ini += "NfeConsultaCadastro_4.00=" + base + "/cadastro\n";
      ini += "RecepcaoEvento_4.00=" + base + "/evento\n";
      ini += "NFeDistribuicaoDFe_4.00=" + base + "/distribuicao\n";
      ini += "URL-QRCode_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode\n";
      ini += "URL-ConsultaNFCe_2.00=https://www.homologacao.nfce.fazenda.sp.gov.br/consulta\n";
    }
    // States served by the virtual authority.
    ini += "[NFe_RS_H]\nUsar=NFe_SVRS_H\n[NFe_MT_H]\nUsar=NFe_SVRS_H\n";
    // The table can only be written once the server exists, because its addresses come from Url.
    pki_t::WriteFile(*dir_ / "servicos.ini", ini);
  }
  static void TearDownTestSuite() {
    // With an error code the removal reports failure without throwing, so the deletes below still
    // run.
    std::error_code ec;
    fs::remove_all(SaidaTestes() / "nfe_schemas" / std::to_string(::getpid()), ec);
    delete sefaz_;
    // This frees the path object only. The folder with its log and documents stays on disk.
    delete dir_;
    sefaz_ = nullptr;
    dir_ = nullptr;
  }

  void SetUp() override {
    // Every exchange here is validated against the published sets.
    QUINVO_SKIP_WITHOUT_SCHEMAS();
    UseStateTimeZones();
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(docs_);
    // The answers folder belongs to the suite, so a scenario set by the previous test would
    // otherwise carry over into this one.
    Cenario("{}");
    nfe_ = NovoComponente();
    // Marks the end of the log as it stands now; Pedidos returns what comes after it.
    inicio_ = sefaz_->LogLines().size();
  }

  std::unique_ptr<TFiscNFe> NovoComponente() {
    auto c = std::make_unique<TFiscNFe>();
    auto& cfg = c->Configuracoes();
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    // The PFX is sealed with the same password that SetSenha gets below, and SemSegredos searches
    // for that literal too. All three must stay equal.
    cfg.Certificados().SetDadosPFX(Bytes(Pki().Pfx(Pki().company(), "s3nh@Cert")));
    cfg.Certificados().SetSenha("s3nh@Cert");
    LigaAoDuble(*c);
    return c;
  }

  // The services, the CA, the folders and the schemas of the double on a
  // component (its certificate stays as it is).
  void LigaAoDuble(TFiscNFe& comp) {
    TFiscNFe* c = &comp;
    auto& cfg = c->Configuracoes();
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.WebServices().Salvar = true;
    cfg.Geral().Salvar = true;
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    // The output folders lie under docs_, so docs_ must be set before this runs, and SemSegredos
    // can reach everything saved there.
    cfg.Arquivos().SetPathSalvar((docs_ / "ws").string());
    cfg.Arquivos().PathNFe = (docs_ / "nfe").string();
    cfg.Arquivos().PathEvento = (docs_ / "eventos").string();
    cfg.Arquivos().PathInu = (docs_ / "inu").string();
    cfg.Arquivos().SalvarEvento = true;
    cfg.Arquivos().SetPathSchemas(Schemas().string());
    // The callback captures the fixture, so a component passed in must not log after the test
    // object is gone. Components wired by one test share log_.
    c->OnGerarLog = [this](const std::string& l, bool&) { log_.push_back(l); };
  }

  // The schema folder is built on first use and reused while nfe_v4.00.xsd is present.
  // TearDownTestSuite deletes it, so the next suite builds it again.
  static fs::path Schemas() {
    fs::path p = SaidaTestes() / "nfe_schemas" / std::to_string(::getpid()) / "nfe";
    if (!fs::exists(p / "nfe_v4.00.xsd"))
      p = PastaSchemas("nfe", {"nfe_cons_cad/v2_0", "nfe/v4_0", "nfe_evento_generico/v1_0", "nfe_dist_dfe/v1_0"});
    return p;
  }

  void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  void Resposta(const std::string& nome, const std::string& texto) {
    pki_t::WriteFile(*dir_ / "answers" / nome, texto);
  }
  static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

  // Requests that reached the double during this test.
  std::vector<std::string> Pedidos() const {
    // With 5 lines at SetUp and 8 now, the last 3 are returned.
    auto l = sefaz_->LogLines();
    return std::vector<std::string>(l.begin() + static_cast<long>(inicio_), l.end());
  }

  // The double's copies of this suite's requests (the messages as sent,
  // unpacked) whose file name ends in `fim`, in the order they came.
  static std::vector<std::string> Copias(const std::string& fim) {
    std::vector<fs::path> nomes;
    const std::string prefixo =
        std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
        std::to_string(::getpid()) + "-";
    const fs::path dir = SaidaTestes() / "sefaz";
    if (fs::exists(dir))
      for (auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // The size test comes before the subtraction, which would wrap around for a name shorter
        // than the suffix and make compare throw.
        if (n.rfind(prefixo, 0) == 0 && n.size() > fim.size() && n.compare(n.size() - fim.size(), fim.size(), fim) == 0)
          nomes.push_back(e.path());
      }
    // Directory iteration has no fixed order, so the order of arrival rests on file names that
    // sort by time.
    std::sort(nomes.begin(), nomes.end());
    std::vector<std::string> out;
    for (const auto& n : nomes) out.push_back(Ler(n));
    return out;
  }

  NotaFiscal& NovaNota(int nNF = 1234) {
    NotaFiscal& n = nfe_->NotasFiscais().Add();
    // The number and environment are set after the general filling, so they win over whatever it
    // wrote. The returned reference belongs to the component's list.
    FillNFe(n.NFe());
    n.NFe().Ide.nNF = nNF;
    n.NFe().Ide.tpAmb = dfe::taHomologacao;
    return n;
  }

  // Paths are relative to p and sorted, so a test can compare them with a fixed list. A missing
  // folder gives an empty one.
  std::vector<std::string> Arquivos(const fs::path& p) const {
    std::vector<std::string> out;
    if (fs::exists(p))
      for (auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), p).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // No request or answer file holds the certificate password or a private key.
  void SemSegredos() {
    for (const auto& f : Arquivos(docs_)) {
      std::string t = Ler(docs_ / f);
      EXPECT_EQ(t.find("s3nh@Cert"), std::string::npos) << f;
      EXPECT_EQ(t.find("PRIVATE KEY"), std::string::npos) << f;
    }
  }

  static testing::MockSefaz* sefaz_;
  static fs::path* dir_;
  fs::path docs_;
  std::unique_ptr<TFiscNFe> nfe_;
  std::vector<std::string> log_;
  size_t inicio_ = 0;
};

// Being inline, these definitions can sit in a header that several source files include.
inline testing::MockSefaz* SefazBase::sefaz_ = nullptr;
inline fs::path* SefazBase::dir_ = nullptr;

}  // namespace quinvo::nfe::test
