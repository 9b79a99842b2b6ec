/*
 * Gives a form its common frame and returns the panels, which the form owns, so the caller can
 * place its controls on Panel1.
 */
#include "system_tools/forms/window_frame.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::system_tools {

using namespace quinvo::ui;

WindowFrame MontaJanela(TForm* form, const std::string& caption, int width, int height) {
  form->SetBorderStyle(bsNone);
  form->SetPosition(poScreenCenter);
  form->SetClientSize(width, height);
  form->SetColor(clBlack);
  form->SetPadding(1);
  const TColor title = RGB(52, 135, 255);
  core::TitleBar bar = core::CriaBarraTitulo(form, form, caption, 25, title);
  WindowFrame w{bar.PanelBlue, bar.PanelClose, nullptr};
  TPanel* close = bar.PanelClose;
  // The pointer is captured by value because the handler runs long after this function has
  // returned.
  close->OnMouseMove = [close](TObject*, TShiftState, int, int) {
    close->SetColor(core::AjustaCorTema(RGB(185, 28, 28)));
  };
  close->OnMouseLeave = [close](TObject*) { close->SetColor(core::AjustaCorTema(title)); };
  // Created after the title bar, so that alClient takes the space the bar leaves.
  w.Panel1 = new TPanel(form, "Panel1", form);
  w.Panel1->SetAlign(alClient);
  w.Panel1->SetBevelOuter(bvNone);
  w.Panel1->SetColor(RGB(249, 249, 249));
  return w;
}

}  // namespace quinvo::system_tools
