#pragma once
// Reading a finished text report in the tests: a line of a page of the plain
// grid, and the text of the item written at a place.
#include <cmath>
#include <string>
#include <vector>

#include "platform/report/preview.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/text_grid.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::reports::testing {

// Line `linha` (from 1) of page `pagina` (from 0), blanks at the end cut.
inline std::string Linha(const report::TRDprint& r, int pagina, int linha) {
  const auto grade = r.Grade(pagina, true);
  if (linha < 1 || linha > static_cast<int>(grade.size())) return {};
  std::string s;
  for (const report::GridCell& c : grade[static_cast<size_t>(linha - 1)]) s += c.ch.empty() ? " " : c.ch;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The text of the item written at a line and column of a page.
inline std::string Item(const report::TRDprint& r, int pagina, int linha, int coluna) {
  for (const report::GridItem& i : r.Paginas()[static_cast<size_t>(pagina)].itens)
    if (i.linha == linha && i.coluna == coluna && !i.regua) return i.texto;
  return "<nada>";
}

// The runs the drawn page (preview, printer, PDF) shows on a line, each as
// "text@start-end" in default columns (two decimals), left to right.
inline std::vector<report::GridRun> Desenho(const report::TRDprint& r, int pagina, int linha) {
  std::vector<report::GridRun> out;
  for (report::GridRun& t : r.Trechos(pagina))
    if (t.linha == linha) out.push_back(std::move(t));
  return out;
}
// The drawn run starting at `coluna` (a hundredth apart at most); "<nada>" when none.
inline std::string DesenhoEm(const report::TRDprint& r, int pagina, int linha, double coluna) {
  for (const report::GridRun& t : Desenho(r, pagina, linha))
    if (std::abs(t.inicio - coluna) < 0.01) return t.texto;
  return "<nada>";
}
// The drawn run ending just before `coluna`; "<nada>" when none.
inline std::string DesenhoAte(const report::TRDprint& r, int pagina, int linha, double coluna) {
  for (const report::GridRun& t : Desenho(r, pagina, linha))
    if (std::abs(t.inicio + t.largura - coluna) < 0.01) return t.texto;
  return "<nada>";
}

// The next preview a report opens: the texts its pages draw kept, then closed.
inline void PreviaTexto(ui::testing::ScriptedDialogs& s, std::vector<std::string>& textos) {
  s.Modal<report::TPreviewForm>([&textos](report::TPreviewForm& p) {
    textos.push_back(report::testing::DocumentTexts(p.Doc()));
    p.Close();
  });
}

}  // namespace quinvo::reports::testing
