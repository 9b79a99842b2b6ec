#pragma once
// "Menu Carta de Correção": the conditions of use of the correction letter,
// the letter itself and the re-send of an accepted letter, one page at a
// time in the right-hand panel.
#include <memory>

#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TMenuCartaCorrecaoForm1 : public ui::TForm {
 public:
  explicit TMenuCartaCorrecaoForm1(TComponent* owner);
  ~TMenuCartaCorrecaoForm1() override;
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TSpeedButton* SpeedButton1;  // Condições de Uso
  ui::TSpeedButton* SpeedButton2;  // Gerar Carta de Correção
  ui::TSpeedButton* SpeedButton3;  // Reenviar Carta de Correção
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void FechaForm();
  ui::TForm* Pagina() const { return hospede_->Pagina(); }

 private:
  std::unique_ptr<HospedePaginas> hospede_;
};
inline TMenuCartaCorrecaoForm1* MenuCartaCorrecaoForm1 = nullptr;

class TCartaCorrecaoCondicoesUsoForm1 : public ui::TForm {
 public:
  explicit TCartaCorrecaoCondicoesUsoForm1(TComponent* owner);
  ui::TMemo* Memo1;
};
inline TCartaCorrecaoCondicoesUsoForm1* CartaCorrecaoCondicoesUsoForm1 = nullptr;

class TCartaCorrecaoReenviarForm1 : public ui::TForm {
 public:
  explicit TCartaCorrecaoReenviarForm1(TComponent* owner, db::Connection* conn = nullptr);
  ui::TEdit* Edit1;  // N° Nota Fiscal
  ui::TBitBtn* BitBtn1;
  void BitBtn1Click();

 private:
  db::Connection& Conn();
  db::Connection* conn_;
};
inline TCartaCorrecaoReenviarForm1* CartaCorrecaoReenviarForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
