// Reading of the items, their taxes and the groups after the items.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "dfe/codes/conversions.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/reader_parts.h"
#include "nfe/xml/nfe_reader.h"
#include "nfe/xml/frame_tables.h"
#include "nfe/xml/icms_tables.h"
#include "nfe/xml/item_tables.h"
#include "nfe/xml/nfe_tables.h"
#include "nfe/xml/tax_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

using reader_parts::LerDecimais;
using reader_parts::Pair;

namespace {

// PIS and COFINS share one layout: the groups <XAliq>, <XQtde>, <XNT> and
// <XOutr> (their names in nomes, in that order), each a run of the tax's
// tables, found in one pass over the tax's children.
template <class G>
void LerPisCofins(grupo::TNo g, G& p, const tables::TTabelasContribuicao& t, const char* const (&nomes)[4]) {
  using Campos = std::span<const grupo::TCampo>;
  // Row k holds the runs for nomes[k], so the rows and the caller's names must stay in the same
  // order. A row with fewer than four runs leaves the rest as empty spans, which hold no fields:
  // for k = 2, the <XNT> group, only the CST is read.
  const std::array<Campos, 4> runs[] = {
      {t.cst, t.aliquota, t.valor},
      {t.cst, t.quantidade, t.valor},
      {t.cst},
      {t.cst, t.aliquota, t.quantidade, t.valor},
  };
  grupo::TNo achados[4];
  grupo::FilhosDoNo(g, nomes, achados);
  // The groups found all fill the same p, in the order of nomes and not of the document. If a tax
  // held both <XAliq> and <XOutr>, <XOutr> would be read last.
  for (std::size_t k = 0; k < 4; ++k)
    if (grupo::TNo s = achados[k])
      for (Campos campos : runs[k]) grupo::LerNo(s, campos, p);
}

// PISST and COFINSST: their runs straight in the group.
template <class G>
void LerContribST(const XNode* g, G& p, const tables::TTabelasContribuicao& t) {
  // No CST run is read here, unlike in LerPisCofins, though both take the same set of tables.
  for (auto campos : {t.aliquota, t.quantidade, t.valor}) grupo::Ler(g, campos, p);
}

}  // namespace

// Appends one item per call and fills it in place. Ler_Imposto and Ler_Prod also use Ide.tpNF and
// the layout version, so both must have been read before the first item.
void TNFeXmlReader::Ler_Det(const XNode* n) {
  auto& item = FNFe->Det.New();
  // The number is the item's position in the list, counted after New: the first item gets 1. No
  // attribute of the element is looked at for it, and items already in the object push the number
  // up.
  item.Prod.nItem = FNFe->Det.Count();
  grupo::Ler(n, tables::kDetInfAdProd, item);
  // The item's groups, found in one pass over its children.
  enum { dprod, dimposto, dimpostoDevol, dobsItem, dDFeReferenciado, dgPagAntecipado, dTotal };
  // The names must follow the order of the enum above, since grupos[k] receives the children named
  // kGrupos[k]. A new group needs an entry in both, with dTotal kept last.
  static const char* const kGrupos[dTotal] = {"prod",    "imposto",         "impostoDevol",
                                              "obsItem", "DFeReferenciado", "gPagAntecipado"};
  TFiscXmlNodeArray grupos[dTotal];
  n->Childrens().FindAllEach(kGrupos, grupos);
  // For a group expected once, the first occurrence counts and further ones are ignored. Null
  // means the group is absent; the callers either test for it or pass it on to a method that
  // returns at once.
  auto primeiro = [&](int k) -> const XNode* { return grupos[k].empty() ? nullptr : grupos[k].front(); };
  if (const XNode* p = primeiro(dprod)) Ler_Prod(p, item.Prod);
  if (const XNode* i = primeiro(dimposto)) Ler_Imposto(i, item.Imposto);
  if (const XNode* d = primeiro(dimpostoDevol)) {
    // Both the group's own fields and those of its inner IPI go straight into the item, not into
    // an object of their own.
    grupo::Ler(d, tables::kImpostoDevol, item);
    if (const XNode* ipi = d->Childrens().Find("IPI")) grupo::Ler(ipi, tables::kImpostoDevolIPI, item);
  }
  Ler_ObsItem(primeiro(dobsItem), item);
  grupo::Ler(n, tables::kDetVItem, item);
  for (const XNode* r : grupos[dDFeReferenciado]) Ler_DFeReferenciadoLista(r, item.DFeReferenciado);
  Ler_gPagAntecipadoItem(primeiro(dgPagAntecipado), item.gPagAntecipado);
}

