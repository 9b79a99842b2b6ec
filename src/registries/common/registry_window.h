#pragma once
// The window of a registry form: borderless, centred, a one-pixel black
// frame and the program's blue title bar ("X", with "-" when asked).
#include <string>

#include "core/forms/title_bar.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

inline core::TitleBar JanelaRegistro(ui::TForm* f, int largura, int altura, const std::string& titulo,
                                     bool minimizar) {
  f->SetBorderStyle(ui::bsNone);
  f->SetPosition(ui::poScreenCenter);
  f->SetClientSize(largura, altura);
  f->SetColor(ui::clBlack);
  f->SetPadding(1);
  return core::CriaBarraTituloRegistro(f, f, titulo, 25, ui::RGB(52, 135, 255), minimizar);
}

}  // namespace quinvo::registries
