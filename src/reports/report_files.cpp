/*
 * Writes a report's grid, cells or text to disk. Each function maps the program path with
 * paths::Resolve and creates the destination's folder before it writes, so a first run needs no
 * folder prepared.
 */
#include "reports/report_files.h"

#include <filesystem>

#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"

namespace quinvo::reports {

void GravaTXT(const report::TRDprint& r, const std::string& arquivo) {
  const std::filesystem::path destino = paths::Resolve(arquivo);
  std::filesystem::create_directories(destino.parent_path());
  r.gerarTXT(destino.string());
}

void GravaPlanilha(const std::vector<CelulaPlanilha>& celulas, const std::string& arquivo) {
  office::SpreadsheetWriter w;
  for (const CelulaPlanilha& c : celulas) {
    const auto l = static_cast<std::size_t>(c.linha), col = static_cast<std::size_t>(c.coluna);
    // A number wins over the cell's text; a cell without one is written as text, even when empty.
    if (c.numero) w.Number(l, col, *c.numero);
    else w.Text(l, col, c.texto);
  }
  const std::filesystem::path destino = paths::Resolve(arquivo);
  std::filesystem::create_directories(destino.parent_path());
  w.Save(destino);
}

}  // namespace quinvo::reports

#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"

namespace quinvo::reports {

void GravaTexto(const std::string& texto, const std::string& arquivo) {
  const std::filesystem::path destino = paths::Resolve(arquivo);
  std::filesystem::create_directories(destino.parent_path());
  // The write reports failure by its result, which becomes an exception here so that callers
  // cannot miss it.
  if (!os::WriteFileAtomic(destino, texto)) throw Exception("Não foi possível gravar " + arquivo);
}

}  // namespace quinvo::reports
