// The cancellation event check of the outgoing-invoice register: a stored,
// filed or SEFAZ-answered text tested for a fixed access key, and the event
// taken out of a status answer (the namespace added) tested again.
// fuzz-link: quinvo_invoicing_register_events
// fuzz-seeds: register/cancel/*-can.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "invoicing/register/events/cancel_event.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string chave = "35240312345678000190550010000001201000001209";
  quinvo::invoicing::registro::ValidarEventoCancelamentoNFe(input, chave);
  const std::string evento = quinvo::invoicing::registro::EventoDaResposta(input);
  if (!evento.empty()) quinvo::invoicing::registro::ValidarEventoCancelamentoNFe(evento, chave);
  quinvo::invoicing::registro::ChaveModeloNFe(input);
  return 0;
}
