// The main road of a new installation, by hand: the real program, started
// on an empty root folder, is driven by key and mouse events only (the
// script main_road/roteiro.txt, played by the program on its own windows).
// The company with its A1 certificate chosen from the certifier's file, a
// client, a product on its own form, a quote and an order saved and printed
// to PDF, an NF-e through the wizard to the loopback SEFAZ and CONCLUIR with
// its DANFE. Nothing is put into the database or the program by the test:
// the installation gives only what an installer gives (a services file that
// sends the state's documents to the loopback authority, the CA of the
// authority's servers, the schema set and the reference tables). What it leaves, in test-output/main-road/: the quote and order
// PDFs, the authorised NF-e (nfeProc) and its DANFE, and a shot of every
// step as screens/main-road-NN-<step>.png.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/tests/main_road_sefaz.h"
#include "app/tests/program_process.h"
#include "nfe/testing/mock_sefaz.h"
#include "nfe/testing/nfe_fixture.h"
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

fs::path Saida(const char* pasta = "main-road") { return quinvo::test_output::Folder(pasta); }

void Grava(const fs::path& p, const std::string& texto) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

// A script of main_road/ with the places of this run filled in.
std::string Roteiro(const std::string& arquivo, const std::vector<std::pair<std::string, std::string>>& valores) {
  std::string s = ReadFile(fs::path(QUINVO_SOURCE_DIR) / "src" / "app" / "tests" / "main_road" / arquivo);
  for (const auto& [nome, valor] : valores) {
    const std::string marca = "${" + nome + "}";
    for (size_t p; (p = s.find(marca)) != std::string::npos;) s.replace(p, marca.size(), valor);
  }
  return s;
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

// One run of the program on a new installation in `t`: the loopback SEFAZ
// (its copies in `saida`/sefaz, named after `tag`), what an installer gives
// (its services file, the authority's CA, the schema set), the
// certificate file the certifier gave in the user's folder, and the script
// made by `roteiro` from the places of the run (${PFX}, ${SENHA}, ${DANFE}),
// played on a 1366 x 768 screen on 10/03/2026. The script's log and the
// program's standard error are kept in `saida`.
struct Execucao {
  Result r;
  std::string log;
};
using FazRoteiro = std::function<std::string(const std::vector<std::pair<std::string, std::string>>&)>;
Execucao RodaPrograma(const TempDir& t, const fs::path& saida, const std::string& tag, const FazRoteiro& roteiro,
                      const fs::path& telas = {}) {
  const fs::path schemas = schema_sets::File("nfe/v4_0");
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario";
  fs::create_directories(saida / "screens");
  fs::create_directories(raiz / "Schemas");
  fs::create_directories(usuario);

  // The loopback SEFAZ, with the test CA's server certificate; it asks the
  // client for the company's certificate.
  const auto& pki = crypto::testing::TestPki::Shared();
  const fs::path sefaz = t.path / "sefaz";
  nfe::testing::MockSefazOptions o = OpcoesSefazDoRoteiro(sefaz, tag);
  o.copy_dir = (saida / "sefaz").string();
  nfe::testing::MockSefaz servidor(o);

  // What an installation gives: its services file beside the program, the
  // authority's CA, the schema set where the schema package puts it.
  Grava(raiz / "DEZoDIzEzavozud.ini", ArquivoDeServicos(servidor, {"NFe_SP_H", "NFe_AN_H", "NFe_SVRS_H", "NFe_SVC-AN_H"}));
  fs::create_directory_symlink(schemas, raiz / "Schemas" / "V400");

  // The certificate file the certifier gave the firm, in the user's folder.
  const auto pfx = pki.Pfx(pki.company(), kSenhaCertificado);
  Grava(usuario / "certificado-empresa.pfx", std::string(pfx.begin(), pfx.end()));

  const fs::path arquivo = t.path / "roteiro.txt";
  Grava(arquivo, roteiro({{"PFX", (usuario / "certificado-empresa.pfx").string()},
                          {"SENHA", kSenhaCertificado},
                          {"DANFE", (usuario / "danfe.pdf").string()}}));
  Grava(t.path / "tela.json",
        R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
        R"( "logicalBaseDpi": 96, "dpr": 1}]})");
  fs::create_directories(t.path / "run");
  fs::permissions(t.path / "run", fs::perms::owner_all);
  const std::vector<std::string> env = {
      "QUINVO_ROOT=" + raiz.string(),
      "XDG_RUNTIME_DIR=" + (t.path / "run").string(),
      "QT_QPA_PLATFORM=offscreen:configfile=" + (t.path / "tela.json").string(),
      "QUINVO_ROTEIRO=" + arquivo.string(),
      "QUINVO_ROTEIRO_TELAS=" + (telas.empty() ? saida / "screens" : telas).string(),
      "QUINVO_ROTEIRO_ESPERA=90",
      // A day of the NF-e layout the published schema set describes (the
      // layout switches on dates; the set here predates the later groups).
      "QUINVO_RELOGIO=2026-03-10 10:20:30",
      "QUINVO_CFG_VERIFICARINTERNETEM=" + servidor.Url("/SP/status"),
      "QUINVO_CFG_CASERVICOSFISCAIS=" + (sefaz / "ca.pem").string(),
      "QUINVO_CFG_ENDERECOREPOSITORIO=",
      "QUINVO_CFG_BANCOCENTRAL=",
      "QUINVO_CFG_HOSTBANCOCENTRAL="};
  Execucao e;
  e.r = RunProgram(kProgram, env, t.path);
  e.log = ReadFile(fs::path(arquivo.string() + ".log"));
  Grava(saida / "roteiro.log", e.log);
  Grava(saida / "stderr.txt", e.r.err);
  return e;
}

// The client the script types (its CNPJ by key) and how the registry keeps
// it; the road's files go to test-output/<pasta>.
struct ClienteDaEstrada {
  const char* digitado;
  const char* gravado;
  const char* pasta;
};
constexpr ClienteDaEstrada kClienteDoRoteiro{"99888777000100", "99.888.777/0001-00", "main-road"};

// The road played, the client's CNPJ typed as `cliente` gives it; `proc`
// takes the authorised NF-e (nfeProc) as filed.
void PercorrerEstrada(const ClienteDaEstrada& cliente, std::string& proc) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");  // the program reads the same folder (QUINVO_DATA)

  TempDir t;
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario", saida = Saida(cliente.pasta);
  // Only this road's own files go: the other roads leave theirs beside them.
  std::error_code ec;
  fs::create_directories(saida / "screens");
  for (const auto& f : fs::directory_iterator(saida))
    if (f.is_regular_file()) fs::remove(f.path(), ec);
  fs::remove_all(saida / "sefaz", ec);
  for (const auto& f : fs::directory_iterator(saida / "screens"))
    if (std::regex_search(f.path().filename().string(), std::regex("^main-road-[0-9]"))) fs::remove(f.path(), ec);
  const Execucao e = RodaPrograma(t, saida, cliente.pasta, [&cliente](const auto& valores) {
    std::string texto = Roteiro("roteiro.txt", valores);
    const std::string digitado = std::string("type ") + kClienteDoRoteiro.digitado + "\n";
    const size_t posicao = texto.find(digitado);
    if (posicao != std::string::npos) texto.replace(posicao, digitado.size(), std::string("type ") + cliente.digitado + "\n");
    return texto;
  });
  const Result& r = e.r;
  const std::string& log = e.log;
  ASSERT_EQ(r.code, 0) << log << "\n" << r.err.substr(0, 4000);
  ASSERT_NE(log.find(" quit"), std::string::npos) << log;

  Banco b(raiz / "Dados" / "DADOS_Quinvo.FDB");
  EXPECT_EQ(b.Valor("SELECT TRIM(CNPJ) FROM CadEmpresas WHERE Padrao = 'S'"), "11222333000181");
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM CadEmpresas"), "1");
  EXPECT_EQ(b.Valor("SELECT TRIM(CPF_CNPJ) FROM CadClientes WHERE CodCliente = 1"), cliente.gravado);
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
  proc = ReadFile(xmls[0]);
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

TEST(MainRoad, ANewInstallationTakesASaleToAQuoteAnOrderAndAnAuthorisedNFeByHand) {
  std::string proc;
  PercorrerEstrada(kClienteDoRoteiro, proc);
}

// The same road for a client whose CNPJ carries letters: typed by key, kept
// in upper case, and the NF-e issued to it, authorised and filed, names it
// with its letters.
TEST(MainRoad, AClientWithAnAlphanumericCnpjGetsItsAuthorisedNFe) {
  std::string proc;
  PercorrerEstrada({"ab12cd34000184", "AB.12C.D34/0001-84", "main-road-alnum"}, proc);
  if (IsSkipped() || HasFatalFailure()) return;
  const size_t dest = proc.find("<dest>");
  ASSERT_NE(dest, std::string::npos);
  EXPECT_EQ(proc.find("<CNPJ>AB12CD34000184</CNPJ>", dest), proc.find("<CNPJ>", dest));
  EXPECT_NE(proc.find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_EQ(nfe::test::ValidateAgainst(proc, (fs::path(schema_sets::File("nfe/v4_0")) / "procNFe_v4.00.xsd").string()), "");
}

// The interstate sale to a final consumer who does not pay ICMS, by hand,
// after the registries of the main road (its steps 1 to 4): the company
// taxes the DIFAL of the Simples Nacional, a consumer in Rio de Janeiro, the
// ICMS table imported from the firm's file, the sales setting that takes the
// destination's internal rate from the client's state, and the NF-e for use
// and consumption through the wizard to the loopback SEFAZ (the script
// main_road/difal.txt). What it leaves, in test-output/main-road/difal/: the
// authorised NF-e as <key>-procNFe.xml and a shot of every step.
TEST(MainRoad, AnInterstateSaleToANonContributorCarriesTheDestinationsDifal) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");

  TempDir t;
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario", saida = Saida() / "difal";
  fs::remove_all(saida);
  // The firm's ICMS table: the rows of São Paulo and of Rio de Janeiro, one
  // rate per destination state (AC .. TO); Rio's internal rate is 20 %.
  auto linha = [](const char* uf, const std::vector<std::pair<int, const char*>>& taxas, const char* demais) {
    std::vector<std::string> c(27, demais);
    for (const auto& [i, v] : taxas) c[static_cast<size_t>(i)] = v;
    std::string l = uf;
    for (const auto& v : c) l += ";" + v;
    return l + "\n";
  };
  // Columns: 10 MG, 17 PR, 18 RJ, 22 RS, 23 SC, 25 SP.
  Grava(usuario / "icms.csv", linha("SP", {{10, "12"}, {17, "12"}, {18, "12"}, {22, "12"}, {23, "12"}, {25, "18"}}, "7") +
                                  linha("RJ", {{18, "20"}}, "12"));
  const Execucao e = RodaPrograma(t, saida, "main-road-difal", [&usuario](const auto& valores) {
    std::string cadastros = Roteiro("roteiro.txt", valores);
    cadastros = cadastros.substr(0, cadastros.find("\n# 5."));
    auto difal = valores;
    difal.emplace_back("ICMS", (usuario / "icms.csv").string());
    return cadastros + "\n" + Roteiro("difal.txt", difal);
  });
  ASSERT_EQ(e.r.code, 0) << e.log << "\n" << e.r.err.substr(0, 4000);
  ASSERT_NE(e.log.find(" quit"), std::string::npos) << e.log;

  Banco b(raiz / "Dados" / "DADOS_Quinvo.FDB");
  EXPECT_EQ(b.Valor("SELECT TRIM(UF_NF) || ' ' || TRIM(IndInscEstadual) FROM CadClientes WHERE CodCliente = 2"),
            "RJ 9-NÃO CONTRIBUINTE");
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM Vendas WHERE Situacao = 'NF'"), "1");
  std::vector<fs::path> xmls;
  for (const fs::path& x : Arquivos(raiz, ".xml"))
    if (x.string().find("_XML_PDF_NFe") != std::string::npos && ReadFile(x).find("<nfeProc") != std::string::npos)
      xmls.push_back(x);
  ASSERT_EQ(xmls.size(), 1u) << "nfeProc filed";
  const std::string proc = ReadFile(xmls[0]);
  std::smatch chave;
  ASSERT_TRUE(std::regex_search(proc, chave, std::regex("<chNFe>([0-9]{44})</chNFe>")));
  const fs::path copia = saida / (chave[1].str() + "-procNFe.xml");
  fs::copy_file(xmls[0], copia, fs::copy_options::overwrite_existing);
  Grava(saida / "ca.pem", crypto::testing::TestPki::Shared().ca_pem());

  // The authorised document: valid against the schema of the stored NF-e,
  // its signature verified up to the test CA.
  EXPECT_TRUE(std::regex_search(proc, std::regex("^(<\\?xml[^>]*>)?\\s*<nfeProc[ >]"))) << proc.substr(0, 200);
  EXPECT_NE(proc.find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_EQ(nfe::test::ValidateAgainst(proc, schema_sets::File("nfe/v4_0/procNFe_v4.00.xsd")), "");
  const fs::path verificacao = t.path / "xmlsec.txt";
  const pid_t pid = Spawn({"/usr/bin/xmlsec1", "--verify", "--id-attr:Id", "http://www.portalfiscal.inf.br/nfe:infNFe",
                           "--trusted-pem", (saida / "ca.pem").string(), copia.string()},
                          {}, verificacao);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(verificacao);

  // The item: 2 x 50,00 = 100,00 to Rio de Janeiro for use and consumption.
  // Rio's internal 20 % (its own row, the client not paying ICMS) against
  // the interstate 12 % to Rio: (20 - 12) x 100,00 / 100 = 8,00 due to Rio;
  // FCP typed 2 %: 2,00.
  auto valor = [&proc](const std::string& tag) {
    std::smatch m;
    return std::regex_search(proc, m, std::regex("<" + tag + ">([-0-9.]+)</" + tag + ">")) ? m[1].str()
                                                                                          : std::string("ausente");
  };
  EXPECT_NE(proc.find("<UF>RJ</UF>"), std::string::npos);
  EXPECT_NE(proc.find("<indIEDest>9</indIEDest>"), std::string::npos);
  EXPECT_NE(proc.find("<CFOP>6102</CFOP>"), std::string::npos);
  EXPECT_EQ(valor("vBCUFDest"), "100.00");
  EXPECT_EQ(std::stod(valor("pICMSUFDest")), 20);
  EXPECT_EQ(std::stod(valor("pICMSInter")), 12);
  EXPECT_EQ(std::stod(valor("pFCPUFDest")), 2);
  EXPECT_EQ(valor("vICMSUFDest"), "8.00");
  EXPECT_EQ(valor("vFCPUFDest"), "2.00");
  EXPECT_EQ(valor("vICMSUFRemet"), "0.00");
}

// The item line of an NF-e by mouse and the totals page, after the first
// sections of the main road: the product picked by mouse in the product
// picker comes with its retail price, the quantity typed after one click in
// "Quantidade" (the CFOP picked from its list just before) goes into the
// line, and "Cálcular" and
// AVANÇAR take the sale on to the installments without scrolling. Shots in
// test-output/main-road/screens/main-road-itens-NN-<step>.png.

TEST(MainRoad, AnNFeItemLineByMouseAndTheTotalsPageOnA1366x768Screen) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");
  TempDir t;
  const fs::path raiz = t.path / "root", saida = Saida() / "itens";
  fs::remove_all(saida);
  const Execucao e = RodaPrograma(
      t, saida, "main-road-itens",
      [](const auto& valores) {
        const std::string estrada = Roteiro("roteiro.txt", valores);
        return estrada.substr(0, estrada.find("# 5. ")) + Roteiro("itens_mouse.txt", valores);
      },
      Saida() / "screens");
  ASSERT_EQ(e.r.code, 0) << e.log << "\n" << e.r.err.substr(0, 4000);
  ASSERT_NE(e.log.find(" quit"), std::string::npos) << e.log;
  for (const char* tela : {"main-road-itens-03-linha", "main-road-itens-05-totais-calculados",
                           "main-road-itens-06-vencimentos"})
    EXPECT_TRUE(fs::exists(Saida() / "screens" / (std::string(tela) + ".png"))) << tela;
  // The line of the sale in progress, in the work table of the
  // installation: the quantity typed and the retail price of the product.
  db::SqliteConnection trabalho;
  trabalho.Database = (raiz / "TMP" / "QuinvArqTMP.db3").string();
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


// The money road of a new installation, by hand: after the registries of
// the main road (its steps 1 to 4, the client typed as "João da Conceição")
// an NF-e sale in two installments "Por Boleto", the bank account set up on
// its form (a batch before its carteira is filled is refused naming it),
// the batch of slips with their preview, PDFs and remittance, then the
// return file the bank gives paying the first installment, read and posted
// (the script main_road/dinheiro.txt). Nothing is written by hand into the
// installation: the slip template is the one the program lays on its first
// start. What it leaves, in test-output/money-road/: the slip PDFs, the
// remittance files, the return and a shot of every step.
constexpr const char* kPagador = "JOÃO DA CONCEIÇÃO";

// A field of a record, 1-based and inclusive as bank layouts number them.
std::string Posicoes(const std::string& linha, size_t de, size_t ate) {
  return linha.size() >= ate ? linha.substr(de - 1, ate - de + 1) : std::string();
}

// The CNAB 400 return the bank sends for one paid title, record by record
// as the bank's published return layout places its fields: the header with
// the beneficiary's agency and account, one detail of a settlement
// (occurrence 06) and the trailer.
std::string RetornoItau400(const std::string& nosso, const std::string& documento, long centavos,
                           const std::string& dia) {
  auto campo = [](std::string& l, size_t de, const std::string& v) { l.replace(de - 1, v.size(), v); };
  auto num = [](long v, size_t n) {
    std::string s = std::to_string(v);
    return std::string(n - s.size(), '0') + s;
  };
  std::string h(400, ' '), d(400, ' '), t(400, ' ');
  campo(h, 1, "02RETORNO01COBRANCA");
  campo(h, 27, "1234");
  campo(h, 31, "00");
  campo(h, 33, "123456");
  campo(h, 47, "COMERCIO DE PECAS EXEMPLO LTDA");
  campo(h, 77, "341BANCO ITAU SA");
  campo(h, 95, dia + "01600BPI00001" + dia);
  campo(h, 395, "000001");
  campo(d, 1, "102112223330001811234001234" "56");
  campo(d, 63, std::string(8 - nosso.size(), '0') + nosso);
  campo(d, 83, "109" + std::string(8 - nosso.size(), '0') + nosso);
  campo(d, 108, "I06" + dia);
  campo(d, 117, documento + std::string(10 - documento.size(), ' '));
  campo(d, 147, dia + num(centavos, 13) + "341123401");
  campo(d, 176, num(0, 13));
  for (size_t p : {215, 228, 241, 267, 280}) campo(d, p, num(0, 13));
  campo(d, 254, num(centavos, 13));
  campo(d, 296, dia + "0000");
  campo(d, 325, "JOAO DA CONCEICAO");
  campo(d, 378, "00000000");
  campo(d, 393, "AA000002");
  campo(t, 1, "9201341");
  campo(t, 395, "000003");
  return h + "\r\n" + d + "\r\n" + t + "\r\n";
}

TEST(MainRoad, ANewInstallationSlipsASaleSendsItsRemittanceAndPostsTheBanksReturn) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  QUINVO_SKIP_WITHOUT_SCHEMAS();
  QUINVO_SKIP_WITHOUT_DATA("cfop.tsv");
  TempDir t;
  const fs::path raiz = t.path / "root", usuario = t.path / "usuario", saida = Saida("money-road");
  fs::remove_all(saida);
  // The bank's return of the batch: the first installment (document 1A,
  // nosso número 1, half of 2 x 50,00) paid on the road's day.
  const fs::path retorno = usuario / "CN10036A.RET";
  Grava(retorno, RetornoItau400("1", "1A", 5000, "100326"));
  const Execucao e = RodaPrograma(t, saida, "money-road", [&retorno](const auto& valores) {
    std::string cadastros = Roteiro("roteiro.txt", valores);
    cadastros = cadastros.substr(0, cadastros.find("\n# 5."));
    const std::string cliente = "type Cliente Exemplo Ltda\n";
    cadastros.replace(cadastros.find(cliente), cliente.size(), "type João da Conceição\n");
    auto dinheiro = valores;
    dinheiro.emplace_back("RETORNO", retorno.string());
    return cadastros + "\n" + Roteiro("dinheiro.txt", dinheiro);
  });
  ASSERT_EQ(e.r.code, 0) << e.log << "\n" << e.r.err.substr(0, 4000);
  ASSERT_NE(e.log.find(" quit"), std::string::npos) << e.log;

  // The slip template the first start laid.
  EXPECT_NE(ReadFile(raiz / "Boleto.fr3").find("\nquinvo-slip-template 1\n"), std::string::npos);
  Banco b(raiz / "Dados" / "DADOS_Quinvo.FDB");
  EXPECT_EQ(b.Valor("SELECT TRIM(Nome) FROM CadClientes WHERE CodCliente = 1"), kPagador);
  // The account as its form stored it: the remittance folder below the
  // root as this system names it, the carteira typed in the grid.
  const fs::path pasta = raiz / "Remessa341" / "12345";
  EXPECT_EQ(b.Valor("SELECT TRIM(CaminhoRemessa) FROM ConfigBoletos"), pasta.string());
  EXPECT_EQ(b.Valor("SELECT TRIM(Carteira) FROM ConfigBoletos"), "109");
  // Both installments issued, each in a remittance file.
  EXPECT_EQ(b.Valor("SELECT COUNT(*) FROM CtrlFaturamento WHERE RemessaGerada = 'S'"), "2");
  const auto remessas = Arquivos(pasta, ".txt");
  ASSERT_EQ(remessas.size(), 2u);
  std::string detalhes;
  for (const fs::path& r : remessas) {
    fs::copy_file(r, saida / ("remessa-" + r.filename().string()), fs::copy_options::overwrite_existing);
    std::istringstream in(ReadFile(r));
    for (std::string linha; std::getline(in, linha);) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      EXPECT_EQ(linha.size(), 400u) << r << ": " << linha;
      if (linha[0] != '1') continue;
      detalhes += linha + "\n";
      EXPECT_EQ(Posicoes(linha, 84, 86), "109") << linha;
      // The payer's field, as the slip component writes remittances
      // (without accents).
      EXPECT_EQ(Posicoes(linha, 235, 264), "JOAO DA CONCEICAO             ") << linha;
    }
  }
  for (const char* fat : {"1A", "1B"}) EXPECT_NE(detalhes.find(fat), std::string::npos) << fat << "\n" << detalhes;
  // One PDF a slip; its barcode read back from the page: 44 digits of the bank.
  const auto pdfs = Arquivos(pasta, ".pdf");
  ASSERT_EQ(pdfs.size(), 2u);
  for (const fs::path& pdf : pdfs) {
    fs::copy_file(pdf, saida / ("boleto-" + pdf.filename().string()), fs::copy_options::overwrite_existing);
    const fs::path png = t.path / "pagina";
    const pid_t conv = Spawn({"/usr/bin/pdftoppm", "-r", "300", "-png", "-singlefile", pdf.string(), png.string()}, {},
                             t.path / "pdftoppm.txt");
    int status = 0;
    waitpid(conv, &status, 0);
    const fs::path lido = t.path / "zbar.txt";
    const pid_t zbar = Spawn({"/bin/sh", "-c", "/usr/bin/zbarimg --raw -q '" + png.string() + ".png' > '" +
                                                   lido.string() + "'"},
                             {}, t.path / "zbar-err.txt");
    waitpid(zbar, &status, 0);
    std::string barras = ReadFile(lido);
    while (!barras.empty() && (barras.back() == '\n' || barras.back() == '\r')) barras.pop_back();
    EXPECT_TRUE(std::regex_match(barras, std::regex("341[0-9]{41}"))) << pdf << ": \"" << barras << "\"";
  }
  // The return posted: the first installment paid by slip, its current
  // account entry written off; the second still open.
  fs::copy_file(retorno, saida / retorno.filename(), fs::copy_options::overwrite_existing);
  EXPECT_EQ(b.Valor("SELECT TRIM(Pago) || ' ' || TRIM(Cobranca) || ' ' || CAST(ValorPagto AS NUMERIC(18, 2)) "
                    "FROM CtrlFaturamento WHERE TRIM(NumeroFat) = '1A'"),
            "S BP 50.00");
  EXPECT_EQ(b.Valor("SELECT TRIM(Pago) FROM CtrlFaturamento WHERE TRIM(NumeroFat) = '1B'"), "N");
  EXPECT_EQ(b.Valor("SELECT TRIM(Pago) || ' ' || TRIM(Historico) FROM ContaCorrente WHERE TRIM(NumDocumento) = '1A'"),
            "S PAGTO ANTECIPADO");
}

}  // namespace
}  // namespace quinvo::app::testing
