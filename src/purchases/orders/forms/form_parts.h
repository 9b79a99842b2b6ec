// The parts the purchase order forms share: their frame, the period box, the
// string grids of their lists. Not for other modules.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/vcl.h"

namespace quinvo::purchases::form_parts {

// Borderless, centred, a thin black edge.
void Quadro(ui::TForm* f, int w, int h);
// The light body filling the form, Panel1.
ui::TPanel* Corpo(ui::TForm* f);

// Borderless and centred on black, the blue title bar with its "X" (into
// `blue` and `close`), the theme applied on creation; with `status` also the
// status bar along the bottom and the function keys previewed. Returns the
// light body, Panel1.
ui::TPanel* Moldura(ui::TForm* f, const std::string& titulo, int w, int h, ui::TPanel*& blue, ui::TPanel*& close,
                    ui::TPanel** status = nullptr);

// A label of a legend, written in the pastel of `cor`.
void Legenda(ui::TForm* f, ui::TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y, int w,
             ui::TColor cor);

// "BASEADO NA DATA DE EMISSÃO" (GroupBox1): the two dates and "Localizar".
ui::TGroupBox* PeriodoEmissao(ui::TForm* f, ui::TWinControl* pai, int x, int y, int w, ui::TMaskEdit*& inicio,
                              ui::TMaskEdit*& fim, ui::TBitBtn*& localizar);

// A read-only list: whole rows selected, one title row and one empty row.
ui::TStringGrid* Grade(ui::TForm* f, ui::TWinControl* pai, const std::string& nome, int x, int y, int w, int h,
                       const std::vector<std::pair<const char*, int>>& colunas);

// Shows `linhas` from row 1, keeping one empty row when there are none.
void MostraLinhas(ui::TStringGrid* g, const std::vector<std::vector<std::string>>& linhas);

// The list row under the grid's cursor, none on the title or an empty row.
template <class T>
const T* LinhaAtual(const ui::TStringGrid* g, const std::vector<T>& linhas) {
  const int r = g->Row();
  if (r < 1 || r > static_cast<int>(linhas.size())) return nullptr;
  return &linhas[static_cast<size_t>(r - 1)];
}

// F2 and F7 of the lists.
void TeclasF2F7(ui::TForm* f, std::function<void()> f2, std::function<void()> f7);

}  // namespace quinvo::purchases::form_parts
