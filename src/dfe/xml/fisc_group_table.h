#pragma once
// An XML group of a fiscal document described once, as data: a table of its
// fields (kind, field id, tag, lengths, occurrences, the model member it
// maps to, the description used in alerts, the first layout version that
// has it). One engine writes a group from its table through the writer
// base's field writer (with its checks and alerts), checks it without
// writing, and reads it back into the model.
//
//   constexpr grupo::TCampo kRetTrib[] = {
//       grupo::Campo<&TretTrib::vRetPIS>(tcDe2, "W24", "vRetPIS", 1, 15, 0, "Valor Retido do PIS"),
//       ...};
//   grupo::Escrever(writer, elemento, kRetTrib, model.retTrib);
//   grupo::Ler(elemento, kRetTrib, model.retTrib);
//
// Rules a table cannot say (choices, version switches inside a field,
// computed values) stay in the group writers around these calls.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "dfe/states/date_time.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe {
class TFiscXmlWriter;
}

namespace quinvo::dfe::grupo {

struct TSubgrupo;

struct TCampo {
  TFiscTipoCampo tipo;
  const char* id;
  const char* tag;
  int16_t min;
  int16_t max;
  int8_t ocorrencias;  // 1 required, 0 optional (the writer base's meaning)
  const char* descricao;
  double desdeVersao;  // written from this layout version on (0: every version)
  // The member's value for the field writer.
  TFiscVariant (*valor)(const void* grupo);
  // Sets the member from the element's trimmed text; an empty text (also a
  // missing element) gives the member's empty value.
  void (*ler)(void* grupo, std::string_view texto, TFiscTipoCampo tipo);
  // A rate whose kind and largest length the writing document chooses (see
  // TTaxa); tipo and max then hold the kind used when none is given.
  bool taxa = false;
  // An attribute of the group's element instead of a child element. It is
  // written formatted by its kind (no field checks: an attribute of a list
  // item is no field of the layout's tables) and read from the attribute.
  bool atributo = false;
  // A missing element or attribute leaves the member as it is, instead of
  // giving the member's empty value.
  bool ausenteMantem = false;
  // A short digest of tag (see AssinaturaDaTag), for the reading to pass
  // over the fields of other tags without reading theirs; 0: none taken.
  uint16_t assinatura = 0;
  // A child group (see CampoGrupo): its own table over a member of the
  // group; tag is the group's element.
  const TSubgrupo* subgrupo = nullptr;
};

// The table of a child group and the member of the parent it describes.
struct TSubgrupo {
  const TCampo* campos;
  std::size_t total;
  const void* (*membro)(const void* pai);
  void* (*membroMutavel)(void* pai);
  std::span<const TCampo> Campos() const { return {campos, total}; }
};

// The kind and largest length of the rate fields of one writing (the NF-e
// writes its rates with four or two decimals, as set up).
struct TTaxa {
  TFiscTipoCampo tipo;
  int max;
};

// The length and the first and last characters of a tag in 16 bits, never 0.
constexpr uint16_t AssinaturaDaTag(const char* tag, std::size_t n) {
  if (n == 0) return 1;
  return static_cast<uint16_t>(((n & 0x3F) << 10) | ((static_cast<unsigned char>(tag[0]) & 0x1F) << 5) |
                               (static_cast<unsigned char>(tag[n - 1]) & 0x1F) | 0x8000);
}
constexpr uint16_t AssinaturaDaTag(const char* tag) {
  return AssinaturaDaTag(tag, std::char_traits<char>::length(tag));
}

namespace detalhe {

template <class M>
struct Membro;
template <class C, class T>
struct Membro<T C::*> {
  using Classe = C;
  using Tipo = T;
};

double Numero(std::string_view texto);
long long Inteiro(std::string_view texto);
// Whether the text is a whole integer; its value in x.
bool InteiroValido(std::string_view texto, long long& x);
TDateTime DataHora(std::string_view texto, TFiscTipoCampo tipo);

template <class T>
TFiscVariant ParaVariante(const T& v) {
  if constexpr (std::same_as<T, std::string> || std::same_as<T, TDateTime> || std::same_as<T, bool>)
    return TFiscVariant(v);
  else if constexpr (std::is_integral_v<T>)
    return TFiscVariant(static_cast<long long>(v));
  else
    return TFiscVariant(static_cast<double>(v));
}

template <class T>
void DeTexto(T& v, std::string_view texto, TFiscTipoCampo tipo) {
  if constexpr (std::same_as<T, std::string>) {
    if (texto.empty()) v.clear();
    else v.assign(texto);
  } else if constexpr (std::same_as<T, TDateTime>)
    v = texto.empty() ? TDateTime{} : DataHora(texto, tipo);
  else if constexpr (std::same_as<T, bool>)
    v = texto == "true" || texto == "1";
  else if constexpr (std::is_integral_v<T>) {
    // A number the member cannot hold reads as a bad number does: empty.
    const long long x = texto.empty() ? 0 : Inteiro(texto);
    v = std::in_range<T>(x) ? static_cast<T>(x) : T{};
  } else
    v = T(texto.empty() ? 0.0 : Numero(texto));
}

constexpr TCampo Montar(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
                        const char* descricao, double desdeVersao, TFiscVariant (*valor)(const void*),
                        void (*ler)(void*, std::string_view, TFiscTipoCampo), bool taxa = false) {
  TCampo c{tipo, id, tag, static_cast<int16_t>(min), static_cast<int16_t>(max),
           static_cast<int8_t>(ocorrencias), descricao, desdeVersao, valor, ler, taxa};
  c.assinatura = AssinaturaDaTag(tag);
  return c;
}

}  // namespace detalhe

// The field of member M (a pointer to a data member of the group's model).
template <auto M>
constexpr TCampo Campo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
                       const char* descricao, double desdeVersao = 0) {
  using G = typename detalhe::Membro<decltype(M)>::Classe;
  using T = typename detalhe::Membro<decltype(M)>::Tipo;
  return detalhe::Montar(
      tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao,
      [](const void* g) { return detalhe::ParaVariante<T>(static_cast<const G*>(g)->*M); },
      [](void* g, std::string_view texto, TFiscTipoCampo t) {
        detalhe::DeTexto<T>(static_cast<G*>(g)->*M, texto, t);
      });
}

