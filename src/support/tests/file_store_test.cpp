// Downloads from the file store, the tax-table refreshes and the remote
// support tools, against a loopback HTTPS store and a central database of
// versions.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <QTimer>

#include "core/data/md.h"
#include "core/ktw/md_ktw.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "core/forms/overlay.h"
#include "support/downloads.h"
#include "support/housekeeping.h"
#include "support/support_files.h"
#include "platform/os/zip_archive.h"
#include "support/forms/remote_support_form.h"
#include "support/forms/forced_update_form.h"
#include "invoicing/comum/forms/md_comum.h"
#include "core/system/machine.h"
#include "support/tests/fixture.h"
#include "support/tax_tables.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include <chrono>
#include <thread>
#include <openssl/evp.h>
#include <zip.h>

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string Sha256(const std::string& s) {
  unsigned char md[32];
  unsigned n = 0;
  EVP_Digest(s.data(), s.size(), md, &n, EVP_sha256(), nullptr);
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", md[i]);
    out += b;
  }
  return out;
}
struct Repositorio : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-repositorio"};
  std::unique_ptr<net::testing::MockServer> store;
  fs::path respostas;
  fs::path log;
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    respostas = raiz.Path() / "respostas";
    fs::create_directories(respostas);
    auto [cert, key] = net::testing::WriteServerCertificate(raiz.Path() / "tls");
    fs::path ca = raiz.Path() / "tls" / "ca.pem";
    crypto::testing::WriteFile(ca, crypto::testing::TestPki::Shared().ca_pem());
    log = raiz.Path() / "store.log";
    net::testing::MockOptions o;
    o.cert_file = cert;
    o.key_file = key;
    o.answers_dir = respostas.string();
    o.log_file = log.string();
    store = std::make_unique<net::testing::MockServer>(o);
    setenv("QUINVO_CFG_ENDERECOREPOSITORIO", store->Url("/path").c_str(), 1);
    setenv("QUINVO_CFG_CAREPOSITORIO", ca.c_str(), 1);
  }
  void TearDown() override {
    store.reset();
    for (const char* n : {"QUINVO_CFG_ENDERECOREPOSITORIO", "QUINVO_CFG_CAREPOSITORIO", "QUINVO_CFG_DIGESTOSESPERADOS",
                          "QUINVO_CFG_BANCOCENTRAL", "QUINVO_CFG_PROGRAMARUSTDESK",
                          "QUINVO_CFG_PROGRAMABACKUPQUINVO", "QUINVO_CFG_PROGRAMAFTPQUINVO", "QUINVO_CFG_PROGRAMASUPREMO", "QUINVO_CFG_PROGRAMASVERIFICADOS"})
      unsetenv(n);
    paths::ResetRoot();
  }
  // Puts a file in the store; with `alvo`, its digest is listed under the
  // name it lands as (every file of the store must carry one).
  void Publica(const std::string& nome, const std::string& conteudo, const std::string& alvo = {}) {
    std::ofstream(respostas / ("Complementos_" + nome), std::ios::binary) << conteudo;
    if (!alvo.empty()) {
      listados[alvo] = Sha256(conteudo);
      AplicaDigestos();
    }
  }
  // The digests a test lists by hand (programs), beside those of Publica.
  void Digestos(const std::string& lista) {
    manuais = lista;
    AplicaDigestos();
  }
  void AplicaDigestos() {
    std::string v = manuais;
    for (const auto& [n, d] : listados) v += ";" + n + "=" + d;
    setenv("QUINVO_CFG_DIGESTOSESPERADOS", v.c_str(), 1);
  }
  // The store's MDF-e schema package: one schema file.
  void PublicaSchemasMDFe() {
    const fs::path zip = raiz.Path() / "mdfe.zip";
    os::ZipWriter w(zip);
    w.AddData("mdfe_v3.00.xsd", "<xs:schema/>");
    w.Close();
    Publica("SchemasMDFe_SchemasMDFev301.zip", Read(zip), "SchemasMDFev301.zip");
  }
  std::map<std::string, std::string> listados;
  std::string manuais;
  size_t Pedidos() { return store->LogLines().size(); }
  static std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(Repositorio, DownloadsReplaceTheTargetOnlyWhenCompleteAndChecked) {
  fs::path alvo = raiz.Path() / "Quinvo" / "SQLite" / "sqlite3.def";
  Publica("sqlite3.def", "EXPORTS", "sqlite3.def");
  BaixaArquivo(UrlRepositorio("/Complementos/sqlite3.def"), alvo);
  EXPECT_EQ(Read(alvo), "EXPORTS");

  const std::string url404 = UrlRepositorio("/Complementos/nao-existe.def");
  EXPECT_EQ(Erro([&] { BaixaArquivo(url404, alvo); }), "HTTP 404 ao baixar " + url404);
  Publica("vazio.def", "");
  const std::string vazio = UrlRepositorio("/Complementos/vazio.def");
  EXPECT_EQ(Erro([&] { BaixaArquivo(vazio, alvo); }), "Download vazio: " + vazio);
  EXPECT_EQ(Read(alvo), "EXPORTS");

  // Programs: only the listed digest lands.
  Publica("FTPQuinvo.exe", "programa");
  fs::path exe = raiz.Path() / "Quinvo" / "FTPQuinvo.exe";
  EXPECT_NE(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe); }), "");
  Digestos(("FTPQuinvo.exe=" + std::string(64, '0')));
  EXPECT_NE(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe); }), "");
  EXPECT_FALSE(fs::exists(exe));
  // SHA-256("programa"), listed in upper case under a lower-case name.
  Digestos("outro.dll=00;ftpquinvo.exe=A1192B1ADAD4950D8AD8F0CA85B00F087A983A29BD21FF8C19EF2A8630A1D851");
  BaixaArquivo(UrlRepositorio("/Complementos/FTPQuinvo.exe"), exe);
  EXPECT_EQ(Read(exe), "programa");
  EXPECT_TRUE(ChecagemExecutavel(exe));
  std::ofstream(exe, std::ios::binary | std::ios::app) << "!";
  EXPECT_FALSE(ChecagemExecutavel(exe));
  size_t restos = 0;
  for (const auto& e : fs::directory_iterator(alvo.parent_path())) restos += e.path() != alvo;
  EXPECT_EQ(restos, 0u);
  EXPECT_EQ(NomeSimples("../../etc/passwd"), "");
  EXPECT_EQ(NomeSimples("a\\b.csv"), "");
  EXPECT_EQ(NomeSimples(" ibpt_24.csv "), "ibpt_24.csv");
}

struct Tabelas : Repositorio {
  db::testing::FbTestDatabase central;
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    Repositorio::SetUp();
    banco = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{
        "TabelaIBPT", "VersaoTabelaIBPT", "TabelaClassTrib", "VersaoTabelaClassTrib", "TabelaCredPres",
        "VersaoTabelaCredPres", "TabelaCSTIBSCBS", "VersaoTabelaCSTIBSCBS"});
    central.Connection().ExecuteDirect("create table VersaoTabelaIBPT (Versao varchar(16), NomeTabela varchar(80))");
    for (const char* t : {"VersaoTabelaClassTrib", "VersaoTabelaCredPres", "VersaoTabelaCSTIBSCBS"})
      central.Connection().ExecuteDirect(std::string("create table ") + t +
                                         " (Versao varchar(32), NomeTabela varchar(80))");
    setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
    CriaMD_KTW(nullptr);
  }
  void TearDown() override {
    delete MD_KTW;
    banco.reset();
    Repositorio::TearDown();
  }
  void Central(const std::string& sql) { central.Connection().ExecuteDirect(sql); }
  std::vector<std::vector<std::string>> Linhas(const std::string& sql) {
    db::Query q;
    q.SetConnection(&banco->Conexao());
    q.SQL.Add(sql);
    q.Open();
    std::vector<std::vector<std::string>> out;
    for (; !q.Eof(); q.Next()) {
      std::vector<std::string> l;
      for (int i = 0; i < q.FieldCount(); ++i) l.push_back(q.Fields(i)->AsString());
      out.push_back(l);
    }
    return out;
  }
};

