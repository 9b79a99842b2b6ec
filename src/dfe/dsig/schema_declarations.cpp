/*
 * Lists the element names that XSD files declare and turns libxml2's validation messages into
 * Portuguese. For the names, a worklist starts at one file and follows the include, import and
 * redefine locations found in each text, which is parsed with DOCTYPE refused and walked node by
 * node. For the messages, namespaces are cut out first, then a table of patterns is tried in order
 * and the first match supplies the sentence. A file that cannot be read or parsed adds no names,
 * and an unknown message gives an empty text.
 */
#include "dfe/dsig/schema_declarations.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "dfe/dsig/schema_cache.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

// 16 shifted left by 20 bits is 16,777,216 bytes; a text of exactly that size is still accepted.
constexpr size_t kTamanhoMaximo = 16u << 20;
constexpr size_t kArquivosMaximos = 64;
constexpr const char* kNamespaceXSD = "http://www.w3.org/2001/XMLSchema";

// Compares the namespace URI, not the prefix, so xs:element and xsd:element both count when bound
// to the XSD namespace, and the same local name in another namespace does not.
bool DoXSD(const xmlNode* n, const char* nome) {
  return n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
         xmlStrEqual(n->ns->href, reinterpret_cast<const xmlChar*>(kNamespaceXSD)) &&
         xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(nome));
}

// Gives an empty string for a missing attribute as for an empty one. libxml2 allocates the value,
// so it is copied and then freed here.
std::string Atributo(const xmlNode* n, const char* nome) {
  xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(nome));
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

// A missing file and one over the limit both read as empty text, which the caller's parse takes as
// declaring nothing. The size is checked before opening, so that an oversized file is not loaded.
std::string LeLimitado(const fs::path& p) {
  std::error_code ec;
  const auto tamanho = fs::file_size(p, ec);
  if (ec || tamanho > kTamanhoMaximo) return {};
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// "{http://www.portalfiscal.inf.br/nfe}vProd" reads "vProd"; the braces of
// a pattern ("[0-9]{8}") or of a set of values stay.
std::string SemNamespaces(const std::string& texto) {
  static const std::regex kNamespace(R"(\{[A-Za-z][A-Za-z0-9+.-]*:[^{}\s']*\})");
  return std::regex_replace(texto, kNamespace, "");
}

// The validator's usual messages, without namespaces, and how they read in
// Portuguese ($1, $2, $3: the groups).
struct Traducao {
  const char* padrao;
  const char* texto;
};
// Order matters: the search accepts a match inside a longer text, so the bare "not expected"
// pattern must follow the two that also capture the expected names, or it would win and drop them.
// Each text may use only the groups its own pattern has.
const Traducao kTraducoes[] = {
    {R"(Element '([^']*)': This element is not expected\. Expected is one of \( ([^)]*) \)\.)",
     "O elemento $1 não é aceito neste ponto do documento; era esperado um destes: $2."},
    {R"(Element '([^']*)': This element is not expected\. Expected is \( ([^)]*) \)\.)",
     "O elemento $1 não é aceito neste ponto do documento; era esperado: $2."},
    {R"(Element '([^']*)': This element is not expected\.)", "O elemento $1 não é aceito neste ponto do documento."},
    {R"(Element '([^']*)': Missing child element\(s\)\. Expected is one of \( ([^)]*) \)\.)",
     "Falta um elemento dentro de $1; era esperado um destes: $2."},
    {R"(Element '([^']*)': Missing child element\(s\)\. Expected is \( ([^)]*) \)\.)",
     "Falta um elemento dentro de $1; era esperado: $2."},
    {R"(Element '([^']*)': \[facet 'pattern'\] The value '([^']*)' is not accepted by the pattern '([^']*)'\.)",
     "O elemento $1 tem o valor \"$2\", fora do formato exigido ($3)."},
    {R"(Element '([^']*)': \[facet 'enumeration'\] The value '([^']*)' is not an element of the set \{([^}]*)\}\.)",
     "O elemento $1 tem o valor \"$2\", que não está entre os aceitos: $3."},
    {R"(Element '([^']*)': \[facet 'maxLength'\] The value has a length of '([^']*)'; this exceeds the allowed maximum length of '([^']*)'\.)",
     "O elemento $1 tem $2 caracteres; o máximo aceito é $3."},
    {R"(Element '([^']*)': \[facet 'minLength'\] The value has a length of '([^']*)'; this underruns the allowed minimum length of '([^']*)'\.)",
     "O elemento $1 tem $2 caracteres; o mínimo aceito é $3."},
    {R"(Element '([^']*)': \[facet 'length'\] The value has a length of '([^']*)'; this differs from the allowed length of '([^']*)'\.)",
     "O elemento $1 tem $2 caracteres; são exigidos $3."},
    {R"(Element '([^']*)': '([^']*)' is not a valid value of the (?:local )?atomic type[^.]*\.)",
     "O elemento $1 tem o valor \"$2\", que não é aceito para ele."},
    {R"(Element '([^']*)': The attribute '([^']*)' is required but missing\.)",
     "Falta o atributo $2 no elemento $1."},
    {R"(Element '([^']*)', attribute '([^']*)': The attribute '[^']*' is not allowed\.)",
     "O atributo $2 não é aceito no elemento $1."},
    {R"(Element '([^']*)': No matching global declaration available for the validation root\.)",
     "O elemento $1 não é o documento que o schema descreve."},
};

}  // namespace

