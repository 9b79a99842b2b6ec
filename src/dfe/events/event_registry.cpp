#include "dfe/events/event_registry.h"

#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

// Constant-initialised, so the families' start-up registrations in other
// units always find it ready.
constinit TStrToTpEventoDFes StrToTpEventoDFeList;

}  // namespace

void RegistrarStrToTpEventoDFe(TStrToTpEvento AConversor, std::string_view ADFe) {
  std::string nome = text::UpperAscii(ADFe);
  for (const TStrToTpEventoDFe& e : StrToTpEventoDFeList)
    if (e.NomeDFe == nome) return;
  StrToTpEventoDFeList.push_back({std::move(AConversor), std::move(nome)});
}

TFiscTipoEvento StrToTpEventoDFe(bool& ok, std::string_view s, std::string_view ADFe) {
  ok = false;
  std::string nome = text::UpperAscii(ADFe);
  for (const TStrToTpEventoDFe& e : StrToTpEventoDFeList)
    if (e.NomeDFe == nome) return e.StrToTpEventoMethod(ok, s);
  return teNaoMapeado;
}

}  // namespace quinvo::dfe
