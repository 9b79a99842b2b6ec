#pragma once
// "NF Saída Faturamento": how the installments of the listed invoices go to
// billing (duplicate or bank slip), whether to the current account (by bank
// or free, with a chart-of-accounts entry), and whether for every listed
// invoice.
#include "invoicing/register/data/billing.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

class TNFSaidaFatForm1 : public ui::TForm {
 public:
  explicit TNFSaidaFatForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // duplicata, boleto
  ui::TRadioButton *RadioButton3, *RadioButton4;  // por banco, livre
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2;  // banks, chart of accounts
  ui::TSpeedButton* SpeedButton1;                                // clears the chart entry
  ui::TCheckBox* CheckBox1;                                      // "Enviar todas as faturas"
  ui::TBitBtn* BitBtn1;
  db::Query *QyBancos, *QyPlanoContas;
  db::DataSource *DsBancos, *DsPlanoContas;
  EscolhaFaturamento Escolha() const;
  bool Todas() const { return CheckBox1->Checked(); }
};

}  // namespace quinvo::invoicing::registro