TEST_F(Tabelas, IbptLoadsRatesWithTheDecimalCommaAndAFailedDownloadChangesNothing) {
  Publica("ibpt_24.csv", "01012100;SP;;0;4.2;5.5;18;0\n\"22021000\";SP;01;0;13,45;15.1;18;0\n", "ibpt_24.csv");
  Central("insert into VersaoTabelaIBPT values ('24.1.A', 'ibpt_24.csv')");
  AtualizaTabelaIBPT();
  auto rows = Linhas("select Codigo, UF, Ex, AliqNac, AliqImp, AliqEst from TabelaIBPT order by Codigo");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"01012100", "SP", "", "4,2", "5,5", "18"}));
  EXPECT_EQ(rows[1][0], "22021000");
  EXPECT_EQ(rows[1][3], "13,45");
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));

  // Same version, table full: nothing downloaded.
  const size_t pedidos = Pedidos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Pedidos(), pedidos);

  // A new version whose file is missing: table and version as they were.
  Central("update VersaoTabelaIBPT set Versao = '25.1.A', NomeTabela = 'ibpt_25.csv'");
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 2u);

  // A new version whose file differs from its listed digest: refused, the
  // table and version as they were, no file left in the work folder.
  Publica("ibpt_25.csv", "01012100;SP;;0;99;99;99;0\n");
  listados["ibpt_25.csv"] = Sha256("01012100;SP;;0;4.2;5.5;18;0\n");
  AplicaDigestos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaIBPT"), (std::vector<std::vector<std::string>>{{"24.1.A"}}));
  EXPECT_EQ(Linhas("select AliqNac from TabelaIBPT where Codigo = '01012100'"),
            (std::vector<std::vector<std::string>>{{"4,2"}}));
  EXPECT_FALSE(fs::exists(paths::Resolve("C:\\Quinvo\\TMP\\ibpt_25.csv")));

  // A file name with folders is no file of the store.
  Central("update VersaoTabelaIBPT set NomeTabela = '../../segredo.csv'");
  const size_t antes = Pedidos();
  AtualizaTabelaIBPT();
  EXPECT_EQ(Pedidos(), antes);

  // An empty table is reloaded even with equal versions.
  Central("update VersaoTabelaIBPT set Versao = '24.1.A', NomeTabela = 'ibpt_24.csv'");
  banco->Executa("delete from TabelaIBPT");
  AtualizaTabelaIBPT();
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 2u);
}

TEST_F(Tabelas, ClassTribKeepsQuotedLineBreaksAndMarksTheCurrentVersion) {
  std::string campos;
  for (int i = 13; i <= 21; ++i) campos += "|1";
  Publica("classtrib_1.csv",
          "000|Tributação integral|000001|Nome|\"Descrição com\nquebra\"|LC|art. 1|RegC|RegI|Padrão|x|12,5" +
              campos + "|01/01/2026|30/12/1899||1\n" +
              "200|Alíquota reduzida|200001|Outro|Curta|LC|art. 2|RegC|RegI|Reduzida|60|60" + campos +
              "|01/01/2026|31/12/2032|15/10/2025|0\n",
          "classtrib_1.csv");
  Central("insert into VersaoTabelaClassTrib values ('1.0.0', 'classtrib_1.csv')");
  AtualizaTabelaClassTrib();
  auto rows = Linhas(
      "select CSTIBSCBS, cClassTrib, DescricaoClassTrib, pRedIBS, pRedCBS, dIniVig, dFimVig, DataAtualizacao "
      "from TabelaClassTrib order by cClassTrib");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "000");
  EXPECT_EQ(rows[0][2], "Descrição com\r\nquebra");
  EXPECT_EQ(rows[0][3], "0,0000");  // "x" is no number
  EXPECT_EQ(rows[0][4], "12,5000");
  EXPECT_EQ(rows[0][5], "01/01/2026");
  EXPECT_EQ(rows[0][6], "");       // 30/12/1899: no date
  EXPECT_EQ(rows[1][7], "15/10/2025");
  auto versoes = Linhas("select Versao, NomeTabela, TabVigente, ID from VersaoTabelaClassTrib");
  ASSERT_EQ(versoes.size(), 1u);
  EXPECT_EQ(versoes[0][2], "S");
  EXPECT_EQ(Linhas("select distinct IDVersaoTabClassTrib from TabelaClassTrib"),
            (std::vector<std::vector<std::string>>{{versoes[0][3]}}));

  const size_t pedidos = Pedidos();
  AtualizaTabelaClassTrib();  // the local list has that version: nothing downloaded
  EXPECT_EQ(Pedidos(), pedidos);
}

// The busy screens: the splash around a table that loads (none when the
// version is at hand), the IBPT progress form with one step a line.
TEST_F(Tabelas, RefreshesShowTheirBusyScreensAndFreeThem) {
  int mostradas = 0, liberadas = 0;
  DefineTelaOcupada({[&] { ++mostradas; }, [&] { ++liberadas; }});
  Publica("classtrib_2.csv", "000|Tributação integral|000001\n", "classtrib_2.csv");
  Central("insert into VersaoTabelaClassTrib values ('2.0.0', 'classtrib_2.csv')");
  AtualizaTabelaClassTrib();
  EXPECT_EQ(mostradas, 1);
  EXPECT_EQ(liberadas, 1);
  AtualizaTabelaClassTrib();  // version at hand: no screen
  EXPECT_EQ(mostradas, 1);

  Publica("ibpt_26.csv", "01012100;SP;;0;4.2;5.5;18;0\n01012200;SP;;0;4.2;5.5;18;0\n01012300;SP;;0;1;1;1;0\n",
          "ibpt_26.csv");
  Central("insert into VersaoTabelaIBPT values ('26.1.A', 'ibpt_26.csv')");
  std::string rotulo;
  int maximo = -1;
  bool barra1 = false, barra2 = true;
  QTimer::singleShot(0, [&] {
    ASSERT_NE(core::TelaAbertura1Form1, nullptr);
    rotulo = core::TelaAbertura1Form1->Label5->Caption();
    maximo = core::TelaAbertura1Form1->ProgressBar1->Max();
    barra1 = core::TelaAbertura1Form1->ProgressBar1->Visible();
    barra2 = core::TelaAbertura1Form1->ProgressBar2->Visible();
  });
  const int liberadas_antes = liberadas;
  AtualizaTabelaIBPT();
  EXPECT_EQ(rotulo, "Atualizando tabela IBPT...");
  EXPECT_EQ(maximo, 3);
  EXPECT_TRUE(barra1);
  EXPECT_FALSE(barra2);
  EXPECT_EQ(core::TelaAbertura1Form1, nullptr);
  EXPECT_EQ(liberadas, liberadas_antes + 1);  // the splash goes before the progress form
  EXPECT_EQ(Linhas("select Codigo from TabelaIBPT").size(), 3u);
  DefineTelaOcupada({});
}

