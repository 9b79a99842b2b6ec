#pragma once
// The document counters dialog "Número NF" (NF-e, municipal NFS-e, national
// NFS-e and receipt counters of the issuing company) and the document-number
// prompt "Selecione uma Opção".
#include "platform/db/connection.h"
#include "sales/items/data/nf_counters.h"
#include "sales/items/forms/item_dialog.h"

namespace quinvo::sales {

class TNumeroNFForm1 : public TDialogoVenda {
 public:
  // `conn` defaults to the main connection.
  explicit TNumeroNFForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TNumeroNFForm1() override;
  ui::TLabel* LabelAviso;  // blinks every 900 ms
  ui::TTimer* Timer1;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabSheet1, *TabSheet2, *TabSheet4, *TabSheet3;
  ui::TLabel *Label1, *Label2, *Label4, *Label3;  // "NÚMERO ATUAL"
  ui::TEdit *Edit1, *Edit2, *Edit4, *Edit3;       // "NÚMERO DESEJADO"
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton4, *SpeedButton3;

  // Algorithm of each show: the company's counters into the labels.
  void CarregaContadores();

 private:
  struct Aba {
    ContadorNF contador;
    ui::TLabel* atual;
    ui::TEdit* desejado;
  };
  void Grava(const Aba& aba);
  db::Connection* conn_;
};
inline TNumeroNFForm1* NumeroNFForm1 = nullptr;

class TVendasNumeroNFForm1 : public TDialogoVenda {
 public:
  explicit TVendasNumeroNFForm1(TComponent* owner);
  ~TVendasNumeroNFForm1() override;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton* RadioButton1;  // "Ítens de Nota Fiscal"
  ui::TRadioButton* RadioButton2;  // "Ítens de Pedidos/Orçamentos"
  ui::TEdit* Edit1;
};
inline TVendasNumeroNFForm1* VendasNumeroNFForm1 = nullptr;

}  // namespace quinvo::sales
