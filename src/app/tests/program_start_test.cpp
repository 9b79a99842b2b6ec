// The program as a process: one copy per user session, whatever its file
// name, and the connection message when there is no database.
#include <gtest/gtest.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/program_process.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"

namespace {

namespace fs = std::filesystem;
using namespace quinvo::app::testing;

TEST(ProgramStart, SecondCopyShowsTheMessageAndEndsWithZero) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  fs::create_directories(t.path / "run");
  fs::create_directories(t.path / "root");
  // A running copy holds the session lock; "flock" stands in for it.
  fs::path lock = t.path / "run" / "Quinvo.exe.lock";
  pid_t holder = Spawn({"/usr/bin/flock", lock.string(), "sleep", "30"}, {}, t.path / "flock.txt");
  for (int i = 0; i < 100 && !fs::exists(lock); ++i) usleep(20 * 1000);
  usleep(100 * 1000);

  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("O Sistema QUINV já está aberto!"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(t.path / "root" / "ConnectionDefs_Quinvo.ini"));  // nothing else was done

  // Another file name takes the same lock.
  fs::path renamed = t.path / "OutroNome";
  fs::copy_file(kProgram, renamed);
  r = RunProgram(renamed, Env(t), t.path);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("O Sistema QUINV já está aberto!"), std::string::npos) << r.err;

  kill(holder, SIGTERM);
  int status;
  waitpid(holder, &status, 0);
}

TEST(ProgramStart, NoDatabaseShowsTheConnectionMessageAndEnds) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  fs::create_directories(t.path / "root");
  fs::path bad = t.path / "root" / "lixo.fdb";
  std::ofstream(bad) << "nao e um banco";
  std::ofstream(t.path / "root" / "ConnectionDefs_Quinvo.ini") << "[Zeos]\r\nDatabase=" << bad.string() << "\r\n";
  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("Conexão ZEOS"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No local indicado não encontra-se o banco de dados do Sistema QUINV."), std::string::npos);
}

TEST(ProgramStart, OpensTheConfiguredDatabaseAndTheMainWindow) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  fs::create_directories(t.path / "root" / "Dados");
  fs::path file = t.path / "root" / "Dados" / "DADOS_Quinvo.FDB";
  {
    // A database that already has its schema (the first start is the data
    // module's own test); the embedded engine lets one process at a time in.
    quinvo::db::FbConnection c;
    c.Database = file.string();
    c.Password = "masterkey";
    c.CreateDatabase();
    c.ExecuteDirect("create table Atualizacao (Atualizar char(1))");
    c.Disconnect();
  }
  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.find("Conexão ZEOS") == std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(t.path / "root" / "ConnectionDefs_Quinvo.ini"));
  // The main window was created (its folder tree) and shown: the start-up
  // found a database older than the program and asked before upgrading it;
  // the console answers Cancel, which ends the program.
  EXPECT_TRUE(fs::is_directory(t.path / "root" / "TMP"));
  EXPECT_TRUE(fs::is_directory(t.path / "root" / "PDF" / "ORC_VD"));
  EXPECT_NE(r.err.find("SE DESEJAR INTERROMPER A ATUALIZAÇÃO POR ESTE COMPUTADOR, CLIQUE EM CANCELAR"),
            std::string::npos)
      << r.err;
}

// What the first start leaves: the database with its whole schema and
// forced writes on, the folder tree, and everything private to the user.
struct Banco {
  quinvo::db::FbConnection c;
  explicit Banco(const fs::path& file) {
    c.Database = file.string();
    c.Password = "masterkey";
    c.Connect();
  }
  ~Banco() { c.Disconnect(); }
  bool Tabela(const std::string& nome) {
    for (const std::string& t : c.GetTableNames())
      if (strcasecmp(t.c_str(), nome.c_str()) == 0) return true;
    return false;
  }
  int ForcedWrites() {
    quinvo::db::Query q(nullptr, "Q");
    q.SetConnection(&c);
    q.SQL.SetText("select mon$forced_writes from mon$database");
    q.Open();
    return q.Fields(0)->AsInteger();
  }
};