TEST_F(Tabelas, PresumedCreditsLoadAllOrNothingAndCstsAsRead) {
  Central("insert into VersaoTabelaCredPres values ('1', 'credpres_1.csv')");
  Central("insert into VersaoTabelaCredPres values ('2', 'credpres_2.csv')");
  Publica("credpres_1.csv", "1|Antigo|art|1|0|0|1|1|0,1|0,2|a|b|c|d\n", "credpres_1.csv");
  AtualizaTabelaCredPres();  // the second file is missing: nothing at all
  EXPECT_TRUE(Linhas("select cCredPres from TabelaCredPres").empty());
  EXPECT_TRUE(Linhas("select Versao from VersaoTabelaCredPres").empty());
  Publica("credpres_2.csv", "01|\"Crédito\npresumido\"|art. 447|x|1|0|1|1|0,5|0,5|a|b|c|d\n", "credpres_2.csv");
  AtualizaTabelaCredPres();
  auto rows = Linhas("select cCredPres, Descricao, ApropriaViaNF, ApropriaViaEvento from TabelaCredPres");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"01", "Crédito\r\npresumido", "0", "1"}));
  EXPECT_EQ(Linhas("select Versao, TabVigente from VersaoTabelaCredPres"),
            (std::vector<std::vector<std::string>>{{"2", "S"}}));

  Publica("cst.csv", "\"000\"|Tributação integral|1|0|0|0|0|0|0|0\n200|Alíquota reduzida|1|0|1||0|0|0|1\n", "cst.csv");
  Central("insert into VersaoTabelaCSTIBSCBS values ('2025.1', 'cst.csv')");
  AtualizaTabelaCSTIBSCBS();
  auto cst = Linhas("select CSTIBSCBS, DescricaoCSTIBSCBS, ind_gRed, ind_gDif, ind_RedutorBC from TabelaCSTIBSCBS "
                    "order by CSTIBSCBS");
  ASSERT_EQ(cst.size(), 2u);
  EXPECT_EQ(cst[0], (std::vector<std::string>{"000", "Tributação integral", "0", "0", "0"}));
  EXPECT_EQ(cst[1], (std::vector<std::string>{"200", "Alíquota reduzida", "1", "", "1"}));
  EXPECT_EQ(Linhas("select Versao from VersaoTabelaCSTIBSCBS"),
            (std::vector<std::vector<std::string>>{{"2025.1"}}));
  const size_t pedidos = Pedidos();
  AtualizaTabelaCSTIBSCBS();
  EXPECT_EQ(Pedidos(), pedidos);
}


TEST_F(Repositorio, RemoteToolStartsWhenValidAndIsFetchedWhenEmpty) {
  ui::testing::ScriptedDialogs s;
  const fs::path marca = raiz.Path() / "iniciou";
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  setenv("QUINVO_CFG_PROGRAMARUSTDESK", "rustdesk.sh", 1);
  Digestos(("rustdesk.sh=" + Sha256(script)));
  auto espera = [&] {
    for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(marca);
  };
  const fs::path ferramenta = paths::Resolve("C:\\Quinvo\\EXE\\") / "rustdesk.sh";

  // Empty: fetched from the store, then started.
  fs::create_directories(ferramenta.parent_path());
  std::ofstream(ferramenta).close();
  Publica("Aplicativos_rustdesk.sh", script);
  auto* f = new TMenuConexaoRemotaForm1(nullptr);
  f->Show();
  testing::Screenshot(f);
  EXPECT_FALSE(f->RadioButton1->Checked() || f->RadioButton2->Checked() || f->RadioButton3->Checked());
  f->RadioButton3->SetChecked(true);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(espera());
  EXPECT_EQ(Read(ferramenta), script);
  delete f;

  // Valid: started at once, nothing fetched.
  fs::remove(marca);
  const size_t pedidos = Pedidos();
  IniciaFerramentaRemota(3);
  EXPECT_TRUE(espera());
  EXPECT_EQ(Pedidos(), pedidos);

  // Changed since: not started.
  fs::remove(marca);
  std::ofstream(ferramenta, std::ios::app) << "rm -rf /\n";
  IniciaFerramentaRemota(3);
  EXPECT_EQ(s.LastText(), "Aplicativo para conexão não encontrado!");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(marca));

  // Missing and not in the store: the tool's message; nothing checked: nothing.
  IniciaFerramentaRemota(1);
  EXPECT_EQ(s.LastText(), "Falha ao baixar AnyDesk.exe");
  s.ClearLog();
  IniciaFerramentaRemota(0);
  EXPECT_TRUE(s.Log().empty());
}

struct Atualizacao : Repositorio {
  db::testing::FbTestDatabase central;
  std::unique_ptr<tabledata::BancoTeste> banco;
  void SetUp() override {
    Repositorio::SetUp();
    banco = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadEmpresas"});
    banco->Executa("insert into CadEmpresas (CodEmpresa, RazaoSocial, CNPJ, Padrao) values (1, 'ABC', "
                   "'11.222.333/0001-81', 'S')");
    auto& c = central.Connection();
    c.ExecuteDirect("create table cadclientes (codcliente integer, cpfcnpj varchar(20), atualizar_bd_quinv boolean)");
    c.ExecuteDirect("create table forcaratual (codcliente integer, localhost varchar(60), dataatual timestamp, "
                    "motivo varchar(200))");
    setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
    setenv("QUINVO_CFG_PROGRAMAQUINVONOVO", "quinvo-novo.sh", 1);
    setenv("QUINVO_CFG_PROGRAMAQUINVO", "quinvo.sh", 1);
    CriaMD_KTW(nullptr);
    CriaMD_Comum(nullptr);
    TForcarAtualizacaoForm1::EncerraPrograma = [this] { ++encerrou; };
  }
  void TearDown() override {
    TForcarAtualizacaoForm1::EncerraPrograma = encerra_do_programa;
    ProcuraJanela = ProcuraJanelaDoAtualizador;
    delete MD_Comum;
    delete MD_KTW;
    banco.reset();
    unsetenv("QUINVO_CFG_PROGRAMAQUINVONOVO");
    unsetenv("QUINVO_CFG_PROGRAMAQUINVO");
    Repositorio::TearDown();
  }
  int encerrou = 0;
  // The program's own end, put back after each test.
  const std::function<void()> encerra_do_programa = TForcarAtualizacaoForm1::EncerraPrograma;
};

TEST_F(Atualizacao, JustificationWayAndTheCheckedProgramOfTheContingencyWay) {
  ui::testing::ScriptedDialogs s;
  auto* f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  testing::Screenshot(f);
  f->Edit1->SetText("ABCDEFGHIJKLMN");  // 14
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário digitar no mínimo 15 caracteres na justificativa!");
  f->Edit1->SetText(std::string(15, ' '));
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de atualização!");

  // Standard way, a customer the central database does not hold: nothing visible.
  f->Edit1->SetText("PROBLEMA NA EMISSAO DE NFE");
  f->RadioButton1->SetChecked(true);
  s.ClearLog();
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(s.Log().empty()) << s.LastText();

  // Contingency: a program whose digest is not listed never lands.
  const fs::path marca = raiz.Path() / "reiniciou";
  const std::string novo = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  Publica("Aplicativos_quinvo-novo.sh", novo);
  std::ofstream(paths::ExeDir() / "quinvo.sh") << "antigo";
  f->RadioButton2->SetChecked(true);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(s.LastText().rfind("Não foi possível atualizar este aplicativo.\r\n", 0), 0u) << s.LastText();
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "quinvo-novo.sh"));
  EXPECT_EQ(Read(paths::ExeDir() / "quinvo.sh"), "antigo");
  EXPECT_EQ(encerrou, 0);

  // Listed: renamed over the installed program, started, and the program ends.
  Digestos(("quinvo-novo.sh=" + Sha256(novo)));
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(Read(paths::ExeDir() / "quinvo.sh"), novo);
  EXPECT_FALSE(fs::exists(paths::ExeDir() / "quinvo-novo.sh"));
  EXPECT_EQ(encerrou, 1);
  for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marca));
  delete f;
}

