// The main road of a new installation, by hand: the real program, started
// on an empty root folder, is driven by key and mouse events only (the
// script main_road/roteiro.txt, played by the program on its own windows).
// The company with its A1 certificate chosen from the certifier's file, a
// client, a product on its own form, a quote and an order saved and printed
// to PDF, an NF-e through the wizard to the loopback SEFAZ and CONCLUIR with
// its DANFE. Nothing is put into the database or the program by the test:
// the installation gives only what an installer gives (the endpoint table,
// the CA of the authority's servers, the schema set and the reference
// tables). What it leaves, in test-output/main-road/: the quote and order
// PDFs, the authorised NF-e (nfeProc) and its DANFE, and a shot of every
// step as screens/main-road-NN-<step>.png.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/tests/program_process.h"
#include "nfe/testing/mock_sefaz.h"
#include "platform/base/testing/reference_data.h"
#include "platform/base/testing/schema_sets.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_connection.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::app::testing {
namespace {

constexpr const char* kSenhaCertificado = "s3nh@Cert";

fs::path Saida() { return quinvo::test_output::Folder("main-road"); }

void Grava(const fs::path& p, const std::string& texto) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

struct Banco {
  db::FbConnection c;
  explicit Banco(const fs::path& file) {
    c.Database = file.string();
    c.Password = "masterkey";
    c.Connect();
  }
  ~Banco() { c.Disconnect(); }
  std::string Valor(const std::string& sql) {
    db::Query q(nullptr, "Q");
    q.SetConnection(&c);
    q.SQL.SetText(sql);
    q.Open();
    return q.IsEmpty() ? std::string("<nenhuma linha>") : q.Fields(0)->AsString();
  }
};

std::vector<fs::path> Arquivos(const fs::path& pasta, const std::string& final) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(pasta, ec))
    if (e.is_regular_file() && e.path().filename().string().size() >= final.size() &&
        e.path().filename().string().compare(e.path().filename().string().size() - final.size(), final.size(), final) == 0)
      out.push_back(e.path());
  return out;
}

// A new installation as an installer leaves it, beside the loopback SEFAZ
// with the test CA's server certificate (it asks the client for the
// company's certificate); Roda plays a script on the program started there.
struct Instalacao {
  TempDir t;
  fs::path raiz = t.path / "root", usuario = t.path / "usuario", saida;
  std::unique_ptr<nfe::testing::MockSefaz> servidor;

  explicit Instalacao(fs::path pasta_saida) : saida(std::move(pasta_saida)) {
    const fs::path schemas = schema_sets::File("nfe/v4_0");
    fs::create_directories(saida / "screens");
    fs::create_directories(raiz / "Schemas");
    fs::create_directories(usuario);
    const auto& pki = crypto::testing::TestPki::Shared();
    const fs::path sefaz = t.path / "sefaz";
    fs::create_directories(sefaz / "answers");
    Grava(sefaz / "server.pem", pki.server().cert_pem);
    Grava(sefaz / "server.key", pki.server().key_pem);
    Grava(sefaz / "ca.pem", pki.ca_pem());
    Grava(sefaz / "answers" / "scenario.json", "{}");
    nfe::testing::MockSefazOptions o;
    o.cert_file = (sefaz / "server.pem").string();
    o.key_file = (sefaz / "server.key").string();
    o.client_ca = (sefaz / "ca.pem").string();
    o.answers_dir = (sefaz / "answers").string();
    o.log_file = (sefaz / "log.jsonl").string();
    o.copy_dir = (saida / "sefaz").string();
    o.tag = "main-road";
    servidor = std::make_unique<nfe::testing::MockSefaz>(o);

    // What an installation gives: the endpoint table beside the program, the
    // authority's CA, the schema set where the schema package puts it.
    std::string ini;
    for (const char* sec : {"NFe_SP_H", "NFe_AN_H", "NFe_SVRS_H", "NFe_SVC-AN_H"}) {
      const std::string s(sec), base = servidor->Url("/" + s.substr(s.find('_') + 1, s.rfind('_') - s.find('_') - 1));
      ini += "[" + s + "]\n";
      for (const auto& [servico, caminho] : std::initializer_list<std::pair<const char*, const char*>>{
               {"NfeStatusServico_4.00", "status"},       {"NfeAutorizacao_4.00", "autorizacao"},
               {"NfeRetAutorizacao_4.00", "retautorizacao"}, {"NfeConsultaProtocolo_4.00", "consulta"},
               {"NfeInutilizacao_4.00", "inutilizacao"},   {"NfeConsultaCadastro_4.00", "cadastro"},
               {"RecepcaoEvento_4.00", "evento"},           {"NFeDistribuicaoDFe_4.00", "distribuicao"}})
        ini += std::string(servico) + "=" + base + "/" + caminho + "\n";
    }
    Grava(raiz / "DEZoDIzEzavozud.ini", ini);
    fs::create_directory_symlink(schemas, raiz / "Schemas" / "V400");

    // The certificate file the certifier gave the firm, in the user's folder.
    const auto pfx = pki.Pfx(pki.company(), kSenhaCertificado);
    Grava(usuario / "certificado-empresa.pfx", std::string(pfx.begin(), pfx.end()));
  }

