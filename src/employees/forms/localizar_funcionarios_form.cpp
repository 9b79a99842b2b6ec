/*
 * Holds two employee forms: a search by name or code, and the editor of the seven event codes. The
 * search fills a query supplied by the caller, or the shared one of MD, and leaves it open on
 * closing, so the row selected in the grid is the query's current row. The event form loads the
 * codes on show and writes them back as one set. It works on the registry form's connection when
 * that form exists, otherwise on the one of MD.
 */
#include "employees/forms/localizar_funcionarios_form.h"

#include <climits>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/text/text_routines.h"
#include "employees/data/employee_store.h"
#include "employees/forms/cad_funcionarios_form.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"

namespace quinvo::employees {

using namespace quinvo::ui;

namespace {
// Registers the event form under its class name during static initialization, with a function that
// creates it for a given owner.
const core::ModuleRegistration kEventos{"TCadFuncionariosEventosForm1",
                                        [](TComponent* owner) { return new TCadFuncionariosEventosForm1(owner); }};
}  // namespace

// The query is borrowed: its previous SQL and rows are replaced by the search. q_ is null when
// neither a caller's query nor MD exists, and the handlers test for that.
TLocalizarFuncionariosForm1::TLocalizarFuncionariosForm1(TComponent* owner, db::Query* resultado)
    : TForm(owner, "LocalizarFuncionariosForm1", "Localizar Funcionários"),
      q_(resultado ? resultado : (MD ? MD->ZQuery1 : nullptr)) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(560, 420);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, "   Localizar Funcionários", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  auto* g = new TGroupBox(this, "GroupBox1", corpo);
  g->SetBounds(8, 4, 542, 340);
  g->SetCaption("PESQUISAR");
  auto* l = new TLabel(this, "Label1", g);
  l->SetBounds(8, 18, 200, 16);
  l->SetCaption("Funcionário");
  Edit1 = new TEdit(this, "Edit1", g);
  Edit1->SetBounds(8, 34, 524, 22);
  Edit1->SetCharCase(ecUpperCase);
  auto* ds = new TDataSource(this, "DataSource1");
  ds->SetDataSet(q_);
  DBGrid1 = new TDBGrid(this, "DBGrid1", g);
  DBGrid1->SetBounds(8, 62, 524, 270);
  DBGrid1->SetDataSource(ds);
  DBGrid1->SetOptions({dgTitles, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  TColumn* c = DBGrid1->Columns().Add();
  c->FieldName = "NOME";
  c->Title.Caption = " Nome ";
  c->Width = 500;
  // Every cell on the theme's pale blue, the selected row in bold.
  PaintLookupGrid(DBGrid1, core::AjustaCorTema(16382190));
  BitBtn2 = new TButton(this, "BitBtn2", corpo);
  BitBtn2->SetBounds(450, 352, 100, 30);
  BitBtn2->SetCaption("OK");
  BitBtn2->OnClick = [this](TObject* sender) { Sair1Click(sender); };
  // Searches on each key release, so the grid follows the typing.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { Pesquisa(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // Drops rows left by an earlier use of the same query, so the grid opens empty.
    if (q_) q_->Close();
    Edit1->SetText("");
    if (Edit1->CanFocus()) Edit1->SetFocus();
  };
  Created();
}

void TLocalizarFuncionariosForm1::Sair1Click(TObject*) { Close(); }

// Text with letters searches the name, anything else the code. Empty text returns before the query
// is touched, so the last rows stay in the grid.
void TLocalizarFuncionariosForm1::Pesquisa() {
  if (!q_) return;
  const std::string t = Edit1->Text();
  if (t.empty()) return;
  try {
    q_->Close();
    q_->SQL.Clear();
    if (!NaoContemLetras(t)) {
      // The employees have no trade name: the name alone is searched.
      q_->SQL.Add("SELECT * FROM CadFuncionarios WHERE Nome LIKE :P1 OR Nome LIKE :P2");
      // Typing "ANA" gives "ANA%" and "%ANA%": the second pattern also finds "MARIANA", where the
      // text is not at the start.
      q_->ParamByName("P1")->SetValue(t + "%");
      q_->ParamByName("P2")->SetValue("%" + t + "%");
    } else {
      auto cod = convert::TryParseInteger(text::Trim(t));
      // The range is tested before the cast to int, which could otherwise turn a large number into
      // another employee's code: 3000000000 exceeds INT_MAX and stops here. The query is already
      // closed, so the grid is left empty.
      if (!cod || *cod < INT_MIN || *cod > INT_MAX) return;
      q_->SQL.Add("SELECT * FROM CadFuncionarios WHERE CodFuncionario = :Par0");
      q_->ParamByName("Par0")->SetValue(static_cast<int>(*cod));
    }
    q_->Open();
  } catch (const db::DbError&) {
    // A database error shows no message, as it would interrupt the typing; the grid goes empty and
    // the next key searches again.
    q_->Close();
  }
}

TCadFuncionariosEventosForm1::TCadFuncionariosEventosForm1(TComponent* owner)
    : TForm(owner, "CadFuncionariosEventosForm1", "Cadastro de Eventos") {
  SetBorderStyle(bsNone);
  SetClientSize(520, 400);
  PanelBlue = new TPanel(this, "PanelBlue");
  PanelBlue->SetAlign(alTop);
  PanelBlue->SetHeight(22);
  PanelBlue->SetCaption("   Cadastro Códigos de Eventos");
  PanelBlue->SetColor(RGB(52, 135, 255));
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  // The position of a caption is the position of its code in CodigosEventos, for loading and
  // saving alike. Reordering the captions alone would put codes under the wrong event.
  const char* legendas[] = {"Falta Injustificada", "Falta Justificada",    "Suspensão do Trabalho", "Atraso Justificado",
                            "Atraso Injustificado", "Hora Extra",          "Trabalho Normal"};
  // Rows are 40 pixels apart: the last, with i = 6, has its box at 250 and ends at 272, above the
  // button at 300. The loops below index Edits by the size of CodigosEventos, so there must be at
  // least that many boxes.
  for (int i = 0; i < 7; ++i) {
    auto* l = new TLabel(this, "Label" + std::to_string(i + 1), corpo);
    l->SetBounds(16, 14 + i * 40, 200, 16);
    l->SetCaption(legendas[i]);
    auto* e = new TEdit(this, "Edit" + std::to_string(i + 1), corpo);
    e->SetBounds(220, 10 + i * 40, 160, 22);
    e->SetCharCase(ecUpperCase);
    e->SetMaxLength(16);
    Edits.push_back(e);
  }
  SpeedButton1 = new TButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(220, 300, 160, 32);
  SpeedButton1->SetCaption("Gravar");
  auto conexao = []() -> db::Connection* { return MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr; };
  SpeedButton1->OnClick = [this, conexao](TObject*) {
    // Chosen at the click, not when the form is built, because the registry form may be opened or
    // closed in between.
    db::Connection* c = CadFuncionarios1Form1 ? &CadFuncionarios1Form1->Conexao() : conexao();
    if (!c) return;
    CodigosEventos codigos;
    for (std::size_t i = 0; i < codigos.size(); ++i) codigos[i] = Edits[i]->Text();
    try {
      GravaEventos(*c, codigos);
    } catch (const Exception& e) {
      // After a failed store the typed codes remain in the boxes for another try.
      ShowMessage(e.what());
      return;
    }
    if (Edits[0]->CanFocus()) Edits[0]->SetFocus();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this, conexao](TObject*) {
    SetWindowState(wsNormal);
    db::Connection* c = CadFuncionarios1Form1 ? &CadFuncionarios1Form1->Conexao() : conexao();
    // Without a connection the boxes keep what they hold.
    if (!c) return;
    const CodigosEventos codigos = LeEventos(*c);
    for (std::size_t i = 0; i < codigos.size(); ++i) Edits[i]->SetText(codigos[i]);
    if (Edits[0]->CanFocus()) Edits[0]->SetFocus();
  };
  Created();
}

}  // namespace quinvo::employees
