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
#include <string>
#include <string_view>
#include <type_traits>

#include "dfe/config/mem_ini.h"
#include "dfe/states/date_time.h"

namespace quinvo::nfse::ini {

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
};

// Texts of the layout's kinds.
std::string NumeroParaTexto(double v);
double TextoParaNumero(std::string_view texto);  // "." or ","; unreadable: 0
std::string DataParaTexto(dfe::TDateTime d);
dfe::TDateTime TextoParaData(std::string_view texto);  // unreadable: zero
std::string DataHoraParaTexto(dfe::TDateTime d);       // the time left out at midnight
std::string DataHoraISOParaTexto(dfe::TDateTime d);
int TextoParaInteiro(std::string_view texto);          // unreadable: 0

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
                }};
}

// A date-time key written "dd/mm/yyyy hh:nn:ss" (the time left out at
// midnight), or, with iso, "yyyy-mm-ddThh:nn:ss"; read back tolerantly.
template <auto A>
constexpr TChave ChaveDataHora(const char* chave, bool iso = false, const char* padrao = "") {
  using G = detalhe::ClasseDe<A>;
  TChave c = Chave<A>(chave, padrao);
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

// The keys of the table into the section, in table order.
void GravarChaves(dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves,
                  const void* grupo);
// Every key of the table from the section (the key's default when missing).
void LerChaves(const dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, void* grupo);

template <class G>
void Gravar(dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, const G& grupo) {
  GravarChaves(arquivo, secao, chaves, &grupo);
}
template <class G>
void Ler(const dfe::TMemIniFile& arquivo, std::string_view secao, std::span<const TChave> chaves, G& grupo) {
  LerChaves(arquivo, secao, chaves, &grupo);
}

// "Base" followed by n left-padded with zeros to the width (a longer number
// keeps its first digits).
std::string SecaoNumerada(std::string_view base, int n, int largura);

}  // namespace quinvo::nfse::ini