// obsCont and obsFisco share one shape, hence the one lambda. A missing xCampo attribute leaves
// the field as it was, while xTexto is assigned whenever the element exists.
void TNFeXmlReader::Ler_ObsItem(const XNode* n, TDetCollectionItem& item) {
  if (!n) return;
  auto obs = [&](const XNode* x, TobsItem& t) {
    if (!x) return;
    if (auto c = Attr(x, "xCampo")) t.xCampo = *c;
    t.xTexto = Str(x, "xTexto");
  };
  obs(n->Childrens().Find("obsCont"), item.obsCont);
  obs(n->Childrens().Find("obsFisco"), item.obsFisco);
}

void TNFeXmlReader::Ler_gPagAntecipadoItem(const XNode* n, TgPagAntecipadoNFe& g) {
  if (!n) return;
  // The clearing comes after the null test: without the group the list stays as it is, while a
  // group that is present but empty leaves the list empty.
  g.gRefNFe.Clear();
  for (const XNode* r : n->Childrens().FindAll("gRefNFe")) grupo::Ler(r, tables::kGRefNFe, g.gRefNFe.New());
}

void TNFeXmlReader::Ler_Prod(const XNode* n, TProd& p) {
  // Versao() comes from infNFe's attributes, which therefore have to be read before any product.
  // With versao 3.10 this is false, and gCred and the fields of kProdLeituraV4 are skipped even if
  // the document has them.
  bool v4 = Versao() >= 4;
  grupo::Ler(n, tables::kProdLeitura, p);
  // The product's repeated and optional groups, found in one pass.
  enum { pgCred, pNVE, pDI, pdetExport, prastro, pveicProd, pmed, parma, pcomb, pidentProd, pTotal };
  static const char* const kGrupos[pTotal] = {"gCred", "NVE",      "DI",  "detExport", "rastro",
                                              "veicProd", "med", "arma", "comb",      "identProd"};
  TFiscXmlNodeArray grupos[pTotal];
  // Most products have none of them: the children's list is made only when
  // the tree's nodes hold one.
  grupo::TNo primeiros[pTotal];
  grupo::FilhosDoNo(grupo::No(n), kGrupos, primeiros);
  // When nothing was found, the arrays in grupos stay empty, so the loops below do nothing and
  // primeiro gives null for each group.
  if (std::any_of(std::begin(primeiros), std::end(primeiros), [](grupo::TNo x) { return x != nullptr; }))
    n->Childrens().FindAllEach(kGrupos, grupos);
  auto primeiro = [&](int k) -> const XNode* { return grupos[k].empty() ? nullptr : grupos[k].front(); };
  if (v4) {
    grupo::Ler(n, tables::kProdLeituraV4, p);
    // Ler_Det passes the Prod of an item it has just added, so the entries for gCred, like those
    // for NVE below, are appended with no Clear before them.
    for (const XNode* g : grupos[pgCred]) grupo::Ler(g, tables::kGCred, p.CredPresumido.New());
  }
  for (const XNode* x : grupos[pNVE]) p.NVE.New().NVE = tx::TrimFisc(x->Content());
  // The list is emptied even when the product has no DI; the same holds for detExport, rastro, med
  // and arma below.
  p.DI.Clear();
  for (const XNode* x : grupos[pDI]) Ler_DI(x, p.DI);
  p.detExport.Clear();
  for (const XNode* x : grupos[pdetExport]) Ler_detExport(x, p.detExport);
  p.rastro.Clear();
  for (const XNode* x : grupos[prastro]) Ler_Rastro(x, p.rastro);
  Ler_VeicProd(primeiro(pveicProd), p.veicProd);
  p.med.Clear();
  for (const XNode* x : grupos[pmed]) Ler_Med(x, p.med);
  p.arma.Clear();
  for (const XNode* x : grupos[parma]) Ler_Arma(x, p.arma);
  if (const XNode* x = primeiro(pcomb)) Ler_Comb(x, p.comb);
  Ler_IdentProd(primeiro(pidentProd), p.identProd);
}

