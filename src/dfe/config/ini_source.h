#pragma once
// The INI that a fiscal component is given as either its text or the name of
// its file: a text holding "[", "]" and "=" is the INI itself (a value's
// "\xHH" stands for the character of that code), anything else must name a
// file of at most kMaxIniBytes. Raises EFiscDFeException "String INI
// informada não é válida." for a text that is neither, "Arquivo: <name> não
// encontrado." for a missing file and "Arquivo: <name> maior que o máximo de
// <n> bytes." for one too large to be an INI.
#include <cstddef>
#include <string>

#include "dfe/config/mem_ini.h"

namespace quinvo::dfe {

inline constexpr std::size_t kMaxIniBytes = 16u << 20;

TMemIniFile CarregarIniTextoOuArquivo(const std::string& textoOuArquivo);

}  // namespace quinvo::dfe
