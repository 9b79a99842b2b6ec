#pragma once
// The backup form: starts the backup job on a worker thread and reports its
// end on the GUI thread. The job goes on when the form is freed.
#include <functional>

#include "platform/net/ftp_client.h"
#include "platform/ui/vcl.h"
#include "support/backup_job.h"

namespace quinvo::support {

class TBackupForm1 : public ui::TForm {
 public:
  explicit TBackupForm1(TComponent* owner);
  ~TBackupForm1() override;
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel4;  // the wait panel; Tag 1 while a backup runs
  ui::TPanel* Panel3;
  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TSpeedButton* SpeedButton1;
  ui::TCheckBox* CheckBox1;
  ui::TOpenDialog* OpenDialog1;
  net::FtpServer IdFTP1;  // the support FTP account, handed to the job

  void SpeedButton1Click();

  // The main form's scheduled-backup timer (switched off while a backup
  // runs); forgotten when it is freed.
  static void DefineTemporizador(ui::TTimer* timer);
  // Run on the GUI thread after a backup that ended well (the main form
  // brings the program's date up to today there).
  static void DefineAoConcluir(std::function<void()> ao_concluir);
};
inline TBackupForm1* BackupForm1 = nullptr;

// True while a backup job runs (whether or not its form still exists).
bool BackupEmExecucao();

// At the program's start: what a backup cut off midway left behind (its
// work folder, the database held in backup mode) is ended; a failure is
// shown with its reason.
void EncerraBackupInterrompidoNoInicio();

}  // namespace quinvo::support
