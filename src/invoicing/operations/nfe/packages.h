#pragma once
// The support packages of the NF-e fetched from the maker's file store: the
// table of packages, the download of one zip (checked against its expected
// SHA-256 before anything of it is used) and its unpacking beside the
// target folder (support::DescompactarPacote), moved in only when the whole
// archive was read.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quinvo::invoicing::operations {

struct PacoteNFe {
  const char* caixa;          // the check box's caption
  const char* baixando;       // first progress text
  const char* descompactando; // second progress text
  const char* caminho;        // path on the file store
  const char* zip;            // local zip file
  const char* destino;        // unpacked into
  const char* nome_falha;     // name in the failure list
  bool disponivel;            // false: a package of Windows libraries
};
const std::vector<PacoteNFe>& PacotesNFe();

inline constexpr const char* kIndisponivel = "Recurso não disponível nesta plataforma.";

// Fetches url into the zip (through "<zip>.download", moved over the zip):
// "Não foi possível criar o diretório: ", "Não foi possível remover
// download temporário: ", "HTTP %d ao baixar %s", "Arquivo recebido vazio: ",
// and the check of the digest listed for the zip's name. Raises Exception;
// leaves neither the temporary file nor a changed zip behind on failure.
void exec_download(const std::string& url, const std::filesystem::path& zip);

// "<name>: <message>", after two line breaks when the text is not empty.
void RegistrarFalha(std::string& falhas, const std::string& pacote, const std::string& erro);

// The whole download of the chosen packages (in the table's order): the
// count of completed packages and the failure text. `progresso` shows each
// progress text.
struct ResultadoPacotes {
  int concluidos = 0;
  std::string falhas;
};
ResultadoPacotes BaixarPacotes(const std::vector<bool>& escolhidos,
                               const std::function<void(const std::string&)>& progresso);

}  // namespace quinvo::invoicing::operations
