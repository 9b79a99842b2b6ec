#pragma once
// "Localizar Transportadoras": finds a carrier by name, trade name or code
// while the user types; the result stays open in the main module's scratch
// query ZQuery1, on the row the user picked.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TLocalizarTransportadorasForm1 : public ui::TForm {
 public:
  explicit TLocalizarTransportadorasForm1(TComponent* owner);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TLabel* Label1;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* BitBtn2;
  db::DataSource* DataSource1;
};
inline TLocalizarTransportadorasForm1* LocalizarTransportadorasForm1 = nullptr;

// The search of the dialog on `q`: false when no search ran.
bool LocalizaTransportadoras(db::Query& q, std::string_view texto);

}  // namespace quinvo::registries
