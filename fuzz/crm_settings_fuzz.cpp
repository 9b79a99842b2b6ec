// The VQ edition's CRM settings file: any bytes as the file give settings
// with a login (keys left out read empty, the login falls back to the main
// connection's), or none past the size cap; the reader never throws.
// fuzz-link: quinvo_editions_vq quinvo_core_settings
// fuzz-seeds: settings/*.ini
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editions/vq/md_vq.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path arquivo =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("quinvo-crm-fuzz-" + std::to_string(::getpid()) + ".ini");
  static const struct Limpeza {
    ~Limpeza() {
      std::error_code ec;
      std::filesystem::remove(arquivo, ec);
    }
  } limpeza;
  (void)limpeza;
  {
    std::ofstream o(arquivo, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const auto c = quinvo::LeConfigCRMVQ(arquivo);
  if (c && c->User.empty()) std::abort();
  if (c && size > quinvo::kMaxArquivoCRMVQ) std::abort();
  return 0;
}
