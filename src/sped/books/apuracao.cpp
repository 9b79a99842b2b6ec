/*
 * Adds one month's documents and purchases into an ApuracaoMes and turns that into the memo lines.
 * ApuraMes tests the month of each row itself, so a caller may hand it a whole year's rows for
 * every month. LinhasApuracao then formats the totals, and the net ICMS and IPI worked out from
 * them, through ValorApuracao.
 */
#include "sped/books/apuracao.h"

#include <set>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::sped::books {

bool CfopExcluidoApuracao(const std::string& cfop) {
  // Built once, on the first call: 19 codes, two prefixes and two spellings make 76 entries. "202"
  // yields 5202, 5.202, 6202 and 6.202. The match is exact, so the caller trims first.
  static const std::set<std::string> kExcluidos = [] {
    std::set<std::string> s;
    for (const char* c : {"201", "202", "208", "209", "210", "410", "411", "412", "413", "503", "553", "555", "556",
                          "560", "561", "562", "918", "919", "921"})
      for (const char* p : {"5", "6"}) {
        s.insert(std::string(p) + c);
        s.insert(std::string(p) + "." + c);
      }
    return s;
  }();
  return kExcluidos.count(cfop) > 0;
}

namespace {

// A rate that is no number stops the run with the converter's own error.
double Taxa(const std::string& texto_empresa, int campo) {
  return convert::ParseFloat(text::Trim(ExtraiCampo(campo, "|", texto_empresa)));
}

bool NoMes(const Date& d, int mes, int ano) { return d.month == mes && d.year == ano; }

}  // namespace

ApuracaoMes ApuraMes(int mes, int ano, const std::vector<DocumentoApuracao>& docs,
                     const std::vector<CompraApuracao>& compras, const std::string& texto_empresa,
                     const std::function<void()>& antes_da_linha) {
  ApuracaoMes a;
  for (const auto& d : docs) {
    if (!NoMes(d.DataEmissao, mes, ano)) continue;
    if (antes_da_linha) antes_da_linha();
    if (d.Situacao == "NF" && d.TipoNF == "S") {
      // An outgoing note counts only with a number and a CFOP row; entry notes below are added
      // without either test.
      if (text::Trim(d.NumeroNFe).empty() || !d.PrimeiroCFOP) continue;
      if (CfopExcluidoApuracao(text::Trim(*d.PrimeiroCFOP))) continue;
      a.ICMSSaidas += d.TotalICMS;
      a.ICMSST += d.TotalICMSSB;
      a.IPISaidas += d.TotalIPI;
      a.PISSaida += d.TotalPIS;
      a.COFINSSaida += d.TotalCofins;
      a.NFSaidas += d.TotalGeral;
    } else if (d.Situacao == "NF" && d.TipoNF == "E") {
      a.NFEntradas += d.TotalGeral;
      a.ICMSEntradas += d.TotalICMS;
      a.IPIEntradas += d.TotalIPI;
      // The entry's PIS and COFINS are worked out from its product total, not read from the
      // document: 1000 at "1,65" adds 16.50.
      a.PISEntrada += d.TotalProd * Taxa(texto_empresa, 37) / 100;
      a.COFINSEntrada += d.TotalProd * Taxa(texto_empresa, 38) / 100;
    } else if (d.Situacao == "NFSE" && d.TipoNF == "S") {
      a.ISS += d.TotalISS;
    }
  }
  for (const auto& c : compras) {
    if (!NoMes(c.DataEntrada, mes, ano)) continue;
    if (antes_da_linha) antes_da_linha();
    a.NFCompras += c.ValorNF;
    a.ICMSCompras += c.ValorICMS;
    a.IPICompras += c.ValorIPI;
    // Purchases take the whole invoice value as the base, unlike the entry notes, which use the
    // product total.
    a.PISCompras += c.ValorNF * Taxa(texto_empresa, 37) / 100;
    a.COFINSCompras += c.ValorNF * Taxa(texto_empresa, 38) / 100;
  }
  return a;
}

std::string ValorApuracao(double v) {
  std::string s = convert::FormatMoney(v, 3);
  // A tiny negative rounds to zero but keeps its sign: -0.0004 would print as "-0,000". The sign
  // goes only when no digit other than zero is left, so "-0,001" keeps it.
  if (s.starts_with("-") && s.find_first_not_of("-0.,") == std::string::npos) s.erase(0, 1);
  return s;
}

std::vector<std::string> LinhasApuracao(int mes, const ApuracaoMes& a) {
  const std::string sep(41, '-');
  auto v = [](const char* rotulo, double x) { return std::string(rotulo) + ValorApuracao(x); };
  return {"",
          "Apuração do Mês: " + std::to_string(mes),
          "",
          "",
          "",
          v("NF de Saídas: ", a.NFSaidas),
          "",
          v("NF de Entradas: ", a.NFEntradas),
          "",
          v("NF de Compras: ", a.NFCompras),
          sep,
          v("ICMS Saídas: ", a.ICMSSaidas),
          v("ICMS Entradas: ", a.ICMSEntradas),
          v("ICMS Compras: ", a.ICMSCompras),
          "",
          v("ICMS: ", a.ICMS()),
          sep,
          v("IPI Saídas: ", a.IPISaidas),
          v("IPI Entradas: ", a.IPIEntradas),
          v("IPI Compras: ", a.IPICompras),
          "",
          v("IPI: ", a.IPI()),
          sep,
          v("ICMS ST: ", a.ICMSST),
          sep,
          v("PIS (Saída): ", a.PISSaida),
          sep,
          v("COFINS (Saída): ", a.COFINSSaida),
          sep,
          v("ISS: ", a.ISS),
          sep,
          v("PIS (Entrada): ", a.PISEntrada),
          sep,
          v("COFINS (Entrada): ", a.COFINSEntrada),
          sep,
          v("PIS (Compras): ", a.PISCompras),
          sep,
          v("COFINS (Compras): ", a.COFINSCompras)};
}

}  // namespace quinvo::sped::books
