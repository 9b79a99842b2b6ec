#pragma once
// Small dialogs around a sale: the freed order numbers ("Números
// Disponíveis"), the service-order print menu, and the list of the stored
// sale lines of one product with the total sold.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasNumeroOSPedDispForm1 : public ui::TForm {
 public:
  explicit TVendasNumeroOSPedDispForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;  // Selecionar, Ignorar, Inutilizar
};
inline TVendasNumeroOSPedDispForm1* VendasNumeroOSPedDispForm1 = nullptr;

class TMenuVendasOrdemServicoForm1 : public ui::TForm {
 public:
  explicit TMenuVendasOrdemServicoForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TCheckBox *CheckBox1, *CheckBox2;  // "Via Simplificada", "Via Detalhada"
  ui::TBitBtn* BitBtn1;

 private:
  bool trocando_ = false;
};
inline TMenuVendasOrdemServicoForm1* MenuVendasOrdemServicoForm1 = nullptr;

// "Selecione um Vendedor": the seller of a sale; DataSource1 shows the
// seller registry unless the caller binds it to the client's sellers.
class TVendasSelecionarVendedor1Form1 : public ui::TForm {
 public:
  explicit TVendasSelecionarVendedor1Form1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TLabel* Label1;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  db::DataSource* DataSource1;
  ui::TSpeedButton* SpeedButton4;
  ui::TBitBtn* BitBtn1;
};
inline TVendasSelecionarVendedor1Form1* VendasSelecionarVendedor1Form1 = nullptr;

class TVendasListaProdVendForm1 : public ui::TForm {
 public:
  explicit TVendasListaProdVendForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  db::Query* ZQuery1;
  ui::TLabel* Label1;
};
inline TVendasListaProdVendForm1* VendasListaProdVendForm1 = nullptr;

}  // namespace quinvo::sales::entry
