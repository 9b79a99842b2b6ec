/*
 * Reformats the text of an edit box from its digits alone: the old separators are dropped and the
 * result is laid out anew on each call, so formatting a formatted number or tax id gives the same
 * text again. Masks serve ids, phones and dates; money and quantities are filled from the right.
 */
#include "core/forms/formatar_edit.h"

#include <QDate>

#include "platform/base/text.h"

namespace quinvo::core {

using namespace quinvo::ui;

namespace {

std::string Digits(const std::string& digits_and_more) { return text::OnlyDigits(digits_and_more); }

// The digits as a number with `decimals` places, pt-BR separators, exact.
std::string Scaled(const std::string& digits, int decimals) {
  // Works on text, so no rounding or overflow can occur. With 2 decimals "5" is padded to "005"
  // and gives "0,05", "1234567" gives "12.345,67", and no digits at all give "0,00".
  std::string d = digits;
  size_t nz = d.find_first_not_of('0');
  d = nz == std::string::npos ? std::string() : d.substr(nz);
  while (static_cast<int>(d.size()) < decimals + 1) d.insert(d.begin(), '0');
  std::string integer = d.substr(0, d.size() - static_cast<size_t>(decimals));
  std::string fraction = d.substr(d.size() - static_cast<size_t>(decimals));
  std::string grouped;
  int n = 0;
  for (size_t i = integer.size(); i-- > 0;) {
    // Runs from the last digit to the first, putting a dot after each group of three only when
    // another digit follows.
    if (n && n % 3 == 0) grouped.insert(grouped.begin(), '.');
    grouped.insert(grouped.begin(), integer[i]);
    ++n;
  }
  return grouped + "," + fraction;
}

}  // namespace

std::string AplicaMascaraDigitos(const std::string& digits, const std::string& mask) {
  std::string out;
  size_t used = 0;
  for (char m : mask) {
    if (m == '#') {
      if (used < digits.size()) out.push_back(digits[used++]);
    } else {
      out.push_back(m);
    }
    // Stops before the next separator: "123" in a CPF mask stays "123" and "1234" becomes "123.4".
    // A trailing dot would come back each time the user erased it.
    if (used >= digits.size()) break;
  }
  return out;
}

std::string FormataTextoEdit(const std::string& text, int kind, const std::string& extra) {
  std::string d = Digits(text);
  switch (kind) {
    case tfCNPJ: return AplicaMascaraDigitos(d, "##.###.###/####-##");
    case tfCPF: return AplicaMascaraDigitos(d, "###.###.###-##");
    case tfCPFouCNPJ:
      // Up to 11 digits are laid out as a CPF; the twelfth switches the whole text to the CNPJ
      // mask.
      return AplicaMascaraDigitos(d, d.size() > 11 ? "##.###.###/####-##" : "###.###.###-##");
    case tfTelefone: return AplicaMascaraDigitos(d, "(##) ####-####");
    case tfCelular: return AplicaMascaraDigitos(d, "(##) #####-####");
    case tfMascara: return AplicaMascaraDigitos(d, extra);
    case tfDinheiro: return Scaled(d, 2);
    case tfDinheiroMoeda: return (extra.empty() ? std::string("R$") : extra) + " " + Scaled(d, 2);
    case tfCEP: return AplicaMascaraDigitos(d, "##.###-###");
    case tfData: {
      // An unfinished date is only masked; from eight digits on it must exist, so 31/02/2024
      // empties the box.
      if (d.size() < 8) return AplicaMascaraDigitos(d, "##/##/####");
      std::string t = AplicaMascaraDigitos(d.substr(0, 8), "##/##/####");
      QDate date = QDate::fromString(QString::fromStdString(t), "dd/MM/yyyy");
      return date.isValid() ? t : std::string();
    }
    case tfQuantidade: return Scaled(d, 3);
    default: return text;
  }
}

void FormatarEdit(TControl* Control, int Kind, const std::string& Extra) {
  auto* edit = dynamic_cast<TEdit*>(Control);
  if (!edit) return;
  std::string result = FormataTextoEdit(edit->Text(), Kind, Extra);
  edit->SetText(result);
  // Counted in UTF-16 units as Qt does, not in bytes: a "€" prefix is three bytes but one
  // position.
  edit->SetSelStart(static_cast<int>(QString::fromStdString(result).size()));
}

}  // namespace quinvo::core
