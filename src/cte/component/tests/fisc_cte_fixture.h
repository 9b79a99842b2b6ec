/*
 * Builds the world each component test runs in. One HTTPS double is started for the suite, and its
 * port goes into an endpoint table that the component reads. Before each test, a new component
 * gets that table, a certificate and its own output folder. The answers are steered through a
 * scenario file on disk. What was sent is read back from the double's log, which grows over the
 * whole suite, so a start mark separates one test's requests from the earlier ones.
 */
#pragma once
// The CT-e component's tests share the loopback double of the SEFAZ
// services with its endpoint table and the company's certificate, and the
// fixture that points the component at it.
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

namespace fs = std::filesystem;
namespace pki_t = crypto::testing;

// Binary mode keeps line ends as they are on disk, so a filed XML can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
inline std::string LerArquivo(const std::string& nome) {
  std::ifstream f(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every call of the component against the loopback double.
class CTeSefaz : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal clears what an earlier process with the same id left.
    dir_ = new fs::path(test::PastaSaida() / "sefaz" / std::to_string(::getpid()));
    fs::remove_all(*dir_);
    fs::create_directories(*dir_ / "answers");
    const auto& pki = pki_t::TestPki::Shared();
    pki_t::WriteFile(*dir_ / "server.pem", pki.server().cert_pem);
    pki_t::WriteFile(*dir_ / "server.key", pki.server().key_pem);
    pki_t::WriteFile(*dir_ / "ca.pem", pki.ca_pem());
    mock_ = new test::MockCTe((*dir_ / "server.pem").string(), (*dir_ / "server.key").string(),
                              (*dir_ / "ca.pem").string(), (*dir_ / "answers").string(),
                              (*dir_ / "log.jsonl").string());
    // The address exists only once the double is built, so the table is written after it. The MG
    // QR address ends in "?" and the SP one does not, and the QR code test relies on both forms.
    const std::string base = mock_->Url("/SP");
    pki_t::WriteFile(*dir_ / "servicos.ini", "[CTe_MG_H]\nURL-QRCode=https://mg.test/cte/qrCode?\n"
                                             "[CTe_SP_H]\nURL-QRCode=https://sp.test/cte/qrCode\n"
                                             "URL-ConsultaCTe=https://sp.test/cte/consulta\n"
                                             "CTeStatusServico_4.00=" + base +
                                                 "/status\nCTeRecepcaoSinc_4.00=" + base +
                                                 "/recepcao\nRecepcaoEvento_4.00=" + base + "/evento\nCTeConsultaProtocolo_4.00=" +
                                                 base + "/consulta\nCTeRecepcao_3.00=" + base + "/lote\nCTeRetRecepcao_3.00=" +
                                                 base + "/retrecepcao\nCTeInutilizacao_3.00=" + base +
                                                 "/inutilizacao\nCTeConsultaCadastro_4.00=" + base + "/cadastro\n"
                                                 // The national events' service, under the key's state.
                                                 "RecepcaoEventoAN_4.00=" + mock_->Url("/AN") + "/evento\n[CTe_MT_H]\n"
                                                 "CTeConsultaCadastro_4.00=" + mock_->Url("/MT") + "/cadastro\n[CTe_AN_H]\nCTeDistribuicaoDFe_1.00=" +
                                                 mock_->Url("/AN") + "/distribuicao\nRecepcaoEventoAN_4.00=" +
                                                 mock_->Url("/AN") + "/evento\n[CTe_SVC-AN_H]\nCTeStatusServico_4.00=" + mock_->Url("/SVC-AN") +
                                                 "/status\n[CTe_SVC-RS_H]\nCTeStatusServico_4.00=" +
                                                 mock_->Url("/SVC-RS") + "/status\n[CTeOS_SP_H]\nCTeRecepcaoOS_4.00=" +
                                                 base + "/recepcao\n[GTVe_SP_H]\nCTeRecepcaoGTVe_4.00=" + base +
                                                 "/recepcao\n");
  }
  static void TearDownTestSuite() {
    delete mock_;
    mock_ = nullptr;
    // Frees only the path object; the folder and its log stay on disk.
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    // A skip in SetUp returns at once and the test body does not run.
    if (!schema_sets::Present()) GTEST_SKIP() << "published schemas missing";
    test::FusosDosEstados();
    // The scenario file is shared by the suite, so without this reset a test would start with the
    // answers of the one before.
    Cenario("{}");
    docs_ = *dir_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removed but not created again: a test that writes here directly must create the folder
    // first.
    fs::remove_all(docs_);
    auto& cfg = cte_.Configuracoes();
    const auto& pki = pki_t::TestPki::Shared();
    // The password that closes the PFX must equal the one given to SetSenha below.
    auto pfx = pki.Pfx(pki.company(), "s3nh@Cert");
    cfg.Geral().SetSSLLib(dfe::libWinCrypt);
    cfg.Certificados().SetDadosPFX(std::string(pfx.begin(), pfx.end()));
    cfg.Certificados().SetSenha("s3nh@Cert");
    cfg.WebServices().SetArquivoCA((*dir_ / "ca.pem").string());
    cfg.WebServices().SetUF("SP");
    cfg.WebServices().Ambiente = dfe::taHomologacao;
    cfg.Arquivos().SetIniServicos((*dir_ / "servicos.ini").string());
    cfg.Arquivos().SetPathSalvar((docs_ / "ws").string());
    cfg.Arquivos().PathCTe = (docs_ / "cte").string();
    cfg.Arquivos().SetPathSchemas(schema_sets::File("cte/v4_0"));
    cte_.OnGerarLog = [this](const std::string& l, bool& tratado) {
      log_.push_back(l);
      tratado = marcarTratado_;
    };
    // Taken last, so lines logged by earlier tests stay out of Pedidos().
    inicio_ = mock_->Linhas().size();
  }

  void Cenario(const std::string& json) { pki_t::WriteFile(*dir_ / "answers" / "scenario.json", json); }
  // With inicio_ at 5 and 8 lines logged, this returns the last 3. The result is a copy, so a
  // later request needs a new call.
  std::vector<std::string> Pedidos() const {
    auto l = mock_->Linhas();
    return {l.begin() + static_cast<long>(inicio_), l.end()};
  }
  // A text of a JSON line field (the double writes it with json.dumps).
  static std::string Campo(const std::string& linha, const std::string& nome) {
    // Matches string fields only, with the single space after the colon; a missing field gives an
    // empty text. The same words inside a message cannot match, since their quotes are escaped
    // there.
    const std::string k = "\"" + nome + "\": \"";
    auto p = linha.find(k);
    if (p == std::string::npos) return {};
    std::string out;
    for (p += k.size(); p < linha.size() && linha[p] != '"'; ++p) {
      // The backslash and its follower are consumed together, so an escaped quote does not end the
      // text, and an escaped backslash before an "n" stays a backslash and an "n", not a line
      // break.
      if (linha[p] == '\\' && p + 1 < linha.size()) {
        ++p;
        out += linha[p] == 'n' ? '\n' : linha[p] == 'r' ? '\r' : linha[p];
      } else {
        out += linha[p];
      }
    }
    return out;
  }
  // The result of the call is dropped: one that returns false without throwing also gives "(no
  // error)".
  std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no error)";
  }

  static inline fs::path* dir_ = nullptr;
  static inline test::MockCTe* mock_ = nullptr;
  fs::path docs_;
  TFiscCTe cte_;
  std::vector<std::string> log_;
  // Read at each log call, so a test may switch it midway; when true, a refusal the component logs
  // is marked as handled and the call can go on instead of throwing.
  bool marcarTratado_ = false;
  size_t inicio_ = 0;
};

}  // namespace quinvo::cte