void TNFeXmlReader::Ler_DI(const XNode* x, TDICollection& lista) {
  auto& di = lista.New();
  grupo::Ler(x, tables::kDIDesembaraco, di);
  // The code passes through an integer before the lookup, so text with a leading zero such as "01"
  // is looked up as "1". tpIntermedio below is treated alike.
  di.tpViaTransp = Pair(StrToTipoViaTransp, std::to_string(Int(x, "tpViaTransp")));
  di.vAFRMM = Dec(x, "vAFRMM");
  di.tpIntermedio = Pair(StrToTipoIntermedio, std::to_string(Int(x, "tpIntermedio")));
  di.CNPJ = ObterCNPJCPF(x);
  grupo::Ler(x, tables::kDITerceiro, di);
  grupo::Ler(x, tables::kDIExportador, di);
  di.adi.Clear();
  for (const XNode* a : x->Childrens().FindAll("adi")) grupo::Ler(a, tables::kAdi, di.adi.New());
}

void TNFeXmlReader::Ler_detExport(const XNode* x, TdetExportCollection& lista) {
  auto& d = lista.New();
  grupo::Ler(x, tables::kDetExportDraw, d);
  // exportInd has no object of its own: its fields land in the same entry d as the drawback field.
  // Without the element, those fields keep what New gave them.
  if (const XNode* e = x->Childrens().Find("exportInd")) {
    grupo::Ler(e, tables::kExportIndRE, d);
    d.chNFe = Str(e, "chNFe");
    grupo::Ler(e, tables::kExportIndQtde, d);
  }
}

void TNFeXmlReader::Ler_Rastro(const XNode* x, TRastroCollection& lista) { grupo::Ler(x, tables::kRastro, lista.New()); }

void TNFeXmlReader::Ler_VeicProd(const XNode* x, TveicProd& v) {
  if (!x) return;
  // The three runs and the two text fields after them all read from the same element x; the fields
  // are split among tables, not among child elements.
  for (auto campos : {tables::kVeicProdInicio, tables::kVeicProdPesos, tables::kVeicProdFim}) grupo::Ler(x, campos, v);
  v.Cilin = Str(x, "cilin");
  v.CMT = Str(x, "CMT");
}

void TNFeXmlReader::Ler_Med(const XNode* x, TMedCollection& lista) {
  auto& m = lista.New();
  for (auto campos : {tables::kMedAnvisa, tables::kMedLote, tables::kMedPreco}) grupo::Ler(x, campos, m);
}

void TNFeXmlReader::Ler_Arma(const XNode* x, TArmaCollection& lista) { grupo::Ler(x, tables::kArma, lista.New()); }

void TNFeXmlReader::Ler_IdentProd(const XNode* x, TidentProd& ip) {
  if (!x) return;
  grupo::Ler(x, tables::kIdentProdTipo, ip);
  ip.cIdentProdLista.Clear();
  // Each cIdentProd element is itself the value, so its own trimmed content is taken, not that of
  // a child. The search accepts the name under any namespace.
  for (const XNode* c : x->Childrens().FindAllAnyNs("cIdentProd")) ip.cIdentProdLista.New().cIdentProd = tx::TrimFisc(c->Content());
  grupo::Ler(x, tables::kIdentProdAutomotor, ip);
}

