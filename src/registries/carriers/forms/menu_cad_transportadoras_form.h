#pragma once
// "Menu Cadastro de Transportadoras": the carrier registry's host window. Its
// side buttons embed the carrier registry or the carrier import in its right
// panel; it opens on the registry.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TMenuCadTransportadorasForm1 : public ui::TForm {
 public:
  explicit TMenuCadTransportadorasForm1(TComponent* owner);
  ~TMenuCadTransportadorasForm1() override;

  // Embeds the form of button 1 ("Cadastro de Transportadoras") or 2
  // ("Imp. Dados Externos"), after FechaForm.
  void Embute(int botao);
  // Closes and frees the embedded form.
  void FechaForm();
  ui::TForm* Embutido() const { return embutido_; }

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* Panel1;  // the buttons
  ui::TPanel* Panel2;  // the embedded form
  ui::TSpeedButton* SpeedButton1;
  ui::TSpeedButton* SpeedButton2;

 private:
  ui::TForm* embutido_ = nullptr;
};
inline TMenuCadTransportadorasForm1* MenuCadTransportadorasForm1 = nullptr;

}  // namespace quinvo::registries
