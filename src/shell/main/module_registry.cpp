/*
 * Turns a class name into a window: the registered factory makes the form, and without one a small
 * notice window with an OK button takes its place. Each outcome raises its own figure in one
 * shared count, which callers can read before and after an opening.
 */
#include "shell/main/module_registry.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::shell {

using namespace quinvo::ui;

namespace {

ModulosCriados& Contagem() {
  static ModulosCriados c;
  return c;
}

}  // namespace

// Returns a copy, so a reading taken before a module opens keeps its figures for SoAvisoDesde to
// compare with later ones.
ModulosCriados ContagemModulos() { return Contagem(); }

TForm* CriaModulo(std::string_view classe, const std::string& legenda, TComponent* owner) {
  if (FabricaModulo fabrica = core::FabricaDoModulo(classe)) {
    TForm* f = fabrica(owner);
    // Counted only after the factory returns, so one that throws leaves the figure as it was.
    ++Contagem().formularios;
    return f;
  }
  ++Contagem().avisos;
  return new TModuloIndisponivelForm1(owner, legenda);
}

TModuloIndisponivelForm1::TModuloIndisponivelForm1(TComponent* owner, const std::string& legenda,
                                                   const std::string& mensagem)
    : TForm(owner, "ModuloIndisponivelForm1", legenda) {
  SetGlobal(ModuloIndisponivelForm1);
  ModuloIndisponivelForm1 = this;
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(520, 200);
  SetColor(clBlack);
  // With the black form colour, this leaves a one-pixel dark border around the aligned panels.
  SetPadding(1);
  const TColor azul = RGB(0, 87, 219);
  core::TitleBar bar = core::CriaBarraTitulo(this, this, legenda, 30, azul);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelBotton = new TPanel(this, "PanelBotton");
  PanelBotton->SetHeight(3);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(azul);
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetAutoSize(false);
  Label1->SetAlignment(taCenter);
  Label1->SetLayout(tlCenter);
  Label1->SetBounds(12, 18, 494, 28);
  Label1->Font().SetName("Tahoma").SetHeight(-16).SetStyle({fsBold}).SetColor(RGB(0, 0, 128));
  Label1->SetCaption(legenda);
  Label2 = new TLabel(this, "Label2", Panel1);
  Label2->SetAutoSize(false);
  Label2->SetAlignment(taCenter);
  Label2->SetLayout(tlCenter);
  Label2->SetBounds(12, 54, 494, 28);
  Label2->Font().SetName("Tahoma").SetHeight(-14).SetColor(clBlack);
  Label2->SetCaption(mensagem);
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  BitBtn1->SetBounds(205, 106, 110, 32);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetModalResult(mrOk);
  // Default answers Enter and Cancel answers Esc, so both keys close the notice with mrOk.
  BitBtn1->SetDefault(true);
  BitBtn1->SetCancel(true);
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

}  // namespace quinvo::shell
