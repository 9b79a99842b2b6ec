// The RPS list of a send that a provider assembles itself.
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

// Returns false with the reasons in r. lista is emptied once the count checks pass, so a refused
// count leaves the caller's text untouched, while a failure at a later note leaves the earlier
// notes' text in it.
bool ListaDeRps(TFiscNFSeProviderDados& p, TNFSeEmiteResponse& r, bool assinar, const TDocElement& e,
                std::string& lista) {
  auto& notas = p.Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) r.AdicionarErro("X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    r.AdicionarErro("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                " excedido. Quantidade atual: " + std::to_string(n));
  // Errors already in r on entry stop the list too, since the count covers the whole response.
  if (r.Erros().Count() > 0) return false;
  lista.clear();
  for (int i = 0; i < n; ++i) {
    lista += p.PrepararRpsDe(notas.Items(i), assinar, e, r);
    if (r.Erros().Count() > 0) return false;
  }
  return true;
}

}  // namespace quinvo::nfse::provedores
