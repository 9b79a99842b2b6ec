#pragma once
// The registries behind the ledger: bank accounts, the chart of accounts
// (credit, debit and history kinds), expense and revenue names and the
// departments. Deletions are confirmed and go by key; an account or a chart
// entry that entries still use is not deleted.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::finance {

// The data of the registries (one transaction each).
// The reason an account cannot be deleted, or "" when it can.
std::string BancoEmUso(db::Connection& c, int num_banco);
std::string PlanoEmUso(db::Connection& c, int idpc);
// Creates the department table (with its numbering) when the database lacks it.
void GaranteTabelaDepartamentos(db::Connection& c);

class RegistroSimples : public ui::TForm {
 public:
  RegistroSimples(TComponent* owner, const std::string& nome, const std::string& legenda);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TEdit* Edit1;
  ui::TButton *ButtonGravar, *ButtonExcluir;
  ui::TDBGrid* DBGrid1;
  db::Query* ZQuery1;
  db::DataSource* DataSource1;

 protected:
  ui::TEdit* Caixa(const std::string& nome, const std::string& rotulo, int x, int w);
  ui::TColumn* Coluna(const char* campo, const std::string& titulo, int largura);
  void Reabre();
  // The boxes emptied, the list read again and the focus on the first box.
  void Recomeca(std::initializer_list<ui::TEdit*> caixas);
  // The boxes all filled; otherwise the message naming the empty ones.
  bool Preenchidos(std::initializer_list<std::pair<std::string_view, std::string_view>> campos);
  // "Excluir": the row under the cursor deleted by its key `campo` with
  // `apaga`, unless `em_uso` answers why it must stay.
  void ExcluiAtual(const char* campo, std::string (*em_uso)(db::Connection&, int), const std::string& apaga);
  std::string sql_lista_;
};

class TCadBancosForm1 : public RegistroSimples {
 public:
  explicit TCadBancosForm1(TComponent* owner);
  ui::TEdit* Edit2;  // "Banco" (Edit1 is "Cód. Banco")
};

class TCadCreditoDebitoHistoricoForm1 : public RegistroSimples {
 public:
  // tipo "C", "D" or "H".
  TCadCreditoDebitoHistoricoForm1(TComponent* owner, std::string tipo, const std::string& titulo,
                                  const std::string& rotulo);
  ui::TEdit* Edit2;  // "Descrição" (Edit1 is the code)
  const std::string& Tipo() const { return tipo_; }
  int ModoExibicao() const { return modo_; }

 private:
  std::string tipo_;
  int modo_ = 0;
};

class TCadDespesasForm1 : public RegistroSimples {
 public:
  explicit TCadDespesasForm1(TComponent* owner);
};

class TCadReceitasForm1 : public RegistroSimples {
 public:
  explicit TCadReceitasForm1(TComponent* owner);
};

class TCadDepartamentosForm1 : public RegistroSimples {
 public:
  explicit TCadDepartamentosForm1(TComponent* owner);
};

}  // namespace quinvo::finance
