#pragma once
// The EFD-Contribuições screens: the "SPED PIS/COFINS" menu with its pages
// (the company's settings, the accountant and the press).
#include "platform/ui/vcl.h"
#include "sped/books/forms/sped_fiscal_forms.h"

namespace quinvo::sped::books {

class TGerarSpedPISCOFINSMenuForm1 : public TFormSped {
 public:
  explicit TGerarSpedPISCOFINSMenuForm1(TComponent* owner);
  ~TGerarSpedPISCOFINSMenuForm1() override;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  void FechaFormulariosMenu();
  ui::TForm* Pagina() const { return pagina_.Pagina(); }

 private:
  PaginaMenu pagina_;
};
inline TGerarSpedPISCOFINSMenuForm1* GerarSpedPISCOFINSMenuForm1 = nullptr;

}  // namespace quinvo::sped::books
