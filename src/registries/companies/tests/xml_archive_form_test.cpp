/*
 * Drives the two virtual folder forms by clicking their buttons against a loopback FTP server,
 * then checks the memo lines, the dialogs and the files on both sides. Each fixture points the
 * program's paths at a temporary folder, fills a server folder under the test output and stores
 * the server's port and account in the settings, so this must be done before a form contacts the
 * server. The tests then create companies, open a form for one of them and click through listing,
 * archiving or downloading. The internet check and the path root are shared by the whole process,
 * which is why each TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <set>

#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/company/company_settings.h"
#include "platform/base/testing/test_day.h"
#include "core/ktw/md_ktw.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "platform/crypto/secret_box.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/companies/data/company_store.h"
#include "registries/companies/data/monthly_filing.h"
#include "registries/companies/forms/xml_archive_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

namespace fs = std::filesystem;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// A stream does not create folders, so the parents are made first. An existing file is replaced,
// and the temporary stream closes at the end of its statement, so the file is complete on return.
void Write(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// Returns a copy in display order, blank lines included, so a test can sort or compare it without
// changing what the form shows.
std::vector<std::string> Lines(ui::TMemo* m) {
  std::vector<std::string> l;
  for (int i = 0; i < m->Lines().Count(); ++i) l.push_back(m->Lines()[i]);
  return l;
}

struct XmlArchiveTest : testing::RegistryTest<XmlArchiveTest> {
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"CadEmpresas", "NumeroNF"}); }
  static std::vector<std::string> Tables() { return {"CadEmpresas", "NumeroNF"}; }
  void SetUp() override {
    RegistryTest::SetUp();
    root_ = std::make_unique<db::testing::TempFolder>("quinvo-xml-archive");
    // Must come before any path is resolved: Local and the forms work with C:\Quinvo paths, which
    // from here on lead into the temporary folder.
    paths::SetRoot(root_->Path());
    // A server folder of each test's own: the tests run side by side.
    server_root_ = Output().parent_path() / "ftp" /
                   (std::string("arquivo-xml-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The output folder is not temporary. A K1-nfe.xml left by an earlier run would be reported as
    // archived before, where the first click must report it as newly archived.
    fs::remove_all(server_root_);
    // The archive's root folder is set up on the server with the account.
    fs::create_directories(server_root_ / "XML");
    // The archive account in the installation's settings, the password
    // sealed; the loopback server speaks clear FTP, which the setting
    // FTPArquivoSemTLS allows (the TLS of the client has its own tests).
    net::testing::FtpTestOptions o;
    o.root = server_root_;
    o.log = root_->Path() / "ftp.log";
    o.tls = false;
    // The port is asked from the server object, so the server has to exist before the settings are
    // written. User and password are the ones the server itself was given in its options.
    server_ = std::make_unique<net::testing::FtpTestServer>(o);
    core::GravaConfiguracao("HostFTPArquivo", "127.0.0.1");
    core::GravaConfiguracao("PortaFTPArquivo", std::to_string(server_->port()));
    core::GravaConfiguracao("UsuarioFTPArquivo", o.user);
    core::GravaConfiguracaoSecreta("SenhaFTPArquivo", o.password);
    core::GravaConfiguracao("FTPArquivoSemTLS", "S");
  }
  // The check is a static member, so a lambda set by one test would still answer in the next. With
  // null the forms go on to the server.
  void TearDown() override {
    TCadEmpresasDirVirtualForm1::VerificaInternet = nullptr;
    paths::ResetRoot();
  }
  // Code 0 stands for a new company. The code returned is what the form's constructor and Local
  // expect.
  int Empresa(const std::string& nome, const std::string& cnpj) {
    return GravaEmpresa(Conn(), 0, {{"RazaoSocial", nome}, {"CNPJ", cnpj}});
  }
  // The folder, by company code, from which archiving takes its files. On the server the folder is
  // named by CNPJ instead.
  fs::path Local(int cod) { return PastaEmpresaXML(paths::Resolve("C:\\Quinvo\\XMLNFe"), cod); }
  // Members are destroyed in reverse order, so the server goes before the temporary folder that
  // holds its log.
  std::unique_ptr<db::testing::TempFolder> root_;
  fs::path server_root_;
  std::unique_ptr<net::testing::FtpTestServer> server_;
};

// The form is opened for the first company, yet archiving covers both, while listing and
// downloading stay with the company it was opened for.
TEST_F(XmlArchiveTest, ArchivesEveryCompanyOnceListsAndDownloads) {
  // One CNPJ is stored with punctuation and one without. The server folder has digits only:
  // 12.345.678/0001-95 becomes 12345678000195.
  int a = Empresa("ALFA LTDA", "12.345.678/0001-95");
  int b = Empresa("BETA LTDA", "11222333000181");
  // Of these files only K1-nfe.xml and K9-nfe.xml may go up. The two event files, the PDF and the
  // copy inside the month folder are there to be left out.
  Write(Local(a) / "K1-nfe.xml", "<nfeProc>1</nfeProc>");
  Write(Local(a) / "1-eve.xml", "e");
  Write(Local(a) / "1-ped-evento.xml", "p");
  Write(Local(a) / "NFe1.pdf", "pdf");
  Write(Local(a) / "2025" / "3" / "K2-nfe.xml", "only monthly");
  Write(Local(b) / "K9-nfe.xml", "<nfeProc>9</nfeProc>");

  ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasDirVirtualForm1(nullptr, Conn(), a);
  f->Show();
  Click(f->BtnArquivar);
  EXPECT_TRUE(dialogs.Shown("XML arquivados com sucesso!"));
  // The progress lines are gone from the memo once archiving ends, so the outcome per file is read
  // from UltimoArquivamento.
  EXPECT_TRUE(Lines(f->Memo1).empty());
  EXPECT_EQ(f->UltimoArquivamento(), (std::vector<std::string>{"K1-nfe.xml arquivado", "K9-nfe.xml arquivado"}));
  fs::path pasta_a = server_root_ / "XML" / "12345678000195";
  EXPECT_TRUE(fs::exists(pasta_a / "K1-nfe.xml"));
  EXPECT_FALSE(fs::exists(pasta_a / "1-eve.xml"));
  EXPECT_FALSE(fs::exists(pasta_a / "1-ped-evento.xml"));
  EXPECT_FALSE(fs::exists(pasta_a / "K2-nfe.xml"));
  EXPECT_FALSE(fs::exists(pasta_a / "NFe1.pdf"));
  EXPECT_TRUE(fs::exists(server_root_ / "XML" / "11222333000181" / "K9-nfe.xml"));
  // Nothing changed locally, so the same two names come back in the same order, now marked as
  // archived earlier.
  Click(f->BtnArquivar);
  EXPECT_EQ(f->UltimoArquivamento(), (std::vector<std::string>{"K1-nfe.xml arquivado anteriormente",
                                                                "K9-nfe.xml arquivado anteriormente"}));

  // The company's folder, then its files into the work folder.
  Click(f->BtnBaixar);
  EXPECT_TRUE(dialogs.Shown("Clique em EXIBIR CONTEÚDO antes de Baixar XML!"));
  // This file exists on the server alone, so seeing it in the memo proves that the list is read
  // from there and not from the local folder.
  Write(pasta_a / "K3-nfe.xml", "<nfeProc>3</nfeProc>");
  Click(f->BtnExibir);
  auto linhas = Lines(f->Memo1);
  // The test does not rely on the order in which the server lists names, so it sorts before
  // comparing.
  std::sort(linhas.begin(), linhas.end());
  EXPECT_EQ(linhas, (std::vector<std::string>{"K1-nfe.xml", "K3-nfe.xml"}));
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadEmpresasDirVirtualForm1.png").string()));
  fs::path tmp = paths::Resolve("C:\\Quinvo\\TMP");
  // Ticked with no line clicked: nothing comes down.
  ui::testing::Tick(f->CheckBox1);
  Click(f->BtnBaixar);
  EXPECT_FALSE(fs::exists(tmp / "K1-nfe.xml"));
  EXPECT_FALSE(fs::exists(tmp / "K3-nfe.xml"));
  // The clicked line, not the first.
  int k3 = Lines(f->Memo1)[0] == "K3-nfe.xml" ? 0 : 1;
  f->ClicaLinha(k3);
  EXPECT_EQ(f->CheckBox1->Caption(), "Baixar apenas o arquivo: K3-nfe.xml");
  // The shared folder list with a line picked.
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "DiretorioVirtualForm.png").string()));
  ui::testing::Tick(f->CheckBox1);
  Click(f->BtnBaixar);
  EXPECT_TRUE(dialogs.Shown("Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP!"));
  EXPECT_FALSE(fs::exists(tmp / "K1-nfe.xml"));
  EXPECT_TRUE(fs::exists(tmp / "K3-nfe.xml"));
  // A finished download resets the box and its caption, so the next click takes the whole list and
  // brings K1-nfe.xml down as well.
  EXPECT_EQ(f->CheckBox1->Caption(), "Baixar apenas o selecionado");
  EXPECT_FALSE(f->CheckBox1->Checked());
  Click(f->BtnBaixar);  // all: the one already there is skipped
  EXPECT_TRUE(fs::exists(tmp / "K1-nfe.xml"));
  ui::testing::CloseForm(f);
  ui::testing::Drain();

  // A company whose folder is new shows the empty-folder lines.
  int c = Empresa("GAMA ME", "99.888.777/0001-66");
  auto* g = new TCadEmpresasDirVirtualForm1(nullptr, Conn(), c);
  g->Show();
  Click(g->BtnExibir);
  EXPECT_EQ(Lines(g->Memo1), (std::vector<std::string>{"", "Diretório vazio", "",
                                                        "Para exibir o conteúdo do diretório virtual, é necessário "
                                                        "clicar no botão ARQUIVAR XML"}));
  // Listing alone creates the company's folder; nothing was archived for this company before.
  EXPECT_TRUE(fs::is_directory(server_root_ / "XML" / "99888777000166"));
  // Simulates being offline. Archiving and listing each have their own message for it, so both
  // buttons are clicked.
  TCadEmpresasDirVirtualForm1::VerificaInternet = [] { return false; };
  Click(g->BtnArquivar);
  EXPECT_TRUE(dialogs.Shown("É necessário estabelecer uma conexão com a internet!"));
  Click(g->BtnExibir);
  EXPECT_TRUE(dialogs.Shown("Sem conexão com a internet!"));
  ui::testing::CloseForm(g);
  ui::testing::Drain();
}

// Only the company's folder is made; a missing root or download folder is
// the FTP client's error. A company without CNPJ leaves the status as it was.
TEST_F(XmlArchiveTest, MissingFoldersOnTheServerAreErrorsButTheCompanysOwn) {
  int a = Empresa("ALFA LTDA", "12.345.678/0001-95");
  // Without digits nothing is left to name a folder with, so this must be treated like a company
  // with no CNPJ at all.
  int sem = Empresa("SEM CNPJ LTDA", "./-");  // punctuation only
  ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasDirVirtualForm1(nullptr, Conn(), a);
  f->Show();
  fs::remove_all(server_root_ / "XML");
  Click(f->BtnExibir);
  // The error log grows through the test, so the expected sizes run 1, 2, 3, one for each click
  // that fails.
  EXPECT_EQ(dialogs.Texts("error").size(), 1u);
  EXPECT_FALSE(fs::exists(server_root_ / "XML"));
  Click(f->BtnArquivar);
  EXPECT_EQ(dialogs.Texts("error").size(), 2u);
  EXPECT_FALSE(fs::exists(server_root_ / "XML"));

  fs::create_directories(server_root_ / "XML");
  Click(f->BtnExibir);
  EXPECT_TRUE(fs::is_directory(server_root_ / "XML" / "12345678000195"));
  // These are the four lines of the empty folder text. They matter for the next click: with an
  // empty memo the download would stop at the request to list first and never reach the server.
  ASSERT_EQ(Lines(f->Memo1).size(), 4u);
  fs::remove_all(server_root_ / "XML" / "12345678000195");
  // The folder was removed after it was listed. Downloading must report the error and, unlike
  // listing, must not create the folder again.
  Click(f->BtnBaixar);
  EXPECT_EQ(dialogs.Texts("error").size(), 3u);
  EXPECT_FALSE(dialogs.Shown("Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP!"));
  EXPECT_FALSE(fs::exists(server_root_ / "XML" / "12345678000195"));
  ui::testing::CloseForm(f);
  ui::testing::Drain();

  auto* g = new TCadEmpresasDirVirtualForm1(nullptr, Conn(), sem);
  g->Show();
  Click(g->BtnExibir);
  EXPECT_EQ(dialogs.LastText(), "É necessário ter um CNPJ cadastrado para a empresa em uso!");
  EXPECT_EQ(g->PanelStatusBar->Caption(), "Aguarde, conectando com o hosting...");
  ui::testing::CloseForm(g);
  ui::testing::Drain();
}

// The window answers between files: the progress lines and the status are
// on screen while the files go up and come down.
TEST_F(XmlArchiveTest, ProgressShowsWhileFilesGoUpAndComeDown) {
  int a = Empresa("ALFA LTDA", "12.345.678/0001-95");
  Write(Local(a) / "K1-nfe.xml", "<nfeProc>1</nfeProc>");
  Write(Local(a) / "K2-nfe.xml", "<nfeProc>2</nfeProc>");
  ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasDirVirtualForm1(nullptr, Conn(), a);
  f->Show();
  // Collects every distinct text seen during a run, since progress lines are replaced or cleared
  // before the click returns.
  std::set<std::string> vistos;
  QTimer amostra;
  // A timer with interval 0 fires whenever the event loop gets a turn. During a click that happens
  // only if the form processes events between files, which is what this test proves.
  amostra.setInterval(0);
  QObject::connect(&amostra, &QTimer::timeout, [&] {
    for (const auto& l : Lines(f->Memo1)) vistos.insert(l);
    // The prefix keeps status texts apart from memo lines in the same set.
    vistos.insert("status: " + f->PanelStatusBar->Caption());
  });
  amostra.start();
  Click(f->BtnArquivar);
  EXPECT_TRUE(vistos.count("Subindo arquivos da empresa: ALFA LTDA"));
  EXPECT_TRUE(vistos.count("Arquivando: K1-nfe.xml"));
  EXPECT_TRUE(vistos.count("K2-nfe.xml arquivado"));
  Click(f->BtnExibir);
  // Drops what archiving and listing left behind, so the texts checked below can only come from
  // the download.
  vistos.clear();
  Click(f->BtnBaixar);
  // The sampler reads the form through f, so it has to stop before the form is closed.
  amostra.stop();
  EXPECT_TRUE(dialogs.Shown("Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP!"));
  EXPECT_TRUE(vistos.count("status: Baixando arquivo: K1-nfe.xml"));
  EXPECT_TRUE(vistos.count("status: Baixando arquivo: K2-nfe.xml"));
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Takes its argument by value, so the caller's list keeps its order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The backup folder sub-tab: the user's own server or the maker's hosting
// (the folder the central database gives the company in use).
struct BackupFolderTest : testing::RegistryTest<BackupFolderTest> {
  static tabledata::BancoTeste* Create() {
    return new tabledata::BancoTeste({"CadEmpresas", "NumeroNF", "Customizacao"});
  }
  static std::vector<std::string> Tables() { return {"CadEmpresas", "NumeroNF", "Customizacao"}; }
  void SetUp() override {
    RegistryTest::SetUp();
    root_ = std::make_unique<db::testing::TempFolder>("quinvo-backup-folder");
    paths::SetRoot(root_->Path());
    server_root_ = Output().parent_path() / "ftp" / "backup";
    fs::remove_all(server_root_);
    // The server folder is rebuilt for each test with two backups in one folder and a second
    // folder left empty, which the hosting test later switches to.
    Write(server_root_ / "backups" / "BASE-01.fbk", "backup 1");
    Write(server_root_ / "backups" / "BASE-02.fbk", "backup 2");
    fs::create_directories(server_root_ / "vazio");
    // The loopback server speaks clear FTP, which the installation's
    // settings allow for the own server and for the hosting's archive
    // account; the own server's port is an installation setting too.
    net::testing::FtpTestOptions o;
    o.root = server_root_;
    o.tls = false;
    server_ = std::make_unique<net::testing::FtpTestServer>(o);
    port_ = std::to_string(server_->port());
    // One server plays both roles. For the own server only the port and the clear FTP permission
    // are settings; for the hosting, host, port and account all are.
    core::GravaConfiguracao("PortaFTPBackup", port_);
    core::GravaConfiguracao("FTPBackupSemTLS", "S");
    core::GravaConfiguracao("HostFTPArquivo", "127.0.0.1");
    core::GravaConfiguracao("PortaFTPArquivo", port_);
    core::GravaConfiguracao("UsuarioFTPArquivo", o.user);
    core::GravaConfiguracaoSecreta("SenhaFTPArquivo", o.password);
    core::GravaConfiguracao("FTPArquivoSemTLS", "S");
  }
  void TearDown() override {
    TCadEmpresasDirVirtualBKPForm1::VerificaInternet = nullptr;
    paths::ResetRoot();
  }
  std::string port_;
  std::unique_ptr<db::testing::TempFolder> root_;
  fs::path server_root_;
  std::unique_ptr<net::testing::FtpTestServer> server_;
};

TEST_F(BackupFolderTest, OwnServerListsAndDownloadsTheSelectedBackupThenTheRest) {
  const int cod = GravaEmpresa(Conn(), 0, {{"RazaoSocial", "ALFA LTDA"}, {"CNPJ", "11222333000181"}});
  // SalvarHost set to 'Próprio' selects the user's own server, and this row supplies its host,
  // user, sealed password and folder.
  Exec("INSERT INTO Customizacao (SalvarHost, Host, UsuarioHost, SenhaHost, DiretorioHost) VALUES ('Próprio', "
       "'127.0.0.1', 'suporte', '" + crypto::SecretBox::Default().Seal("senha-ftp") + "', '/backups')");
  ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasDirVirtualBKPForm1(nullptr, Conn(), cod);
  f->Show();
  Click(f->BtnBaixar);
  EXPECT_EQ(dialogs.LastText(), "Clique em EXIBIR CONTEÚDO antes de Baixar XML!");
  Click(f->BtnExibir);
  EXPECT_EQ(Sorted(Lines(f->Memo1)), (std::vector<std::string>{"BASE-01.fbk", "BASE-02.fbk"}));
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "CadEmpresasDirVirtualBKPForm1.png").string()));
  const fs::path tmp = paths::Resolve("C:\\Quinvo\\TMP");
  const int segunda = f->Memo1->Lines()[0] == "BASE-02.fbk" ? 0 : 1;
  f->ClicaLinha(segunda);
  ui::testing::Tick(f->CheckBox1);
  Click(f->BtnBaixar);
  // The comparison is exact: this message has no exclamation mark at the end, while the one of the
  // XML form has.
  EXPECT_EQ(dialogs.LastText(), "Arquivos baixados com sucesso na pasta C:\\Quinvo\\TMP");
  EXPECT_TRUE(fs::exists(tmp / "BASE-02.fbk"));
  EXPECT_FALSE(fs::exists(tmp / "BASE-01.fbk"));
  Click(f->BtnBaixar);  // all: the one already there is skipped
  EXPECT_TRUE(fs::exists(tmp / "BASE-01.fbk"));

  // Without the internet (the program's check, shared by both folder
  // forms) each button stops with the message and lists nothing.
  TCadEmpresasDirVirtualBKPForm1::VerificaInternet = [] { return false; };
  // Emptied here so that the count of 2 further down covers just the two offline clicks.
  dialogs.ClearLog();
  Click(f->BtnBaixar);
  EXPECT_EQ(dialogs.LastText(), "Sem conexão com a internet!");
  Click(f->BtnExibir);
  EXPECT_EQ(dialogs.LastText(), "Sem conexão com a internet!");
  // The memo still held two names before this click, so listing clears it even when it cannot
  // connect.
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
  EXPECT_EQ(dialogs.Log().size(), 2u);
  // Needed before the next step, which would otherwise stop at the offline message and never try
  // the password.
  TCadEmpresasDirVirtualBKPForm1::VerificaInternet = nullptr;

  // A wrong password: the FTP client's own error, nothing listed.
  Exec("UPDATE Customizacao SET SenhaHost = 'errada'");
  Click(f->BtnExibir);
  EXPECT_TRUE(f->Memo1->Lines().Count() == 0);
  EXPECT_EQ(dialogs.Log().back().kind, "error");
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

// Follows the lookup from the company's CNPJ to the client with code 7 and from there to the
// folder in caminhobkp.
TEST_F(BackupFolderTest, HostingFolderComesFromTheCentralDatabaseForTheCompanyInUse) {
  const int cod = GravaEmpresa(Conn(), 0, {{"RazaoSocial", "ALFA LTDA"}, {"CNPJ", "11.222.333/0001-81"}});
  Exec("INSERT INTO Customizacao (SalvarHost) VALUES ('KTW System')");
  db::testing::FbTestDatabase central(db::testing::FbMode::Embedded, "WIN1252");
  central.Connection().ExecuteDirect("create table cadclientes (codcliente integer, cpfcnpj varchar(18))");
  central.Connection().ExecuteDirect(
      "create table cadclientesapp (codcliente integer, utilizabkp boolean, caminhobkp varchar(120))");
  // Digits only, while the company is stored as 11.222.333/0001-81, so the match has to ignore
  // punctuation.
  central.Connection().ExecuteDirect("insert into cadclientes values (7, '11222333000181')");
  central.Connection().ExecuteDirect("insert into cadclientesapp values (7, true, '/backups')");
  // The central database as the program opens it: its data module on the
  // installation's setting.
  setenv("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath().c_str(), 1);
  std::unique_ptr<TMD_KTW> ktw(CriaMD_KTW(nullptr));
  // The variable is needed only while the module is created. The environment belongs to the whole
  // process, so it is removed at once.
  unsetenv("QUINVO_CFG_BANCOCENTRAL");
  ASSERT_TRUE(ktw->ZFB_CRM_KTW->Connected());
  // The company in use, loaded as the program loads it.
  const std::string antes = TextoEmpresa;
  const int empresa_antes = CodEmpresaAtual;
  // The code is set before loading, because the load fills the globals for the company in use.
  // Both globals are put back at the end of the test.
  CodEmpresaAtual = cod;
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  ScriptedDialogs dialogs;
  auto* f = new TCadEmpresasDirVirtualBKPForm1(nullptr, Conn(), cod);
  f->Show();
  Click(f->BtnExibir);
  EXPECT_EQ(Sorted(Lines(f->Memo1)), (std::vector<std::string>{"BASE-01.fbk", "BASE-02.fbk"}));
  // An empty folder on the hosting: the company is told to call support.
  central.Connection().ExecuteDirect("update cadclientesapp set caminhobkp = '/vazio'");
  Click(f->BtnExibir);
  EXPECT_EQ(dialogs.LastText(),
            "Para a empresa ALFA LTDA não existe um diretório configurado no hosting da KTW System!\r\r"
            "Entre em contato com o suporte técnico do Sistema QUINV.");
  // No client for the CNPJ: an empty list and no message.
  Exec("UPDATE CadEmpresas SET CNPJ = '99.999.999/0001-99' WHERE CodEmpresa = " + std::to_string(cod));
  // The globals hold loaded data, so a changed CNPJ counts only after another load.
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  dialogs.ClearLog();
  Click(f->BtnExibir);
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
  EXPECT_TRUE(dialogs.Log().empty());
  // The central data module disconnected: nothing listed either.
  Exec("UPDATE CadEmpresas SET CNPJ = '11.222.333/0001-81' WHERE CodEmpresa = " + std::to_string(cod));
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  // The CNPJ matches the client again, so the lost connection is the only reason left for an empty
  // list.
  ktw->ZFB_CRM_KTW->Disconnect();
  Click(f->BtnExibir);
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
  EXPECT_TRUE(dialogs.Log().empty());
  TextoEmpresa = antes;
  CodEmpresaAtual = empresa_antes;
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
