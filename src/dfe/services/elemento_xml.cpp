/*
 * Pulls single elements out of short XML texts by plain string search, and escapes texts going the
 * other way.
 */
#include "dfe/services/elemento_xml.h"

#include <cctype>

#include "platform/base/text.h"

namespace quinvo::dfe::servicos {

std::string Minusculas(std::string s) { return text::LowerAscii(s); }

std::string EscaparXml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> ElementoXml(const std::string& xml, const std::string& nome) {
  // Matches are found in the lowered copies but cut out of xml at the same byte offsets, so
  // lowering must never change the length.
  const std::string lx = Minusculas(xml), ln = Minusculas(nome);
  size_t p = 0;
  while ((p = lx.find("<" + ln, p)) != std::string::npos) {
    size_t after = p + 1 + ln.size();
    // The next character must end the name: a search for "cep" passes over an element named
    // "cepaberto".
    if (after < lx.size() && (lx[after] == '>' || lx[after] == ' ' || lx[after] == '/')) {
      size_t gt = lx.find('>', after);
      if (gt == std::string::npos) return std::nullopt;
      if (lx[gt - 1] == '/') return std::string();
      size_t close = lx.find("</" + ln + ">", gt);
      if (close == std::string::npos) return std::nullopt;
      return xml.substr(gt + 1, close - gt - 1);
    }
    p = after;
  }
  return std::nullopt;
}

}  // namespace quinvo::dfe::servicos
