// The backup job without any form: the archive in an archive, a copy of the
// database that opens with its rows, the copy in the XML folder, the upload
// and its notice, and the failures.
#include "support/backup_job.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>

#include "platform/crypto/testing/test_pki.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/zip_archive.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

fs::path Saida(const std::string& nome) {
  fs::path d = quinvo::test_output::Folder("backup") / nome;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

fs::perms Modo(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }
constexpr fs::perms kSoDono = fs::perms::owner_read | fs::perms::owner_write;

// The database's backup state, read on an attachment of its own (the
// monitoring tables are read once per transaction).
int EstadoBackup(const db::testing::FbTestDatabase& banco) {
  auto c = banco.Attach();
  db::Query q;
  q.SetConnection(c.get());
  q.SQL.Add("select mon$backup_state from mon$database");
  q.Open();
  const int estado = static_cast<int>(q.Fields(0)->AsInteger());
  q.Close();
  c->Disconnect();
  return estado;
}

struct Backup : ::testing::Test {
  db::testing::TempFolder raiz{"quinvo-backup"};
  db::testing::FbTestDatabase banco;
  TrabalhoBackup t;
  void SetUp() override {
    banco.Connection().ExecuteDirect("create table Clientes (Codigo integer, Nome varchar(40))");
    for (int i = 1; i <= 50; ++i)
      banco.Connection().ExecuteDirect("insert into Clientes values (" + std::to_string(i) + ", 'Cliente " +
                                       std::to_string(i) + "')");
    t.banco = banco.DatabasePath();
    t.conexao.database = banco.DatabasePath();
    t.razao_social = "ABC Comercio Ltda";
    t.data = "20/12/2026";
    t.pasta_backup = raiz.Path() / "Backup";
    t.pasta_xml = raiz.Path() / "XMLNFe";
    t.relay.host = "127.0.0.1";
    t.relay.security = net::SmtpSecurity::kStartTls;
    t.relay.ca_pem = crypto::testing::TestPki::Shared().ca_pem();
    t.relay.username = "AKIARELAY";
    t.relay.password = "relay-pass";
    t.relay.connect_timeout_ms = 5000;
    t.remetente = "no-reply@relay.quinvo.com.br";
    t.email_suporte = "suporte@quinvo.com.br";
    t.ftp.host = "127.0.0.1";
    t.ftp.username = "suporte";
    t.ftp.password = "senha-ftp";
    t.ftp.ca_pem = t.relay.ca_pem;
    t.ftp.connect_timeout_ms = 5000;
  }
};

TEST(BackupName, OneSafeNamePart) {
  struct Case {
    const char *data, *razao, *nome;
  };
  for (const Case& c : {Case{"20/12/2026", "ABC Comercio Ltda", "BACKUP_QUINVO_20122026_ABCComercioLtda.zip"},
                        Case{"20-12-2026", "ABC", "BACKUP_QUINVO_20-12-2026_ABC.zip"},
                        Case{"20/12/2026", "../../etc/ X\\Y", "BACKUP_QUINVO_20122026_....etcXY.zip"},
                        Case{"20/12/2026", ".ABC Ltda", "BACKUP_QUINVO_20122026_.ABCLtda.zip"},
                        Case{"20/12/2026", "Açúcar & Cia. (Filial)", "BACKUP_QUINVO_20122026_Açúcar&Cia.(Filial).zip"}})
    EXPECT_EQ(NomeArquivoBackup(c.data, c.razao), c.nome) << c.razao;
}

TEST_F(Backup, ArchiveInArchiveOpensWithTheRowsAndReachesSupport) {
  fs::path out = Saida("ok");
  net::testing::FtpTestOptions fo;
  fo.root = out / "ftp";
  net::testing::FtpTestServer ftp(fo);
  net::testing::SmtpTestOptions so;
  so.user = t.relay.username;
  so.password = t.relay.password;
  so.out = net::testing::MailOutDir("backup-notice");
  net::testing::SmtpTestServer smtp(so);
  t.ftp.port = ftp.port();
  t.relay.port = smtp.port();
  t.enviar_suporte = true;
  // An earlier work file goes; an earlier archive of the day in the XML folder is replaced.
  fs::create_directories(t.pasta_backup);
  std::ofstream(t.pasta_backup / "velho.tmp") << "x";
  fs::create_directories(t.pasta_xml);
  std::ofstream(t.pasta_xml / "BACKUP_QUINVO_20122026_ABCComercioLtda.zip") << "antigo";

  const mode_t mascara = ::umask(022);
  ResultadoBackup r = ExecutaBackup(t);
  ::umask(mascara);
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_TRUE(r.enviado);
  // The archives hold the whole database: their files are their owner's alone.
  for (const fs::path& p : {r.arquivo, t.pasta_xml / r.arquivo.filename()})
    EXPECT_EQ(Modo(p), kSoDono) << p;
  EXPECT_EQ(Modo(t.pasta_backup), fs::perms::owner_all);
  EXPECT_EQ(r.aviso, "");
  EXPECT_EQ(r.arquivo, t.pasta_backup / "BACKUP_QUINVO_20122026_ABCComercioLtda.zip");
  // The folder holds the backup alone; the work files are gone.
  std::set<std::string> nomes;
  for (const auto& e : fs::directory_iterator(t.pasta_backup)) nomes.insert(e.path().filename().string());
  EXPECT_EQ(nomes, (std::set<std::string>{"BACKUP_QUINVO_20122026_ABCComercioLtda.zip"}));

  os::ZipReader externo(r.arquivo);
  ASSERT_EQ(externo.Entries().size(), 1u);
  EXPECT_EQ(externo.Entries()[0].name, "DADOS.zip");
  os::ZipReader interno = os::ZipReader::FromMemory(externo.Read("DADOS.zip", 1ull << 30));
  ASSERT_EQ(interno.Entries().size(), 1u);
  EXPECT_EQ(interno.Entries()[0].name, "DADOS_Quinvo.FDB");
  interno.ExtractTo("DADOS_Quinvo.FDB", out / "DADOS_Quinvo.FDB");
  fs::copy_file(r.arquivo, out / r.arquivo.filename(), fs::copy_options::overwrite_existing);
  {
    db::FbConnection copia;
    copia.Database = (out / "DADOS_Quinvo.FDB").string();
    copia.Connect();
    db::Query q;
    q.SetConnection(&copia);
    q.SQL.Add("select count(*), max(Nome) from Clientes");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 50);
    q.Close();
    copia.Disconnect();
  }
  // The live database takes writes again after the job.
  banco.Connection().ExecuteDirect("insert into Clientes values (51, 'Depois')");

  EXPECT_EQ(Read(t.pasta_xml / r.arquivo.filename()), Read(r.arquivo));
  EXPECT_EQ(Read(fo.root / "BancoDados" / r.arquivo.filename()), Read(r.arquivo));
  fs::copy_file(fo.root / "BancoDados" / r.arquivo.filename(), out / ("ftp-" + r.arquivo.filename().string()),
                fs::copy_options::overwrite_existing);
  auto msgs = smtp.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["mail_from"], "no-reply@relay.quinvo.com.br");
  EXPECT_EQ(msgs[0]["headers"]["To"], "KTW System <suporte@quinvo.com.br>");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Banco de Dados");
  EXPECT_EQ(msgs[0]["texts"][0]["text"],
            "Usuário: ABC Comercio Ltda\n\nO banco de dados deste usuário já está disponível para download\n\n");
}

