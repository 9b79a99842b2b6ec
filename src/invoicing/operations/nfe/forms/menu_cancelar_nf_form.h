#pragma once
// "Menu Cancelar NF": hosts the NF-e cancellation ("Nota Fiscal Sefaz") or
// the NFS-e cancellation ("Nota Fiscal da Prefeitura"), one at a time.
#include <memory>

#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TMenuCancelarNFForm1 : public ui::TForm {
 public:
  explicit TMenuCancelarNFForm1(TComponent* owner);
  ~TMenuCancelarNFForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TPanel* PanelBotton;  // the strip along the bottom
  ui::TSpeedButton* SpeedButton1;  // Nota Fiscal Sefaz
  ui::TSpeedButton* SpeedButton2;  // Nota Fiscal da Prefeitura

  void SpeedButton1Click();
  void SpeedButton2Click();
  void AjustaForm();
  ui::TForm* Hospedado() const { return hospede_->Pagina(); }

 private:
  // Closes the shared queries and tables the hosted forms used.
  void FechaConsultasCompartilhadas();
  std::unique_ptr<HospedePaginas> hospede_;
};
inline TMenuCancelarNFForm1* MenuCancelarNFForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
