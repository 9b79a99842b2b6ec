#pragma once
// The dialogs of the destructive commands of the product list: the mailed
// code that guards a group deletion, and the target group of a transfer.
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

// "Validar Código": mails the deletion code; the program's RetornoDialogo = 1 once sent.
class TValidarCodigoForm1 : public ui::TForm {
 public:
  TValidarCodigoForm1(TComponent* owner, int codigo);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit* Edit1;
  ui::TBitBtn* BitBtn1;
  db::Query* ZTbCadEmail;

 private:
  void Enviar();
  int codigo_;
};

// "Transferir Produtos": the target group's code.
class TCadProdutosTransfForm1 : public ui::TForm {
 public:
  explicit TCadProdutosTransfForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit* Edit1;
  ui::TMemo* Memo1;
  ui::TBitBtn* BitBtn1;
};

}  // namespace quinvo::products
