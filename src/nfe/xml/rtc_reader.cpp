/*
 * Fills the NF-e model from the XML of the tax-reform groups. A group reader takes a node and the
 * struct for it, reads the plain fields through a table of rtc_tables and hands the child nodes to
 * the readers of the nested groups. What a table cannot express is read by hand with Str, Int, Dec
 * and Attr: the month in competApur, repeated references, payment attributes and older tag names.
 * Two kinds of node are in use: XNode wrappers in general, and the tree's bare nodes from an
 * item's gIBSCBS downwards.
 */
#include "nfe/xml/rtc_reader.h"

#include <libxml/tree.h>


#include "dfe/codes/conversions.h"
#include "dfe/states/date_time.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/xml/reader_parts.h"
#include "nfe/xml/rtc_tables.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

// A null node and a missing child both give the empty text, so callers can pass the result of a
// Find without testing it.
std::string TDFeRTCXmlReader::Str(const XNode* n, std::string_view name) {
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  return c ? tx::TrimFisc(c->Content()) : std::string();
}
namespace {

// The trimmed text of an element holding one plain-ASCII text, read in
// place; false for anything else (the callers then read it in full).
bool AsciiText(const XNode* c, std::string_view& out) {
  // The wrapper is left for the libxml2 node here, because only the raw tree shows whether the
  // element has exactly one child.
  const xmlNode* e = c ? c->XmlNode() : nullptr;
  const xmlNode* t = e ? e->children : nullptr;
  // An empty element has no child, a comment or CDATA section inside the text adds siblings or
  // another node type, and in each case the answer is false, which sends the caller to Str.
  if (!t || t->next || t->type != XML_TEXT_NODE || !t->content) return false;
  // libxml2 ends node content with a zero byte, so the view can measure its own length.
  std::string_view s(reinterpret_cast<const char*>(t->content));
  // With bytes from 0x80 up refused, the trimming below can compare single bytes without cutting
  // into a multi-byte UTF-8 character.
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  // The view points into the tree's own memory: it must be used before the node is changed or
  // freed. On a false return out is not written.
  out = s;
  return true;
}

}  // namespace

// Looks the child up once and tries to parse its text in place; only content that AsciiText
// refuses is copied into a string.
int TDFeRTCXmlReader::Int(const XNode* n, std::string_view name) {
  long long v = 0;
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  std::string_view s;
  // Content of " 12 " is trimmed to "12" by AsciiText and parsed from the tree without a copy. For
  // a missing child AsciiText is false and Str supplies the empty text.
  bool ok = AsciiText(c, s) ? tx::LerInteiro(s, v) : tx::LerInteiro(Str(n, name), v);
  // v is used only when the parse succeeded, so text that is no whole number reads as 0.
  return ok ? static_cast<int>(v) : 0;
}
// Works like Int, but with LerNumero and a double result.
double TDFeRTCXmlReader::Dec(const XNode* n, std::string_view name) {
  double v = 0;
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  // Leaves at once for an absent child, which spares the second lookup that Str would make.
  if (!c) return 0;
  std::string_view s;
  bool ok = AsciiText(c, s) ? tx::LerNumero(s, v) : tx::LerNumero(Str(n, name), v);
  // Text that LerNumero rejects gives 0, the same result as an absent element.
  return ok ? v : 0;
}
// Parses the text as a full date and time and then drops the time with DateOf, so an element that
// also carries a time still gives the plain date.
TDateTime TDFeRTCXmlReader::Dat(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  return s.empty() ? TDateTime{} : dfe::DateOf(tx::TextoParaDataHora(s));
}
// Same parse as Dat without the DateOf step, so the time of day is kept.
TDateTime TDFeRTCXmlReader::DatHor(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  return s.empty() ? TDateTime{} : tx::TextoParaDataHora(s);
}
TDateTime TDFeRTCXmlReader::Hor(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  // The empty text is answered before the parser runs, so an absent time and an empty one give the
  // same default TDateTime.
  if (s.empty()) return TDateTime{};
  // The format is fixed to hours, minutes and seconds, unlike Dat and DatHor, which leave the
  // recognition of the text to TextoParaDataHora.
  return tx::TextoParaDataHoraFormato(s, "hh:nn:ss");
}
// An attribute that is present but empty gives an optional holding an empty text, while a null
// node or a missing attribute gives nullopt. Unlike Str, no trimming is applied here.
std::optional<std::string> TDFeRTCXmlReader::Attr(const XNode* n, std::string_view name) {
  if (!n) return std::nullopt;
  const dfe::TFiscXmlAttribute* a = n->Attributes().Items(name);
  if (!a) return std::nullopt;
  return a->Content();
}

