#include "finance/ledger/forms/ledger_registries.h"

#include <cwctype>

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

const core::ModuleRegistration kRegistroBancos{"TCadBancosForm1",
                                               [](TComponent* owner) { return new TCadBancosForm1(owner); }};

constexpr TColor kAzul = RGB(52, 135, 255);
constexpr const char* kPreencha = "É necessário preencher todos os campos!";

int Chave(db::Query* q, const char* campo) { return q->FieldByName(campo)->AsInteger(); }

}  // namespace

std::string BancoEmUso(db::Connection& c, int num_banco) {
  for (const char* t : {"ContaCorrente", "ContaCorrenteFut"})
    if (sql::First(c, std::string("SELECT FIRST 1 1 FROM ") + t + " WHERE NumBanco = ?", {num_banco}))
      return "Este banco possui lançamentos em conta corrente e não pode ser excluído!";
  return {};
}

std::string PlanoEmUso(db::Connection& c, int idpc) {
  for (const char* t : {"ContaCorrente", "ContaCorrenteFut"})
    if (sql::First(c, std::string("SELECT FIRST 1 1 FROM ") + t + " WHERE IdPC = ?", {idpc}))
      return "Este plano de contas possui lançamentos em conta corrente e não pode ser excluído!";
  return {};
}

void GaranteTabelaDepartamentos(db::Connection& c) {
  if (sql::First(c, "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CADDEPARTAMENTOS'")) return;
  sql::Run(c, "CREATE TABLE CadDepartamentos (CodDepartamento Integer, Departamento Char(54), IDPK Integer Not Null, "
              "CONSTRAINT PK_CadDepartamentos PRIMARY KEY (IDPK))");
  sql::Run(c, "CREATE GENERATOR gen_caddepartamentos_id");
  sql::Run(c, "CREATE GENERATOR gen_caddepartamentos_idpk");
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
  ZQuery1 = new db::Query(this, "ZQuery1");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DataSource1->SetDataSet(ZQuery1);
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(10, 62, 500, 330);
  // A cell typed over is written to its row, as in every data grid.
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgEditing, dgAlwaysShowSelection});
  DBGrid1->SetDataSource(DataSource1);
  ButtonExcluir = new TButton(this, "ButtonExcluir", Panel1);
  ButtonExcluir->SetCaption("Excluir");
  ButtonExcluir->SetBounds(410, 400, 100, 28);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnClose = [this](TObject*, TCloseAction&) { ZQuery1->Close(); };
}

TColumn* RegistroSimples::Coluna(const char* campo, const std::string& titulo, int largura) {
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  return c;
}

void RegistroSimples::Recomeca(std::initializer_list<TEdit*> caixas) {
  for (TEdit* e : caixas) e->Clear();
  Reabre();
  if (caixas.size() && (*caixas.begin())->CanFocus()) (*caixas.begin())->SetFocus();
}

bool RegistroSimples::Preenchidos(std::initializer_list<std::pair<std::string_view, std::string_view>> campos) {
  for (const auto& campo : campos)
    if (text::Trim(campo.first).empty()) {
      ShowMessage(kPreencha);
      return false;
    }
  return true;
}

void RegistroSimples::ExcluiAtual(const char* campo, std::string (*em_uso)(db::Connection&, int),
                                  const std::string& apaga) {
  if (!ZQuery1->Active() || ZQuery1->IsEmpty()) return;
  const int chave = Chave(ZQuery1, campo);
  if (const std::string uso = em_uso(*MD->ZConnection1, chave); !uso.empty()) {
    ShowMessage(uso);
    return;
  }
  sql::Transaction tr(*MD->ZConnection1);
  sql::Run(*MD->ZConnection1, apaga, {chave});
  tr.Commit();
  Reabre();
}

TEdit* RegistroSimples::Caixa(const std::string& nome, const std::string& rotulo, int x, int w) {
  auto* l = new TLabel(this, "", Panel1);
  l->SetBounds(x, 8, w, 16);
  l->SetCaption(rotulo);
  auto* e = new TEdit(this, nome, Panel1);
  e->SetBounds(x, 26, w, 24);
  e->SetCharCase(ecUpperCase);
  return e;
}

void RegistroSimples::Reabre() {
  ZQuery1->Close();
  if (MD) ZQuery1->SetConnection(MD->ZConnection1);
  ZQuery1->SQL = sql_lista_;
  ZQuery1->Open();
}

// ---------------------------------------------------------------- banks

