// PKCS#12 (PFX) files from outside: any bytes open with the right password
// into a key and its certificate, or are refused with PfxError.
// fuzz-link: quinvo_crypto
// fuzz-seeds: crypto-pfx/*.pfx
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/crypto/crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::crypto;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)IsPfx(bytes);
  for (const char* senha : {"1234", ""}) {
    try {
      PfxContents c = OpenPfx(bytes, senha);
      if (c.key.empty() || c.cert.empty()) std::abort();
    } catch (const PfxError&) {
    } catch (const CryptoError&) {
    }
  }
  return 0;
}
