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

std::string TDFeRTCXmlReader::Str(const XNode* n, std::string_view name) {
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  return c ? tx::TrimFisc(c->Content()) : std::string();
}
namespace {

// The trimmed text of an element holding one plain-ASCII text, read in
// place; false for anything else (the callers then read it in full).
bool AsciiText(const XNode* c, std::string_view& out) {
  const xmlNode* e = c ? c->XmlNode() : nullptr;
  const xmlNode* t = e ? e->children : nullptr;
  if (!t || t->next || t->type != XML_TEXT_NODE || !t->content) return false;
  std::string_view s(reinterpret_cast<const char*>(t->content));
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  out = s;
  return true;
}

}  // namespace

int TDFeRTCXmlReader::Int(const XNode* n, std::string_view name) {
  long long v = 0;
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  std::string_view s;
  bool ok = AsciiText(c, s) ? tx::LerInteiro(s, v) : tx::LerInteiro(Str(n, name), v);
  return ok ? static_cast<int>(v) : 0;
}
double TDFeRTCXmlReader::Dec(const XNode* n, std::string_view name) {
  double v = 0;
  const XNode* c = n ? n->Childrens().Find(name) : nullptr;
  if (!c) return 0;
  std::string_view s;
  bool ok = AsciiText(c, s) ? tx::LerNumero(s, v) : tx::LerNumero(Str(n, name), v);
  return ok ? v : 0;
}
TDateTime TDFeRTCXmlReader::Dat(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  return s.empty() ? TDateTime{} : dfe::DateOf(tx::TextoParaDataHora(s));
}
TDateTime TDFeRTCXmlReader::DatHor(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  return s.empty() ? TDateTime{} : tx::TextoParaDataHora(s);
}
TDateTime TDFeRTCXmlReader::Hor(const XNode* n, std::string_view name) {
  std::string s = Str(n, name);
  if (s.empty()) return TDateTime{};
  return tx::TextoParaDataHoraFormato(s, "hh:nn:ss");
}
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
  if (!s.empty()) d = tx::TextoParaDataHoraFormato(s + "-01", "yyyy-mm-dd");
}
}  // namespace

void TDFeRTCXmlReader::Ler_IBSCBS(const XNode* n, TIBSCBS& m) {
  if (!n) return;
  grupo::Ler(n, tables::kIBSCBSCabeca, m);
  Ler_gIBSCBS(grupo::FilhoDoNo(grupo::No(n), "gIBSCBS"), m.gIBSCBS);
  if (const XNode* g = n->Childrens().Find("gTribSN")) {
    if (const XNode* s = g->Childrens().Find("gIBSSN")) grupo::Ler(s, tables::kgIBSSN, m.gTribSN.gIBSSN);
    if (const XNode* s = g->Childrens().Find("gCBSSN")) grupo::Ler(s, tables::kgCBSSN, m.gTribSN.gCBSSN);
  }
  Ler_gIBSCBSMono(n->Childrens().Find("gIBSCBSMono"), m.gIBSCBSMono);
  if (const XNode* g = n->Childrens().Find("gTransfCred")) {
    LerCompet(g, m.gTransfCred.competApur);
    grupo::Ler(g, tables::kgTransfCred, m.gTransfCred);
  }
  if (const XNode* g = n->Childrens().Find("gAjusteCompet")) {
    LerCompet(g, m.gAjusteCompet.competApur);
    grupo::Ler(g, tables::kgAjusteCompet, m.gAjusteCompet);
  }
  Ler_gEstornoCred(n->Childrens().Find("gEstornoCred"), m.gEstornoCred, true);
  if (const XNode* g = n->Childrens().Find("gCredPresOper")) {
    auto& c = m.gCredPresOper;
    grupo::Ler(g, tables::kgCredPresOper, c);
    if (const XNode* x = g->Childrens().Find("xDecPag")) c.xDecPag = x->Content();
    else c.xDecPag.clear();
    if (const XNode* p = g->Childrens().Find("gIBSCredPres")) grupo::Ler(p, tables::kgIBSCBSCredPres, c.gIBSCredPres);
    if (const XNode* p = g->Childrens().Find("gCBSCredPres")) grupo::Ler(p, tables::kgIBSCBSCredPres, c.gCBSCredPres);
  }
  if (const XNode* g = n->Childrens().Find("gCredPresIBSZFM")) {
    LerCompet(g, m.gCredPresIBSZFM.competApur);
    grupo::Ler(g, tables::kgCredPresIBSZFM, m.gCredPresIBSZFM);
  }
}

