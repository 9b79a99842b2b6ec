/*
 * Turns one invoice item into the finished strings a DANFE row prints, so the layouts only have to
 * place text. TextosItem asks the printer object for the parts that depend on its settings and
 * sends money and rates through TextoMoeda. Hora and Peso work on their own and return an empty
 * string when there is nothing worth printing.
 */
#include "prints/danfe/danfe_itens.h"

#include <cstdio>

#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

TTextosItem TextosItem(TFiscNFeDANFeRL& d, const nfe::TNFe& n, int i) {
  const auto& it = n.Det.Items(i);
  const auto& p = it.Prod;
  const auto& imp = it.Imposto;
  TTextosItem l;
  l.ncm = p.NCM;
  l.cfop = p.CFOP;
  l.cst = dfe::OrigemMercadoriaToStr(imp.ICMS.orig) + d.ManterCst(n.Emit.CRT, imp.ICMS.CSOSN, imp.ICMS.CST);
  // Two units are merged only when they differ; equal ones fall through to the commercial branch.
  bool ambos = d.ImprimeValor == iuComercialETributavel && p.uCom != p.uTrib;
  if (d.ImprimeValor == iuTributavel) {
    l.un = p.uTrib, l.qtd = d.FormatarQuantidade(p.qTrib, true), l.vun = d.FormatarValorUnitario(p.vUnTrib);
  } else if (ambos) {
    l.un = d.ManterUnidades(p.uCom, p.uTrib), l.qtd = d.ManterQuantidades(p.qCom, p.qTrib);
    l.vun = d.ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
  } else {
    l.un = p.uCom, l.qtd = d.FormatarQuantidade(p.qCom, true), l.vun = d.FormatarValorUnitario(p.vUnCom);
  }
  l.vprod = TextoMoeda(p.vProd);
  l.bc = TextoMoeda(imp.ICMS.vBC);
  l.vicms = TextoMoeda(imp.ICMS.vICMS);
  l.vbcst = TextoMoeda(imp.ICMS.vBCST);
  l.vicmsst = TextoMoeda(imp.ICMS.vICMSST);
  l.vipi = TextoMoeda(imp.IPI.vIPI);
  l.aicms = TextoMoeda(imp.ICMS.pICMS);
  l.aipi = TextoMoeda(imp.IPI.pIPI);
  std::string ad = Aparar(it.infAdProd);
  std::string b = d.CaractereQuebraDeLinha();
  // An empty marker must skip the loop, because find would match it at position 0 without end.
  for (size_t at; !b.empty() && (at = ad.find(b)) != std::string::npos;) ad.replace(at, b.size(), "\r\n");
  l.infAd = ad;
  return l;
}

std::string Hora(dfe::TDateTime d) {
  if (d == dfe::TDateTime{}) return "";
  auto p = dfe::DecodeDateTime(d);
  if (p.hour == 0 && p.minute == 0 && p.second == 0) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

// Zero and negative weights both come out blank.
std::string Peso(double v) { return v > 0 ? FormatarComMascara(v, ",0.000") : ""; }

}  // namespace quinvo::prints
