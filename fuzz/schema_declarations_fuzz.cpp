// A schema set in the installation's schema folder (files copied by hand or
// unpacked from a package): any text gives the names it declares and the
// files it includes, or nothing; any validator text reads in Portuguese or
// gives nothing.
// fuzz-link: quinvo_dfe_dsig
// fuzz-seeds: nfe-issue/*.xml
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dfe/dsig/schema_declarations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> inclui;
  (void)quinvo::dfe::ElementosDeclaradosNoTexto(texto, &inclui);
  (void)quinvo::dfe::ErroSchemaEmPortugues(texto);
  return 0;
}
