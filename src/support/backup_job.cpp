#include "support/backup_job.h"

#include <cctype>
#include <system_error>

#include "platform/db/fb_connection.h"
#include "platform/os/atomic_file.h"
#include "platform/os/process.h"
#include "platform/os/zip_archive.h"

namespace quinvo::support {

namespace fs = std::filesystem;

namespace {

struct Falha {
  std::string texto;
};

// Holds the database in backup mode for its lifetime.
class TravaBackup {
 public:
  explicit TravaBackup(const ConexaoBackup& c) {
    conn_.HostName = c.host;
    conn_.Port = c.port;
    conn_.Database = c.database;
    conn_.User = c.user;
    conn_.Password = c.password;
    conn_.Connect();
    conn_.ExecuteDirect("ALTER DATABASE BEGIN BACKUP");
  }
  ~TravaBackup() {
    try {
      conn_.ExecuteDirect("ALTER DATABASE END BACKUP");
      conn_.Disconnect();
    } catch (const std::exception&) {
    }
  }

 private:
  db::FbConnection conn_;
};

void Copia(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::copy_file(de, para, fs::copy_options::overwrite_existing, ec);
  if (ec) throw Falha{"Falha ao copiar " + de.string() + ": " + ec.message()};
}

}  // namespace

std::string NomeArquivoBackup(const std::string& data, const std::string& razao_social) {
  std::string d;
  for (char c : data)
    if (c != '/') d += c;
  std::string nome;
  for (unsigned char c : razao_social)
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') nome += static_cast<char>(c);
  while (!nome.empty() && nome.front() == '.') nome.erase(0, 1);
  return "BACKUP_QUINVO_" + d + "_" + nome + ".zip";
}

ResultadoBackup ExecutaBackup(const TrabalhoBackup& t) {
  ResultadoBackup r;
  const fs::path pasta = t.pasta_backup;
  const fs::path fdb = pasta / "DADOS_Quinvo.FDB";
  const fs::path interno = pasta / "DADOS.zip";
  try {
    std::error_code ec;
    fs::create_directories(pasta, ec);
    for (const auto& e : fs::directory_iterator(pasta, ec))
      if (e.is_regular_file() || e.is_symlink()) fs::remove(e.path(), ec);
    if (!fs::is_regular_file(t.banco)) throw Falha{"Banco de dados não encontrado: " + t.banco.string()};

    {
      TravaBackup trava(t.conexao);
      Copia(t.banco, fdb);
    }
    auto fix = os::RunProgram({t.programa_fixup, "-F", fdb.string()});
    if (!fix.started || fix.exit_code != 0) throw Falha{"Falha ao preparar a cópia do banco: " + fix.output};

    {
      os::ZipWriter z(interno);
      z.AddFile("DADOS_Quinvo.FDB", fdb);
      z.Close();
    }
    fs::remove(fdb, ec);
    r.arquivo = pasta / NomeArquivoBackup(t.data, t.razao_social);
    {
      os::ZipWriter z(r.arquivo);
      z.AddFile("DADOS.zip", interno);
      z.Close();
    }

    if (t.enviar_suporte) {
      net::FtpResult up = net::FtpUpload(t.ftp, "/BancoDados/" + r.arquivo.filename().string(), r.arquivo);
      if (!up.ok) {
        r.aviso = "Não foi possível enviar o backup para o suporte técnico!";
      } else {
        r.enviado = true;
        net::MailMessage m;
        m.from = {t.remetente, "KTW System"};
        m.to = {{t.email_suporte, "KTW System"}};
        m.reply_to = {t.email_suporte};
        m.subject = "Banco de Dados";
        m.is_html = false;
        m.body = "Usuário: " + t.razao_social + "\n\nO banco de dados deste usuário já está disponível para download\n\n";
        try {
          net::SendMail(t.relay, m);
        } catch (const net::SmtpError&) {
          r.aviso = "Não foi possível enviar o aviso do backup ao suporte técnico!";
        }
      }
    }

    fs::create_directories(t.pasta_xml, ec);
    const fs::path copia = t.pasta_xml / r.arquivo.filename();
    fs::path tmp = os::CreateTemporaryBeside(copia);
    if (tmp.empty()) throw Falha{"Não foi possível gravar " + copia.string()};
    fs::copy_file(r.arquivo, tmp, fs::copy_options::overwrite_existing, ec);
    if (ec || !os::ReplaceWithTemporary(tmp, copia)) {
      fs::remove(tmp, ec);
      throw Falha{"Não foi possível gravar " + copia.string()};
    }
    fs::remove(interno, ec);
    r.ok = true;
  } catch (const Falha& f) {
    r.erro = f.texto;
  } catch (const std::exception& e) {
    r.erro = e.what();
  }
  return r;
}

}  // namespace quinvo::support
