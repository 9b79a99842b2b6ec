#pragma once
// The small dialogs of the incoming-invoice screen: the supplier lookup and
// the import menu.
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::purchases {

// "Localizar Fornecedores": leaves the chosen supplier as the current row of
// MD's ZQuery1 (closed or empty: none).
class TNFEntradaLocFornecForm1 : public ui::TForm {
 public:
  explicit TNFEntradaLocFornecForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* SpeedButton1;
  db::DataSource* DataSource1;
  // The search of the typed text.
  void Busca();
};

// "Menu Importar": one XML or several, NF-e or CT-e.
class TNFEntradaMenuImportarForm1 : public ui::TForm {
 public:
  explicit TNFEntradaMenuImportarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox *GroupBox1, *GroupBox2;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TCheckBox* CheckBox1;
  ui::TButton* SpeedButton1;
};

}  // namespace quinvo::purchases
