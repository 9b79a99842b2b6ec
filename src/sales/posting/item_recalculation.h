#pragma once
// Recalculation of the work lines of a sale: each line's total, IPI, ICMS
// (with the base reduction of the chosen legal basis), PIS and COFINS, and
// the running totals of the sale built from them. Nothing is rounded.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sales/common/sale_screen.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/posting/cfop_classification.h"

namespace quinvo::vendas {

struct OpcoesRecalculo {
  bool nota_fiscal = false;        // the sale is an invoice (for the classification)
  bool complemento = false;        // "Complemento de ICMS e IPI"
  bool importacao = false;         // "Importação"
  bool usar_decimal_ipi = false;   // sales setting 2 is "Sim"
  std::string calc_reducao_icms;   // sales setting 14
  double pis_empresa = 0;          // company settings fields 35 and 36
  double cofins_empresa = 0;
  bool cliente_desonerado = false;
  int crt = 1;
  PaginaCalculoNFe calculo;        // the NF-e calculation page (existe false when not created)
  std::string cfop_anterior;       // CFOPItemAtual before the walk
  // Called at the top of each line: the interface's pending messages, so the
  // window stays responsive during a long walk.
  std::function<void()> antes_linha;
};

struct ResultadoRecalculo {
  TotaisVenda totais;
  ClassificacaoCFOP classificacao;  // as the last line left it
  // The new text of "Valor do Frete" when "Usar Frete do Produto" is ticked.
  std::optional<std::string> valor_frete;
};

// Recomputes every line in order and the totals. `apos_linha` runs after a
// line's values are final (the posting of the row and its tax-reform
// recomputation).
ResultadoRecalculo RecalcularItens(std::vector<ItemVendaTMP>& itens, const OpcoesRecalculo& o,
                                   const std::function<void(ItemVendaTMP&)>& apos_linha = {});

// A number typed in a form or a settings text; 0 when empty or not a number.
double NumeroTexto(std::string_view texto);

// The legal bases of the ICMS base reduction (sales setting 14).
inline constexpr std::string_view kReducaoArtigo12AnexoIII = "Artigo 12, Inciso 1 e 2, Anexo III SP";
inline constexpr std::string_view kReducaoArtigo12Convenio = "Artigo 12, Anexos I e II do Convênio ICMS-52/91";
inline constexpr std::string_view kReducaoArtigo51 = "Artigo 51";
inline constexpr std::string_view kReducaoArtigo52 = "Artigo 52";
inline constexpr std::string_view kReducaoAlimentos = "Alimentos";

// ICMS situations of the ST list (their IPI goes to TotalIPIItensSTVenda).
bool SituacaoComST(std::string_view cod_sit_trib);

}  // namespace quinvo::vendas