// The rate of member M: written with the kind and largest length of the
// TTaxa given to Escrever (tcDe4 up to 7 without one).
template <auto M>
constexpr TCampo CampoTaxa(const char* id, const char* tag, int min, int ocorrencias, const char* descricao,
                           double desdeVersao = 0) {
  TCampo c = Campo<M>(tcDe4, id, tag, min, 7, ocorrencias, descricao, desdeVersao);
  c.taxa = true;
  return c;
}

namespace detalhe {
// A code field of member M written as ParaTexto gives it and read by
// Ler(member, text).
template <auto M, auto ParaTexto, auto Ler>
constexpr TCampo Codigo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
                        const char* descricao, double desdeVersao) {
  using G = typename Membro<decltype(M)>::Classe;
  return Montar(
      tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao,
      [](const void* g) { return TFiscVariant(std::string(ParaTexto(static_cast<const G*>(g)->*M))); },
      [](void* g, std::string_view texto, TFiscTipoCampo) { Ler(static_cast<G*>(g)->*M, texto); });
}
}  // namespace detalhe

// The field of member M holding a code of an enumeration: written as
// ParaTexto gives it, read back through DeTexto (either E(text) or
// E(bool& ok, text), whose fallback stands for an unknown text).
template <auto M, auto ParaTexto, auto DeTexto>
constexpr TCampo CampoCodigo(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
                             int ocorrencias, const char* descricao, double desdeVersao = 0) {
  return detalhe::Codigo<M, ParaTexto, [](auto& v, std::string_view texto) {
    if constexpr (std::is_invocable_v<decltype(DeTexto), bool&, std::string_view>) {
      bool ok = false;
      v = DeTexto(ok, texto);
    } else {
      v = DeTexto(texto);
    }
  }>(tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao);
}

