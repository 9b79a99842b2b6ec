#pragma once
// The barcode labels of the product print menu: the menu that chooses the
// products ("Menu Código de Barras") and the label layout dialog
// ("Customização de Código de Barras").
#include "platform/db/query.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosImpCodBarrasForm1 : public ui::TForm {
 public:
  explicit TCadProdutosImpCodBarrasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TGroupBox* GroupBox1;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // all groups, the selected group
  ui::TCheckBox* CheckBox1;                       // the product code as the bar code
  ui::TBitBtn *BitBtn1, *BitBtn2;                 // "OK", "Customização"
};

class TCadProdutosImpCodBarrasCustomizacaoForm1 : public ui::TForm {
 public:
  explicit TCadProdutosImpCodBarrasCustomizacaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  // "Imagem:", "Num. Colunas:", "Margem Esquerda:", "Margem Superior:",
  // "Largura:", "Altura:", "Entre Colunas:", "Entre Linhas:".
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
  ui::TButton* SpeedButton1;  // "..."
  ui::TBitBtn* BitBtn1;       // "OK"
  db::Query* ZTbConfigEtiquetasCodBarras1;

  // Writes the edits into the layout row (the first row of an empty table);
  // a length that is not a number is refused by its column and the row stays
  // as it was.
  void Gravar();

 private:
  void Mostra();
};

// "Imprimir Código de Barras" of the print menu: the barcode menu, then the
// label sheet of the chosen products in the preview, then the product list
// shown again for its active group.
void ImprimirEtiquetasCodBarras(TComponent* owner);

}  // namespace quinvo::products
