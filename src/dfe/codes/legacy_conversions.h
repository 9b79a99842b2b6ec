#pragma once
// Older conversions of the fiscal framework: paired lookups where the LAST
// equal code wins on reading, and the codes and event names that the document
// settings use for numbers and folder names. No state, any thread.
#include <span>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversions.h"

namespace quinvo::dfe::FiscConversao {

// codes[i] pairs with values[i]; the last code equal to the text without
// regard to case wins; none: values[0] and ok false.
template <class T>
T StrToEnumerado(bool& ok, std::string_view text, std::span<const std::string_view> codes, std::span<const T> values) {
  std::size_t n = codes.size() < values.size() ? codes.size() : values.size();
  std::size_t hit = n;
  for (std::size_t i = 0; i < n; ++i)
    if (SameTextFisc(codes[i], text)) hit = i;
  ok = hit != n;
  if (ok) return values[hit];
  return values.empty() ? T{} : values[0];
}

// Code of the last position holding the value; empty when none.
template <class T>
std::string EnumeradoToStr(const T& value, std::span<const std::string_view> codes, std::span<const T> values) {
  return ::quinvo::dfe::EnumeradoToStr(value, codes, values);
}

// tpEmis code "1" to "9" and tpAmb code "1" or "2", by EnumeradoToStr over
// their paired tables.
std::string TipoEmissaoToStr(TFiscTipoEmissao value);
std::string TipoAmbienteToStr(TFiscTipoAmbiente value);
// Name of the folder of downloaded events: the short name, empty for the
// fourteen events that have none.
std::string TipoEventoToNome(TFiscTipoEvento value);

}  // namespace quinvo::dfe::FiscConversao
