/*
 * Builds the small registry windows of the ledger on one base form: a row of edit boxes, a save
 * button, a grid and a delete button. Each form is wired in its constructor, but its dataset is
 * bound only in OnShow, through Lista and DataSource1, so the button handlers depend on the form
 * having been shown. The datasets belong to the shared data modules, not to the forms, and closing
 * a form closes its list. Saving goes through Append and Post on that list, while deletion removes
 * either the current row or, through ApagaIguais, every row with equal values. The expense,
 * revenue and department forms share one wiring routine driven by a table of settings.
 */
#include "finance/ledger/forms/ledger_registries.h"

#include <cwctype>
#include <functional>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "registries/common/sql_rows.h"

namespace quinvo::finance {

using namespace quinvo::ui;
namespace sql = registries::sql;

namespace {

// The factory passes the owner on to the new form, so whoever asks for the form by this name also
// decides which component owns it.
const core::ModuleRegistration kRegistroBancos{"TCadBancosForm1",
                                               [](TComponent* owner) { return new TCadBancosForm1(owner); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kPreencha = "É necessário preencher todos os campos!";

}  // namespace

std::string TipoCadPlanoContas;

// The system catalogue is asked first, so calling this again on a database that has the table does
// nothing. The name is compared in capitals because Firebird stores unquoted identifiers that way;
// the mixed-case spelling of the CREATE statement would find no row.
void GaranteTabelaDepartamentos(db::Connection& c) {
  if (sql::First(c, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADDEPARTAMENTOS'")) return;
  sql::Run(c, "CREATE TABLE CadDepartamentos (CodDepartamento Integer, Departamento Char(54), IDPK Integer Not Null, "
              "CONSTRAINT PK_CadDepartamentos PRIMARY KEY (IDPK))");
  // Two generators keep the visible department number and the primary key independent of each
  // other. Both must exist before the trigger below is created, since its body refers to them.
  sql::Run(c, "CREATE GENERATOR gen_caddepartamentos_id");
  sql::Run(c, "CREATE GENERATOR gen_caddepartamentos_idpk");
  // Numbers are given only where the insert left them null. The department form fills nothing but
  // the name, so both CodDepartamento and IDPK come from here, while an insert that brings its own
  // code keeps it.
  sql::Run(c,
           "CREATE TRIGGER caddepartamentos_bi FOR CadDepartamentos ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
           "IF (NEW.CodDepartamento IS NULL) THEN NEW.CodDepartamento = GEN_ID(gen_caddepartamentos_id, 1); "
           "IF (NEW.IDPK IS NULL) THEN NEW.IDPK = GEN_ID(gen_caddepartamentos_idpk, 1); END");
}

RegistroSimples::RegistroSimples(TComponent* owner, const std::string& nome, const std::string& legenda)
    : TForm(owner, nome, legenda) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(520, 460);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, legenda, 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  ButtonGravar = new TButton(this, "ButtonGravar", Panel1);
  ButtonGravar->SetCaption("Gravar");
  ButtonGravar->SetBounds(410, 24, 100, 28);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 62, 500, 330);
  // A cell typed over is written to its row, as in every data grid.
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgEditing, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ButtonExcluir = new TButton(this, "ButtonExcluir", Panel1);
  ButtonExcluir->SetCaption("Excluir");
  ButtonExcluir->SetBounds(410, 400, 100, 28);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Lista is null until OnShow binds it, and OnShow leaves early when its data module is missing,
  // so the pointer is tested before the close.
  OnClose = [this](TObject*, TCloseAction&) {
    if (Lista) Lista->Close();
  };
}

// The column is returned so that the caller can adjust it further, as the bank form does to centre
// its code column.
TColumn* RegistroSimples::Coluna(const char* campo, const std::string& titulo, int largura) {
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  return c;
}

// The two must point to the same dataset: the grid shows what DataSource1 holds, while the buttons
// append to and delete from Lista.
void RegistroSimples::Liga(db::SqlDataset* lista) {
  Lista = lista;
  DataSource1->SetDataSet(lista);
}

void RegistroSimples::Recomeca(std::initializer_list<TEdit*> caixas) {
  for (TEdit* e : caixas) e->Clear();
  // The size is tested before the first element is read, so an empty list of boxes is accepted.
  // Focus is requested only from a box that can take it.
  if (caixas.size() && (*caixas.begin())->CanFocus()) (*caixas.begin())->SetFocus();
}

// Stops at the first empty box, so several empty boxes give one message. Text made of spaces
// counts as filled, because nothing is trimmed here.
bool RegistroSimples::Preenchidos(std::initializer_list<TEdit*> caixas) {
  for (TEdit* e : caixas)
    if (e->Text().empty()) {
      ShowMessage(kPreencha);
      return false;
    }
  return true;
}

// The order of the tests matters: an unbound list is caught before it is dereferenced, and a
// closed one before it is asked for rows.
bool RegistroSimples::TemLinhas() const { return Lista && Lista->Active() && !Lista->IsEmpty(); }

// Values are bound by position, not by name, so `valores` must follow the order of the
// placeholders in `apaga`. For a bank, valores[0] goes to :CodBanco and valores[1] to :Banco.
void RegistroSimples::ApagaIguais(const std::string& apaga, const std::vector<db::Value>& valores) {
  db::Query& q = *MD->ZQuery1;
  q.Close();
  // The statement has to be assigned before the loop, since the parameters filled there are those
  // of the new text.
  q.SQL = apaga;
  for (size_t i = 0; i < valores.size(); ++i) q.GetParams()[static_cast<int>(i)]->SetValue(valores[i]);
  {
    // The inner block ends the transaction before the list is refreshed. If ExecSQL throws,
    // neither the commit nor the refresh is reached.
    sql::Transaction tr(*MD->ZConnection1);
    q.ExecSQL();
    tr.Commit();
  }
  // ZQuery1 is shared with other forms, so the delete statement is not left behind on it.
  q.SQL.Clear();
  Lista->Refresh();
}

// Places a label at height 8 and its box at height 26 on the same x and width. `legenda` receives
// the label when the caller needs to change its caption later; the chart form uses this because
// its code label starts empty.
TEdit* RegistroSimples::Caixa(const std::string& nome, const std::string& rotulo, int x, int w, TLabel** legenda) {
  auto* l = new TLabel(this, "", Panel1);
  if (legenda) *legenda = l;
  l->SetBounds(x, 8, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(this, nome, Panel1);
  e->SetBounds(x, 26, w, 24);
  e->SetCharCase(ecUpperCase);
  return e;
}

// ---------------------------------------------------------------- banks

TCadBancosForm1::TCadBancosForm1(TComponent* owner) : RegistroSimples(owner, "CadBancosForm1", "Cadastro de Bancos") {
  PanelBlue->SetCaption("   Cadastro de Bancos");
  Edit1 = Caixa("Edit1", "Cód. Banco", 10, 100);
  Edit1->SetMaxLength(8);
  Edit2 = Caixa("Edit2", "Banco", 120, 280);
  Edit2->SetMaxLength(54);
  Coluna("CodBanco", "Cód. Banco", 90)->Alignment = taCenter;
  Coluna("Banco", "BANCO", 360);
  ButtonGravar->OnClick = [this](TObject*) {
    if (!Preenchidos({Edit1, Edit2})) return;
    Lista->Append();
    Lista->FieldByName("CodBanco")->SetAsString(Edit1->Text());
    Lista->FieldByName("Banco")->SetAsString(Edit2->Text());
    Lista->Post();
    Recomeca({Edit1, Edit2});
  };
  // Every account of the same code and name goes; the entries keep their copies.
  ButtonExcluir->OnClick = [this](TObject*) {
    if (!TemLinhas()) return;
    // Both values are read from the current grid row as variants before the delete runs, so the
    // criteria are the stored values and not what stands in the edit boxes.
    ApagaIguais("DELETE FROM CadBancos WHERE CodBanco = :CodBanco AND Banco = :Banco",
                {Lista->FieldByName("CodBanco")->AsVariant(), Lista->FieldByName("Banco")->AsVariant()});
  };
  OnShow = [this](TObject*) {
    if (!MD_Tb_Cad) return;
    Liga(MD_Tb_Cad->ZTbCadBancos);
    Lista->Open();
    Recomeca({Edit1, Edit2});
  };
  Created();
}

// ---------------------------------------------------------------- chart of accounts

TCadCreditoDebitoHistoricoForm1::TCadCreditoDebitoHistoricoForm1(TComponent* owner)
    : RegistroSimples(owner, "CadCreditoDebitoHistoricoForm1", "Cadastro") {
  Edit1 = Caixa("Edit1", "", 10, 110, &LabelCodigo);
  Edit2 = Caixa("Edit2", "Descrição", 130, 270);
  // The display mode is read once, when the form is built. Without a data module or a row it stays
  // 0, and a null also counts as 0. Only the value 1 selects the reduced code; 0, 2 or anything
  // else selects the full one.
  if (MD)
    if (auto r = sql::First(*MD->ZConnection1, "SELECT FIRST 1 ExibirPlanoContasPor FROM Customizacao"))
      modo_ = (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  const bool reduzido = modo_ == 1;
  Coluna(reduzido ? "CodReduzido" : "Codigo", "Código", 120);
  Coluna(reduzido ? "DescCodReduzido" : "Descricao", "Descrição", 340);
  ButtonGravar->OnClick = [this, reduzido](TObject*) {
    if (!Preenchidos({Edit1, Edit2})) return;
    // The duplicate is looked for in the open list, by the kind it lists.
    if (reduzido) {
      // The reduced code is a number, so it is converted before the search and the comparison with
      // the column is numeric. The full code in the other branch is compared as text.
      const int64_t numero = convert::ParseInteger(Edit1->Text());
      if (Lista->Locate("CodReduzido;Tipo", {db::Value(static_cast<long long>(numero)), db::Value(tipo_)})) {
        ShowMessage("Código já existente!");
        return;
      }
      Lista->Append();
      Lista->FieldByName("CodReduzido")->SetAsInteger(numero);
      Lista->FieldByName("DescCodReduzido")->SetAsString(utf8::Left(Edit2->Text(), 54));
    } else {
      if (Lista->Locate("Codigo;Tipo", {db::Value(Edit1->Text()), db::Value(tipo_)})) {
        ShowMessage("Código já existente!");
        return;
      }
      Lista->Append();
      Lista->FieldByName("Codigo")->SetAsString(utf8::Left(Edit1->Text(), 24));
      Lista->FieldByName("Descricao")->SetAsString(utf8::Left(Edit2->Text(), 24));
    }
    // The list is filtered by this column, so a row saved without the kind would be missing the
    // next time the form is opened.
    Lista->FieldByName("Tipo")->SetAsString(tipo_);
    Lista->Post();  // the new row stays at the end of the list until the form opens again
    Recomeca({Edit1, Edit2});
  };
  ButtonExcluir->OnClick = [this](TObject*) {
    if (TemLinhas()) Lista->Delete();
  };
  OnShow = [this, reduzido](TObject*) {
    if (!MD_Tb_Cad) return;
    // The global is copied on each showing, so changing it later does not affect a form already
    // open. Anything other than "D" or "H", including an empty text, is treated as "C".
    tipo_ = TipoCadPlanoContas == "D" ? "D" : TipoCadPlanoContas == "H" ? "H" : "C";
    db::Query& q = *MD_Tb_Cad->ZQyCadCodPlanoContas;
    Liga(&q);
    q.Close();
    // Rows that lack the code of the current mode are left out: a null or zero CodReduzido in the
    // reduced mode, a null or blank Codigo in the full one. An entry having only a full code is
    // therefore invisible in the reduced mode.
    q.SQL = reduzido ? "SELECT * FROM CadCodPlanoContas WHERE Tipo = :Tipo"
                       " AND CodReduzido IS NOT NULL AND CodReduzido <> 0 ORDER BY CodReduzido"
                     : "SELECT * FROM CadCodPlanoContas WHERE Tipo = :Tipo"
                       " AND Codigo IS NOT NULL AND TRIM(Codigo) <> '' ORDER BY Codigo";
    q.ParamByName("Tipo")->SetAsString(tipo_);
    q.Open();
    Recomeca({Edit1, Edit2});
  };
  Created();
}

// ---------------------------------------------------------------- names

namespace {

// What sets the three name registries apart.
struct Nomes {
  // Used only to build the DELETE of "Excluir". It is joined into the statement as it stands, so
  // it has to be a fixed table name; the row's value travels as a parameter.
  const char* tabela;
  const char* coluna;
  const char* titulo;
  const char* lista;     // the list's statement, "" for the table in its stored order
  bool excluir_iguais;   // "Excluir" removes every row of the same name, not only the current one
  bool reler;            // "Gravar" reads the list again in name order
  bool grade_maiusculas; // keys typed in the grid are turned to upper case
  const char* vazio;     // the message of "Gravar" with an empty edit ("" for none)
};

// The dataset comes through a function so that it is looked up at each showing, not when the form
// is built. The handlers copy `n`, because the callers pass a temporary; its pointers must
// therefore refer to string literals or other text that outlives the form.
void MontaNomes(RegistroSimples* f, TEdit* edit, const Nomes& n, std::function<db::SqlDataset*()> componente) {
  TColumn* c = f->DBGrid1->Columns().Add();
  c->FieldName = n.coluna;
  c->Title.Caption = n.titulo;
  c->Width = 460;
  f->ButtonGravar->OnClick = [f, edit, n](TObject*) {
    if (edit->Text().empty()) {
      if (*n.vazio) ShowMessage(n.vazio);
      return;
    }
    f->Lista->Append();
    f->Lista->FieldByName(n.coluna)->SetAsString(utf8::Left(edit->Text(), 54));
    f->Lista->Post();
    edit->Clear();
    if (n.reler) {
      // Closing and opening runs the ordered statement again, which moves the new row from the end
      // of the list to its place by name.
      f->Lista->Close();
      f->Lista->Open();
    }
    if (edit->CanFocus()) edit->SetFocus();
  };
  f->ButtonExcluir->OnClick = [f, n](TObject*) {
    if (!f->TemLinhas()) return;
    // With three rows named "LUZ", the first path deletes all three and the second deletes just
    // the current one.
    if (n.excluir_iguais)
      f->ApagaIguais(std::string("DELETE FROM ") + n.tabela + " WHERE " + n.coluna + " = :Nome",
                     {f->Lista->FieldByName(n.coluna)->AsVariant()});
    else
      f->Lista->Delete();
  };
  if (n.grade_maiusculas)
    f->DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  f->OnShow = [f, edit, n, componente](TObject*) {
    db::SqlDataset* lista = componente();
    if (!lista) return;
    // The same pairing as in Liga, written out because that method is protected and this is a free
    // function.
    f->DataSource1->SetDataSet(lista);
    f->Lista = lista;
    lista->Close();
    // The cast separates queries from tables: only a query takes a statement. The list was closed
    // just above, so the text changes while no rows are open.
    if (auto* q = dynamic_cast<db::Query*>(lista); q && *n.lista) q->SQL = n.lista;
    lista->Open();
    edit->Clear();
    if (edit->CanFocus()) edit->SetFocus();
  };
}

}  // namespace

TCadDespesasForm1::TCadDespesasForm1(TComponent* owner)
    : RegistroSimples(owner, "CadDespesasForm1", "Cadastro de Despesas") {
  Edit1 = Caixa("Edit1", "Nome da Despesa", 10, 390);
  // Saving an expense does not reread the list, so a new name stays where it was appended until
  // the form is shown again. Deleting removes every expense of that name.
  MontaNomes(this, Edit1,
             {"CadDespesas", "Despesa", "Despesa", "SELECT * FROM CadDespesas ORDER BY Despesa", true, false, true, ""},
             [] { return MD ? MD->ZQyCadDespesas : nullptr; });
  Created();
}

TCadReceitasForm1::TCadReceitasForm1(TComponent* owner)
    : RegistroSimples(owner, "CadReceitasForm1", "Cadastro de Receitas") {
  Edit1 = Caixa("Edit1", "Nome da Receita", 10, 390);
  // The opposite choices to the expense form: saving rereads the list in name order, and deleting
  // takes only the current row, so other revenues of the same name remain.
  MontaNomes(this, Edit1,
             {"CadReceitas", "Receita", " Receita ", "SELECT * FROM CadReceitas ORDER BY Receita", false, true, true, ""},
             [] { return MD ? MD->ZQyCadReceitas : nullptr; });
  Created();
}

TCadDepartamentosForm1::TCadDepartamentosForm1(TComponent* owner)
    : RegistroSimples(owner, "CadDepartamentosForm1", "Cadastro de Departamentos") {
  Edit1 = Caixa("Edit1", "Departamento", 10, 390);
  // The table has to exist before OnShow opens it, so it is created here, while the form is still
  // being built.
  if (MD) GaranteTabelaDepartamentos(*MD->ZConnection1);
  MontaNomes(this, Edit1,
             {"CadDepartamentos", "Departamento", "Departamento", "", true, false, false, "É necessário preencher o departamento!"},
             [] { return MD_Tb_Cad ? MD_Tb_Cad->ZTbCadDepartamentos : nullptr; });
  Created();
}

}  // namespace quinvo::finance
