#pragma once
// The reading of a stored sale line's detail rows (VendasItensUnidTrib,
// VendasItensComp, VendasItensInfAdProd, VendasItensSTRetAntCompra,
// VendasItensImport, VendasItensIndEscRelev) into a work line: one routine for
// every reader (the merge of launches, the load of an open launch, the re-use
// of an earlier document's items).
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

// The tax situations whose items carry the ICMS retained earlier by ST (their
// purchase data lives in VendasItensSTRetAntCompra).
bool SituacaoSTRetidoAnterior(std::string_view cod_sit_trib);

// Which of the optional detail rows a reader takes over.
struct PartesItemGuardado {
  bool unidade_trib = true;      // VendasItensUnidTrib
  bool markup = true;            // Markup of VendasItensComp
  bool escala_relevante = false; // VendasItensIndEscRelev
};

// Reads the details of stored item `i` (its NumeroLanc, CodGrupo and CodProduto
// set) of sale `v` into the line, values as stored: the complement
// (PrazoEntrega, stock flag, IPI/PIS/COFINS codes, base modalities), the
// additional data, the ST purchase data when `sit_tributaria` asks for it, the
// import data and the parts chosen in `partes`. Returns the complement row's
// BaixarEstoque (right-trimmed), nullopt when the item has no complement row.
std::optional<std::string> LerDetalhesItemGuardado(db::Connection& principal, int v, std::string_view sit_tributaria,
                                                   ItemVendaTMP& i, const PartesItemGuardado& partes = {});

}  // namespace quinvo::vendas
