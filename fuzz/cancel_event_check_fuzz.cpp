// The check of a kept NF-e cancellation (the answer of SEFAZ, a copy in the
// work folder or a file of the fiscal folder): any bytes must give a plain
// yes or no, never a crash, an exception or an entity expanded.
// fuzz-link: quinvo_invoicing_operations_nfe
// fuzz-seeds: fiscal-ops/nfe/*-can.xml fiscal-ops/nfe/*-procEventoNFe.xml
#include <cstddef>
#include <cstdint>
#include <string>

#include "invoicing/operations/nfe/cancellation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string chave = "35260311222333000181550010000001231000001232";
  (void)quinvo::invoicing::operations::ValidarXMLCancelamento(text, chave, "");
  (void)quinvo::invoicing::operations::ValidarXMLCancelamento(text, chave, "135260000000001");
  return 0;
}
