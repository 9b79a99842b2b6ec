#pragma once
// "Boleto Avulso" (title " Gerar Boleto Avulso"): one slip of an account not
// tied to a sale, registered over CNAB (with its remittance and PDF) or
// through the bank APIs, or printed on a pre-printed form; optionally
// booked in the current account and mailed to the payer. F2 finds the
// payer, F7 clears the form.
#include <optional>

#include "finance/billing/slip_setup.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoAvulsoForm1 : public ui::TForm {
 public:
  explicit TCobBoletoAvulsoForm1(TComponent* owner);
  void FormShow();
  void DBLookupComboBox1Click();
  void LocalizarCliente();   // F2
  void SpeedButton1Click();  // "Gerar Boleto"
  // The client the slip is for (tests set it as F2 would).
  std::optional<Pagador> Cliente;

  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3;
  ui::TLabel* Label15;
  ui::TEdit *Edit29, *Edit7, *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2, *MaskEdit3;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TBitBtn* BitBtn3;
  ui::TGroupBox* GroupBox5;
  ui::TSpeedButton* SpeedButton1;
  db::Query *Contas, *Bancos, *Emails;
  db::DataSource *DataSource1, *DataSource2, *DataSource3;
};
inline TCobBoletoAvulsoForm1* CobBoletoAvulsoForm1 = nullptr;

}  // namespace quinvo::billing
