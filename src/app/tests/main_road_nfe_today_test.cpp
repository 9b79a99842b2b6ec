// The main road's NF-e on the machine's own date, by key and mouse: the
// registries of main_road/roteiro.txt (its steps 1 to 4), then a sale to
// the NF-e issue page (main_road/nfe_hoje.txt). The program runs on its
// real clock: the XML built today passes the published schema set; the
// installation's endpoint table has no address for the company's state, so
// the send fails and the page says why; the cancelled sale gives its NF-e
// number back, so the next NF-e is number 1 again. Shots in
// test-output/main-road/screens/nfe-hoje-NN-<step>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/main_road_sefaz.h"
#include "app/tests/program_process.h"
#include "nfe/testing/mock_sefaz.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/base/testing/test_output.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"

namespace quinvo::app::testing {
namespace {

constexpr const char* kSenha = "s3nh@Cert";

void Escreve(const fs::path& p, const std::string& texto) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

std::string Script(const char* nome) {
  return ReadFile(fs::path(QUINVO_SOURCE_DIR) / "src" / "app" / "tests" / "main_road" / nome);
}

// Steps 1 to 4 of the main road (company, client, product), then `resto`.
std::string RoteiroComCadastros(const std::string& resto) {
  const std::string base = Script("roteiro.txt");
  const size_t fim = base.find("\n# 5.");
  return (fim == std::string::npos ? base : base.substr(0, fim + 1)) + "\n" + resto;
}

std::string Consulta(const fs::path& banco, const std::string& sql) {
  db::FbConnection c;
  c.Database = banco.string();
  c.Password = "masterkey";
  c.Connect();
  db::Query q(nullptr, "Q");
  q.SetConnection(&c);
  q.SQL.SetText(sql);
  q.Open();
  std::string v = q.IsEmpty() ? std::string("<nenhuma linha>") : q.Fields(0)->AsString();
  q.Close();
  c.Disconnect();
  return v;
}

TEST(MainRoad, AnNFeOnTodaysDateIsValidItsFailedSendSaysWhyAndItsCancelledNumberIsGivenBack) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");
  TempDir t;
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario";
  const fs::path telas = quinvo::test_output::Folder("main-road") / "screens";
  fs::create_directories(telas);
  fs::create_directories(raiz / "Schemas");

  const auto& pki = crypto::testing::TestPki::Shared();
  const fs::path sefaz = t.path / "sefaz";
  nfe::testing::MockSefaz servidor(OpcoesSefazDoRoteiro(sefaz, "main-road-hoje"));
  // The national services only: the company's state (SP) has no section.
  std::string ini;
  for (const char* sec : {"AN", "SVRS", "SVC-AN"})
    ini += std::string("[NFe_") + sec + "_H]\nNfeStatusServico_4.00=" + servidor.Url(std::string("/") + sec + "/status") +
           "\nNfeAutorizacao_4.00=" + servidor.Url(std::string("/") + sec + "/autorizacao") + "\n";
  Escreve(raiz / "DEZoDIzEzavozud.ini", ini);
  fs::create_directory_symlink(schema_sets::File("nfe/v4_0"), raiz / "Schemas" / "V400");
  const auto pfx = pki.Pfx(pki.company(), kSenha);
  Escreve(usuario / "certificado-empresa.pfx", std::string(pfx.begin(), pfx.end()));

  std::string roteiro = RoteiroComCadastros(Script("nfe_hoje.txt"));
  for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"${PFX}", (usuario / "certificado-empresa.pfx").string()},
                                     {"${SENHA}", kSenha}})
    for (size_t p; (p = roteiro.find(marca)) != std::string::npos;) roteiro.replace(p, marca.size(), valor);
  // The registries' shots are the main road's own: these carry a prefix.
  for (size_t p = 0; (p = roteiro.find("shot main-road-", p)) != std::string::npos;)
    roteiro.replace(p, 15, "shot nfe-hoje-00-cadastro-");
  Escreve(t.path / "roteiro.txt", roteiro);
  Escreve(t.path / "tela.json",
          R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
          R"( "logicalBaseDpi": 96, "dpr": 1}]})");
  fs::create_directories(t.path / "run");
  fs::permissions(t.path / "run", fs::perms::owner_all);
  // No clock given: the program runs on the machine's date.
  const Result r = RunProgram(kProgram,
                              {"QUINVO_ROOT=" + raiz.string(), "XDG_RUNTIME_DIR=" + (t.path / "run").string(),
                               "QT_QPA_PLATFORM=offscreen:configfile=" + (t.path / "tela.json").string(),
                               "QUINVO_ROTEIRO=" + (t.path / "roteiro.txt").string(),
                               "QUINVO_ROTEIRO_TELAS=" + telas.string(), "QUINVO_ROTEIRO_ESPERA=90",
                               "QUINVO_CFG_VERIFICARINTERNETEM=" + servidor.Url("/AN/status"),
                               "QUINVO_CFG_CASERVICOSFISCAIS=" + (sefaz / "ca.pem").string(),
                               "QUINVO_CFG_ENDERECOREPOSITORIO=", "QUINVO_CFG_BANCOCENTRAL=",
                               "QUINVO_CFG_HOSTBANCOCENTRAL="},
                              t.path);
  const std::string log = ReadFile(t.path / "roteiro.txt.log");
  Escreve(telas.parent_path() / "nfe-hoje-roteiro.log", log);
  ASSERT_EQ(r.code, 0) << log << "\n" << r.err.substr(0, 4000);
  ASSERT_NE(log.find(" quit"), std::string::npos) << log;

  // The XML of today: its emission date, the item values of the layout in
  // force, no element the published set does not declare.
  std::string xml;
  for (const auto& e : fs::recursive_directory_iterator(raiz / "TMP"))
    if (e.path().filename().string().ends_with("-nfe.xml")) xml = ReadFile(e.path());
  ASSERT_FALSE(xml.empty()) << "the XML built today";
  const std::time_t agora = std::time(nullptr);
  std::tm hoje{};
  localtime_r(&agora, &hoje);
  char data[16];
  std::strftime(data, sizeof data, "%Y-%m-%d", &hoje);
  EXPECT_NE(xml.find(std::string("<dhEmi>") + data), std::string::npos) << xml.substr(0, 600);
  EXPECT_EQ(xml.find("<vProdLiqTot>"), std::string::npos);
  // Nothing reached the authority's authorisation, no NF-e was stored, and
  // the counter stands where it stood: the next NF-e is number 1.
  EXPECT_EQ(ReadFile(sefaz / "log.jsonl").find("autorizacao"), std::string::npos);
  const fs::path banco = raiz / "Dados" / "DADOS_Quinvo.FDB";
  EXPECT_EQ(Consulta(banco, "SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NF'"), "0");
  EXPECT_EQ(Consulta(banco, "SELECT COALESCE(MAX(NumeroNF), 0) FROM NumeroNF"), "0");
}

}  // namespace
}  // namespace quinvo::app::testing
