#pragma once
// The price list of one product group: which price columns the setting
// shows, the printed list (portrait or landscape) and the sheet of the
// group or of every group.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/text_grid.h"
#include "reports/sold_products.h"

namespace quinvo::reports {

// ExibirPrecosTabPreco: "Todos os Preços", "Apenas Preço Atacado",
// "Apenas Preço Varejo"; any other text shows no price.
enum class ExibicaoPrecos { Todos, Atacado, Varejo, Nenhum };
ExibicaoPrecos ExibicaoDoTexto(const std::string& ajuste);

struct ProdutoTabela {
  std::string CodGrupo, CodProduto, Descricao, Unidade, CodBarras, NCM;
  std::optional<double> QtdeAtual, PrecoAtacado, PrecoVarejo, ValorBrutoUnit, PrecoCompra;
  // The product's CadProdutosFiscal row, when read.
  bool fiscal = false;
  std::string CodSitTrib, NCMFiscal;
  double AliquotaIPIVenda = 0, AliquotaICMSVenda = 0;
};

// "0." and `casas` zeros (CadProdCasasDecQTDE); empty for 0 or less.
std::string FormatoQtde(int casas);

// F3: "Lista de Preços - Referente ao Grupo: " code " - " name, the products
// in the list's order; portrait 70 x 84, landscape 50 x 119.
void ListaDePrecos(report::TRDprint& r, bool paisagem, const std::string& cod_grupo, const std::string& grupo,
                   const std::vector<ProdutoTabela>& produtos, ExibicaoPrecos exibicao);

// F6: title, headings and one row per product; numbers rounded by ABNT
// NBR 5891 to `casas` places; `zera_precos` (a logged user who is not an
// administrator, all prices shown) writes the text 0,00 in columns 9 to 12.
// `titulo` empty: the all-groups title.
std::vector<CelulaPlanilha> PlanilhaPrecos(const std::string& titulo, const std::vector<ProdutoTabela>& produtos,
                                           ExibicaoPrecos exibicao, bool zera_precos, int casas);
std::string TituloGrupo(const std::string& cod_grupo, const std::string& grupo);
// "C:\Quinvo\XLS\TabPrecos_Grupo<code>.xlsx", "C:\Quinvo\XLS\TabPrecos_TodosGrupo.xlsx".
std::string ArquivoTabPrecos(const std::optional<std::string>& cod_grupo);

}  // namespace quinvo::reports
