#include "invoicing/operations/cte/schemas_download.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "invoicing/operations/nfe/packages.h"
#include "platform/base/exception.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;

std::string UFDoCodigo(int codigo) {
  struct UF {
    int codigo;
    const char* sigla;
  };
  static constexpr UF kUFs[] = {{11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"},
                                {21, "MA"}, {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"},
                                {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"},
                                {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"}};
  for (const UF& u : kUFs)
    if (u.codigo == codigo) return u.sigla;
  return {};
}

void BaixarSchemasCTe(const std::string& url, const fs::path& pasta) {
  BaixarPacoteSchemas(url, pasta,
                      {kZipSchemasCTe, "O arquivo baixado está vazio.", "O arquivo ZIP não contém schemas."});
}

void BaixarPacoteSchemas(const std::string& url, const fs::path& pasta, const PacoteSchemas& pacote) {
  const std::string kZip = pacote.zip;
  support::ConfereEnderecoRepositorio(url);
  support::ConfereDigestoListado(kZip);
  // The folder is reached through no link: the download and the package's
  // files would land somewhere else.
  support::ConfereDestinoSemLink(pasta);
  std::error_code ec;
  fs::create_directories(pasta, ec);
  const fs::path zip = pasta / kZip;
  const fs::path download = pasta / (kZip + ".download");
  // Removes a file, or a folder with what it holds, when the download ends.
  struct Apaga {
    const fs::path& p;
    ~Apaga() {
      std::error_code e;
      fs::remove_all(p, e);
    }
  } limpa{download};
  // An older download of that name is deleted first; the new one replaces
  // it all the same when it stays.
  fs::remove(download, ec);
  if (pacote.sem_remover && fs::symlink_status(download, ec).type() != fs::file_type::not_found)
    throw Exception(pacote.sem_remover);
  const std::string corpo = support::BaixaConteudoConferido(url, kZip, pacote.vazio);
  // A file that cannot be written fails with the system's own reason.
  if (!os::WriteFileAtomic(download, corpo)) throw Exception(std::system_category().message(errno));
  support::AssentaPacote(download, pasta, kZip, pacote.sem_arquivos, pacote.descompactando, pacote.troca_soltos,
                         /*guarda_pacote_na_falha=*/true);
}

}  // namespace quinvo::invoicing::operations
