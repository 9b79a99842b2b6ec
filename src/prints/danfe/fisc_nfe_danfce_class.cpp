/*
 * Keeps the two line-layout switches of the receipt exclusive and joins the texts that one payment
 * line shows.
 */
#include "prints/danfe/fisc_nfe_danfce_class.h"

#include "nfe/codes/conversions.h"
#include "nfe/codes/payment_codes.h"

namespace quinvo::prints {

void TFiscNFeDANFCEClass::SetImprimeEmUmaLinha(bool v) {
  FImprimeEmUmaLinha = v;
  // Switching off leaves the other flag alone, so both can be off, but these setters never leave
  // both on.
  if (v) FImprimeEmDuasLinhas = false;
}

void TFiscNFeDANFCEClass::SetImprimeEmDuasLinhas(bool v) {
  FImprimeEmDuasLinhas = v;
  if (v) FImprimeEmUmaLinha = false;
}

std::string TFiscNFeDANFCEClass::ManterDescricaoPagamentos(const nfe::TpagCollectionItem& aPagto) const {
  // Read before the try because the handler needs it; an exception thrown here reaches the caller.
  const std::string forma = nfe::TipoPagamentoToDescricao(aPagto.tPag, aPagto.xPag);
  try {
    const std::string bandeira = nfe::BandeiraCartaoToDescricao(aPagto.tBand);
    const std::string autorizacao = aPagto.cAut.empty() ? std::string() : "- Aut: " + aPagto.cAut;
    std::string r;
    if (Contem(DescricaoPagamentos, icaTipo)) r += forma + " ";
    if (Contem(DescricaoPagamentos, icaBandeira)) r += bandeira + " ";
    if (Contem(DescricaoPagamentos, icaAutorizacao)) r += autorizacao;
    return r;
  } catch (const std::exception&) {
    return forma + " ";
  }
}

}  // namespace quinvo::prints
