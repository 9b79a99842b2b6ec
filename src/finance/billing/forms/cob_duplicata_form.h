#pragma once
// "Emissão de Duplicatas": the duplicate receivables of a range of invoice
// numbers in the work table Duplicatas; "Imprimir" prints the selected
// ones (pre-printed sheet or A4) and marks them issued. F2 moves them to
// slips, F3 prints the due-date report, F4 marks the receivables without a
// paid flag as unpaid, F7 clears the form.
#include "core/forms/overlay.h"
#include "finance/billing/data/receivable_search.h"
#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobDuplicataForm1 : public ui::TForm {
 public:
  explicit TCobDuplicataForm1(TComponent* owner);

  void Reinicia();
  void BitBtn1Click();       // "Pesquisar"
  void SpeedButton1Click();  // "Imprimir"
  void FormKeyDown(ui::WORD& key);
  // Whether a mouse-down on the title panel drags the window: only when the
  // invoicing hub does not exist.
  bool ArrastaPelaBarra() const;
  // The rows of the work list in order.
  std::vector<LinhaDuplicata> Linhas() const;

  ui::TPanel *PanelBlue, *PanelClose, *PanelBotton;
  ui::TEdit *Edit1, *Edit2;
  ui::TComboBox* ComboBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TBitBtn* BitBtn1;
  ui::TCheckBox* CheckBox1;
  ui::TDBGrid* DBGrid1;
  ui::TLabel* Label3;
  core::TLrsBlkLabel* Label7;  // the last invoice given duplicates, blinking
  ui::TSpeedButton* SpeedButton1;
  db::DataSource* DataSource1;

 private:
  bool servico() const { return ComboBox1->Text() == "SERVIÇO"; }
  void Totaliza();
};
inline TCobDuplicataForm1* CobDuplicataForm1 = nullptr;

}  // namespace quinvo::billing
