#pragma once
// The fiscal XML a sale keeps in the database written back into the
// company's XML folder when its files are missing; the file names are
// matched without regard to case.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace quinvo::invoicing::registro {

// The file of `nome` in `pasta` whatever the case of its letters; nothing
// when there is none.
std::optional<std::filesystem::path> AchaArquivo(const std::filesystem::path& pasta, const std::string& nome);

// The sale's access key (44 digits), or empty.
std::string ChaveDaVenda(db::Connection& fb, int numero_venda);

// The folder made when missing; then, when it holds no "<key>-nfe.xml": the
// stored NF-e, and the stored cancellation and first correction-letter
// events when there are, written in that order byte for byte as stored
// ("-nfe.xml", "-can.xml", "-cce.xml"). A stored text that does not parse
// raises there (the files before it stay written). A key that is not 44
// digits names no file: nothing is written.
void RestaurarArquivosXMLNFe(db::Connection& fb, int numero_venda, const std::string& chave,
                             const std::filesystem::path& pasta);

}  // namespace quinvo::invoicing::registro
