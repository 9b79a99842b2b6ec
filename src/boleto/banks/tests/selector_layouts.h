#pragma once
// Every remittance layout the bank selector holds, as the tests that run
// over all of them list it: the collection kind, the layout, the carteira a
// title takes there, where the layout carries the beneficiary's, payer's
// and guarantor's documents, and what its return reader does with the
// beneficiary's document.
#include <set>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/core/boleto.h"

namespace quinvo::boleto::testing::selector_layouts {

using C = TFiscTipoCobranca;
using L = TFiscLayoutRemessa;

// Three valid alphanumeric CNPJs (check digits worked out by hand: each
// character counts as its code minus 48, weights 2 to 9 from the right).
inline constexpr const char* kCedente = "12ABC34501DE35";
inline constexpr const char* kSacado = "AB12CD34000184";
inline constexpr const char* kAvalista = "QUINVO00000155";

enum Doc : char { Ced = 'C', Sac = 'S', Ava = 'A' };

// A document the layout carries: its line in the file (1-based), its
// positions and whose it is.
struct Onde {
  int linha;
  int inicio;
  int tamanho;
  Doc doc;
  bool brancos = false;  // blanks on the right instead of zeros on the left
};

// What the layout's return reader does with the beneficiary's document of
// the file: reads it and checks it against the beneficiary, only reads it
// (the layout checks the beneficiary's code), or its return carries none.
enum class Retorno { Confere, Le, Nenhum };

struct Layout {
  C tipo;
  L layout;
  std::vector<Onde> docs;
  const char* carteira = "1";
  Retorno retorno = Retorno::Confere;
};

// FEBRABAN 240: file header 19-32, batch header 19-33, segment Q payer
// 19-33 and guarantor 155-169.
inline const std::vector<Onde> k240 = {{1, 19, 14, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}, {4, 155, 15, Ava}};
inline const std::vector<Onde> k240SemAvalista = {{1, 19, 14, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}};
// CNAB 400 detail: beneficiary 4-17, payer 221-234.
inline const std::vector<Onde> k400 = {{2, 4, 14, Ced}, {2, 221, 14, Sac}};
inline const std::vector<Onde> k400Sacado = {{2, 221, 14, Sac}};

inline const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> t = {
      {C::cobBancoDoBrasil, L::c240, k240},
      {C::cobBancoDoBrasil, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilAPI, L::c240, k240},
      {C::cobBancoDoBrasilAPI, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilWS, L::c240, k240},
      {C::cobBancoDoBrasilWS, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobPenseBankAPI, L::c240, k240},
      {C::cobPenseBankAPI, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilSICOOB, L::c240, {{3, 20, 14, Sac}}, "1", Retorno::Nenhum},
      {C::cobSantander, L::c240, {{1, 18, 15, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}, {4, 155, 15, Ava}}},
      {C::cobSantander, L::c400, k400},
      {C::cobCaixaEconomica, L::c240, k240, "RG"},
      {C::cobCaixaEconomica, L::c400, k400, "RG", Retorno::Nenhum},
      {C::cobCaixaSicob, L::c240, k240},
      {C::cobCaixaSicob, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBradesco, L::c240, k240},
      // The guarantor in 335-349, then two blanks and the name.
      {C::cobBradesco, L::c400, {{2, 221, 14, Sac}, {2, 335, 15, Ava}}, "1", Retorno::Le},
      {C::cobItau, L::c240, k240},
      // 4-17 carries the guarantor when there is one, and its own record
      // again in 124-137.
      {C::cobItau, L::c400, {{2, 4, 14, Ava}, {2, 221, 14, Sac}, {3, 124, 14, Ava}}},
      {C::cobBancoMercantil, L::c400, {{1, 31, 15, Ced}, {2, 83, 15, Ced}, {2, 221, 14, Sac}}, "1", Retorno::Le},
      {C::cobSicred, L::c240, k240, "1", Retorno::Le},
      // Header 32-45; the guarantor in 340-353 of the detail.
      {C::cobSicred, L::c400, {{1, 32, 14, Ced}, {2, 221, 14, Sac}, {2, 340, 14, Ava}}, "1", Retorno::Le},
      {C::cobBancoob, L::c240, k240},
      {C::cobBancoob, L::c400, k400, "1", Retorno::Le},
      {C::cobBancoSicoob, L::c240, k240},
      {C::cobBancoSicoob, L::c400, k400, "1", Retorno::Le},
      {C::cobBanrisul, L::c240, k240SemAvalista},
      {C::cobBanrisul, L::c400, k400Sacado, "1", Retorno::Nenhum},
      {C::cobBanestes, L::c240, k240},
      // The guarantor in 94-107.
      {C::cobBanestes, L::c400, {{2, 4, 14, Ced}, {2, 94, 14, Ava}, {2, 221, 14, Sac}}},
      {C::cobBanese, L::c240, k240},
      {C::cobBanese, L::c400, {{2, 4, 14, Ced}, {2, 94, 14, Ava}, {2, 221, 14, Sac}}},
      {C::cobHSBC, L::c400, k400, "CSB", Retorno::Nenhum},
      {C::cobBancoDoNordeste, L::c400, k400Sacado},
      // The payer in 13-26, blanks on the right.
      {C::cobBRB, L::c400, {{2, 13, 14, Sac, true}}, "1", Retorno::Nenhum},
      {C::cobBicBanco, L::c400, {{2, 4, 15, Ced}, {2, 221, 15, Sac}, {3, 4, 15, Ced}, {3, 150, 15, Ava}}, "09", Retorno::Nenhum},
      {C::cobBradescoSICOOB, L::c400, {{2, 221, 14, Sac}, {2, 336, 14, Ava}}, "1", Retorno::Le},
      {C::cobBancoSafra, L::c240, k240},
      {C::cobBancoSafra, L::c400, k400, "1", Retorno::Le},
      {C::cobSafraBradesco, L::c400, k400, "1", Retorno::Le},
      {C::cobBancoCresolSCRS, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobBancoCECRED, L::c240, k240SemAvalista},
      {C::cobBancoCECRED, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoAilos, L::c240, k240SemAvalista},
      {C::cobBancoAilos, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDaAmazonia, L::c240, k240SemAvalista},
      {C::cobUniprime, L::c400, k400Sacado, "1", Retorno::Nenhum},
      {C::cobUnicredRS, L::c240, k240},
      {C::cobUnicredRS, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobUnicredES, L::c240, k240},
      {C::cobUnicredES, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobCrediSIS, L::c240, k240SemAvalista},
      {C::cobCrediSIS, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobCitiBank, L::c240, k240},
      {C::cobCitiBank, L::c400, k400, "1", Retorno::Le},
  };
  // The banks built on another's layout write as that layout does.
  static const std::vector<Layout> todos = [] {
    const std::pair<C, C> derivados[] = {
        {C::cobBancoAthenaBradesco, C::cobBradesco}, {C::cobBancoQITechSCD, C::cobBradesco},
        {C::cobBancoUY3, C::cobBradesco},            {C::cobBancoBocomBBM, C::cobBradesco},
        {C::cobBancoMultiplicaBradesco, C::cobBradesco}, {C::cobBancoPetraBradesco, C::cobBradesco},
        {C::cobBancoSofisaItau, C::cobItau},         {C::cobUnicredSC, C::cobUnicredRS},
        {C::cobBancoCresol, C::cobBancoCresolSCRS},
    };
    std::vector<Layout> r = t;
    for (const auto& [derivado, base] : derivados)
      for (const Layout& l : t)
        if (l.tipo == base) {
          Layout d = l;
          d.tipo = derivado;
          // Cresol writes Bradesco's number in its header and reads its own
          // bank's returns: its remittance is no return of it.
          if (derivado == C::cobBancoCresol) d.retorno = Retorno::Nenhum;
          r.push_back(d);
        }
    return r;
  }();
  return todos;
}

inline std::string Nome(L layout) { return layout == L::c240 ? "240" : "400"; }

// The file a test writes for the layout: "<bank number>-<240|400>", and the
// collection's name after it when the selector reaches the bank by more
// than one way (`nomes` holds the names given so far).
inline std::string NomeArquivo(TFiscBoleto& b, const Layout& l, std::set<std::string>& nomes) {
  std::string nome = std::to_string(b.Banco().Numero()) + "-" + Nome(l.layout);
  if (!nomes.insert(nome).second) nome += "-" + std::string(TipoCobrancaNome(l.tipo));
  return nome;
}

}  // namespace quinvo::boleto::testing::selector_layouts