// A backup that fails, whatever the step, is told with its reason; the
// archives of earlier backups survive in the XML folder, and the next good
// backup leaves its archive alone in the backup folder.
TEST_F(Backup, AFailedBackupIsToldAndEarlierArchivesSurviveInTheXmlFolder) {
  t.data = "19/12/2026";
  ResultadoBackup anterior = ExecutaBackup(t);
  ASSERT_TRUE(anterior.ok) << anterior.erro;
  const fs::path guardado = t.pasta_xml / anterior.arquivo.filename();
  const std::string bytes = Read(guardado);
  ASSERT_FALSE(bytes.empty());
  auto folder = [&] {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(t.pasta_backup)) n.insert(e.path().filename().string());
    return n;
  };

  struct Case {
    const char* what;
    std::function<void(TrabalhoBackup&)> spoil;
    const char* erro;
  };
  const std::vector<Case> cases = {
      {"missing database", [&](TrabalhoBackup& j) { j.banco = raiz.Path() / "nao-existe.fdb"; },
       "Banco de dados não encontrado: "},
      {"fix-up fails", [](TrabalhoBackup& j) { j.programa_fixup = "false"; },
       "Falha ao preparar a cópia do banco (nbackup): "},
      {"nbackup cannot run", [&](TrabalhoBackup& j) { j.programa_fixup = (raiz.Path() / "sem-nbackup").string(); },
       "Não foi possível executar o programa nbackup ("},
      {"database cannot be reached",
       [&](TrabalhoBackup& j) { j.conexao.database = (raiz.Path() / "outro.fdb").string(); },
       "Não foi possível conectar ao banco de dados para o backup: "},
      {"copy is no database",
       [&](TrabalhoBackup& j) {
         fs::path falso = raiz.Path() / "falso.fdb";
         std::ofstream(falso, std::ios::binary) << std::string(8192, 'x');
         j.banco = falso;
       },
       "Falha ao preparar a cópia do banco (nbackup): "},
      {"XML folder is a file",
       [&](TrabalhoBackup& j) {
         j.pasta_xml = raiz.Path() / "arquivo-no-lugar";
         std::ofstream(j.pasta_xml) << "x";
       },
       "Não foi possível gravar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrabalhoBackup j = t;
    j.data = "20/12/2026";
    c.spoil(j);
    ResultadoBackup r = ExecutaBackup(j);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.erro.find(c.erro), std::string::npos) << r.erro;
    EXPECT_EQ(r.arquivo, fs::path());
    EXPECT_EQ(Read(guardado), bytes);
    EXPECT_FALSE(fs::exists(t.pasta_xml / NomeArquivoBackup(j.data, j.razao_social)));
  }
  // The copy failed at the XML folder: its work files are still there.
  EXPECT_TRUE(folder().count("DADOS.zip"));
  // The next good backup empties the folder first: it holds that day's
  // archive alone, and both days' archives are in the XML folder.
  TrabalhoBackup hoje = t;
  hoje.data = "20/12/2026";
  ResultadoBackup novo = ExecutaBackup(hoje);
  ASSERT_TRUE(novo.ok) << novo.erro;
  EXPECT_EQ(folder(), (std::set<std::string>{"BACKUP_QUINVO_20122026_ABCComercioLtda.zip"}));
  EXPECT_EQ(Read(guardado), bytes);
  EXPECT_EQ(Read(t.pasta_xml / novo.arquivo.filename()), Read(novo.arquivo));
}