TEST_F(Atualizacao, StandardWayMarksTheCustomerAndStartsTheCheckedUpdater) {
  ui::testing::ScriptedDialogs s;
  auto& c = central.Connection();
  c.ExecuteDirect("create table cadmaquinas (codcliente integer, nomepc varchar(60), atualizar_aplicativo boolean, "
                  "aplicativo varchar(20), tipo_quinv varchar(20))");
  c.ExecuteDirect("insert into cadclientes values (77, '11222333000181', false)");
  c.ExecuteDirect("insert into cadmaquinas (codcliente, nomepc) values (77, 'CAIXA01')");
  DefineNomeComputador("CAIXA01");
  const fs::path marca = raiz.Path() / "atualizador";
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "ftpquinvo.sh", 1);
  Digestos(("ftpquinvo.sh=" + Sha256(script)));
  Publica("Aplicativos_ftpquinvo.sh", script);
  AtualizadorIniciado = false;
  // The updater's window shows (the desktop's answer): its handle is kept
  // and the menu ends the program.
  std::vector<std::string> procuradas;
  ProcuraJanela = [&](const std::string& classe, const std::string& titulo) -> std::intptr_t {
    procuradas.push_back(classe + "|" + titulo);
    return 42;
  };
  auto* f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  f->Edit1->SetText("SISTEMA TRAVANDO NA VENDA");
  f->RadioButton1->SetChecked(true);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(AtualizadorIniciado) << s.LastText();
  EXPECT_EQ(JanelaAtualizadorFTP, 42);
  EXPECT_EQ(procuradas, (std::vector<std::string>{"TApplication|FTP Quinvo"}));
  for (int i = 0; i < 100 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(marca));
  db::Query q;
  q.SetConnection(&c);
  q.SQL.Add("select (select atualizar_bd_quinv from cadclientes), (select motivo from forcaratual), "
            "(select localhost from forcaratual), (select tipo_quinv from cadmaquinas) from rdb$database");
  q.Open();
  EXPECT_TRUE(q.Fields(0)->AsBoolean());
  EXPECT_EQ(q.Fields(1)->AsString(), "SISTEMA TRAVANDO NA VENDA");
  EXPECT_EQ(q.Fields(2)->AsString(), "CAIXA01");
  EXPECT_EQ(q.Fields(3)->AsString(), "QUINV_FB");
  q.Close();
  const std::string ini = Read(paths::Resolve("C:\\Quinvo\\TMP\\QuinvLocalHost.ini"));
  EXPECT_NE(ini.find("pc=CAIXA01"), std::string::npos) << ini;
  EXPECT_NE(ini.find("atualizar_quinv=S"), std::string::npos) << ini;
  ui::testing::Drain();
  delete ForcarAtualizacaoForm1;

  // An updater whose window does not show (the program's own lookup: no
  // running child of that name, a script runs as its shell): the warning,
  // and the program goes on.
  AtualizadorIniciado = false;
  ProcuraJanela = ProcuraJanelaDoAtualizador;
  f = new TForcarAtualizacaoForm1(nullptr);
  f->Show();
  f->Edit1->SetText("SISTEMA TRAVANDO NA VENDA");
  f->RadioButton1->SetChecked(true);
  s.ClearLog();
  ui::testing::Click(f->SpeedButton1);
  EXPECT_FALSE(AtualizadorIniciado);
  EXPECT_EQ(JanelaAtualizadorFTP, 0);
  EXPECT_EQ(s.LastText().rfind("A T E N Ç Ã O!\r\rO processo de atualização do Sistema QUINV foi interrompido.", 0),
            0u)
      << s.LastText();
  EXPECT_FALSE(f->Visible()) << "the form closes and the program keeps running";
  DefineNomeComputador("");
  unsetenv("QUINVO_CFG_PROGRAMAFTPQUINVO");
  ui::testing::Drain();
  delete ForcarAtualizacaoForm1;
}

TEST_F(Repositorio, UpdateDownloadRaisesItsOwnMessagesAndLeavesTheTarget) {
  const fs::path alvo = paths::Resolve("C:\\Quinvo\\ftp-quinvo");
  fs::create_directories(alvo.parent_path());
  std::ofstream(alvo) << "velho";
  const std::string url = UrlRepositorio("/Complementos/Aplicativos/ftp-quinvo");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }), "Falha HTTP 404 ao baixar " + url);
  Publica("Aplicativos_ftp-quinvo", "");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }), "Arquivo recebido está vazio: " + url);
  Publica("Aplicativos_ftp-quinvo", "novo");
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(url, alvo.string()); }),
            "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: ftp-quinvo");
  EXPECT_EQ(Read(alvo), "velho");
  // An old temporary file of the target goes; the checked download replaces it.
  std::ofstream(alvo.string() + ".download") << "resto";
  setenv("QUINVO_CFG_DIGESTOSESPERADOS", ("ftp-quinvo=" + Sha256("novo")).c_str(), 1);
  BaixaArquivoAtualizacao(url, alvo.string());
  EXPECT_EQ(Read(alvo), "novo");
  EXPECT_FALSE(fs::exists(alvo.string() + ".download"));

  // Plain HTTP is refused unless the installation allows it; nothing is asked.
  std::string http = url;
  http.replace(0, http.find("://"), "http");
  const size_t antes = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivoAtualizacao(http, alvo.string()); }), "Endereço sem HTTPS recusado: " + http);
  EXPECT_EQ(Pedidos(), antes);
  EXPECT_EQ(Read(alvo), "novo");
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_NE(Erro([&] { BaixaArquivoAtualizacao(http, alvo.string()); }), "Endereço sem HTTPS recusado: " + http);
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

