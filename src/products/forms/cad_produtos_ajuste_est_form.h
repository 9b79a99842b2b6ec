#pragma once
// The stock adjustment page of the product menu: a product found by group,
// code, description or bar code, and one adjustment of its stock at a time.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosAjusteEstForm1 : public ui::TForm {
 public:
  explicit TCadProdutosAjusteEstForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelMinimize;
  ui::TLabel *Label1, *Label4;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TComboBox *ComboBox1, *ComboBox2;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  ui::TCheckBox *CheckBox1, *CheckBox2;
  ui::TDBGrid* DBGrid2;
  ui::TBitBtn* BitBtn1;
  db::Query* ZTbCadGrupos;
};
inline TCadProdutosAjusteEstForm1* CadProdutosAjusteEstForm1 = nullptr;

namespace CadProdutosAjusteEstCrud {
void AbrirTabelas();
void FecharTabelas();
// One adjustment of the current product of MD.ZQyCadProdutos.
void GravarAjuste();
}  // namespace CadProdutosAjusteEstCrud

}  // namespace quinvo::products