// Expects a node that is not null: Ler_Prod calls it only when the product has a comb group. Each
// optional child found fills its own part of c, and an absent one leaves that part untouched.
void TNFeXmlReader::Ler_Comb(const XNode* n, TComb& c) {
  grupo::Ler(n, tables::kCombLeitura, c);
  grupo::Ler(n, tables::kCombUFCons, c);
  if (const XNode* g = n->Childrens().Find("CIDE")) grupo::Ler(g, tables::kCIDE, c.CIDE);
  if (const XNode* g = n->Childrens().Find("encerrante")) grupo::Ler(g, tables::kEncerrante, c.encerrante);
  grupo::Ler(n, tables::kCombBio, c);
  for (const XNode* g : n->Childrens().FindAll("origComb")) grupo::Ler(g, tables::kOrigComb, c.origComb.New());
  if (const XNode* g = n->Childrens().Find("ICMSComb")) grupo::Ler(g, tables::kICMSComb, c.ICMS);
  if (const XNode* g = n->Childrens().Find("ICMSInter")) grupo::Ler(g, tables::kICMSInter, c.ICMSInter);
  if (const XNode* g = n->Childrens().Find("ICMSCons")) {
    grupo::Ler(g, tables::kICMSConsValores, c.ICMSCons);
    grupo::Ler(g, tables::kICMSConsUF, c.ICMSCons);
  }
}

// Every ICMS group of the item is read into the same c. The value of pRedAdRem tested below is
// there only after the table has been read, so the two steps cannot change places.
void TNFeXmlReader::Ler_GrupoICMS(grupo::TNo g, const XNode* imposto, const char* nome, TICMS& c) {
  grupo::LerNo(g, tables::kICMSLeitura, c);
  // The reason of the reduction, seldom there, read through the group's
  // wrapper (the first ICMS of the taxes, and its first group of that name).
  if (c.pRedAdRem != 0)
    c.motRedAdRem = Pair(StrTomotRedAdRem, Str(imposto->Childrens().Find("ICMS")->Childrens().Find(nome), "motRedAdRem"));
}