TEST_F(Repositorio, WithoutAFileStoreAddressTheDownloadsOfTheStartUpStayQuiet) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  unsetenv("QUINVO_CFG_ENDERECOREPOSITORIO");
  EXPECT_FALSE(RepositorioDefinido());
  EXPECT_THROW(UrlRepositorio("/Complementos/x"), ERepositorioNaoDefinido);
  // MDF-e schemas already in place stay when there is nothing to fetch.
  fs::create_directories(q("Schemas\\MDFe\\v300"));
  std::ofstream(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")) << "<xs:schema/>";
  BaixaArquivosSuporte(false);
  BaixaImagens();
  BaixaModelosFastReport();
  EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.LastText();
  EXPECT_EQ(Pedidos(), 0u);
  EXPECT_TRUE(fs::exists(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")));
  EXPECT_NE(MD_Comum, nullptr);
  // A store that does not answer is still reported.
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", store->Url("/path").c_str(), 1);
  BaixaArquivosSuporte(false);
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar ImagensBoletosBMP.zip"));
  delete MD_Comum;
}


TEST_F(Repositorio, TemplatesAndPicturesFetchOnlyWhatIsMissingAndOldFilesGo) {
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  ui::testing::ScriptedDialogs dialogs;
  Publica("FastReport_DANFeRetrato_Basic.fr3", "modelo novo", "DANFeRetrato_Basic.fr3");
  Publica("FastReport_Boleto.fr3", "boleto", "Boleto.fr3");
  fs::create_directories(q("NFSe"));
  std::ofstream(q("NFSe\\DANFSE.fr3")) << "modelo local";
  BaixaModelosFastReport();
  EXPECT_EQ(Read(q("NFe\\DANFeRetrato_Basic.fr3")), "modelo novo");
  EXPECT_EQ(Read(q("Boleto.fr3")), "boleto");
  EXPECT_EQ(Read(q("NFSe\\DANFSE.fr3")), "modelo local");
  EXPECT_FALSE(fs::exists(q("NFe\\EVENTOS.fr3")));  // missing in the store: silent
  const size_t pedidos = Pedidos();
  for (const char* m : {"NFe\\DANFeRetrato_Basic_1.fr3", "NFe\\DANFeRetrato_Basic_2.fr3", "NFe\\DANFeRetrato_RTC_2.fr3",
                        "NFe\\DANFePaisagem_Basic.fr3", "NFe\\DANFePaisagem_RTC_2.fr3", "NFe\\EVENTOS.fr3",
                        "NFe\\EVENTOS_1.fr3"})
    std::ofstream(q(m)) << "x";
  BaixaModelosFastReport();
  EXPECT_EQ(Pedidos(), pedidos);

  // The new start picture replaces the old one; a menu picture already
  // present keeps the old one; a season's current picture drops its older one.
  fs::create_directories(q("Imagens"));
  for (const char* n : {"InicioQuinv2.jpg", "MenuQuinv1.jpg", "MenuQuinv2.png", "MenuQuinvNatal.jpg",
                        "MenuQuinvoNatal_1.jpg", "MenuQuinvoVerao_1.jpg"})
    std::ofstream(q(std::string("Imagens\\") + n)) << "x";
  Publica("InicioQuinv3.png", "png", "InicioQuinv3.png");
  BaixaImagens();
  EXPECT_EQ(Read(q("Imagens\\InicioQuinv3.png")), "png");
  EXPECT_FALSE(fs::exists(q("Imagens\\InicioQuinv2.jpg")));
  EXPECT_TRUE(fs::exists(q("Imagens\\MenuQuinv1.jpg")));
  EXPECT_FALSE(fs::exists(q("Imagens\\MenuQuinvoNatal_1.jpg")));
  EXPECT_TRUE(fs::exists(q("Imagens\\MenuQuinvoVerao_1.jpg")));

  // Cleanup: the former client files go only with their Kerberos library.
  for (const char* n : {"zlib1.dll", "DelZip190.dll", "EXE\\adtfix.exe", "fbclient.dll"}) {
    fs::create_directories(q(n).parent_path());
    std::ofstream(q(n)) << "x";
  }
  ExcluirArquivos();
  EXPECT_TRUE(fs::exists(q("zlib1.dll")));
  EXPECT_FALSE(fs::exists(q("DelZip190.dll")));
  EXPECT_FALSE(fs::exists(q("EXE\\adtfix.exe")));
  std::ofstream(q("krb5_32.dll")) << "x";
  ExcluirArquivos();
  EXPECT_FALSE(fs::exists(q("zlib1.dll")));
  EXPECT_FALSE(fs::exists(q("krb5_32.dll")));
  EXPECT_TRUE(fs::exists(q("fbclient.dll")));
  EXPECT_TRUE(dialogs.Log().empty());
}

TEST_F(Repositorio, BackupProgramStartsOnlyWhenItPassesTheCheck) {
  const fs::path marca = raiz.Path() / "iniciado";
  const fs::path programa = paths::Resolve("C:\\Quinvo\\BackupQuinvo.exe");
  EXPECT_FALSE(IniciaProgramaBackup());  // missing
  fs::create_directories(programa.parent_path());
  const std::string script = "#!/bin/sh\ntouch '" + marca.string() + "'\n";
  std::ofstream(programa, std::ios::binary) << script;
  EXPECT_FALSE(IniciaProgramaBackup());  // no digest listed
  Digestos(("BackupQuinvo.exe=" + Sha256(script)));
  EXPECT_FALSE(fs::exists(marca));
  ASSERT_TRUE(IniciaProgramaBackup());
  for (int i = 0; i < 200 && !fs::exists(marca); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_TRUE(fs::exists(marca));
}

TEST_F(Tabelas, SchemaPackageInstallsOnceIntoItsExistingVersionFolder) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  fs::path zip = raiz.Path() / "pacote.zip";
  {
    os::ZipWriter w(zip);
    w.AddData("nfe_v4.00.xsd", "<xs:schema/>");
    w.Close();
  }
  Publica("Schemas_PL_010.zip", Read(zip), "PL_010.zip");
  BaixaSchemasNFe();  // no Schemas folder: nothing
  EXPECT_FALSE(fs::exists(q("Schemas")));
  fs::create_directories(q("Schemas\\v400\\sub"));
  std::ofstream(q("Schemas\\v400\\antigo.xsd")) << "x";
  BaixaSchemasNFe();
  EXPECT_FALSE(fs::exists(q("Schemas\\v400\\antigo.xsd")));
  EXPECT_TRUE(fs::is_directory(q("Schemas\\v400\\sub")));
  EXPECT_EQ(Read(q("Schemas\\v400\\nfe_v4.00.xsd")), "<xs:schema/>");
  EXPECT_TRUE(fs::exists(q("Schemas\\v400\\PL_010.zip")));
  // Installed: left untouched.
  std::ofstream(q("Schemas\\v400\\local.xsd")) << "x";
  const size_t pedidos = Pedidos();
  BaixaSchemasNFe();
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_TRUE(fs::exists(q("Schemas\\v400\\local.xsd")));
  // A package missing in the store is reported with its name.
  listados["PL_011.zip"] = Sha256("listado");
  AplicaDigestos();
  Central("update VersaoSchemasNFe set NomeTabela = 'PL_011.zip'");
  BaixaSchemasNFe();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Falha ao baixar pacote Schemas: PL_011.zip\r\rHTTP 404 ao baixar " +
                                                       UrlRepositorio("/Complementos/Schemas/PL_011.zip")}));
  // A version naming another folder is no version folder.
  Central("update VersaoSchemasNFe set Versao = '..', NomeTabela = 'PL_010.zip'");
  BaixaSchemasNFe();
  EXPECT_EQ(Pedidos(), pedidos + 1);
}

