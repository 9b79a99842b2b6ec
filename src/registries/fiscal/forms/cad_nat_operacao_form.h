#pragma once
// The nature-of-operation registry ("Cadastro de CFOP"): the CFOPs the firm
// uses with their description and kind.
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadNatOperacaoForm1 : public ui::TForm {
 public:
  explicit TCadNatOperacaoForm1(TComponent* owner);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* Panel1;
  ui::TGroupBox* GroupBox1;
  ui::TLabel* Label1;
  ui::TLabel* Label2;
  ui::TEdit* Edit1;  // CFOP
  ui::TEdit* Edit2;  // description
  ui::TButton* BitBtn1;  // "Gravar"
  ui::TDBGrid* DBGrid1;
  ui::TButton* BitBtn2;  // "Excluir"
  ui::TProgressBar* ProgressBar1;
  ui::TLabel* Label3;
  ui::TOpenDialog* OpenDialog1;
  db::DataSource* DataSource1;

 private:
  db::Query& Query() const;
  void Recarrega();
  void Gravar();
  void Excluir();
  void Importar();
};
inline TCadNatOperacaoForm1* CadNatOperacaoForm1 = nullptr;

}  // namespace quinvo::registries
