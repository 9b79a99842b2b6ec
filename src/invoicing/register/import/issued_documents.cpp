#include "invoicing/register/import/issued_documents.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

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

// How many times the element `nome` opens in the text ("<nome" followed by
// a blank, ">" or "/"), and how many times it closes.
std::pair<std::size_t, std::size_t> Aberturas(const std::string& texto, const std::string& nome) {
  std::size_t abre = 0, fecha = 0;
  const std::string a = "<" + nome, f = "</" + nome + ">";
  for (std::size_t p = texto.find(a); p != std::string::npos; p = texto.find(a, p + 1)) {
    const std::size_t q = p + a.size();
    if (q < texto.size() && std::string_view(" \t\r\n>/").find(texto[q]) != std::string_view::npos) ++abre;
  }
  for (std::size_t p = texto.find(f); p != std::string::npos; p = texto.find(f, p + 1)) ++fecha;
  return {abre, fecha};
}

// The encoding named by each XML declaration of the text ("" when a
// declaration names none).
std::vector<std::string> Codificacoes(const std::string& texto) {
  std::vector<std::string> out;
  for (std::size_t p = texto.find("<?xml"); p != std::string::npos; p = texto.find("<?xml", p + 1)) {
    const std::size_t fim = texto.find("?>", p);
    const std::string decl = texto.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
    const std::size_t e = decl.find("encoding");
    if (e == std::string::npos) {
      out.emplace_back();
      continue;
    }
    const std::size_t aspa = decl.find_first_of("\"'", e);
    const std::size_t fecha = aspa == std::string::npos ? aspa : decl.find(decl[aspa], aspa + 1);
    out.push_back(fecha == std::string::npos ? decl.substr(e) : decl.substr(aspa + 1, fecha - aspa - 1));
  }
  return out;
}

std::string Minusculas(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// What the XML parser's message says is wrong with a file, in the words of
// the program's users; the parser's own text follows it.
struct MotivoXml {
  const char* trecho;  // part of the parser's message
  const char* motivo;
};
constexpr MotivoXml kMotivosXml[] = {
    {"Entity '", "usa uma entidade que não foi declarada"},
    {"not defined", "usa uma entidade que não foi declarada"},
    {"xcessive depth", "tem elementos aninhados em profundidade excessiva"},
    {"aximum depth", "tem elementos aninhados em profundidade excessiva"},
    {"not proper UTF-8", "não está codificado em UTF-8 válido"},
    {"ncoding", "está numa codificação que não é UTF-8"},
    {"Premature end", "está incompleto"},
    {"EndTag", "está incompleto"},
    {"not finished", "está incompleto"},
    {"Extra content", "tem conteúdo depois do fim do documento"},
    {"mismatch", "tem uma marcação aberta que não fecha"},
    {"huge", "tem um texto grande demais"},
    {"DOCTYPE", "traz uma declaração DOCTYPE, que não é aceita"},
    {"Document is empty", "está vazio"},
    {"Start tag expected", "não começa por uma marcação XML"},
};

// The reading of one document cut from the text, its failure told in
// Portuguese.
template <typename Ler>
void LeParte(const char* documento, Ler&& ler) {
  try {
    ler();
  } catch (const std::exception& e) {
    const std::string original = e.what();
    std::string motivo = "não é um XML válido";
    for (const MotivoXml& m : kMotivosXml)
      if (original.find(m.trecho) != std::string::npos) {
        motivo = m.motivo;
        break;
      }
    throw Exception(std::string("O XML ") + documento + " " + motivo + " (" + original + ")");
  }
}

// The checks of the whole text before any of its documents is cut out and
// read: no DOCTYPE anywhere, no encoding but UTF-8 named, and every element
// of the document and of its wrapper that opens also closes (a file cut
// short is refused, never read as less than it held).
void ConfereTexto(const std::string& texto, const std::string& doc, const std::string& wrap, const char* documento) {
  if (texto.find("<!DOCTYPE") != std::string::npos)
    throw Exception(std::string("O arquivo traz uma declaração DOCTYPE, que não é aceita num XML ") + documento + ".");
  // A one-byte label over a text of plain ASCII reads the same as UTF-8.
  static constexpr std::string_view kUmByte[] = {"iso-8859-1", "iso-8859-15", "latin1", "windows-1252", "us-ascii",
                                                 "ascii"};
  const bool ascii = std::all_of(texto.begin(), texto.end(), [](char ch) { return (ch & 0x80) == 0; });
  for (const std::string& c : Codificacoes(texto)) {
    const std::string m = Minusculas(c);
    if (m.empty() || m == "utf-8" || m == "utf8") continue;
    if (ascii && std::find(std::begin(kUmByte), std::end(kUmByte), m) != std::end(kUmByte)) continue;
    throw Exception("O arquivo declara a codificação \"" + c + "\", mas o XML " + documento +
                    " deve estar em UTF-8.");
  }
  for (const std::string& nome : {doc, wrap}) {
    const auto [abre, fecha] = Aberturas(texto, nome);
    if (abre != fecha)
      throw Exception("O arquivo está incompleto ou danificado: a marcação <" + nome + "> abre " +
                      std::to_string(abre) + " vez(es) e fecha " + std::to_string(fecha) + ".");
  }
}

}  // namespace

std::vector<NFeLida> LerNFesDoTexto(const std::string& texto) {
  ExigeTamanho(texto);
  ConfereTexto(texto, "NFe", "nfeProc", "da NF-e");
  std::vector<NFeLida> out;
  for (std::string& parte : Corta(texto, "NFe", "nfeProc")) {
    NFeLida l;
    nfe::TNFeXmlReader r(&l.nfe);
    r.SetArquivo(parte);
    LeParte("da NF-e", [&] { r.LerXml(); });
    l.xml = std::move(parte);
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<CTeLido> LerCTesDoTexto(const std::string& texto) {
  ExigeTamanho(texto);
  ConfereTexto(texto, "CTe", "cteProc", "do CT-e");
  std::vector<CTeLido> out;
  for (std::string& parte : Corta(texto, "CTe", "cteProc")) {
    CTeLido l;
    cte::TCTeXmlReader r(&l.cte);
    r.SetArquivo(parte);
    LeParte("do CT-e", [&] { r.LerXml(); });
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
