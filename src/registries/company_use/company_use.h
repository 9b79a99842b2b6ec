#pragma once
// The two forms of F6 of the main window: the company menu and the choice of
// the issuing company in use. They only collect the choice (registered under
// their class names); the main window acts on it, and nothing of it is
// stored.
#include <string>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TMenuEmpresaForm1 : public ui::TForm {
 public:
  explicit TMenuEmpresaForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
};
inline TMenuEmpresaForm1* MenuEmpresaForm1 = nullptr;

class TCadEmpresasUsoForm1 : public ui::TForm {
 public:
  explicit TCadEmpresasUsoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TDataSource* DataSource1;
  ui::TSpeedButton* SpeedButton1;
};
inline TCadEmpresasUsoForm1* CadEmpresasUsoForm1 = nullptr;

}  // namespace quinvo::registries
