#pragma once
// The parts the report screens share: their frame and the columns and
// selection of their grids.
#include <string>

#include "platform/ui/db/dbctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::reports {

// Borderless and centred on black, the function keys previewed, the blue
// title bar (with "-" into `*minimize` when given), the status bar along the
// bottom with `status` and the light body; the theme applied on creation.
// Returns the body, Panel1.
ui::TPanel* MolduraRelatorio(ui::TForm* f, const std::string& titulo, int w, int h, const std::string& status,
                             ui::TPanel*& blue, ui::TPanel*& close, ui::TPanel*& barra,
                             ui::TPanel** minimize = nullptr);

ui::TColumn* Coluna(ui::TDBGrid* grid, const char* campo, const char* titulo, int largura);

// The selected row of a grid drawn bold at 8 points on the brush's colour.
void DestacaSelecao(ui::TCanvas* cv, const ui::TRect& rect, const ui::TGridDrawState& state);

}  // namespace quinvo::reports
