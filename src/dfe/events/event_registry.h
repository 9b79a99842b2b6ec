#pragma once
// The framework's process-wide list of event-type converters: each document
// family (NFe, CTe, MDFe) registers the routine that turns an event-code text
// ("110111") into its event type. The list is written while the program
// starts, before any document is read, and only read afterwards.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/conversions.h"

namespace quinvo::dfe {

// Event-code text to event type of one family; sets ok to true when the
// family knows the code.
using TStrToTpEvento = std::function<TFiscTipoEvento(bool& ok, std::string_view s)>;

struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod;
  std::string NomeDFe;  // upper case
};

using TStrToTpEventoDFes = std::vector<TStrToTpEventoDFe>;

// Appends (upper-cased family, converter) unless that family is already
// registered; then nothing happens.
void RegistrarStrToTpEventoDFe(TStrToTpEvento AConversor, std::string_view ADFe);

// Converts with the family's converter (family in any case); teNaoMapeado and
// ok false when no converter is registered under the family.
TFiscTipoEvento StrToTpEventoDFe(bool& ok, std::string_view s, std::string_view ADFe);

}  // namespace quinvo::dfe
