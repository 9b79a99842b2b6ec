/*
 * Builds the client search window and registers it with the module registry. A key released in
 * either search box runs a lookup on MD->ZQuery1, and the grid follows that shared query through
 * DataSource1. Showing the window closes the query and clears both boxes; closing it leaves the
 * query as the last search set it. OK differs from the title bar's close only by setting
 * LocalizacaoConfirmada.
 */
#include "registries/clients/forms/localizar_clientes_form.h"

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "registries/clients/data/client_lookup.h"

namespace quinvo::registries {

using namespace quinvo::ui;

TLocalizarClientesForm1::TLocalizarClientesForm1(TComponent* owner)
    : TForm(owner, "LocalizarClientesForm1", "Localiza um Cliente") {
  LocalizarClientesForm1 = this;
  SetGlobal(LocalizarClientesForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(760, 420);
  // The window has no system border, so the black form showing through the one-pixel padding draws
  // its frame.
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localiza um Cliente", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  Panel1 = core::CriaPainelCorpo(this);
  GroupBox1 = new TGroupBox(this, "GroupBox1", Panel1);
  GroupBox1->SetBounds(8, 6, 742, 64);
  GroupBox1->SetCaption("PESQUISAR");
  Label1 = new TLabel(this, "Label1", GroupBox1);
  Label1->SetBounds(10, 16, 100, 16);
  Label1->SetCaption("Cliente");
  Edit1 = new TEdit(this, "Edit1", GroupBox1);
  Edit1->SetBounds(10, 34, 480, 22);
  Edit1->SetCharCase(ecUpperCase);
  Label2 = new TLabel(this, "Label2", GroupBox1);
  Label2->SetBounds(500, 16, 100, 16);
  Label2->SetCaption("CNPJ");
  MaskEdit1 = new TMaskEdit(this, "MaskEdit1", GroupBox1);
  MaskEdit1->SetBounds(500, 34, 230, 22);
  MaskEdit1->SetEditMask("!>AA.AAA.AAA/AAAA-00;1;_");
  DataSource1 = new db::DataSource(this, "DataSource1");
  DBGrid1 = new TDBGrid(this, "DBGrid1", Panel1);
  // Below the title bar the body is 393 pixels high: the grid and the OK
  // button fit in it.
  DBGrid1->SetBounds(8, 78, 742, 272);
  DBGrid1->SetOptions({dgTitles, dgColumnResize, dgColLines, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
  ui::PaintLookupGrid(DBGrid1, core::AjustaCorTema(16382190));
  // No columns of its own: the grid shows the result's columns, in the
  // order of the search, under their field names.
  BitBtn2 = new TButton(this, "BitBtn2", Panel1);
  BitBtn2->SetBounds(660, 357, 90, 28);
  BitBtn2->SetCaption("OK");

  // Typing in one box empties the other.
  Edit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    // A key released in an empty name box, such as the Tab that moved the focus there, must not
    // wipe the CNPJ or replace the list.
    if (Edit1->Text().empty()) return;
    if (!MaskEdit1->Text().empty()) MaskEdit1->SetText("");
    LocalizaClientesPorNome(*MD->ZQuery1, Edit1->Text());
  };
  MaskEdit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) {
    if (!Edit1->Text().empty()) Edit1->SetText("");
    LocalizaClientesPorCNPJ(*MD->ZQuery1, MaskEdit1->Text());
  };
  BitBtn2->OnClick = [this](TObject*) {
    // Nothing here sets this global back to 0, so a caller that relies on it has to clear it
    // before opening the search.
    LocalizacaoConfirmada = 1;
    Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (!MD) return;
    // Closed before the grid is linked to it, so that rows left by another user of the shared
    // query do not appear as a result.
    MD->ZQuery1->Close();
    DataSource1->SetDataSet(MD->ZQuery1);
    DBGrid1->SetDataSource(DataSource1);
    Edit1->SetText("");
    MaskEdit1->SetText("");
    Edit1->SetFocus();
  };
  Created();
}

namespace {
// Other features open the search by its class name.
const core::ModuleRegistration kRegistro{"TLocalizarClientesForm1",
                                         [](TComponent* o) { return new TLocalizarClientesForm1(o); }};
}  // namespace

}  // namespace quinvo::registries
