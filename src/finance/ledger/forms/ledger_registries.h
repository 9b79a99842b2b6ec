#pragma once
// The registries behind the ledger: bank accounts, the chart of accounts
// (credit, debit and history kinds), expense and revenue names and the
// departments. Deletions ask nothing; the entries keep their own copies of
// what a deleted row held.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::finance {

// The kind of chart entry ("C", "D" or "H") the chart registry lists and
// adds; its caller sets it before showing the registry.
extern std::string TipoCadPlanoContas;
// Creates the department table (with its numbering) when the database lacks it.
void GaranteTabelaDepartamentos(db::Connection& c);

class RegistroSimples : public ui::TForm {
 public:
  RegistroSimples(TComponent* owner, const std::string& nome, const std::string& legenda);
  ui::TPanel *PanelBlue, *PanelClose, *Panel1;
  ui::TEdit* Edit1;
  ui::TButton *ButtonGravar, *ButtonExcluir;
  ui::TDBGrid* DBGrid1;
  db::DataSource* DataSource1;
  // The shared list component the grid shows (bound on show, closed on close).
  db::SqlDataset* Lista = nullptr;

  bool TemLinhas() const;
  // Runs the delete `apaga` with `valores` as its parameters on the shared
  // query of the data module, then refreshes the list.
  void ApagaIguais(const std::string& apaga, const std::vector<db::Value>& valores);

 protected:
  ui::TEdit* Caixa(const std::string& nome, const std::string& rotulo, int x, int w,
                   ui::TLabel** legenda = nullptr);
  ui::TColumn* Coluna(const char* campo, const std::string& titulo, int largura);
  void Liga(db::SqlDataset* lista);
  // The boxes emptied and the focus on the first box.
  void Recomeca(std::initializer_list<ui::TEdit*> caixas);
  // Every box filled; otherwise "É necessário preencher todos os campos!".
  bool Preenchidos(std::initializer_list<ui::TEdit*> caixas);
};

class TCadBancosForm1 : public RegistroSimples {
 public:
  explicit TCadBancosForm1(TComponent* owner);
  ui::TEdit* Edit2;  // "Banco" (Edit1 is "Cód. Banco")
};

class TCadCreditoDebitoHistoricoForm1 : public RegistroSimples {
 public:
  // The caller sets TipoCadPlanoContas, the header text and the code label.
  explicit TCadCreditoDebitoHistoricoForm1(TComponent* owner);
  ui::TEdit* Edit2;  // "Descrição" (Edit1 is the code)
  ui::TLabel* LabelCodigo = nullptr;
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