fs::perms Modo(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

void EsperaPrimeiroInicio(const TempDir& t, const Result& r) {
  const fs::path root = t.path / "root";
  const fs::path file = root / "Dados" / "DADOS_Quinvo.FDB";
  EXPECT_TRUE(r.err.find("Conexão ZEOS") == std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(file)) << r.err;
  EXPECT_FALSE(fs::exists(root / "Dados" / "DADOS_Quinvo.FDB.criando"));
  EXPECT_TRUE(fs::is_directory(root / "Schemas"));
  EXPECT_TRUE(fs::is_directory(root / "XMLNFe"));
  {
    Banco b(file);
    for (const char* tabela : {"Atualizacao", "CadEmpresas", "CadClientes", "CadAtalhos", "Customizacao"})
      EXPECT_TRUE(b.Tabela(tabela)) << tabela;
    EXPECT_EQ(b.ForcedWrites(), 1);
  }
  const fs::perms pasta = fs::perms::owner_all, arquivo = fs::perms::owner_read | fs::perms::owner_write;
  for (const char* p : {"", "Dados", "TMP", "Schemas", "XML", "PDF/ORC_VD"}) EXPECT_EQ(Modo(root / p), pasta) << p;
  for (const char* p : {"Dados/DADOS_Quinvo.FDB", "TMP/QuinvArqTMP.db3", "ConnectionDefs_Quinvo.ini"})
    EXPECT_EQ(Modo(root / p), arquivo) << p;
}

// Only a first start makes the database, where the installation's default
// path puts it; a database missing anywhere else (moved, a mistyped path)
// is the connection message, and nothing is made.
TEST(ProgramStart, ADatabaseMissingOutsideTheDefaultPathIsTheConnectionMessage) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  struct Caso {
    const char* nome;
    fs::path banco;  // below the root
    bool dados;      // the default data folder exists
  } casos[] = {
      {"moved to another folder", fs::path("Outra") / "DADOS_Quinvo.FDB", false},
      {"a mistyped name beside the default", fs::path("Dados") / "DADOS_Quinv.FDB", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TempDir t;
    const fs::path root = t.path / "root";
    fs::create_directories(root);
    if (c.dados) fs::create_directories(root / "Dados");
    const fs::path banco = root / c.banco;
    std::ofstream(root / "ConnectionDefs_Quinvo.ini") << "[Zeos]\r\nDatabase=" << banco.string() << "\r\n";
    Result r = RunProgram(kProgram, Env(t), t.path);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("Conexão ZEOS"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No local indicado não encontra-se o banco de dados do Sistema QUINV."), std::string::npos);
    EXPECT_FALSE(fs::exists(banco));
    EXPECT_FALSE(fs::exists(banco.parent_path() / (banco.filename().string() + ".criando")));
    EXPECT_EQ(fs::exists(banco.parent_path()), c.dados);
    EXPECT_FALSE(fs::exists(root / "Dados" / "DADOS_Quinvo.FDB"));
  }
}

// The settings an installer lays name the default path in Windows form
// before any database exists: the first start makes it there.
TEST(ProgramStart, TheDefaultPathInTheInstallersSettingsIsMadeAtTheFirstStart) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  fs::create_directories(t.path / "root");
  std::ofstream(t.path / "root" / "ConnectionDefs_Quinvo.ini")
      << "[Zeos]\r\nDatabase=C:\\Quinvo\\Dados\\DADOS_Quinvo.FDB\r\n";
  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(t, r);
}

TEST(ProgramStart, FirstStartOnANewRootMakesTheDatabaseAndKeepsItPrivate) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(t, r);
  // No file store is set: the support files are left out without a box.
  EXPECT_EQ(r.err.find("Falha ao baixar"), std::string::npos) << r.err;
}

