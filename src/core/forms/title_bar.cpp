#include "core/forms/title_bar.h"

#include "core/forms/theme.h"

namespace quinvo::core {

using namespace quinvo::ui;

TitleBar CriaBarraTitulo(TForm* form, TWinControl* parent, const std::string& caption, int height, TColor color) {
  TitleBar bar;
  bar.PanelBlue = new TPanel(form, "PanelBlue", parent);
  bar.PanelBlue->SetHeight(height);
  bar.PanelBlue->SetAlign(alTop);
  bar.PanelBlue->SetBevelOuter(bvNone);
  bar.PanelBlue->SetAlignment(taLeftJustify);
  // The caption stands after three blanks; a caption written with its three
  // leading blanks already gets no more.
  bar.PanelBlue->SetCaption(caption.starts_with("   ") ? caption : "   " + caption);
  bar.PanelBlue->SetColor(color);
  bar.PanelBlue->Font().SetColor(clWhite).SetStyle({fsBold}).SetHeight(-14);
  // Any button pressed on the bar drags the window.
  bar.PanelBlue->OnMouseDown = [form](TObject*, TMouseButton, TShiftState, int, int) { form->StartMove(); };
  bar.PanelClose = new TPanel(form, "PanelClose", bar.PanelBlue);
  bar.PanelClose->SetWidth(height);
  bar.PanelClose->SetAlign(alRight);
  bar.PanelClose->SetBevelOuter(bvNone);
  bar.PanelClose->SetCaption("X");
  bar.PanelClose->SetColor(color);
  bar.PanelClose->Font().SetColor(clWhite).SetStyle({fsBold}).SetHeight(-19);
  TPanel* close = bar.PanelClose;
  close->OnClick = [form](TObject*) { form->Close(); };
  close->OnMouseMove = [close](TObject*, TShiftState, int, int) { close->SetColor(AjustaCorTema(RGB(185, 28, 28))); };
  close->OnMouseEnter = [close](TObject*) { close->SetColor(AjustaCorTema(RGB(185, 28, 28))); };
  close->OnMouseLeave = [close, color](TObject*) { close->SetColor(AjustaCorTema(color)); };
  return bar;
}

TitleBar CriaBarraTituloRegistro(TForm* form, TWinControl* parent, const std::string& caption, int height,
                                 TColor color, bool minimizar) {
  TitleBar bar = CriaBarraTitulo(form, parent, caption, height, color);
  TPanel* close = bar.PanelClose;
  close->OnMouseMove = [close](TObject*, TShiftState, int, int) { close->SetColor(AjustaCorTema(RGB(255, 0, 0))); };
  close->OnMouseEnter = [close](TObject*) { close->SetColor(AjustaCorTema(RGB(255, 0, 0))); };
  if (!minimizar) return bar;
  TPanel* min = bar.PanelMinimize = new TPanel(form, "PanelMinimize", bar.PanelBlue);
  min->SetAlign(alRight);
  min->SetWidth(height);
  min->SetBevelOuter(bvNone);
  min->SetCaption("-");
  min->SetColor(color);
  min->Font().SetColor(clWhite).SetStyle({fsBold}).SetHeight(-19);
  min->OnMouseMove = [min](TObject*, TShiftState, int, int) { min->SetColor(AjustaCorTema(RGB(169, 201, 231))); };
  min->OnMouseLeave = [min, color](TObject*) { min->SetColor(AjustaCorTema(color)); };
  min->OnClick = [](TObject*) { Application->Minimize(); };
  return bar;
}

TPanel* CriaPainelCorpo(TForm* form) {
  auto* corpo = new TPanel(form, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  return corpo;
}

MenuPanels CriaPaineisMenu(TForm* form, TWinControl* parent, int largura) {
  MenuPanels p;
  p.PanelMenu = new TPanel(form, "PanelMenu", parent);
  p.PanelMenu->SetAlign(alLeft);
  p.PanelMenu->SetWidth(largura);
  p.PanelMenu->SetBevelOuter(bvNone);
  p.Panel2 = new TPanel(form, "Panel2", parent);
  p.Panel2->SetAlign(alClient);
  p.Panel2->SetBevelOuter(bvNone);
  return p;
}

}  // namespace quinvo::core