namespace detalhe {
template <auto M, const auto& Campos>
inline constexpr TSubgrupo kSubgrupo{
    std::data(Campos), std::size(Campos),
    [](const void* g) -> const void* {
      return &(static_cast<const typename Membro<decltype(M)>::Classe*>(g)->*M);
    },
    [](void* g) -> void* { return &(static_cast<typename Membro<decltype(M)>::Classe*>(g)->*M); }};
}  // namespace detalhe

// The child group of member M, element tag, described by the table Campos
// (a constant array of fields of the member's class). It is written (an
// element never prefixed) when the first field of its table is above zero
// (a text: not blank), with its fields in table order; it is read when its
// element is there, and a missing element leaves the member as it is.
template <auto M, const auto& Campos>
constexpr TCampo CampoGrupo(const char* tag) {
  TCampo c{};
  c.tipo = tcStr;
  c.id = "";
  c.tag = tag;
  c.assinatura = AssinaturaDaTag(tag);
  c.descricao = "";
  c.ausenteMantem = true;
  c.subgrupo = &detalhe::kSubgrupo<M, Campos>;
  return c;
}

// The field c as an attribute of the group's element (see TCampo::atributo).
constexpr TCampo ComoAtributo(TCampo c) {
  c.atributo = true;
  return c;
}
// The field c read only when its element (or attribute) is there.
constexpr TCampo SePresente(TCampo c) {
  c.ausenteMantem = true;
  return c;
}

// A field of member M that a text it cannot take leaves as it is: a number
// member keeps its value unless the text is a whole number it can hold, a
// text member unless the text is not blank; a missing element keeps it too.
// (An item number falls back to the item's position this way.)
template <auto M>
constexpr TCampo CampoSeValido(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
                               int ocorrencias, const char* descricao, double desdeVersao = 0) {
  using G = typename detalhe::Membro<decltype(M)>::Classe;
  using T = typename detalhe::Membro<decltype(M)>::Tipo;
  TCampo c = detalhe::Montar(
      tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao,
      [](const void* g) { return detalhe::ParaVariante<T>(static_cast<const G*>(g)->*M); },
      [](void* g, std::string_view texto, TFiscTipoCampo t) {
        T& v = static_cast<G*>(g)->*M;
        if constexpr (std::is_integral_v<T> && !std::same_as<T, bool>) {
          long long x = 0;
          if (detalhe::InteiroValido(texto, x) && std::in_range<T>(x)) v = static_cast<T>(x);
        } else {
          if (!texto.empty()) detalhe::DeTexto<T>(v, texto, t);
        }
      });
  c.ausenteMantem = true;
  return c;
}

// The code field of member M whose unknown code leaves the member as it is
// (DeTexto is the E(bool& ok, text) form).
template <auto M, auto ParaTexto, auto DeTexto>
constexpr TCampo CampoCodigoConhecido(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
                                      int ocorrencias, const char* descricao, double desdeVersao = 0) {
  return detalhe::Codigo<M, ParaTexto, [](auto& v, std::string_view texto) {
    bool ok = false;
    auto lido = DeTexto(ok, texto);
    if (ok) v = lido;
  }>(tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao);
}

// The code field of member M whose unknown code, missing element included,
// reads as Padrao (DeTexto is the E(bool& ok, text) form).
template <auto M, auto ParaTexto, auto DeTexto, auto Padrao>
constexpr TCampo CampoCodigoOuPadrao(TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
                                     int ocorrencias, const char* descricao, double desdeVersao = 0) {
  return detalhe::Codigo<M, ParaTexto, [](auto& v, std::string_view texto) {
    bool ok = false;
    auto lido = DeTexto(ok, texto);
    v = ok ? lido : Padrao;
  }>(tipo, id, tag, min, max, ocorrencias, descricao, desdeVersao);
}

// Whether the child group field c of grupo is to be written (its first
// field above zero or not blank).
bool GrupoPresente(const TCampo& c, const void* grupo);
// The child group field c of grupo appended to pai whatever its first
// field holds (the checks only, when the writer only validates).
void EscreverSubgrupo(TFiscXmlWriter& w, TFiscXmlNode* pai, const TCampo& c, const void* grupo, double versao = 0,
                      const TTaxa* taxa = nullptr);