TEST_F(Backup, FtpDownStillBacksUpWithoutNoticeAndFailuresAreReported) {
  net::testing::SmtpTestOptions so;
  so.out = net::testing::MailOutDir("backup-ftp-down");
  so.mode = "plain";
  so.require_tls = false;
  net::testing::SmtpTestServer smtp(so);
  t.enviar_suporte = true;
  t.ftp.port = 1;  // nobody listens
  t.relay.port = smtp.port();
  ResultadoBackup r = ExecutaBackup(t);
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_FALSE(r.enviado);
  EXPECT_EQ(r.aviso, "Não foi possível enviar o backup para o suporte técnico!");
  EXPECT_TRUE(smtp.Messages().empty());
  EXPECT_TRUE(fs::exists(t.pasta_xml / r.arquivo.filename()));

  // Uploaded, but the notice cannot go: the backup fails, and the day's
  // archive in the XML folder stays as it was.
  fs::path out = Saida("notice-down");
  net::testing::FtpTestOptions fo;
  fo.root = out / "ftp";
  net::testing::FtpTestServer ftp(fo);
  TrabalhoBackup aviso = t;
  aviso.data = "21/12/2026";
  aviso.ftp.port = ftp.port();
  aviso.relay.port = 1;  // nobody listens
  const std::string antes = Read(t.pasta_xml / r.arquivo.filename());
  ResultadoBackup sem_aviso = ExecutaBackup(aviso);
  EXPECT_FALSE(sem_aviso.ok);
  EXPECT_FALSE(sem_aviso.enviado);
  EXPECT_FALSE(sem_aviso.erro.empty());
  EXPECT_EQ(Read(t.pasta_xml / r.arquivo.filename()), antes);
  EXPECT_FALSE(fs::exists(t.pasta_xml / NomeArquivoBackup(aviso.data, aviso.razao_social)));

  TrabalhoBackup sem = t;
  sem.banco = raiz.Path() / "nao-existe.fdb";
  r = ExecutaBackup(sem);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erro, "Banco de dados não encontrado: " + sem.banco.string());
}

// Only as the child of the test below (through QUINVO_BACKUP_FILHO): a backup
// of that database into that folder, the way the form runs it.
TEST(BackupFilho, DISABLED_FazBackup) {
  const char* banco = std::getenv("QUINVO_BACKUP_FILHO");
  const char* pasta = std::getenv("QUINVO_BACKUP_FILHO_PASTA");
  if (!banco || !pasta) GTEST_SKIP();
  TrabalhoBackup t;
  t.banco = banco;
  t.conexao.database = banco;
  t.razao_social = "ABC Comercio Ltda";
  t.data = "20/12/2026";
  t.pasta_backup = fs::path(pasta) / "Backup";
  t.pasta_xml = fs::path(pasta) / "XMLNFe";
  ExecutaBackup(t);
}

