// The main road's NF-e on the machine's own date, by key and mouse: the
// registries of main_road/roteiro.txt (its steps 1 to 4), then a sale to
// the NF-e issue page (main_road/nfe_hoje.txt), whose XML built today passes
// the published schema set. The program runs on its real clock. With the
// installation's own services file naming the loopback authority for the
// company's state, as a shop points a state at another host, the NF-e is
// authorised (main_road/nfe_hoje_autorizada.txt): the stored nfeProc, the
// DANFE of an authorised note, the sale concluded with its receivables.
// Without a services file the send goes to the built-in address of the
// state, which no network reaches here: the message names that host and the
// connection's failure (main_road/nfe_hoje_falha_envio.txt), and the
// cancelled sale gives its NF-e number back. From 01/01/2027 the clerk also
// fills the item's IBS/CBS data (main_road/nfe_hoje_ibscbs.txt); a third test
// plays the authorised road with the clock pinned to such a day.
// Shots in test-output/main-road/screens/nfe-hoje-NN-<step>.png (without a
// services file nfe-hoje-sem-arquivo-NN-<step>.png; a pinned day
// nfe-<date>-NN-<step>.png); the authorised NF-e and its DANFE in
// test-output/main-road/nfe-hoje/.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/tests/main_road_sefaz.h"
#include "app/tests/program_process.h"
#include "nfe/testing/mock_sefaz.h"
#include "nfe/testing/nfe_fixture.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/base/testing/test_output.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/report/testing/pdf_tools.h"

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

// The date the program runs on: `relogio` ("YYYY-MM-DD HH:MM:SS") pins its
// clock, empty leaves the machine's.
std::tm DiaDoPercurso(const std::string& relogio) {
  std::tm dia{};
  if (relogio.empty()) {
    const std::time_t agora = std::time(nullptr);
    localtime_r(&agora, &dia);
  } else {
    strptime(relogio.c_str(), "%Y-%m-%d %H:%M:%S", &dia);
  }
  return dia;
}

// From 01/01/2027 every company issues with the IBS/CBS groups: the clerk
// fills the item's IBS/CBS codes and its activity code when the item is
// entered (main_road/nfe_hoje_ibscbs.txt, played at the "@ibscbs" mark).
bool ReformaEmVigor(const std::tm& dia) { return dia.tm_year + 1900 >= 2027; }

// How the send of the road ends: authorised by the authority the
// installation's services file names, or failed at the built-in address.
enum class Envio { PeloArquivoDeServicos, SemArquivoDeServicos };