// A data archive is checked against its listed digest before it lands: a
// changed package is refused by name and nothing of it is unpacked; the
// store is reached over HTTPS only.
TEST_F(Tabelas, ADataArchiveWhoseDigestDiffersIsRefusedAndNothingIsUnpacked) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  auto pacote = [&](const std::string& xsd) {
    fs::path zip = raiz.Path() / "pacote.zip";
    os::ZipWriter w(zip);
    w.AddData("nfe_v4.00.xsd", xsd);
    w.Close();
    return Read(zip);
  };
  const std::string listado = pacote("<xs:schema/>");
  Publica("Schemas_PL_010.zip", pacote("<xs:schema>alterado</xs:schema>"));
  listados["PL_010.zip"] = Sha256(listado);
  AplicaDigestos();
  fs::create_directories(q("Schemas\\v400"));
  BaixaSchemasNFe();
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Falha ao baixar pacote Schemas: PL_010.zip\r\rArquivo baixado não confere com o "
                                      "resumo SHA-256 esperado: PL_010.zip"}));
  EXPECT_TRUE(fs::is_empty(q("Schemas\\v400")));
  // BaixaArquivo names the file it refused.
  const fs::path alvo = q("Schemas\\v400\\PL_010.zip");
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/Schemas/PL_010.zip"), alvo); }),
            "Arquivo baixado não confere com o resumo SHA-256 esperado: PL_010.zip");
  EXPECT_FALSE(fs::exists(alvo));
  // A file without a listed digest is not even asked for.
  const size_t pedidos = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivo(UrlRepositorio("/Complementos/Schemas/PL_011.zip"), q("PL_011.zip")); }),
            "Arquivo sem resumo SHA-256 conhecido em DigestosEsperados: PL_011.zip");
  EXPECT_EQ(Pedidos(), pedidos);

  // The listed package installs.
  Publica("Schemas_PL_010.zip", listado, "PL_010.zip");
  BaixaSchemasNFe();
  EXPECT_EQ(Read(q("Schemas\\v400\\nfe_v4.00.xsd")), "<xs:schema/>");

  // Plain HTTP is refused unless the installation allows it; nothing is asked.
  std::string http = store->Url("/path");
  http.replace(0, http.find("://"), "http");
  setenv("QUINVO_CFG_ENDERECOREPOSITORIO", http.c_str(), 1);
  const std::string url = UrlRepositorio("/Complementos/Schemas/PL_010.zip");
  const size_t antes = Pedidos();
  EXPECT_EQ(Erro([&] { BaixaArquivo(url, q("PL_010.zip")); }), "Endereço sem HTTPS recusado: " + url);
  EXPECT_EQ(Erro([&] { BaixaAplicativo("atualizador"); }),
            "Endereço sem HTTPS recusado: " + UrlRepositorio("/Complementos/Aplicativos/atualizador"));
  EXPECT_EQ(Pedidos(), antes);
  setenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO", "S", 1);
  EXPECT_NE(Erro([&] { BaixaArquivo(url, q("PL_010.zip")); }), "Endereço sem HTTPS recusado: " + url);
  unsetenv("QUINVO_CFG_PERMITEHTTPREPOSITORIO");
}

// Requests the store got for paths holding `trecho`.
size_t PedidosDe(net::testing::MockServer& store, const std::string& trecho) {
  size_t n = 0;
  for (const std::string& l : store.LogLines()) n += l.find(trecho) != std::string::npos;
  return n;
}

// The files below a folder, with their contents; links shown as such.
std::map<std::string, std::string> Conteudo(const fs::path& pasta) {
  std::map<std::string, std::string> out;
  for (fs::recursive_directory_iterator it(pasta), fim; it != fim; ++it) {
    const std::string nome = it->path().lexically_relative(pasta).generic_string();
    if (it->is_symlink()) out[nome] = "-> link";
    else if (it->is_regular_file()) out[nome] = Read(it->path());
  }
  return out;
}

std::string Pacote(const fs::path& arquivo, const std::vector<std::pair<std::string, std::string>>& entradas) {
  os::ZipWriter w(arquivo);
  for (const auto& [n, c] : entradas) w.AddData(n, c);
  w.Close();
  return Read(arquivo);
}

// A schema update that fails, whatever the reason, leaves the installed
// schemas as they were (the former package's mark included), leaves nothing
// of its own behind and says why.
TEST_F(Tabelas, AFailedSchemaUpdateKeepsTheInstalledSchemasAndSaysWhy) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  fs::create_directories(q("Schemas\\v400\\sub"));
  std::ofstream(q("Schemas\\v400\\PL_009.zip")) << "pacote anterior";
  std::ofstream(q("Schemas\\v400\\nfe_v4.00.xsd")) << "instalado";
  std::ofstream(q("Schemas\\v400\\sub\\tipos.xsd")) << "instalado";
  const auto instalado = Conteudo(q("Schemas"));
  const std::string bom = Pacote(raiz.Path() / "bom.zip", {{"nfe_v4.00.xsd", "<xs:schema/>"}});
  const std::string url = UrlRepositorio("/Complementos/Schemas/PL_010.zip");
  struct Caso {
    const char* nome;
    std::string publicado;  // empty: not in the store
    std::string listado;    // the bytes whose digest the installation lists
    std::string motivo;
  };
  const std::vector<Caso> casos = {
      {"missing in the store", "", bom, "HTTP 404 ao baixar " + url},
      {"tampered", Pacote(raiz.Path() / "x.zip", {{"nfe_v4.00.xsd", "<xs:schema>alterado</xs:schema>"}}), bom,
       "Arquivo baixado não confere com o resumo SHA-256 esperado: PL_010.zip"},
      {"no archive", "isto não é um zip", "isto não é um zip", "O arquivo ZIP é inválido: "},
      {"no file in it", Pacote(raiz.Path() / "y.zip", {{"pasta/", ""}}), Read(raiz.Path() / "y.zip"),
       "O pacote ZIP não contém arquivos."},
      {"an entry out of the folder", Pacote(raiz.Path() / "z.zip", {{"nfe_v4.00.xsd", "x"}}), "",
       "O arquivo ZIP é inválido: Arquivo ZIP recusado, entrada \"../fora.xsd\""},
  };
  for (Caso c : casos) {
    SCOPED_TRACE(c.nome);
    dialogs.ClearLog();
    fs::remove(respostas / "Complementos_Schemas_PL_010.zip");
    if (std::string(c.nome) == "an entry out of the folder") {
      // libzip writes what the program's writer refuses.
      int err = 0;
      zip_t* za = zip_open((raiz.Path() / "z.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
      ASSERT_NE(za, nullptr);
      static const char kDados[] = "fora";
      zip_file_add(za, "../fora.xsd", zip_source_buffer(za, kDados, 4, 0), 0);
      zip_file_add(za, "nfe_v4.00.xsd", zip_source_buffer(za, kDados, 4, 0), 0);
      ASSERT_EQ(zip_close(za), 0);
      c.publicado = c.listado = Read(raiz.Path() / "z.zip");
    }
    if (!c.publicado.empty()) Publica("Schemas_PL_010.zip", c.publicado);
    listados["PL_010.zip"] = Sha256(c.listado);
    AplicaDigestos();
    BaixaSchemasNFe();
    EXPECT_EQ(Conteudo(q("Schemas")), instalado);
    EXPECT_FALSE(fs::exists(q("fora.xsd")));
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0].rfind("Falha ao baixar pacote Schemas: PL_010.zip\r\r" + c.motivo, 0), 0u)
        << dialogs.Texts()[0];
  }
  // The listed package then replaces the loose schemas; the sub-folder stays.
  Publica("Schemas_PL_010.zip", bom, "PL_010.zip");
  BaixaSchemasNFe();
  EXPECT_EQ(Conteudo(q("Schemas")), (std::map<std::string, std::string>{{"v400/PL_010.zip", bom},
                                                                        {"v400/nfe_v4.00.xsd", "<xs:schema/>"},
                                                                        {"v400/sub/tipos.xsd", "instalado"}}));
}

