#pragma once
// "Localiza um Cliente": finds a client by part of its name or trade name,
// its code or its whole CNPJ. The result stays open in the main module's
// scratch query ZQuery1, on the row the user picked.
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TLocalizarClientesForm1 : public ui::TForm {
 public:
  explicit TLocalizarClientesForm1(TComponent* owner);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TEdit* Edit1;
  ui::TMaskEdit* MaskEdit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* BitBtn2;
  db::DataSource* DataSource1;
};
inline TLocalizarClientesForm1* LocalizarClientesForm1 = nullptr;

}  // namespace quinvo::registries
