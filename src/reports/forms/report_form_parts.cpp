#include "reports/forms/report_form_parts.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::reports {

using namespace quinvo::ui;

TPanel* MolduraRelatorio(TForm* f, const std::string& titulo, int w, int h, const std::string& status, TPanel*& blue,
                         TPanel*& close, TPanel*& barra, TPanel** minimize) {
  f->SetBorderStyle(bsNone);
  f->SetPosition(poScreenCenter);
  f->SetClientSize(w, h);
  f->SetColor(clBlack);
  f->SetPadding(1);
  f->SetKeyPreview(true);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, RGB(52, 135, 255), minimize != nullptr);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  if (minimize) *minimize = bar.PanelMinimize;
  barra = new TPanel(f, "PanelStatusBar", f);
  barra->SetAlign(alBottom);
  barra->SetHeight(25);
  barra->SetColor(RGB(249, 249, 249));
  barra->SetAlignment(taLeftJustify);
  barra->SetCaption(status);
  auto* corpo = new TPanel(f, "Panel1", f);
  corpo->SetAlign(alClient);
  corpo->SetColor(RGB(249, 249, 249));
  corpo->SetBevelOuter(bvNone);
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  return corpo;
}

TColumn* Coluna(TDBGrid* grid, const char* campo, const char* titulo, int largura) {
  auto* c = grid->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  return c;
}

void DestacaSelecao(TCanvas* cv, const TRect& rect, const TGridDrawState& state) {
  if (!state.count(TGridDrawFlag::gdSelected)) return;
  cv->Font.SetStyle({fsBold});
  cv->Font.SetSize(8);
  cv->FillRect(rect);
}

}  // namespace quinvo::reports
