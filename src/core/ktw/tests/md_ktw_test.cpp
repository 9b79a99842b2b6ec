// The central customer database module: not configured it stays
// disconnected quietly; not reachable or refused, its error goes to the
// program's handler of unhandled errors and the start goes on; its settings
// never show up in a message or on the program's output.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/ktw/md_ktw.h"
#include "core/session/resilience_manager.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

const char* const kNomes[] = {"QUINVO_CFG_HOSTBANCOCENTRAL", "QUINVO_CFG_PORTABANCOCENTRAL",
                              "QUINVO_CFG_BANCOCENTRAL", "QUINVO_CFG_USUARIOBANCOCENTRAL",
                              "QUINVO_CFG_SENHABANCOCENTRAL"};

// A root folder without settings files and a clean environment.
struct Instalacao : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-ktw"};
  void SetUp() override {
    paths::SetRoot(raiz.Path());
    for (const char* n : kNomes) unsetenv(n);
  }
  void TearDown() override {
    delete MD_KTW;
    for (const char* n : kNomes) unsetenv(n);
    paths::ResetRoot();
  }
  static void Define(const char* nome, const std::string& valor) { setenv(nome, valor.c_str(), 1); }
};

// A loopback port that nobody listens on.
int PortaFechada() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  close(s);
  return port;
}

TEST_F(Instalacao, NotConfiguredStaysDisconnectedQuietly) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  TMD_KTW* m = nullptr;
  EXPECT_NO_THROW(m = CriaMD_KTW(nullptr));
  std::string saida = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(MD_KTW, m);
  EXPECT_FALSE(m->ZFB_CRM_KTW->Connected());
  EXPECT_TRUE(saida.empty()) << saida;
  // Its users find the connection closed.
  EXPECT_THROW(m->ZQyCadClientes->Open(), Exception);
  // The client library named as the installation has it.
  EXPECT_EQ(m->ZFB_CRM_KTW->LibraryLocation, "C:\\Quinvo\\FireBird\\WOW64\\fbclient.dll");
  fs::create_directories(raiz.Path() / "FireBird_5_0" / "WOW64");
  std::ofstream(raiz.Path() / "FireBird_5_0" / "WOW64" / "fbclient.dll") << "x";
  m->DataModuleCreate();
  EXPECT_EQ(m->ZFB_CRM_KTW->LibraryLocation, "C:\\Quinvo\\FireBird_5_0\\WOW64\\fbclient.dll");
}

// The start step as the program runs it: inside a handler of the GUI
// thread, whose unhandled errors go to the reconnection manager installed on
// the main connection.
struct Inicio : Instalacao {
  db::testing::FbTestDatabase principal{db::testing::FbMode::Embedded};
  ui::testing::ScriptedDialogs dialogos;
  core::TZeosResilienceManager* gerenciador = nullptr;
  void SetUp() override {
    Instalacao::SetUp();
    ui::Application->OnException = nullptr;
    gerenciador = core::TZeosResilienceManager::Init(&principal.Connection())->SetBackoffMS(100);
  }
  void TearDown() override {
    core::TZeosResilienceManager::ResetForTests();
    ui::Application->OnException = nullptr;
    Instalacao::TearDown();
  }
  // The central database on a loopback port nobody listens on.
  static void CentralSemServidor(const std::string& senha) {
    Define("QUINVO_CFG_HOSTBANCOCENTRAL", "127.0.0.1");
    Define("QUINVO_CFG_PORTABANCOCENTRAL", std::to_string(PortaFechada()));
    Define("QUINVO_CFG_BANCOCENTRAL", "/srv/central/CRM_CENTRAL.FDB");
    Define("QUINVO_CFG_SENHABANCOCENTRAL", senha);
  }
  void PassoDoInicio() {
    // The step raises; Dispatch hands the error to the program's handler.
    EXPECT_FALSE(ui::Dispatch([] { CriaMD_KTW(nullptr); }));
    for (int i = 0; i < 3000 && gerenciador->InRecovery(); ++i) {
      ui::Application->ProcessMessages();
      usleep(2000);
    }
    ASSERT_FALSE(gerenciador->InRecovery());
  }
};

TEST_F(Inicio, AnUnreachableServerReconnectsTheMainConnectionAndShowsNoBox) {
  const std::string senha = "s3nh@-Central-Secreta";
  CentralSemServidor(senha);
  Define("QUINVO_CFG_USUARIOBANCOCENTRAL", "operador_central");

  // The step's error is the engine's own text, which names a lost
  // connection, without the settings.
  TMD_KTW* m = new TMD_KTW(nullptr);
  try {
    m->DataModuleCreate();
    ADD_FAILURE() << "conectou";
  } catch (const ECentralIndisponivel& e) {
    std::string msg = e.what();
    EXPECT_TRUE(core::TZeosResilienceManager::IsConnectionLost(msg)) << msg;
    for (const std::string& segredo : {senha, std::string("127.0.0.1"), std::string("CRM_CENTRAL"),
                                       std::string("operador_central")})
      EXPECT_EQ(msg.find(segredo), std::string::npos) << msg;
  }
  EXPECT_FALSE(m->ZFB_CRM_KTW->Connected());
  EXPECT_EQ(m->ZFB_CRM_KTW->ClientCodepage, "WIN1252");
  EXPECT_EQ(m->ZFB_CRM_KTW->Properties.Values("RawStringEncoding"), "DB_CP");

  // At the start no box is shown: the main connection's reconnection runs
  // (it answers at the first attempt) and the start goes on.
  PassoDoInicio();
  EXPECT_EQ(gerenciador->LastAttempts(), 1);
  EXPECT_TRUE(dialogos.Texts("error").empty()) << dialogos.LastText();
  EXPECT_TRUE(dialogos.Texts("message").empty()) << dialogos.LastText();
  EXPECT_EQ(MD_KTW, m);  // the existing module is kept, disconnected
  EXPECT_FALSE(m->ZFB_CRM_KTW->Connected());
}

