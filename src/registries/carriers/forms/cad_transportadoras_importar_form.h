#pragma once
// "Importar Transportadoras": picks a spreadsheet and adds the carriers whose
// name is not registered yet. The carrier menu embeds it.
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadTransportadorasImportarForm1 : public ui::TForm {
 public:
  // Without a connection the form works on the main database.
  explicit TCadTransportadorasImportarForm1(TComponent* owner, db::Connection* conn = nullptr);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TMemo* Memo1;
  ui::TSpeedButton* SpeedButton1;  // "Importar Dados"
  ui::TProgressBar* ProgressBar1;
  ui::TOpenDialog* OpenDialog1;

  // Imports the chosen file: "Fim da importação!" at the end, "Não foi
  // possível fazer a importação!" when a row fails (the carriers stored
  // before it stay).
  void ImportaTransportadoras();

 private:
  db::Connection* conn_;
};
inline TCadTransportadorasImportarForm1* CadTransportadorasImportarForm1 = nullptr;

}  // namespace quinvo::registries
