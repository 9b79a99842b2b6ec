/*
 * Reads numbers from form boxes and, when the text is refused, raises an error naming the box by
 * its nearby label. The readers trim the text, try to parse it and pass failures to FailInvalid
 * with the name found by CaptionFor. They differ in what blank text means: zero, no value, or an
 * error.
 */
#include "platform/base/refused_value.h"
#include "platform/ui/edit_values.h"

#include <climits>

#include "platform/base/text.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::ui {

namespace {

// "&Preço :" becomes "Preço"; each '&' is removed, wherever it stands.
std::string Limpo(std::string c) {
  std::string r;
  for (char ch : c)
    if (ch != '&') r += ch;
  r = text::Trim(r);
  while (!r.empty() && (r.back() == ':' || r.back() == ' ')) r.pop_back();
  return r;
}

std::string Nomeado(const TControl* box) {
  const std::string r = CaptionFor(box);
  return r.empty() ? std::string() : "\"" + r + "\"";
}

// A null box reads as empty text.
std::string TextoDe(const TControl* box) { return box ? box->GetText() : std::string(); }

}  // namespace

std::string CaptionFor(const TControl* control) {
  if (!control || !control->Parent()) return {};
  const int l = control->Left(), t = control->Top(), r = l + control->Width();
  const TLabel* acima = nullptr;
  int dist_acima = INT_MAX;
  const TLabel* esquerda = nullptr;
  int dist_esquerda = INT_MAX;
  for (const TControl* c : control->Parent()->ControlList()) {
    const auto* lab = dynamic_cast<const TLabel*>(c);
    // Labels whose caption cleans down to nothing must not hide a real one.
    if (!lab || Limpo(lab->Caption()).empty()) continue;
    const int ll = lab->Left(), lt = lab->Top(), lr = ll + lab->Width(), lb = lt + lab->Height();
    // Above: ends at most a line over the box and overlaps it across.
    if (lb <= t + 4 && t - lb <= 24 && lr > l && ll < r && t - lb < dist_acima) {
      // The gap may run from -4 to 24. On equal gaps the first label in ControlList order stays.
      acima = lab;
      dist_acima = t - lb;
    }
    // On the left, on the same line.
    if (lr <= l + 4 && lt < t + control->Height() && lb > t && l - lr < dist_esquerda) {
      esquerda = lab;
      dist_esquerda = l - lr;
    }
  }
  // A label above wins even if one on the left is nearer.
  if (acima) return Limpo(acima->Caption());
  if (esquerda) return Limpo(esquerda->Caption());
  return {};
}

double NumberOrZero(const TControl* box) { return NumberOrEmpty(box).value_or(0); }

std::optional<double> NumberOrEmpty(const TControl* box) {
  const std::string t = text::Trim(TextoDe(box));
  if (t.empty()) return std::nullopt;
  if (auto v = convert::TryParseFloat(t)) return v;
  // Ends by throwing, so no return follows.
  convert::FailInvalid(t, convert::Expected::Number, Nomeado(box));
}

double RequiredNumber(const TControl* box) {
  const std::string t = text::Trim(TextoDe(box));
  // Blank text is not singled out; the parser refuses it.
  if (auto v = convert::TryParseFloat(t)) return *v;
  convert::FailInvalid(t, convert::Expected::Number, Nomeado(box));
}

int64_t RequiredInteger(const TControl* box) {
  const std::string t = text::Trim(TextoDe(box));
  if (auto v = convert::TryParseInteger(t)) return *v;
  convert::FailInvalid(t, convert::Expected::Integer, Nomeado(box));
}

}  // namespace quinvo::ui
