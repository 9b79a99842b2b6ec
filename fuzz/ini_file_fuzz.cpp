// The settings files (TIniFile): any bytes as the file, read by section and
// key; a value written back reads back whole and the file keeps reading.
// fuzz-link: quinvo_core_settings
// fuzz-seeds: settings/*.ini nfe_sefaz/*/servicos.ini
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/settings/ini_file.h"
#include "platform/base/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory where the system has it: every write is synced.
  static const std::filesystem::path arquivo =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("quinvo-ini-fuzz-" + std::to_string(::getpid()) + ".ini");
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
  quinvo::TIniFile ini(arquivo);
  try {
    (void)ini.ReadString("Zeos", "HostName");
    (void)ini.ReadInteger("WebService", "Ambiente");
    (void)ini.SectionExists("Geral");
    const std::string valor = "a=b\r\n[Zeos]\r\nx";
    ini.WriteString("Fuzz", "Valor", valor);
    if (ini.ReadString("Fuzz", "Valor") != valor) std::abort();
    ini.DeleteKey("Fuzz", "Valor");
    if (ini.ValueExists("Fuzz", "Valor")) std::abort();
  } catch (const quinvo::Exception&) {
  }
  return 0;
}
