/*
 * Builds the frame the sale dialogs derive from and holds the key filters and mouse-wheel helpers
 * their boxes and lists share. The constructor lays out the panels and wires the form events to
 * hooks that a derived dialog fills in later. Showing the form clears the global DialogoConfirmado
 * and then runs AoMostrar. OK goes through Confirma, which sets the flag to 1 once the checks
 * agree, while any other close passes PodeFechar alone and leaves the flag at 0.
 */
#include "sales/items/forms/item_dialog.h"

#include <vector>

#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"

namespace quinvo::sales {

using namespace quinvo::ui;

// The key arrives by reference, so rewriting it changes the character the box receives; other keys
// pass untouched.
void SeparadorDecimal(TObject*, wchar_t& key) {
  if (key == L'.' || key == L',') key = L',';
}

void FiltroValorNumerico(TObject*, wchar_t& key) {
  if (key == L'.' || key == L',') {
    key = L',';
    return;
  }
  // Digits and backspace are taken; Enter, Tab and Escape confirm, move and leave the box. Every other key,
  // control characters such as Ctrl+V included, gets the notice.
  if ((key >= L'0' && key <= L'9') || key == 0 || key == L'\b' || key == L'\r' || key == L'\t' || key == 0x1B) return;
  ShowMessage(kSomenteNumeros);
}

void FiltroValorNumericoComEnter(TObject* sender, wchar_t& key) {
  if (key == L'\r') {
    ShowMessage(kSomenteNumeros);
    key = 0;
    return;
  }
  // Enter has to be caught before this call, because the plain filter lets it through.
  FiltroValorNumerico(sender, key);
}

void EscapeComoCaractere(TObject*, WORD& key, TShiftState) {
  if (key != VK_ESCAPE) return;
  key = 0;
  ShowMessage(kSomenteNumeros);
}

void EscapeSemEfeito(TObject*, WORD& key, TShiftState) {
  if (key == VK_ESCAPE) key = 0;
}

// At either end of the list the choice stays put but the result is still true, since the list had
// the focus. With 3 entries and index 2, a step of 1 gives 3 and is dropped; with no choice (index
// -1) the same step selects entry 0.
bool RodaListaFocada(std::initializer_list<ui::TComboBox*> listas, int passo) {
  for (ui::TComboBox* c : listas) {
    if (!c->Focused()) continue;
    const int i = c->ItemIndex() + passo;
    if (i >= 0 && i < c->Items().Count()) c->UserSelect(i);
    return true;
  }
  return false;
}

// Replaces the form's OnMouseWheel handler. Both functions are called without a test, so neither
// may be empty, and whatever they capture must live as long as the form's handler.
void LigaRodaDoMouse(ui::TForm& form, std::function<void(bool&)> desce, std::function<void(bool&)> sobe) {
  form.OnMouseWheel = [desce = std::move(desce), sobe = std::move(sobe)](TObject*, TShiftState, int delta, int, int,
                                                                          bool& handled) {
    if (delta < 0) {
      desce(handled);
    } else {
      sobe(handled);
    }
  };
}

TDialogoVenda::TDialogoVenda(TComponent* owner, std::string_view name, const std::string& titulo, int largura,
                             int altura, bool com_fechar)
    : TForm(owner, name, titulo) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(largura, altura);
  SetColor(clBlack);
  // Keeps the aligned panels one pixel off the edge, so the black form colour shows through as the
  // border.
  SetPadding(1);
  const TColor azul = TColor(16746292);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, titulo, 25, azul, false);
  PanelBlue = bar.PanelBlue;
  if (com_fechar) {
    PanelClose = bar.PanelClose;
  } else {
    // The member PanelClose stays null in this case, so a derived dialog built without the X must
    // not use it.
    bar.PanelClose->SetVisible(false);
  }
  PanelBotton = new TPanel(this, "PanelBotton", this);
  PanelBotton->SetAlign(alBottom);
  PanelBotton->SetHeight(4);
  PanelBotton->SetBevelOuter(bvNone);
  PanelBotton->SetColor(azul);
  Panel2 = new TPanel(this, "Panel2", this);
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(44);
  Panel2->SetBevelOuter(bvNone);
  Panel2->SetColor(RGB(249, 249, 249));  // 16382457
  Panel1 = new TPanel(this, "Panel1", this);
  Panel1->SetAlign(alClient);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(RGB(249, 249, 249));
  CheckBox1 = new TCheckBox(this, "CheckBox1", Panel2);
  // Ends 20 pixels before the OK button: a dialog 420 wide gives 290. Below a width of 250 the
  // minimum of 120 applies.
  CheckBox1->SetBounds(10, 12, std::max(largura - 130, 120), 20);
  CheckBox1->SetCaption("Repetir esta informação em todas os produtos");
  CheckBox1->SetVisible(false);
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel2);
  BitBtn1->SetBounds(largura - 100, 8, 88, 28);
  BitBtn1->SetCaption("OK");
  // No default button: Enter in a box confirms nothing; OK is pressed.
  BitBtn1->OnClick = [this](TObject*) { Confirma(); };
  // The hook is looked up at each close, not captured here, so a derived constructor can set it
  // after this one has run.
  OnCloseQuery = [this](TObject*, bool& pode) {
    if (PodeFechar && !PodeFechar()) pode = false;
  };
  OnShow = [this](TObject*) {
    // The flag is shared by the dialogs, so an OK from an earlier one must not count for this
    // showing.
    DialogoConfirmado = 0;
    if (AoMostrar) AoMostrar();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
}

