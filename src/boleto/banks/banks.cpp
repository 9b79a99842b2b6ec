/*
 * Builds the layout object that goes with a billing type. A switch pairs most types straight with
 * a class; a type without a case goes to a second lookup, which fetches the type's identity record
 * and searches a constant table for the class name that record carries. Both routes hand the
 * caller sole ownership through a unique_ptr, while the owner is passed on as a plain pointer. The
 * functions here are private to this unit, so the factory can be reached only after InstalarBancos
 * has registered it with the selector.
 */
#include "boleto/banks/banks.h"

#include <string_view>

#include "boleto/banks/ailos.h"
#include "boleto/banks/amazonia.h"
#include "boleto/banks/banco_brasil.h"
#include "boleto/banks/banco_brasil_sicoob.h"
#include "boleto/banks/banese.h"
#include "boleto/banks/banestes.h"
#include "boleto/banks/bic.h"
#include "boleto/banks/banrisul.h"
#include "boleto/banks/bradesco.h"
#include "boleto/banks/bradesco_sicoob.h"
#include "boleto/banks/brb.h"
#include "boleto/banks/caixa.h"
#include "boleto/banks/caixa_sicob.h"
#include "boleto/banks/citibank.h"
#include "boleto/banks/hsbc.h"
#include "boleto/banks/identity_banks.h"
#include "boleto/banks/inter.h"
#include "boleto/banks/credisis.h"
#include "boleto/banks/cresol_scrs.h"
#include "boleto/banks/itau.h"
#include "boleto/banks/mercantil.h"
#include "boleto/banks/nordeste.h"
#include "boleto/banks/safra.h"
#include "boleto/banks/safra_bradesco.h"
#include "boleto/banks/santander.h"
#include "boleto/banks/sicoob.h"
#include "boleto/banks/sicredi.h"
#include "boleto/banks/unicred_es.h"
#include "boleto/banks/uniprime.h"
#include "boleto/banks/unicred_rs.h"
#include "boleto/core/banco.h"

