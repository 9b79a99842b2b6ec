#pragma once
// "Módulos Obrelta": the Obrelta edition's menu. Its four buttons embed one
// module form at a time in the work area, freeing the one shown before.
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

class TMenuObreltaForm1 : public ui::TForm {
 public:
  explicit TMenuObreltaForm1(TComponent* owner);
  ~TMenuObreltaForm1() override;

  // Shows the module of button 1 to 4, after FechaForm.
  void Embute(int botao);
  // Closes and frees the module form shown.
  void FechaForm();
  // Centres the menu on the primary screen, 14 pixels above the centre.
  void AjustaForm();
  ui::TForm* Embutido() const { return embutido_; }

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* PanelMenu;
  ui::TPanel* Panel2;
  ui::TPanel* PanelBotton;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;

 private:
  ui::TForm* embutido_ = nullptr;
};
inline TMenuObreltaForm1* MenuObreltaForm1 = nullptr;

}  // namespace quinvo::editions::obrelta