// The group and its own are read through their tables only: they are looked
// for among the tree's nodes, without wrappers.
void TDFeRTCXmlReader::Ler_gIBSCBS(grupo::TNo n, TgIBSCBS& m) {
  if (!n) return;
  grupo::LerNo(n, tables::kgIBSCBSValores, m);
  enum { gIBSUF, gIBSMun, gCBS, gTribRegular, gTribCompraGov, gRedBC, gTotal };
  static const char* const kNomes[gTotal] = {"gIBSUF", "gIBSMun", "gCBS", "gTribRegular", "gTribCompraGov", "gRedBC"};
  grupo::TNo g[gTotal];
  grupo::FilhosDoNo(n, kNomes, g);
  if (g[gIBSUF]) {
    grupo::LerNo(g[gIBSUF], tables::kgIBSUF, m.gIBSUF);
    Ler_Shares(g[gIBSUF], m.gIBSUF.gDif, m.gIBSUF.gDevTrib, m.gIBSUF.gRed);
  }
  if (g[gIBSMun]) {
    grupo::LerNo(g[gIBSMun], tables::kgIBSMun, m.gIBSMun);
    Ler_Shares(g[gIBSMun], m.gIBSMun.gDif, m.gIBSMun.gDevTrib, m.gIBSMun.gRed);
  }
  if (g[gCBS]) {
    grupo::LerNo(g[gCBS], tables::kgCBS, m.gCBS);
    Ler_Shares(g[gCBS], m.gCBS.gDif, m.gCBS.gDevTrib, m.gCBS.gRed);
    grupo::LerFilhoDoNo(g[gCBS], "gALCZFMCBS", tables::kgALCZFMCBS, m.gCBS.gALCZFMCBS);
  }
  if (g[gTribRegular]) grupo::LerNo(g[gTribRegular], tables::kgTribRegular, m.gTribRegular);
  if (g[gTribCompraGov]) grupo::LerNo(g[gTribCompraGov], tables::kgTribCompraGov, m.gTribCompraGov);
  if (g[gRedBC]) grupo::LerNo(g[gRedBC], tables::kgRedBC, m.gRedBC);
}

void TDFeRTCXmlReader::Ler_Shares(grupo::TNo n, TgDif& dif, TgDevTrib& dev, TgRed& red) {
  grupo::LerFilhoDoNo(n, "gDif", tables::kgDif, dif);
  grupo::LerFilhoDoNo(n, "gDevTrib", tables::kgDevTrib, dev);
  grupo::LerFilhoDoNo(n, "gRed", tables::kgRed, red);
}

void TDFeRTCXmlReader::Ler_gIBSCBSMono(const XNode* n, TgIBSCBSMono& m) {
  if (n) grupo::Ler(n, tables::kgIBSCBSMono, m);
}

void TDFeRTCXmlReader::Ler_gEstornoCred(const XNode* n, TgEstornoCred& m, bool item) {
  if (!n) return;
  grupo::Ler(n, item ? tables::kgEstornoCred : tables::kgEstornoCred.first(2), m);
}

