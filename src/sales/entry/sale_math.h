#pragma once
// The arithmetic of the sale dialogs and pages: the ICMS retained earlier by
// tax substitution, the installment values and letters, and the ST estimate
// of one NCM row of quotes, orders and vouchers. Plain values in, results
// out; the forms read their boxes and show what these return.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::sales::entry {

// The first n characters (not bytes) of a UTF-8 text.
std::string PrimeirosCaracteres(const std::string& s, std::size_t n);

// ---- ICMS retained earlier by ST (purchase side) ---------------------------

struct IcmsRetido {
  double ipi = 0;     // price x IPI / 100
  double base = 0;    // ST base: price + IPI plus the IVA margin over both
  double retido = 0;  // the retained ICMS
};
// Rates in percent. Inside the state the retained ICMS is the ST base's ICMS
// less the purchase's own ICMS; outside it is ICMS x (base + price + IPI).
IcmsRetido CalculaIcmsRetido(double preco, double icms, double ipi, double iva, bool dentro_do_estado);

// ---- installments -----------------------------------------------------------

struct Parcelas {
  double valor_parcela = 0;  // R2(A / N)
  double diferenca = 0;      // |R2(A) - R2(P x N)|
  std::vector<double> valores;
};
// A = amount to invoice - down payment - discount. Every installment is
// R2(A / N); when the rounding leaves a difference the last one takes the
// rest, so that the installments add up to A. N <= 0 gives no installment.
Parcelas CalculaParcelas(double valor_faturar, double entrada, int quantidade, double desconto = 0);
// The letter after the document number: "A" for the 1st, ..., "V" for the
// 22nd, "X" for the 23rd (no "W"); "Y" and "Z" for the 24th and 25th, then
// the installment's number.
std::string LetraParcela(int parcela);

// ---- ST estimate of an NCM row ----------------------------------------------

// The tax situation codes that make a row of the estimate (box ticked) and
// those whose items get the per-item ST ("Cálcular"), compared as texts.
bool SituacaoLinhaST(std::string_view cod_sit_trib);
bool SituacaoItemST(std::string_view cod_sit_trib);

struct LinhaST {
  double total_produtos = 0;   // TP
  double frete = 0;            // F, the sale's freight total
  double desconto = 0;         // D
  double ipi = 0;              // the row's IPI total
  double aliquota_venda = 0;   // V
  double aliquota_origem = 0;  // O
  double reducao = 0;          // R, base reduction in percent
  double iva = 0;              // the margin, or a mode code with the rate difference
};
struct ResultadoLinhaST {
  double total_icms = 0;  // recomputed only for rows without reduction
  bool total_icms_calculado = false;
  double base = 0;
  double valor = 0;
  // Mode -2 without the issuer's Simples Nacional credit rate.
  bool falta_credito_sn = false;
};
struct ParametrosST {
  bool diferencial = false;     // "Diferencial de Aliquota na ST"
  double credito_sn = 0;        // company settings field 43 (mode -2)
  double icms_total_venda = 0;  // the sale's ICMS total (rows with reduction)
  double iva_modo3 = 1;         // the margin asked for mode -3
};
ResultadoLinhaST CalculaLinhaST(const LinhaST& linha, const ParametrosST& p);

struct ItemST {
  double total = 0;         // ValorTotalItem
  double ipi = 0;           // ValorIPIVenda
  double icms = 0;          // ValorICMSVenda
  double aliquota_red = 0;  // AliquotaICMSRedVenda
  double icms_red = 0;      // ValorICMSRedVenda
};
struct ResultadoItemST {
  double aliquota = 0;
  double base = 0;
  double valor = 0;
};
// The per-item ST from its NCM row (margin above 0).
ResultadoItemST CalculaItemST(const ItemST& item, const LinhaST& linha);

}  // namespace quinvo::sales::entry
