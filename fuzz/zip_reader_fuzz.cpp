// ZIP archives from outside (downloads, backups): any bytes either open with
// every entry name safe to extract, or are refused with ZipError; reading an
// entry never returns more than it claims.
// fuzz-link: quinvo_os
// fuzz-seeds: zip-*/*/*.zip backup/*.zip
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quinvo::os;
  ZipLimits limits;
  limits.max_total_bytes = 1 << 20;
  limits.max_entries = 1000;
  try {
    ZipReader r = ZipReader::FromMemory(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    for (const auto& e : r.Entries()) {
      if (!UnsafeEntryReason(e.name).empty()) std::abort();
      if (e.directory) continue;
      try {
        std::string bytes = r.Read(e.name, 1 << 20);
        if (bytes.size() > e.size) std::abort();
      } catch (const ZipError&) {
      }
    }
  } catch (const ZipError&) {
  }
  return 0;
}
