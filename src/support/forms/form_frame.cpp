#include "support/forms/form_frame.h"

#include "core/forms/theme.h"

namespace quinvo::support {

using namespace quinvo::ui;

core::TitleBar MontaMoldura(TForm* form, const std::string& titulo, int largura, int altura) {
  form->SetBorderStyle(bsNone);
  form->SetPosition(poScreenCenter);
  form->SetClientSize(largura, altura);
  const TColor azul = RGB(52, 135, 255);
  core::TitleBar bar = core::CriaBarraTitulo(form, form, titulo, 25, azul);
  TPanel* fechar = bar.PanelClose;
  fechar->OnMouseMove = [fechar](TObject*, TShiftState, int, int) {
    fechar->SetColor(core::AjustaCorTema(RGB(255, 0, 0)));
  };
  fechar->OnMouseLeave = [fechar](TObject*) { fechar->SetColor(core::AjustaCorTema(azul)); };
  return bar;
}

}  // namespace quinvo::support