namespace {
// "2026-03" -> 1 March 2026; an empty text keeps the date.
void LerCompet(const XNode* n, TDateTime& d) {
  std::string s = TDFeRTCXmlReader::Str(n, "competApur");
  // The element holds only year and month, so a first day is added to meet the yyyy-mm-dd format:
  // "2026-03" is parsed as "2026-03-01".
  if (!s.empty()) d = tx::TextoParaDataHoraFormato(s + "-01", "yyyy-mm-dd");
}
}  // namespace

// Reads an item's group: the situation fields first, then one reader per nested group. The
// children are passed on unchecked because each of those readers returns on null. A model used for
// a second item would therefore keep the first item's values in groups the second lacks.
void TDFeRTCXmlReader::Ler_IBSCBS(const XNode* n, TIBSCBS& m) {
  if (!n) return;
  grupo::Ler(n, tables::kIBSCBSCabeca, m);
  // This group is handed over as a bare tree node, since Ler_gIBSCBS and everything under it work
  // without XNode wrappers.
  Ler_gIBSCBS(grupo::FilhoDoNo(grupo::No(n), "gIBSCBS"), m.gIBSCBS);
  Ler_gTribSN(n->Childrens().Find("gTribSN"), m.gTribSN);
  Ler_gIBSCBSMono(n->Childrens().Find("gIBSCBSMono"), m.gIBSCBSMono);
  Ler_gTransfCred(n->Childrens().Find("gTransfCred"), m.gTransfCred);
  Ler_gAjusteCompet(n->Childrens().Find("gAjusteCompet"), m.gAjusteCompet);
  Ler_gEstornoCred(n->Childrens().Find("gEstornoCred"), m.gEstornoCred);
  Ler_gCredPresOper(n->Childrens().Find("gCredPresOper"), m.gCredPresOper);
  Ler_gCredPresIBSZFM(n->Childrens().Find("gCredPresIBSZFM"), m.gCredPresIBSZFM);
}

void TDFeRTCXmlReader::Ler_gTribSN(const XNode* n, TTribSN& m) {
  if (!n) return;
  Ler_gIBSSN(n->Childrens().Find("gIBSSN"), m.gIBSSN);
  Ler_gCBSSN(n->Childrens().Find("gCBSSN"), m.gCBSSN);
}

void TDFeRTCXmlReader::Ler_gIBSSN(const XNode* n, TgIBSSN& m) {
  if (n) grupo::Ler(n, tables::kgIBSSN, m);
}

void TDFeRTCXmlReader::Ler_gCBSSN(const XNode* n, TgCBSSN& m) {
  if (n) grupo::Ler(n, tables::kgCBSSN, m);
}

void TDFeRTCXmlReader::Ler_gTransfCred(const XNode* n, TgTransfCred& m) {
  if (!n) return;
  // The period comes from LerCompet because it needs a day added; the table holds the two amounts
  // only.
  LerCompet(n, m.competApur);
  grupo::Ler(n, tables::kgTransfCred, m);
}

void TDFeRTCXmlReader::Ler_gAjusteCompet(const XNode* n, TgAjusteCompet& m) {
  if (!n) return;
  LerCompet(n, m.competApur);
  grupo::Ler(n, tables::kgAjusteCompet, m);
}

