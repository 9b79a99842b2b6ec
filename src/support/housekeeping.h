#pragma once
// Start-up housekeeping of the install folder: the report templates, the
// NF-e schema package of the current version, the interface pictures and the
// removal of files older installations left behind. None of these stops the
// start-up.
#include <filesystem>
#include <functional>

namespace quinvo::support {

// Missing templates under NFe\, NFSe\ and the bank slip's; failed downloads
// are silent.
void BaixaModelosFastReport();
// The schema package named by the central VersaoSchemasNFe, installed into
// Schemas\<Versao> when that folder exists and the package is not in it.
void BaixaSchemasNFe();
// Missing pictures of Imagens\, and the older pictures they replace.
// nova_abertura gets the start picture once it has just been fetched.
void BaixaImagens(const std::function<void(const std::filesystem::path&)>& nova_abertura = {});
// Files of older installations, each removed only when present.
void ExcluirArquivos();
// Starts the separate backup program (setting ProgramaBackupQuinvo, default
// "BackupQuinvo.exe", in the install folder) when it is there and passes
// ChecagemExecutavel; true when it was started.
bool IniciaProgramaBackup();

}  // namespace quinvo::support
