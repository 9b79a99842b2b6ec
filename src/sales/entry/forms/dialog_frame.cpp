/*
 * Shared pieces for the entry dialogs: key handling for value boxes, the common borderless frame
 * and short ways to add grid columns. FiltraValorDigitado installs FiltraTeclaValor on a box,
 * while the other functions work on the form or grid they are given.
 */
#include "sales/entry/forms/dialog_frame.h"

#include "core/forms/title_bar.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/char_case.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

namespace {
constexpr const char* kSomenteNumeros = "Não digite LETRAS e/ou ESPAÇOS nesse campo!";
}  // namespace

void FiltraTeclaValor(wchar_t& key) {
  if (ui::CtrlChar(key)) return;
  // Either separator is entered as a comma, so typing 12.5 gives 12,5.
  if (key == L',' || key == L'.') {
    key = L',';
    return;
  }
  if (key != L'\b' && !(key >= L'0' && key <= L'9')) ShowMessage(kSomenteNumeros);
}

void FiltraValorDigitado(TEdit* caixa) {
  // Takes the place of any key handlers the box already had.
  caixa->OnKeyPress = [](TObject*, wchar_t& key) { FiltraTeclaValor(key); };
  // Escape reaches no key press: the window would take it to close.
  caixa->OnKeyDown = [](TObject*, WORD& key, TShiftState shift) {
    // Only Escape without modifiers is handled; zeroing the key keeps it from going on to the
    // window.
    if (key != VK_ESCAPE || !shift.empty()) return;
    ShowMessage(kSomenteNumeros);
    key = 0;
  };
}

DialogFrame MontaDialogo(TForm* form, const std::string& titulo, int largura, int altura) {
  form->SetBorderStyle(bsNone);
  form->SetPosition(poScreenCenter);
  form->SetClientSize(largura, altura);
  form->SetColor(clBlack);
  // Leaves one pixel of the black form visible around the content, which serves as the border that
  // bsNone removes.
  form->SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(form, form, titulo, 25, RGB(52, 135, 255), false);
  DialogFrame d;
  d.PanelBlue = bar.PanelBlue;
  d.PanelClose = bar.PanelClose;
  d.Corpo = new TPanel(form, "Panel1");
  d.Corpo->SetAlign(alClient);
  d.Corpo->SetBevelOuter(bvNone);
  d.Corpo->SetColor(RGB(249, 249, 249));
  return d;
}

TColumn* AdicionaColuna(TDBGrid* grid, const char* campo, const char* titulo, int largura) {
  auto* c = grid->Columns().Add();
  c->FieldName = campo;
  c->Title.Caption = titulo;
  c->Width = largura;
  return c;
}

// The columns appear in list order and share one width; use AdicionaColuna where a column needs
// its own.
void AdicionaColunas(TDBGrid* grid, std::initializer_list<std::pair<const char*, const char*>> colunas, int largura) {
  for (const auto& [campo, titulo] : colunas) AdicionaColuna(grid, campo, titulo, largura);
}

}  // namespace quinvo::sales::entry
