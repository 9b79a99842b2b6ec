#pragma once
// The salesperson registry: the list with each one's user and restriction,
// new and deleted salespeople, and the dialogs of the user link, the client
// list with its transfer and the client-consultation restriction. The list
// (MD.ZQuery1) holds the selected salesperson for every dialog.
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadVendedoresForm1 : public ui::TForm {
 public:
  explicit TCadVendedoresForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize;
  ui::TGroupBox* GroupBox1;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
  // The text printer of the client lists (pages of 70 lines by 84 columns).
  // Loads the list again.
  void CarregaLista();
  // The showing steps: the list again, the name box emptied and focused.
  void MostraRegistro();
};
inline TCadVendedoresForm1* CadVendedoresForm1 = nullptr;

class TCadVendedoresAssocUsuForm1 : public ui::TForm {
 public:
  explicit TCadVendedoresAssocUsuForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TDataSource* DataSource1;
  db::Query* ZTbPermissoes;
  ui::TSpeedButton* SpeedButton3;
};

class TCadVendedoresRestricaoForm1 : public ui::TForm {
 public:
  explicit TCadVendedoresRestricaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton3;
};

class TCadVendedoresListaCliForm1 : public ui::TForm {
 public:
  explicit TCadVendedoresListaCliForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource *DataSource1, *DataSource2;
  ui::TCheckBox* CheckBox1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  db::Query* ZTbCadVendedores;
  ui::TSpeedButton* SpeedButton1;
  void CarregaClientes();
  // Marks every row of the list, its drawing suspended meanwhile, and comes
  // back to the row that was current.
  void SelecionarTodasLinhas();
};

class TCadVendedoresMenuImpForm1 : public ui::TForm {
 public:
  explicit TCadVendedoresMenuImpForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
};

// The clients of the selected salesperson (the list's current row) or of
// every salesperson of the list, each from a new page.
void ImprimeClientesVendedores(report::TRDprint& rd, bool todos);

// The flag of the client searches for the logged user, recomputed when the
// registry closes: linked to a salesperson, that salesperson's
// ConsultaCliRestrita ("S" restricted), the first by name when several;
// linked to none, restricted.
bool ConsultaRestritaDoUsuario();

}  // namespace quinvo::registries
