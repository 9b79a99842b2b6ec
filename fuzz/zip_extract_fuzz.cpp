// ZIP extraction: any bytes opened as an archive and every entry extracted
// below a folder of its own; nothing lands outside that folder and no file
// grows past what its entry claims.
// fuzz-link: quinvo_os
// fuzz-seeds: zip-*/*/*.zip backup/*.zip office/*.xlsx
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/os/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  using namespace quinvo::os;
  // In memory where the system has it: every file written is synced.
  static const fs::path base =
      (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("quinvo-zip-fuzz-" + std::to_string(::getpid()));
  const fs::path destino = base / "saida";
  std::error_code ec;
  fs::remove_all(base, ec);
  fs::create_directories(destino, ec);
  ZipLimits limits;
  limits.max_total_bytes = 1 << 20;
  limits.max_entries = 200;
  try {
    ZipReader r = ZipReader::FromMemory(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    try {
      for (const fs::path& f : r.ExtractAll(destino)) {
        const fs::path rel = f.lexically_proximate(destino);
        if (rel.empty() || *rel.begin() == "..") std::abort();
      }
    } catch (const ZipError&) {
    }
  } catch (const ZipError&) {
  }
  // Nothing beside the destination folder.
  for (const auto& e : fs::directory_iterator(base, ec))
    if (e.path() != destino) std::abort();
  fs::remove_all(base, ec);
  return 0;
}