TCadBancosForm1::TCadBancosForm1(TComponent* owner) : RegistroSimples(owner, "CadBancosForm1", "Cadastro de Bancos") {
  Edit1 = Caixa("Edit1", "Cód. Banco", 10, 100);
  Edit1->SetMaxLength(8);
  Edit2 = Caixa("Edit2", "Banco", 120, 280);
  Edit2->SetMaxLength(54);
  Coluna("CodBanco", "Cód. Banco", 90)->Alignment = taCenter;
  Coluna("Banco", "BANCO", 360);
  sql_lista_ = "SELECT IDPK, NumBanco, CodBanco, Banco FROM CadBancos ORDER BY NumBanco";
  ButtonGravar->OnClick = [this](TObject*) {
    const std::string codigo = text::Trim(Edit1->Text()), nome = text::Trim(Edit2->Text());
    if (!Preenchidos({{codigo, "Cód. Banco"}, {nome, "Banco"}})) return;
    sql::Transaction tr(*MD->ZConnection1);
    sql::Run(*MD->ZConnection1, "INSERT INTO CadBancos (CodBanco, Banco) VALUES (?, ?)", {codigo, nome});
    tr.Commit();
    Recomeca({Edit1, Edit2});
  };
  ButtonExcluir->OnClick = [this](TObject*) {
    ExcluiAtual("NumBanco", BancoEmUso, "DELETE FROM CadBancos WHERE NumBanco = ?");
  };
  OnShow = [this](TObject*) { Recomeca({Edit1, Edit2}); };
  OnClose = [this](TObject*, TCloseAction&) {
    ZQuery1->Close();
    if (MD_Tb_Cad) MD_Tb_Cad->ZTbCadBancos->Close();
  };
  Created();
}

// ---------------------------------------------------------------- chart of accounts

TCadCreditoDebitoHistoricoForm1::TCadCreditoDebitoHistoricoForm1(TComponent* owner, std::string tipo,
                                                                 const std::string& titulo, const std::string& rotulo)
    : RegistroSimples(owner, "CadCreditoDebitoHistoricoForm1", "Cadastro"), tipo_(std::move(tipo)) {
  PanelBlue->SetCaption(titulo);
  Edit1 = Caixa("Edit1", rotulo, 10, 110);
  Edit2 = Caixa("Edit2", "Descrição", 130, 270);
  if (MD)
    if (auto r = sql::First(*MD->ZConnection1, "SELECT FIRST 1 ExibirPlanoContasPor FROM Customizacao"))
      modo_ = (*r)[0].IsNull() ? 0 : sql::Int((*r)[0]);
  const bool reduzido = modo_ == 1;
  Coluna(reduzido ? "CodReduzido" : "Codigo", "Código", 120);
  Coluna(reduzido ? "DescCodReduzido" : "Descricao", "Descrição", 340);
  const std::string tipo_sql = "'" + std::string(tipo_ == "D" ? "D" : tipo_ == "H" ? "H" : "C") + "'";
  sql_lista_ = reduzido ? "SELECT * FROM CadCodPlanoContas WHERE Tipo = " + tipo_sql +
                              " AND CodReduzido IS NOT NULL AND CodReduzido <> 0 ORDER BY CodReduzido"
                        : "SELECT * FROM CadCodPlanoContas WHERE Tipo = " + tipo_sql +
                              " AND Codigo IS NOT NULL AND TRIM(Codigo) <> '' ORDER BY Codigo";
  ButtonGravar->OnClick = [this, reduzido, rotulo](TObject*) {
    const std::string codigo = text::Trim(Edit1->Text()), descricao = text::Trim(Edit2->Text());
    if (!Preenchidos({{codigo, rotulo}, {descricao, "Descrição"}})) return;
    db::Connection& c = *MD->ZConnection1;
    if (reduzido) {
      const auto numero = convert::TryParseInteger(codigo);
      if (!numero) {
        ShowMessage("O código reduzido deve ser um número inteiro!");
        return;
      }
      // Only the listed entries count: the list leaves out the reduced code 0.
      if (sql::First(c, "SELECT 1 FROM CadCodPlanoContas WHERE CodReduzido = ? AND CodReduzido <> 0 AND Tipo = ?",
                     {static_cast<int64_t>(*numero), tipo_})) {
        ShowMessage("Código já existente!");
        return;
      }
      sql::Transaction tr(c);
      sql::Run(c, "INSERT INTO CadCodPlanoContas (CodReduzido, DescCodReduzido, Tipo) VALUES (?, ?, ?)",
               {static_cast<int64_t>(*numero), utf8::Left(descricao, 54), tipo_});
      tr.Commit();
    } else {
      if (sql::First(c, "SELECT 1 FROM CadCodPlanoContas WHERE Codigo = ? AND Tipo = ?", {codigo, tipo_})) {
        ShowMessage("Código já existente!");
        return;
      }
      sql::Transaction tr(c);
      sql::Run(c, "INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES (?, ?, ?)",
               {utf8::Left(codigo, 24), utf8::Left(descricao, 24), tipo_});
      tr.Commit();
    }
    Recomeca({Edit1, Edit2});
  };
  ButtonExcluir->OnClick = [this](TObject*) {
    ExcluiAtual("IdPC", PlanoEmUso, "DELETE FROM CadCodPlanoContas WHERE IdPC = ?");
  };
  OnShow = [this](TObject*) { Recomeca({Edit1, Edit2}); };
  Created();
}

