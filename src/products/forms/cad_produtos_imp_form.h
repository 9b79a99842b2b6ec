#pragma once
// "Menu Impressão" of the product list: which products (or the groups) to
// list and in which column layout, or the barcode labels; the listing itself
// is printed here.
#include <functional>

#include "platform/ui/vcl.h"

namespace quinvo::report {
class TRDprint;
}

namespace quinvo::products {

class TCadProdutosImpForm1 : public ui::TForm {
 public:
  explicit TCadProdutosImpForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox *GroupBox1, *GroupBox2;
  // Scope: all products, the active group's, all groups, barcode labels.
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton9, *RadioButton12;
  // The eight layouts, in the order of the listing.
  ui::TRadioButton *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6, *RadioButton7, *RadioButton8,
      *RadioButton10, *RadioButton11;
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn* BitBtn1;

  // The text-grid engine the listing goes to (MD_Comum's RDprint1 unless
  // a test gives its own).
  static inline std::function<report::TRDprint*()> Relatorio;

 private:
  void Imprimir();
  void Reinicia();
};

}  // namespace quinvo::products
