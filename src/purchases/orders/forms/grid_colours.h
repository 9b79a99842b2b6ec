#pragma once
// The row colours of the purchase lists: every cell on a light colour, the
// text in the colour of its row's state, and the selection filled with the
// current row's colour.
#include <QFont>
#include <QPalette>
#include <QTableWidget>
#include <functional>
#include <optional>

#include "platform/ui/qt_util.h"
#include "platform/ui/comctrls.h"

namespace quinvo::purchases {

struct CorLinha {
  std::optional<ui::TColor> letra;  // none: the grid's own text colour
  std::optional<ui::TColor> selecao;  // fill of the selected row; none: the light colour
  std::optional<ui::TColor> letra_selecao = ui::clWhite;  // none: the grid's own text colour
};

// Paints rows 1 to `linhas` of the grid by `cor` on `fundo`.
inline void PintaLinhas(ui::TStringGrid* g, int linhas, ui::TColor fundo, const std::function<CorLinha(int)>& cor) {
  QTableWidget* t = g->Table();
  if (!t) return;
  const QColor claro = ui::ToQColor(fundo);
  const QColor padrao = t->palette().color(QPalette::Text);
  for (int r = 1; r < g->RowCount(); ++r) {
    const std::optional<ui::TColor> letra = r <= linhas ? cor(r).letra : std::nullopt;
    for (int col = 0; col < g->ColCount(); ++col)
      if (QTableWidgetItem* it = t->item(r, col)) {
        it->setBackground(claro);
        it->setForeground(letra ? ui::ToQColor(*letra) : padrao);
      }
  }
}

// The selection of the current row: its fill and text, bold at size 8
// unless `negrito` is off.
inline void PintaSelecao(ui::TStringGrid* g, ui::TColor fundo, const std::optional<CorLinha>& c, bool negrito = true) {
  QTableWidget* t = g->Table();
  if (!t) return;
  QPalette pal = t->palette();
  pal.setColor(QPalette::Highlight, ui::ToQColor(c && c->selecao ? *c->selecao : fundo));
  pal.setColor(QPalette::HighlightedText,
               c && c->letra_selecao ? ui::ToQColor(*c->letra_selecao) : pal.color(QPalette::Text));
  t->setPalette(pal);
  const int atual = g->Row();
  for (int r = 1; r < g->RowCount(); ++r)
    for (int col = 0; col < g->ColCount(); ++col)
      if (QTableWidgetItem* it = t->item(r, col)) {
        QFont f = it->font();
        f.setBold(negrito && r == atual);
        if (negrito && r == atual) f.setPointSize(8);
        it->setFont(f);
      }
}

}  // namespace quinvo::purchases
