#pragma once
// The frame the small modal dialogs of a sale share: a borderless window
// centred on the screen with a one-pixel black edge, the title panel that
// drags it, the "X" that closes it without confirming, the field panel, the
// bottom panel with "OK" and (where the dialog has it) the box that repeats
// the answer on every item. "OK" sets the program's DialogoConfirmado (the small
// dialogs' confirmation flag); an opener acts only when it is 1 after the
// dialog closed.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ui/vcl.h"
#include "sales/common/sale_state.h"

namespace quinvo::sales {


// The key filter of value boxes: a typed "," or "." becomes the decimal comma.
void SeparadorDecimal(TObject*, wchar_t& key);
// As FiltroValorNumerico, for boxes whose Enter is a key like any other:
// Enter gets the warning too, and goes no further (a one-line box takes
// nothing from it).
void FiltroValorNumericoComEnter(TObject* sender, wchar_t& key);
// The stricter filter of some value boxes: the decimal comma as above, and
// any typed character but a digit warns "Não digite LETRAS e/ou ESPAÇOS
// nesse campo!" (the key still goes in); backspace, Enter, Tab and Escape
// are keys, not characters, and pass.
void FiltroValorNumerico(TObject*, wchar_t& key);
// Escape in a box of the calculation page or of the IBS/CBS dialogs is a key
// like any other, never a close of the window that holds the box:
// EscapeComoCaractere gives it the value boxes' warning, EscapeSemEfeito
// (boxes without a key filter) lets it do nothing. Both are OnKeyDown handlers.
void EscapeComoCaractere(TObject*, ui::WORD& key, ui::TShiftState shift);
void EscapeSemEfeito(TObject*, ui::WORD& key, ui::TShiftState shift);
inline constexpr const char* kSomenteNumeros = "Não digite LETRAS e/ou ESPAÇOS nesse campo!";

// The one of `listas` that has the focus moves its choice `passo` entries, as
// the arrow keys do (1: the next one); false when none has the focus.
bool RodaListaFocada(std::initializer_list<ui::TComboBox*> listas, int passo);
// The wheel turned on `form`: `desce` for a step towards the user, `sobe`
// for one away; each tells whether it took the event.
void LigaRodaDoMouse(ui::TForm& form, std::function<void(bool&)> desce, std::function<void(bool&)> sobe);

class TDialogoVenda : public ui::TForm {
 public:
  TDialogoVenda(TComponent* owner, std::string_view name, const std::string& titulo, int largura, int altura,
                bool com_fechar = true);
  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose = nullptr;
  ui::TPanel* Panel1;
  ui::TPanel* Panel2;
  ui::TPanel* PanelBotton;
  ui::TBitBtn* BitBtn1;
  // "Repetir esta informação em todas os produtos"; hidden unless the
  // dialog shows it.
  ui::TCheckBox* CheckBox1;

 protected:
  // "OK": the checks, then DialogoConfirmado := 1 and close.
  void Confirma();
  // The close check, run on every close ("X" included): false keeps the
  // dialog open (it has shown its message).
  std::function<bool()> PodeFechar;
  // Checked by "OK" only, before the close check: false leaves the dialog
  // open and unconfirmed.
  std::function<bool()> PodeConfirmar;
  // Runs after the frame's own show handling (DialogoConfirmado cleared).
  std::function<void()> AoMostrar;
  // Builds a label over a box at (x, y) in Panel1.
  ui::TLabel* Rotulo(std::string_view name, const std::string& caption, int x, int y, int largura);
  ui::TComboBox* Lista(std::string_view name, int x, int y, int largura);
  ui::TEdit* Caixa(std::string_view name, int x, int y, int largura);
  // A field of a dialog: its label (name and caption) at (x, y), its box 18
  // below, both `largura` wide unless `largura_caixa` gives the box's own.
  // `rotulo` and `caixa` receive the controls.
  template <class Box>
  struct CampoRotulado {
    ui::TLabel** rotulo;
    std::string_view nome_rotulo;
    std::string caption;
    Box** caixa;
    std::string_view nome;
    int x, y, largura;
    int largura_caixa = 0;
  };
  // The fields in the order given, each label before its box.
  void CamposCaixa(std::initializer_list<CampoRotulado<ui::TEdit>> campos);
  void CamposLista(std::initializer_list<CampoRotulado<ui::TComboBox>> campos);
};

}  // namespace quinvo::sales
