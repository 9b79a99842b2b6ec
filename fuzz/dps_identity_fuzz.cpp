// The identity checks of the national DPS and NFS-e (a pending DPS, the DPS
// decoded from a send, an NFS-e returned by the national system): any bytes
// give a yes, a no or a plain error, never a crash or an entity expanded.
// fuzz-link: quinvo_invoicing_operations_nfse
// fuzz-seeds: fiscal-ops/nfse/*.xml
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "invoicing/operations/nfse/dps_checks.h"

namespace ops = quinvo::invoicing::operations;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The input split in two documents at the first NUL, when there is one.
  const size_t corte = text.find('\0');
  const std::string a = text.substr(0, corte);
  const std::string b = corte == std::string::npos ? text : text.substr(corte + 1);
  try {
    (void)ops::MesmaDPS(a, b, true);
  } catch (const std::exception&) {
  }
  try {
    (void)ops::MesmaDPS(a, b, false);
  } catch (const std::exception&) {
  }
  try {
    ops::TNFSeNacionalConfirmada r;
    (void)ops::ConferirNFSeAutorizada(a, b, r);
  } catch (const std::exception&) {
  }
  return 0;
}
