#pragma once
// "Tabela de Preços": the products of one group with their stock and
// prices; F2 finds a product, F3 prints the list, F6 exports it, F7 clears.
// The print and export menus.
#include <functional>
#include <string>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/vcl.h"
#include "reports/forms/option_menu.h"
#include "reports/price_list.h"

namespace quinvo::reports {

class TTabPrecosMenuImpForm1 : public TMenuOpcoesRelatorio {
 public:
  explicit TTabPrecosMenuImpForm1(TComponent* owner);
  ~TTabPrecosMenuImpForm1() override;
};
inline TTabPrecosMenuImpForm1* TabPrecosMenuImpForm1 = nullptr;

class TTabPrecosMenuExportaForm1 : public TMenuOpcoesRelatorio {
 public:
  explicit TTabPrecosMenuExportaForm1(TComponent* owner);
  ~TTabPrecosMenuExportaForm1() override;
  ui::TSpinEdit* SpinEdit1;  // decimals of the quantity and the values, 2 to 4
};
inline TTabPrecosMenuExportaForm1* TabPrecosMenuExportaForm1 = nullptr;

class TTabPrecosForm1 : public ui::TForm {
 public:
  explicit TTabPrecosForm1(TComponent* owner);
  ~TTabPrecosForm1() override;

  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize, *PanelStatusBar, *Panel1;
  ui::TComboBox* ComboBox1;  // "Ordenar produtos por"
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TCheckBox* CheckBox1;  // "Grade Zebrada"
  ui::TDBGrid* DBGrid1;
  db::Query* ZQuery1;
  db::DataSource *DataSource1, *DataSource2;

  void Reinicia();  // FormShow and F7
  // Loads a group into the list (the order of ComboBox1); false when it
  // lists nothing.
  bool CarregaGrupo(const std::string& grupo);
  void DBLookupComboBox1Click();
  // Enter in the group list: the focus moves on and the group loads.
  void DBLookupComboBox1KeyDown(ui::WORD key);
  void Edit1Exit();
  void Edit2KeyUp();
  void Edit3KeyUp();
  void TeclaF2();
  void DBGrid1DblClick();  // the products sharing the current special code
  void TeclaF3();
  void TeclaF6();

 private:
  bool Digitavel() const { return campo_digitavel_; }
  std::vector<ProdutoTabela> Produtos();
  void Exporta(bool todos, int casas);
  report::TRDprint& Texto(bool paisagem);

  bool campo_digitavel_ = false;
  std::string formato_qtde_;
  ExibicaoPrecos exibicao_ = ExibicaoPrecos::Todos;
  report::TRDprint* proprio_[2] = {nullptr, nullptr};
};
inline TTabPrecosForm1* TabPrecosForm1 = nullptr;

}  // namespace quinvo::reports
