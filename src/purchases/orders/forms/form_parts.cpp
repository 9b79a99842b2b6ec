/*
 * Builds the frame and the controls that the purchase order forms have in common. Moldura sets up
 * the window through Quadro, adds the title bar and optional status bar, and returns the body made
 * by Corpo, on which the caller places the other parts. Controls are created with the form as
 * owner, and callers receive pointers to those they need. Grade and MostraLinhas share one layout:
 * titles in row 0, data from row 1.
 */
#include "purchases/orders/forms/form_parts.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::purchases::form_parts {

using namespace quinvo::ui;

namespace {
constexpr TColor kAzul = RGB(52, 135, 255);
}  // namespace

void Quadro(TForm* f, int w, int h) {
  f->SetBorderStyle(bsNone);
  f->SetPosition(poScreenCenter);
  f->SetClientSize(w, h);
  f->SetColor(clBlack);
  // The one-pixel padding is what lets the form's black show as an edge around the aligned panels.
  f->SetPadding(1);
}

TPanel* Corpo(TForm* f) {
  auto* c = new TPanel(f, "Panel1");
  c->SetAlign(alClient);
  c->SetColor(RGB(249, 249, 249));
  return c;
}

TPanel* Moldura(TForm* f, const std::string& titulo, int w, int h, TPanel*& blue, TPanel*& close, TPanel** status) {
  Quadro(f, w, h);
  // Key preview lets the form see keys while a child control has the focus, which the handler set
  // by TeclasF2F7 depends on.
  if (status) f->SetKeyPreview(true);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, kAzul, false);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  if (status) {
    *status = new TPanel(f, "PanelStatusBar");
    (*status)->SetAlign(alBottom);
    (*status)->SetHeight(22);
  }
  // A form that assigns its own OnCreate after this replaces the handler and must apply the theme
  // itself.
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return Corpo(f);
}

void Legenda(TForm* f, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y, int w,
             TColor cor) {
  auto* l = new TLabel(f, nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(texto);
  l->Font().SetColor(core::AjustaCorTemaPastel(cor));
}

TGroupBox* PeriodoEmissao(TForm* f, TWinControl* pai, int x, int y, int w, TMaskEdit*& inicio, TMaskEdit*& fim,
                          TBitBtn*& localizar) {
  auto* g = new TGroupBox(f, "GroupBox1", pai);
  g->SetBounds(x, y, w, 56);
  g->SetCaption("BASEADO NA DATA DE EMISSÃO");
  auto* de = new TLabel(f, "PeriodFromLabel", g);
  de->SetBounds(10, 26, 70, 16);
  de->SetCaption("Período de");
  inicio = new TMaskEdit(f, "MaskEdit1", g);
  inicio->SetBounds(80, 22, 100, 24);
  auto* ate = new TLabel(f, "PeriodToLabel", g);
  ate->SetBounds(186, 26, 24, 16);
  ate->SetCaption("até");
  fim = new TMaskEdit(f, "MaskEdit2", g);
  fim->SetBounds(210, 22, 100, 24);
  // The mask keeps the slashes and shows "_" for each blank, so an untouched field reads
  // "__/__/____". The list form compares against that exact text to detect a missing date.
  for (TMaskEdit* m : {inicio, fim}) m->SetEditMask("!99/99/0000;1;_");
  localizar = new TBitBtn(f, "BitBtn1", g);
  localizar->SetCaption("Localizar");
  // The box's own controls end at 420 pixels; whatever a form adds to it belongs to the right of
  // that.
  localizar->SetBounds(320, 20, 100, 28);
  return g;
}

TStringGrid* Grade(TForm* f, TWinControl* pai, const std::string& nome, int x, int y, int w, int h,
                   const std::vector<std::pair<const char*, int>>& colunas) {
  auto* g = new TStringGrid(f, nome, pai);
  g->SetBounds(x, y, w, h);
  g->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  g->SetColCount(static_cast<int>(colunas.size()));
  // Two rows must exist before one is fixed, as a grid needs more rows than fixed ones.
  g->SetRowCount(2);
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  for (size_t i = 0; i < colunas.size(); ++i) {
    g->SetCells(static_cast<int>(i), 0, colunas[i].first);
    g->SetColWidths(static_cast<int>(i), colunas[i].second);
  }
  return g;
}

// Three lines give 4 rows, none gives 2. Each line should carry a cell for every column, because
// cells it lacks keep their old text from row 2 on.
void MostraLinhas(TStringGrid* g, const std::vector<std::vector<std::string>>& linhas) {
  g->SetRowCount(std::max<int>(2, static_cast<int>(linhas.size()) + 1));
  // Row 1 survives even for an empty list, so its old text has to be blanked here.
  for (int col = 0; col < g->ColCount(); ++col) g->SetCells(col, 1, "");
  for (size_t i = 0; i < linhas.size(); ++i)
    for (size_t col = 0; col < linhas[i].size(); ++col)
      g->SetCells(static_cast<int>(col), static_cast<int>(i) + 1, linhas[i][col]);
}

// Takes over the form's OnKeyDown. Both functions must be set, since they are called without a
// check.
void TeclasF2F7(TForm* f, std::function<void()> f2, std::function<void()> f7) {
  f->OnKeyDown = [f2 = std::move(f2), f7 = std::move(f7)](TObject*, WORD& key, TShiftState) {
    if (key == VK_F2) f2();
    else if (key == VK_F7) f7();
    else return;
    // Zero marks the key as handled; other keys have already returned untouched.
    key = 0;
  };
}

}  // namespace quinvo::purchases::form_parts
