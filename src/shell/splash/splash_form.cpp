/*
 * Builds a borderless, centred black window with a picture and a caption, and keeps at most one of
 * it through the global TelaAberturaForm1. MostraTelaAbertura creates or reuses it,
 * MostraEtapaAbertura rewrites the caption and LiberaTelaAbertura deletes it. The first two pump
 * pending messages, so the window is painted while the caller stays busy. The close handler and
 * the destructor both clear the global, so the next show builds a new form.
 */
#include "shell/splash/splash_form.h"

#include <QImage>

#include <filesystem>

#include "core/forms/theme.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"

namespace quinvo {

namespace fs = std::filesystem;

TTelaAberturaForm1::TTelaAberturaForm1(TComponent* owner) : ui::TForm(owner, "TelaAberturaForm1", "Tela de Abertura") {
  SetBorderStyle(ui::bsNone);
  // 988 x 531 at 120 dots per inch.
  SetClientSize(988 * 96 / 120, 531 * 96 / 120);
  SetColor(ui::clBlack);
  SetPosition(ui::poScreenCenter);
  Image1 = new ui::TImage(this, "Image1", this);
  Image1->SetAlign(ui::alClient);
  Image1->SetCenter(true);
  Label1 = new ui::TLabel(this, "Label1", this);
  Label1->SetAutoSize(false);
  Label1->SetAlignment(ui::taCenter);
  Label1->SetLayout(ui::tlCenter);
  // The integer sizes above give 790 x 424, so the caption's box starts at 424 - 56 = 368 and ends
  // at 400.
  Label1->SetBounds(0, ClientHeight() - 56, ClientWidth(), 32);
  Label1->SetTransparent(true);
  Label1->Font().SetName("Tahoma").SetHeight(-16).SetColor(ui::clWhite);
  Label1->SetVisible(false);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, ui::TCloseAction& a) { FormClose(s, a); };
  SetGlobal(TelaAberturaForm1);
  Created();
}

TTelaAberturaForm1::~TTelaAberturaForm1() {
  // The global may already be null, or point at a newer splash, by the time this form dies; only
  // its own pointer is cleared.
  if (TelaAberturaForm1 == this) TelaAberturaForm1 = nullptr;
}

void TTelaAberturaForm1::FormCreate(TObject*) {
  core::AplicaTemaFormulario(this);
  SetWindowState(ui::wsNormal);
  for (const char* name : {"C:\\Quinvo\\Imagens\\InicioQuinv3.png", "C:\\Quinvo\\Imagens\\InicioQuinv2.jpg"}) {
    fs::path p = paths::Resolve(name);
    std::error_code ec;
    if (!fs::exists(p, ec)) continue;
    try {
      Image1->LoadFromFile(p.string());
      // Set after the load, so a picture that fails to load leaves the path empty.
      arquivo_ = p.string();
    } catch (const std::exception&) {
      // An unreadable picture: the form stays black.
    }
    break;
  }
}

void TTelaAberturaForm1::FormClose(TObject*, ui::TCloseAction& Action) {
  Action = ui::caFree;
  if (TelaAberturaForm1 == this) TelaAberturaForm1 = nullptr;
}

TTelaAberturaForm1* MostraTelaAbertura(TComponent* owner) {
  if (!TelaAberturaForm1) TelaAberturaForm1 = new TTelaAberturaForm1(owner);
  TelaAberturaForm1->Show();
  TelaAberturaForm1->Repaint();
  if (ui::Application) ui::Application->ProcessMessages();
  return TelaAberturaForm1;
}

void MostraEtapaAbertura(const std::string& etapa) {
  TTelaAberturaForm1* f = TelaAberturaForm1;
  if (!f) return;
  f->Label1->SetCaption(etapa);
  f->Label1->SetVisible(!etapa.empty());
  f->Label1->BringToFront();
  f->Repaint();
  if (ui::Application) ui::Application->ProcessMessages();
}

void LiberaTelaAbertura() {
  TTelaAberturaForm1* f = TelaAberturaForm1;
  TelaAberturaForm1 = nullptr;
  delete f;
}

}  // namespace quinvo