TEST(ProgramStart, AFirstStartStoppedMidwayIsCompletedByTheNext) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  const fs::path dados = t.path / "root" / "Dados";
  fs::create_directories(dados);
  fs::permissions(dados, fs::perms::owner_all);
  // An older installation left the root readable by others.
  fs::permissions(t.path / "root", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  const fs::path file = dados / "DADOS_Quinvo.FDB";
  {
    // Stopped after the first table, with forced writes still off.
    quinvo::db::FbConnection c;
    c.Database = file.string();
    c.Password = "masterkey";
    c.Properties.SetValue("isc_dpb_force_write", "0");
    c.CreateDatabase(16384, "WIN1254");
    c.ExecuteDirect("create table Atualizacao (Atualizar char(1))");
    c.Disconnect();
  }
  std::ofstream(dados / "DADOS_Quinvo.FDB.criando") << "";
  Result r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(t, r);

  // A file that never became a database is made again.
  fs::remove(file);
  std::ofstream(file) << "meio arquivo";
  std::ofstream(dados / "DADOS_Quinvo.FDB.criando") << "";
  r = RunProgram(kProgram, Env(t), t.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(t, r);
}

std::vector<fs::path> Modelos(const fs::path& cache) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(cache, ec))
    if (e.path().filename().string().starts_with("modelo-")) out.push_back(e.path());
  return out;
}

TEST(ProgramStart, ANewRootCopiesTheDatabaseTheFirstStartKeptAsTemplate) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir cache;
  const fs::path pasta = cache.path / "quinvo";
  fs::create_directories(pasta);
  // A template of an older program: never used, removed once a new one is kept.
  std::ofstream(pasta / "modelo-0000000000000000.fdb") << "antigo";
  auto env = [&](const TempDir& t) {
    auto e = Env(t);
    e.push_back("QUINVO_CACHE=" + pasta.string());
    return e;
  };
  auto banco = [](const TempDir& t) { return t.path / "root" / "Dados" / "DADOS_Quinvo.FDB"; };

  TempDir a;
  Result r = RunProgram(kProgram, env(a), a.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(a, r);
  auto modelos = Modelos(pasta);
  ASSERT_EQ(modelos.size(), 1u);
  EXPECT_EQ(Modo(modelos[0]), fs::perms::owner_read | fs::perms::owner_write);
  {
    // Marked, so that a copy can be told from a database made anew.
    Banco m(modelos[0]);
    EXPECT_TRUE(m.Tabela("CadEmpresas"));
    m.c.ExecuteDirect("create table ModeloCopiado (X integer)");
  }

  TempDir b;
  r = RunProgram(kProgram, env(b), b.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(b, r);
  EXPECT_TRUE(Banco(banco(b)).Tabela("ModeloCopiado"));

  // A template the engine cannot open: the database is made anew and a
  // sound template takes its place.
  std::ofstream(modelos[0], std::ios::trunc) << "meio arquivo";
  TempDir c;
  r = RunProgram(kProgram, env(c), c.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(c, r);
  EXPECT_FALSE(Banco(banco(c)).Tabela("ModeloCopiado"));
  ASSERT_EQ(Modelos(pasta), modelos);
  EXPECT_TRUE(Banco(modelos[0]).Tabela("CadEmpresas"));
}

// The build makes the template before any start: the program's option makes
// it in the cache on a root of its own, leaves a fitting one as it is, and
// the first start on a new root copies it.
TEST(ProgramStart, TheTemplateMadeBeforeAnyStartServesTheFirstStart) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir cache;
  const fs::path pasta = cache.path / "quinvo";
  auto env = [&](const TempDir& t) {
    auto e = Env(t);
    e.push_back("QUINVO_CACHE=" + pasta.string());
    return e;
  };
  auto faz_modelo = [&](const TempDir& t) {
    pid_t pid = Spawn({kProgram.string(), "--database-template"}, env(t), t.path / "stderr.txt");
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(t.path / "stderr.txt");
  };

  TempDir a;
  faz_modelo(a);
  auto modelos = Modelos(pasta);
  ASSERT_EQ(modelos.size(), 1u) << ReadFile(a.path / "stderr.txt");
  EXPECT_FALSE(fs::exists(a.path / "root")) << "the template is made on a root of its own";
  EXPECT_EQ(Modo(modelos[0]), fs::perms::owner_read | fs::perms::owner_write);
  {
    Banco m(modelos[0]);
    EXPECT_TRUE(m.Tabela("CadEmpresas"));
    m.c.ExecuteDirect("create table ModeloCopiado (X integer)");
  }
  faz_modelo(a);
  ASSERT_EQ(Modelos(pasta), modelos);
  EXPECT_TRUE(Banco(modelos[0]).Tabela("ModeloCopiado"));

  TempDir b;
  Result r = RunProgram(kProgram, env(b), b.path);
  EXPECT_EQ(r.code, 0) << r.err;
  EsperaPrimeiroInicio(b, r);
  EXPECT_TRUE(Banco(b.path / "root" / "Dados" / "DADOS_Quinvo.FDB").Tabela("ModeloCopiado"));
}

// Without a reference folder of its own the tables are read from the root's
// data folder, where the database itself lies: the template still serves
// every new root whose tables are the same, and only those.
TEST(ProgramStart, TheTemplateServesNewRootsWhoseOwnDataFolderHoldsTheSameTables) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir cache;
  const fs::path pasta = cache.path / "quinvo";
  auto inicio = [&](const TempDir& t) {
    auto e = Env(t);
    e.push_back("QUINVO_CACHE=" + pasta.string());
    e.push_back("QUINVO_DATA=");
    Result r = RunProgram(kProgram, e, t.path);
    EXPECT_EQ(r.code, 0) << r.err;
    EsperaPrimeiroInicio(t, r);
  };
  auto copiado = [](const TempDir& t) {
    return Banco(t.path / "root" / "Dados" / "DADOS_Quinvo.FDB").Tabela("ModeloCopiado");
  };

  TempDir a;
  inicio(a);
  const auto modelos = Modelos(pasta);
  ASSERT_EQ(modelos.size(), 1u);
  Banco(modelos[0]).c.ExecuteDirect("create table ModeloCopiado (X integer)");

  TempDir b;
  inicio(b);
  EXPECT_TRUE(copiado(b));
  EXPECT_EQ(Modelos(pasta), modelos);

  // Another list of CFOPs makes another database: the template is not used.
  TempDir c;
  const fs::path dados = c.path / "root" / "Dados";
  fs::create_directories(dados);
  fs::permissions(c.path / "root", fs::perms::owner_all);
  fs::permissions(dados, fs::perms::owner_all);
  std::ofstream(dados / "cfop.tsv") << "cfop\tdescricao\tentrada_saida\n5102\tVenda de mercadoria\tS\n";
  inicio(c);
  EXPECT_FALSE(copiado(c));
}

