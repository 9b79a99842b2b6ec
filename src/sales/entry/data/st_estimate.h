#pragma once
// The tax-substitution estimate of quotes, orders and vouchers: the rows per
// NCM of the work table VendasCalcSBTrib made from the staged items, and the
// calculation of the rows and of the items, with the IVA and IPI rates
// remembered for the next sales.
#include <functional>
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace quinvo::sales::entry {

// The sale's totals the estimate reads and writes.
struct TotaisEstimativaST {
  double base_icms = 0;      // the sale's ICMS base total
  double icms = 0;           // the sale's ICMS total
  double base_st = 0;        // the sale's ST base total
  double valor_st = 0;       // the sale's ST value total
};

// Empties VendasCalcSBTrib and makes one row per NCM of the items whose
// tax situation is in the row list (the first item's launch, group,
// product and ICMS rate; origin rate 18, reduction 0, the IVA remembered
// for the NCM and the client's state, the items' sums); sets the ICMS
// totals from every item ("070" by its reduced base and ICMS) and zeroes
// the ST totals. Returns the rows made. `trabalho` is the local work
// database, `principal` the one with TabelaIVAUF.
int MontaLinhasEstimativaST(db::Connection& trabalho, db::Connection& principal, const std::string& uf,
                            TotaisEstimativaST& totais);

inline constexpr const char* kSemItemEstimativaST =
    "Não existe nenhum produto lançado com CST = 010, 030, 070, 110, 130, 170, 210, 230, 270 ou CSOSN = 201, "
    "202, 203 ou 900";
inline constexpr const char* kSemCreditoSN = "É necessário informar o % Cred SN no cadastro de empresas!";

struct EntradaEstimativaST {
  std::string uf;               // the client's UF_NF
  double frete = 0;             // the sale's freight total (F)
  double desconto = 0;          // "Total Desconto" (D)
  double produtos = 0;          // the sale's products total
  double ipi = 0;               // the sale's IPI total
  bool diferencial = false;     // "Diferencial de Aliquota na ST"
  std::string credito_sn;       // company settings field 43
  // Mode -3: the margin asked per row (nullopt: the user cancelled, 1).
  std::function<std::optional<std::string>()> pede_iva;
};
struct ResultadoEstimativaST {
  bool falta_credito_sn = false;  // stopped: no Simples Nacional credit rate
  double valor_total = 0;         // products + ST value + IPI
};

// "Cálcular": each row computed (rows without an origin rate or IVA are
// skipped), the IVA typed remembered in TabelaIVAUF, the items of the item
// list whose NCM row has an IVA above 0 get their ST, every item's IPI rate
// remembered in TabelaTIPI, then the ST totals. A missing credit rate in
// mode -2 stops before the items and totals (rows already computed keep
// their results). The whole on each database in one transaction.
ResultadoEstimativaST CalculaEstimativaST(db::Connection& trabalho, db::Connection& principal,
                                          const EntradaEstimativaST& e, TotaisEstimativaST& totais);

}  // namespace quinvo::sales::entry