// A backup whose process is killed while it holds the database in backup
// mode leaves that mode, its delta file and its work copy behind; the next
// start of the program, or the next backup, ends the mode, and the next
// backup deletes the work copy.
TEST_F(Backup, ABackupKilledMidwayIsEndedByTheNextStartAndTheNextBackup) {
  // Rows that do not compress, so that the copy takes a while.
  banco.Connection().ExecuteDirect("create table Grande (Dados varchar(8000))");
  banco.Connection().ExecuteDirect(
      "execute block as declare i integer = 0; begin while (i < 4000) do begin "
      "insert into Grande values (lpad('', 8000, uuid_to_char(gen_uuid()))); i = i + 1; end end");
  const fs::path copia = t.pasta_backup / "DADOS_Quinvo_Copia.FDB";
  const fs::path delta = banco.DatabasePath() + ".delta";
  char exe[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::vector<std::string> ambiente;
  for (char** e = environ; *e; ++e) ambiente.emplace_back(*e);
  ambiente.push_back("QUINVO_BACKUP_FILHO=" + banco.DatabasePath());
  ambiente.push_back("QUINVO_BACKUP_FILHO_PASTA=" + raiz.Path().string());
  std::vector<char*> envp;
  for (auto& e : ambiente) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string a0 = exe, a1 = "--gtest_filter=BackupFilho.DISABLED_FazBackup", a2 = "--gtest_also_run_disabled_tests";
  char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};

  // The child starts a backup and is killed once its copy has begun (again
  // when it was quicker than that).
  auto interrompe = [&] {
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
      // The wait below watches for the child's own copy.
      fs::remove(copia);
      banco.Connection().Disconnect();  // an embedded database opens in one process at a time
      pid_t pid = 0;
      if (::posix_spawn(&pid, exe, nullptr, nullptr, argv, envp.data()) != 0) return false;
      int status = 0;
      bool terminou = false;
      while (!fs::exists(copia) && !terminou) terminou = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!terminou) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
      banco.Connection().Connect();
      if (EstadoBackup(banco) == 1) return true;
    }
    return false;
  };

  ASSERT_TRUE(interrompe());
  EXPECT_TRUE(fs::exists(delta));
  ASSERT_TRUE(fs::exists(copia));
  EXPECT_EQ(Modo(copia), kSoDono);  // a work copy is its owner's alone
  EXPECT_EQ(Modo(copia.parent_path()), fs::perms::owner_all);
  // The next start of the program.
  EXPECT_EQ(EncerraBackupInterrompido(t.pasta_backup, t.conexao), "");
  EXPECT_EQ(EstadoBackup(banco), 0);
  EXPECT_FALSE(fs::exists(delta));
  EXPECT_TRUE(fs::exists(copia));  // until the next backup

  // The next backup.
  ASSERT_TRUE(interrompe());
  ResultadoBackup r = ExecutaBackup(t);
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_TRUE(fs::exists(r.arquivo));
  EXPECT_EQ(EstadoBackup(banco), 0);
  EXPECT_FALSE(fs::exists(delta));
  EXPECT_FALSE(fs::exists(copia));
  banco.Connection().ExecuteDirect("insert into Clientes values (51, 'Depois')");
}

// While a backup of this computer holds the backup folder, another one is
// refused and the running one's work files are left alone.
TEST_F(Backup, ABackupOfThisComputerThatIsRunningIsLeftAlone) {
  const fs::path trabalho = t.pasta_backup;
  fs::create_directories(trabalho);
  std::ofstream(trabalho / "DADOS_Quinvo.FDB") << "copia em andamento";
  const int fd = ::open(t.pasta_backup.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the running job holds it
  ResultadoBackup r = ExecutaBackup(t);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erro, "Já existe um backup em andamento neste computador. Aguarde o seu término.");
  EXPECT_EQ(EncerraBackupInterrompido(t.pasta_backup, t.conexao), "");
  EXPECT_EQ(Read(trabalho / "DADOS_Quinvo.FDB"), "copia em andamento");
  ::close(fd);
  r = ExecutaBackup(t);
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_FALSE(fs::exists(trabalho / "DADOS_Quinvo.FDB"));
}

// The backup mode held by a backup that is alive (another workstation's
// job, marked on its attachment) is not taken for a stale one.
TEST_F(Backup, ABackupRunningElsewhereIsLeftAlone) {
  auto outro = banco.Attach();
  {
    db::Query q;
    q.SetConnection(outro.get());
    q.SQL.Add("select rdb$set_context('USER_SESSION', 'QUINVO_BACKUP', '1') from rdb$database");
    q.Open();
  }
  outro->ExecuteDirect("ALTER DATABASE BEGIN BACKUP");
  ResultadoBackup r = ExecutaBackup(t);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erro, "Já existe um backup do banco de dados em andamento em outra estação. Aguarde o seu término.");
  EXPECT_EQ(EncerraBackupInterrompido(t.pasta_backup, t.conexao), "");
  EXPECT_EQ(EstadoBackup(banco), 1);
  outro->ExecuteDirect("ALTER DATABASE END BACKUP");
  outro->Disconnect();
  r = ExecutaBackup(t);
  EXPECT_TRUE(r.ok) << r.erro;
}

}  // namespace
}  // namespace quinvo::support
