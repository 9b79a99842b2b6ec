#include "dfe/xml/fisc_group_table.h"

#include "dfe/xml/fisc_group_numbers.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_campo.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_writer.h"

namespace quinvo::dfe::grupo {

namespace detalhe {

namespace {
thread_local bool gNumerosLivres = false;
thread_local bool gDatasDoLeitor = false;
}  // namespace

double Numero(std::string_view texto) {
  double v = 0;
  if (!(gNumerosLivres ? texto::LerNumeroFlexivel(texto, v) : texto::LerNumero(texto, v))) v = 0;
  return v;
}

long long Inteiro(std::string_view texto) {
  long long v = 0;
  if (gNumerosLivres) {
    std::string digitos;
    for (char c : texto)
      if (c >= '0' && c <= '9') digitos += c;
    if (digitos.empty() || digitos.size() > 18 || !texto::LerInteiro(digitos, v)) v = 0;
    return v;
  }
  if (!texto::LerInteiro(texto, v)) v = 0;
  return v;
}

bool InteiroValido(std::string_view texto, long long& x) { return !texto.empty() && texto::LerInteiro(texto, x); }

TDateTime DataHora(std::string_view s, TFiscTipoCampo tipo) {
  if (gDatasDoLeitor) return ConverterConteudo(s, tipo).AsDateTime();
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

TNumerosLivres::TNumerosLivres() : anterior_(detalhe::gNumerosLivres) { detalhe::gNumerosLivres = true; }
TNumerosLivres::~TNumerosLivres() { detalhe::gNumerosLivres = anterior_; }
TDatasDoLeitor::TDatasDoLeitor() : anterior_(detalhe::gDatasDoLeitor) { detalhe::gDatasDoLeitor = true; }
TDatasDoLeitor::~TDatasDoLeitor() { detalhe::gDatasDoLeitor = anterior_; }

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
  // As the document reads texts: UTF-8, else the single-byte code page. The
  // group scanner (whose elements carry their tag's digest) checked every
  // character of its texts already.
  if (!(e->extra & 0x8000) && !texto::Utf8Valido(s)) {
    buffer = texto::Win1252ParaUtf8(s);
    s = buffer;
  }
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// An attribute field: formatted by its kind and set on pai, unless it is an
// optional one with nothing to write.
void EscreverAtributo(TFiscXmlWriter& w, TFiscXmlNode* pai, const TCampo& c, const void* grupo) {
  if (w.Opcoes().SomenteValidar() || !pai || c.ocorrencias < 0) return;
  int min = c.min, max = c.max;
  campo::TCampoFormatado f = campo::Formatar(c.tipo, c.valor(grupo), min, max, c.ocorrencias, w.Opcoes().DecimalChar(),
                                             w.Opcoes().SuprimirDecimais());
  if (f.vazio && c.ocorrencias != 1) return;
  pai->SetAttribute(c.tag, f.vazio ? std::string_view() : std::string_view(f.texto));
}

// An attribute field from the element's attribute; the text trimmed, except
// for the kind that keeps its text as it stands.
void LerAtributo(const xmlNode* e, const TCampo& c, void* grupo, std::string& buffer) {
  const xmlAttr* a = e->properties;
  while (a && std::strcmp(reinterpret_cast<const char*>(a->name), c.tag) != 0) a = a->next;
  if (!a) {
    if (!c.ausenteMantem) c.ler(grupo, {}, c.tipo);
    return;
  }
  xmlChar* v = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
  buffer = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  if (!texto::Utf8Valido(buffer)) buffer = texto::Win1252ParaUtf8(buffer);
  std::string_view s = buffer;
  if (c.tipo != tcStrOrig) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  }
  c.ler(grupo, s, c.tipo);
}

}  // namespace

bool GrupoPresente(const TCampo& c, const void* grupo) {
  if (!c.subgrupo || c.subgrupo->total == 0) return false;
  const TCampo& primeiro = c.subgrupo->campos[0];
  const TFiscVariant v = primeiro.valor(c.subgrupo->membro(grupo));
  switch (v.Tipo()) {
    case TFiscVariant::vtVazio: return false;
    case TFiscVariant::vtTexto: return !texto::EhBranco(v.AsString());
    case TFiscVariant::vtBoolean: return v.AsBoolean();
    default: return v.AsDouble() > 0;
  }
}

void EscreverSubgrupo(TFiscXmlWriter& w, TFiscXmlNode* pai, const TCampo& c, const void* grupo, double versao,
                      const TTaxa* taxa) {
  const void* membro = c.subgrupo->membro(grupo);
  if (w.Opcoes().SomenteValidar() || !pai) {
    VerificarCampos(w, c.subgrupo->Campos(), membro, versao, taxa);
    return;
  }
  EscreverCampos(w, pai->AddChild(c.tag), c.subgrupo->Campos(), membro, versao, taxa);
}

void EscreverCampos(TFiscXmlWriter& w, TFiscXmlNode* pai, std::span<const TCampo> campos, const void* grupo,
                    double versao, const TTaxa* taxa) {
  // Leaf fields go straight into the tree, without an element handed out.
  for (const TCampo& c : campos) {
    if (!DaVersao(c, versao)) continue;
    if (c.subgrupo) {
      if (GrupoPresente(c, grupo)) EscreverSubgrupo(w, pai, c, grupo, versao, taxa);
      continue;
    }
    if (c.atributo) {
      EscreverAtributo(w, pai, c, grupo);
      continue;
    }
    const bool daTaxa = c.taxa && taxa;
    w.EscreverCampo(pai, daTaxa ? taxa->tipo : c.tipo, TFiscXmlWriter::TRotulo{c.id, c.descricao}, c.tag, c.min,
                    daTaxa ? taxa->max : c.max, c.ocorrencias, c.valor(grupo));
  }
}

void VerificarCampos(TFiscXmlWriter& w, std::span<const TCampo> campos, const void* grupo, double versao,
                     const TTaxa* taxa) {
  const bool antes = w.Opcoes().SomenteValidar();
  w.Opcoes().SetSomenteValidar(true);
  for (const TCampo& c : campos) {
    if (!DaVersao(c, versao) || c.atributo) continue;
    if (!c.subgrupo) Campo(w, c, grupo, taxa);
    else if (GrupoPresente(c, grupo)) VerificarCampos(w, c.subgrupo->Campos(), c.subgrupo->membro(grupo), versao, taxa);
  }
  w.Opcoes().SetSomenteValidar(antes);
}

namespace {

void LerElemento(const xmlNode* elemento, std::span<const TCampo> campos, void* grupo, bool qualificado) {
  // First one pass over the children: each field takes the first element of
  // its tag, as a search by name would. Then the fields are read in table
  // order, so that a field whose conversion fails the reading leaves the
  // fields after it unread, whatever the order of the elements.
  constexpr std::size_t kPilha = 128;
  const xmlNode* pilha[kPilha];
  std::vector<const xmlNode*> heap;
  const std::size_t total = campos.size();
  if (total > kPilha) heap.resize(total);
  const xmlNode** const achados = total > kPilha ? heap.data() : pilha;
  // Attribute fields are never matched by a child element: they hold the
  // element itself as found.
  for (std::size_t i = 0; i < total; ++i) achados[i] = campos[i].atributo ? elemento : nullptr;
  // Children come in table order, so the search for a child's field starts
  // after the field of the one before.
  std::size_t inicio = 0;
  for (const xmlNode* e = elemento->children; e && total; e = e->next) {
    if (e->type != XML_ELEMENT_NODE) continue;
    // Looked up by qualified name, an element with a prefix is none of the
    // table's (whose tags carry none).
    if (qualificado && e->ns && e->ns->prefix && *e->ns->prefix) continue;
    const char* nome = reinterpret_cast<const char*>(e->name);
    // Nodes of the group scanner carry their tag's digest (always with the
    // top bit set); the parser's own nodes leave that member zero.
    const uint16_t assinatura = (e->extra & 0x8000) ? e->extra : AssinaturaDaTag(nome);
    // The first field not yet found with this tag: at or after the cursor,
    // then (for a child out of order) from the start. A tag stands once in
    // a table, so which of the two is searched first does not matter.
    auto confere = [&](std::size_t i) {
      const uint16_t a = campos[i].assinatura;
      return (a == assinatura || a == 0) && !achados[i] && std::strcmp(campos[i].tag, nome) == 0;
    };
    std::size_t i = inicio;
    while (i < total && !confere(i)) ++i;
    if (i == total) {
      for (i = 0; i < inicio && !confere(i); ++i) {
      }
      if (i == inicio) continue;
    }
    achados[i] = e;
    inicio = i + 1;
  }
  std::string buffer;
  for (std::size_t i = 0; i < total; ++i) {
    const TCampo& c = campos[i];
    if (c.atributo) LerAtributo(elemento, c, grupo, buffer);
    else if (const xmlNode* e = achados[i]) {
      if (const TSubgrupo* sub = c.subgrupo) LerElemento(e, sub->Campos(), sub->membroMutavel(grupo), qualificado);
      else c.ler(grupo, Texto(e, buffer), c.tipo);
    } else if (!c.ausenteMantem) c.ler(grupo, {}, c.tipo);
  }
}

}  // namespace

void LerCampos(const TFiscXmlNode* n, std::span<const TCampo> campos, void* grupo) {
  LerElemento(n->XmlNode(), campos, grupo, false);
}

void LerCamposQualificados(const TFiscXmlNode* n, std::span<const TCampo> campos, void* grupo) {
  LerElemento(n->XmlNode(), campos, grupo, true);
}

bool LerCamposDoFilho(const TFiscXmlNode* pai, const char* tag, std::span<const TCampo> campos, void* grupo) {
  return LerCamposDoFilhoDoNo(No(pai), tag, campos, grupo);
}

TNo No(const TFiscXmlNode* n) { return n ? n->XmlNode() : nullptr; }

namespace {
// The children a wrapper's list holds (those of an entity reference belong
// to its declaration, and the list holds none of them).
TNo PrimeiroFilho(TNo pai) { return pai && pai->type != XML_ENTITY_REF_NODE ? pai->children : nullptr; }
}  // namespace

void FilhosDoNo(TNo pai, std::span<const char* const> nomes, std::span<TNo> achados) {
  std::fill(achados.begin(), achados.end(), nullptr);
  const std::size_t total = std::min(nomes.size(), achados.size());
  std::size_t faltam = total;
  for (TNo c = PrimeiroFilho(pai); c && faltam; c = c->next) {
    const auto* nome = reinterpret_cast<const char*>(c->name);
    if (!nome) continue;
    for (std::size_t k = 0; k < total; ++k)
      if (!achados[k] && nome[0] == nomes[k][0] && std::strcmp(nome, nomes[k]) == 0) {
        achados[k] = c;
        --faltam;
        break;
      }
  }
}

TNo FilhoDoNo(TNo pai, const char* tag) {
  for (TNo c = PrimeiroFilho(pai); c; c = c->next)
    if (c->name && c->name[0] == static_cast<unsigned char>(tag[0]) &&
        std::strcmp(reinterpret_cast<const char*>(c->name), tag) == 0)
      return c;
  return nullptr;
}

TNo FilhoDoNoEmQualquerNs(TNo pai, std::string_view nome) {
  for (TNo c = PrimeiroFilho(pai); c; c = c->next) {
    std::string_view n = c->name ? std::string_view(reinterpret_cast<const char*>(c->name)) : std::string_view();
    if (const auto dois = n.find(':'); dois != std::string_view::npos) n.remove_prefix(dois + 1);
    if (n == nome) return c;
  }
  return nullptr;
}

void LerCamposDoNo(TNo n, std::span<const TCampo> campos, void* grupo) { LerElemento(n, campos, grupo, false); }

bool LerCamposDoFilhoDoNo(TNo pai, const char* tag, std::span<const TCampo> campos, void* grupo) {
  TNo c = FilhoDoNo(pai, tag);
  if (!c) return false;
  LerElemento(c, campos, grupo, false);
  return true;
}

}  // namespace quinvo::dfe::grupo
