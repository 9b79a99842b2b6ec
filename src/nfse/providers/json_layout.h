#pragma once
// The vendors whose documents are JSON: member tables (name, kind, whether
// the member goes even when empty, its source and an optional condition)
// written into an ordered object, one number form, the lenient member
// reading of their answers, and the base of their providers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "nfse/providers/own_layout.h"

namespace quinvo::nfse::json_layout {

using Json = nlohmann::ordered_json;

// The kinds a member is written as: a JSON string (a date already in its
// text, empty for the zero date), a whole number, a decimal number.
enum TTipoMembro : uint8_t { jmTexto, jmInteiro, jmNumero };
using TValorMembro = std::variant<std::string, long long, double>;

struct TMembro {
  const char* nome;
  TTipoMembro tipo;
  // Written even when the text is empty or the number zero.
  bool sempre;
  TValorMembro (*valor)(const void*);
  // Written only when this holds (null: always considered).
  bool (*quando)(const void*) = nullptr;
};

// The values of the rows, one per kind.
inline TValorMembro Txt(std::string s) { return TValorMembro(std::move(s)); }
inline TValorMembro Int(long long i) { return TValorMembro(i); }
inline TValorMembro Num(double d) { return TValorMembro(d); }
// A row's source and condition over the writer's context type C.
#define QUINVO_MEMBRO(C, expr)                                              \
  [](const void* g) -> ::quinvo::nfse::json_layout::TValorMembro {         \
    const C& c = *static_cast<const C*>(g);                                \
    (void)c;                                                               \
    using namespace ::quinvo::nfse::json_layout;                           \
    return expr;                                                           \
  }
#define QUINVO_QUANDO(C, expr)               \
  [](const void* g) -> bool {                \
    const C& c = *static_cast<const C*>(g);  \
    (void)c;                                 \
    return expr;                             \
  }

// The members of the table into o, in the table's order.
void Adicionar(Json& o, std::span<const TMembro> membros, const void* ctx);
// The JSON text of a value: compact, insertion order, invalid UTF-8
// replaced instead of raising.
std::string Compacto(const Json& j);
// The text parsed (its first "<?...?>" declaration removed); raises
// EFiscNFSeException naming the fault for a text too large or not JSON.
Json Ler(const std::string& texto);
// Whether the trimmed text begins and ends as an object or an array.
bool EhJson(std::string_view texto);
// The text without its first "<?...?>" declaration.
std::string SemDeclaracaoJson(const std::string& texto);

// Lenient member reading: a missing or mistyped member reads as "", 0 or
// null.
std::string Texto(const Json& o, std::string_view nome);
// A number or a numeric text as a whole number; padrao otherwise.
long long Inteiro(const Json& o, std::string_view nome, long long padrao = 0);
// A number or a numeric text ("." or ","); 0 otherwise.
double Numero(const Json& o, std::string_view nome);
const Json* Objeto(const Json& o, std::string_view nome);
const Json* Lista(const Json& o, std::string_view nome);
bool Tem(const Json& o, std::string_view nome);
// "yyyy-mm-dd[ hh:nn:ss]" or "yyyy-mm-ddThh:nn:ss"; the zero date when it
// does not read.
TDateTime DataIso(const std::string& texto);
// The read rows of an object into the note: a text by Texto, an amount by
// Numero, a rule over the member's text (the line-break mark is not used).
void LerCamposLidos(const Json& o, std::span<const TCampoLido> campos, TNFSe& nota);
// The largest answer or document read.
inline constexpr size_t kMaxJson = 8u << 20;

// Letters with diacritics as plain letters; what is outside 32-126 (but
// backspace, LF and CR) as a blank.
std::string TextoSimples(const std::string& s);
// The element `nome` (any namespace prefix) cut out whole with its tags;
// "" when there is none.
std::string ExtrairElemento(const std::string& xml, std::string_view nome);
// The first n characters (UTF-8 code points) of a text.
std::string PrimeirosCaracteres(const std::string& s, size_t n);
// A whole number of a text, padrao when it is not one.
long long InteiroDe(std::string_view texto, long long padrao);

// A document's tree as data: an object's members, then its own objects by
// name, each over the same context.
struct TObjetoJson {
  const char* nome;
  std::span<const TMembro> membros;
  std::span<const TObjetoJson> objetos = {};
};
// The members of the table as a new object.
Json ObjetoJson(std::span<const TMembro> membros, const void* ctx);
// The object of a tree row: its members, then each of its objects.
Json ObjetoJson(const TObjetoJson& o, const void* ctx);
// Each object of the rows into o under its name, in the rows' order.
void AdicionarObjetos(Json& o, std::span<const TObjetoJson> objetos, const void* ctx);
// An array with an object of the members for each item of a collection
// (Count() and operator[]); the rows read the item, or what contexto
// builds from it.
template <class L>
Json ListaJson(const L& lista, std::span<const TMembro> membros) {
  Json a = Json::array();
  for (int i = 0; i < lista.Count(); ++i) a.push_back(ObjetoJson(membros, &lista[i]));
  return a;
}
template <class L, class F>
Json ListaJson(const L& lista, std::span<const TMembro> membros, F contexto) {
  Json a = Json::array();
  for (int i = 0; i < lista.Count(); ++i) {
    const auto c = contexto(lista[i]);
    a.push_back(ObjetoJson(membros, &c));
  }
  return a;
}

}  // namespace quinvo::nfse::json_layout

namespace quinvo::nfse {

// The providers of a JSON layout: the batch checks, then each RPS
// written (no declaration, no signature), stored and wrapped, and the joined
// text handed to GerarMsgDadosEmitir.
class TJsonLayoutProvider : public TOwnLayoutProvider {
 public:
  using TOwnLayoutProvider::TOwnLayoutProvider;
  // Each RPS goes into the batch as the writer made it (no RPS element around it).
  std::string EnvolverRps(const std::string& rps) override { return rps; }

 protected:
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  // Values a vendor's document carries that its RPS file must not hold
  // (tokens beyond the issuer's credentials), masked there.
  virtual std::vector<std::string> SegredosDoDocumento() const { return {}; }
  // The answer's frame: X201 for an empty answer, X212 (the answer as its
  // correction) for one that is not JSON, else the parsed answer to ler;
  // any exception becomes X999 "Erro de Conexão: " and its message.
  static void LerRespostaJson(TNFSeWebserviceResponse& r, const std::function<void(const json_layout::Json&)>& ler);
};

}  // namespace quinvo::nfse
