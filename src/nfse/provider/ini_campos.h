#pragma once
// The keys of an NFS-e INI section described once, as data: a table of
// {key, kind, the model member it maps to, the reading default}. One engine
// writes a section from its table and reads it back into the model, so a
// section's layout is its table and never hand code per key.
//
//   constexpr ini::TChave kGDif[] = {
//       ini::Chave<&TgDif::pDifUF>("pDifUF"), ...};
//   ini::Gravar(arquivo, "gDif", kGDif, grupo);
//   ini::Ler(arquivo, "gDif", kGDif, grupo);
//
// A member deeper in the group is reached through a captureless lambda
// returning a reference: ini::Chave<[](Tender& e) -> auto& { return e.endNac.cMun; }>("CodigoMunicipio").
//
// Texts: integers in decimal; numbers in the regional form (decimal comma,
// "." and "," both read back); dates dd/mm/yyyy (the zero date as empty
// text); codes through the enumeration's converters.
#include <span>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "dfe/config/mem_ini.h"
#include "dfe/states/date_time.h"

namespace quinvo::nfse {
class IFiscNFSeXProvider;
}

namespace quinvo::nfse::ini {

// What a key needs beyond its group: the provider whose text codes it
// uses and the provider's line-break mark of free text.
struct TContexto {
  IFiscNFSeXProvider* provedor = nullptr;
  std::string quebra = ";";
};

enum TTipoChave : uint8_t { tkTexto, tkInteiro, tkNumero, tkData, tkCodigo };

struct TChave {
  const char* chave;
  TTipoChave tipo;
  const char* padrao;  // the text read when the key is missing
  // Written only when the value is not zero (numbers, integers, dates).
  bool somenteNaoZero;
  std::string (*gravar)(const void* grupo);
  void (*ler)(void* grupo, const std::string& texto);
  // True when the value is not above zero (empty for a text).
  bool (*naoPositivo)(const void* grupo) = nullptr;
  // Keys whose text depends on the provider or its line-break mark.
  std::string (*gravarCtx)(const void* grupo, const TContexto& ctx) = nullptr;
  void (*lerCtx)(void* grupo, const std::string& texto, const TContexto& ctx) = nullptr;
  // The name read back when it differs from the written one; "" reads nothing.
  const char* leitura = nullptr;
  // Written only by the writer (false: a key only the readers know).
  bool gravada = true;
  // The documentation comment written just before the key.
  const char* comentario = nullptr;
  // Always written as padrao, whatever the group holds; never read.
  bool fixa = false;
  // A Boolean read as an integer (true when not 0): a text that is no
  // integer reads as padrao.
  bool booleano = false;
};

// Variants of a key for the tables.
constexpr TChave LidaComo(TChave c, const char* nome, const char* padrao = nullptr) {
  c.leitura = nome;
  if (padrao) c.padrao = padrao;
  return c;
}
constexpr TChave NaoLida(TChave c) { return LidaComo(c, ""); }
constexpr TChave NaoGravada(TChave c) {
  c.gravada = false;
  return c;
}
constexpr TChave Padrao(TChave c, const char* padrao) {
  c.padrao = padrao;
  return c;
}
constexpr TChave SomenteComValor(TChave c) {
  c.somenteNaoZero = true;
  return c;
}
constexpr TChave Comentada(TChave c, const char* comentario) {
  c.comentario = comentario;
  return c;
}

// The text of the zero date (the calendar's day zero).
inline constexpr const char* kDataZero = "30/12/1899";

// Texts of the layout's kinds.
std::string NumeroParaTexto(double v);
double TextoParaNumero(std::string_view texto);  // "." or ","; unreadable: 0
std::string DataParaTexto(dfe::TDateTime d);            // zero: kDataZero
// A date as the INI facility reads it, in the regional short format
// (day/month/year; with comHora a time after a blank allowed, as the
// date-time reading takes it); none when the text is not such a date.
// "30/12/1899" (the day zero) reads as zero.
std::optional<dfe::TDateTime> LerDataRegional(std::string_view texto, bool comHora);
// The INI date (no time part) and the INI date-time; not a regional date,
// or "30/12/1899": zero.
dfe::TDateTime TextoParaData(std::string_view texto);
dfe::TDateTime TextoParaDataHora(std::string_view texto);
// A date-time written "yyyy-mm-ddThh:nn:ss" (other forms read leniently);
// zero when it does not read.
dfe::TDateTime TextoISOParaData(std::string_view texto);
// A date-time taken from a text (the layouts' date text: "-", "." and "/"
// as separators); zero when it is not a date, and for the day zero.
dfe::TDateTime TextoLivreParaData(std::string_view texto);
std::string DataHoraParaTexto(dfe::TDateTime d);       // the time left out at midnight
std::string DataHoraISOParaTexto(dfe::TDateTime d);
int TextoParaInteiro(std::string_view texto);          // decimal or "0x" hexadecimal; unreadable: 0
bool EhInteiro(std::string_view texto);                // whether TextoParaInteiro reads it
// CR LF (or a lone CR or LF) of a text as the mark, and back.
std::string TrocarQuebra(const std::string& texto, const std::string& quebra);
std::string VoltarQuebra(const std::string& texto, const std::string& quebra);

namespace detalhe {

template <class F>
struct Lambda;
template <class L, class R, class A>
struct Lambda<R (L::*)(A) const> {
  using Classe = std::remove_reference_t<A>;
  using Tipo = std::remove_reference_t<R>;
};

// The class of an accessor: a member pointer or a lambda.
template <class M>
struct Membro;
template <class C, class T>
struct Membro<T C::*> {
  using Classe = C;
  using Tipo = T;
};

template <auto A, bool = std::is_member_object_pointer_v<decltype(A)>>
struct ClasseDeT {
  using type = typename Membro<decltype(A)>::Classe;
};
template <auto A>
struct ClasseDeT<A, false> {
  using type = typename Lambda<decltype(&decltype(A)::operator())>::Classe;
};
template <auto A>
using ClasseDe = typename ClasseDeT<A>::type;

template <auto A, class G>
auto& Obter(G& g) {
  if constexpr (std::is_member_object_pointer_v<decltype(A)>)
    return g.*A;
  else
    return A(g);
}
template <auto A, class G>
const auto& ObterConst(const G& g) {
  return Obter<A>(const_cast<G&>(g));
}

template <class T>
constexpr TTipoChave TipoDe() {
  if constexpr (std::is_same_v<T, std::string>)
    return tkTexto;
  else if constexpr (std::is_same_v<T, dfe::TDateTime>)
    return tkData;
  else if constexpr (std::is_floating_point_v<T>)
    return tkNumero;
  else
    return tkInteiro;
}

template <class T>
std::string ParaTexto(const T& v) {
  if constexpr (std::is_same_v<T, std::string>)
    return v;
  else if constexpr (std::is_same_v<T, dfe::TDateTime>)
    return DataParaTexto(v);
  else if constexpr (std::is_floating_point_v<T>)
    return NumeroParaTexto(v);
  else
    return std::to_string(static_cast<long long>(v));
}

template <class T>
void DeTexto(T& v, const std::string& t) {
  if constexpr (std::is_same_v<T, std::string>)
    v = t;
  else if constexpr (std::is_same_v<T, dfe::TDateTime>)
    v = TextoParaData(t);
  else if constexpr (std::is_floating_point_v<T>)
    v = TextoParaNumero(t);
  else
    v = static_cast<T>(TextoParaInteiro(t));
}

template <class T>
bool NaoPositivo(const T& v) {
  if constexpr (std::is_same_v<T, std::string>)
    return v.empty();
  else if constexpr (std::is_same_v<T, dfe::TDateTime>)
    return !(v > T{});
  else
    return !(v > 0);
}

}  // namespace detalhe

// A plain key (text, integer, number or date by the member's type).
template <auto A>
constexpr TChave Chave(const char* chave, const char* padrao = "", bool somenteNaoZero = false) {
  using G = detalhe::ClasseDe<A>;
  using T = std::remove_cvref_t<decltype(detalhe::Obter<A>(std::declval<G&>()))>;
  return TChave{chave, detalhe::TipoDe<T>(), padrao, somenteNaoZero,
                [](const void* g) -> std::string {
                  const auto& v = detalhe::ObterConst<A>(*static_cast<const G*>(g));
                  return detalhe::ParaTexto<T>(v);
                },
                [](void* g, const std::string& t) { detalhe::DeTexto<T>(detalhe::Obter<A>(*static_cast<G*>(g)), t); },
                [](const void* g) {
                  return detalhe::NaoPositivo<T>(detalhe::ObterConst<A>(*static_cast<const G*>(g)));
                },
                nullptr, nullptr, nullptr, true, nullptr, false, std::is_same_v<T, bool>};
}

// A date-time key written "dd/mm/yyyy hh:nn:ss" (the time left out at
// midnight) and read in that regional form, or, with iso, written
// "yyyy-mm-ddThh:nn:ss" and read back in that form too.
template <auto A>
constexpr TChave ChaveDataHora(const char* chave, bool iso = false, const char* padrao = "") {
  using G = detalhe::ClasseDe<A>;
  TChave c = Chave<A>(chave, padrao);
  if (iso)
    c.ler = [](void* g, const std::string& t) { detalhe::Obter<A>(*static_cast<G*>(g)) = TextoISOParaData(t); };
  else
    c.ler = [](void* g, const std::string& t) { detalhe::Obter<A>(*static_cast<G*>(g)) = TextoParaDataHora(t); };
  c.gravar = iso ? +[](const void* g) -> std::string {
    return DataHoraISOParaTexto(detalhe::ObterConst<A>(*static_cast<const G*>(g)));
  }
                 : +[](const void* g) -> std::string {
                     return DataHoraParaTexto(detalhe::ObterConst<A>(*static_cast<const G*>(g)));
                   };
  return c;
}

// A key holding a code: written by ParaTexto, read by DeTexto (the
// converter's own error on a text it refuses).
template <auto A, auto ParaTexto, auto DeTexto>
constexpr TChave ChaveCodigo(const char* chave, const char* padrao = "") {
  using G = detalhe::ClasseDe<A>;
  return TChave{chave, tkCodigo, padrao, false,
                [](const void* g) -> std::string {
                  return std::string(ParaTexto(detalhe::ObterConst<A>(*static_cast<const G*>(g))));
                },
                [](void* g, const std::string& t) {
                  auto& m = detalhe::Obter<A>(*static_cast<G*>(g));
                  if constexpr (std::is_invocable_v<decltype(DeTexto), bool&, std::string_view>) {
                    bool ok = false;
                    m = DeTexto(ok, t);
                  } else {
                    m = DeTexto(t);
                  }
                }};
}

// A text key whose line breaks travel as the provider's mark (CR LF on
// reading).
template <auto A>
constexpr TChave ChaveQuebra(const char* chave, const char* padrao = "") {
  using G = detalhe::ClasseDe<A>;
  TChave c = Chave<A>(chave, padrao);
  c.gravarCtx = [](const void* g, const TContexto& ctx) -> std::string {
    return TrocarQuebra(detalhe::ObterConst<A>(*static_cast<const G*>(g)), ctx.quebra);
  };
  c.lerCtx = [](void* g, const std::string& t, const TContexto& ctx) {
    detalhe::Obter<A>(*static_cast<G*>(g)) = VoltarQuebra(t, ctx.quebra);
  };
  return c;
}

// A date (or, with hora, a date-time) written as today (now) when it is
// zero or less.
template <auto A>
constexpr TChave ChaveDataHoje(const char* chave, bool hora = false) {
  using G = detalhe::ClasseDe<A>;
  TChave c = hora ? ChaveDataHora<A>(chave) : Chave<A>(chave);
  c.gravar = hora ? +[](const void* g) -> std::string {
    const dfe::TDateTime d = detalhe::ObterConst<A>(*static_cast<const G*>(g));
    return DataHoraParaTexto(d > dfe::TDateTime{} ? d : dfe::NowLocal());
  }
                  : +[](const void* g) -> std::string {
                      const dfe::TDateTime d = detalhe::ObterConst<A>(*static_cast<const G*>(g));
                      return DataParaTexto(d > dfe::TDateTime{} ? d : DateOf(dfe::NowLocal()));
                    };
  return c;
}

// A date written also when it is zero, as the day zero of the old
// program's calendar ("30/12/1899"), which reads back as zero.
template <auto A>
constexpr TChave ChaveDataSempre(const char* chave) {
  using G = detalhe::ClasseDe<A>;
  TChave c = Chave<A>(chave);
  c.gravar = +[](const void* g) -> std::string {
    const dfe::TDateTime d = detalhe::ObterConst<A>(*static_cast<const G*>(g));
    return d == dfe::TDateTime{} ? std::string(kDataZero) : DataParaTexto(d);
  };
  return c;
}

// A key written from a value worked out of the group (F: const G& -> T);
// nothing read. SomenteComValor leaves it out when the value is not above
// zero (empty for a text).
template <auto F>
constexpr TChave ChaveValor(const char* chave) {
  using L = detalhe::Lambda<decltype(&decltype(F)::operator())>;
  using G = std::remove_const_t<typename L::Classe>;
  using T = std::remove_cvref_t<typename L::Tipo>;
  TChave c{chave, detalhe::TipoDe<T>(), "", false,
           [](const void* g) -> std::string { return detalhe::ParaTexto<T>(F(*static_cast<const G*>(g))); },
           nullptr,
           [](const void* g) { return detalhe::NaoPositivo<T>(F(*static_cast<const G*>(g))); }};
  c.leitura = "";
  return c;
}

// A key always written with the same text; nothing read.
constexpr TChave ChaveFixa(const char* chave, const char* texto) {
  TChave c{chave, tkTexto, texto, false, nullptr, nullptr};
  c.leitura = "";
  c.fixa = true;
  return c;
}

// A key holding a code of the provider's own: Para and De are members of
// the provider interface (De(ok, text) never raises).
template <auto A, auto Para, auto De>
constexpr TChave ChaveProv(const char* chave, const char* padrao = "") {
  using G = detalhe::ClasseDe<A>;
  TChave c{chave, tkCodigo, padrao, false, nullptr, nullptr};
  c.gravarCtx = [](const void* g, const TContexto& ctx) -> std::string {
    if (!ctx.provedor) throw std::logic_error("INI key of a provider code without a provider");
    return std::string((ctx.provedor->*Para)(detalhe::ObterConst<A>(*static_cast<const G*>(g))));
  };
  c.lerCtx = [](void* g, const std::string& t, const TContexto& ctx) {
    if (!ctx.provedor) throw std::logic_error("INI key of a provider code without a provider");
    bool ok = false;
    detalhe::Obter<A>(*static_cast<G*>(g)) = (ctx.provedor->*De)(ok, t);
  };
  return c;
}

// The keys of the table into the section, in table order (a key's comment
// first when ctx asks for comments).
void GravarChaves(dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves,
                  const void* grupo, const TContexto* ctx = nullptr, bool comentarios = false);
// Every key of the table from the section (the key's default when missing).
void LerChaves(const dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, void* grupo,
               const TContexto* ctx = nullptr);

template <class G>
void Gravar(dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, const G& grupo,
            const TContexto* ctx = nullptr, bool comentarios = false) {
  GravarChaves(arquivo, secao, chaves, &grupo, ctx, comentarios);
}
template <class G>
void Ler(const dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, G& grupo,
         const TContexto* ctx = nullptr) {
  LerChaves(arquivo, secao, chaves, &grupo, ctx);
}

// "Base" followed by n left-padded with zeros to the width; a longer number
// is written whole ("Itens1000" after "Itens999"), never cut into the name
// of an earlier member's section.
std::string SecaoNumerada(std::string_view base, int n, int largura);
// Removes the numbered sections base + 1, base + 2, ... up to the first that
// is missing.
void ApagarSecoesNumeradas(dfe::TMemIniFile& ini, std::string_view base, int largura);

}  // namespace quinvo::nfse::ini
