#pragma once
// Small layout and input helpers shared by the Obrelta forms.
#include <QString>
#include <string>

#include "platform/base/text.h"
#include "prints/report_base/number_format.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::editions::obrelta {

inline constexpr const char* kDataVazia = "__/__/____";

inline bool DataVazia(ui::TMaskEdit* m) { return m->IsEmpty() || m->EditText() == kDataVazia; }

inline std::string Maiusculas(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

// The label above a box and the box; `n` numbers the labels.
template <class T>
T* Caixa(ui::TForm* form, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo, int left, int top,
         int width, int& n) {
  auto* l = new ui::TLabel(form, "LabelC" + std::to_string(n++), pai);
  l->SetBounds(left, top, width, 16);
  l->SetCaption(rotulo);
  auto* c = new T(form, nome, pai);
  c->SetBounds(left, top + 16, width, 22);
  return c;
}

// Digits and backspace only; any other key is dropped.
inline void SoDigitos(ui::TEdit* e) {
  e->OnKeyPress = [](TObject*, wchar_t& key) {
    if ((key >= L'0' && key <= L'9') || key == L'\b') return;
    key = 0;
  };
}

// Amounts: "," or "." becomes the machine's decimal separator; another key
// that is no digit warns and is still typed.
inline void SoValores(ui::TEdit* e) {
  e->OnKeyPress = [](TObject*, wchar_t& key) {
    if (key == L'.' || key == L',') {
      const QString sep = QString::fromStdString(prints::SeparadorDecimalMaquina());
      key = sep.isEmpty() ? L',' : static_cast<wchar_t>(sep.at(0).unicode());
      return;
    }
    if ((key >= L'0' && key <= L'9') || key == L'\b') return;
    ui::ShowMessage("Não digite LETRAS e/ou ESPAÇOS nesse campo!");
  };
}

}  // namespace quinvo::editions::obrelta
