#pragma once
// "Ajustar Contador": sets the independent counter that numbers quotes,
// orders and vouchers (the last number given; the next one is this + 1).
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasAjustarContadorIndPedOSForm1 : public ui::TForm {
 public:
  explicit TVendasAjustarContadorIndPedOSForm1(TComponent* owner);
  void SpeedButton1Click(TObject* sender);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TLabel *Label1, *Label2;
  ui::TEdit* Edit1;  // "Nº Atual"
  ui::TEdit* Edit2;  // "Nº Desejado"
  ui::TSpeedButton* SpeedButton1;
};
inline TVendasAjustarContadorIndPedOSForm1* VendasAjustarContadorIndPedOSForm1 = nullptr;

// The wizard's command: refused with field 23 of the sales settings
// (ContadorIndepPedOS) at "2", else the dialog modally.
void AjustarContadorIndependentePedOS(const std::string& contador_indep);

}  // namespace quinvo::sales::entry
