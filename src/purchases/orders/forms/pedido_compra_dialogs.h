#pragma once
// The dialogs of the purchase entry form: the order details with the
// ICMS-ST, the "% da ST" dialog, the two discount dialogs, the list of a
// supplier's documents and the deletion choice.
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/vcl.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/order_math.h"

namespace quinvo::purchases {

class TPedidoCompraDetalhesForm1 : public ui::TForm {
 public:
  explicit TPedidoCompraDetalhesForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
  ui::TComboBox* ComboBox1;  // Contato
  ui::TCheckBox* CheckBox1;  // Somar Valor do Frete ao Total do Pedido
  ui::TRadioButton *RadioButton1, *RadioButton2;  // Cotação, Pedido
  ui::TCheckBox* CheckBox2;  // Aplicar Substituição Tributária
  ui::TCheckBox* CheckBox3;  // Utilizar % da ST
  ui::TStringGrid* StringGrid1;
  ui::TEdit *Edit11, *Edit12, *Edit13;  // base, valor, total c/ ST
  ui::TBitBtn *BitBtn1, *BitBtn2;       // Cálcular, OK

  // The work lines the ST groups come from (set by the caller).
  std::vector<LinhaPedido> linhas;
  std::vector<GrupoST> grupos;
  // The order value of the totals: items + IPI.
  double ValorPedido() const;
  double Frete() const;
  void Calcular();
  void AplicarST(bool ligado);
  // The dialog's values, as the store reads them.
  DetalhesPedido Detalhes() const;
  // Fills the boxes from a stored header.
  void Preenche(const DetalhesPedido& d, bool com_frete);

 private:
  // "Valor do Frete", "Total do Pedido" and their labels.
  void LigaFrete(bool ligado);
  bool preenchendo_ = false;  // the freight box ticked by the program, not by the user
};

class TPedidoCompraSTForm1 : public ui::TForm {
 public:
  explicit TPedidoCompraSTForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2, *Edit3;  // Valor IPI, Alíquota ST, Valor Total
  ui::TBitBtn* BitBtn1;
};

class TPedidoComprasDescDespForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasDescDespForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TBitBtn* BitBtn1;
};

class TPedidoComprasDescForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasDescForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel *Label1, *Label2, *Label4;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  ui::TBitBtn* BitBtn1;
  // The discount as a percentage of the first field: the typed percentage,
  // or the amount in R$ as its share of the first field.
  double Percentual() const;
};

// The supplier's documents; Resultado "1" an order or quotation chosen,
// "3" a received order, "2" a new one asked, empty: closed.
class TPedidoCompraExistForm1 : public ui::TForm {
 public:
  explicit TPedidoCompraExistForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TStringGrid* StringGrid1;
  ui::TStringGrid* StringGrid2;  // the lines of the row under the cursor
  ui::TBitBtn *BitBtn1, *BitBtn2, *BitBtn3;  // Selecione, Novo, Imprimir
  std::vector<CabecalhoPedido> pedidos;
  // The lines of a listed document (by default its stored lines).
  std::function<std::vector<LinhaPedido>(const CabecalhoPedido&)> LinhasDe;
  // Shows the lines of the row under the cursor and colours the selection
  // by its kind.
  void MostraLinhas();
  // The reprint of the row under the cursor (set by the caller).
  std::function<void(const CabecalhoPedido&)> Imprimir;
  void Carrega(std::vector<CabecalhoPedido> lista);
  const CabecalhoPedido* Escolhido() const;
  std::string Resultado;
};

class TPedidoComprasExcluirForm1 : public ui::TForm {
 public:
  explicit TPedidoComprasExcluirForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // por período, apenas o selecionado
  ui::TBitBtn* BitBtn1;
};

// "Menu Impressão": the choice made after a store.
class TMenuRelatPedComprasForm1 : public ui::TForm {
 public:
  explicit TMenuRelatPedComprasForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2;  // Visualizar; Visualizar, GERAR PDF e enviar por e-mail
  ui::TBitBtn* BitBtn1;
};

// "Menu Relatórios" of F6.
class TPedCompraMenuRelatForm1 : public ui::TForm {
 public:
  explicit TPedCompraMenuRelatForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
  ui::TBitBtn* BitBtn1;
};

// "Customização": the module's settings in Customizacao.
class TPedComprasCustomizacaoForm1 : public ui::TForm {
 public:
  explicit TPedComprasCustomizacaoForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TComboBox* ComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TBitBtn* BitBtn1;
};

}  // namespace quinvo::purchases
