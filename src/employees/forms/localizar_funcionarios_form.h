#pragma once
// "Localizar Funcionários" (the employee lookup, of every company) and
// "Cadastro de Eventos" (the one row of payroll event codes).
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::employees {

class TLocalizarFuncionariosForm1 : public ui::TForm {
 public:
  // `resultado` is the query the caller reads afterwards (TMD's ZQuery1 by default).
  explicit TLocalizarFuncionariosForm1(TComponent* owner, db::Query* resultado = nullptr);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TEdit* Edit1;
  ui::TDBGrid* DBGrid1;
  ui::TButton* BitBtn2;
  // The incremental search of a key release in the box.
  void Pesquisa();
  // The OK button: closes the form.
  void Sair1Click(TObject* sender);

 private:
  db::Query* q_;
};

class TCadFuncionariosEventosForm1 : public ui::TForm {
 public:
  explicit TCadFuncionariosEventosForm1(TComponent* owner);
  ui::TPanel* PanelBlue;
  // Edit1..Edit7: "Falta Injustificada" ... "Trabalho Normal".
  std::vector<ui::TEdit*> Edits;
  ui::TButton* SpeedButton1;
};

}  // namespace quinvo::employees
