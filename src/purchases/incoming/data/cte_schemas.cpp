#include "purchases/incoming/data/cte_schemas.h"

#include "core/settings/installation_settings.h"
#include "platform/net/downloader.h"
#include "platform/net/http_client.h"
#include "platform/os/paths.h"
#include "platform/os/zip_archive.h"
#include "support/downloads.h"

namespace quinvo::purchases {

namespace fs = std::filesystem;

namespace {

// Standard reason phrases of the statuses a file store answers, for an
// answer that carries none of its own.
struct Motivo {
  int status;
  const char* texto;
};
constexpr Motivo kMotivos[] = {{301, "Moved Permanently"}, {302, "Found"},        {400, "Bad Request"},
                               {401, "Unauthorized"},      {403, "Forbidden"},    {404, "Not Found"},
                               {408, "Request Timeout"},   {500, "Internal Server Error"},
                               {502, "Bad Gateway"},       {503, "Service Unavailable"}};

std::string TextoStatus(int status) {
  for (const auto& m : kMotivos)
    if (m.status == status) return m.texto;
  return "HTTP";
}

}  // namespace

std::string BaixarSchemasCTe(net::HttpClient& http, const std::string& url, const fs::path& pasta) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(pasta, ec))) return {};
  const fs::path zip = pasta / "SchemasCTe.zip";
  const fs::path parcial = pasta / "SchemasCTe.zip.download";
  const auto mensagem = [](const std::string& erro) { return "Não foi possível baixar os Schemas para CT-e!\n\n" + erro; };
  // Nothing is asked of the store over plain HTTP nor without the digest the
  // program holds, and nothing lands through a link.
  try {
    support::ConfereEnderecoRepositorio(url);
    support::ConfereDigestoListado(zip.filename().string());
  } catch (const std::exception& e) {
    return mensagem(e.what());
  }
  if (const fs::path link = os::LinkOnTheWay(paths::Root(), pasta); !link.empty())
    return mensagem("O destino dos schemas passa por um link: " + link.string());
  auto falha = [&](const std::string& erro) {
    fs::remove_all(pasta, ec);  // the next press tries again
    return mensagem(erro);
  };
  fs::create_directories(pasta, ec);
  net::DownloadOptions o;
  o.connect_timeout_ms = 15000;
  o.timeout_ms = 120000;
  o.ca_file = core::LeConfiguracao("CARepositorio");
  o.expected_sha256 = support::DigestoListado(zip.filename().string());
  const net::DownloadResult r = net::Download(http, url, parcial, o);
  if (r.status != 0 && r.status != 200) {
    char buf[128];
    // The server's own reason phrase; an answer without one (HTTP/2 sends
    // none) the standard phrase of its status.
    const std::string texto = r.status_text.empty() ? TextoStatus(r.status) : r.status_text;
    std::snprintf(buf, sizeof buf, "Erro HTTP %d: %s", r.status, texto.c_str());
    return falha(buf);
  }
  if (!r.ok) return falha(r.error);
  if (!fs::exists(parcial, ec) || fs::file_size(parcial, ec) == 0) return falha("O arquivo baixado está vazio ou não existe.");
  fs::rename(parcial, zip, ec);
  if (ec) return falha("Não foi possível finalizar o download.");
  try {
    support::DescompactarPacote(zip, pasta);
  } catch (const std::exception& e) {
    return falha(e.what());
  }
  return {};
}

}  // namespace quinvo::purchases
