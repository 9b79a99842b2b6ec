// The VQ edition's CRM settings file: any bytes as the file give settings
// with a login (keys left out read empty, the login falls back to the main
// connection's); a file past the size cap, or one that cannot be read, raises
// the program's own error saying so, never anything else.
// fuzz-link: quinvo_editions_vq quinvo_core_settings
// fuzz-seeds: settings/*.ini
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "editions/vq/md_vq.h"
#include "platform/base/exception.h"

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
  std::optional<quinvo::ConfigCRMVQ> c;
  try {
    c = quinvo::LeConfigCRMVQ(arquivo);
  } catch (const quinvo::Exception& e) {
    if (std::string(e.what()).empty()) std::abort();
    return 0;
  }
  if (!c || c->User.empty()) std::abort();  // the file exists: settings or an error
  if (size > quinvo::kMaxArquivoCRMVQ) std::abort();
  return 0;
}