  // The places of this run filled in.
  std::string Preenche(std::string s) const {
    const std::pair<std::string, std::string> valores[] = {{"PFX", (usuario / "certificado-empresa.pfx").string()},
                                                           {"SENHA", kSenhaCertificado},
                                                           {"DANFE", (usuario / "danfe.pdf").string()}};
    for (const auto& [nome, valor] : valores) {
      const std::string marca = "${" + nome + "}";
      for (size_t p; (p = s.find(marca)) != std::string::npos;) s.replace(p, marca.size(), valor);
    }
    return s;
  }

  // Plays the script on the program; its log goes to `log_saida` in the
  // output folder, the shots to its screens folder.
  Result Roda(const std::string& roteiro_texto, const std::string& log_saida, std::string& log) {
    const fs::path roteiro = t.path / "roteiro.txt";
    Grava(roteiro, Preenche(roteiro_texto));
    Grava(t.path / "tela.json",
          R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
          R"( "logicalBaseDpi": 96, "dpr": 1}]})");
    fs::create_directories(t.path / "run");
    fs::permissions(t.path / "run", fs::perms::owner_all);
    const std::vector<std::string> env = {
        "QUINVO_ROOT=" + raiz.string(),
        "XDG_RUNTIME_DIR=" + (t.path / "run").string(),
        "QT_QPA_PLATFORM=offscreen:configfile=" + (t.path / "tela.json").string(),
        "QUINVO_ROTEIRO=" + roteiro.string(),
        "QUINVO_ROTEIRO_TELAS=" + (saida / "screens").string(),
        "QUINVO_ROTEIRO_ESPERA=90",
        // A day of the NF-e layout the published schema set describes (the
        // layout switches on dates; the set here predates the later groups).
        "QUINVO_RELOGIO=2026-03-10 10:20:30",
        "QUINVO_CFG_VERIFICARINTERNETEM=" + servidor->Url("/SP/status"),
        "QUINVO_CFG_CASERVICOSFISCAIS=" + (t.path / "sefaz" / "ca.pem").string(),
        "QUINVO_CFG_ENDERECOREPOSITORIO=",
        "QUINVO_CFG_BANCOCENTRAL=",
        "QUINVO_CFG_HOSTBANCOCENTRAL="};
    const Result r = RunProgram(kProgram, env, t.path);
    log = ReadFile(fs::path(roteiro.string() + ".log"));
    Grava(saida / log_saida, log);
    Grava(saida / ("stderr-" + log_saida), r.err);
    return r;
  }
};

fs::path Fonte(const char* arquivo) { return fs::path(QUINVO_SOURCE_DIR) / "src" / "app" / "tests" / "main_road" / arquivo; }

