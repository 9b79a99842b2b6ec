#pragma once
// "Manifestação do Destinatário - Produtos": the items of the month's
// received NF-e, their links to own products and their stock entry.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::purchases {

class TManifestacaoProdForm1 : public ui::TForm {
 public:
  explicit TManifestacaoProdForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBGrid *DBGrid3, *DBGrid2;  // documents, product rows
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;  // group, product
  ui::TLabel *Label4, *Label6;
  ui::TDBLookupComboBox* DBLookupComboBox3;  // supplier of the filter
  ui::TButton *SpeedButton5, *SpeedButton2;  // "Localizar", "Importar Produtos do XML"
  ui::TButton *SpeedButton1, *SpeedButton4, *SpeedButton7, *SpeedButton8, *SpeedButton3, *SpeedButton6;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  db::Query *ZQyNFEntradasBaixadas, *ZQyManifestacaoProd, *ZQuery1, *ZQuery2, *ZQuery3;
  db::DataSource *DataSource1, *DataSource2, *DataSource3, *DataSource4, *DataSource5;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender);
  // The current received NF-e changed: its product rows.
  void DataSource1DataChange(TObject* Sender);
  // The current product of the group's list changed: its description.
  void DataSource4DataChange(TObject* Sender);
  void DBLookupComboBox1Click(TObject* Sender);  // group chosen
  void DBLookupComboBox3Click(TObject* Sender);  // supplier of the filter chosen
  void SpeedButton5Click(TObject* Sender);       // "Localizar"
  void SpeedButton1Click(TObject* Sender);       // the link by hand
  void SpeedButton4Click(TObject* Sender);       // "Desfazer"
  void SpeedButton7Click(TObject* Sender);       // "Assoc. Prod."
  void SpeedButton8Click(TObject* Sender);       // "Excluir Produto"
  void SpeedButton2Click(TObject* Sender);       // "Importar Produtos do XML"
  void SpeedButton3Click(TObject* Sender);       // "Gravar"
  void SpeedButton6Click(TObject* Sender);       // the price options cleared
  // While a lookup has the focus the wheel moves its choice a row.
  void FormMouseWheelDown(TObject* Sender, bool& Handled);
  void FormMouseWheelUp(TObject* Sender, bool& Handled);

  void Lista();
  void Produtos();

 private:
  int Documento() const;
  int LinhaAtual() const;
};

}  // namespace quinvo::purchases
