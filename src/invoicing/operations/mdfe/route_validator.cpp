#include "invoicing/operations/mdfe/route_validator.h"

#include <cstdio>
#include <system_error>

#include "core/settings/installation_settings.h"
#include "platform/base/exception.h"
#include "platform/net/http_client.h"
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
  std::error_code ec;
  fs::create_directories(arquivo.parent_path(), ec);
  const fs::path download = arquivo.string() + ".download";
  struct Apaga {
    const fs::path& p;
    ~Apaga() {
      std::error_code e;
      fs::remove(p, e);
    }
  } limpa{download};
  fs::remove(download, ec);
  net::HttpRequest pedido;
  pedido.url = url;
  pedido.connect_timeout_ms = 15000;
  pedido.timeout_ms = 120000;
  pedido.ca_file = core::LeConfiguracao("CARepositorio");
  net::HttpClient cliente;
  const net::HttpResponse r = cliente.Perform(pedido);
  if (!r.ok()) throw Exception(r.error_text);
  if (r.status != 200) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "Erro HTTP %d: ", r.status);
    throw Exception(texto + r.status_text);
  }
  if (r.body.empty()) throw Exception("O arquivo baixado está vazio.");
  // A program without its listed digest never lands.
  support::ConfereConteudo(nome, r.body);
  if (!os::WriteFileAtomic(download, r.body)) throw Exception("Não foi possível finalizar o download.");
  fs::rename(download, arquivo, ec);
  if (ec) throw Exception("Não foi possível finalizar o download.");
}

}  // namespace quinvo::invoicing::operations
