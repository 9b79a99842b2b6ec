/*
 * Appends dated single lines to the log file, opening and closing it for each entry and swallowing
 * failures.
 */
#include "core/system/technical_log.h"

#include <fstream>
#include <mutex>

#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"

namespace quinvo {

namespace fs = std::filesystem;

fs::path ArquivoLogTecnico() { return paths::Resolve("C:\\Quinvo\\Log\\quinvo.log"); }

void RegistraLogTecnico(std::string_view origem, std::string_view texto) {
  static std::mutex m;
  try {
    std::string linha = convert::FormatDateTime(NowLocal()) + " [" + std::string(origem) + "] ";
    // A "\r\n" becomes two spaces, which keeps one entry on one line.
    for (char c : texto) linha += c == '\r' || c == '\n' ? ' ' : c;
    linha += '\n';
    const fs::path arquivo = ArquivoLogTecnico();
    // Threads write one after another, so their lines do not mix.
    std::lock_guard lock(m);
    std::error_code ec;
    fs::create_directories(arquivo.parent_path(), ec);
    std::ofstream(arquivo, std::ios::app | std::ios::binary) << linha;
  } catch (...) {
    // The line is lost; the caller's work goes on.
  }
}

}  // namespace quinvo
