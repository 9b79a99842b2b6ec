#pragma once
// "Reemissão de Boletos": the remittances of the last 90 days and, for the
// number typed and the account chosen, their slips, PDFs and remittance
// file made again.
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoReemissaoCNABForm1 : public ui::TForm {
 public:
  explicit TCobBoletoReemissaoCNABForm1(TComponent* owner);
  void FormShow();
  void BitBtn1Click();  // "OK"
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TMemo* Memo1;
  ui::TEdit *Edit1, *Edit2;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TLabel* Label15;
  ui::TBitBtn* BitBtn1;
  db::Query* Contas;
  db::DataSource* DataSource1;

 private:
  std::vector<int> listadas_;  // the remittance numbers of the list shown
};

// The F3 reports of the batch form and of the duplicates form: the report
// choice (slips only) and the period, the report printed and kept as text,
// then offered for e-mail; `total` shows the total afterwards.
void RelatoriosBoletos(ui::TForm* dono, ui::TLabel* total);
void RelatorioDuplicatasF3(ui::TForm* dono, ui::TLabel* total);

}  // namespace quinvo::billing
