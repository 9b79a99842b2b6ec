#pragma once
// The borderless title bar of the program's forms: PanelBlue with the caption
// after three blanks (a caption that begins with them already is shown as
// given) drags the window; PanelClose "X" closes the form and
// turns red under the mouse. Also the panels under the bar: the registry
// forms' body and the menu forms' two panels.
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

struct TitleBar {
  ui::TPanel* PanelBlue = nullptr;
  ui::TPanel* PanelClose = nullptr;
  ui::TPanel* PanelMinimize = nullptr;
};

// Builds PanelBlue (aligned to the top of `parent`) and PanelClose on it.
TitleBar CriaBarraTitulo(ui::TForm* form, ui::TWinControl* parent, const std::string& caption, int height,
                         ui::TColor color);

// The same with the registry forms' hover colours: "X" red (255, 0, 0) under
// the mouse and back to `color` when it leaves; with `minimizar` also the
// panel "-" left of it, light blue (169, 201, 231) under the mouse, which
// minimises the application. Every colour passes through AjustaCorTema.
TitleBar CriaBarraTituloRegistro(ui::TForm* form, ui::TWinControl* parent, const std::string& caption, int height,
                                 ui::TColor color, bool minimizar);

// The registry forms' body under the bar: "Panel1" filling the form,
// without a bevel, in light grey (249, 249, 249).
ui::TPanel* CriaPainelCorpo(ui::TForm* form);

// The menu forms' panels on `parent`: PanelMenu, `largura` wide on the left,
// and Panel2 filling the rest, both without a bevel.
struct MenuPanels {
  ui::TPanel* PanelMenu = nullptr;
  ui::TPanel* Panel2 = nullptr;
};
MenuPanels CriaPaineisMenu(ui::TForm* form, ui::TWinControl* parent, int largura);

}  // namespace quinvo::core
