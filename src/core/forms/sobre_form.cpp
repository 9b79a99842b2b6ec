/*
 * Lays out the about box in its constructor: a title bar, a bottom strip and a framed panel with
 * three centred labels. The form is registered under its class name with a function that creates
 * it. The version line stays empty while building and is filled at each show.
 */
#include "core/forms/sobre_form.h"

#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/machine.h"
#include "platform/base/datetime.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

// Constructed with the program's static objects; the lambda makes a form only when it is called,
// so no window exists yet at that point.
const ModuleRegistration kRegistro{"TSobreForm1", [](TComponent* owner) { return new TSobreForm1(owner); }};

}  // namespace

TSobreForm1::TSobreForm1(TComponent* owner) : TForm(owner, "SobreForm1", "Sobre o QUINV") {
  SetGlobal(SobreForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(500, 213);
  SetColor(clBlack);
  SetPadding(1);
  const TColor title = RGB(52, 135, 255);
  TitleBar bar = CriaBarraTitulo(this, this, "Sobre o Sistema QUINV", 25, title);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelBlue->Font().SetName("Tahoma").SetHeight(-14);
  PanelBotton = new TPanel(this, "PanelBotton");
  PanelBotton->SetHeight(3);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(title);
  Panel1 = new TPanel(this, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  Bevel1 = new TBevel(this, "Bevel1", Panel1);
  Bevel1->SetBounds(8, 8, 482, 168);
  auto label = [this](const char* name, int top, int height, const std::string& caption) {
    auto* l = new TLabel(this, name, Panel1);
    // Autosizing would fit the label to its caption and leave no room to centre in; Label2 even
    // starts with an empty one.
    l->SetAutoSize(false);
    l->SetAlignment(taCenter);
    l->SetLayout(tlCenter);
    l->SetBounds(12, top, 474, height);
    l->Font().SetName("Tahoma").SetHeight(-14).SetColor(clBlack);
    l->SetCaption(caption);
    return l;
  };
  Label1 = label("Label1", 20, 24, "QUINV - Sistema de Gestão Empresarial");
  Label2 = label("Label2", 52, 64, "");
  Label2->SetWordWrap(true);
  Label3 = label("Label3", 128, 24, "Todos os direitos reservados.");
  // Both hover colours go through AjustaCorTema because they are set after the theme was applied
  // to the form; a raw RGB would bypass it.
  PanelClose->OnMouseMove = [this](TObject*, TShiftState, int, int) {
    PanelClose->SetColor(AjustaCorTema(RGB(185, 28, 28)));
  };
  PanelClose->OnMouseLeave = [this](TObject*) { PanelClose->SetColor(AjustaCorTema(RGB(52, 135, 255))); };
  OnCreate = [this](TObject*) { AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    // The version the program reports everywhere, and the year of the
    // program's clock.
    Label2->SetCaption("Versão " + VersaoPrograma() + "\nQuinvo Sistemas © " + std::to_string(Date::Today().year));
  };
  Created();
}

}  // namespace quinvo::core
