#pragma once
// The framework's process-wide list of event-type converters: each document
// family (NFe, CTe, MDFe) registers the routine that turns an event-code text
// ("110111") into its event type.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::dfe {

// Event-code text to event type; sets ok to false for an unknown code.
using StrToTpEventoFn = std::function<int(bool& ok, std::string_view codigo)>;

// Appends (upper-cased family, converter) unless that family is already
// registered; then nothing happens.
void RegistrarStrToTpEventoDFe(StrToTpEventoFn conversor, std::string_view familia);

// The converter of a family (any case); empty when none is registered.
StrToTpEventoFn ConversorTpEventoDFe(std::string_view familia);

// Converts with the family's converter; ok false when the family is unknown.
int StrToTpEventoDFe(bool& ok, std::string_view codigo, std::string_view familia);

// Registered family names (upper case), in registration order.
std::vector<std::string> FamiliasEventoDFe();

}  // namespace quinvo::dfe
