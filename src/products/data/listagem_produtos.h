#pragma once
// The printed product listings of the product list: eight column layouts
// of the products (all groups or the group shown) and the list of groups,
// on the text-grid report (83 lines of 117 columns), optionally also
// written as a text file.
#include <string>

#include "platform/base/datetime.h"
#include "platform/report/text_grid.h"

namespace quinvo::products {

enum class EscopoListagem { TodosProdutos, GrupoSelecionado, TodosGrupos };

struct PedidoListagem {
  EscopoListagem escopo = EscopoListagem::TodosProdutos;
  int layout = 0;                              // 0 to 7, in the order of the print menu
  std::string grupo{}, nome_grupo{};           // the group shown in the list
  std::string ordem = "CÓDIGO DO PRODUTO";     // the list's order box
};

// Fills `rd` (opened here, left for the caller's Fechar).
void MontaListagemProdutos(report::TRDprint& rd, const PedidoListagem& p);

// "C:\Quinvo\TXT\RelatProdutos" + the session's short date without "/" +
// its long time without ":" + ".TXT" (RelatProdutos20122026143005.TXT on a
// Brazilian session).
std::string ArquivoTxtListagem(DateTime agora = NowLocal());

}  // namespace quinvo::products
