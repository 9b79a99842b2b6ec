#include "invoicing/operations/nfe/fiscal_files.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "core/system/globals.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"
#include "sales/posting/invoice_mail.h"

namespace quinvo::invoicing::operations {

namespace fs = std::filesystem;

fs::path Localiza(std::string_view nome) {
  const fs::path p = paths::Resolve(nome);
  std::error_code ec;
  if (fs::exists(p, ec)) return p;
  const std::string alvo = text::UpperAscii(p.filename().string());
  for (fs::directory_iterator it(p.parent_path(), ec), fim; !ec && it != fim; it.increment(ec))
    if (text::UpperAscii(it->path().filename().string()) == alvo) return it->path();
  return p;
}

bool Existe(std::string_view nome) {
  std::error_code ec;
  return fs::is_regular_file(Localiza(nome), ec);
}

std::string LeTexto(std::string_view nome) {
  std::ifstream f(Localiza(nome), std::ios::binary);
  if (!f) return {};
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::optional<std::string> LeTextoAte(std::string_view nome, std::size_t max) {
  std::ifstream f(Localiza(nome), std::ios::binary);
  if (!f) return std::nullopt;
  std::string t(max + 1, '\0');
  f.read(t.data(), static_cast<std::streamsize>(t.size()));
  const auto lidos = static_cast<std::size_t>(f.gcount());
  if (lidos > max) return std::nullopt;
  t.resize(lidos);
  return t;
}

bool GravaTexto(std::string_view nome, std::string_view texto) {
  const fs::path p = Localiza(nome);
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  return os::WriteFileAtomic(p, texto);
}

bool MoveSobre(std::string_view origem, std::string_view destino) {
  const fs::path o = Localiza(origem);
  std::error_code ec;
  if (!fs::is_regular_file(o, ec)) return false;
  const fs::path d = Localiza(destino);
  if (o == d) return true;
  std::ifstream f(o, std::ios::binary);
  if (!f) return false;
  const std::string conteudo(std::istreambuf_iterator<char>(f), {});
  f.close();
  fs::create_directories(d.parent_path(), ec);
  if (!os::WriteFileAtomic(d, conteudo)) return false;
  fs::remove(o, ec);
  return true;
}

std::string PastaXMLNFeDoc(int cod_empresa, std::string_view separar_mensal, const Date& emissao, bool criar) {
  const std::string pasta = vendas::PastaNFeEmpresa(PastaXMLNFe, cod_empresa, separar_mensal, emissao);
  if (criar) {
    std::error_code ec;
    fs::create_directories(paths::Resolve(pasta), ec);
  }
  return pasta;
}

}  // namespace quinvo::invoicing::operations