namespace quinvo::boleto {

namespace {

// Gives every identity class a creator of one common signature. A constructor has no address, so
// the table below stores instances of this template instead. The class must have a constructor
// taking the owner and the identity record.
template <class Banco>
std::unique_ptr<TFiscBancoClass> Criar(TFiscBanco* owner, const TFiscIdentidadeBanco& id) {
  return std::make_unique<Banco>(owner, id);
}

// The banks built on another's layout, found by the class the selector
// value names.
struct TFiscBancoPorClasse {
  // Points at a string literal made by the table below, which lives for the whole program, so the
  // view never dangles.
  std::string_view classe;
  std::unique_ptr<TFiscBancoClass> (*criar)(TFiscBanco*, const TFiscIdentidadeBanco&);
};
// The macro list expands X once per bank. #classe turns the class token into the search text and
// Criar<classe> uses the same token, so name and creator cannot drift apart; base and nome are
// ignored here. TFiscBancoPine is written out by hand ahead of the list.
constexpr TFiscBancoPorClasse kBancosDeIdentidade[] = {
#define X(classe, base, nome) {#classe, &Criar<classe>},
    {"TFiscBancoPine", &Criar<TFiscBancoPine>},
    QUINVO_BANCOS_DE_IDENTIDADE(X)
#undef X
};

// The match is by text: the Classe of the identity record has to be spelled exactly like the C++
// class, capitals included, or the bank is not found.
std::unique_ptr<TFiscBancoClass> CriarBancoDeIdentidade(TFiscTipoCobranca tipo, TFiscBanco* owner) {
  const TFiscIdentidadeBanco& id = IdentidadeBanco(tipo);
  // The first equal name wins, so a second row with the same class would never be reached.
  for (const TFiscBancoPorClasse& b : kBancosDeIdentidade)
    if (b.classe == id.Classe) return b.criar(owner, id);
  // No row carries the name: the caller gets an empty pointer, not an exception, and has to be
  // ready for it.
  return nullptr;
}

// The factory that InstalarBancos registers. Its signature has to stay the one
// DefinirFabricaBancos accepts.
std::unique_ptr<TFiscBancoClass> CriarBanco(TFiscTipoCobranca tipo, TFiscBanco* owner) {
  switch (tipo) {
    // Two selector values share one layout class, so a change to TFiscBancoSicoob reaches both.
    case TFiscTipoCobranca::cobBancoob:
    case TFiscTipoCobranca::cobBancoSicoob:
      return std::make_unique<TFiscBancoSicoob>(owner);
    // File exchange, API and web service values all get the same class; the object is not told
    // which of the three was chosen.
    case TFiscTipoCobranca::cobBancoDoBrasil:
    case TFiscTipoCobranca::cobBancoDoBrasilAPI:
    case TFiscTipoCobranca::cobBancoDoBrasilWS:
      return std::make_unique<TFiscBancoBrasil>(owner);
    case TFiscTipoCobranca::cobPenseBankAPI:
      return std::make_unique<TFiscBancoPenseBank>(owner);
    case TFiscTipoCobranca::cobBradesco:
      return std::make_unique<TFiscBancoBradesco>(owner);
    case TFiscTipoCobranca::cobItau:
      return std::make_unique<TFiscBancoItau>(owner);
    case TFiscTipoCobranca::cobCaixaEconomica:
      return std::make_unique<TFiscCaixaEconomica>(owner);
    case TFiscTipoCobranca::cobSantander:
      return std::make_unique<TFiscBancoSantander>(owner);
    case TFiscTipoCobranca::cobBanestes:
      return std::make_unique<TFiscBancoBanestes>(owner);
    case TFiscTipoCobranca::cobBanrisul:
      return std::make_unique<TFiscBanrisul>(owner);
    case TFiscTipoCobranca::cobBancoMercantil:
      return std::make_unique<TFiscBancoMercantil>(owner);
    case TFiscTipoCobranca::cobSicred:
      return std::make_unique<TFiscBancoSicredi>(owner);
    case TFiscTipoCobranca::cobBancoInter:
      return std::make_unique<TFiscBancoInter>(owner);
    case TFiscTipoCobranca::cobBancoDaAmazonia:
      return std::make_unique<TFiscBancoAmazonia>(owner);
    case TFiscTipoCobranca::cobBancoCECRED:
    case TFiscTipoCobranca::cobBancoAilos:
      return std::make_unique<TFiscBancoAilos>(owner);
    case TFiscTipoCobranca::cobBancoDoBrasilSICOOB:
      return std::make_unique<TFiscBancoBrasilSICOOB>(owner);
    case TFiscTipoCobranca::cobBRB:
      return std::make_unique<TFiscBancoBRB>(owner);
    case TFiscTipoCobranca::cobBancoCresolSCRS:
      return std::make_unique<TFiscBancoCresolSCRS>(owner);
    case TFiscTipoCobranca::cobSafraBradesco:
      return std::make_unique<TFiscBancoSafraBradesco>(owner);
    case TFiscTipoCobranca::cobBradescoSICOOB:
      return std::make_unique<TFiscBancoBradescoSICOOB>(owner);
    case TFiscTipoCobranca::cobCrediSIS:
      return std::make_unique<TFiscBancoCredisis>(owner);
    case TFiscTipoCobranca::cobBanese:
      return std::make_unique<TFiscBancoBanese>(owner);
    case TFiscTipoCobranca::cobCaixaSicob:
      return std::make_unique<TFiscCaixaEconomicaSICOB>(owner);
    case TFiscTipoCobranca::cobBancoSafra:
      return std::make_unique<TFiscBancoSafra>(owner);
    case TFiscTipoCobranca::cobUnicredES:
      return std::make_unique<TFiscBancoUnicredES>(owner);
    case TFiscTipoCobranca::cobUnicredRS:
      return std::make_unique<TFiscBancoUnicredRS>(owner);
    case TFiscTipoCobranca::cobBicBanco:
      return std::make_unique<TFiscBancoBic>(owner);
    case TFiscTipoCobranca::cobCitiBank:
      return std::make_unique<TFiscBancoCitiBank>(owner);
    case TFiscTipoCobranca::cobBancoDoNordeste:
      return std::make_unique<TFiscBancoNordeste>(owner);
    case TFiscTipoCobranca::cobHSBC:
      return std::make_unique<TFiscBancoHSBC>(owner);
    case TFiscTipoCobranca::cobUniprime:
      return std::make_unique<TFiscBancoUniprime>(owner);
    // Catches the identity banks. Because of this default the compiler does not point out an
    // enumerator left without a case: a new type needs either a case above or an identity whose
    // class is in the table, otherwise the result is null.
    default:
      return CriarBancoDeIdentidade(tipo, owner);
  }
}

}  // namespace

void InstalarBancos() { DefinirFabricaBancos(&CriarBanco); }

}  // namespace quinvo::boleto
