/*
 * Converts colours to and from the text kept in the settings. Both directions search the one table
 * returned by CoresNomeadas, so a name that CorParaTexto writes can be read back by TextoParaCor.
 * Colours outside the table go through the hexadecimal form.
 */
#include "sales/entry/forms/color_text.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::sales::entry {

using namespace quinvo::ui;

const std::vector<CorNomeada>& CoresNomeadas() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The system colours are the flag plus a Windows colour index; index 25 has no entry, so
  // the numbers go from 24 to 26. The order matters to the colour box and also to CorParaTexto,
  // which takes the first entry with an equal value.
  static const std::vector<CorNomeada> cores = {
      {"clBlack", clBlack},
      {"clMaroon", clMaroon},
      {"clGreen", clGreen},
      {"clOlive", clOlive},
      {"clNavy", clNavy},
      {"clPurple", clPurple},
      {"clTeal", clTeal},
      {"clGray", clGray},
      {"clSilver", clSilver},
      {"clRed", clRed},
      {"clLime", clLime},
      {"clYellow", clYellow},
      {"clBlue", clBlue},
      {"clFuchsia", clFuchsia},
      {"clAqua", clAqua},
      {"clWhite", clWhite},
      {"clMoneyGreen", 0xC0DCC0},
      {"clSkyBlue", 0xF0CAA6},
      {"clCream", 0xF0FBFF},
      {"clMedGray", 0xA4A0A0},
      {"clScrollBar", clSystemColor | 0},
      {"clBackground", clSystemColor | 1},
      {"clActiveCaption", clSystemColor | 2},
      {"clInactiveCaption", clSystemColor | 3},
      {"clMenu", clSystemColor | 4},
      {"clWindow", clSystemColor | 5},
      {"clWindowFrame", clSystemColor | 6},
      {"clMenuText", clSystemColor | 7},
      {"clWindowText", clSystemColor | 8},
      {"clCaptionText", clSystemColor | 9},
      {"clActiveBorder", clSystemColor | 10},
      {"clInactiveBorder", clSystemColor | 11},
      {"clAppWorkSpace", clSystemColor | 12},
      {"clHighlight", clSystemColor | 13},
      {"clHighlightText", clSystemColor | 14},
      {"clBtnFace", clSystemColor | 15},
      {"clBtnShadow", clSystemColor | 16},
      {"clGrayText", clSystemColor | 17},
      {"clBtnText", clSystemColor | 18},
      {"clInactiveCaptionText", clSystemColor | 19},
      {"clBtnHighlight", clSystemColor | 20},
      {"cl3DDkShadow", clSystemColor | 21},
      {"cl3DLight", clSystemColor | 22},
      {"clInfoText", clSystemColor | 23},
      {"clInfoBk", clSystemColor | 24},
      {"clHotLight", clSystemColor | 26},
      {"clGradientActiveCaption", clSystemColor | 27},
      {"clGradientInactiveCaption", clSystemColor | 28},
      {"clMenuHighlight", clSystemColor | 29},
      {"clMenuBar", clSystemColor | 30},
      {"clNone", clNone},
      {"clDefault", 0x20000000},
  };
  return cores;
}

std::string CorParaTexto(TColor cor) {
  for (const CorNomeada& c : CoresNomeadas())
    if (c.cor == cor) return c.nome;
  char b[16];
  // Padded to eight digits: 0x80C0FF becomes "$0080C0FF". With the sign and the terminator that
  // takes 10 of the 16 bytes.
  std::snprintf(b, sizeof b, "$%08X", static_cast<unsigned>(cor));
  return b;
}

TColor TextoParaCor(std::string_view texto) {
  const std::string t = text::Trim(texto);
  // Names are tried before numbers and without regard to case, so " CLYELLOW " is read as
  // clYellow.
  for (const CorNomeada& c : CoresNomeadas())
    if (text::UpperAscii(t) == text::UpperAscii(c.nome)) return c.cor;
  auto hex = [](std::string_view h) -> std::optional<TColor> {
    // At most eight digits are accepted, which is what fits in 32 bits, so the shifts below cannot
    // push a digit out.
    if (h.empty() || h.size() > 8) return std::nullopt;
    TColor v = 0;
    for (char ch : h) {
      int d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else return std::nullopt;
      // Each digit moves the earlier ones up by four bits: "1F" gives 1, then 16 + 15 = 31.
      v = (v << 4) | static_cast<TColor>(d);
    }
    return v;
  };
  std::optional<TColor> v;
  // The prefix settles the form: "$" alone or "$12G" is refused and not tried again as a decimal.
  // The decimal range covers both signed and unsigned 32-bit values, so a colour stored as a
  // negative number is accepted; 65535 and "$FFFF" give the same colour.
  if (!t.empty() && t[0] == '$')
    v = hex(std::string_view(t).substr(1));
  else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
    v = hex(std::string_view(t).substr(2));
  else if (auto n = convert::TryParseInteger(t); n && *n >= INT32_MIN && *n <= 0xFFFFFFFFLL)
    v = static_cast<TColor>(*n);
  // The message carries the trimmed text, not the text as it was passed in.
  if (!v) throw Exception(convert::InvalidValueMessage(t, convert::Expected::Integer));
  return *v;
}

}  // namespace quinvo::sales::entry
