#pragma once
// "Inutilizar Número": asks SEFAZ to void unused NF-e numbers, one request
// per number or the whole range in one, and records each homologated
// voiding in NumeroInutil.

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TInutilizarNumeroForm1 : public ui::TForm {
 public:
  explicit TInutilizarNumeroForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TInutilizarNumeroForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;  // REGRAS PARA INUTILIZAÇÃO
  ui::TMemo* Memo1;
  ui::TEdit* Edit1;  // N° Inicial
  ui::TEdit* Edit2;  // N° Final
  ui::TGroupBox* GroupBox2;  // TIPO DE INUTILIZAÇÃO
  ui::TRadioButton* RadioButton1;  // Inutilizar 1 à 1
  ui::TRadioButton* RadioButton2;  // Inutilizar em lote
  ui::TBitBtn* BitBtn1;
  ui::TPageControl* PageControl1;
  ui::TMemo* MemoResp;
  ui::TMemo* WBResposta;

  void FormShow();
  void BitBtn1Click();

 private:
  db::Connection& Conn();
  db::Connection* conn_;
};
inline TInutilizarNumeroForm1* InutilizarNumeroForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
