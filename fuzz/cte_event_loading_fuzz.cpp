// CT-e event loading: a stored event (request or processed event) and the
// INI form of events. The first byte picks the reader, the rest is the input;
// the INI text never names a file (it always holds "[", "]" and "=").
// fuzz-link: quinvo_cte_events
// fuzz-seeds: cte/*-evento.xml cte/*-procEventoCTe.xml cte/*.ini
#include <cstddef>
#include <cstdint>
#include <string>

#include "cte/events/event_cte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  quinvo::cte::TEventoCTe lote;
  try {
    if (data[0] % 2 == 0) {
      lote.LerXMLFromString(input);
    } else {
      lote.LerFromIni("[EVENTO]\n=\n" + input);
    }
    // Whatever was loaded can be written.
    if (lote.Evento.Count() > 0) lote.GerarXml();
  } catch (const std::exception&) {
  }
  return 0;
}
