#pragma once
// "Produtos para Vendas (Estoque)": the product picker of the items page. A
// group is chosen, its products found by code, special code or description
// (or every group searched by description), a price chosen; "OK" fills the
// items page's entry boxes with one product, or writes several selected
// products straight into the work lines. The special-code lookup and the
// quantity dialog of those launches are here too.
#include <string>
#include <vector>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"
#include "sales/entry/data/product_launch.h"

namespace quinvo::db {
class Query;
}

namespace quinvo::sales::entry {

class TVendasProdutosForm1 : public ui::TForm {
 public:
  // `pagina_itens`: the items page whose boxes a single launch fills (found
  // by their names); it may be nullptr (nothing filled). The picker is
  // usually owned by that page. "Gerar Vale" comes from the sale screen.
  TVendasProdutosForm1(TComponent* owner, ui::TForm* pagina_itens);

  // Reloads the list of the chosen group in the chosen order.
  void DBLookupComboBox1Click(TObject* sender);
  // "OK".
  void BitBtn1Click(TObject* sender);
  // One product into the items page's boxes (the current row of the list).
  void LancarProdCampo();
  // The current product into the work lines, with a quantity (stock
  // checked by the caller) and without.
  void LancarProdGrade(double quantidade);
  void LancarProdGradeOrc();
  // The special-code lookup of the current product (double click).
  void DBGrid1DblClick(TObject* sender);

  // The price radio checked, Nenhum when none.
  PrecoAplicar PrecoEscolhido() const;
  ui::TForm* PaginaItens() const { return pagina_itens_; }

  ui::TPanel *PanelBlue, *PanelClose, *PanelStatus;
  ui::TComboBox* ComboBox1;  // order of the list
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;  // code, special code, description
  ui::TCheckBox* CheckBox2;          // "Pesquisar em todos os grupos"
  ui::TDBGrid* DBGrid1;
  db::DataSource *DataSource1, *DataSource2;  // the grid's, the groups'
  ui::TGroupBox* GroupBox1;                   // "PREÇOS A APLICAR"
  ui::TRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
  ui::TCheckBox* CheckBox1;  // "Abrir esta janela após lançar para grade"
  ui::TBitBtn* BitBtn1;

 private:
  void FormShow();
  void AplicaModoPrecos();
  void CarregaGrupo(const std::string& grupo, const char* ordem);
  void FormatarQtdeProdutos();
  void SincronizaTodosGrupos();
  void Busca(ui::TEdit* edit);
  void LancaParaGrade();
  void F7();
  ui::TForm* pagina_itens_;
  bool sincronizando_ = false;
};
inline TVendasProdutosForm1* VendasProdutosForm1 = nullptr;

// "Localizar Produtos": every product sharing one special code.
class TLocalizarProdutosCodEspForm1 : public ui::TForm {
 public:
  explicit TLocalizarProdutosCodEspForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;
  ui::TDBGrid* DBGrid1;
  ui::TBitBtn* BitBtn1;
};
inline TLocalizarProdutosCodEspForm1* LocalizarProdutosCodEspForm1 = nullptr;

// "Quantidade Desejada": the quantity of one product launched "para grade".
class TVendasProdutosQtdeGradeForm1 : public ui::TForm {
 public:
  explicit TVendasProdutosQtdeGradeForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TLabel *Label1, *Label2;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
};
inline TVendasProdutosQtdeGradeForm1* VendasProdutosQtdeGradeForm1 = nullptr;

// Fills the product-picker slots of the sale (open, re-open box, reload).
void RegistrarProdutosVenda();

}  // namespace quinvo::sales::entry
