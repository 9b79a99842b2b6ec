// The PIX BR Code read from outside (a pasted or scanned code): any text as
// a static and as a dynamic code is parsed, its CRC checked and written
// back, or refused with the slip layer's error.
// fuzz-link: quinvo_boleto_pix
// fuzz-seeds: pix/*.txt
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "boleto/pix/br_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::boleto;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool ignorar : {false, true}) {
    TFiscBRCode code;
    code.SetIgnoreErrors(ignorar);
    try {
      code.SetAsString(text);
      (void)code.PixKeyType();
      (void)code.TransactionAmount();
      (void)code.AsString();
    } catch (const std::exception&) {
    }
    TFiscPIXQRCodeDinamico dinamico;
    dinamico.SetIgnoreErrors(ignorar);
    try {
      dinamico.SetAsString(text);
      (void)dinamico.AsString();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
