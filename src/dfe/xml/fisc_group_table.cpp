#include "dfe/xml/fisc_group_table.h"

#include <libxml/tree.h>

#include <cstring>
#include <vector>

#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_writer.h"

namespace quinvo::dfe::grupo {

namespace detalhe {

double Numero(std::string_view texto) {
  double v = 0;
  if (!texto::LerNumero(texto, v)) v = 0;
  return v;
}

long long Inteiro(std::string_view texto) {
  long long v = 0;
  if (!texto::LerInteiro(texto, v)) v = 0;
  return v;
}

TDateTime DataHora(std::string_view s, TFiscTipoCampo tipo) {
  switch (tipo) {
    case tcDat:
      return DateOf(texto::TextoParaDataHora(s));
    case tcHor:
      return texto::TextoParaDataHoraFormato(s, "hh:nn:ss");
    default:
      return texto::TextoParaDataHora(s);
  }
}

}  // namespace detalhe

namespace {

bool DaVersao(const TCampo& c, double versao) { return versao == 0 || versao >= c.desdeVersao - 1e-9; }

TFiscXmlNodePtr Campo(TFiscXmlWriter& w, const TCampo& c, const void* grupo, const TTaxa* taxa) {
  const bool daTaxa = c.taxa && taxa;
  return w.AddNode(daTaxa ? taxa->tipo : c.tipo, c.id, c.tag, c.min, daTaxa ? taxa->max : c.max, c.ocorrencias,
                   c.valor(grupo), c.descricao);
}

// Text of an element's text children, trimmed as the readers trim.
std::string_view Texto(const xmlNode* e, std::string& buffer) {
  const xmlNode* t = e->children;
  std::string_view s;
  if (t && !t->next && (t->type == XML_TEXT_NODE || t->type == XML_CDATA_SECTION_NODE)) {
    s = reinterpret_cast<const char*>(t->content);
  } else {
    xmlChar* c = xmlNodeGetContent(e);
    buffer = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    s = buffer;
  }
  // As the document reads texts: UTF-8, else the single-byte code page.
  if (!texto::Utf8Valido(s)) {
    buffer = texto::Win1252ParaUtf8(s);
    s = buffer;
  }
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void EscreverCampos(TFiscXmlWriter& w, TFiscXmlNode* pai, std::span<const TCampo> campos, const void* grupo,
                    double versao, const TTaxa* taxa) {
  // Leaf fields go straight into the tree, without an element handed out.
  for (const TCampo& c : campos) {
    if (!DaVersao(c, versao)) continue;
    const bool daTaxa = c.taxa && taxa;
    w.EscreverCampo(pai, daTaxa ? taxa->tipo : c.tipo, c.id, c.tag, c.min, daTaxa ? taxa->max : c.max,
                    c.ocorrencias, c.valor(grupo), c.descricao);
  }
}

void VerificarCampos(TFiscXmlWriter& w, std::span<const TCampo> campos, const void* grupo, double versao,
                     const TTaxa* taxa) {
  const bool antes = w.Opcoes().SomenteValidar;
  w.Opcoes().SomenteValidar = true;
  for (const TCampo& c : campos)
    if (DaVersao(c, versao)) Campo(w, c, grupo, taxa);
  w.Opcoes().SomenteValidar = antes;
}

void LerCampos(const TFiscXmlNode* n, std::span<const TCampo> campos, void* grupo) {
  // One pass over the children: each field takes the first element of its
  // tag, as a search by name would. Children come in table order, so the
  // search for a child's field starts after the field of the one before.
  constexpr std::size_t kPilha = 128;
  bool pilha[kPilha] = {};
  std::vector<char> heap;
  const std::size_t total = campos.size();
  if (total > kPilha) heap.assign(total, 0);
  auto visto = [&](std::size_t i) -> bool { return total > kPilha ? heap[i] != 0 : pilha[i]; };
  auto marcar = [&](std::size_t i) {
    if (total > kPilha) heap[i] = 1;
    else pilha[i] = true;
  };
  std::string buffer;
  std::size_t inicio = 0;
  for (const xmlNode* e = n->XmlNode()->children; e && total; e = e->next) {
    if (e->type != XML_ELEMENT_NODE) continue;
    const char* nome = reinterpret_cast<const char*>(e->name);
    // The first field not yet read with this tag: at or after the cursor,
    // then (for a child out of order) from the start. A tag stands once in
    // a table, so which of the two is searched first does not matter.
    for (std::size_t k = 0; k < total; ++k) {
      const std::size_t i = (inicio + k) % total;
      if (visto(i) || std::strcmp(campos[i].tag, nome) != 0) continue;
      marcar(i);
      campos[i].ler(grupo, Texto(e, buffer), campos[i].tipo);
      inicio = i + 1;
      break;
    }
  }
  for (std::size_t i = 0; i < total; ++i)
    if (!visto(i)) campos[i].ler(grupo, {}, campos[i].tipo);
}

}  // namespace quinvo::dfe::grupo
