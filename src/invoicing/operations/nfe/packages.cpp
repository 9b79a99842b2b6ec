/*
 * Fetches zip packages from a file store and unpacks them into local folders, gathering failures
 * as text instead of stopping at the first. BaixarPacotes walks the fixed table and, for a chosen
 * and available row, runs exec_download and then the unpacking. Both report trouble by exception,
 * which the loop turns into one entry of the failure text. Table rows and the caller's flags are
 * matched by position alone, so the two orders must agree.
 */
#include "invoicing/operations/nfe/packages.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/forms/overlay.h"
#include "core/settings/installation_settings.h"
#include "platform/base/exception.h"
#include "platform/net/http_client.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "support/downloads.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;

// Built on the first call and kept for the program's life, so references to its rows stay valid.
// Moving a row changes which flag selects it.
const std::vector<PacoteNFe>& PacotesNFe() {
  static const std::vector<PacoteNFe> kPacotes = {
      {"Dlls NFe", "Baixando DLLs Fisc...", "Descompactando DLLs Fisc...", "/Complementos/DLL/DLL_FISC.zip",
       "C:\\Quinvo\\NFe\\DLL_FISC.zip", "C:\\Quinvo\\NFe\\", "DLLs Fisc", false},
      {"Dlls MinGW", "Baixando DLLs MinGW...", "Descompactando DLLs MinGW...",
       "/Complementos/DLL/DLL_MinGW/DLL_MinGW.zip", "C:\\Quinvo\\NFe\\MinGW\\DLL_MinGW.zip", "C:\\Quinvo\\",
       "DLLs MinGW", false},
      {"Schemas NFe", "Baixando pacote Schemas 4.0...", "Descompactando pacote Schemas 4.0...",
       "/Complementos/Schemas/SchemasV400J.zip", "C:\\Quinvo\\Schemas\\V400\\SchemasV400J.zip",
       "C:\\Quinvo\\Schemas\\V400\\", "Schemas NF-e 4.0", true},
  };
  return kPacotes;
}

void exec_download(const std::string& url, const fs::path& zip) {
  const fs::path temporario = zip.string() + ".download";
  // Nothing is asked of the store over plain HTTP (unless the installation
  // allows it) nor for a package whose digest the program does not hold.
  support::ConfereEnderecoRepositorio(url);
  // The digest goes by the local zip's file name, such as "SchemasV400J.zip", not by the URL;
  // renaming the file in the table needs a new digest entry.
  support::ConfereDigestoListado(zip.filename().string());
  // Comes before the folders are created, since creating them would already write through a link.
  support::ConfereDestinoSemLink(zip.parent_path());
  std::error_code ec;
  fs::create_directories(zip.parent_path(), ec);
  if (ec || !fs::is_directory(zip.parent_path()))
    throw Exception("Não foi possível criar o diretório: " + zip.parent_path().string());
  // Removes the temporary file when an exception leaves the function. It holds a reference, so
  // `temporario` must be declared before it, and it uses an error_code because a destructor must
  // not throw.
  struct Limpa {
    const fs::path& p;
    bool ativo = true;
    ~Limpa() {
      std::error_code e;
      if (ativo) fs::remove(p, e);
    }
  } limpa{temporario};
  // remove() also returns false for a missing file, so existence is asked first; otherwise a clean
  // start would count as a failure.
  if (fs::exists(temporario, ec) && !fs::remove(temporario, ec))
    throw Exception("Não foi possível remover download temporário: " + temporario.string());
  net::HttpClient cliente;
  net::HttpRequest pedido;
  pedido.url = url;
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  pedido.ca_file = core::LeConfiguracao("CARepositorio");
  // The wait window stays up from the transfer to the zip's move and goes
  // on every path.
  core::TEsperaScope espera;
  const net::HttpResponse resposta = cliente.Perform(pedido);
  // A failed transfer has its own text and is reported before the HTTP status is looked at.
  if (!resposta.ok()) throw Exception(resposta.error_text);
  if (resposta.status != 200) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "HTTP %d ao baixar ", resposta.status);
    throw Exception(texto + url);
  }
  if (resposta.body.empty()) throw Exception("Arquivo recebido vazio: " + url);
  // The package is checked before it is kept: a zip of another content is
  // never unpacked.
  support::ConfereConteudo(zip.filename().string(), resposta.body);
  // A file that cannot be written fails with the system's own reason.
  if (!os::WriteFileAtomic(temporario, resposta.body)) throw Exception(std::system_category().message(errno));
  // The temporary file lies in the zip's own folder, so the move needs no copy and an earlier zip
  // stays until it is replaced.
  fs::rename(temporario, zip, ec);
  if (ec) throw Exception(ec.message());
  limpa.ativo = false;
}

// Two failures give "A: x", an empty line, then "B: y".
void RegistrarFalha(std::string& falhas, const std::string& pacote, const std::string& erro) {
  if (!falhas.empty()) falhas += "\r\n\r\n";
  falhas += pacote + ": " + erro;
}

// A flag vector shorter than the table leaves the remaining rows out, and surplus flags are
// ignored: {false, false, true} fetches the third row alone.
ResultadoPacotes BaixarPacotes(const std::vector<bool>& escolhidos,
                               const std::function<void(const std::string&)>& progresso) {
  ResultadoPacotes r;
  const auto& pacotes = PacotesNFe();
  for (std::size_t i = 0; i < pacotes.size(); ++i) {
    if (i >= escolhidos.size() || !escolhidos[i]) continue;
    const PacoteNFe& p = pacotes[i];
    try {
      // Thrown into this loop's own catch, so an unavailable package is listed like a failed
      // download and no request is made for it.
      if (!p.disponivel) throw Exception(kIndisponivel);
      if (progresso) progresso(p.baixando);
      const fs::path zip = paths::Resolve(p.zip);
      exec_download(support::UrlRepositorio(p.caminho), zip);
      if (progresso) progresso(p.descompactando);
      support::DescompactarPacote(zip, paths::Resolve(p.destino));
      // Earlier schema zips go only after the unpacking succeeded; one that is missing or cannot
      // be removed does not fail the package.
      for (const char* velho : {"SchemasV400F.zip", "SchemasV400G.zip", "SchemasV400H.zip", "SchemasV400I.zip"}) {
        std::error_code ec;
        fs::remove(paths::Resolve(p.destino) / velho, ec);
      }
      ++r.concluidos;
    } catch (const std::exception& e) {
      RegistrarFalha(r.falhas, p.nome_falha, e.what());
    }
  }
  // The empty text clears the last progress message, also after failures.
  if (progresso) progresso("");
  return r;
}

}  // namespace quinvo::invoicing::operations