// Combines the table's basis and code, the declaration read by hand, and one nested credit group
// per tax.
void TDFeRTCXmlReader::Ler_gCredPresOper(const XNode* n, TgCredPresOper& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCredPresOper, m);
  // The declaration is taken as Content gives it, with no TrimFisc here, and is cleared when the
  // element is absent, so no earlier text survives.
  if (const XNode* x = n->Childrens().Find("xDecPag")) m.xDecPag = x->Content();
  else m.xDecPag.clear();
  Ler_gIBSCredPres(n->Childrens().Find("gIBSCredPres"), m.gIBSCredPres);
  Ler_gCBSCredPres(n->Childrens().Find("gCBSCredPres"), m.gCBSCredPres);
}

// Shares its struct type and table with Ler_gCBSCredPres; the tag looked up by the caller is what
// tells the two taxes apart.
void TDFeRTCXmlReader::Ler_gIBSCredPres(const XNode* n, TgIBSCBSCredPres& m) {
  if (n) grupo::Ler(n, tables::kgIBSCBSCredPres, m);
}

void TDFeRTCXmlReader::Ler_gCBSCredPres(const XNode* n, TgIBSCBSCredPres& m) {
  if (n) grupo::Ler(n, tables::kgIBSCBSCredPres, m);
}

void TDFeRTCXmlReader::Ler_gCredPresIBSZFM(const XNode* n, TCredPresIBSZFM& m) {
  if (!n) return;
  LerCompet(n, m.competApur);
  grupo::Ler(n, tables::kgCredPresIBSZFM, m);
}

// The group and its own are read through their tables only: they are looked
// for among the tree's nodes, without wrappers.
void TDFeRTCXmlReader::Ler_gIBSCBS(grupo::TNo n, TgIBSCBS& m) {
  if (!n) return;
  grupo::LerNo(n, tables::kgIBSCBSValores, m);
  // The enumerators are indexes into both kNomes and g, so a new group needs its name at the same
  // position as its enumerator, before gTotal, which is the array size. For example gCBS is 2, and
  // kNomes[2] is "gCBS".
  enum { gIBSUF, gIBSMun, gCBS, gTribRegular, gTribCompraGov, gRedBC, gTotal };
  static const char* const kNomes[gTotal] = {"gIBSUF", "gIBSMun", "gCBS", "gTribRegular", "gTribCompraGov", "gRedBC"};
  grupo::TNo g[gTotal];
  // One call looks up the six children together, instead of one search through the group for each
  // name.
  grupo::FilhosDoNo(n, kNomes, g);
  Ler_gIBSUF(g[gIBSUF], m.gIBSUF);
  Ler_gIBSMun(g[gIBSMun], m.gIBSMun);
  Ler_gCBS(g[gCBS], m.gCBS);
  Ler_gTribRegular(g[gTribRegular], m.gTribRegular);
  Ler_gTribCompraGov(g[gTribCompraGov], m.gTribCompraGov);
  Ler_gRedBC(g[gRedBC], m.gRedBC);
}

// The state, municipal and CBS readers follow one pattern: the rate and amount through their own
// table, then Ler_Shares for the three nested groups they have in common.
void TDFeRTCXmlReader::Ler_gIBSUF(grupo::TNo n, TgIBSUFValores& m) {
  if (!n) return;
  grupo::LerNo(n, tables::kgIBSUF, m);
  Ler_Shares(n, m.gDif, m.gDevTrib, m.gRed);
}

void TDFeRTCXmlReader::Ler_gIBSMun(grupo::TNo n, TgIBSMunValores& m) {
  if (!n) return;
  grupo::LerNo(n, tables::kgIBSMun, m);
  Ler_Shares(n, m.gDif, m.gDevTrib, m.gRed);
}

void TDFeRTCXmlReader::Ler_gCBS(grupo::TNo n, TgCBSValores& m) {
  if (!n) return;
  grupo::LerNo(n, tables::kgCBS, m);
  Ler_Shares(n, m.gDif, m.gDevTrib, m.gRed);
  // Only the CBS group has this extra child, so it is read here and not in Ler_Shares.
  Ler_gALCZFMCBS(grupo::FilhoDoNo(n, "gALCZFMCBS"), m.gALCZFMCBS);
}

