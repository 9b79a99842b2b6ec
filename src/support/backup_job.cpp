#include "support/backup_job.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/crypto/crypto.h"
#include "platform/db/fb_connection.h"
#include "platform/db/query.h"
#include "platform/os/atomic_file.h"
#include "platform/os/process.h"
#include "platform/os/zip_archive.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

struct Falha {
  std::string texto;
};

// The mark of the attachment that holds the database in backup mode: an
// attachment of this program's backup job, from any workstation, carries it
// for as long as it lives (and a process that dies takes its attachment with
// it).
constexpr const char* kMarcaBackup = "QUINVO_BACKUP";

// Whether another attachment of a backup job is alive.
bool OutroBackupEmAndamento(db::FbConnection& conn) {
  db::Query q;
  q.SetConnection(&conn);
  q.SQL.Add(std::string("select count(*) from mon$context_variables where mon$variable_name = '") + kMarcaBackup +
            "' and mon$attachment_id <> current_connection");
  q.Open();
  return q.Fields(0)->AsInteger() > 0;
}

int EstadoBackup(db::FbConnection& conn) {
  db::Query q;
  q.SetConnection(&conn);
  q.SQL.Add("select mon$backup_state from mon$database");
  q.Open();
  return static_cast<int>(q.Fields(0)->AsInteger());
}

// A database left in backup mode by a job that was cut off (its process
// killed before it ended the lock) is released: every later BEGIN BACKUP
// would fail while it stays so, and its delta file grows. One whose job is
// still alive is left alone. Throws Falha.
void EncerraEstadoInterrompido(db::FbConnection& conn) {
  if (EstadoBackup(conn) == 0) return;
  if (OutroBackupEmAndamento(conn))
    throw Falha{"Já existe um backup do banco de dados em andamento em outra estação. Aguarde o seu término."};
  try {
    conn.ExecuteDirect("ALTER DATABASE END BACKUP");
  } catch (const std::exception& e) {
    throw Falha{std::string("O banco de dados ficou travado por um backup interrompido e não foi possível "
                            "liberá-lo: ") +
                e.what()};
  }
}

// Holds the database in backup mode for its lifetime.
class TravaBackup {
 public:
  explicit TravaBackup(const ConexaoBackup& c) {
    Abre(conn_, c);
    try {
      db::Query q;
      q.SetConnection(&conn_);
      q.SQL.Add(std::string("select rdb$set_context('USER_SESSION', '") + kMarcaBackup + "', '1') from rdb$database");
      q.Open();
      q.Close();
      EncerraEstadoInterrompido(conn_);
      conn_.ExecuteDirect("ALTER DATABASE BEGIN BACKUP");
    } catch (const Falha&) {
      Fecha();
      throw;
    } catch (const std::exception& e) {
      Fecha();
      throw Falha{std::string("Não foi possível travar o banco de dados para o backup: ") + e.what()};
    }
  }
  ~TravaBackup() {
    try {
      conn_.ExecuteDirect("ALTER DATABASE END BACKUP");
    } catch (const std::exception&) {
    }
    Fecha();
  }

  static void Abre(db::FbConnection& conn, const ConexaoBackup& c) {
    conn.HostName = c.host;
    conn.Port = c.port;
    conn.Database = c.database;
    conn.User = c.user;
    conn.Password = c.password;
    try {
      conn.Connect();
    } catch (const std::exception& e) {
      throw Falha{std::string("Não foi possível conectar ao banco de dados para o backup: ") + e.what()};
    }
  }

 private:
  void Fecha() {
    try {
      conn_.Disconnect();
    } catch (const std::exception&) {
    }
  }
  db::FbConnection conn_;
};

// The backup folder held for one job at a time (an flock on the folder
// itself, released by the system when the process ends, however it ends):
// the work folder of a job that holds it is never taken for a stale one.
class TravaPasta {
 public:
  explicit TravaPasta(const fs::path& pasta) {
    fd_ = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
      throw Falha{"Não foi possível abrir a pasta de backup " + pasta.string() + ": " + std::strerror(errno)};
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
      throw Falha{"Já existe um backup em andamento neste computador. Aguarde o seu término."};
    }
  }
  ~TravaPasta() {
    if (fd_ >= 0) ::close(fd_);
  }
  TravaPasta(const TravaPasta&) = delete;
  TravaPasta& operator=(const TravaPasta&) = delete;

 private:
  int fd_ = -1;
};

