// The import of an MDF-e issued elsewhere: any bytes are refused with a
// plain message (size, document types) or read into the manifest list and
// the fields the import records, never a crash or an entity expanded.
// fuzz-link: quinvo_invoicing_operations_mdfe quinvo_mdfe_component
// fuzz-seeds: fiscal-ops/mdfe/*-mdfe.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "invoicing/operations/mdfe/manifesto.h"
#include "mdfe/component/fisc_mdfe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quinvo::mdfe::TFiscMDFe comp;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)quinvo::invoicing::operations::LeManifestoImportado(comp, text);
  } catch (const std::exception&) {
    // A refusal with its message is the expected outcome of damaged input.
  }
  return 0;
}