// Appends to pai, in table order, each field of the layout version (those
// of every version when versao is 0); optional empty fields are left out.
// Rates take the kind and length of taxa when given.
void EscreverCampos(TFiscXmlWriter& w, TFiscXmlNode* pai, std::span<const TCampo> campos, const void* grupo,
                    double versao, const TTaxa* taxa = nullptr);
// The alerts of the fields, nothing written.
void VerificarCampos(TFiscXmlWriter& w, std::span<const TCampo> campos, const void* grupo, double versao,
                     const TTaxa* taxa = nullptr);
// Every field of the table from the children (and, for attribute fields,
// the attributes) of n, whatever the version: a missing element gives the
// member's empty value, unless the field keeps the member (SePresente).
// Each field takes the first child of its tag; the fields are read in table
// order, so a conversion that fails the reading leaves the fields after it
// in the table as they were, whatever the order of the elements.
void LerCampos(const TFiscXmlNode* n, std::span<const TCampo> campos, void* grupo);
// The same, a child matching a field only by its qualified name: a child
// carrying a namespace prefix is none of the table's fields.
void LerCamposQualificados(const TFiscXmlNode* n, std::span<const TCampo> campos, void* grupo);

template <class G>
void Escrever(TFiscXmlWriter& w, TFiscXmlNode* pai, std::span<const TCampo> campos, const G& grupo,
              double versao = 0, const TTaxa* taxa = nullptr) {
  EscreverCampos(w, pai, campos, &grupo, versao, taxa);
}
template <class G>
void Verificar(TFiscXmlWriter& w, std::span<const TCampo> campos, const G& grupo, double versao = 0,
               const TTaxa* taxa = nullptr) {
  VerificarCampos(w, campos, &grupo, versao, taxa);
}
template <class G>
void Ler(const TFiscXmlNode* n, std::span<const TCampo> campos, G& grupo) {
  LerCampos(n, campos, &grupo);
}
template <class G>
void LerQualificado(const TFiscXmlNode* n, std::span<const TCampo> campos, G& grupo) {
  LerCamposQualificados(n, campos, &grupo);
}

// Reads the first child of `pai` named `tag` (as Childrens().Find would
// find it) with its table; false, and nothing read, when there is none. The
// child is looked for among the tree's own nodes, so no child list is
// built for a group read only for its sub-groups.
bool LerCamposDoFilho(const TFiscXmlNode* pai, const char* tag, std::span<const TCampo> campos, void* grupo);
template <class G>
bool LerFilho(const TFiscXmlNode* pai, const char* tag, std::span<const TCampo> campos, G& grupo) {
  return LerCamposDoFilho(pai, tag, campos, &grupo);
}

// The same among the tree's own nodes, for a group read only through its
// tables: neither a child list nor a wrapper is made for it. An element so
// found is a node of the tree the wrapper it was looked for from stands for,
// and lives as long as that tree.
using TNo = const _xmlNode*;
// The node of an element for the lookups below (nullptr stays nullptr).
TNo No(const TFiscXmlNode* n);
// The first child of pai of each name: achados[k] is the node of what
// pai's Childrens().FindEach(nomes) gives at k, nullptr when there is none.
void FilhosDoNo(TNo pai, std::span<const char* const> nomes, std::span<TNo> achados);
// The first child of pai named tag (as Childrens().Find finds it).
TNo FilhoDoNo(TNo pai, const char* tag);
// The first child of pai of that local name, whatever its prefix (as
// Childrens().FindAnyNs finds it).
TNo FilhoDoNoEmQualquerNs(TNo pai, std::string_view nome);
void LerCamposDoNo(TNo n, std::span<const TCampo> campos, void* grupo);
bool LerCamposDoFilhoDoNo(TNo pai, const char* tag, std::span<const TCampo> campos, void* grupo);
template <class G>
void LerNo(TNo n, std::span<const TCampo> campos, G& grupo) {
  LerCamposDoNo(n, campos, &grupo);
}
template <class G>
bool LerFilhoDoNo(TNo pai, const char* tag, std::span<const TCampo> campos, G& grupo) {
  return LerCamposDoFilhoDoNo(pai, tag, campos, &grupo);
}

}  // namespace quinvo::dfe::grupo
