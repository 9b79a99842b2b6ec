#pragma once
// The status lists of quotes, orders and vouchers (one class, the member
// given at creation) and the position menu that embeds them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

class TPosicaoListaForm : public ui::TForm {
 public:
  TPosicaoListaForm(TComponent* owner, TipoPosicao tipo);
  ~TPosicaoListaForm() override;

  TipoPosicao Tipo() const { return tipo_; }

  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar, *PanelBotton, *Panel2;
  ui::TGroupBox* GroupBox1;
  ui::TCheckBox* CheckBox1;    // "Selecionar um cliente"
  ui::TComboBox* ComboBox1;    // "Ordenar pesquisa por"
  ui::TMaskEdit *MaskEdit1, *MaskEdit2;
  ui::TSpeedButton* SpeedButton1;  // "Pesquisar"
  ui::TSpeedButton* SpeedButton2;  // "Imprimir" / "Imp. Posição Pedidos"
  ui::TSpeedButton* SpeedButton3;  // "Imprimir Pedido" (orders list)
  ui::TLabel *Label1, *Label2;     // totals
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;

  // The event handlers: the theme (and, in the orders list, the settings);
  // the reset, which F7 runs too; the release of the data; the keys; the
  // search ("Pesquisar"); the list report; "Imprimir Pedido"; the rows'
  // colours.
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormKeyDown(ui::WORD& key);
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void DBGrid1DrawColumnCell(const ui::TRect& rect, int col, ui::TColumn* column, const ui::TGridDrawState& state);
  // F3 (the product list), F6 (the spreadsheet export), F9 (the production
  // plan of the electroplating edition).
  void TeclaF3();
  void TeclaF6();
  void TeclaF9();
  // The orders list report as PDF: "C:\Quinvo\PDF\PosicaoPedidos_" + the
  // period's dates without "/".
  void GerarPDFPosicaoPedidos(const report::Document& relatorio);

  // "Imprimir Pedido": the order on which the sales query stands printed
  // again (filled by the order prints).
  static inline std::function<void()> ReimpressaoPedido;

 private:
  // The listed documents of the grid (the orders query), in grid order.
  std::vector<DocumentoPosicao> PedidosListados(bool com_itens);
  // The plan of the listed orders with their service-order rows.
  std::vector<PedidoPlanejamento> PlanoDosPedidos();
  // NumeroCli of the selected row; nullopt without a row.
  std::optional<int> ClienteSelecionado() const;
  std::string NomeSelecionado() const;
  report::TRDprint& Texto();

  TipoPosicao tipo_;
  VisaoValores visao_ = VisaoValores::Nada;
  std::string contador_;
  bool pesquisou_ = false;
  bool com_cliente_ = false;
  int cliente_ = 0;
  report::TRDprint* rdprint_ = nullptr;
};

class TPosicaoOrcamentosForm1 : public TPosicaoListaForm {
 public:
  explicit TPosicaoOrcamentosForm1(TComponent* owner);
  ~TPosicaoOrcamentosForm1() override;
};
inline TPosicaoOrcamentosForm1* PosicaoOrcamentosForm1 = nullptr;

class TPosicaoPedidosForm1 : public TPosicaoListaForm {
 public:
  explicit TPosicaoPedidosForm1(TComponent* owner);
  ~TPosicaoPedidosForm1() override;
};
inline TPosicaoPedidosForm1* PosicaoPedidosForm1 = nullptr;

class TPosicaoValesForm1 : public TPosicaoListaForm {
 public:
  explicit TPosicaoValesForm1(TComponent* owner);
  ~TPosicaoValesForm1() override;
};
inline TPosicaoValesForm1* PosicaoValesForm1 = nullptr;

class TPosicao_ORC_PD_VL_MenuForm1 : public ui::TForm {
 public:
  explicit TPosicao_ORC_PD_VL_MenuForm1(TComponent* owner);
  ~TPosicao_ORC_PD_VL_MenuForm1() override;
  ui::TPanel *PanelBlue, *PanelClose, *PanelMenu, *Panel3, *PanelBotton;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
  void Abre(int botao);
  void FechaForm();
  void AjustaForm();
};
inline TPosicao_ORC_PD_VL_MenuForm1* Posicao_ORC_PD_VL_MenuForm1 = nullptr;

}  // namespace quinvo::sales::prints