// A link planted as the schema folder, or as a file in it, pointing at
// another folder's files: the update writes and removes nothing there.
TEST_F(Tabelas, TheSchemaUpdateWritesNothingThroughALink) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Central("create table VersaoSchemasNFe (Versao varchar(32), NomeTabela varchar(80))");
  Central("insert into VersaoSchemasNFe values ('v400', 'PL_010.zip')");
  Publica("Schemas_PL_010.zip", Pacote(raiz.Path() / "p.zip", {{"nfe_v4.00.xsd", "<xs:schema/>"}}), "PL_010.zip");
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra);
  std::ofstream(outra / "nfe_v4.00.xsd") << "alheio";
  std::ofstream(outra / "proprio.txt") << "alheio";
  fs::create_directories(q("Schemas"));
  fs::create_directory_symlink(outra, q("Schemas\\v400"));
  BaixaSchemasNFe();
  EXPECT_EQ(Conteudo(outra), (std::map<std::string, std::string>{{"nfe_v4.00.xsd", "alheio"}, {"proprio.txt", "alheio"}}));
  EXPECT_EQ(dialogs.LastText(), "Falha ao baixar pacote Schemas: PL_010.zip\r\rO destino do pacote passa por um link: " +
                                    q("Schemas\\v400").string());
  EXPECT_EQ(PedidosDe(*store, "PL_010"), 0u);

  // The folder is real, one of its schemas a link to the other folder's file.
  fs::remove(q("Schemas\\v400"));
  fs::create_directories(q("Schemas\\v400"));
  std::ofstream(q("Schemas\\v400\\antigo.xsd")) << "instalado";
  fs::create_symlink(outra / "nfe_v4.00.xsd", q("Schemas\\v400\\nfe_v4.00.xsd"));
  BaixaSchemasNFe();
  EXPECT_EQ(Read(outra / "nfe_v4.00.xsd"), "alheio");
  EXPECT_EQ(Read(q("Schemas\\v400\\antigo.xsd")), "instalado");
  EXPECT_FALSE(fs::exists(q("Schemas\\v400\\PL_010.zip")));
  EXPECT_EQ(dialogs.LastText().rfind("Falha ao baixar pacote Schemas: PL_010.zip\r\rPacote recusado: ", 0), 0u)
      << dialogs.LastText();
}


TEST_F(Repositorio, SupportFilesFetchWhatIsMissingAndOnlyCheckedPrograms) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  setenv("QUINVO_CFG_PROGRAMABACKUPQUINVO", "backup-quinvo", 1);
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "ftp-quinvo", 1);
  setenv("QUINVO_CFG_PROGRAMARUSTDESK", "rustdesk", 1);
  setenv("QUINVO_CFG_PROGRAMASUPREMO", "supremo", 1);
  fs::path zip = raiz.Path() / "boletos.zip";
  {
    os::ZipWriter w(zip);
    w.AddData("001.bmp", "BM1");
    w.Close();
  }
  Publica("ImagensBoletosBMP.zip", Read(zip), "ImagensBoletosBMP.zip");
  Publica("Aplicativos_backup-quinvo", "backup");
  Publica("Aplicativos_ftp-quinvo", "ftp adulterado");
  Publica("Aplicativos_rustdesk", "rustdesk");
  // Programs are checked whatever their names; the FTP program's digest is
  // another file's, so it must not land.
  Digestos(("backup-quinvo=" + Sha256("backup") + ";ftp-quinvo=" + Sha256("ftp") + ";rustdesk=" + Sha256("rustdesk"))
             );
  fs::create_directories(q("EXE"));
  std::ofstream(q("EXE\\rustdesk")).close();  // empty: fetched again
  std::ofstream(q("EXE\\supremo")) << "instalado";  // present: kept

  // The fiscal module is freed before and created afresh after.
  new TComponent(CriaMD_Comum(nullptr), "Marca");
  BaixaArquivosSuporte(false);
  ASSERT_NE(MD_Comum, nullptr);
  EXPECT_EQ(MD_Comum->FindComponent("Marca"), nullptr);

  EXPECT_EQ(Read(q("Imagens Boletos\\001.bmp")), "BM1");
  EXPECT_TRUE(fs::exists(q("Imagens Boletos\\ImagensBoletosBMP.zip")));
  EXPECT_EQ(Read(q("backup-quinvo")), "backup");
  EXPECT_FALSE(fs::exists(q("ftp-quinvo")));
  EXPECT_EQ(Read(q("EXE\\rustdesk")), "rustdesk");
  EXPECT_EQ(Read(q("EXE\\supremo")), "instalado");
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Falha ao baixar FTPQuinvo.exe"}));
  // On this platform the Windows client libraries are no rows.
  for (const char* w : {"Firebird", "SQLite", "DLL", "MDFe"}) EXPECT_EQ(PedidosDe(*store, w), 0u) << w;

  // Only the failed row is tried again; once all is there nothing is asked.
  Publica("Aplicativos_ftp-quinvo", "ftp");
  size_t pedidos = Pedidos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos + 1);
  EXPECT_EQ(Read(q("ftp-quinvo")), "ftp");
  pedidos = Pedidos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos);
  EXPECT_EQ(dialogs.Texts().size(), 1u);

  // A program name from the setting is one plain name or nothing.
  setenv("QUINVO_CFG_PROGRAMAFTPQUINVO", "../fora", 1);
  fs::remove(q("ftp-quinvo"));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Pedidos(), pedidos);
  delete MD_Comum;
}

TEST_F(Repositorio, WindowsLibrariesFollowTheirSizeAndTheOpenSslGroup) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  auto escreve = [&](const std::string& rel, const std::string& conteudo) {
    fs::create_directories(q(rel).parent_path());
    std::ofstream(q(rel), std::ios::binary) << conteudo;
  };
  escreve("msvcr120.dll", "");
  escreve("libeay32.dll", "antigo");
  escreve("ssleay32.dll", "antigo");
  escreve("libxml2.dll", std::string(1141248, 'x'));  // the listed size: kept
  escreve("libxslt.dll", "curto");                     // another size: replaced
  Publica("DLL_msvcr120.dll", "crt");
  Publica("DLL_libeay32.dll", "eay");
  Publica("DLL_ssleay32.dll", "ssl");
  Publica("DLL_libxslt.dll", "xslt");
  Digestos(("msvcr120.dll=" + Sha256("crt") + ";libeay32.dll=" + Sha256("eay") + ";ssleay32.dll=" + Sha256("ssl") +
          ";libxslt.dll=" + Sha256("xslt") + ";libiconv.dll=" + Sha256("iconv"))
             );
  BaixaArquivosSuporte(true);
  EXPECT_EQ(Read(q("msvcr120.dll")), "crt");
  EXPECT_EQ(Read(q("libeay32.dll")), "eay");
  EXPECT_EQ(Read(q("ssleay32.dll")), "ssl");
  EXPECT_EQ(Read(q("libxslt.dll")), "xslt");
  EXPECT_EQ(PedidosDe(*store, "libxml2"), 0u);
  // A 404 shows the row's message; these rows add the error's text.
  const std::string url = UrlRepositorio("/Complementos/DLL/libiconv.dll");
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar libiconv.dll\r\rHTTP 404 ao baixar " + url));
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar DLL_MinGW.zip"));  // no digest listed: not even asked for
  EXPECT_EQ(PedidosDe(*store, "DLL_MinGW.zip"), 0u);
  // A healthy msvcr120.dll leaves its companions alone, even a missing one.
  fs::remove(q("libeay32.dll"));
  const size_t antes = PedidosDe(*store, "eay32");
  BaixaArquivosSuporte(true);
  EXPECT_EQ(PedidosDe(*store, "eay32"), antes);
  EXPECT_FALSE(fs::exists(q("libeay32.dll")));
  // A missing msvcr120.dll brings back only the companions that are missing.
  fs::remove(q("msvcr120.dll"));
  BaixaArquivosSuporte(true);
  EXPECT_EQ(Read(q("msvcr120.dll")), "crt");
  EXPECT_EQ(Read(q("libeay32.dll")), "eay");
  EXPECT_EQ(PedidosDe(*store, "ssleay32"), 1u);
  delete MD_Comum;
}

