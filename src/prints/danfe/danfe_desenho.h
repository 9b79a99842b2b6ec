#pragma once
// What the DANFE layouts draw with: the band engine's names and the design
// unit of the layouts (1/96 inch) as millimetres.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/band_report.h"
#include "platform/report/text_engine.h"

namespace quinvo::prints::desenho {

using report::Align;
using report::BandCtx;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::RectMm;
using report::TextEngine;
using report::VAlign;

inline double U(double v) { return report::px96(v); }
inline RectMm R(double x, double y, double w, double h) { return report::Px96Rect(x, y, w, h); }

// A font size from the printer's settings, at the size set; a size of 0 or
// less (a setting never filled) would print nothing, so it prints at 5, and
// what the offsets leave never drops below 1.
inline double TamanhoAjustado(int tamanho, int ajuste = 0) {
  return std::max(1, (tamanho > 0 ? tamanho : 5) + ajuste);
}

// One cell of a duplicates or payments grid: number, due date and amount
// (or description and amount), the amounts right-aligned.
void CelulaGrade(BandPainter& b, double x, double y, double w, double h, const Font& f,
                 const std::vector<std::string>& valores);

// A summary band that prints a text in a framed box under a title, as many
// lines as fit on each page, and goes on over as many pages as it needs (a
// text is never cut). `faixa` gives the box's left and width (design units)
// on a page; `novaPagina` whether the band starts on a page of its own.
struct Faixa {
  double x0 = 0, largura = 0;
};
report::Band BandaTextoContinuo(std::string nome, std::string titulo, const Font& fTitulo, std::string texto,
                                const Font& fonte, std::function<Faixa(const BandCtx&)> faixa,
                                std::function<bool(const BandCtx&)> novaPagina, double alturaMinima = 0,
                                bool barraTitulo = false, double recuoTexto = 3);

}  // namespace quinvo::prints::desenho
