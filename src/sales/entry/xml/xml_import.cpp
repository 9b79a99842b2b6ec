/*
 * Turns loaded NF-e documents into staged sale items, in document and item order. LerItensXML
 * walks the notes and passes the numbered ones to LerItensNFe, which appends one ItemImportado per
 * item to the shared output list. The small converters in front map regime, origin, tax codes and
 * CFOP to the form the sales tables use. Nothing is written to a database here; the optional parts
 * of a record tell the caller which detail rows an item has.
 */
#include "sales/entry/xml/xml_import.h"

#include <array>
#include <set>

#include "dfe/codes/conversions.h"
#include "nfe/codes/item_codes.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/nfe_reader.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::sales::entry {

namespace {

const std::set<std::string, std::less<>>& CSTsNormal() {
  static const std::set<std::string, std::less<>> s = {"00", "10", "20", "30", "40", "41",
                                                       "50", "51", "60", "70", "90"};
  return s;
}
const std::set<std::string, std::less<>>& CSOSNs() {
  static const std::set<std::string, std::less<>> s = {"101", "102", "103", "201", "202",
                                                       "203", "300", "400", "500", "900"};
  return s;
}

// Upper case of a UTF-8 text: ASCII and the Latin-1 letters (à..þ).
std::string Maiusculas(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0xC3 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      out += static_cast<char>(c);
      // For example ç, C3 A7, becomes Ç, C3 87. B7 is the division sign, which would turn into a
      // multiplication sign. BF (ÿ) is left out because its capital lies outside this block.
      out += static_cast<char>(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d);
      ++i;
      continue;
    }
    out += text::UpperAscii(static_cast<char>(c));
  }
  return out;
}

std::string CRTTexto(nfe::TCRT crt) {
  switch (crt) {
    case nfe::TCRT::crtSimplesNacional:
      return "1";
    case nfe::TCRT::crtSimplesExcessoReceita:
      return "2";
    case nfe::TCRT::crtRegimeNormal:
      return "3";
    case nfe::TCRT::crtMEI:
      return "4";
  }
  return {};
}

Date Data(const nfe::TDateTime& d) {
  // An unset date must stay an empty Date; decoding it would give the calendar day that stands for
  // zero.
  if (d == nfe::TDateTime{}) return {};
  const DateTimeParts p = DecodeDateTime(d);
  return Date{p.year, p.month, p.day};
}

}  // namespace

std::string CodSitTribImportado(const std::string& crt, const std::string& orig, const std::string& cst,
                                const std::string& csosn) {
  // Only origins 0 to 2 get a code. With any other origin the result is empty, whatever the
  // regime, and the item is still imported.
  if (orig != "0" && orig != "1" && orig != "2") return {};
  // The CST counts only under CRT 3 and the CSOSN only under 1 and 2, so a CRT 1 issuer's item
  // with CST 10 and no CSOSN ends up empty.
  if (crt == "3") return CSTsNormal().count(cst) ? orig + cst : std::string();
  if (crt == "1" || crt == "2") return CSOSNs().count(csosn) ? orig + csosn : std::string();
  return {};
}

std::string CFOPComPonto(const std::string& cfop) {
  // "6108" becomes "6.108"; a text already holding a point has five characters and is returned as
  // it is, so a second call does no harm.
  if (cfop.size() != 4 || !text::AllDigits(cfop)) return cfop;
  return cfop.substr(0, 1) + "." + cfop.substr(1);
}

std::string CSTComoNumero(const std::string& cst) {
  if (cst.empty() || !text::AllDigits(cst)) return cst;
  const size_t i = cst.find_first_not_of('0');
  // With nothing but zeros there is no first other digit, so a single "0" is returned: "000" gives
  // "0", "010" gives "10".
  return i == std::string::npos ? "0" : cst.substr(i);
}

std::vector<ItemImportado> LerItensXML(nfe::TNotasFiscais& notas, const OpcoesImportacaoXML& o) {
  std::vector<ItemImportado> out;
  for (int k = 0; k < notas.Count(); ++k) {
    const nfe::TNFe& nfe = notas.Items(k).NFe();
    // A document without a number, as when the text held no NF-e data, gives no items and no
    // error.
    if (nfe.Ide.nNF > 0) LerItensNFe(nfe, o, out);
  }
  return out;
}