// Takes the three target structs separately because the state, municipal and CBS values are
// different types with no common one to pass. The callers have already tested n for null.
void TDFeRTCXmlReader::Ler_Shares(grupo::TNo n, TgDif& dif, TgDevTrib& dev, TgRed& red) {
  Ler_gDif(grupo::FilhoDoNo(n, "gDif"), dif);
  Ler_gDevTrib(grupo::FilhoDoNo(n, "gDevTrib"), dev);
  Ler_gRed(grupo::FilhoDoNo(n, "gRed"), red);
}

void TDFeRTCXmlReader::Ler_gDif(grupo::TNo n, TgDif& m) {
  if (n) grupo::LerNo(n, tables::kgDif, m);
}

void TDFeRTCXmlReader::Ler_gDevTrib(grupo::TNo n, TgDevTrib& m) {
  if (n) grupo::LerNo(n, tables::kgDevTrib, m);
}

void TDFeRTCXmlReader::Ler_gRed(grupo::TNo n, TgRed& m) {
  if (n) grupo::LerNo(n, tables::kgRed, m);
}

void TDFeRTCXmlReader::Ler_gALCZFMCBS(grupo::TNo n, TgALCZFMCBS& m) {
  if (n) grupo::LerNo(n, tables::kgALCZFMCBS, m);
}

void TDFeRTCXmlReader::Ler_gTribRegular(grupo::TNo n, TgTribRegular& m) {
  if (n) grupo::LerNo(n, tables::kgTribRegular, m);
}

void TDFeRTCXmlReader::Ler_gTribCompraGov(grupo::TNo n, TgTribCompraGov& m) {
  if (n) grupo::LerNo(n, tables::kgTribCompraGov, m);
}

void TDFeRTCXmlReader::Ler_gRedBC(grupo::TNo n, TgRedBC& m) {
  if (n) grupo::LerNo(n, tables::kgRedBC, m);
}

// Reads the four middle groups by hand and takes only the totals from the table.
void TDFeRTCXmlReader::Ler_gIBSCBSMono(const XNode* n, TgIBSCBSMono& m) {
  if (!n) return;
  Ler_gIBSMonoAdRem(n->Childrens().Find("gIBSMonoAdRem"), m.gIBSMonoAdRem);
  Ler_gIBSMonoAdValorem(n->Childrens().Find("gIBSMonoAdValorem"), m.gIBSMonoAdValorem);
  Ler_gCBSMonoAdRem(n->Childrens().Find("gCBSMonoAdRem"), m.gCBSMonoAdRem);
  Ler_gCBSMonoAdValorem(n->Childrens().Find("gCBSMonoAdValorem"), m.gCBSMonoAdValorem);
  // The first four entries of kgIBSCBSMono are the groups read just above, so subspan(4) leaves
  // vTotIBSMonoItem and vTotCBSMonoItem. A group added to the table would need this offset changed
  // with it.
  grupo::Ler(n, tables::kgIBSCBSMono.subspan(4), m);  // the item's totals
}

// Each form of a tax: its standard, retention, retained-before and biofuel groups.
template <class G, class P, class R, class T, class B>
void TDFeRTCXmlReader::Ler_FormaMono(const XNode* n, G& m, P padrao, R reten, T ret, B bio) {
  // The four callers pass their node on unchecked, so this is their test for a missing group. The
  // member pointers carry the readers whose structs match the members of G, which lets one body
  // serve both taxes and both ways of charging.
  if (!n) return;
  (this->*padrao)(n->Childrens().Find("gMonoPadrao"), m.gMonoPadrao);
  (this->*reten)(n->Childrens().Find("gMonoReten"), m.gMonoReten);
  (this->*ret)(n->Childrens().Find("gMonoRet"), m.gMonoRet);
  (this->*bio)(n->Childrens().Find("gpBioDiferenca"), m.gpBioDiferenca);
}