void TNFeXmlReader::Ler_Imposto(const XNode* n, TImposto& imp) {
  grupo::Ler(n, tables::kImpostoTotTrib, imp);
  // The groups of the item's taxes, found in one pass over its children.
  // Those read through their tables alone are taken as the tree's nodes;
  // the others get their wrappers.
  enum { gICMS, gICMSUFDest, gIPI, gII, gPIS, gPISST, gCOFINS, gCOFINSST, gISSQN, gIS, gIBSCBS, gTotal };
  static const char* const kTaxes[gTotal] = {"ICMS", "ICMSUFDest", "IPI",      "II",    "PIS",   "PISST",
                                             "COFINS", "COFINSST", "ISSQN", "IS", "IBSCBS"};
  grupo::TNo tax[gTotal];
  grupo::FilhosDoNo(grupo::No(n), kTaxes, tax);
  // Searches for the wrapper only when the pass above found the tax, so an absent one costs no
  // second search and gives null.
  auto involucro = [&](int k) -> const XNode* { return tax[k] ? n->Childrens().Find(kTaxes[k]) : nullptr; };
  if (grupo::TNo icms = tax[gICMS]) {
    static const char* const kGroups[] = {"ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",
                                          "ICMS40",    "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",
                                          "ICMS90",    "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500",
                                          "ICMSSN900", "ICMSPart",  "ICMSST",    "ICMSPrevistoPagtoAntecip"};
    // The first group of each name, read in the list's order.
    grupo::TNo achados[std::size(kGroups)];
    // Reading goes by the list, so the document's order of groups has no effect. kGroups[k] is
    // handed on with achados[k] because Ler_GrupoICMS looks the same group up again by name.
    grupo::FilhosDoNo(icms, kGroups, achados);
    for (std::size_t k = 0; k < std::size(kGroups); ++k)
      if (achados[k]) Ler_GrupoICMS(achados[k], n, kGroups[k], imp.ICMS);
    // The same CST code can occur in several groups, so the group's name settles the final value:
    // 90 read from ICMSPart becomes cstPart90, while 90 from ICMS90 stays cst90. This must follow
    // the loop, which sets the CST being tested.
    auto& cst = imp.ICMS.CST;
    if (grupo::FilhoDoNoEmQualquerNs(icms, "ICMSPart")) {
      if (cst == cst10) cst = cstPart10;
      else if (cst == cst90) cst = cstPart90;
    } else if (grupo::FilhoDoNoEmQualquerNs(icms, "ICMSPrevistoPagtoAntecip")) {
      // This group sets the CST whatever code was read, unlike the other two branches, which
      // change only the codes they list. In ICMSST, for instance, 41 becomes cstRep41 and any code
      // but 41 and 60 is kept.
      cst = cstICMSPrevisto;
    } else if (grupo::FilhoDoNoEmQualquerNs(icms, "ICMSST")) {
      if (cst == cst41) cst = cstRep41;
      else if (cst == cst60) cst = cstRep60;
    }
  }
  if (grupo::TNo g = tax[gICMSUFDest]) grupo::LerNo(g, tables::kICMSUFDest, imp.ICMSUFDest);
  if (grupo::TNo g = tax[gIPI]) {
    auto& ipi = imp.IPI;
    for (auto campos : {tables::kIPIClEnq, tables::kIPISelo, tables::kIPICEnq}) grupo::LerNo(g, campos, ipi);
    // A default that stands when neither IPITrib nor IPINT is present: 53 for an entry note, 03
    // otherwise. It has to be set before those groups are read, or it would overwrite their CST,
    // and it needs Ide.tpNF already filled.
    ipi.CST = FNFe->Ide.tpNF == tnEntrada ? TCstIpi::ipi53 : TCstIpi::ipi03;
    static const char* const kGrupos[] = {"IPITrib", "IPINT"};
    grupo::TNo grupos[std::size(kGrupos)];
    grupo::FilhosDoNo(g, kGrupos, grupos);
    if (grupo::TNo t = grupos[0])
      for (auto campos : {tables::kIPICST, tables::kIPIUnidade, tables::kIPIAliquota, tables::kIPIValor})
        grupo::LerNo(t, campos, ipi);
    // IPINT brings only a CST, whereas IPITrib also brings quantities, rates and the value. If
    // both were present, IPINT would be read last.
    if (grupo::TNo t = grupos[1]) grupo::LerNo(t, tables::kIPICST, ipi);
  }
  if (grupo::TNo g = tax[gII]) grupo::LerNo(g, tables::kII, imp.II);
  if (grupo::TNo g = tax[gPIS]) {
    static const char* const kGrupos[] = {"PISAliq", "PISQtde", "PISNT", "PISOutr"};
    LerPisCofins(g, imp.PIS, tables::kPIS, kGrupos);
  }
  if (const XNode* g = involucro(gPISST)) {
    auto& p = imp.PISST;
    LerContribST(g, p, tables::kPISST);
    // This indicator is read by name from the wrapper, which is why PISST and COFINSST go through
    // involucro while PIS and COFINS use the tree's nodes directly.
    p.indSomaPISST = Pair(StrToIndSomaPISST, Str(g, "indSomaPISST"));
  }
  if (grupo::TNo g = tax[gCOFINS]) {
    static const char* const kGrupos[] = {"COFINSAliq", "COFINSQtde", "COFINSNT", "COFINSOutr"};
    LerPisCofins(g, imp.COFINS, tables::kCOFINS, kGrupos);
  }
  if (const XNode* g = involucro(gCOFINSST)) {
    auto& p = imp.COFINSST;
    LerContribST(g, p, tables::kCOFINSST);
    p.indSomaCOFINSST = Pair(StrToIndSomaCOFINSST, Str(g, "indSomaCOFINSST"));
  }
  if (grupo::TNo g = tax[gISSQN]) {
    auto& s = imp.ISSQN;
    for (auto campos : {tables::kISSQNValores, tables::kISSQNListaServ, tables::kISSQNSitTrib, tables::kISSQNItem})
      grupo::LerNo(g, campos, s);
  }
  // These two calls are made for each item, with null when the group is absent.
  Ler_ISel(involucro(gIS), imp.ISel);
  Ler_IBSCBS(involucro(gIBSCBS), imp.IBSCBS);
}