void LerItensNFe(const nfe::TNFe& nfe, const OpcoesImportacaoXML& o, std::vector<ItemImportado>& out) {
  // Checked before any item of this document is read. In LerItensXML the exception also discards
  // the items of earlier documents, so a batch is taken whole or not at all.
  if (nfe.Det.Count() > kLimiteItensXML)
    throw Exception("O arquivo XML tem mais itens do que uma NF-e permite (" + std::to_string(kLimiteItensXML) + ").");
  // The regime belongs to the issuer, so one value serves all items of the document.
  const std::string crt = CRTTexto(nfe.Emit.CRT);
  for (int n = 0; n < nfe.Det.Count(); ++n) {
    const nfe::TDetCollectionItem& d = nfe.Det[n];
    const nfe::TProd& p = d.Prod;
    const nfe::TImposto& t = d.Imposto;
    ItemImportado r;
    // An alias into r, which is moved into the list at the end of the pass; it must not be used
    // after that.
    vendas::ItemVendaTMP& i = r.item;
    i.CodGrupo = std::string(vendas::kGrupoLancamentoLivre);
    i.CodProduto = Maiusculas(p.cProd);
    i.DataEmissao = o.hoje;
    i.Descricao = Maiusculas(p.xProd);
    i.Unidade = Maiusculas(p.uCom);
    const std::string cst = dfe::CSTICMSToStr(t.ICMS.CST);
    i.CodSitTrib = CodSitTribImportado(crt, dfe::OrigemMercadoriaToStr(t.ICMS.orig), cst,
                                       dfe::CSOSNIcmsToStr(t.ICMS.CSOSN));
    i.ValorICMSRetAntComp = 0;
    i.NCM = p.NCM;
    i.CEST = p.CEST;
    i.Quantidade = p.qCom;
    i.ValorUnitItem = p.vUnCom;
    i.ValorTotalItem = p.vProd;
    i.CFOP = CFOPComPonto(p.CFOP);
    i.AliquotaIPIVenda = t.IPI.pIPI;
    i.ValorIPIVenda = t.IPI.vIPI;
    i.AliquotaICMSVenda = t.ICMS.pICMS;
    i.ValorICMSVenda = t.ICMS.vICMS;
    if (o.importacao) {
      i.AliquotaDescVenda = 0;
      i.AliquotaICMSRedVenda = 0;
      i.ValorICMSRedVenda = 0;
      i.BaseICMSRedVenda = 0;
      i.AliquotaPIS_Imp = t.PIS.pPIS;
      i.ValorPIS_Imp = t.PIS.vPIS;
      i.AliquotaCofins_Imp = t.COFINS.pCOFINS;
      i.ValorCofins_Imp = t.COFINS.vCOFINS;
      i.EXTIPI_Imp = p.EXTIPI;
      // An item may have several declarations or none. Only the first is kept, and with none the
      // customs fields stay at their defaults while the II value is still copied.
      if (p.DI.Count() > 0) {
        const nfe::TDICollectionItem& di = p.DI[0];
        i.NumDoc_Imp = di.nDi;
        i.DataDoc_Imp = Data(di.dDi);
        i.LocalDesemb_Imp = di.xLocDesemb;
        i.UFDesemb_Imp = di.UFDesemb;
        i.DataDesemb_Imp = Data(di.dDesemb);
        i.ViaTransporte_Imp = nfe::TipoViaTranspToStr(di.tpViaTransp);
        i.FormaImportacao_Imp = nfe::TipoIntermedioToStr(di.tpIntermedio);
        i.CodExportador_Imp = di.cExportador;
      }
      i.ValorII_Imp = t.II.vII;
    }
    // Has to come after the general rules, since it replaces both results: the situation code
    // becomes "400" for any origin or regime, and the CFOP goes back to its plain digits.
    if (o.edicao_jx && cst == "40") {
      i.CodSitTrib = "400";
      i.CFOP = p.CFOP;
    }
    const nfe::TIBSCBS& rt = t.IBSCBS;
    // Without a CST the optional stays empty, which tells the caller that the item has no IBS/CBS
    // data, as opposed to data with zero values.
    if (rt.CST != dfe::cstNenhum) {
      IBSCBSImportado b;
      const nfe::TgIBSCBS& g = rt.gIBSCBS;
      b.CST = CSTComoNumero(dfe::CSTIBSCBSToStr(rt.CST));
      b.cClassTrib = rt.cClassTrib;
      b.vBC = g.vBC;
      const auto& uf = g.gIBSUF;
      b.pIBSUF = uf.pIBSUF, b.pDifUF = uf.gDif.pDif, b.vDifUF = uf.gDif.vDif, b.vDevTribUF = uf.gDevTrib.vDevTrib;
      b.pRedAliqUF = uf.gRed.pRedAliq, b.pAliqEfetUF = uf.gRed.pAliqEfet, b.vIBSUF = uf.vIBSUF;
      const auto& mun = g.gIBSMun;
      b.pIBSMun = mun.pIBSMun, b.pDifMun = mun.gDif.pDif, b.vDifMun = mun.gDif.vDif;
      b.vDevTribMun = mun.gDevTrib.vDevTrib, b.pRedAliqMun = mun.gRed.pRedAliq;
      b.pAliqEfetMun = mun.gRed.pAliqEfet, b.vIBSMun = mun.vIBSMun;
      const auto& cbs = g.gCBS;
      b.pCBS = cbs.pCBS, b.pDifCBS = cbs.gDif.pDif, b.vDifCBS = cbs.gDif.vDif, b.vDevTribCBS = cbs.gDevTrib.vDevTrib;
      b.pRedAliqCBS = cbs.gRed.pRedAliq, b.pAliqEfetCBS = cbs.gRed.pAliqEfet, b.vCBS = cbs.vCBS;
      const auto& reg = g.gTribRegular;
      // The regular-taxation CST is left empty when absent, so that it cannot be mistaken for CST
      // 000, which is stored as "0".
      if (reg.CSTReg != dfe::cstNenhum) b.CSTReg = CSTComoNumero(dfe::CSTIBSCBSToStr(reg.CSTReg));
      b.cClassTribReg = reg.cClassTribReg;
      b.pAliqEfetRegIBSUF = reg.pAliqEfetRegIBSUF, b.vTribRegIBSUF = reg.vTribRegIBSUF;
      b.pAliqEfetRegIBSMun = reg.pAliqEfetRegIBSMun, b.vTribRegIBSMun = reg.vTribRegIBSMun;
      b.pAliqEfetRegCBS = reg.pAliqEfetRegCBS, b.vTribRegCBS = reg.vTribRegCBS;
      b.cAtivSN = nfe::cAtivSNToStr(p.cAtivSN);
      b.pIBSSN = rt.gTribSN.gIBSSN.pIBSSN, b.vIBSSN = rt.gTribSN.gIBSSN.vIBSSN;
      b.pCBSSN = rt.gTribSN.gCBSSN.pCBSSN, b.vCBSSN = rt.gTribSN.gCBSSN.vCBSSN;
      const auto& gov = g.gTribCompraGov;
      // One value above zero is enough; rates alone are not. The six numbers are rate and value
      // pairs for state IBS, municipal IBS and CBS, and whoever reads the array relies on that
      // order.
      if (gov.vTribIBSUF > 0 || gov.vTribIBSMun > 0 || gov.vTribCBS > 0)
        b.compra_gov = std::array<double, 6>{gov.pAliqIBSUF, gov.vTribIBSUF, gov.pAliqIBSMun,
                                             gov.vTribIBSMun, gov.pAliqCBS,   gov.vTribCBS};
      const auto& cp = rt.gCredPresOper.gIBSCredPres;
      // Decided by the value under suspensive condition alone: a credit with only pCredPres and
      // vCredPres filled is not taken over.
      if (cp.vCredPresCondSus > 0) b.cred_pres_ibs = std::array<double, 3>{cp.pCredPres, cp.vCredPres, cp.vCredPresCondSus};
      const auto& z = rt.gCredPresIBSZFM;
      if (z.vCredPresIBSZFM > 0) {
        // The type is stored as a number; a code that does not parse as an integer becomes 0 and
        // the credit itself is kept.
        const auto tp = convert::TryParseInteger(dfe::TpCredPresIBSZFMToStr(z.tpCredPresIBSZFM));
        b.zfm = IBSCBSImportado::ZFM{Data(z.competApur), tp ? static_cast<int>(*tp) : 0, z.vCredPresIBSZFM};
      }
      r.ibscbs = b;
    }
    out.push_back(std::move(r));
  }
}

}  // namespace quinvo::sales::entry
