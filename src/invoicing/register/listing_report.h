#pragma once
// "Relatório da Listagem das NF de Saída": the register's rows on A4
// landscape with the column headings, the totals under their columns and
// the received and receivable closing lines, rows coloured by kind.
#include <string>
#include <vector>

#include "invoicing/register/listing_rules.h"
#include "platform/report/document.h"

namespace quinvo::invoicing::registro {

class TRelatListagemNFSaidaForm1 {
 public:
  // The texts the caller fills (the names of the layout's labels).
  std::string QRLabel1;                                           // title
  std::string QRLabel28, QRLabel26, QRLabel18, QRLabel20, QRLabel16;  // frete, ICMS, ICMS ST, IPI, geral
  std::string QRLabel13, QRLabel14;                               // received (green), receivable (red)
  // Headings the services listing renames.
  std::string TituloFrete = "Valor Frete", TituloTotalFrete = "Total Frete", TituloTotalICMSST = "Total ICMS ST",
              TituloTotalIPI = "Total IPI", TituloTotalGeral = "Total Geral";
  bool FreteMostraISS = false;   // the services listing shows TotalISS in the freight column
  bool ApenasVendas = false;     // no colours
  std::vector<LinhaNFSaida> Linhas;

  report::Document Prepara() const;
};

// The colour of the coloured columns of a row (RGB), black for the rest.
report::Rgb CorListagem(std::string_view tipo, bool apenas_vendas);

// "###,##0.000".
std::string TresCasas(long double v);

}  // namespace quinvo::invoicing::registro
