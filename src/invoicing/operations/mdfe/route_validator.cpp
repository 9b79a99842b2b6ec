/*
 * Works out where the route validator program belongs and puts a downloaded copy there. The file
 * name comes from a setting and the path from that name, while the download takes its address and
 * target from the caller. Address, name and folder are checked before anything touches the disk.
 * The body is then written beside the target and renamed onto it, so an existing program is not
 * replaced until the new one is complete.
 */
#include "invoicing/operations/mdfe/route_validator.h"

#include <system_error>

#include "core/settings/installation_settings.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;

std::string NomeValidadorPercurso() {
  return support::NomeSimples(core::LeConfiguracao("ValidadorPercursoMDFe", "ValidadorPercursoMDFe.exe"));
}

fs::path ArquivoValidadorPercurso() { return paths::Resolve("C:\\Quinvo\\EXE\\" + NomeValidadorPercurso()); }

void BaixarValidadorPercurso(const std::string& url, const fs::path& arquivo) {
  const std::string nome = arquivo.filename().string();
  support::ConfereEnderecoRepositorio(url);
  support::ConfereDigestoListado(nome);
  // The program's folder is reached through no link, as a package's is.
  support::ConfereDestinoSemLink(arquivo.parent_path());
  std::error_code ec;
  fs::create_directories(arquivo.parent_path(), ec);
  const fs::path download = arquivo.string() + ".download";
  // Runs on every way out, throws included. After a successful rename nothing is left under this
  // name, so the removal does nothing.
  struct Apaga {
    const fs::path& p;
    ~Apaga() {
      std::error_code e;
      fs::remove(p, e);
    }
  } limpa{download};
  fs::remove(download, ec);
  // A program without its listed digest never lands.
  const std::string corpo = support::BaixaConteudoConferido(url, nome, "O arquivo baixado está vazio.");
  if (!os::WriteFileAtomic(download, corpo)) throw Exception("Não foi possível finalizar o download.");
  fs::rename(download, arquivo, ec);
  if (ec) throw Exception("Não foi possível finalizar o download.");
}

}  // namespace quinvo::invoicing::operations
