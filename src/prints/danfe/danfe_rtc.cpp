/*
 * Turns a note into the flat values the tax-reform layouts print: plain doubles, ready texts and
 * flags that tell whether a block shows. The constructor refuses a null note and then keeps a
 * reference to it, so the note must outlive the object, and a change in the note shows up in the
 * next call. The accessors work from that note afresh and cache nothing, so they can be called in
 * any order. Item builds one row's record, taking the fiscal code from CSTItem and the effective
 * rates from AliquotaRTC. The two number formats are static, so the drawing code uses them without
 * an instance.
 */
#include "prints/danfe/danfe_rtc.h"

#include <algorithm>

#include "dfe/codes/conversions.h"
#include "nfe/codes/conversions.h"
#include "nfe/component/fisc_nfe.h"
#include "prints/report_base/number_format.h"
#include "prints/report_base/path_text.h"

namespace quinvo::prints {

namespace {

// Runs in the initialiser of the reference member, so the null check comes before the note is
// bound.
const nfe::TNFe& Exigir(const nfe::TNFe* n) {
  if (!n) throw std::runtime_error("NFe não informada");
  return *n;
}
// Strictly above zero: blocks whose amounts are zero or negative stay hidden.
bool AlgumPositivo(std::initializer_list<double> vs) {
  return std::any_of(vs.begin(), vs.end(), [](double v) { return v > 0; });
}

struct Regime {
  nfe::TCRT crt;
  const char* texto;
};
const Regime kRegimes[] = {
    {nfe::TCRT::crtSimplesNacional, "SIMPLES NACIONAL"},
    {nfe::TCRT::crtSimplesExcessoReceita, "SIMPLES NACIONAL - EXCESSO DE SUBLIMITE DE RECEITA BRUTA"},
    {nfe::TCRT::crtMEI, "SIMPLES NACIONAL - MEI"},
};

}  // namespace

TFiscNFeDANFeRTC::TFiscNFeDANFeRTC(const nfe::TNFe* ANFe) : FNFe(Exigir(ANFe)) {}

double TFiscNFeDANFeRTC::AliquotaRTC(double AAliquota, const nfe::TgRed* ARed) {
  // A group that carries just the reduction still gives its effective rate: pRedAliq = 100 with
  // pAliqEfet = 0 returns 0, not the nominal rate. A null group, or one with both fields at 0,
  // leaves AAliquota.
  if (ARed && (ARed->pRedAliq > 0 || ARed->pAliqEfet > 0)) return ARed->pAliqEfet;
  return AAliquota;
}

std::string TFiscNFeDANFeRTC::FormatarValor(double AValor) { return FormatarComMascara(AValor, ",0.00"); }

std::string TFiscNFeDANFeRTC::FormatarAliquota(double AAliquota) {
  // Two decimals are fixed and up to two more appear when needed, so 7.125 prints as 7,125%. The
  // value is taken as a percentage already and is not multiplied by 100.
  return FormatarComMascara(AAliquota, ",0.00##") + "%";
}

std::string TFiscNFeDANFeRTC::DescricaoCRT(nfe::TCRT crt) {
  // Stays in place for a regime that is not in kRegimes.
  const char* texto = "REGIME NORMAL";
  for (const auto& r : kRegimes)
    if (r.crt == crt) texto = r.texto;
  return nfe::CRTToStr(crt) + " - " + texto;
}

TFiscNFeDANFeRTCEmitente TFiscNFeDANFeRTC::Emitente() const { return {DescricaoCRT(FNFe.Emit.CRT), ""}; }

TFiscNFeDANFeRTCTotalNota TFiscNFeDANFeRTC::TotalNota() const {
  const auto& t = FNFe.Total.ICMSTot;
  return {double(t.vProd), double(t.vFrete), double(t.vSeg), double(t.vDesc), double(t.vOutro), double(t.vNF)};
}

TFiscNFeDANFeRTCTotalICMSIPI TFiscNFeDANFeRTC::TotalICMSIPI() const {
  const auto& t = FNFe.Total.ICMSTot;
  TFiscNFeDANFeRTCTotalICMSIPI r;
  r.vBC = double(t.vBC), r.vICMS = double(t.vICMS), r.vBCST = double(t.vBCST), r.vST = double(t.vST);
  r.vIPI = double(t.vIPI), r.vFCP = double(t.vFCP), r.vFCPST = double(t.vFCPST);
  r.vICMSUFDest = double(t.vICMSUFDest), r.vFCPUFDest = double(t.vFCPUFDest);
  r.qBCMono = double(t.qBCMono), r.vICMSMono = double(t.vICMSMono);
  r.qBCMonoReten = double(t.qBCMonoReten), r.vICMSMonoReten = double(t.vICMSMonoReten);
  // The flags read the record's own fields, so they must come after the assignments above.
  r.ExibeFCPDifal = AlgumPositivo({r.vFCP, r.vFCPST, r.vICMSUFDest, r.vFCPUFDest});
  r.ExibeMonofasico = AlgumPositivo({r.qBCMono, r.vICMSMono, r.qBCMonoReten, r.vICMSMonoReten});
  return r;
}

TFiscNFeDANFeRTCTotalIBSCBSIS TFiscNFeDANFeRTC::TotalIBSCBSIS() const {
  const auto& t = FNFe.Total.IBSCBSTot;
  TFiscNFeDANFeRTCTotalIBSCBSIS r;
  r.vCBS = t.gCBS.vCBS;
  r.vIBSUF = t.gIBS.gIBSUFTot.vIBSUF;
  r.vIBSMun = t.gIBS.gIBSMunTot.vIBSMun;
  r.vIS = FNFe.Total.ISTot.vIS;
  r.vIBSMono = t.gMono.vIBSMono, r.vCBSMono = t.gMono.vCBSMono;
  r.vIBSMonoReten = t.gMono.vIBSMonoReten, r.vCBSMonoReten = t.gMono.vCBSMonoReten;
  r.ExibeMonofasico = AlgumPositivo({r.vIBSMono, r.vCBSMono, r.vIBSMonoReten, r.vCBSMonoReten});
  return r;
}

TFiscNFeDANFeRTCISSQN TFiscNFeDANFeRTC::ISSQN() const {
  const auto& t = FNFe.Total.ISSQNtot;
  TFiscNFeDANFeRTCISSQN r{FNFe.Emit.IM, double(t.vServ), double(t.vBC), double(t.vISS), false};
  r.Exibe = AlgumPositivo({r.vServ, r.vBC, r.vISS});
  return r;
}

// An invoice number without installments gives false here; BandasFatura tests that number itself.
bool TFiscNFeDANFeRTC::ExibeFatura() const { return FNFe.Cobr.Dup.Count() > 0; }

bool TFiscNFeDANFeRTC::ExibeTransporte() const {
  const auto& t = FNFe.Transp;
  // One of the four is enough. The freight mode alone does not make the block print.
  return !Aparar(t.Transporta.CNPJCPF).empty() || !Aparar(t.Transporta.xNome).empty() ||
         !Aparar(t.veicTransp.placa).empty() || t.Vol.Count() > 0;
}

std::string TFiscNFeDANFeRTC::QRCode() const { return Aparar(FNFe.infNFeSupl.qrCode); }

int TFiscNFeDANFeRTC::QuantidadeItens() const { return FNFe.Det.Count(); }

std::string TFiscNFeDANFeRTC::CSTItem(const nfe::TDetCollectionItem& det) const {
  const auto& icms = det.Imposto.ICMS;
  const nfe::TCRT crt = FNFe.Emit.CRT;
  // Regular issuers and the monophase fuel codes print the CST, the Simples
  // issuers otherwise their CSOSN.
  static const dfe::TCSTIcms kMonofasicos[] = {dfe::cst02, dfe::cst15, dfe::cst53, dfe::cst61};
  // A monophase code wins over the regime, so a Simples issuer's item with cst61 takes the CST
  // branch below.
  const bool monofasico = std::find(std::begin(kMonofasicos), std::end(kMonofasicos), icms.CST) != std::end(kMonofasicos);
  const bool cst = crt == nfe::TCRT::crtSimplesExcessoReceita || crt == nfe::TCRT::crtRegimeNormal || monofasico;
  return dfe::OrigemMercadoriaToStr(icms.orig) + (cst ? dfe::CSTICMSToStr(icms.CST) : dfe::CSOSNIcmsToStr(icms.CSOSN));
}

// AIndex counts from 0, as in the loop that builds the printed rows.
TFiscNFeDANFeRTCItem TFiscNFeDANFeRTC::Item(int AIndex) const {
  const auto& det = FNFe.Det.Items(AIndex);
  const auto& imp = det.Imposto;
  const auto& g = imp.IBSCBS.gIBSCBS;
  TFiscNFeDANFeRTCItem r;
  r.CST = CSTItem(det);
  r.CFOP = det.Prod.CFOP;
  r.NCM = det.Prod.NCM;
  r.cClassTrib = imp.IBSCBS.cClassTrib;
  r.Bases = {{{"ICMS", double(imp.ICMS.vBC)}, {"IBS / CBS", g.vBC}, {"IS", imp.ISel.vBCIS}, {"IPI", double(imp.IPI.vBC)}}};
  // The order is the print order: the bands read index row * 2 + column, so 2 and 3 (IBS UF and
  // IPI) share the second row. Valores must keep the same order, or a rate would stand beside
  // another tax's value.
  r.Aliquotas = {{{"ICMS", double(imp.ICMS.pICMS)},
                  {"CBS", AliquotaRTC(g.gCBS.pCBS, &g.gCBS.gRed)},
                  {"IBS UF", AliquotaRTC(g.gIBSUF.pIBSUF, &g.gIBSUF.gRed)},
                  {"IPI", double(imp.IPI.pIPI)},
                  {"IBS MUN", AliquotaRTC(g.gIBSMun.pIBSMun, &g.gIBSMun.gRed)},
                  {"IS", imp.ISel.pIS}}};
  r.Valores = {{{"ICMS", double(imp.ICMS.vICMS)},
                {"CBS", g.gCBS.vCBS},
                {"IBS UF", g.gIBSUF.vIBSUF},
                {"IPI", double(imp.IPI.vIPI)},
                {"IBS MUN", g.gIBSMun.vIBSMun},
                {"IS", imp.ISel.vIS}}};
  return r;
}

std::string TFiscNFeDANFeRTC::ClassificacaoItem(int AIndex) const {
  const auto& det = FNFe.Det.Items(AIndex);
  std::string s;
  if (!det.Prod.NCM.empty()) s = "[NCM " + det.Prod.NCM + "]";
  // Aparar drops the leading blank that remains when there is no NCM part.
  if (!det.Imposto.IBSCBS.cClassTrib.empty()) s = Aparar(s + " [cClassTrib " + det.Imposto.IBSCBS.cClassTrib + "]");
  return s;
}

}  // namespace quinvo::prints
