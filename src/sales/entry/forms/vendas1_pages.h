#pragma once
// The wizard's page classes and its work lines, shared by the source files
// of TVendas1Form1 (the form, its page checks and its buttons).
#include "core/sqlite/md_sqlite.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

namespace quinvo::sales::entry {

inline constexpr const char* kPaginaItens = "TVendasLancProdutosForm1";
inline constexpr const char* kPaginaServicos = "TVendasLancServicosForm1";
inline constexpr const char* kPaginaRecibos = "TVendasLancRecibosForm1";
inline constexpr const char* kPaginaVencimentos = "TVendasVencimentosForm1";
inline constexpr const char* kPaginaEmissaoNFe = "TVendasWebServiceNFeForm1";
inline constexpr const char* kPaginaDetalhesDocumento = "TVendasDetalhesOSPedValeForm1";

// The work lines of the sale in progress (none before the work file opened).
inline db::Table* ItensTMP() { return MD_SQLite ? MD_SQLite->TbVendasItensTMP : nullptr; }

// The overlay goes over the invoicing hub when it holds the wizard.
ui::TForm* Cobertura(ui::TForm* assistente);

}  // namespace quinvo::sales::entry
