#pragma once
// The document files of the fiscal folders, named the Windows way and
// compared without regard to letter case, as the program's installations
// share them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"

namespace quinvo::invoicing::operations {

// The native path of a Windows-style name: the existing file whose name
// matches without regard to case when there is one, else the name as given.
std::filesystem::path Localiza(std::string_view nome);
bool Existe(std::string_view nome);
// Copies `origem` over `destino` (replacing it atomically) and deletes
// `origem`; false when `origem` does not exist or cannot be read.
bool MoveSobre(std::string_view origem, std::string_view destino);
// The whole text of a file ("" when it cannot be read).
std::string LeTexto(std::string_view nome);
// At most `max` bytes of a file; nullopt when it is larger or unreadable.
std::optional<std::string> LeTextoAte(std::string_view nome, std::size_t max);
// Writes the text through a temporary file renamed over the target (the
// folder made when missing); false on failure.
bool GravaTexto(std::string_view nome, std::string_view texto);

// The current XML folder of an NF-e issued on `emissao`: PastaXMLNFe +
// company + "_XML_PDF_NFe\", with the year and month folders when
// SepararMensal is "SIM"; `criar` makes the folders.
std::string PastaXMLNFeDoc(int cod_empresa, std::string_view separar_mensal, const Date& emissao, bool criar);

// "C:\Quinvo\TMP\" and the scratch file of the answer views.
inline constexpr const char* kPastaTMP = "C:\\Quinvo\\TMP\\";

}  // namespace quinvo::invoicing::operations
