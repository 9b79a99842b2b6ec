#pragma once
// "Baixar Pacote NFe": downloads the chosen support packages of the NF-e
// from the maker's file store and unpacks them.
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations {

class TBaixarPacoteNFeForm1 : public ui::TForm {
 public:
  explicit TBaixarPacoteNFeForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TCheckBox* CheckBox1;  // Dlls NFe
  ui::TCheckBox* CheckBox2;  // Dlls MinGW
  ui::TCheckBox* CheckBox3;  // Schemas NFe
  ui::TSpeedButton* SpeedButton1;  // Download
  ui::TLabel* Label1;
  void FormShow();
  void SpeedButton1Click();
};
inline TBaixarPacoteNFeForm1* BaixarPacoteNFeForm1 = nullptr;

}  // namespace quinvo::invoicing::operations
