#pragma once
// ICMS tax substitution (ST) of a sale: the ST base and value of each NCM row
// of the work table VendasCalcSBTrib and of each ST item, the IVA and IPI
// rates to remember, the ST and FCP totals and the total of the invoice.
#include <exception>
#include <string>
#include <vector>

#include "platform/base/decimal_number.h"
#include "sales/taxes/prompter.h"

namespace quinvo::sales {

enum class ModoST {
  kOrdinaria,
  kDiferencialAliquota,     // "Diferencial de Aliquota na ST"
  kEstimativaSimplificada,  // "Utilizar Regime de Estimativa Simplificada (Sefaz/MT)"
  kOutroEstadoRevenda,      // "Cálculo p/ Recolhimento ST Venda Outro Estado (GO) - Revenda Simples"
  kDifalBaseDupla,          // "Difal - Cálculo com Base Dupla"
};

// One row of VendasCalcSBTrib (one per NCM). The IVA cell is a margin in
// percent or a mode number 0, -1, -2, -3, -4; empty when never typed.
struct LinhaST {
  std::string NCM;
  DecimalNumber AliquotaICMSVenda;   // V
  DecimalNumber AliquotaICMSOrigem;  // O
  bool OrigemVazia = false;          // the O cell holds nothing
  std::string IVA;
  DecimalNumber ReducaoICMS;
  DecimalNumber TotalProdutos;  // P of the row
  DecimalNumber TotalICMS;
  DecimalNumber TotalIPI;
  DecimalNumber BaseCalcICMSSB;  // result
  DecimalNumber TotalICMSSB;     // result
};

struct ItemST {
  int NumeroLanc = 0;
  std::string NCM;
  std::string CodSitTrib;
  DecimalNumber ValorTotalItem;
  DecimalNumber AliquotaDescVenda;
  DecimalNumber ValorUnitItem;
  DecimalNumber Quantidade;
  DecimalNumber ValorIPIVenda;
  DecimalNumber AliquotaIPIVenda;
  DecimalNumber AliquotaICMSVenda;
  DecimalNumber ValorICMSVenda;  // written in the whole-invoice mode
  DecimalNumber AliquotaICMSRedVenda;
  DecimalNumber ValorICMSRedVenda;
  DecimalNumber AliquotaFCP;
  // results
  DecimalNumber AliquotaICMSST;
  DecimalNumber BaseICMSST;
  DecimalNumber ValorICMSST;
};

struct OpcoesST {
  ModoST modo = ModoST::kOrdinaria;
  bool NotaInteira = false;      // base from the invoice's ICMS boxes, debiting the discount
  bool IncluirDespesas = false;  // "Incluir Valor de Despesas Acessórias na totalização da BC do ICMS ST"
  bool Complemento = false;      // "Complemento de ICMS e IPI"
  size_t LinhaCursor = 0;        // the grid row the cursor stands on
  DecimalNumber FretePorItem;    // F'
  DecimalNumber Frete;           // F (Edit13)
  DecimalNumber Desconto;        // D (Edit15), read leniently
  std::string TextoDesconto;     // Edit15 as typed, read strictly where the rule asks
  DecimalNumber Despesas;        // E (Edit16)
  DecimalNumber Edit7, Edit8, Edit17;
  DecimalNumber TotalProdutosVenda;
  DecimalNumber TotalServicosVenda;
  DecimalNumber TotalDescontoVenda;
  DecimalNumber TotalICMSVenda;
  DecimalNumber TotalIPIVenda;  // I
  std::string AliquotaCredSN;   // the company's Simples Nacional credit rate
};

struct MemoriaTaxa {
  std::string NCM;
  std::string Aliquota;  // as text, as the tables keep it
};

struct ResultadoST {
  bool concluido = false;  // false: a message ended the run; totals are those of the options
  std::vector<MemoriaTaxa> ivas;  // TabelaIVAUF of the client's state
  std::vector<MemoriaTaxa> ipis;  // TabelaTIPI
  DecimalNumber TotalBaseICMSSTVenda;
  DecimalNumber TotalICMSSTVenda;
  DecimalNumber TotalFCPVenda;
  DecimalNumber TotalNFVenda;
  DecimalNumber ValorBrutoFaturar;
  std::string Edit9;
  std::string Edit10;
  bool ZerarICMSNota = false;  // a complement invoice carries no ICMS of its own
  // The error that stopped the run (a grid value that is not a number, a
  // division by zero); the IVAs remembered before it stay in `ivas`.
  std::exception_ptr erro;
};

inline constexpr const char* kCredSNAusente = "É necessário informar o % Cred SN no cadastro de empresas!";

// Rows and items are changed in place. A grid value that is not a number (an
// empty IVA cell read by the rate-difference or other-state item pass too)
// is a ConversionError, and an internal rate of 0 in the simplified estimate
// a DecimalError at the first item: the run stops with `erro` set; the message
// above ends it silently. Either way `concluido` is false and the rows and
// items already computed keep their results.
ResultadoST CalcularST(std::vector<LinhaST>& linhas, std::vector<ItemST>& itens, const OpcoesST& opcoes,
                       Prompter& prompter);

// "IVA Ajustado": one percentage typed for the whole invoice, charged on every
// item's value. A percentage that is not a number raises ConversionError.
ResultadoST CalcularIVAAjustado(std::vector<ItemST>& itens, const OpcoesST& opcoes, Prompter& prompter);

}  // namespace quinvo::sales
