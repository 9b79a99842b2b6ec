/*
 * Creates and places the controls of small dialogs, each owned by the form and put inside the
 * given parent. The body panel that Moldura returns can be the parent of what Botao, BotaoOK,
 * Grupo and Opcao make. A group box from Grupo can in turn hold the buttons of Opcao, since VCL
 * radio buttons exclude one another within one parent.
 */
#include "purchases/incoming/forms/dialog_parts.h"

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"

namespace quinvo::purchases::dialog_parts {

using namespace quinvo::ui;

namespace {
constexpr TColor kAzul = RGB(52, 135, 255);
}  // namespace

TPanel* Moldura(TForm* f, const std::string& titulo, int w, int h, TPanel*& blue, TPanel*& close) {
  f->SetBorderStyle(bsNone);
  f->SetClientSize(w, h);
  f->SetColor(clBlack);
  // One pixel of padding lets the black form colour show around the aligned children as a thin
  // border.
  f->SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(f, f, titulo, 25, kAzul, false);
  blue = bar.PanelBlue;
  close = bar.PanelClose;
  // This replaces an OnCreate set earlier; a handler assigned later has to apply the theme itself.
  f->OnCreate = [f](TObject*) { core::AplicaTemaFormulario(f); };
  auto* fundo = new TPanel(f, "PanelFundo", f);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  return fundo;
}

TButton* Botao(TForm* f, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y, int w,
               int h) {
  auto* b = new TButton(f, nome, pai);
  b->SetCaption(texto);
  b->SetBounds(x, y, w, h);
  return b;
}

TButton* BotaoOK(TForm* f, TWinControl* pai, int x, int y, int w, int h) {
  TButton* b = Botao(f, pai, "SpeedButton1", "OK", x, y, w, h);
  b->OnClick = [f](TObject*) { f->Close(); };
  return b;
}

TGroupBox* Grupo(TForm* f, TWinControl* pai, const std::string& nome, const std::string& titulo, int x, int y, int w,
                 int h) {
  auto* g = new TGroupBox(f, nome, pai);
  g->SetCaption(titulo);
  g->SetBounds(x, y, w, h);
  return g;
}

TRadioButton* Opcao(TForm* f, TWinControl* pai, const std::string& nome, const std::string& texto, int x, int y,
                    int w) {
  auto* r = new TRadioButton(f, nome, pai);
  r->SetCaption(texto);
  r->SetBounds(x, y, w, 20);
  return r;
}

}  // namespace quinvo::purchases::dialog_parts
