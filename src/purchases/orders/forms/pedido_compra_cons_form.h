#pragma once
// "Consultar Última Compra": a supplier's order lines of a period with their
// totals, and the correction of a received order ("Correção Pedido de
// Compras").
#include <string>
#include <vector>

#include "platform/ui/vcl.h"
#include "purchases/orders/data/correction.h"

namespace quinvo::purchases {

class TPedidoCompraConsUltCompraForm1 : public ui::TForm {
 public:
  explicit TPedidoCompraConsUltCompraForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar;
  ui::TLabel *Label4, *Label8, *Label7, *Label1;
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TBitBtn* BitBtn1;
  ui::TStringGrid* DBGrid1;
  std::vector<LinhaConsulta> linhas;
  bool aberta = false;  // a search ran since the last reset
  int fornecedor = 0;   // the supplier of the search
  void Reset();
  void Localizar();
  void Corrigir();  // F2
  const LinhaConsulta* Atual() const;
  void Status();
  void MostraGrade();
};

class TPedidoComprasCorrecaoForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasCorrecaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TRadioButton* RadioButton1;
  ui::TSpeedButton* SpeedButton1;
  int NumPedido = 0;
  int CodFornecedor = 0;
  std::vector<LinhaConsulta> Grade;  // the consultation grid's lines
  bool Estornado = false;  // the receipt was reversed
};

}  // namespace quinvo::purchases
