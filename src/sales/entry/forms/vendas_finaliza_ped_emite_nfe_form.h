#pragma once
// "Menu Finalização": when an order is concluded and the settings let an
// NF-e follow an order, the user finishes the order and issues its NF-e, or
// concludes the order alone. It cannot be closed without a choice.
#include "platform/ui/vcl.h"

namespace quinvo::sales::entry {

class TVendasFinalizaPedEmiteNFeForm1 : public ui::TForm {
 public:
  explicit TVendasFinalizaPedEmiteNFeForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton* RadioButton1;  // "Finalizar Pedido e Emitir a NFe"
  ui::TRadioButton* RadioButton2;  // "Concluir Operação SEM Finalizar Pedido"
  ui::TBitBtn* BitBtn1;
};
inline TVendasFinalizaPedEmiteNFeForm1* VendasFinalizaPedEmiteNFeForm1 = nullptr;

}  // namespace quinvo::sales::entry
