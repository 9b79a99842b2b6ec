#pragma once
// "Lista de Produtos Vendidos": the invoiced sales of the company for the
// month or a period, with the items of the selected sale; F3/F4/F5 print the
// text listings, F6 exports to a spreadsheet. The two option menus of F5 and
// F6.
#include <functional>
#include <string>
#include <vector>

#include "core/forms/periodo_form.h"
#include "platform/db/datasource.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"
#include "reports/forms/option_menu.h"
#include "reports/sold_products.h"

namespace quinvo::reports {

class TMenuListaProdutosVendidosForm1 : public TMenuOpcoesRelatorio {
 public:
  explicit TMenuListaProdutosVendidosForm1(TComponent* owner);
  ~TMenuListaProdutosVendidosForm1() override;
};
inline TMenuListaProdutosVendidosForm1* MenuListaProdutosVendidosForm1 = nullptr;

class TMenuListaProdVendidosExportarForm1 : public TMenuOpcoesRelatorio {
 public:
  explicit TMenuListaProdVendidosExportarForm1(TComponent* owner);
  ~TMenuListaProdVendidosExportarForm1() override;
};
inline TMenuListaProdVendidosExportarForm1* MenuListaProdVendidosExportarForm1 = nullptr;

class TListaProdVendidosForm1 : public ui::TForm {
 public:
  explicit TListaProdVendidosForm1(TComponent* owner);
  ~TListaProdVendidosForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar, *Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TSpeedButton* SpeedButton1;  // "Pesquisar"
  ui::TRadioButton *RadioButton1, *RadioButton2;
  ui::TCheckBox *CheckBox1, *CheckBox3;
  ui::TDBGrid *DBGrid1, *DBGrid2;
  db::DataSource *DataSource1, *DataSource2;

  void Pesquisar();
  void Reinicia();  // FormShow and F7
  void TeclaF2();
  void TeclaF3();
  void TeclaF4();
  void TeclaF5();
  void TeclaF6();
  void ExportaListaProdVendidosCompleta();
  void ExportaListaProdVendidosAgrupada();
  core::TPeriodoForm1* Periodo() const { return periodo_; }
  // Lays the grids out again after a cell's drawing changed a column's
  // visibility (never inside the painting itself).
  ui::TTimer* LayoutTimer = nullptr;

 private:
  bool ListaComVendas() const;
  std::vector<VendaVendida> VendasListadas(bool com_itens);
  CabecalhoVendidos Cabecalho() const;
  VisaoValores Visao() const;
  void AplicaVisao();
  void AplicaVisaoNaPintura();
  void Itens();
  int NumeroDaVendaAtual() const;
  void MostraPeriodo();
  void Libera();
  // Closes the work table and the work database's scratch query and deletes
  // the rows of the by-period listing.
  void EsvaziaTotalProdutos();
  void LiberaMenu();
  report::TRDprint& Texto(int n);

  core::TPeriodoForm1* periodo_ = nullptr;
  int mes_ = 0, ano_ = 0;
  report::TRDprint* proprio_[2] = {nullptr, nullptr};
  // The sale whose items the items query holds.
  int venda_dos_itens_ = 0;
};
inline TListaProdVendidosForm1* ListaProdVendidosForm1 = nullptr;

}  // namespace quinvo::reports