// ---------------------------------------------------------------- names

namespace {

struct Nomes {
  const char* tabela;
  const char* chave;
  const char* coluna;
  const char* titulo;
  bool excluir_iguais;   // "Excluir" removes every row of the same name, not only the current one
  bool grade_maiusculas; // keys typed in the grid are turned to upper case
};

void MontaNomes(RegistroSimples* f, TEdit* edit, const Nomes& n, const std::string& sql_lista, const char* vazio) {
  TColumn* c = f->DBGrid1->Columns().Add();
  c->FieldName = n.coluna;
  c->Title.Caption = n.titulo;
  c->Width = 460;
  f->ButtonGravar->OnClick = [f, edit, n, vazio](TObject*) {
    const std::string nome = text::Trim(edit->Text());
    if (nome.empty()) {
      if (*vazio) ShowMessage(vazio);
      return;
    }
    sql::Transaction tr(*MD->ZConnection1);
    sql::Run(*MD->ZConnection1, std::string("INSERT INTO ") + n.tabela + " (" + n.coluna + ") VALUES (?)",
             {utf8::Left(nome, 54)});
    tr.Commit();
    edit->Clear();
    f->ZQuery1->Close();
    f->ZQuery1->Open();
    if (edit->CanFocus()) edit->SetFocus();
  };
  f->ButtonExcluir->OnClick = [f, n](TObject*) {
    if (!f->ZQuery1->Active() || f->ZQuery1->IsEmpty()) return;
    const char* campo = n.excluir_iguais ? n.coluna : n.chave;
    const db::Value chave = f->ZQuery1->FieldByName(campo)->AsVariant();
    sql::Transaction tr(*MD->ZConnection1);
    sql::Run(*MD->ZConnection1, std::string("DELETE FROM ") + n.tabela + " WHERE " + campo + " = ?", {chave});
    tr.Commit();
    f->ZQuery1->Close();
    f->ZQuery1->Open();
  };
  if (n.grade_maiusculas)
    f->DBGrid1->OnKeyPress = [](TObject*, wchar_t& k) { k = static_cast<wchar_t>(std::towupper(k)); };
  f->OnShow = [f, edit, sql_lista](TObject*) {
    f->ZQuery1->Close();
    if (MD) f->ZQuery1->SetConnection(MD->ZConnection1);
    f->ZQuery1->SQL = sql_lista;
    f->ZQuery1->Open();
    edit->Clear();
    if (edit->CanFocus()) edit->SetFocus();
  };
}

}  // namespace

TCadDespesasForm1::TCadDespesasForm1(TComponent* owner)
    : RegistroSimples(owner, "CadDespesasForm1", "Cadastro de Despesas") {
  Edit1 = Caixa("Edit1", "Nome da Despesa", 10, 390);
  MontaNomes(this, Edit1, {"CadDespesas", "CodDespesa", "Despesa", "Despesa", true, true},
             "SELECT IDPK, CodDespesa, Despesa FROM CadDespesas ORDER BY Despesa, CodDespesa", "");
  Created();
}

TCadReceitasForm1::TCadReceitasForm1(TComponent* owner)
    : RegistroSimples(owner, "CadReceitasForm1", "Cadastro de Receitas") {
  Edit1 = Caixa("Edit1", "Nome da Receita", 10, 390);
  MontaNomes(this, Edit1, {"CadReceitas", "IDPK", "Receita", " Receita ", false, true},
             "SELECT IDPK, CodReceita, Receita FROM CadReceitas ORDER BY Receita, CodReceita", "");
  Created();
}

TCadDepartamentosForm1::TCadDepartamentosForm1(TComponent* owner)
    : RegistroSimples(owner, "CadDepartamentosForm1", "Cadastro de Departamentos") {
  Edit1 = Caixa("Edit1", "Departamento", 10, 390);
  if (MD) GaranteTabelaDepartamentos(*MD->ZConnection1);
  MontaNomes(this, Edit1, {"CadDepartamentos", "IDPK", "Departamento", "Departamento", true, false},
             "SELECT IDPK, CodDepartamento, Departamento FROM CadDepartamentos ORDER BY IDPK",
             "É necessário preencher o departamento!");
  Created();
}

}  // namespace quinvo::finance
