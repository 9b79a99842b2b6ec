#include "sales/entry/forms/dialog_frame.h"

#include "core/forms/title_bar.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

DialogFrame MontaDialogo(TForm* form, const std::string& titulo, int largura, int altura) {
  form->SetBorderStyle(bsNone);
  form->SetPosition(poScreenCenter);
  form->SetClientSize(largura, altura);
  form->SetColor(clBlack);
  form->SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(form, form, titulo, 25, RGB(52, 135, 255), false);
  DialogFrame d;
  d.PanelBlue = bar.PanelBlue;
  d.PanelClose = bar.PanelClose;
  d.Corpo = new TPanel(form, "Panel1");
  d.Corpo->SetAlign(alClient);
  d.Corpo->SetBevelOuter(bvNone);
  d.Corpo->SetColor(RGB(249, 249, 249));
  return d;
}

}  // namespace quinvo::sales::entry
