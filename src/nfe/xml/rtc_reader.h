/*
 * Declares the class that turns the tax-reform XML into the model structs, along with static
 * readers for single elements that need no instance. A caller passes a group's node and the struct
 * to fill; the public methods descend through private ones that follow the nesting of the XML. An
 * optional group reaches its reader as a possibly null node, so the test for its presence sits in
 * that reader. The class declares no data members: results go only to the struct passed in.
 */
#pragma once
// Reader of the tax-reform groups, and the typed reading of element contents
// shared by the NF-e reader. A missing element reads as the empty value of
// its kind; a missing group leaves the model untouched.
#include <optional>
#include <string>
#include <string_view>

#include "nfe/model/nfe_classes.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_reader.h"
#include "nfe/xml/xml_common.h"

namespace quinvo::nfe {

// The Ler_ methods pass nothing to each other except the node and struct in their arguments, so
// the public ones can be called in whatever order suits the document.
class TDFeRTCXmlReader : public dfe::TFiscXmlReader {
 public:

  // Typed contents of the child `name` of `n` (exact name); trimmed.
  static std::string Str(const XNode* n, std::string_view name);
  // Zero also stands for a missing or unreadable number; a caller that must tell these apart needs
  // Str.
  static int Int(const XNode* n, std::string_view name);
  // LerDecimais uses this for Currency fields too, so those amounts pass through double.
  static double Dec(const XNode* n, std::string_view name);
  // Keeps the date part only.
  static TDateTime Dat(const XNode* n, std::string_view name);
  // Keeps the time as well.
  static TDateTime DatHor(const XNode* n, std::string_view name);
  // Expects hh:nn:ss text.
  static TDateTime Hor(const XNode* n, std::string_view name);
  // Attribute text, when the element has it.
  static std::optional<std::string> Attr(const XNode* n, std::string_view name);

  void Ler_IBSCBS(const XNode* n, TIBSCBS& m);
  // Accepts the rate per unit under its published tag or the older one.
  void Ler_ISel(const XNode* n, TgIS& m);
  void Ler_IBSCBSTot(const XNode* n, TIBSCBSTot& m);
  void Ler_ISTot(const XNode* n, TISTot& m);
  void Ler_gCompraGov(const XNode* n, TgCompraGov& m);
  void Ler_gCompraGovReduzido(const XNode* n, TgCompraGovReduzido& m);
  // Adds to the list already in the model.
  void Ler_gPagAntecipadoIde(const XNode* n, TgPagAntecipado& m);
  void Ler_pgtoVinc(const XNode* n, TpgtoVinc& m);
  // One linked payment, appended.
  void Ler_pgto(const XNode* n, TpgtoCollection& m);
  // Reads a single reference element per call and appends it.
  void Ler_DFeReferenciadoLista(const XNode* n, TDFeReferenciadoCollection& m);
  // Groups of the model that no document of ours reads yet.
  void Ler_gPagAntecipadoProd(const XNode* n, TgPagAntecipadoProd& m);
  // Like the next method, reads by tag without a field table.
  void Ler_DFeReferenciado(const XNode* n, TDFeReferenciado& m);
  void Ler_gIBSCBSSemProcJur(const XNode* n, TgIBSCBSSemProcJud& m);