void TNFeXmlReader::Ler_Total(const XNode* n) {
  if (!n) return;
  auto& t = FNFe->Total;
  if (const XNode* g = n->Childrens().Find("ICMSTot")) grupo::Ler(g, tables::kICMSTot, t.ICMSTot);
  if (const XNode* g = n->Childrens().Find("ISSQNtot")) {
    auto& s = t.ISSQNtot;
    // The service-date and deduction fields exist from layout 3.00 on: an
    // older document keeps the model's.
    const auto campos = tables::kISSQNtot;
    // The split is by position: the first five entries of kISSQNtot are read in every layout, the
    // rest only from 3.00 on. An entry inserted among the first five would push the fifth into the
    // later part, and the table must never have fewer than five.
    grupo::Ler(g, campos.first(5), s);
    if (Versao() >= 3) {
      grupo::Ler(g, campos.subspan(5), s);
      // An absent or empty cRegTrib is converted as "0", so the conversion never receives empty
      // text from here.
      std::string reg = Str(g, "cRegTrib");
      s.cRegTrib = StrToRegTribISSQN(reg.empty() ? "0" : reg);
    }
  }
  if (const XNode* g = n->Childrens().Find("retTrib")) grupo::Ler(g, tables::kRetTrib, t.retTrib);
  Ler_ISTot(n->Childrens().Find("ISTot"), t.ISTot);
  Ler_IBSCBSTot(n->Childrens().Find("IBSCBSTot"), t.IBSCBSTot);
  grupo::Ler(n, tables::kTotalLiquido, t);
  grupo::Ler(n, tables::kTotalNF, t);
}

void TNFeXmlReader::Ler_Transp(const XNode* n) {
  if (!n) return;
  auto& t = FNFe->Transp;
  grupo::Ler(n, tables::kTranspModFrete, t);
  grupo::Ler(n, tables::kTranspVagaoBalsa, t);
  if (const XNode* g = n->Childrens().Find("transporta")) {
    t.Transporta.CNPJCPF = ObterCNPJCPF(g);
    grupo::Ler(g, tables::kTransporta, t.Transporta);
    // Works on the name just stored by the table, so it must come after that read.
    t.Transporta.xNome = reader_parts::DecodeNameReferences(t.Transporta.xNome);
  }
  if (const XNode* g = n->Childrens().Find("retTransp")) {
    grupo::Ler(g, tables::kRetTransp, t.retTransp);
    t.retTransp.cMunFG = Int(g, "cMunFG");
  }
  if (const XNode* g = n->Childrens().Find("veicTransp")) grupo::Ler(g, tables::kVeicTransp, t.veicTransp);
  // Reached only when the transport group exists; without it, the trailers and volumes already in
  // the object stay.
  t.Reboque.Clear();
  for (const XNode* g : n->Childrens().FindAll("reboque")) grupo::Ler(g, tables::kReboque, t.Reboque.New());
  t.Vol.Clear();
  // Ler_Vol appends to FNFe->Transp.Vol itself and does not clear it, so the Clear above has to
  // come first.
  for (const XNode* g : n->Childrens().FindAll("vol")) Ler_Vol(g);
}

void TNFeXmlReader::Ler_Vol(const XNode* n) {
  auto& v = FNFe->Transp.Vol.New();
  grupo::Ler(n, tables::kVol, v);
  v.Lacres.Clear();
  for (const XNode* l : n->Childrens().FindAll("lacres")) grupo::Ler(l, tables::kLacres, v.Lacres.New());
}

