#pragma once
// The receipt of a purchase order ("Resgate do Pedido de Compra") and the
// picker of a supplier's open orders ("Pedidos em Aberto").
#include <string>
#include <vector>

#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "purchases/orders/data/receipt.h"

namespace quinvo::purchases {

class TPedidoComprasResgateForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasResgateForm1(TComponent* owner);
  ~TPedidoComprasResgateForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *Panel4;
  ui::TLabel *Label1, *Label2, *Label3, *Label4;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;  // Localizar
  ui::TDBGrid* DBGrid1;  // over the work table ListaProdQtde
  ui::TDataSource* DataSource1;
  ui::TCheckBox* CheckBox1;
  ui::TSpeedButton* SpeedButton1;  // Resgatar

  // The located order (its lines live in ListaProdQtde).
  std::optional<PedidoResgate> pedido;
  // The work table's rows as the user typed them.
  std::vector<LinhaResgate> Linhas() const;

  // Back to the start; `esvazia_pendencias` false keeps the incomplete lines
  // of the receipt just made in ResgPedCompra.
  void Reset(bool esvazia_pendencias = true);
  void Localizar();
  void PorFornecedor();  // F2
  void Pendencias();     // F5
  void Reutilizar();     // F6
  void Resgatar();

 private:
  void MostraLinhas();
  // ResgPedCompra holds the incomplete lines of a receipt that succeeded (the
  // order kept on screen); the next receipt starts them again.
  bool pendencias_do_resgate_ = false;
};
inline TPedidoComprasResgateForm1* PedidoComprasResgateForm1 = nullptr;

class TPedComprasResgatePDForm1 : public ui::TForm {
 public:
  explicit TPedComprasResgatePDForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel* Label1;
  ui::TStringGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton1;
  std::vector<std::pair<int, Date>> pedidos;
  void Carrega(std::vector<std::pair<int, Date>> lista);
  // The order under the cursor; 0 when none.
  int Escolhido() const;
};

}  // namespace quinvo::purchases