void PercursoNFeDoDia(const std::string& relogio, Envio envio) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");
  const std::tm dia = DiaDoPercurso(relogio);
  const bool reforma = ReformaEmVigor(dia);
  const bool autorizada = envio == Envio::PeloArquivoDeServicos;
  TempDir t;
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario";
  const fs::path telas = quinvo::test_output::Folder("main-road") / "screens";
  fs::create_directories(telas);
  fs::create_directories(raiz / "Schemas");

  const auto& pki = crypto::testing::TestPki::Shared();
  const fs::path sefaz = t.path / "sefaz";
  nfe::testing::MockSefaz servidor(OpcoesSefazDoRoteiro(sefaz, "main-road-hoje"));
  if (autorizada)
    Escreve(raiz / "DEZoDIzEzavozud.ini", ArquivoDeServicos(servidor, {"NFe_SP_H", "NFe_AN_H", "NFe_SVRS_H", "NFe_SVC-AN_H"}));
  fs::create_directory_symlink(schema_sets::File("nfe/v4_0"), raiz / "Schemas" / "V400");
  const auto pfx = pki.Pfx(pki.company(), kSenha);
  Escreve(usuario / "certificado-empresa.pfx", std::string(pfx.begin(), pfx.end()));

  std::string roteiro =
      RoteiroComCadastros(Script("nfe_hoje.txt") + "\n" +
                          Script(autorizada ? "nfe_hoje_autorizada.txt" : "nfe_hoje_falha_envio.txt"));
  if (const size_t marca = roteiro.find("# @ibscbs\n"); marca != std::string::npos && reforma)
    roteiro.insert(marca, Script("nfe_hoje_ibscbs.txt"));
  const fs::path danfe = usuario / "danfe.pdf";
  for (const auto& [marca, valor] : {std::pair<std::string, std::string>{"${PFX}", (usuario / "certificado-empresa.pfx").string()},
                                     {"${SENHA}", kSenha},
                                     {"${DANFE}", danfe.string()}})
    for (size_t p; (p = roteiro.find(marca)) != std::string::npos;) roteiro.replace(p, marca.size(), valor);
  // The registries' shots are the main road's own: these carry a prefix.
  for (size_t p = 0; (p = roteiro.find("shot main-road-", p)) != std::string::npos;)
    roteiro.replace(p, 15, "shot nfe-hoje-00-cadastro-");
  // The shots and the log of a pinned day carry its date; those of the road
  // without a services file say so.
  const std::string prefixo = !relogio.empty() ? "nfe-" + relogio.substr(0, 10) + "-"
                              : autorizada     ? std::string("nfe-hoje-")
                                               : std::string("nfe-hoje-sem-arquivo-");
  for (const std::string comando : {"shot ", "names "})
    for (size_t p = 0; (p = roteiro.find(comando + "nfe-hoje-", p)) != std::string::npos;) {
      roteiro.replace(p, comando.size() + 9, comando + prefixo);
      p += comando.size() + prefixo.size();
    }
  Escreve(t.path / "tela.json",
          R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
          R"( "logicalBaseDpi": 96, "dpr": 1}]})");
  fs::create_directories(t.path / "run");
  fs::permissions(t.path / "run", fs::perms::owner_all);
  Escreve(t.path / "roteiro.txt", roteiro);
  std::vector<std::string> ambiente = {
      "QUINVO_ROOT=" + raiz.string(), "XDG_RUNTIME_DIR=" + (t.path / "run").string(),
      "QT_QPA_PLATFORM=offscreen:configfile=" + (t.path / "tela.json").string(),
      "QUINVO_ROTEIRO=" + (t.path / "roteiro.txt").string(), "QUINVO_ROTEIRO_TELAS=" + telas.string(),
      "QUINVO_ROTEIRO_ESPERA=90", "QUINVO_CFG_VERIFICARINTERNETEM=" + servidor.Url("/AN/status"),
      "QUINVO_CFG_CASERVICOSFISCAIS=" + (sefaz / "ca.pem").string(), "QUINVO_CFG_ENDERECOREPOSITORIO=",
      "QUINVO_CFG_BANCOCENTRAL=", "QUINVO_CFG_HOSTBANCOCENTRAL="};
  if (!relogio.empty()) ambiente.push_back("QUINVO_RELOGIO=" + relogio);
  const Result r = RunProgram(kProgram, ambiente, t.path);
  const std::string log = ReadFile(t.path / "roteiro.txt.log");
  Escreve(telas.parent_path() / (prefixo + "roteiro.log"), log);
  ASSERT_EQ(r.code, 0) << log << "\n" << r.err.substr(0, 4000);
  ASSERT_NE(log.find(" quit"), std::string::npos) << log;

  // The XML of today: its emission date, the item values of the layout in
  // force, no element the published set does not declare.
  std::string xml;
  for (const fs::path& x : Arquivos(raiz / "TMP", "-nfe.xml")) xml = ReadFile(x);
  ASSERT_FALSE(xml.empty()) << "the XML built today";
  char data[16];
  std::strftime(data, sizeof data, "%Y-%m-%d", &dia);
  EXPECT_NE(xml.find(std::string("<dhEmi>") + data), std::string::npos) << xml.substr(0, 600);
  EXPECT_EQ(xml.find("<vProdLiqTot>"), std::string::npos);
  // With the reform in force the item carries the codes the clerk chose,
  // and the totals carry the IBS/CBS group; before it, neither is there.
  EXPECT_EQ(xml.find("<CST>000</CST><cClassTrib>000001</cClassTrib>") != std::string::npos, reforma)
      << xml;
  EXPECT_EQ(xml.find("<IBSCBSTot>") != std::string::npos, reforma) << xml;
  const fs::path banco = raiz / "Dados" / "DADOS_Quinvo.FDB";

  if (!autorizada) {
    // The page said the send failed (its answer tab names the built-in
    // address of the state's authority and why); nothing reached the
    // loopback authority's authorisation, no NF-e was stored, and the next
    // NF-e is number 1.
    EXPECT_NE(log.find("wait-text Falha no envio da NFe!"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(sefaz / "log.jsonl").find("autorizacao"), std::string::npos);
    EXPECT_EQ(Consulta(banco, "SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NF'"), "0");
    EXPECT_EQ(Consulta(banco, "SELECT COALESCE(MAX(NumeroNF), 0) FROM NumeroNF"), "0");
    return;
  }

  // Authorised: the nfeProc filed in the company's NF-e folder with status
  // 100, valid against the published schema of the stored NF-e.
  EXPECT_TRUE(std::regex_search(ReadFile(sefaz / "log.jsonl"),
                                std::regex("\"section\": *\"SP\"[^\n]*\"service\": *\"autorizacao\"")))
      << ReadFile(sefaz / "log.jsonl");
  std::vector<fs::path> procs;
  for (const fs::path& x : Arquivos(raiz, ".xml"))
    if (x.string().find("_XML_PDF_NFe") != std::string::npos && ReadFile(x).find("<nfeProc") != std::string::npos)
      procs.push_back(x);
  ASSERT_EQ(procs.size(), 1u) << "nfeProc filed";
  const std::string proc = ReadFile(procs[0]);
  EXPECT_NE(proc.find("<cStat>100</cStat>"), std::string::npos) << proc.substr(proc.find("<protNFe"));
  EXPECT_NE(proc.find(std::string("<dhEmi>") + data), std::string::npos);
  EXPECT_EQ(nfe::test::ValidateAgainst(proc, schema_sets::File("nfe/v4_0/procNFe_v4.00.xsd")), "");
  std::smatch chave, protocolo;
  ASSERT_TRUE(std::regex_search(proc, chave, std::regex("<chNFe>([0-9]{44})</chNFe>")));
  ASSERT_TRUE(std::regex_search(proc, protocolo, std::regex("<nProt>([0-9]{15})</nProt>")));
  const fs::path saida = quinvo::test_output::Folder("main-road") / (prefixo.substr(0, prefixo.size() - 1));
  fs::create_directories(saida);
  fs::copy_file(procs[0], saida / (chave[1].str() + "-procNFe.xml"), fs::copy_options::overwrite_existing);

  // The DANFE the user saved from its preview: an authorised note's, with
  // its protocol and without the mark of a note not sent.
  ASSERT_TRUE(fs::exists(danfe));
  fs::copy_file(danfe, saida / (chave[1].str() + "-nfe.pdf"), fs::copy_options::overwrite_existing);
  const std::string texto = report::testing::PdfText(danfe.string());
  EXPECT_NE(texto.find(protocolo[1].str()), std::string::npos) << texto;
  EXPECT_EQ(texto.find("NÃO ENVIADA PARA SEFAZ"), std::string::npos) << texto;

  // The sale concluded as an NF-e with the receivables of its installments,
  // and its number taken.
  EXPECT_EQ(Consulta(banco, "SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NF'"), "1");
  EXPECT_NE(Consulta(banco, "SELECT COUNT(*) FROM CtrlFaturamento WHERE NumeroVenda IN "
                            "(SELECT NumeroVenda FROM Vendas WHERE Situacao = 'NF')"),
            "0");
  EXPECT_EQ(Consulta(banco, "SELECT COALESCE(MAX(NumeroNF), 0) FROM NumeroNF"), "1");
}

TEST(MainRoad, AnNFeOnTodaysDateIsAuthorisedByTheAuthorityTheInstallationsServicesFileNames) {
  PercursoNFeDoDia("", Envio::PeloArquivoDeServicos);  // the machine's date
}

TEST(MainRoad, AnNFeOnTodaysDateWithoutAServicesFileGoesToTheStatesHostAndSaysWhyItFailed) {
  PercursoNFeDoDia("", Envio::SemArquivoDeServicos);
}

// The same road on a day of the tax reform for every company: a new
// installation's clerk fills the item's IBS/CBS data on the item entry.
TEST(MainRoad, AnNFeOfTheTaxReformYearIsIssuedByANewInstallationsClerk) {
  PercursoNFeDoDia("2027-01-04 10:20:30", Envio::PeloArquivoDeServicos);
}

}  // namespace
}  // namespace quinvo::app::testing