// Per quantity and per value differ only in the first two readers; the retained-before and biofuel
// readers of IBS are the same for both.
void TDFeRTCXmlReader::Ler_gIBSMonoAdRem(const XNode* n, TgIBSMonoAdRem& m) {
  Ler_FormaMono(n, m, &TDFeRTCXmlReader::Ler_gMonoPadraoIBSQtde, &TDFeRTCXmlReader::Ler_gMonoRetenIBSQtde, &TDFeRTCXmlReader::Ler_gMonoRetIBS,
                &TDFeRTCXmlReader::Ler_gpBioDiferencaIBS);
}

void TDFeRTCXmlReader::Ler_gIBSMonoAdValorem(const XNode* n, TgIBSMonoAdValorem& m) {
  Ler_FormaMono(n, m, &TDFeRTCXmlReader::Ler_gMonoPadraoIBSAliq, &TDFeRTCXmlReader::Ler_gMonoRetenIBSAliq, &TDFeRTCXmlReader::Ler_gMonoRetIBS,
                &TDFeRTCXmlReader::Ler_gpBioDiferencaIBS);
}

// Follows the IBS pair with the CBS readers, since the CBS groups have structs and tags of their
// own.
void TDFeRTCXmlReader::Ler_gCBSMonoAdRem(const XNode* n, TgCBSMonoAdRem& m) {
  Ler_FormaMono(n, m, &TDFeRTCXmlReader::Ler_gMonoPadraoCBSQtde, &TDFeRTCXmlReader::Ler_gMonoRetenCBSQtde, &TDFeRTCXmlReader::Ler_gMonoRetCBS,
                &TDFeRTCXmlReader::Ler_gpBioDiferencaCBS);
}

void TDFeRTCXmlReader::Ler_gCBSMonoAdValorem(const XNode* n, TgCBSMonoAdValorem& m) {
  Ler_FormaMono(n, m, &TDFeRTCXmlReader::Ler_gMonoPadraoCBSAliq, &TDFeRTCXmlReader::Ler_gMonoRetenCBSAliq, &TDFeRTCXmlReader::Ler_gMonoRetCBS,
                &TDFeRTCXmlReader::Ler_gpBioDiferencaCBS);
}