TEST_F(Repositorio, MdfeSchemasInstallOnlyIntoTheirExistingFolder) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  PublicaSchemasMDFe();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), 0u);
  fs::create_directories(q("Schemas\\MDFe\\v300\\sub"));
  std::ofstream(q("Schemas\\MDFe\\v300\\SchemasMDSet300.zip")) << "velho";
  std::ofstream(q("Schemas\\MDFe\\v300\\antigo.xsd")) << "velho";
  BaixaArquivosSuporte(false);
  EXPECT_FALSE(fs::exists(q("Schemas\\MDFe\\v300\\antigo.xsd")));
  EXPECT_FALSE(fs::exists(q("Schemas\\MDFe\\v300\\SchemasMDSet300.zip")));
  EXPECT_TRUE(fs::is_directory(q("Schemas\\MDFe\\v300\\sub")));
  EXPECT_EQ(Read(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")), "<xs:schema/>");
  const size_t pedidos = PedidosDe(*store, "SchemasMDFe");
  BaixaArquivosSuporte(false);
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), pedidos);
  for (const std::string& t : dialogs.Texts()) EXPECT_EQ(t.find("SchemasMDFev301.zip"), std::string::npos) << t;
  delete MD_Comum;
}

// A failed MDF-e schema update keeps the schemas in place and says why.
TEST_F(Repositorio, AFailedMdfeSchemaUpdateKeepsTheInstalledSchemas) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  fs::create_directories(q("Schemas\\MDFe\\v300"));
  std::ofstream(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")) << "instalado";
  listados["SchemasMDFev301.zip"] = Sha256("listado");
  AplicaDigestos();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(q("Schemas\\MDFe\\v300\\mdfe_v3.00.xsd")), "instalado");
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar SchemasMDFev301.zip\r\rHTTP 404 ao baixar " +
                            UrlRepositorio("/Complementos/SchemasMDFe/SchemasMDFev301.zip")))
      << dialogs.LastText();
  // Downloaded and checked, but no archive: it fails unpacking.
  Publica("SchemasMDFe_SchemasMDFev301.zip", "listado");
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Conteudo(q("Schemas")), (std::map<std::string, std::string>{{"MDFe/v300/mdfe_v3.00.xsd", "instalado"}}));
  EXPECT_EQ(dialogs.LastText().rfind("Falha ao descompactar SchemasMDFev301.zip\r\rO arquivo ZIP é inválido: ", 0), 0u)
      << dialogs.LastText();
  delete MD_Comum;
}

// The bank slip pictures' folder, or a picture in it, planted as a link to
// another folder: nothing is written nor removed there.
TEST_F(Repositorio, TheSlipPicturesPackageWritesNothingThroughALink) {
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  Publica("ImagensBoletosBMP.zip", Pacote(raiz.Path() / "b.zip", {{"001.bmp", "BM1"}}), "ImagensBoletosBMP.zip");
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra);
  std::ofstream(outra / "001.bmp") << "alheio";
  fs::create_directories(q(""));
  fs::create_directory_symlink(outra, q("Imagens Boletos"));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Conteudo(outra), (std::map<std::string, std::string>{{"001.bmp", "alheio"}}));
  EXPECT_TRUE(dialogs.Shown("Falha ao baixar ImagensBoletosBMP.zip")) << dialogs.LastText();
  EXPECT_EQ(PedidosDe(*store, "ImagensBoletosBMP"), 0u);

  fs::remove(q("Imagens Boletos"));
  fs::create_directories(q("Imagens Boletos"));
  fs::create_symlink(outra / "001.bmp", q("Imagens Boletos\\001.bmp"));
  dialogs.ClearLog();
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(outra / "001.bmp"), "alheio");
  bool avisou = false;
  for (const std::string& t : dialogs.Texts())
    avisou |= t.rfind("Falha ao descompactar ImagensBoletosBMP.zip\r\rPacote recusado: ", 0) == 0;
  EXPECT_TRUE(avisou) << dialogs.LastText();
  delete MD_Comum;
}

// A link planted on the way to the MDF-e schema folder (the folder itself or
// the one above it) pointing at another folder: the start-up neither empties
// nor fills that folder, asks nothing of the store and says why.
struct CasoLinkMDFe {
  const char* nome;
  const char* link;     // below C:\Quinvo\, made a link to the other folder
  const char* alheio;   // the other folder's own file (that the start-up would delete)
};

class MdfeSchemaLink : public Repositorio, public ::testing::WithParamInterface<CasoLinkMDFe> {};

TEST_P(MdfeSchemaLink, TheStartUpWritesAndRemovesNothingThroughIt) {
  const CasoLinkMDFe caso = GetParam();
  ui::testing::ScriptedDialogs dialogs;
  auto q = [&](const std::string& rel) { return paths::Resolve("C:\\Quinvo\\" + rel); };
  PublicaSchemasMDFe();
  const fs::path outra = raiz.Path() / "outra";
  fs::create_directories(outra / "v300");
  std::ofstream(outra / caso.alheio) << "alheio";
  const fs::path link = q(caso.link);
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(std::string(caso.link).find("v300") != std::string::npos ? outra / "v300" : outra, link);
  ASSERT_TRUE(fs::is_directory(q("Schemas\\MDFe\\v300")));
  BaixaArquivosSuporte(false);
  EXPECT_EQ(Read(outra / caso.alheio), "alheio") << "a file of the other folder was removed";
  EXPECT_FALSE(fs::exists(outra / "v300" / "mdfe_v3.00.xsd"));
  EXPECT_FALSE(fs::exists(outra / "v300" / "SchemasMDFev301.zip"));
  EXPECT_EQ(PedidosDe(*store, "SchemasMDFe"), 0u);
  bool avisou = false;
  for (const std::string& t : dialogs.Texts())
    avisou |= t.rfind("Falha ao baixar SchemasMDFev301.zip\r\rO destino do pacote passa por um link: " + link.string(), 0) == 0;
  EXPECT_TRUE(avisou) << dialogs.LastText();
  delete MD_Comum;
}

INSTANTIATE_TEST_SUITE_P(
    Links, MdfeSchemaLink,
    ::testing::Values(CasoLinkMDFe{"TheFolderItself", "Schemas\\MDFe\\v300", "v300/alheio.xsd"},
                      CasoLinkMDFe{"TheFolderAbove", "Schemas\\MDFe", "v300/alheio.xsd"}),
    [](const ::testing::TestParamInfo<CasoLinkMDFe>& i) { return std::string(i.param.nome); });

TEST_F(Repositorio, ApplicationDownloadRaisesItsOwnMessagesAndAlwaysChecks) {
  const fs::path alvo = paths::Resolve("C:\\Quinvo\\atualizador");
  fs::create_directories(alvo.parent_path());
  auto arquivos = [&] {
    std::set<fs::path> a;
    for (const auto& e : fs::directory_iterator(alvo.parent_path()))
      if (e.is_regular_file() && e.path() != alvo && e.path() != log) a.insert(e.path());
    return a;
  };
  const auto antes = arquivos();
  EXPECT_EQ(Erro([] { BaixaAplicativo("atualizador"); }), "HTTP 404 - Not Found");
  Publica("Aplicativos_atualizador", "");
  EXPECT_EQ(Erro([] { BaixaAplicativo("atualizador"); }), "O arquivo recebido esta vazio: atualizador");
  Publica("Aplicativos_atualizador", "novo");
  // No extension and no digest listed: still checked, nothing lands.
  fs::create_directories(alvo.parent_path());
  std::ofstream(alvo) << "velho";
  EXPECT_NE(Erro([] { BaixaAplicativo("atualizador"); }), "");
  EXPECT_EQ(Read(alvo), "velho");
  Digestos(("atualizador=" + Sha256("novo")));
  BaixaAplicativo("atualizador");
  EXPECT_EQ(Read(alvo), "novo");
  EXPECT_NE(Erro([] { BaixaAplicativo("../atualizador"); }), "");
  EXPECT_EQ(arquivos(), antes);  // no temporary file left
}

}  // namespace
}  // namespace quinvo::support
