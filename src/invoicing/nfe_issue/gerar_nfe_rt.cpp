// The tax-reform additions of the item loop: the Simples Nacional activity,
// the IBS, CBS and IS groups with government purchase, presumed credits,
// credit transfer and the Simples Nacional group, and the entry of CFOP 1604.
#include <cctype>

#include "core/text/text_routines.h"
#include "invoicing/nfe_issue/build_parts.h"

namespace quinvo::invoicing::build {

namespace {

// Abnt at two decimals serves the money amounts here and at four the rates. Products are rounded
// again after the percentage is applied.
double r2(double v) { return Abnt(v, 2); }
double r4(double v) { return Abnt(v, 4); }

// A whole number: blanks before the digits are skipped, anything after them
// (a blank included) or an empty text gives 0.
int NumeroRT(const std::string& t) {
  // Blanks are skipped only at the front, and a text made of blanks alone ends here as 0.
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i == t.size()) return 0;
  int n = 0;
  for (; i < t.size(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, which an accented letter can be
    // where char is signed.
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
    n = n * 10 + (t[i] - '0');
    // Stops the number long before an int could overflow: the next step starts from at most 100000
    // and so reaches at most 1000009. "100000" still passes, "100001" gives 0.
    if (n > 100000) return 0;
  }
  return n;
}

// The code of a text: the whole number before its first "-".
int CodigoRT(const std::string& texto) { return NumeroRT(ExtraiCampo(1, "-", texto)); }

// Regular-taxation CST by code; the item CST is the same table but for 811,
// whose adjustment group this build has no data for (an item of that code
// carries no IBSCBS group and adds nothing to the totals).
dfe::TCSTIBSCBS CSTIBSCBS(int codigo) {
  // Leading zeros don't matter, since the key is the number: "011" arrives as 11 and finds cst011.
  // The 0 that NumeroRT returns for an empty text is itself a row here, cst000; only a number
  // outside the table gives cstNenhum.
  static const std::pair<int, dfe::TCSTIBSCBS> kTabela[] = {
      {0, dfe::cst000},   {10, dfe::cst010},  {11, dfe::cst011},  {200, dfe::cst200}, {220, dfe::cst220},
      {221, dfe::cst221}, {222, dfe::cst222}, {400, dfe::cst400}, {410, dfe::cst410}, {510, dfe::cst510},
      {515, dfe::cst515}, {550, dfe::cst550}, {620, dfe::cst620}, {800, dfe::cst800}, {810, dfe::cst810},
      {811, dfe::cst811}, {820, dfe::cst820}, {830, dfe::cst830}};
  for (const auto& [c, v] : kTabela)
    if (c == codigo) return v;
  return dfe::cstNenhum;
}

// Only the item's own CST goes through here. The regular-taxation code calls CSTIBSCBS directly
// and so keeps 811, while for the item cstNenhum closes the gate in ReformaItem.
dfe::TCSTIBSCBS CSTItemIBSCBS(int codigo) { return codigo == 811 ? dfe::cstNenhum : CSTIBSCBS(codigo); }

}  // namespace

// Writes cAtivSN only when the issuer qualifies, the activity is switched on and the item carries
// a known code. In every other case the product is left as it came in.
void Construcao::AtividadeSimples(const ItemVendaNFe& it, nfe::TProd& p) {
  const auto& e = nfe->Emit;
  // Three ways to qualify: a Simples Nacional CRT, the sale's own reform flag, or a normal-regime
  // CRT combined with one of the three pending IBS/CBS regimes. The pending regimes count for
  // nothing under another CRT.
  bool aplica = e.CRT == nfe::TCRT::crtSimplesNacional || e.CRT == nfe::TCRT::crtSimplesExcessoReceita ||
                v.RegimeSimplesReforma ||
                (e.CRT == nfe::TCRT::crtRegimeNormal && (e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT1SemRegimeRegular ||
                                                         e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT2SemRegimeRegular ||
                                                         e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT12RegimeRegular));
  // The test of it.IBSCBS must come before the read of cAtivSN, because the item may have no
  // IBS/CBS data.
  if (!aplica || !r.GerarAtividadeSN || !it.IBSCBS || it.IBSCBS->cAtivSN.empty()) return;
  static const std::pair<int, nfe::TcAtivSN> kAtividades[] = {{1, nfe::TcAtivSN::caRevendaMercadorias},
                                                              {2, nfe::TcAtivSN::caOperacoesSemIncidenciaICMS},
                                                              {3, nfe::TcAtivSN::caVendaMercadorias},
                                                              {4, nfe::TcAtivSN::caOperacoesIndustrializacaoZFM},
                                                              {90, nfe::TcAtivSN::caOperacoesNaoTributaveis}};
  // The activity is the whole text: "1-Revenda" is no code.
  int n = NumeroRT(it.IBSCBS->cAtivSN);
  // A number without a row, such as 5 or the 0 of an unreadable text, assigns nothing.
  for (const auto& [c, a] : kAtividades)
    if (c == n) p.cAtivSN = a;
}

// Fills the reform groups of one item and adds its amounts to the running totals in r, so a second
// call for the same item would count it twice. The ICMS, ISSQN, PIS, COFINS and ICMSUFDest amounts
// must already be in det.Imposto, because the IBS/CBS base subtracts them. The selective tax goes
// first, as it is part of that base.
void Construcao::ReformaItem(ItemVendaNFe& it, nfe::TDetCollectionItem& det) {
  auto& imp = det.Imposto;
  auto& ib = imp.IBSCBS;
  auto& g = ib.gIBSCBS;
  const auto& ide = nfe->Ide;
  const auto& p = det.Prod;
  // 1. Selective tax.
  if (it.IS) {
    imp.ISel.CSTIS = it.IS->CSTIS;
    imp.ISel.cClassTribIS = it.IS->cClassTribIS;
    imp.ISel.vBCIS = r2(it.IS->vBCIS);
    imp.ISel.pIS = r4(it.IS->pIS);
    imp.ISel.adRemIS = r4(it.IS->pISEspec);
    imp.ISel.uTrib = it.IS->uTrib;
    imp.ISel.qTrib = it.IS->qTrib;
    imp.ISel.vIS = r2(it.IS->vIS);
    // The rounded item amount is what gets added, so the total agrees with the sum of the printed
    // items.
    r.TotalISNFe += imp.ISel.vIS;
  }
  // 2. IBS/CBS.
  if (it.IBSCBS) {
    const auto& w = *it.IBSCBS;
    // CST and cClassTrib are written before the gate below and stay even when it is closed.
    ib.CST = CSTItemIBSCBS(CodigoRT(w.CST));
    ib.cClassTrib = w.cClassTrib;
    // Gate for the regular IBS/CBS amounts and their totals. It is closed for a Simples Nacional
    // issuer with RegimeSNDentroCRT1, for a state rate of zero or less, and for a CST without a
    // table entry, 811 included.
    bool porta = !(nfe->Emit.CRT == nfe::TCRT::crtSimplesNacional && v.RegimeSNDentroCRT1) && w.gIBSUF_pIBSUF > 0 &&
                 ib.CST != dfe::cstNenhum;
    if (porta) {
      Date emissao = DatePart(ide.dEmi);
      // Decides who computes. A normal domestic outgoing sale from 2026 on, with no government
      // buyer, CST 000 and class 000001, has its base and taxes worked out here; any other item
      // takes the figures stored with the sale.
      bool integral = emissao >= Date{2026, 1, 1} && ide.finNFe == nfe::TFinalidadeNFe::fnNormal &&
                      ide.tpNF == dfe::tnSaida && ide.idDest != nfe::TDestinoOperacao::doExterior &&
                      ide.gCompraGov.tpEnteGov == dfe::tcgNenhum && ib.CST == dfe::cst000 &&
                      Trim(w.cClassTrib) == "000001";
      if (integral) {
        // Example before 2033: products 100.00 plus freight 10.00 less discount 5.00 gives 105.00;
        // taking off ICMS 18.00, PIS 1.65 and COFINS 7.60 leaves a base of 77.75. Each term is
        // rounded first, so the base is made of the amounts shown on the item.
        double bc = r2(p.vProd) + r2(p.vFrete) + r2(p.vSeg) + r2(p.vOutro) - r2(p.vDesc) + r2(imp.ISel.vIS);
        // The issue date picks the formula: from 1 January 2033 the other taxes are no longer
        // taken off the base.
        if (emissao < Date{2033, 1, 1})
          bc = bc - r2(imp.ICMS.vICMS) - r2(imp.ICMS.vFCP) - r2(imp.ICMS.vICMSMono) -
               r2(imp.ICMSUFDest.vICMSUFDest) - r2(imp.ICMSUFDest.vICMSUFRemet) - r2(imp.ICMSUFDest.vFCPUFDest) -
               r2(imp.ISSQN.vISSQN) - r2(imp.PIS.vPIS) - r2(imp.COFINS.vCOFINS);
        // Discounts and taxes can exceed the item's value; the base then stops at 0 and the taxes
        // computed from it are 0 too.
        g.vBC = bc < 0 ? 0 : bc;
      } else {
        g.vBC = r2(w.gIBSCBS_vBC);
      }
      auto& uf = g.gIBSUF;
      uf.pIBSUF = r4(w.gIBSUF_pIBSUF);
      uf.gDif.pDif = r4(w.gIBSUF_gDif_pDif);
      uf.gDif.vDif = r2(w.gIBSUF_gDif_vDif);
      uf.gDevTrib.vDevTrib = r2(w.gIBSUF_gDevTrib_vDevTrib);
      uf.gRed.pRedAliq = r4(w.gIBSUF_gRed_pRedAliq);
      uf.gRed.pAliqEfet = r4(w.gIBSUF_gRed_pAliqEfet);
      // With a computed base the tax is base times the full rate: 77.75 at 0.1 gives 0.08. The
      // deferral, refund and reduction figures above are copied alongside and change nothing in
      // this product.
      uf.vIBSUF = integral ? r2(g.vBC * uf.pIBSUF / 100) : r2(w.gIBSUF_vIBSUF);
      auto& mun = g.gIBSMun;
      mun.pIBSMun = r4(w.gIBSMun_pIBSMun);
      mun.gDif.pDif = r4(w.gIBSMun_gDif_pDif);
      mun.gDif.vDif = r2(w.gIBSMun_gDif_vDif);
      mun.gDevTrib.vDevTrib = w.gIBSMun_gDevTrib_vDevTrib;
      mun.gRed.pRedAliq = r4(w.gIBSMun_gRed_pRedAliq);
      mun.gRed.pAliqEfet = r4(w.gIBSMun_gRed_pAliqEfet);
      mun.vIBSMun = integral ? r2(g.vBC * mun.pIBSMun / 100) : r2(w.gIBSMun_vIBSMun);
      // Provisional sum of state and city tax; a presumed credit in section 4 rewrites it.
      g.vIBS = uf.vIBSUF + mun.vIBSMun;
      r.TotalBCIBSCBSNFe += g.vBC;
      r.TotalDifIBSUFNFe += uf.gDif.vDif;
      r.TotalDevTribIBSUFNFe += uf.gDevTrib.vDevTrib;
      r.TotalIBSUFNFe += uf.vIBSUF;
      r.TotalDifIBSMunNFe += mun.gDif.vDif;
      r.TotalDevTribIBSMunNFe += mun.gDevTrib.vDevTrib;
      r.TotalIBSMunNFe += mun.vIBSMun;
      // Added before section 4 takes a presumed credit off g.vIBS, so this total is gross of the
      // credits, which have totals of their own.
      r.TotalIBSNFe += g.vIBS;
      auto& cbs = g.gCBS;
      // Under RegimeSNDentroCRT2 the CBS is reported in the Simples Nacional group of section 8,
      // so here it is zero and adds nothing to the CBS totals. The IBS above is kept.
      if (v.RegimeSNDentroCRT2) {
        cbs.pCBS = 0;
        cbs.vCBS = 0;
      } else {
        cbs.pCBS = r4(w.gCBS_pCBS);
        cbs.gDif.pDif = r4(w.gCBS_pDif);
        cbs.gDif.vDif = r2(w.gCBS_vDif);
        cbs.gDevTrib.vDevTrib = r2(w.gCBS_vDevTrib);
        cbs.gRed.pRedAliq = r4(w.gCBS_pRedAliq);
        cbs.gRed.pAliqEfet = r4(w.gCBS_pAliqEfet);
        cbs.vCBS = integral ? r2(g.vBC * cbs.pCBS / 100) : r2(w.gCBS_vCBS);
        r.TotalDifCBSNFe += cbs.gDif.vDif;
        r.TotalDevTribCBSNFe += cbs.gDevTrib.vDevTrib;
        r.TotalCBSNFe += cbs.vCBS;
      }
      // Only an item that passed the gate gets this group, and its figures are copied without
      // touching the totals.
      if (!w.CSTReg.empty()) {
        auto& reg = g.gTribRegular;
        reg.CSTReg = CSTIBSCBS(CodigoRT(w.CSTReg));
        reg.cClassTribReg = w.cClassTribReg;
        reg.pAliqEfetRegIBSUF = r4(w.pAliqEfetRegIBSUF);
        reg.pAliqEfetRegIBSMun = r4(w.pAliqEfetRegIBSMun);
        reg.pAliqEfetRegCBS = r4(w.pAliqEfetRegCBS);
        reg.vTribRegIBSUF = r2(w.vTribRegIBSUF);
        reg.vTribRegIBSMun = r2(w.vTribRegIBSMun);
        reg.vTribRegCBS = r2(w.vTribRegCBS);
      }
    }
  }
  // 3. Government purchase.
  if (it.CompraGov) {
    // Written whether or not the gate above was open; these amounts enter no total here.
    auto& cg = g.gTribCompraGov;
    cg.pAliqIBSUF = r4(it.CompraGov->pIBSUF);
    cg.vTribIBSUF = r2(it.CompraGov->vIBSUF);
    cg.pAliqIBSMun = r4(it.CompraGov->pIBSMun);
    cg.vTribIBSMun = r2(it.CompraGov->vIBSMun);
    cg.pAliqCBS = r4(it.CompraGov->pCBS);
    cg.vTribCBS = r2(it.CompraGov->vCBS);
  }
  // 4. Presumed credit.
  if (it.CredPres) {
    const auto& c = *it.CredPres;
    auto& op = ib.gCredPresOper;
    op.vBCCredPres = r2(c.vBCCredPres);
    int codigo = CodigoRT(c.cCredPres);
    if (codigo >= 1 && codigo <= 13) {
      dfe::TcCredPres cp;
      // The converter expects two digits, so 1 becomes "01" and 12 stays "12". cp has no value
      // until the conversion succeeds, hence the assignment inside the test.
      if (dfe::TryStrTocCredPres((codigo < 10 ? "0" : "") + std::to_string(codigo), cp)) op.cCredPres = cp;
    }
    // Without a recognised code the rates, amounts and totals are skipped; only the base set above
    // remains.
    if (op.cCredPres != dfe::cpNenhum) {
      op.gIBSCredPres.pCredPres = r4(c.IBS_pCredPres);
      op.gIBSCredPres.vCredPres = r2(c.IBS_vCredPres);
      op.gIBSCredPres.vCredPresCondSus = r2(c.IBS_vCredPresCondSus);
      r.TotalCredPresIBSNFe += op.gIBSCredPres.vCredPres;
      r.TotalCredPresCondSusIBSNFe += op.gIBSCredPres.vCredPresCondSus;
      // Rebuilt from its two parts: 0.08 state plus 0.05 city less a credit of 0.03 gives 0.10.
      // The credit under a suspensive condition is not deducted.
      g.vIBS = g.gIBSUF.vIBSUF + g.gIBSMun.vIBSMun - op.gIBSCredPres.vCredPres;
      op.gCBSCredPres.pCredPres = r4(c.CBS_pCredPres);
      op.gCBSCredPres.vCredPres = r2(c.CBS_vCredPres);
      op.gCBSCredPres.vCredPresCondSus = r2(c.CBS_vCredPresCondSus);
      r.TotalCredPresCBSNFe += op.gCBSCredPres.vCredPres;
      r.TotalCredPresCondSusCBSNFe += op.gCBSCredPres.vCredPresCondSus;
    }
  }
  // 5. Credit transfer.
  if (it.TransfCred) {
    ib.gTransfCred.vIBS = r2(it.TransfCred->vIBS);
    ib.gTransfCred.vCBS = r2(it.TransfCred->vCBS);
  }
  // 6. Manaus free-zone presumed credit.
  if (it.CredPresIBSZFM) {
    auto& z = ib.gCredPresIBSZFM;
    z.competApur = MakeDateTime(it.CredPresIBSZFM->competApur);
    int k = it.CredPresIBSZFM->tpCredPresIBSZFM;
    static const dfe::TTpCredPresIBSZFM kTipos[] = {dfe::tcpSemCredito, dfe::tcpBensConsumoFinal,
                                                    dfe::tcpBensCapital, dfe::tcpBensIntermediarios,
                                                    dfe::tcpBensInformaticaOutros};
    // The type is used as an index into kTipos, so the range test protects the read. Outside 0 to
    // 4 neither type nor amount is written, though the period above already is.
    if (k >= 0 && k <= 4) {
      z.tpCredPresIBSZFM = kTipos[k];
      z.vCredPresIBSZFM = r2(it.CredPresIBSZFM->vCredPresIBSZFM);
    }
  }
  // 7. An entry of CFOP 1604 (fixed-asset credit) goes out without values.
  if (v.Movimento == "ENTRADA" && RemoveCaracteresEspeciais(it.CFOP) == "1604") {
    // This is the same object that p refers to, so zeroing it before section 2 would feed zeros
    // into a base computed there. The IBS, CBS and IS amounts already written are not cleared.
    auto& pr = det.Prod;
    pr.qCom = 0;
    pr.vUnCom = 0;
    pr.vProd = 0;
    pr.qTrib = 0;
    pr.vUnTrib = 0;
    pr.vFrete = 0;
    pr.vSeg = 0;
    pr.vDesc = 0;
    pr.vOutro = 0;
    imp.vTotTrib = 0;
    imp.IPI.vBC = 0;
    imp.IPI.pIPI = 0;
    imp.IPI.vIPI = 0;
    imp.ICMS.vBCST = 0;
    imp.ICMS.pICMSST = 0;
    imp.ICMS.vICMSST = 0;
  }
  // 8. Simples Nacional group.
  const auto& e = nfe->Emit;
  // When a reader callback is set it is called again for each item that gets here; otherwise the
  // row held in v serves. With no row at all a default RegimeIBSCBSEmpresa stands in.
  if (v.RegimeSNDentroCRT1 || v.RegimeSNDentroCRT2 ||
      (e.CRT == nfe::TCRT::crtRegimeNormal && (e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT1SemRegimeRegular ||
                                               e.tpRegimeIBSCBS == dfe::trNormalPendenteCRT2SemRegimeRegular))) {
    // The row as it stands now, for this item.
    RegimeIBSCBSEmpresa reg =
        (v.LerRegimeIBSCBS ? v.LerRegimeIBSCBS() : v.RegimeIBSCBS).value_or(RegimeIBSCBSEmpresa{});
    auto& sn = ib.gTribSN;
    // The CRT2 cases pay only CBS through this group, so the IBS part is left unwritten.
    if (!v.RegimeSNDentroCRT2 && e.tpRegimeIBSCBS != dfe::trNormalPendenteCRT2SemRegimeRegular) {
      sn.gIBSSN.pIBSSN = r4(reg.AliqEfetivaIBS);
      // The base is the item's total, not g.vBC: 200.00 at 1.25 gives 2.50.
      sn.gIBSSN.vIBSSN = r2(r2(it.ValorTotalItem) * sn.gIBSSN.pIBSSN / 100);
    }
    sn.gCBSSN.pCBSSN = r4(reg.AliqEfetivaCBS);
    sn.gCBSSN.vCBSSN = r2(r2(it.ValorTotalItem) * sn.gCBSSN.pCBSSN / 100);
    // These two totals count ten-thousandths, unlike the ones above: 2.50 adds 25000. Rounding to
    // a whole number drops the binary residue of the multiplication.
    r.TotalIBSSNNFe += std::round(sn.gIBSSN.vIBSSN * 10000);
    r.TotalCBSSNNFe += std::round(sn.gCBSSN.vCBSSN * 10000);
  }
}

}  // namespace quinvo::invoicing::build
