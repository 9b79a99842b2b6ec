#pragma once
// The ICMS rates between states: one row per state of origin, one column
// per state of destination, typed in the grid or imported from a file.
#include <QMenuBar>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TVendasCadICMSUFForm1 : public ui::TForm {
 public:
  explicit TVendasCadICMSUFForm1(TComponent* owner);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TPanel* PanelToolBar;
  ui::TLabel* Label1;
  ui::TMainMenu* MainMenu1;
  ui::TMenuItem* Ferramentas1;
  ui::TMenuItem* ImportarICMS1;
  ui::TDBGrid* DBGrid1;
  ui::TOpenDialog* OpenDialog1;
  db::Table* TabelaICMS;
  db::DataSource* DataSource1;

 private:
  void Abre();
  void Importar();
};
inline TVendasCadICMSUFForm1* VendasCadICMSUFForm1 = nullptr;

}  // namespace quinvo::registries