TEST(MainRoad, ANewInstallationTakesASaleToAQuoteAnOrderAndAnAuthorisedNFeByHand) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");  // the program reads the same folder (QUINVO_DATA)
  const fs::path saida = Saida();
  // This road's own files (the item road beside it keeps its shots).
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(saida, ec))
    if (e.is_regular_file() && e.path().filename().string().rfind("main-road-itens-", 0) != 0) fs::remove(e.path(), ec);
  Instalacao inst(saida);
  const fs::path &raiz = inst.raiz, &usuario = inst.usuario;
  std::string log;
  const Result r = inst.Roda(ReadFile(Fonte("roteiro.txt")), "roteiro.log", log);
  ASSERT_EQ(r.code, 0) << log << "\n" << r.err.substr(0, 4000);
  ASSERT_NE(log.find(" quit"), std::string::npos) << log;

  Banco b(raiz / "Dados" / "DADOS_Quinvo.FDB");
  EXPECT_EQ(b.Valor("SELECT TRIM(CNPJ) FROM CadEmpresas WHERE Padrao = 'S'"), "11222333000181");
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM CadEmpresas"), "1");
  EXPECT_EQ(b.Valor("SELECT TRIM(CPF_CNPJ) FROM CadClientes WHERE CodCliente = 1"), "99.888.777/0001-00");
  EXPECT_EQ(b.Valor("SELECT TRIM(NCM) FROM CadProdutosFiscal WHERE CodProduto = 'P1'"), "73181500");
  // The quote and the order, each with its line; the IPI situation the
  // Simples Nacional sets by rule stored as its code.
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM Vendas WHERE Situacao = 'OS'"), "1");
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM Vendas WHERE Situacao = 'PD'"), "1");
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM VendasItens WHERE NumeroVenda IN (SELECT NumeroVenda FROM Vendas WHERE "
                    "Situacao IN ('OS', 'PD'))"),
            "2");
  EXPECT_EQ(b.Valor("SELECT MIN(TRIM(CSTIPI)) || MAX(TRIM(CSTIPI)) FROM VendasItensComp"), "5353");
  // Their PDFs, as the program names them.
  const auto orcamentos = Arquivos(raiz / "PDF" / "ORC_VD", ".pdf");
  const auto pedidos = Arquivos(raiz / "PDF" / "PD_VD", ".pdf");
  ASSERT_EQ(orcamentos.size(), 1u);
  ASSERT_EQ(pedidos.size(), 1u);
  for (const fs::path& p : {orcamentos[0], pedidos[0]}) {
    EXPECT_EQ(ReadFile(p).rfind("%PDF-", 0), 0u) << p;
    fs::copy_file(p, saida / p.filename(), fs::copy_options::overwrite_existing);
  }

  // The NF-e: stored as authorised, its XML filed with the protocol
  // (nfeProc) and its DANFE.
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NF'"), "1");
  std::vector<fs::path> xmls;
  for (const fs::path& x : Arquivos(raiz, ".xml"))
    if (x.string().find("Schemas") == std::string::npos && ReadFile(x).find("<nfeProc") != std::string::npos)
      xmls.push_back(x);
  // Filed in the company's NF-e folder (a copy may stand in the work folder too).
  ASSERT_FALSE(xmls.empty()) << "nfeProc filed";
  std::sort(xmls.begin(), xmls.end(), [](const fs::path& a, const fs::path& b) {
    return (a.string().find("_XML_PDF_NFe") != std::string::npos) > (b.string().find("_XML_PDF_NFe") != std::string::npos);
  });
  std::string onde;
  for (const fs::path& x : xmls) onde += x.string() + "\n";
  Grava(saida / "nfeProc-arquivos.txt", onde);
  const std::string proc = ReadFile(xmls[0]);
  EXPECT_NE(proc.find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_NE(proc.find("<Signature"), std::string::npos);
  const std::smatch chave = [&] {
    std::smatch m;
    std::regex_search(proc, m, std::regex("<chNFe>([0-9]{44})</chNFe>"));
    return m;
  }();
  ASSERT_FALSE(chave.empty());
  fs::copy_file(xmls[0], saida / (chave[1].str() + "-procNFe.xml"), fs::copy_options::overwrite_existing);
  // The DANFE the user saved from its preview.
  const fs::path danfe = usuario / "danfe.pdf";
  ASSERT_TRUE(fs::exists(danfe));
  EXPECT_EQ(ReadFile(danfe).rfind("%PDF-", 0), 0u);
  const std::vector<fs::path> danfes = {danfe};
  fs::copy_file(danfes[0], saida / (chave[1].str() + "-nfe.pdf"), fs::copy_options::overwrite_existing);
}

// The item line of an NF-e by mouse and the totals page, after the first
// sections of the main road: the product's retail price comes with its
// typed code, the quantity typed after one click in "Quantidade" (the CFOP
// picked from its list just before) goes into the line, and "Cálcular" and
// AVANÇAR take the sale on to the installments without scrolling. Shots in
// test-output/main-road/screens/main-road-itens-NN-<step>.png.
TEST(MainRoad, AnNFeItemLineByMouseAndTheTotalsPageOnA1366x768Screen) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");
  const std::string estrada = ReadFile(Fonte("roteiro.txt"));
  const size_t fim_cadastros = estrada.find("# 5. ");
  ASSERT_NE(fim_cadastros, std::string::npos);
  Instalacao inst(Saida());
  std::string log;
  const Result r =
      inst.Roda(estrada.substr(0, fim_cadastros) + ReadFile(Fonte("itens_mouse.txt")), "roteiro-itens.log", log);
  ASSERT_EQ(r.code, 0) << log << "\n" << r.err.substr(0, 4000);
  ASSERT_NE(log.find(" quit"), std::string::npos) << log;
  for (const char* tela : {"main-road-itens-03-linha", "main-road-itens-05-totais-calculados",
                           "main-road-itens-06-vencimentos"})
    EXPECT_TRUE(fs::exists(inst.saida / "screens" / (std::string(tela) + ".png"))) << tela;
  // The line of the sale in progress, in the work table of the
  // installation: the quantity typed and the retail price of the product.
  db::SqliteConnection trabalho;
  trabalho.Database = (inst.raiz / "TMP" / "QuinvArqTMP.db3").string();
  trabalho.Connect();
  db::Query q(nullptr, "Q");
  q.SetConnection(&trabalho);
  q.SQL.SetText("SELECT CodProduto, Quantidade, ValorUnitItem, CFOP FROM VendasItensTMP");
  q.Open();
  ASSERT_FALSE(q.IsEmpty());
  EXPECT_EQ(q.Fields(0)->AsString(), "P1");
  EXPECT_DOUBLE_EQ(q.Fields(1)->AsFloat(), 2);
  EXPECT_DOUBLE_EQ(q.Fields(2)->AsFloat(), 50);
  EXPECT_EQ(q.Fields(3)->AsString(), "5.102");
}

}  // namespace
}  // namespace quinvo::app::testing
