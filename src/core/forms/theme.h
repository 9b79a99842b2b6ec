#pragma once
// The program's flat look: every form calls AplicaTemaFormulario from its
// creation handler; grids and status colours go through AjustaCorTema.
#include <functional>
#include <string>

#include "platform/ui/vcl.h"

namespace quinvo::core {

using ui::TColor;

// The theme colour of a colour (legacy strong colours to a softer palette).
TColor AjustaCorTema(TColor cor);
// The pastel of the twelve standard strong colours, otherwise AjustaCorTema.
TColor AjustaCorTemaPastel(TColor cor);

// Applies the theme to a form and everything on it; nothing for no form.
void AplicaTemaFormulario(ui::TForm* form);

// Whether the icon font is installed decides the button glyphs. Tests set
// their own probe; the state is loaded once per process otherwise.
void SetIconFontProbe(std::function<bool()> probe);
bool IconFontInstalled();

// Caption rules of the button glyphs.
std::string NormalizaLegenda(const std::string& caption);
// The icon-font code point for a caption, 0 when no rule matches.
char32_t GlifoPorLegenda(const std::string& caption);
// The code point for a design-time glyph by its hash ("28F7806C54B23CBE").
char32_t GlifoPorHash(const std::string& hash);
// 64-bit FNV-1a of the bytes, as 16 upper-case hexadecimal digits.
std::string HashFnv1a64(const std::string& bytes);
// The glyph a button gets (0: none) and, when the font is present, sets it.
char32_t AplicaGlifo(ui::TControl* button);

// A picture button (no text): `dica` becomes its hint and it gets a picture
// for it, the icon font's glyph when the font is installed, else the desktop
// style's picture of a command of that kind.
void FiguraDeBotao(ui::TSpeedButton* button, const std::string& dica);

// Font fitting and edge snapping of one control (part of the theme walk).
void AjustaFonte(ui::TControl* control);
void AjustaBordas(ui::TControl* control);

// The focus highlight of the main form: the focused edit, memo, masked box,
// combo or lookup (RealcaFoco) gets RGB(199,214,243); the one before gets
// the window colour back.
constexpr TColor kCorRealceFoco = ui::RGB(199, 214, 243);
bool RealcaFoco(ui::TControl* control);

}  // namespace quinvo::core
