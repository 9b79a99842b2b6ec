#pragma once
// The backup job: everything it needs is taken on the GUI thread into
// TrabalhoBackup; the job itself touches no form, data module or shared
// component, so it runs on a worker thread.
//
// The database file is copied while it is locked for backup (ALTER DATABASE
// BEGIN BACKUP ... END BACKUP, through a connection of the job's own): a
// plain copy of a database in use can be corrupt. The copy is then fixed up
// (nbackup -F) so that it opens as a database of its own.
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
  std::string data;                  // as it goes into the name ("20122026")
  bool enviar_suporte = false;
  net::FtpServer ftp;                // the support FTP account
  net::SmtpServer relay;             // the relay, STARTTLS
  std::string remetente;             // RemetenteSMTPRelay
  std::string email_suporte;         // EmailSuporte
  std::filesystem::path pasta_backup;  // "C:\Quinvo\Backup"
  std::filesystem::path pasta_xml;     // PastaXMLNFe
  std::string programa_fixup = "nbackup";
};

struct ResultadoBackup {
  bool ok = false;
  bool enviado = false;            // uploaded (and the notice sent)
  std::string erro;                // why the backup failed (ok false)
  std::string aviso;               // the upload message, when it failed
  std::filesystem::path arquivo;   // the outer archive
};

// "BACKUP_QUINVO_<data>_<company>.zip": the date with "/" removed, the
// company name as one safe name part (letters, digits, "-", "_" and ".";
// blanks and everything else dropped).
std::string NomeArquivoBackup(const std::string& data, const std::string& razao_social);

ResultadoBackup ExecutaBackup(const TrabalhoBackup& trabalho);

}  // namespace quinvo::support
