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

  void Lista();
  void Produtos();
  void Localizar();
  void ImportarXML();
  void Vincular();
  void Desfazer();
  void Associar();
  void Excluir();
  void Gravar();

 private:
  int Documento() const;
  int LinhaAtual() const;
};

}  // namespace quinvo::purchases
