// The XML document layer: any bytes given to the parser, then the tree walked
// and written back; and the same bytes read group by group, which must hand
// over the groups the whole tree holds, or fail as its parse fails.
// fuzz-link: quinvo_dfe_xml
// fuzz-seeds: nfe/*.xml sefaz/*.xml
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dfe/xml/fisc_xml_document.h"

namespace {

using quinvo::dfe::TFiscXmlDocument;
using quinvo::dfe::TFiscXmlNode;
using quinvo::dfe::TLeitorPorGrupos;

// A node and its tree: names, namespaces, attributes, texts, comments.
void Descrever(const xmlNode* n, std::string& s) {
  switch (n->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
      s += std::to_string(n->type) + '"' + (n->content ? reinterpret_cast<const char*>(n->content) : "") + '"';
      return;
    case XML_ELEMENT_NODE:
      break;
    default:
      s += "?" + std::to_string(n->type);
      return;
  }
  s += reinterpret_cast<const char*>(n->name);
  if (n->ns && n->ns->href) s += "{" + std::string(reinterpret_cast<const char*>(n->ns->href)) + "}";
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    s += " @" + std::string(reinterpret_cast<const char*>(a->name));
    if (a->ns && a->ns->href) s += "{" + std::string(reinterpret_cast<const char*>(a->ns->href)) + "}";
    s += "=" + std::string(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
  }
  s += "(";
  for (const xmlNode* c = n->children; c; c = c->next) Descrever(c, s);
  s += ")";
}

// Below the root, an element at depth 1 is a group when its name is of odd
// length and is gone into otherwise; deeper, one of a length that three
// divides is passed over and the others are groups.
TLeitorPorGrupos::TPasso Passo(int profundidade, std::string_view nome) {
  using P = TLeitorPorGrupos::TPasso;
  if (profundidade == 0) return P::Descer;
  if (profundidade == 1) return nome.size() % 2 ? P::Grupo : P::Descer;
  return nome.size() % 3 == 0 ? P::Pular : P::Grupo;
}

struct TRegistro : TLeitorPorGrupos {
  std::string log;
  TPasso Abrir(int profundidade, std::string_view nome, std::string_view uri,
               std::span<const TAtributo> atributos) override {
    log += std::to_string(profundidade) + ":" + std::string(nome) + "{" + std::string(uri) + "}";
    for (const TAtributo& a : atributos) log += " @" + std::string(a.nome) + "=" + std::string(a.valor);
    log += ";";
    return Passo(profundidade, nome);
  }
  void Grupo(const TFiscXmlNode& grupo) override {
    log += "[";
    Descrever(grupo.XmlNode(), log);
    log += "];";
  }
  void Recomecar() override { log.clear(); }
};

// The same calls made from the whole tree.
void Percorrer(const xmlNode* n, int profundidade, std::string& log) {
  log += std::to_string(profundidade) + ":" + reinterpret_cast<const char*>(n->name) + "{" +
         (n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "") + "}";
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    log += " @" + std::string(reinterpret_cast<const char*>(a->name)) + "=" +
           std::string(v ? reinterpret_cast<const char*>(v) : "");
    xmlFree(v);
  }
  log += ";";
  switch (Passo(profundidade, reinterpret_cast<const char*>(n->name))) {
    case TLeitorPorGrupos::TPasso::Descer:
      for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) Percorrer(c, profundidade + 1, log);
      break;
    case TLeitorPorGrupos::TPasso::Grupo:
      log += "[";
      Descrever(n, log);
      log += "];";
      break;
    case TLeitorPorGrupos::TPasso::Pular:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    TFiscXmlDocument doc;
    doc.LoadFromXml(text);
    (void)doc.Xml();
  } catch (const std::exception&) {
    // refused input is the expected outcome; crashes, leaks and hangs are not
  }
  std::string esperado, erroEsperado;
  try {
    TFiscXmlDocument arvore;
    arvore.CarregarParaLeitura(text);
    if (const TFiscXmlNode* raiz = arvore.Root()) Percorrer(raiz->XmlNode(), 0, esperado);
  } catch (const std::exception& e) {
    erroEsperado = e.what();
  }
  TRegistro r;
  std::string erro;
  try {
    TFiscXmlDocument grupos;
    grupos.LerPorGrupos(text, r);
  } catch (const std::exception& e) {
    erro = e.what();
  }
  if (erro != erroEsperado || (erro.empty() && r.log != esperado)) std::abort();
  return 0;
}
