#pragma once
// The product groups: the new-group dialog and the renaming dialog of the
// product list.
#include <string>

#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::products {

// "Cadastro de Grupos": code and name; OK sets the program's RetornoDialogo to 1.
class TCadGruposForm1 : public ui::TForm {
 public:
  explicit TCadGruposForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose;
  ui::TEdit *Edit1, *Edit2;
  ui::TBitBtn* BitBtn1;

 private:
  bool CodigoExiste() const;
};

// "Manutenção de Grupos": a group renamed to a new code (and name), with
// every row that carries the group code.
class TCadGruposManutForm1 : public ui::TForm {
 public:
  explicit TCadGruposManutForm1(TComponent* owner);
  ui::TPanel *PanelBlue, *PanelClose, *PanelStatusBar;
  ui::TDBLookupComboBox* DBLookupComboBox1;
  ui::TEdit *Edit1, *Edit2, *Edit3;
  ui::TBitBtn* BitBtn1;
  ui::TDBGrid* DBGrid1;
  db::Query* ZTbCadGrupos;

  // The showing routine (also key F7).
  void Limpa();

 private:
  void Renomeia();
};

// Moves every row of group `antigo` to `novo` (products, their fiscal,
// complement and composition rows, the extra write-off rows on both sides
// and, in the Quelvix edition, the certificate rows), then the group row,
// and renames it when `novo_nome` is given; one transaction.
void RenomeiaGrupo(const std::string& antigo, const std::string& novo, const std::string& nome_atual,
                   const std::string& novo_nome);

}  // namespace quinvo::products
