/*
 * Finds carriers while the user types and leaves the result where the caller can read it. Each key
 * released in the box runs the search on the main module's ZQuery1, which the grid shows through
 * DataSource1. "OK" only closes the window, and the query's current row is the answer. Without MD
 * the window opens but searches nothing.
 */
#include "registries/carriers/forms/localizar_transportadoras_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "registries/common/lookup_query.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {
// The incoming-invoice screen opens the lookup by its class name.
const core::ModuleRegistration kRegistro{"TLocalizarTransportadorasForm1",
                                         [](TComponent* o) { return new TLocalizarTransportadorasForm1(o); }};
}  // namespace

// The result opens in the caller's query, so the search needs no form and works on whichever query
// is passed in.
bool LocalizaTransportadoras(db::Query& q, std::string_view texto) {
  return lookup::ByNameOrCode(q, "SELECT * FROM CadTransportadora", "(CodTransportadora)", texto);
}

TLocalizarTransportadorasForm1::TLocalizarTransportadorasForm1(TComponent* owner)
    : TForm(owner, "LocalizarTransportadorasForm1", "Localizar Transportadoras") {
  LocalizarTransportadorasForm1 = this;
  SetGlobal(LocalizarTransportadorasForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(640, 400);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, "Localizar Transportadoras", 25, RGB(52, 135, 255));
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = core::CriaPainelCorpo(this);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 622, 64);
  GroupBox1->SetCaption("PESQUISAR");
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(10, 16, 200, 16);
  Label1->SetCaption("Transportadora");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 34, 600, 22);
  Edit1->SetCharCase(ecUpperCase);
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  DBGrid1->SetBounds(8, 78, 622, 270);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  auto* nome = DBGrid1->Columns().Add();
  nome->FieldName = "NOME";
  nome->Title.Caption = "NOME";
  nome->Width = 420;
  auto* cnpj = DBGrid1->Columns().Add();
  cnpj->FieldName = "CNPJ";
  cnpj->Title.Caption = "CNPJ";
  cnpj->Width = 160;
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(16382190));
  BitBtn2 = new TButton(this, "BitBtn2", Panel1);
  BitBtn2->SetBounds(540, 356, 90, 28);
  BitBtn2->SetCaption("OK");

  // On key up the box already holds the character just typed; on key down the search would run one
  // character behind.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (MD) LocalizaTransportadoras(*MD->ZQuery1, Edit1->Text());
  };
  BitBtn2->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // ZQuery1 is shared, so it is closed at each showing: a result left by an earlier use must not
  // pass for a pick. A caller that finds it inactive afterwards knows that nothing was searched.
  OnShow = [this](TObject*) {
    if (!MD) return;
    DataSource1->SetDataSet(MD->ZQuery1);
    DBGrid1->SetDataSource(DataSource1);
    MD->ZQuery1->Close();
    Edit1->SetText("");
    Edit1->SetFocus();
  };
  // Called last, when the controls and handlers are in place.
  Created();
}

}  // namespace quinvo::registries