// The masking hides the login where the error is shown; it does not change
// which failure it is.
TEST_F(Inicio, APasswordThatIsAWordOfTheLostConnectionTextStillReconnects) {
  CentralSemServidor("network");
  TMD_KTW* m = new TMD_KTW(nullptr);
  try {
    m->DataModuleCreate();
    ADD_FAILURE() << "conectou";
  } catch (const ECentralIndisponivel& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.find("network"), std::string::npos) << msg;
  }
  PassoDoInicio();
  EXPECT_EQ(gerenciador->LastAttempts(), 1);
  EXPECT_TRUE(dialogos.Texts("error").empty()) << dialogos.LastText();
  EXPECT_TRUE(dialogos.Texts("message").empty()) << dialogos.LastText();
  EXPECT_FALSE(m->ZFB_CRM_KTW->Connected());
}

TEST_F(Inicio, ARefusedDatabaseShowsTheEnginesTextWithoutItsSettings) {
  const std::string senha = "outra-Senha-123";
  fs::path inexistente = raiz.Path() / "nao_existe" / "CENTRAL_FALTANDO.FDB";
  Define("QUINVO_CFG_BANCOCENTRAL", inexistente.string());
  Define("QUINVO_CFG_SENHABANCOCENTRAL", senha);
  PassoDoInicio();
  EXPECT_EQ(gerenciador->LastAttempts(), 0);  // not a lost connection
  std::vector<std::string> caixas = dialogos.Texts("error");
  ASSERT_EQ(caixas.size(), 1u);
  EXPECT_EQ(caixas[0].find("Não foi possível"), std::string::npos) << caixas[0];  // the engine's words alone
  EXPECT_NE(caixas[0].find("***"), std::string::npos) << caixas[0];
  EXPECT_EQ(caixas[0].find("CENTRAL_FALTANDO"), std::string::npos) << caixas[0];
  EXPECT_EQ(caixas[0].find(senha), std::string::npos) << caixas[0];
  // The module was created and stays closed.
  ASSERT_NE(MD_KTW, nullptr);
  EXPECT_FALSE(MD_KTW->ZFB_CRM_KTW->Connected());
}

TEST_F(Instalacao, ConfiguredDatabaseOpensItsQueries) {
  db::testing::FbTestDatabase central(db::testing::FbMode::Embedded, "WIN1252");
  central.Connection().ExecuteDirect(
      "create table ctrlvalidadecertificado (CODCLIENTE integer, NUMSERIECERT char(40), DATACERT date, "
      "IDPK integer not null primary key, RENOVADO boolean)");
  central.Connection().ExecuteDirect(
      "create table ConfiguracaoOAuthML (ID integer generated by default as identity primary key, "
      "CNPJ varchar(18) not null, CLIENT_ID char(60), CLIENT_SECRET char(120), AMBIENTE char(20), "
      "DATA_ATUALIZACAO timestamp)");
  central.Connection().ExecuteDirect("create table cadclientes (CodCliente integer, CPFCNPJ char(18))");
  central.Connection().ExecuteDirect("insert into cadclientes values (7, '12.345.678/0001-95')");
  Define("QUINVO_CFG_BANCOCENTRAL", central.DatabasePath());

  TMD_KTW* m = CriaMD_KTW(nullptr);
  ASSERT_TRUE(m->ZFB_CRM_KTW->Connected());
  m->ZQyCadClientes->Open();
  ASSERT_EQ(m->ZQyCadClientes->RecordCount(), 1);
  EXPECT_EQ(m->ZQyCadClientes->FieldByName("CPFCNPJ")->AsString(), "12.345.678/0001-95");
  m->ZQyCtrlValidCertificado->Open();
  EXPECT_TRUE(m->ZQyCtrlValidCertificado->FieldByName("IDPK")->ReadOnly);
  m->ZQyConfiguracaoOAuthML->Open();
  EXPECT_TRUE(m->ZQyConfiguracaoOAuthML->FieldByName("ID")->ReadOnly);
  EXPECT_TRUE(m->ZQyConfiguracaoOAuthML->FieldByName("CNPJ")->Required);
  m->ZQyConfiguracaoOAuthML->Append();
  m->ZQyConfiguracaoOAuthML->FieldByName("CNPJ")->SetAsString("12345678000195");
  m->ZQyConfiguracaoOAuthML->Post();
  EXPECT_GT(m->ZQyConfiguracaoOAuthML->FieldByName("ID")->AsInteger(), 0);
  // Copies held in memory.
  m->FDCadClientes->CopyStructure(*m->ZQyCadClientes);
  m->FDCadClientes->CreateDataSet();
  m->FDCadClientes->CopyRecordsFrom(*m->ZQyCadClientes);
  EXPECT_EQ(m->FDCadClientes->RecordCount(), 1);
  m->ZFB_CRM_KTW->Disconnect();
}

}  // namespace
}  // namespace quinvo
