#pragma once
// The one wording of a value the program refuses (a box, a field or a
// document text that is not the number or date it should be), in
// Portuguese, for every reader: the converter, the forms' boxes, the
// document readers.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/convert.h"

namespace quinvo::convert {

// What a text was expected to be, for the one wording of a refused value.
enum class Expected { Integer, Number, Date, Time, DateTime, Bool };
// The message every refused value shows, in Portuguese: "\"abc\" não é um
// número válido para Preço", "\"31/02/2025\" não é uma data (dd/mm/aaaa)
// válida"; an empty (or blank) text: "É necessário informar um número
// inteiro em Prazo". `what` names the box or field and may be empty.
std::string InvalidValueMessage(std::string_view text, Expected kind, std::string_view what = {});
// Raises ConversionError with that message.
[[noreturn]] void FailInvalid(std::string_view text, Expected kind, std::string_view what = {});
// The number of a box that may be left empty: 0 when empty or blank; any
// other text that is not a number raises ConversionError (never a silent 0).
double ParseFloatOrZero(std::string_view text, std::string_view what = {});

}  // namespace quinvo::convert
