/*
 * Builds two small borderless forms entirely in code, one offering two options and one picking a
 * company from the shared company table. Both are registered under their class names and created
 * through the lambdas given there. Each constructor lays out the controls, attaches the handlers
 * and calls Created last. The OK buttons merely close the form, so the choice stays in its
 * controls for the caller to read.
 */
#include "registries/company_use/company_use.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

constexpr TColor kAzul = RGB(52, 135, 255);

// The panels are passed as references to pointers, so the form's own PanelBlue and PanelClose
// members get filled.
void BarraTitulo(TForm* f, const std::string& titulo, TPanel*& azul, TPanel*& fechar) {
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, kAzul, false);
  azul = bar.PanelBlue;
  fechar = bar.PanelClose;
}

// Looks the module up on each call. It must therefore exist when the company form is shown or
// clicked, but not yet when it is constructed.
db::Dataset& Empresas() { return *MD_Tb_Cad->ZTbCadEmpresas1; }

// F6 of the main window opens both forms by class name.
const core::ModuleRegistration kMenu{"TMenuEmpresaForm1",
                                     [](TComponent* owner) -> TForm* { return new TMenuEmpresaForm1(owner); }};
const core::ModuleRegistration kUso{"TCadEmpresasUsoForm1",
                                    [](TComponent* owner) -> TForm* { return new TCadEmpresasUsoForm1(owner); }};

}  // namespace

TMenuEmpresaForm1::TMenuEmpresaForm1(TComponent* owner) : TForm(owner, "MenuEmpresaForm1", "Menu Empresa") {
  SetGlobal(MenuEmpresaForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(320, 170);
  SetColor(clBlack);
  SetPadding(1);
  BarraTitulo(this, "Emitente", PanelBlue, PanelClose);
  auto* fundo = new TPanel(this, "Panel1");
  fundo->SetAlign(alClient);
  fundo->SetColor(RGB(249, 249, 249));
  GroupBox1 = new TGroupBox(this, "GroupBox1", fundo);
  GroupBox1->SetBounds(8, 6, 302, 84);
  GroupBox1->SetCaption("SELECIONE UMA OPÇÃO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(12, 22, 270, 22);
  RadioButton1->SetCaption("Cadastro de Emitente");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(12, 50, 270, 22);
  RadioButton2->SetCaption("Trocar Emitente em uso");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetBounds(210, 100, 100, 30);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  // Runs at each showing, so an earlier choice never carries over. OK does not check for one, so
  // the form can close with neither option selected.
  OnShow = [this](TObject*) {
    RadioButton1->SetChecked(false);
    RadioButton2->SetChecked(false);
    if (GroupBox1->CanFocus()) GroupBox1->SetFocus();
  };
  Created();
}

TCadEmpresasUsoForm1::TCadEmpresasUsoForm1(TComponent* owner)
    : TForm(owner, "CadEmpresasUsoForm1", "Selecionar Empresa") {
  SetGlobal(CadEmpresasUsoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(420, 140);
  SetColor(clBlack);
  SetPadding(1);
  BarraTitulo(this, "Selecionar Emitente", PanelBlue, PanelClose);
  auto* fundo = new TPanel(this, "Panel1");
  fundo->SetAlign(alClient);
  fundo->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", fundo);
  Label1->SetBounds(8, 10, 200, 16);
  Label1->SetCaption("Emitente");
  DataSource1 = new TDataSource(this, "DataSource1");
  DBLookupComboBox1 = new TDBLookupComboBox(this, "DBLookupComboBox1", fundo);
  DBLookupComboBox1->SetBounds(8, 28, 402, 24);
  DBLookupComboBox1->SetKeyField("CodEmpresa");
  DBLookupComboBox1->SetListField("NomeFantasia");
  WheelMovesFocusedChoice(DBLookupComboBox1);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetBounds(310, 66, 100, 30);
  SpeedButton1->SetCaption("OK");
  SpeedButton1->OnClick = [this](TObject*) { Close(); };
  // Refuses the company in use: with CodEmpresaAtual at 3 and the table on company 3, the message
  // appears and the key is cleared. The test reads the table's current row, so it depends on the
  // list having moved there. An empty key is ignored.
  DBLookupComboBox1->OnClick = [this](TObject*) {
    const db::Value& chave = DBLookupComboBox1->KeyValue();
    if (chave.IsNull() || Empresas().FieldByName("CodEmpresa")->AsInteger() != CodEmpresaAtual) return;
    ShowMessage("Não é possível migrar ou associar os dados da empresa para ela mesmo! Selecione outra empresa.");
    DBLookupComboBox1->SetKeyValue(db::Value());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The table is shared and may already be open. It is attached here, before a key is set,
    // because the key is looked up in this list.
    if (!Empresas().Active()) Empresas().Open();
    DataSource1->SetDataSet(&Empresas());
    DBLookupComboBox1->SetListSource(DataSource1);
    // Only a call from "MP" starts with the table's current row selected; an empty table has no
    // row to offer.
    if (OrigemChamada == "MP" && !Empresas().IsEmpty())
      DBLookupComboBox1->SetKeyValue(Empresas().FieldByName("CodEmpresa")->AsVariant());
    if (DBLookupComboBox1->CanFocus()) DBLookupComboBox1->SetFocus();
  };
  Created();
}

}  // namespace quinvo::registries
