// The backup job without any form: the archive in an archive, a copy of the
// database that opens with its rows, the copy in the XML folder, the upload
// and its notice, and the failures.
#include "support/backup_job.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/crypto/testing/test_pki.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/zip_archive.h"

namespace quinvo::support {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

fs::path Saida(const std::string& nome) {
  const char* out = std::getenv("QUINVO_TEST_OUTPUT");
  fs::path d = fs::path(out ? out : "/tmp") / "backup" / nome;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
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
                        Case{"20/12/2026", "../../etc/ X\\Y:*?", "BACKUP_QUINVO_20122026_etcXY.zip"},
                        Case{"20/12/2026", "Açúcar & Cia.", "BACKUP_QUINVO_20122026_AcarCia..zip"}})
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

  ResultadoBackup r = ExecutaBackup(t);
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_TRUE(r.enviado);
  EXPECT_EQ(r.aviso, "");
  EXPECT_EQ(r.arquivo, t.pasta_backup / "BACKUP_QUINVO_20122026_ABCComercioLtda.zip");
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(t.pasta_backup)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);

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

  TrabalhoBackup sem = t;
  sem.banco = raiz.Path() / "nao-existe.fdb";
  r = ExecutaBackup(sem);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.erro, "");
}

}  // namespace
}  // namespace quinvo::support
