#pragma once
// The download of the CT-e schemas ("SchemasCTe.zip") into the schema
// folder: checked against its expected SHA-256 and read whole before the
// folder's loose files are replaced by its contents.
#include <filesystem>
#include <functional>
#include <string>

namespace quinvo::invoicing::operations {

// Raises Exception with the failure text ("Erro HTTP %d: %s", "O arquivo
// baixado está vazio.", "O arquivo ZIP não contém schemas.", ...); on a
// failure the folder is left as it was.
void BaixarSchemasCTe(const std::string& url, const std::filesystem::path& pasta);

// The same for any schema package: its file name and the texts of its
// failures (empty download, archive without files). The old package is
// replaced by the one rename that moves the new one in.
struct PacoteSchemas {
  const char* zip;
  const char* vazio;
  const char* sem_arquivos;
  // Told when the checked package starts being unpacked (a progress text).
  std::function<void()> descompactando = {};
  // When set, a left-over download that cannot be removed stops the run
  // with this text (else the new one is written over it).
  const char* sem_remover = nullptr;
  // False: the folder's other files stay; the package's files replace those
  // of their names only.
  bool troca_soltos = true;
};
void BaixarPacoteSchemas(const std::string& url, const std::filesystem::path& pasta, const PacoteSchemas& pacote);

// "C:\Quinvo\Schemas\CTe\" and the zip's name.
inline constexpr const char* kPastaSchemasCTe = "C:\\Quinvo\\Schemas\\CTe\\";
inline constexpr const char* kZipSchemasCTe = "SchemasCTe.zip";

// The state of the CT-e web service of a key's first two digits ("" when
// they name no state).
std::string UFDoCodigo(int codigo);

}  // namespace quinvo::invoicing::operations
