#pragma once
// The carriers as a spreadsheet: the export with their extra contacts and the
// import that adds carriers whose name is not registered yet.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::registries {

// The 29 header texts of the export.
const std::vector<std::string>& CabecalhosExportacaoTransportadoras();

// Every carrier in code order with its contacts (the first on the carrier's
// row, one empty row after a carrier that has contacts); the file is
// replaced whole. Throws on failure.
void ExportaTransportadorasExcel(db::Connection& conn, const std::filesystem::path& arquivo);

struct ResultadoImportacaoTransportadoras {
  int inseridas = 0;
  int ignoradas = 0;  // a carrier of that name exists
};

// Reads rows 2 to the end of the block around A1 of the first sheet; a
// carrier whose name (upper-cased) is registered is skipped. Each carrier
// (with the contact of cells 15 and 16, when it has an e-mail) is stored in
// its own transaction; an error stops the import there and the carriers
// stored before stay.
ResultadoImportacaoTransportadoras ImportaTransportadoras(db::Connection& conn, const std::filesystem::path& arquivo,
                                                          const std::function<void(int, int)>& progresso = {});

}  // namespace quinvo::registries
