#pragma once
// Colours as the settings keep them: the colour's name ("clYellow") when it
// has one, else "$" and eight hexadecimal digits ("$0080C0FF", the system
// colour flag in the first byte); read back from either form or from a
// decimal number.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"

namespace quinvo::sales::entry {

struct CorNomeada {
  const char* nome;
  ui::TColor cor;
};
// The standard, extended and system colours, in the order a colour box offers them.
const std::vector<CorNomeada>& CoresNomeadas();

std::string CorParaTexto(ui::TColor cor);
// Throws the conversion error of a refused value (convert::InvalidValueMessage) for an empty
// text or one that is neither a colour name nor a number.
ui::TColor TextoParaCor(std::string_view texto);

}  // namespace quinvo::sales::entry
