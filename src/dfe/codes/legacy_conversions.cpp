#include "dfe/codes/legacy_conversions.h"

#include <algorithm>
#include <iterator>

namespace quinvo::dfe::FiscConversao {

namespace {
// Events that came after the folder names were fixed.
constexpr TFiscTipoEvento kSemPasta[] = {
    teComprEntrega,           teCancComprEntrega,         teInclusaoDFe,
    teAutorizadoSubstituicao, teAutorizadoAjuste,         teLiberacaoPrazoCancelado,
    tePagamentoOperacao,      teConfirmaServMDFe,         teAlteracaoPagtoServMDFe,
    teInsucessoEntregaNFe,    teCancInsucessoEntregaNFe,  teApropCredIndNFeABI,
    teDesfazAlienacNFeABI,    teSolicEstornoApropCredPres};
static_assert(std::size(kSemPasta) == 14);
}  // namespace

std::string TipoEventoToNome(TFiscTipoEvento value) {
  if (std::find(std::begin(kSemPasta), std::end(kSemPasta), value) != std::end(kSemPasta)) return {};
  return ::quinvo::dfe::TipoEventoToNome(value);
}

}  // namespace quinvo::dfe::FiscConversao
