#pragma once
// The route validator of the MDF-e: an outside program kept in the EXE
// folder, fetched from the maker's file store when it is missing and
// started only after it passes the check of downloaded programs.
#include <filesystem>
#include <string>

namespace quinvo::invoicing::operations {

// The validator's file name (setting ValidadorPercursoMDFe) as one plain
// name; empty when the setting holds a path or anything else.
std::string NomeValidadorPercurso();

// "C:\Quinvo\EXE\" + the validator's file name, resolved.
std::filesystem::path ArquivoValidadorPercurso();

// Downloads `url` into `arquivo`: written first to the name + ".download"
// (an older one deleted), then renamed. The address must be the file
// store's and the program must carry the digest listed for its name. Raises
// "Erro HTTP <n>: <status>", "O arquivo baixado está vazio.", "Não foi
// possível finalizar o download."; no ".download" file is left behind.
void BaixarValidadorPercurso(const std::string& url, const std::filesystem::path& arquivo);

}  // namespace quinvo::invoicing::operations
