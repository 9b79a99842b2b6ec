#pragma once
// A new line of the sale from the item entry page: the full group (with the
// tax-substitution calculator, the discount, the IPI and ICMS values, the
// base reduction, the base modalities, the IVA and the markup) or the
// simplified group (taxes from the product's fiscal row). A registered
// product is the one picked in the product list; otherwise the line is a
// free item of group "LANCLIVRE".
#include <functional>
#include <optional>
#include <string>

#include "sales/common/work_item.h"
#include "sales/posting/icms_base_reduction.h"

namespace quinvo::vendas {

// The product's fiscal row (CadProdutosFiscal); empty optionals are empty columns.
struct FiscalProduto {
  std::string CodSitTrib;
  std::string NCM;
  std::string modBC_NFe;
  std::string modBCST_NFe;
  std::string Aquisicao;  // "D" or "F"
  std::optional<double> AliquotaICMSRedVenda;
  std::optional<double> AliquotaIVAVenda;
  std::optional<double> AliquotaIPIVenda;
  double AliquotaICMSVenda = 0;
  double ValorICMSRetAntComp = 0;
  std::string AliquotaICMSComp, AliquotaIPIComp, AliquotaIVAComp, AliquotaICMSFCPRetAntComp;
};

struct ProdutoLancamento {
  std::string CodGrupo;
  std::string CodProduto;
  std::string CodBarras;
  double PrecoCompra = 0;
  std::optional<FiscalProduto> fiscal;
  bool baixa_estoque = false;  // CadProdutosComp.Baixar "S"
};

// The full group of the page, as typed.
struct GrupoItemCompleto {
  std::string CodBarras, CodProduto, Descricao, Unidade, CST, NCM, CEST, CFOP;
  std::string AliquotaIPI, AliquotaICMS, ReducaoICMS, FCP, Quantidade, ValorUnitario, ValorTotal, PrazoEntrega;
  bool aplicar_desconto = false;
};

// The simplified group "LANÇAMENTO DE ITENS".
struct GrupoItemSimples {
  std::string CodProduto, Descricao, Unidade, Quantidade, ValorUnitario, ValorTotal;
  bool aplicar_desconto = false;
};

// The tax-substitution calculator's boxes (in: preset; out: as closed).
struct CalculadoraST {
  std::string ValorCompra, AliquotaICMSCompra, AliquotaIPICompra, AliquotaIVACompra, FCP;
  std::string Aquisicao;  // "D" inside the state, "F" outside, empty: neither
};

struct DialogosLancamento {
  // Shows the calculator; answers the ICMS withheld earlier it calculated.
  std::function<double(CalculadoraST&)> calculadora_st;
  // The discount dialog: '$' with an amount or '%' with a rate; nullopt: neither mode.
  std::function<std::optional<std::pair<char, std::string>>()> desconto;
  // The base-modality dialog: the ICMS and the ICMS-ST modality texts.
  std::function<std::pair<std::string, std::string>()> modalidades;
  EscolherMotivoDesoneracao motivo_desoneracao;
};

struct ContextoLancamento {
  const ProdutoLancamento* produto = nullptr;  // null: a free item
  int CRTEmpresa = 3;
  std::string UsarDecimalIPI;     // sales setting 2
  std::string CasasQtde = "2", CasasVlUnit = "2", CasasVlTot = "2";  // settings 24, 25, 26
  std::string CalcReducaoICMS;    // setting 14
  Date hoje;
};

// What a registered product's registry gets after the calculator (its
// purchase price and fiscal purchase data); nullopt when nothing changes.
struct AtualizacaoProduto {
  double PrecoCompra = 0;
  CalculadoraST calculo;
  double ValorICMSRetAntComp = 0;
};

struct LinhaLancada {
  ItemVendaTMP linha;
  std::optional<AtualizacaoProduto> produto;
};

// What a failure of the full launch is raised with, before its cause.
inline constexpr char kErroLancaItens[] = "Erro ao incluir produto no VendasComum.LancaItens\r\r";

// The line of the full group, numbered `numero_lanc`. Any failure raises
// kErroLancaItens followed by its cause.
LinhaLancada MontarLinhaCompleta(const GrupoItemCompleto& g, const ContextoLancamento& ctx,
                                 const DialogosLancamento& d, int numero_lanc);

// The line of the simplified group; `baixa_estoque` when the sale is no quote
// and its movement is "SAÍDA". Errors reach the caller unchanged.
ItemVendaTMP MontarLinhaSimples(const GrupoItemSimples& g, const ContextoLancamento& ctx, const DialogosLancamento& d,
                                bool venda_com_saida, int numero_lanc);

}  // namespace quinvo::vendas
