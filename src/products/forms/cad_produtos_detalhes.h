#pragma once
// The detail tabs of the product edit form: the items of the gross unit
// cost, the product's codes at its suppliers, the products lowered with it,
// its detailed description, its marketplace listings and its last changes.
// Each action writes its rows at once; "Gravar" of the form is not involved.
// The edit form (cad_produtos_manut_form.h) is built on them and hands them
// the boxes of its own that they read.
#include <string_view>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class ProductDetailTabs : public ui::TForm {
 public:
  // "Detalhes do Produto" (its three sub-tabs) and "SKU MarketPlace".
  ui::TPageControl* PageControl2;
  ui::TTabSheet *TabSheet3, *TabSheet7, *TabSheet4;
  ui::TEdit *Edit26, *Edit27, *Edit28, *Edit29, *Edit30, *Edit33;
  ui::TSpeedButton *SpeedButton2, *SpeedButton3, *SpeedButton6, *SpeedButton7, *SpeedButton8, *SpeedButton9,
      *SpeedButton10, *SpeedButton12, *SpeedButton13;
  ui::TDBGrid *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4;
  ui::TDBLookupComboBox *DBLookupComboBox1, *DBLookupComboBox2, *DBLookupComboBox3, *DBLookupComboBox4,
      *DBLookupComboBox5, *DBLookupComboBox6;
  ui::TLabel *Label41, *Label43;
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TBitBtn* BitBtn2;
  // The data sets of the detail tabs (open only while their tab shows).
  db::Query *ZQyItens, *ZQyFornecVinculos, *ZQyFornecedores, *ZQyGruposExtra, *ZQyProdutosExtra, *ZQyBaixaExtra,
      *ZQyDescrDet, *ZQyMarketPlaces, *ZQyEmitentes, *ZQySKUPendentes, *ZQySKUVinculados;

  // Loads the active sub-tab of "Detalhes do Produto" (correct mode only).
  void CarregaAbaDetalhes();
  // Loads "SKU MarketPlace".
  void CarregaAbaSKU();
  // Closes every data set of the detail tabs.
  void FechaAbasDetalhes();
  // Key F5: the product's audit rows and stock movements.
  void UltimasAlteracoes();

  // "Preço de Compra" from the gross value and its three rates (the edit
  // form's rule; the items of the gross cost change that value).
  virtual void CalculaPrecoCompra() = 0;

 protected:
  using ui::TForm::TForm;
  // The boxes of the form the tabs read: the product code, the correct-mode
  // button, the gross value and the purchase price.
  struct CaixasDoProduto {
    ui::TEdit* codigo = nullptr;
    ui::TRadioButton* correcao = nullptr;
    ui::TEdit* valor_bruto = nullptr;
    ui::TEdit* preco_compra = nullptr;
  };
  // Builds "Detalhes do Produto" on `detalhes` and "SKU MarketPlace" on `sku`.
  void CriaAbasDetalhes(ui::TTabSheet* detalhes, ui::TTabSheet* sku, const CaixasDoProduto& produto);

 private:
  // The steps of CriaAbasDetalhes.
  class CaixasDetalhe;
  void CriaAbaDetalhamento(CaixasDetalhe& c);
  void CriaAbaBaixaExtra(CaixasDetalhe& c);
  void CriaAbaDescricao(CaixasDetalhe& c);
  void CriaAbaSKU(CaixasDetalhe& c);
  void LigaEventosDetalhamento();
  void LigaEventosBaixaExtra();
  void LigaEventosDescricao();
  void LigaEventosSKU();
  void SomaItens(bool limpa);
  ui::TTabSheet* aba_sku_ = nullptr;
  CaixasDoProduto produto_;
};

// The last changes of a product: audit rows above, stock movements and the
// lines of the movement chosen below.
class TCadProdutosManutUltAltForm1 : public ui::TForm {
 public:
  TCadProdutosManutUltAltForm1(TComponent* owner, db::Query* auditoria, db::Query* movimentos);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;
  db::Query* ZQyItensMov;
};

}  // namespace quinvo::products