void TDialogoVenda::Confirma() {
  // A check that keeps the dialog open leaves it unconfirmed, so a later
  // "X" does not count as "OK".
  if (PodeConfirmar && !PodeConfirmar()) return;
  // On OK this check runs twice, here and again when Close raises OnCloseQuery, so it must bear
  // being repeated.
  if (PodeFechar && !PodeFechar()) return;
  DialogoConfirmado = 1;
  Close();
}

TLabel* TDialogoVenda::Rotulo(std::string_view name, const std::string& caption, int x, int y, int largura) {
  auto* l = new TLabel(this, name, Panel1);
  l->SetBounds(x, y, largura, 16);
  l->SetCaption(caption);
  return l;
}

TComboBox* TDialogoVenda::Lista(std::string_view name, int x, int y, int largura) {
  auto* c = new TComboBox(this, name, Panel1);
  c->SetBounds(x, y, largura, 24);
  // This style leaves the text part writable, so the text may match no entry and ItemIndex may be
  // -1.
  c->SetStyle(csDropDown);
  return c;
}

TEdit* TDialogoVenda::Caixa(std::string_view name, int x, int y, int largura) {
  auto* e = new TEdit(this, name, Panel1);
  e->SetBounds(x, y, largura, 24);
  e->SetCharCase(TEditCharCase::ecUpperCase);
  return e;
}

void TDialogoVenda::CamposCaixa(std::initializer_list<CampoRotulado<TEdit>> campos) {
  // The controls are stored through the pointers in each entry, so the dialog's members are usable
  // only after this loop. A field at y 10 has its label from 10 to 26 and its box at 28; a
  // largura_caixa of 0 means the label's width.
  for (const CampoRotulado<TEdit>& c : campos) {
    *c.rotulo = Rotulo(c.nome_rotulo, c.caption, c.x, c.y, c.largura);
    *c.caixa = Caixa(c.nome, c.x, c.y + 18, c.largura_caixa ? c.largura_caixa : c.largura);
  }
}

void TDialogoVenda::CamposLista(std::initializer_list<CampoRotulado<TComboBox>> campos) {
  for (const CampoRotulado<TComboBox>& c : campos) {
    *c.rotulo = Rotulo(c.nome_rotulo, c.caption, c.x, c.y, c.largura);
    *c.caixa = Lista(c.nome, c.x, c.y + 18, c.largura_caixa ? c.largura_caixa : c.largura);
  }
}

}  // namespace quinvo::sales