// The end of the session and Ctrl+C end a running program as closing its
// main window does: with its own exit, not killed, and not left running.
TEST(ProgramStart, TheSessionsEndAndCtrlCEndTheRunningProgram) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  TempDir t;
  std::vector<std::string> env;
  for (const std::string& e : Env(t))
    if (e.rfind("QUINVO_SAIR_APOS_INICIO=", 0) != 0) env.push_back(e);
  const fs::path lock = t.path / "run" / "Quinvo.exe.lock";
  for (int sinal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sinal);
    fs::remove(lock);
    pid_t pid = Spawn({kProgram.string()}, env, t.path / "stderr.txt");
    // The session lock is taken once the program handles the signals.
    for (int i = 0; i < 600 && !fs::exists(lock); ++i) usleep(50 * 1000);
    ASSERT_TRUE(fs::exists(lock));
    int status = 0;
    pid_t fim = 0;
    // Sent again until it ends: one that comes during the start ends the
    // program when its loop begins.
    for (int i = 0; i < 400 && fim == 0; ++i) {
      kill(pid, sinal);
      usleep(250 * 1000);
      fim = waitpid(pid, &status, WNOHANG);
    }
    if (fim == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still running after the signal\n" << ReadFile(t.path / "stderr.txt");
    }
    EXPECT_TRUE(WIFEXITED(status)) << ReadFile(t.path / "stderr.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << ReadFile(t.path / "stderr.txt");
  }
  // The database the first run made is whole.
  quinvo::db::FbConnection c;
  c.Database = (t.path / "root" / "Dados" / "DADOS_Quinvo.FDB").string();
  c.Password = "masterkey";
  c.Connect();
  EXPECT_TRUE(c.Ping());
  c.Disconnect();
}

}  // namespace