void TDFeRTCXmlReader::Ler_ISel(const XNode* n, TgIS& m) {
  if (!n) return;
  for (auto campos : {tables::kISCabeca, tables::kISAliquotas, tables::kISUnidade, tables::kISValor})
    grupo::Ler(n, campos, m);
  // The published name is pISEspec; older documents call it adRemIS.
  if (!n->Childrens().Find("pISEspec")) m.adRemIS = Dec(n, "adRemIS");
}

void TDFeRTCXmlReader::Ler_IBSCBSTot(const XNode* n, TIBSCBSTot& m) {
  if (!n) return;
  grupo::Ler(n, tables::kIBSCBSTotBase, m);
  if (const XNode* g = n->Childrens().Find("gIBS")) {
    if (const XNode* u = g->Childrens().Find("gIBSUF")) grupo::Ler(u, tables::kgIBSUFTot, m.gIBS.gIBSUFTot);
    if (const XNode* u = g->Childrens().Find("gIBSMun")) grupo::Ler(u, tables::kgIBSMunTot, m.gIBS.gIBSMunTot);
    grupo::Ler(g, tables::kgIBSTotValor, m.gIBS);
    grupo::Ler(g, tables::kgIBSCredPresTot, m.gIBS);
  }
  if (const XNode* g = n->Childrens().Find("gCBS")) {
    grupo::Ler(g, tables::kgCBSTot, m.gCBS);
    grupo::Ler(g, tables::kgCBSCredPresTot, m.gCBS);
  }
  if (const XNode* g = n->Childrens().Find("gTribSN")) grupo::Ler(g, tables::kgTribSNTot, m.gTribSN);
  if (const XNode* g = n->Childrens().Find("gMono")) grupo::Ler(g, tables::kgMonoTot, m.gMono);
  Ler_gEstornoCred(n->Childrens().Find("gEstornoCred"), m.gEstornoCred, false);
}

void TDFeRTCXmlReader::Ler_ISTot(const XNode* n, TISTot& m) {
  if (n) grupo::Ler(n, tables::kISTot, m);
}

void TDFeRTCXmlReader::Ler_gCompraGov(const XNode* n, TgCompraGov& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCompraGov, m);
  m.refDFeAnt.Clear();
  for (const XNode* r : n->Childrens().FindAll("refDFeAnt")) m.refDFeAnt.New().refDFeChave = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_gCompraGovReduzido(const XNode* n, TgCompraGovReduzido& m) {
  if (!n) return;
  grupo::Ler(n, tables::kgCompraGovReduzido, m);
  m.refDFe.Clear();
  for (const XNode* r : n->Childrens().FindAll("refDFeAnt")) m.refDFe.New().refDFeAnt = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_gPagAntecipadoIde(const XNode* n, TgPagAntecipado& m) {
  if (!n) return;
  for (const XNode* r : n->Childrens().FindAll("chDFePagAnt")) m.refNFe.New().refDFEChave = tx::TrimFisc(r->Content());
}

void TDFeRTCXmlReader::Ler_pgtoVinc(const XNode* n, TpgtoVinc& m) {
  if (!n) return;
  auto list = n->Childrens().FindAll("pgto");
  if (list.empty()) list = n->Childrens().FindAll("gPgto");
  for (const XNode* p : list) {
    auto& item = m.pgto.New();
    long long v = 0;
    auto a = Attr(p, "nPag");
    item.nPag = (a && tx::LerInteiro(*a, v)) ? static_cast<int>(v) : 0;
    auto id = Attr(p, "idTransacao");
    item.idTransacao = id ? *id : "";
    grupo::Ler(p, tables::kPgto, item);
  }
}

void TDFeRTCXmlReader::Ler_DFeReferenciadoLista(const XNode* n, TDFeReferenciadoCollection& m) {
  if (!n) return;
  auto& item = m.New();
  grupo::Ler(n, tables::kDFeReferenciadoChave, item);
  grupo::Ler(n, tables::kDFeReferenciadoItem, item);
}

}  // namespace quinvo::nfe
