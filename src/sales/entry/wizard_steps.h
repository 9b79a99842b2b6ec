#pragma once
// The page walk of the sales wizard: which page each index shows for the
// kind of sale, how VOLTAR and AVANÇAR step, and the quantity a staged item
// gives back to stock.
#include <optional>
#include <string>
#include <string_view>

namespace quinvo::sales::entry {

// What the client page's launch type and movement make of the sale.
enum class TipoVenda {
  kNotaFiscal,  // NF or ICMS/IPI complement (goods)
  kOrcPedVale,  // quote, order or voucher
  kNFSe,        // movement "NFSe" or "NFSe Nacional"
  kRecibo,      // receipt
};

// Service-like sales (NFS-e and receipts) skip pages when they step.
bool VendaTipoServico(TipoVenda tipo);
// The page index after AVANÇAR / VOLTAR from `pagina`.
int PaginaSeguinte(TipoVenda tipo, int pagina);
int PaginaAnterior(TipoVenda tipo, int pagina);
// The last page of the kind (AVANÇAR off there).
int UltimaPagina(TipoVenda tipo);
// The class of the form page `pagina` shows ("" when the kind has none);
// `nacional` picks the national NFS-e page.
std::string FormDaPagina(TipoVenda tipo, int pagina, bool nacional = false);

// The quantity a staged item gives back: its staged quantity, or the
// difference to its stored line when it belongs to a stored sale and the
// quantities differ; rounded to 6 decimals (ABNT).
double QuantidadeDevolver(double quantidade_staged, std::optional<double> quantidade_gravada);

}  // namespace quinvo::sales::entry