std::set<std::string> ElementosDeclaradosNoTexto(const std::string& xsd, std::vector<std::string>* inclui) {
  std::set<std::string> nomes;
  if (xsd.empty() || xsd.size() > kTamanhoMaximo) return nomes;
  bool doctype = false;
  xmlDoc* doc = ReadXmlWithoutDoctype(xsd, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS,
                                      doctype);
  if (!doc) return nomes;
  // Walked without recursion: a deep text cannot exhaust the stack.
  std::vector<const xmlNode*> pendentes;
  if (const xmlNode* raiz = xmlDocGetRootElement(doc)) pendentes.push_back(raiz);
  while (!pendentes.empty()) {
    const xmlNode* n = pendentes.back();
    pendentes.pop_back();
    // An element with ref instead of name adds nothing; nested declarations count as much as
    // global ones.
    if (DoXSD(n, "element")) {
      if (std::string nome = Atributo(n, "name"); !nome.empty()) nomes.insert(nome);
    } else if (inclui && (DoXSD(n, "include") || DoXSD(n, "import") || DoXSD(n, "redefine"))) {
      // Appended, not replaced: the caller's list keeps what it already held.
      if (std::string local = Atributo(n, "schemaLocation"); !local.empty()) inclui->push_back(local);
    }
    for (const xmlNode* f = n->children; f; f = f->next)
      if (f->type == XML_ELEMENT_NODE) pendentes.push_back(f);
  }
  xmlFreeDoc(doc);
  return nomes;
}

std::set<std::string> ElementosDeclarados(const std::string& schema_path) {
  std::set<std::string> nomes;
  if (schema_path.empty()) return nomes;
  const fs::path inicial = schema_path.rfind("file://", 0) == 0 ? fs::path(schema_path.substr(7)) : fs::path(schema_path);
  const fs::path pasta = inicial.parent_path();
  std::set<std::string> vistos;
  std::vector<std::string> fila{inicial.filename().string()};
  // vistos ends cycles, such as two files that include each other, and also counts toward the
  // limit. A name refused by the checks below is not inserted, so it uses up none of the 64.
  while (!fila.empty() && vistos.size() < kArquivosMaximos) {
    const std::string nome = fila.back();
    fila.pop_back();
    // Only plain names of the same folder: a location never leads elsewhere.
    if (nome.empty() || nome.find_first_of("/\\:") != std::string::npos || nome == "." || nome == ".." ||
        !vistos.insert(nome).second)
      continue;
    std::vector<std::string> inclui;
    nomes.merge(ElementosDeclaradosNoTexto(LeLimitado(pasta / nome), &inclui));
    fila.insert(fila.end(), inclui.begin(), inclui.end());
  }
  return nomes;
}

std::string ErroSchemaEmPortugues(const std::string& texto) {
  // Compiled on the first call and then shared. Regex i belongs to row i of kTraducoes, which
  // supplies its sentence below, so the two must keep the same order.
  static const std::vector<std::regex> kPadroes = [] {
    std::vector<std::regex> r;
    for (const Traducao& t : kTraducoes) r.emplace_back(t.padrao);
    return r;
  }();
  // Must be a named variable: m keeps iterators into it until format has run.
  const std::string limpo = SemNamespaces(texto);
  for (size_t i = 0; i < kPadroes.size(); ++i) {
    std::smatch m;
    // The search passes over the leading code. " --> 1871 - Element '{urn:n}x': This element is
    // not expected. Expected is ( {urn:n}y )." loses both namespaces, fails the first pattern,
    // matches the second, and gives "O elemento x não é aceito neste ponto do documento; era
    // esperado: y."
    if (std::regex_search(limpo, m, kPadroes[i])) return m.format(kTraducoes[i].texto);
  }
  return {};
}

}  // namespace quinvo::dfe
