#pragma once
// The monthly assessment of a year: per month the totals of the outgoing
// NF-e, the company's own entry NF-e, the purchase invoices and the NFS-e,
// with their ICMS, ICMS ST, IPI, PIS, COFINS and ISS and the net ICMS and
// IPI, as the lines of the month's memo.
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "platform/base/datetime.h"

namespace quinvo::sped::books {

// A Vendas row of the year with the first CFOP row of its sale.
struct DocumentoApuracao {
  int NumeroVenda = 0;
  Date DataEmissao;
  std::string NumeroNFe, Situacao, TipoNF;
  double TotalICMS = 0, TotalICMSSB = 0, TotalIPI = 0, TotalPIS = 0, TotalCofins = 0, TotalGeral = 0, TotalProd = 0,
         TotalISS = 0;
  std::optional<std::string> PrimeiroCFOP;
};
struct CompraApuracao {
  Date DataEntrada;
  double ValorNF = 0, ValorICMS = 0, ValorIPI = 0;
};

struct ApuracaoMes {
  double NFSaidas = 0, ICMSSaidas = 0, ICMSST = 0, IPISaidas = 0, PISSaida = 0, COFINSSaida = 0;
  double NFEntradas = 0, ICMSEntradas = 0, IPIEntradas = 0, PISEntrada = 0, COFINSEntrada = 0;
  double NFCompras = 0, ICMSCompras = 0, IPICompras = 0, PISCompras = 0, COFINSCompras = 0;
  double ISS = 0;
  double ICMS() const { return ICMSSaidas - ICMSEntradas - ICMSCompras; }
  double IPI() const { return IPISaidas - IPIEntradas - IPICompras; }
};

// The CFOPs whose outgoing NF-e the assessment leaves out (returns,
// substitution transfers and the like), dotted or not.
bool CfopExcluidoApuracao(const std::string& cfop);

// The rates are the entry PIS and COFINS of the company settings string
// (fields 37 and 38, regional decimal comma); they are read only when a
// row needs them, and a text that is no number stops the assessment.
// `antes_da_linha` runs before each row is added (the window's pending
// messages).
ApuracaoMes ApuraMes(int mes, int ano, const std::vector<DocumentoApuracao>& docs,
                     const std::vector<CompraApuracao>& compras, const std::string& texto_empresa,
                     const std::function<void()>& antes_da_linha = {});

// "1.234,500": thousands grouped, three decimals.
std::string ValorApuracao(double v);
// The 38 lines of a month's memo.
std::vector<std::string> LinhasApuracao(int mes, const ApuracaoMes& a);

}  // namespace quinvo::sped::books
