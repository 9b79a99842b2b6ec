#pragma once
// "Detalhes OS/Pedidos/Vales": the last page of quotes, orders and vouchers.
// Delivery term, minimum billing, payment form, taxes, freight, validity,
// client's order, observations, seller, contact, ISS and INSS, volumes,
// carrier and freight responsibility, which the storing of the document
// reads; the ST estimate box and the carrier freight quote of JadLog.
#include <string>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "sales/common/sale_screen.h"

namespace quinvo::db {
class Query;
}

namespace quinvo::sales::entry {

class TVendasDetalhesOSPedValeForm1 : public ui::TForm {
 public:
  explicit TVendasDetalhesOSPedValeForm1(TComponent* owner);

  // The page's boxes as the storing reads them.
  vendas::PaginaDetalhesDocumento Ler() const;
  // The wizard's set-up of a new launch: the client's carrier when the box
  // is empty, the seller list (the client's sellers when it has any, else
  // the registry) and the discount total of the sale in progress.
  void PreparaNovoLancamento();
  // The set-up from the stored sale `numero` (its header, details,
  // observations and transport).
  void PreencheDeVenda(int numero);

  // Key filter of the amount boxes (freight, ISS, INSS, discount, expenses).
  void Edit5KeyPress(TObject* sender, wchar_t& key);
  // The seller list's current row: its name into the hidden seller box.
  void DataSource2DataChange(db::DataSource* sender, db::Field* field);
  void Edit10Change(TObject* sender);
  void Edit10Exit(TObject* sender);
  void Edit12Change(TObject* sender);
  void Edit12Exit(TObject* sender);
  void SpeedButton1Click(TObject* sender);  // "Cálcular Frete"
  void SpeedButton2Click(TObject* sender);  // ST "Cálcular"
  void SpeedButton3Click(TObject* sender);  // clear the payment forms
  void SpeedButton4Click(TObject* sender);  // new seller
  void SpeedButton5Click(TObject* sender);  // remove the seller
  void CheckBox2Click(TObject* sender);     // "Aplicar Substituição Tributária"

  // The sale's ISS and INSS figures the rate boxes computed.
  // Extra CA certificates of the freight quote's HTTPS link (tests).
  std::string CaFrete;

  ui::TGroupBox *GroupBox1, *GroupBox2;  // "DETALHES DE VENDAS", "SUBSTITUTO TRIBUTÁRIO"
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13,
      *Edit14, *Edit15, *Edit16, *Edit17, *Edit22;
  ui::TEdit *Edit19, *Edit20, *Edit21;  // ST base, ST value, total
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
  ui::TMemo *Memo1, *Memo2;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  db::DataSource *DataSource1, *DataSource2;  // the ST rows, the sellers
  ui::TDBGrid* DBGrid1;
  ui::TCheckBox *CheckBox2, *CheckBox3, *CheckBox4;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
  ui::TPanel* PanelJadlog;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // NF address, delivery address

 private:
  void Taxa(ui::TEdit* aliquota, ui::TEdit* total, double& figura, bool saindo);
  db::Dataset* ListaVendedores() const;
  void ApontaVendedores();
};
inline TVendasDetalhesOSPedValeForm1* VendasDetalhesOSPedValeForm1 = nullptr;

}  // namespace quinvo::sales::entry