// Backups hold the whole database: their files are their owner's alone.
void SoDoDono(const fs::path& p) {
  std::error_code ec;
  fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  if (ec) throw Falha{"Não foi possível proteger " + p.string() + ": " + ec.message()};
}

// The copy is its owner's alone from its first byte.
void Copia(const fs::path& de, const fs::path& para) {
  const int in = ::open(de.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw Falha{"Falha ao copiar " + de.string() + ": " + std::strerror(errno)};
  const int out = ::open(para.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int e = errno;
    ::close(in);
    throw Falha{"Falha ao copiar " + de.string() + ": " + std::strerror(e)};
  }
  bool ok = ::fchmod(out, 0600) == 0;
  std::string buf(1 << 20, '\0');
  while (ok) {
    const ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t feito = 0; ok && feito < n;) {
      const ssize_t w = ::write(out, buf.data() + feito, static_cast<size_t>(n - feito));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      if (ok) feito += w;
    }
  }
  const int e = errno;
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) throw Falha{"Falha ao copiar " + de.string() + ": " + std::strerror(e)};
}

std::string Hex(const std::string& raw) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (unsigned char c : raw) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

}  // namespace

std::string Sha256DoArquivo(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return {};
  crypto::DigestContext ctx(crypto::DigestAlg::SHA256);
  std::string buf(1 << 16, '\0');
  while (f.read(buf.data(), static_cast<std::streamsize>(buf.size())) || f.gcount() > 0)
    ctx.Update(std::string_view(buf.data(), static_cast<size_t>(f.gcount())));
  if (f.bad()) return {};
  return Hex(ctx.Final());
}

std::string NomeArquivoBackup(const std::string& data, const std::string& razao_social) {
  std::string d;
  for (char c : data)
    if (c != '/') d += c;
  // Every blank goes; so do the folder separators and control characters,
  // which would make the name a path.
  std::string nome;
  for (unsigned char c : razao_social)
    if (c != ' ' && c != '/' && c != '\\' && c >= 0x20 && c != 0x7f) nome += static_cast<char>(c);
  return "BACKUP_QUINVO_" + d + "_" + nome + ".zip";
}

