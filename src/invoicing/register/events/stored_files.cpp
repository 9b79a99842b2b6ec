#include "invoicing/register/events/stored_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "dfe/xml/fisc_xml_document.h"
#include "invoicing/register/events/cancel_event.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"

namespace quinvo::invoicing::registro {

namespace fs = std::filesystem;

namespace {

std::string Minusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::optional<std::string> Primeiro(db::Connection& fb, const char* sql, int venda) {
  auto st = fb.Prepare(sql);
  st->Bind(0, venda);
  st->Execute();
  std::vector<db::Value> l;
  std::optional<std::string> out;
  // A row is a row: a null text reads as an empty one.
  if (st->Fetch(l)) out = l[0].IsNull() ? std::string() : l[0].ToText();
  while (st->Fetch(l)) {
  }
  return out;
}

// The stored text written as `arquivo` once it parses as XML (no DOCTYPE).
void GravaXML(const std::string& xml, const fs::path& arquivo) {
  dfe::TFiscXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const std::exception& e) {
    throw Exception("XML gravado de " + arquivo.filename().string() + " inválido: " + e.what());
  }
  // The signed documents keep their bytes: a rewritten document would no
  // longer match its signature.
  if (!os::WriteFileAtomic(arquivo, xml)) throw Exception("Não foi possível gravar " + arquivo.string());
}

}  // namespace

std::optional<fs::path> AchaArquivo(const fs::path& pasta, const std::string& nome) {
  std::error_code ec;
  const fs::path exato = pasta / nome;
  if (fs::is_regular_file(exato, ec)) return exato;
  const std::string alvo = Minusculas(nome);
  for (fs::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec))
    if (it->is_regular_file(ec) && Minusculas(it->path().filename().string()) == alvo) return it->path();
  return std::nullopt;
}

std::string ChaveDaVenda(db::Connection& fb, int numero_venda) {
  const auto k = Primeiro(fb, "SELECT ChaveAcesso FROM VendasChaveProtNFe WHERE NumeroVenda = ?", numero_venda);
  const std::string chave = k ? text::Trim(*k) : std::string();
  return ChaveArquivo(chave) ? chave : std::string();
}

void RestaurarArquivosXMLNFe(db::Connection& fb, int numero_venda, const std::string& chave, const fs::path& pasta) {
  fs::create_directories(pasta);
  if (!ChaveArquivo(chave) || AchaArquivo(pasta, chave + "-nfe.xml")) return;
  const auto nfe = Primeiro(fb, "SELECT XML FROM VendasXMLNFe WHERE NumeroVenda = ?", numero_venda);
  if (!nfe) return;
  GravaXML(*nfe, pasta / (chave + "-nfe.xml"));
  if (const auto can = Primeiro(fb, "SELECT XML FROM VendasXMLNFeCan WHERE NumeroVenda = ?", numero_venda))
    GravaXML(*can, pasta / (chave + "-can.xml"));
  if (const auto cce = Primeiro(fb, "SELECT XML FROM VendasXMLNFeCCe WHERE NumeroVenda = ?", numero_venda))
    GravaXML(*cce, pasta / (chave + "-cce.xml"));
}

}  // namespace quinvo::invoicing::registro
