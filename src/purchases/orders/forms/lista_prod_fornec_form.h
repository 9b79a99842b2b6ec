#pragma once
// "Lista de Produtos Vendidos por Fornecedores": the products of the
// company's orders and quotations of a period, its print and text file.
#include <vector>

#include "platform/ui/vcl.h"
#include "purchases/orders/data/supplier_lists.h"

namespace quinvo::purchases {

class TPedidoComprasListaProdFornecForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasListaProdFornecForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TStringGrid* DBGrid1;
  std::vector<LinhaListaProdFornec> linhas;
  void Reset();
  void Localizar();
  void Imprimir();  // F2
  const LinhaListaProdFornec* Atual() const;
};

}  // namespace quinvo::purchases
