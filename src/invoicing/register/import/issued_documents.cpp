#include "invoicing/register/import/issued_documents.h"

#include <fstream>
#include <iterator>

#include "cte/xml/cte_reader.h"
#include "nfe/xml/nfe_reader.h"
#include "platform/base/exception.h"

namespace quinvo::invoicing::registro {

namespace {

void ExigeTamanho(const std::string& texto) {
  if (texto.size() > kLimiteArquivoImportado)
    throw Exception("Arquivo XML maior que o limite de 8 MiB.");
}

// The documents of the text: each one from its wrapper's opening (or the
// document's own) to the wrapper's closing (or the document's), in order.
std::vector<std::string> Corta(const std::string& texto, const std::string& doc, const std::string& wrap) {
  std::vector<std::string> out;
  const std::string fecha_doc = "</" + doc + ">", fecha_wrap = "</" + wrap + ">";
  std::size_t pos = 0;
  while (true) {
    const std::size_t f = texto.find(fecha_doc, pos);
    if (f == std::string::npos) break;
    std::size_t ini = texto.rfind("<" + doc, f);
    while (ini != std::string::npos && ini + doc.size() + 1 < texto.size()) {
      const char c = texto[ini + doc.size() + 1];
      if (c == ' ' || c == '>' || c == '\t' || c == '\r' || c == '\n') break;
      ini = ini == 0 ? std::string::npos : texto.rfind("<" + doc, ini - 1);
    }
    if (ini == std::string::npos || ini < pos) ini = pos;
    std::size_t fim = f + fecha_doc.size();
    const std::size_t w = texto.find(fecha_wrap, fim);
    const std::size_t proximo = texto.find("<" + doc, fim);
    const std::size_t abre_w = texto.rfind("<" + wrap, ini);
    if (w != std::string::npos && (proximo == std::string::npos || w < proximo)) {
      fim = w + fecha_wrap.size();
      if (abre_w != std::string::npos && abre_w >= pos) ini = abre_w;
    }
    out.push_back(texto.substr(ini, fim - ini));
    pos = fim;
  }
  return out;
}

}  // namespace

std::vector<NFeLida> LerNFesDoTexto(const std::string& texto) {
  ExigeTamanho(texto);
  std::vector<NFeLida> out;
  for (std::string& parte : Corta(texto, "NFe", "nfeProc")) {
    NFeLida l;
    nfe::TNFeXmlReader r(&l.nfe);
    r.Arquivo = parte;
    r.LerXml();
    l.xml = std::move(parte);
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<CTeLido> LerCTesDoTexto(const std::string& texto) {
  ExigeTamanho(texto);
  std::vector<CTeLido> out;
  for (std::string& parte : Corta(texto, "CTe", "cteProc")) {
    CTeLido l;
    cte::TCTeXmlReader r(&l.cte);
    r.SetArquivo(parte);
    r.LerXml();
    l.xml = std::move(parte);
    out.push_back(std::move(l));
  }
  return out;
}

std::string LerArquivoImportado(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) throw Exception("Arquivo não encontrado: " + caminho);
  std::string s;
  s.resize(kLimiteArquivoImportado + 1);
  f.read(s.data(), static_cast<std::streamsize>(s.size()));
  s.resize(static_cast<std::size_t>(f.gcount()));
  ExigeTamanho(s);
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

}  // namespace quinvo::invoicing::registro
