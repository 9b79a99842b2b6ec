/*
 * Builds a small window with one edit and an OK button, and registers it so that it can be created
 * by its class name. All its behaviour is set in the constructor, and the typed code stays in
 * Edit1 without being looked up here.
 */
#include "products/groups/localizar_grupos_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::products {

using namespace quinvo::ui;

namespace {

const core::ModuleRegistration kLocalizar{
    "TLocalizarGruposForm1", [](TComponent* owner) -> TForm* { return new TLocalizarGruposForm1(owner); }};

}  // namespace

TLocalizarGruposForm1::TLocalizarGruposForm1(TComponent* owner)
    : TForm(owner, "LocalizarGruposForm1", "Localiza um Grupo") {
  SetGlobal(LocalizarGruposForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(300, 130);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Localiza um Grupo", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  // Panel and label are locals because nothing uses them later; the form passed as `this` is their
  // owner.
  auto* fundo = new TPanel(this, "Panel1");
  fundo->SetAlign(alClient);
  fundo->SetColor(RGB(249, 249, 249));
  auto* rotulo = new TLabel(this, "Label1", fundo);
  rotulo->SetBounds(16, 14, 120, 18);
  rotulo->SetCaption("Cód. Grupo");
  Edit1 = new TEdit(this, "Edit1", fundo);
  Edit1->SetBounds(16, 34, 266, 24);
  Edit1->SetCharCase(ecUpperCase);
  BitBtn1 = new TBitBtn(this, "BitBtn1", fundo);
  BitBtn1->SetBounds(192, 66, 90, 28);
  BitBtn1->SetCaption("OK");
  // Stores no result and checks nothing, so Edit1 may be empty afterwards.
  BitBtn1->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::products
