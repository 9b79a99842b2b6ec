#pragma once
// The backup job: everything it needs is taken on the GUI thread into
// TrabalhoBackup; the job itself touches no form, data module or shared
// component, so it runs on a worker thread.
//
// The database file is copied while it is locked for backup (ALTER DATABASE
// BEGIN BACKUP ... END BACKUP, through a connection of the job's own): a
// plain copy of a database in use can be corrupt. The copy is then fixed up
// (nbackup -F) so that it opens as a database of its own.
//
// The job works in the backup folder itself, which it keeps its owner's
// alone (0700); every file of a backup (work copies and archives, also the
// copy in the XML folder) is 0600. It first deletes every file of the folder
// (earlier archives survive in the XML folder) and ends with the archive
// alone in it. What a failed backup made stays until the next one.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/net/ftp_client.h"
#include "platform/net/smtp_client.h"

namespace quinvo::support {

struct ConexaoBackup {
  std::string host;  // empty: embedded
  int port = 3050;
  std::string database;
  std::string user = "SYSDBA";
  std::string password;
};

struct TrabalhoBackup {
  std::filesystem::path banco;       // the database file
  ConexaoBackup conexao;             // for the backup lock
  std::string razao_social;
  std::string data;                  // today as the session writes it ("20/12/2026")
  bool enviar_suporte = false;
  net::FtpServer ftp;                // the support FTP account
  net::SmtpServer relay;             // the relay, STARTTLS
  std::string remetente;             // RemetenteSMTPRelay
  std::string email_suporte;         // EmailSuporte
  std::filesystem::path pasta_backup;  // "C:\Quinvo\Backup"
  std::filesystem::path pasta_xml;     // PastaXMLNFe
  std::string programa_fixup = "nbackup";
  // Told, from the worker, the moment the upload to support fails (the job
  // goes on); the form has it shown on the GUI thread.
  std::function<void(const std::string&)> ao_falhar_envio;
};

// Lower-case hex SHA-256 of a file; empty when it cannot be read.
std::string Sha256DoArquivo(const std::filesystem::path& arquivo);

struct ResultadoBackup {
  bool ok = false;
  bool enviado = false;            // uploaded and the notice sent
  std::string erro;                // why the backup failed (ok false)
  std::string aviso;               // the upload message, when it failed
  std::filesystem::path arquivo;   // the outer archive
};

// "BACKUP_QUINVO_<data>_<company>.zip": the date with "/" removed, the
// company name with every blank removed (and "/", "\\" and control
// characters, so that it stays one name).
std::string NomeArquivoBackup(const std::string& data, const std::string& razao_social);

// A backup runs while it holds the backup folder (one job per folder) and
// marks its attachment to the database. Before it locks the database it
// ends the backup mode (ALTER DATABASE END BACKUP) that a backup cut off
// midway (its process killed) left behind, unless another workstation's
// backup is alive. A failure says why, in Portuguese.
ResultadoBackup ExecutaBackup(const TrabalhoBackup& trabalho);

// The same clean-up on its own, at the program's start: the backup mode of
// the database, unless a backup of this computer holds `pasta_backup` or a
// backup attachment is alive. Empty when nothing was left or it was ended;
// otherwise why it could not be.
std::string EncerraBackupInterrompido(const std::filesystem::path& pasta_backup, const ConexaoBackup& conexao);

}  // namespace quinvo::support
