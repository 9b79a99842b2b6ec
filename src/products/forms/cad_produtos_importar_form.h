#pragma once
// "Importação de Produtos": the import page of the product menu.
#include <vector>

#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosImportarForm1 : public ui::TForm {
 public:
  explicit TCadProdutosImportarForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TMemo* Memo1;
  ui::TGroupBox* GroupBox1;
  std::vector<ui::TCheckBox*> NaoImportar;  // the 29 boxes, in the order of their captions
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TSpeedButton* SpeedButton1;
  ui::TLabel* Label1;
  ui::TOpenDialog* OpenDialog1;

  // Showing: the progress emptied, the boxes unchecked but three.
  void Reinicia();
};
inline TCadProdutosImportarForm1* CadProdutosImportarForm1 = nullptr;

}  // namespace quinvo::products
