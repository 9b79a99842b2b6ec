#pragma once
// "NF Saída | Correção": the stored data of the invoice of the chosen
// register row, rewritten by "Corrigir" in one transaction; the
// installments edited in their grid; the commission moved to another
// salesperson.
#include "invoicing/register/data/correction.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::registro {

// Set to 1 by a dialog whose operation was confirmed; the opener sets it to
// 0 before showing it.
inline int OperacaoConfirmada = 0;

class TNFSaidaCorrecaoForm1 : public ui::TForm {
 public:
  // `tipo` is the register's kind box; the chosen row is the current row of
  // the goods or services list.
  TNFSaidaCorrecaoForm1(TComponent* owner, std::string tipo);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TMaskEdit* MaskEdit1;
  ui::TEdit *Edit1, *Edit2, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21;
  ui::TComboBox* ComboBox1;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  db::Query* QyFatura;
  ui::TSpeedButton* SpeedButton2;
  ui::TBitBtn* BitBtn1;
  void BitBtn1Click();
  void SpeedButton2Click();
  const VendaCorrigida& Venda() const { return venda_; }

 private:
  void Carrega();
  std::string tipo_;
  VendaCorrigida venda_;
  long long numero_busca_ = 0;
};
inline TNFSaidaCorrecaoForm1* NFSaidaCorrecaoForm1 = nullptr;

}  // namespace quinvo::invoicing::registro
