#pragma once
// The tax calculation of an NF-e sale ("Cálcular" of the calculation page):
// from the recomputed items and sale totals and the options of the page it
// shares and taxes the freight, builds the ICMS base and value for the chosen
// destination, runs the import or the tax substitution and sets the totals
// of the invoice. The steps overwrite each other's values in a fixed order;
// the last writer wins.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/import_taxes.h"
#include "sales/taxes/prompter.h"
#include "sales/taxes/substitution.h"

namespace quinvo::sales {

// The item columns the calculation reads (the recomputed item row).
struct ItemCalculoNFe {
  DecimalNumber ValorTotalItem;
  DecimalNumber AliquotaDescVenda;  // the discount amount
  DecimalNumber ValorIPIVenda;
  DecimalNumber AliquotaIPIVenda;
  DecimalNumber AliquotaICMSVenda;
  DecimalNumber AliquotaICMSRedVenda;
  DecimalNumber ValorFreteItem;
};

// The sale totals the item recomputation leaves and this calculation rounds,
// adjusts and writes back.
struct TotaisCalculoNFe {
  DecimalNumber TotalProdutosVenda;        // P
  DecimalNumber TotalServicosVenda;        // S
  DecimalNumber TotalBaseICMSVenda;        // B
  DecimalNumber TotalICMSVenda;            // V
  DecimalNumber TotalIPIVenda;             // I
  DecimalNumber TotalIPIBaseRedVenda;
  DecimalNumber TotalDescontoVenda;
  DecimalNumber TotalSemFaturamentoVenda;
  DecimalNumber ValorItensCSOSN101;
  DecimalNumber ValorItensCSOSN201;
  DecimalNumber TotalBaseICMSSTVenda;
  DecimalNumber TotalICMSSTVenda;
  DecimalNumber TotalFCPVenda;
  DecimalNumber TotalNFVenda;              // T
  DecimalNumber ValorBrutoFaturar;         // G
  DecimalNumber MaiorValorItem;
  // Only rounded here: the IPI base, the reduced ICMS base, PIS, COFINS and
  // the ISSQN totals of the recomputation.
  std::vector<DecimalNumber> OutrosTotais;
};

// The options and boxes of the calculation page. Boxes hold decimal text
// with the decimal comma, as the page shows them.
struct PaginaCalculoNFe {
  bool RadioButton1 = false;  // "Uso e Consumo ou CONSUMIDOR FINAL"
  bool RadioButton4 = false;  // "Industrialização e Revenda"
  bool RadioButton5 = false;  // "Substituição Tributária"
  bool RadioButton6 = false;  // "IVA Ajustado"
  bool RadioButton7 = false;  // ST destined to consumer
  bool RadioButton8 = false;  // ST destined to resale
  bool CheckBox1 = false;     // "Usar Frete do Produto"
  bool CheckBox5 = false;     // "Suspensão de ICMS"
  bool CheckBox7 = false;     // freight in the ICMS base and IPI total
  bool CheckBox8 = false;     // freight taxes in the ICMS base
  bool CheckBox9 = false;     // accessory expenses in the ICMS base
  bool CheckBox10 = false;    // freight in the Simples Nacional credit bases
  bool CheckBox11 = false;    // freight in the ICMS base, without the IPI
  bool CheckBox14 = false;    // ICMS base from the invoice boxes, debiting the discount
  std::string Edit7, Edit8;   // "Base Cálc. ICMS", "Valor do ICMS"
  std::string Edit11;         // "Valor Total Produtos"
  std::string Edit13;         // "Valor do Frete" (F)
  std::string Edit14;         // "Valor do Seguro"
  std::string Edit15;         // "Descontos" (D)
  std::string Edit16;         // "Despesas Acessórias" (E)
  std::string Edit17;         // "Valor do IPI"
  std::string Edit18;         // "Valor Total FCP"
  std::string Edit19;         // "Valor Total da NF"
};

// The launch options of the client page and the client's relief flag.
struct VendaCalculoNFe {
  bool Importacao = false;
  bool Exportacao = false;
  std::string DesonerarICMS;        // "S": the client's ICMS is relieved
  std::string AliquotaICMSCliente;  // offered by the freight rate dialog
};

struct EntradaCalculoNFe {
  PaginaCalculoNFe pagina;
  VendaCalculoNFe venda;
  std::vector<ItemCalculoNFe> itens;
  TotaisCalculoNFe totais;
  // Step 1, the recomputation of the items and totals (it may write the
  // freight box too); empty: the items and totals are taken as given.
  std::function<void(EntradaCalculoNFe&)> recalcular;
  // The import sale: its items (in the order of `itens`) and options; P and
  // S are filled in by the run.
  std::vector<ImportItem> itens_importacao;
  ImportOptions opcoes_importacao;
  // The tax substitution rows and items, and the options of its modes; the
  // freight, discount, expenses, boxes and totals are filled in by the run.
  std::vector<LinhaST> linhas_st;
  std::vector<ItemST> itens_st;
  OpcoesST opcoes_st;
};

struct ResultadoCalculoNFe {
  // False when a sub-calculation ended the run with its message or an error
  // stopped it: the boxes written so far stay, and the page keeps "AVANÇAR"
  // disabled.
  bool concluido = false;
  // The error that stopped the run (a box read strictly that holds no
  // number, a freight share over no item, a grid value of the substitution);
  // the caller shows it after keeping what the run wrote before it.
  std::exception_ptr erro;
  PaginaCalculoNFe pagina;  // the boxes as the run left them
  TotaisCalculoNFe totais;
  std::vector<ItemCalculoNFe> itens;
  DecimalNumber FretePorItem;
  DecimalNumber ICMSFrete;
  DecimalNumber IPIFrete;
  std::string TextoAliquotaICMS;
  bool AliquotaFreteInformada = false;  // the freight rate dialog was shown
  std::optional<ImportResult> importacao;
  std::optional<ResultadoST> st;
  std::vector<LinhaST> linhas_st;
  std::vector<ItemST> itens_st;
  std::vector<ImportItem> itens_importacao;
};

inline constexpr const char* kAvisoAliquotaFrete =
    "Na janela seguinte, digite a alíquota de ICMS e IPI para o cálculo do frete";

// A freight or expenses box that must be read and is not a number stops the
// run with a ConversionError, a freight share over no item with a
// DecimalError, in `erro`; the result holds what the run had written until
// then (the boxes, the items and rows of the substitution).
ResultadoCalculoNFe CalcularNFe(EntradaCalculoNFe entrada, Prompter& prompter);

}  // namespace quinvo::sales
