#pragma once
// "Menu Boletos": six buttons on the left, the chosen module's form
// embedded on the right (batch slips, single slip, the two write-off modes,
// the account settings and the bank-API settings). The buttons whose right
// the logged-in user lacks are disabled.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::billing {

class TCobBoletoMenuForm1 : public ui::TForm {
 public:
  explicit TCobBoletoMenuForm1(TComponent* owner);
  ~TCobBoletoMenuForm1() override;

  // Embeds the module of button 1 to 6.
  void Escolhe(int botao);
  // Closes and frees the embedded form.
  void FechaModulo();
  void AplicaPermissoes();
  ui::TForm* Modulo() const { return modulo_; }

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelMenu, *Panel1;
  ui::TSpeedButton* SpeedButton[7] = {};

 private:
  ui::TForm* modulo_ = nullptr;
};
inline TCobBoletoMenuForm1* CobBoletoMenuForm1 = nullptr;

}  // namespace quinvo::billing