ResultadoBackup ExecutaBackup(const TrabalhoBackup& t) {
  ResultadoBackup r;
  std::optional<TravaPasta> trava_pasta;
  const fs::path pasta = t.pasta_backup;
  const fs::path copia = pasta / "DADOS_Quinvo_Copia.FDB";
  const fs::path fdb = pasta / "DADOS_Quinvo.FDB";
  const fs::path interno = pasta / "DADOS.zip";
  try {
    std::error_code ec;
    if (!fs::is_regular_file(t.banco, ec)) throw Falha{"Banco de dados não encontrado: " + t.banco.string()};
    fs::create_directories(pasta, ec);
    if (!fs::is_directory(pasta, ec)) throw Falha{"Não foi possível criar a pasta de backup " + pasta.string()};
    // The folder holds copies of the whole database: its owner's alone.
    fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) throw Falha{"Não foi possível proteger " + pasta.string() + ": " + ec.message()};
    trava_pasta.emplace(pasta);

    // Every file of the folder goes: earlier backups and what a failed one
    // left (earlier archives survive in the XML folder).
    for (const auto& e : fs::directory_iterator(pasta, ec)) {
      if (fs::is_directory(e.symlink_status(ec))) continue;
      fs::remove(e.path(), ec);
      if (ec) throw Falha{"Não foi possível excluir " + e.path().string() + ": " + ec.message()};
    }
    if (ec) throw Falha{"Não foi possível ler a pasta de backup " + pasta.string() + ": " + ec.message()};

    {
      TravaBackup trava(t.conexao);
      Copia(t.banco, copia);
    }
    fs::rename(copia, fdb, ec);
    if (ec) throw Falha{"Falha ao copiar " + copia.string() + ": " + ec.message()};
    auto fix = os::RunProgram({t.programa_fixup, "-F", fdb.string()});
    if (!fix.started)
      throw Falha{"Não foi possível executar o programa nbackup (" + t.programa_fixup +
                  ") para preparar a cópia do banco."};
    if (fix.exit_code != 0) throw Falha{"Falha ao preparar a cópia do banco (nbackup): " + fix.output};

    {
      os::ZipWriter z(interno);
      z.AddFile("DADOS_Quinvo.FDB", fdb);
      z.Close();
    }
    SoDoDono(interno);
    fs::remove(fdb, ec);
    const std::string nome = NomeArquivoBackup(t.data, t.razao_social);
    r.arquivo = pasta / nome;
    {
      os::ZipWriter z(r.arquivo);
      z.AddFile("DADOS.zip", interno);
      z.Close();
    }
    SoDoDono(r.arquivo);

    // To support first, when asked: a failed upload is told and the backup
    // goes on without the notice.
    if (t.enviar_suporte) {
      net::FtpResult up = net::FtpUpload(t.ftp, "/BancoDados/" + nome, r.arquivo);
      if (!up.ok) {
        r.aviso = "Não foi possível enviar o backup para o suporte técnico!";
        if (t.ao_falhar_envio) t.ao_falhar_envio(r.aviso);
      } else {
        net::MailMessage m;
        m.from = {t.remetente, "KTW System"};
        m.to = {{t.email_suporte, "KTW System"}};
        m.reply_to = {t.email_suporte};
        m.subject = "Banco de Dados";
        m.is_html = false;
        m.body = "Usuário: " + t.razao_social + "\n\nO banco de dados deste usuário já está disponível para download\n\n";
        // A notice that cannot go fails the backup.
        net::SendMail(t.relay, m);
        r.enviado = true;
      }
    }

    // The copy in the XML folder, replacing the day's one.
    fs::create_directories(t.pasta_xml, ec);
    const fs::path copia_xml = t.pasta_xml / nome;
    fs::path tmp = os::CreateTemporaryBeside(copia_xml);
    if (tmp.empty()) throw Falha{"Não foi possível gravar " + copia_xml.string()};
    fs::copy_file(r.arquivo, tmp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    if (ec || !os::ReplaceWithTemporary(tmp, copia_xml)) {
      fs::remove(tmp, ec);
      throw Falha{"Não foi possível gravar " + copia_xml.string()};
    }

    // The folder keeps the archive alone.
    fs::remove(interno, ec);
    if (ec) throw Falha{"Não foi possível excluir " + interno.string() + ": " + ec.message()};
    r.ok = true;
  } catch (const Falha& f) {
    r.erro = f.texto;
  } catch (const std::exception& e) {
    r.erro = e.what();
  }
  // What a failed backup made stays in the folder until the next one.
  if (!r.ok) r.arquivo.clear();
  return r;
}

std::string EncerraBackupInterrompido(const fs::path& pasta_backup, const ConexaoBackup& conexao) {
  try {
    std::error_code ec;
    if (fs::is_directory(pasta_backup, ec)) {
      std::optional<TravaPasta> trava;
      try {
        trava.emplace(pasta_backup);
      } catch (const Falha&) {
        return {};  // a backup of this computer is running: nothing of it is stale
      }
    }
    db::FbConnection conn;
    TravaBackup::Abre(conn, conexao);
    struct Fecha {
      db::FbConnection& c;
      ~Fecha() {
        try {
          c.Disconnect();
        } catch (const std::exception&) {
        }
      }
    } fecha{conn};
    // Another workstation's backup that is running is not stale.
    if (!OutroBackupEmAndamento(conn)) EncerraEstadoInterrompido(conn);
  } catch (const Falha& f) {
    return f.texto;
  } catch (const std::exception& e) {
    return std::string("Não foi possível verificar o estado de backup do banco de dados: ") + e.what();
  }
  return {};
}

}  // namespace quinvo::support
