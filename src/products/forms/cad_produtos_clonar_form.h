#pragma once
// The table of special codes (key F4 of the edit form) and the clone dialog
// with the cloning of the product shown (key F6).
#include <string>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TCadProdutosTabCodEspForm1 : public ui::TForm {
 public:
  explicit TCadProdutosTabCodEspForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  ui::TSpeedButton* SpeedButton1;
  db::Query* ZQyCadProdutosTabCodEsp;
};

class TCadProdutosClonarForm1 : public ui::TForm {
 public:
  explicit TCadProdutosClonarForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;
};

// Key F6 of the edit form: the product shown (with the values of the form)
// cloned into the active group under the code and stock of the clone
// dialog, with its stored companion rows; one transaction.
void ClonarProduto();

}  // namespace quinvo::products
