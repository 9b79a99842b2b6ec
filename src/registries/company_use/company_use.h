#pragma once
// F6 of the main window: the company menu, then the company registry or the
// choice of the issuing company in use. The choice lasts until the program
// ends; nothing of it is stored.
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

// The whole of F6. Returns the text for the bottom caption of the main
// window ("name | trade name" of the company now in use), or "" when
// nothing changed.
std::string TeclaEmitente();

// Makes the company on which the company table stands the one in use:
// CodEmpresaAtual, CRTEmpresa, TextoEmpresa, and the edition tables its
// settings call for.
void UsaEmpresaDaTabela();

}  // namespace quinvo::registries