 private:
  // The groups of an item's gIBSCBS are taken as the tree's nodes.
  void Ler_gIBSCBS(dfe::grupo::TNo n, TgIBSCBS& m);
  void Ler_gIBSUF(dfe::grupo::TNo n, TgIBSUFValores& m);
  void Ler_gIBSMun(dfe::grupo::TNo n, TgIBSMunValores& m);
  void Ler_gCBS(dfe::grupo::TNo n, TgCBSValores& m);
  // The groups that gIBSUF, gIBSMun and gCBS have in common; the caller has checked n.
  void Ler_Shares(dfe::grupo::TNo n, TgDif& dif, TgDevTrib& dev, TgRed& red);
  void Ler_gDif(dfe::grupo::TNo n, TgDif& m);
  void Ler_gDevTrib(dfe::grupo::TNo n, TgDevTrib& m);
  void Ler_gRed(dfe::grupo::TNo n, TgRed& m);
  void Ler_gALCZFMCBS(dfe::grupo::TNo n, TgALCZFMCBS& m);
  void Ler_gTribRegular(dfe::grupo::TNo n, TgTribRegular& m);
  void Ler_gTribCompraGov(dfe::grupo::TNo n, TgTribCompraGov& m);
  void Ler_gRedBC(dfe::grupo::TNo n, TgRedBC& m);
  // The item's form; the totals use Ler_gTribSNTot with another struct.
  void Ler_gTribSN(const XNode* n, TTribSN& m);
  void Ler_gIBSSN(const XNode* n, TgIBSSN& m);
  void Ler_gCBSSN(const XNode* n, TgCBSSN& m);
  void Ler_gIBSCBSMono(const XNode* n, TgIBSCBSMono& m);
  void Ler_gIBSMonoAdRem(const XNode* n, TgIBSMonoAdRem& m);
  void Ler_gIBSMonoAdValorem(const XNode* n, TgIBSMonoAdValorem& m);
  void Ler_gCBSMonoAdRem(const XNode* n, TgCBSMonoAdRem& m);
  void Ler_gCBSMonoAdValorem(const XNode* n, TgCBSMonoAdValorem& m);
  void Ler_gMonoPadraoIBSQtde(const XNode* n, TgMonoPadraoIBSQtde& m);
  void Ler_gMonoRetenIBSQtde(const XNode* n, TgMonoRetenIBSQtde& m);
  void Ler_gMonoRetIBS(const XNode* n, TgMonoRetIBS& m);
  void Ler_gpBioDiferencaIBS(const XNode* n, TgpBioDiferencaIBS& m);
  void Ler_gMonoPadraoIBSAliq(const XNode* n, TgMonoPadraoIBSAliq& m);
  void Ler_gMonoRetenIBSAliq(const XNode* n, TgMonoRetenIBSAliq& m);
  void Ler_gMonoPadraoCBSQtde(const XNode* n, TgMonoPadraoCBSQtde& m);
  void Ler_gMonoRetenCBSQtde(const XNode* n, TgMonoRetenCBSQtde& m);
  void Ler_gMonoRetCBS(const XNode* n, TgMonoRetCBS& m);
  void Ler_gpBioDiferencaCBS(const XNode* n, TgpBioDiferencaCBS& m);
  void Ler_gMonoPadraoCBSAliq(const XNode* n, TgMonoPadraoCBSAliq& m);
  void Ler_gMonoRetenCBSAliq(const XNode* n, TgMonoRetenCBSAliq& m);
  // Its body is in rtc_reader.cpp, so it can be instantiated only there, which is enough for its
  // four private callers.
  template <class G, class P, class R, class T, class B>
  void Ler_FormaMono(const XNode* n, G& m, P padrao, R reten, T ret, B bio);
  void Ler_gTransfCred(const XNode* n, TgTransfCred& m);
  void Ler_gAjusteCompet(const XNode* n, TgAjusteCompet& m);
  void Ler_gEstornoCred(const XNode* n, TgEstornoCred& m);
  void Ler_gCredPresOper(const XNode* n, TgCredPresOper& m);
  void Ler_gIBSCredPres(const XNode* n, TgIBSCBSCredPres& m);
  void Ler_gCBSCredPres(const XNode* n, TgIBSCBSCredPres& m);
  void Ler_gCredPresIBSZFM(const XNode* n, TCredPresIBSZFM& m);
  void Ler_gIBSTot(const XNode* n, TgIBS& m);
  void Ler_gIBSUFTot(const XNode* n, TgIBSUFTot& m);
  void Ler_gIBSMunTot(const XNode* n, TgIBSMunTot& m);
  void Ler_gCBSTot(const XNode* n, TgCBS& m);
  void Ler_gTribSNTot(const XNode* n, TgTribSN& m);
  void Ler_gMonoTot(const XNode* n, TgMono& m);
  // Fills the same struct as Ler_gEstornoCred but leaves dPerda alone.
  void Ler_gEstornoCredTot(const XNode* n, TgEstornoCred& m);
};

}  // namespace quinvo::nfe
