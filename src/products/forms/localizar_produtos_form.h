#pragma once
// The shared product search. The caller sets OrigemChamada before showing it
// modally and reads the result afterwards: "CPLG" (any group) and "TP" leave
// MD.ZQuery3 on the chosen row, "CP" moves the open group's list (and reloads
// the edit form), "LPV" moves the sold-items list.
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

class TLocalizarProdutosForm1 : public ui::TForm {
 public:
  explicit TLocalizarProdutosForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TLabel *Label1, *Label2, *Label3;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TDBGrid* DBGrid1;
  ui::TDataSource* DataSource1;
  ui::TBitBtn* BitBtn1;

  // A key released in `caixa` (searching `coluna`), as its handlers run it.
  void Busca(ui::TEdit* caixa, const char* coluna);
};
inline TLocalizarProdutosForm1* LocalizarProdutosForm1 = nullptr;

// The sold-items list the "LPV" mode moves (set by that screen).
inline db::Dataset* ListaItensVendidos = nullptr;

}  // namespace quinvo::products