// Takes the whole infNFe element because billing and payments are separate children of it, and in
// layout 3.00 the payments are several siblings.
void TNFeXmlReader::Ler_CobrPag(const XNode* infNFe) {
  if (!infNFe) return;
  if (const XNode* c = infNFe->Childrens().FindAnyNs("cobr")) {
    if (const XNode* f = c->Childrens().FindAnyNs("fat")) {
      FNFe->Cobr.Fat.nFat = Str(f, "nFat");
      grupo::Ler(f, tables::kFatValores, FNFe->Cobr.Fat);
    }
    // The instalments are cleared only when cobr exists, whether or not it has a fat; without cobr
    // both Fat and Dup keep their contents.
    FNFe->Cobr.Dup.Clear();
    for (const XNode* d : c->Childrens().FindAll("dup")) grupo::Ler(d, tables::kDup, FNFe->Cobr.Dup.New());
  }
  // Adds one payment from x, which is a detPag or a whole pag depending on the layout. The card's
  // fields are stored in the payment itself.
  auto lerPag = [&](const XNode* x) {
    auto& p = FNFe->pag.New();
    grupo::Ler(x, tables::kDetPag, p);
    grupo::Ler(x, tables::kPagCNPJ, p);
    if (const XNode* c = x->Childrens().Find("card")) grupo::Ler(c, tables::kCard, p);
  };
  // Layout 4.00: one group of payments (the change, each payment in
  // detPag); 3.00: each payment a group of its own; before, the payments
  // stay as they are.
  if (Versao() >= 4) {
    // Clearing comes before the search, so a 4.00 document without pag ends with no payments. One
    // pag holding two detPag gives two payments, with the change kept on the collection; in 3.10,
    // two pag elements give two payments.
    FNFe->pag.Clear();
    if (const XNode* n = infNFe->Childrens().FindAnyNs("pag")) {
      grupo::Ler(n, tables::kPagTroco, FNFe->pag);
      for (const XNode* d : n->Childrens().FindAllAnyNs("detPag")) lerPag(d);
    }
  } else if (Versao() >= 3) {
    FNFe->pag.Clear();
    for (const XNode* n : infNFe->Childrens().FindAllAnyNs("pag")) lerPag(n);
  }
}

void TNFeXmlReader::Ler_InfAdic(const XNode* n) {
  if (!n) return;
  auto& a = FNFe->InfAdic;
  grupo::Ler(n, tables::kInfAdic, a);
  // Serves both lists of remarks: each is replaced by the elements of its tag, and ends empty if
  // there are none. An element without xCampo still adds an entry with its text.
  auto obs = [&](auto& list, const char* tag) {
    list.Clear();
    for (const XNode* o : n->Childrens().FindAll(tag)) {
      auto& item = list.New();
      if (auto c = Attr(o, "xCampo")) item.xCampo = *c;
      item.xTexto = Str(o, "xTexto");
    }
  };
  obs(a.obsCont, "obsCont");
  obs(a.obsFisco, "obsFisco");
  a.procRef.Clear();
  for (const XNode* p : n->Childrens().FindAll("procRef")) {
    grupo::Ler(p, tables::kProcRef, a.procRef.New());
  }
}

// Without the group, the harvest data in the object is left alone, both lists included.
void TNFeXmlReader::Ler_Cana(const XNode* n) {
  if (!n) return;
  auto& c = FNFe->cana;
  for (auto campos : {tables::kCanaSafra, tables::kCanaQuantidades, tables::kCanaValores}) grupo::Ler(n, campos, c);
  c.fordia.Clear();
  for (const XNode* f : n->Childrens().FindAll("forDia")) {
    auto& item = c.fordia.New();
    auto dia = Attr(f, "dia");
    long long v = 0;
    // The day is mandatory: a missing attribute raises the same exception as text that is not an
    // integer, with empty text as the refused value. The entry was added before this check, so it
    // remains in fordia after the failure.
    if (!dia || !tx::LerInteiro(*dia, v))
      throw EConvertError(convert::InvalidValueMessage((dia ? *dia : std::string()), convert::Expected::Integer));
    item.dia = static_cast<int>(v);
    grupo::Ler(f, tables::kForDia, item);
  }
  c.deduc.Clear();
  for (const XNode* d : n->Childrens().FindAll("deduc")) grupo::Ler(d, tables::kDeduc, c.deduc.New());
}

}  // namespace quinvo::nfe