void TDFeRTCXmlReader::Ler_gMonoPadraoIBSQtde(const XNode* n, TgMonoPadraoIBSQtde& m) {
  if (n) grupo::Ler(n, tables::kgMonoPadraoIBSQtde, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetenIBSQtde(const XNode* n, TgMonoRetenIBSQtde& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetenIBSQtde, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetIBS(const XNode* n, TgMonoRetIBS& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetIBS, m);
}

void TDFeRTCXmlReader::Ler_gpBioDiferencaIBS(const XNode* n, TgpBioDiferencaIBS& m) {
  if (n) grupo::Ler(n, tables::kgpBioDiferencaIBS, m);
}

void TDFeRTCXmlReader::Ler_gMonoPadraoIBSAliq(const XNode* n, TgMonoPadraoIBSAliq& m) {
  if (n) grupo::Ler(n, tables::kgMonoPadraoIBSAliq, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetenIBSAliq(const XNode* n, TgMonoRetenIBSAliq& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetenIBSAliq, m);
}

void TDFeRTCXmlReader::Ler_gMonoPadraoCBSQtde(const XNode* n, TgMonoPadraoCBSQtde& m) {
  if (n) grupo::Ler(n, tables::kgMonoPadraoCBSQtde, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetenCBSQtde(const XNode* n, TgMonoRetenCBSQtde& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetenCBSQtde, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetCBS(const XNode* n, TgMonoRetCBS& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetCBS, m);
}

void TDFeRTCXmlReader::Ler_gpBioDiferencaCBS(const XNode* n, TgpBioDiferencaCBS& m) {
  if (n) grupo::Ler(n, tables::kgpBioDiferencaCBS, m);
}

void TDFeRTCXmlReader::Ler_gMonoPadraoCBSAliq(const XNode* n, TgMonoPadraoCBSAliq& m) {
  if (n) grupo::Ler(n, tables::kgMonoPadraoCBSAliq, m);
}

void TDFeRTCXmlReader::Ler_gMonoRetenCBSAliq(const XNode* n, TgMonoRetenCBSAliq& m) {
  if (n) grupo::Ler(n, tables::kgMonoRetenCBSAliq, m);
}

void TDFeRTCXmlReader::Ler_gEstornoCred(const XNode* n, TgEstornoCred& m) {
  if (n) grupo::Ler(n, tables::kgEstornoCred, m);
}

// The totals' reversal has no date of the loss.
void TDFeRTCXmlReader::Ler_gEstornoCredTot(const XNode* n, TgEstornoCred& m) {
  // first(2) keeps vIBSEstCred and vCBSEstCred and leaves out dPerda, the third entry, so the
  // table's order matters here.
  if (n) grupo::Ler(n, tables::kgEstornoCred.first(2), m);
}

// Runs the four tables over the same node, as they all describe direct children of the group. The
// rate per unit is then read again by its older tag, but only when pISEspec is absent, so a
// document with the published tag keeps the value the table gave.
void TDFeRTCXmlReader::Ler_ISel(const XNode* n, TgIS& m) {
  if (!n) return;
  for (auto campos : {tables::kISCabeca, tables::kISAliquotas, tables::kISUnidade, tables::kISValor})
    grupo::Ler(n, campos, m);
  // The published name is pISEspec; older documents call it adRemIS.
  if (!n->Childrens().Find("pISEspec")) m.adRemIS = Dec(n, "adRemIS");
}

// Reads the totals of the whole document, which reuse tags of the item groups, such as gIBSCBS's
// gCBS, with different structs and tables.
void TDFeRTCXmlReader::Ler_IBSCBSTot(const XNode* n, TIBSCBSTot& m) {
  if (!n) return;
  grupo::Ler(n, tables::kIBSCBSTotBase, m);
  Ler_gIBSTot(n->Childrens().Find("gIBS"), m.gIBS);
  Ler_gCBSTot(n->Childrens().Find("gCBS"), m.gCBS);
  Ler_gTribSNTot(n->Childrens().Find("gTribSN"), m.gTribSN);
  Ler_gMonoTot(n->Childrens().Find("gMono"), m.gMono);
  Ler_gEstornoCredTot(n->Childrens().Find("gEstornoCred"), m.gEstornoCred);
}

// The tags gIBSUF and gIBSMun go to members named with Tot. The total and the presumed credits are
// direct children of the same node, kept in two tables.
void TDFeRTCXmlReader::Ler_gIBSTot(const XNode* n, TgIBS& m) {
  if (!n) return;
  Ler_gIBSUFTot(n->Childrens().Find("gIBSUF"), m.gIBSUFTot);
  Ler_gIBSMunTot(n->Childrens().Find("gIBSMun"), m.gIBSMunTot);
  grupo::Ler(n, tables::kgIBSTotValor, m);
  grupo::Ler(n, tables::kgIBSCredPresTot, m);
}

void TDFeRTCXmlReader::Ler_gIBSUFTot(const XNode* n, TgIBSUFTot& m) {
  if (n) grupo::Ler(n, tables::kgIBSUFTot, m);
}

void TDFeRTCXmlReader::Ler_gIBSMunTot(const XNode* n, TgIBSMunTot& m) {
  if (n) grupo::Ler(n, tables::kgIBSMunTot, m);
}

void TDFeRTCXmlReader::Ler_gCBSTot(const XNode* n, TgCBS& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCBSTot, m);
  grupo::Ler(n, tables::kgCBSCredPresTot, m);
}

void TDFeRTCXmlReader::Ler_gTribSNTot(const XNode* n, TgTribSN& m) {
  if (n) grupo::Ler(n, tables::kgTribSNTot, m);
}

void TDFeRTCXmlReader::Ler_gMonoTot(const XNode* n, TgMono& m) {
  if (n) grupo::Ler(n, tables::kgMonoTot, m);
}

void TDFeRTCXmlReader::Ler_ISTot(const XNode* n, TISTot& m) {
  if (n) grupo::Ler(n, tables::kISTot, m);
}

void TDFeRTCXmlReader::Ler_gCompraGov(const XNode* n, TgCompraGov& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCompraGov, m);
  // The list is emptied before the references are appended, so reading the same group twice does
  // not double them.
  m.refDFeAnt.Clear();
  for (const XNode* r : n->Childrens().FindAll("refDFeAnt")) m.refDFeAnt.New().refDFeChave = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_gCompraGovReduzido(const XNode* n, TgCompraGovReduzido& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCompraGovReduzido, m);
  m.refDFe.Clear();
  // The element is refDFeAnt as in the full form, but here the model's list is refDFe and the
  // item's field is refDFeAnt.
  for (const XNode* r : n->Childrens().FindAll("refDFeAnt")) m.refDFe.New().refDFeAnt = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_gPagAntecipadoIde(const XNode* n, TgPagAntecipado& m) {
  if (!n) return;
  // Appends one entry per key to whatever refNFe already holds; the list is not cleared here.
  for (const XNode* r : n->Childrens().FindAll("chDFePagAnt")) m.refNFe.New().refDFEChave = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_pgtoVinc(const XNode* n, TpgtoVinc& m) {
  if (!n) return;
  auto list = n->Childrens().FindAll("pgto");
  // The second tag is tried only when the first finds nothing: with two pgto and one gPgto, the
  // two pgto are read.
  if (list.empty()) list = n->Childrens().FindAll("gPgto");
  for (const XNode* p : list) Ler_pgto(p, m.pgto);
}

void TDFeRTCXmlReader::Ler_pgto(const XNode* n, TpgtoCollection& m) {
  // The item is created before anything is read, so a payment with no usable content still takes
  // its place in the list.
  auto& item = m.New();
  long long v = 0;
  auto a = Attr(n, "nPag");
  // A missing attribute and one that is no whole number both give 0.
  item.nPag = (a && tx::LerInteiro(*a, v)) ? static_cast<int>(v) : 0;
  auto id = Attr(n, "idTransacao");
  item.idTransacao = id ? *id : "";
  grupo::Ler(n, tables::kPgto, item);
}

void TDFeRTCXmlReader::Ler_gPagAntecipadoProd(const XNode* n, TgPagAntecipadoProd& m) {
  if (!n) return;
  // Its children in any namespace.
  auto texto = [&](std::string_view nome) {
    // Searches in any namespace, which Str does not do, and that is why the fields here are not
    // read with Str and Int.
    const XNode* c = n->Childrens().FindAnyNs(nome);
    return c ? tx::TrimFisc(c->Content()) : std::string();
  };
  m.chDFePagAnt = texto("chDFePagAnt");
  long long v = 0;
  m.nItemPagAnt = tx::LerInteiro(texto("nItemPagAnt"), v) ? static_cast<int>(v) : 0;
}

// Field by field without a table: the key keeps its text, the item number goes through Int and is
// 0 when unreadable.
void TDFeRTCXmlReader::Ler_DFeReferenciado(const XNode* n, TDFeReferenciado& m) {
  if (!n) return;
  m.chaveAcesso = Str(n, "chaveAcesso");
  m.nItem = Int(n, "nItem");
}

void TDFeRTCXmlReader::Ler_gIBSCBSSemProcJur(const XNode* n, TgIBSCBSSemProcJud& m) {
  if (!n) return;
  m.vBC = Dec(n, "vBC");
  m.vIBSUF = Dec(n, "vIBSUF");
  m.vIBSMun = Dec(n, "vIBSMun");
  m.vCBS = Dec(n, "vCBS");
}

// One call reads one reference element and appends one item, so the caller has to go over the
// repeated elements itself.
void TDFeRTCXmlReader::Ler_DFeReferenciadoLista(const XNode* n, TDFeReferenciadoCollection& m) {
  if (!n) return;
  auto& item = m.New();
  grupo::Ler(n, tables::kDFeReferenciadoChave, item);
  grupo::Ler(n, tables::kDFeReferenciadoItem, item);
}

}  // namespace quinvo::nfe
