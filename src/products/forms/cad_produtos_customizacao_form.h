#pragma once
// The product registry settings: eight columns of the Customizacao row.
// Storing needs the database to itself, and the program ends afterwards so
// that the next start reads the new values everywhere.
#include <functional>

#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosCustomizacaoForm1 : public ui::TForm {
 public:
  explicit TCadProdutosCustomizacaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7;
  ui::TSpinEdit* SpinEdit1;
  ui::TBitBtn* BitBtn1;

  // How the program ends after storing (tests replace it).
  static inline std::function<void()> EncerraPrograma = [] { ui::Application->Terminate(); };

 private:
  void Gravar();
};

// Whether a connection other than this program's own is attached to the
// database.
bool OutrasConexoesAtivas();

}  // namespace quinvo::products
