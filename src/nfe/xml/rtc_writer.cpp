/*
 * Builds the XML elements of the IBS, CBS and IS tax groups for several models of fiscal document,
 * from one item up to the totals. A typical method creates its element, lets grupo::Escrever fill
 * it from a run of a field table, and appends child groups between runs so that the fields keep
 * their order; a null result means there is nothing to write. Some state passes between calls: the
 * government purchase methods set pRedutor and tpEnteGov, which the items read, and Gerar_IBSCBS
 * sets pGerarGrupoIBSCBSTot, which the totals read. A document therefore needs its purchase
 * written first, then its items, then its totals.
 */
#include "nfe/xml/rtc_writer.h"
#include "nfe/xml/rtc_tables.h"

#include <algorithm>
#include <initializer_list>

#include "dfe/base/access_key.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/xml/writer_parts.h"

namespace quinvo::nfe {

namespace {

// True when the clean-up (accents, blank runs, line breaks, trim) leaves the
// trimmed text as it is.
bool TextoJaLimpo(std::string_view s) {
  // Starting from zero lets a single leading blank pass, because only a blank that follows another
  // blank is refused. "A B" is accepted and "A  B" is not; an empty text is accepted.
  char anterior = 0;
  for (char c : s) {
    // Bytes of accented UTF-8 letters fail here whether char is signed or not: as negative values
    // they are below 0x20, as unsigned ones above 0x7E. Tabs and line breaks fail the first test.
    if (c < 0x20 || c > 0x7E) return false;
    if (c == ' ' && anterior == ' ') return false;
    anterior = c;
  }
  return true;
}

}  // namespace

std::unique_ptr<dfe::TFiscXmlWriterOptions> TDFeRTCXmlWriter::CreateOptions() const {
  return std::make_unique<dfe::TFiscXmlWriterOptions>();
}

// Answers whether a value still has to go through the text clean-up. Only the text types are
// scanned, so a value that is already plain ASCII with single blanks is spared the work.
bool TDFeRTCXmlWriter::TratarTexto(TFiscTipoCampo Tipo, const dfe::TFiscVariant& valor) const {
  switch (Tipo) {
    case dfe::tcStr:
    case dfe::tcEsp:
    case dfe::tcNumStr:
      // When the variant holds a string it is scanned in place; AsString is asked for only when
      // there is no such string, for example when a number is given to a text field.
      if (const std::string* t = valor.Texto()) return !TextoJaLimpo(*t);
      return !TextoJaLimpo(valor.AsString());
    case dfe::tcStrOrig:
      // This type is not scanned first: the answer is true whatever the text holds.
      return true;
    default:  // numbers, dates, times and booleans
      return false;
  }
}

namespace {

// Two overloads give the retained-before amount one name, because the field is called differently
// in each tax and Tributa has to serve both.
double Retido(const TgMonoRetIBS& g) { return g.vIBSMonoRet; }
double Retido(const TgMonoRetCBS& g) { return g.vCBSMonoRet; }

using namespace quinvo::dfe;
using writer_parts::kMaxOcorr;

// Default payment declaration for a presumed credit. Gerar_gCredPresOper puts it in xDecPag when
// the caller left that field empty, and passes 521 and 529 as the length limits there, so a change
// of wording must be checked against them.
const char kDeclaracaoCredPres[] =
    "Declaro, para fins de apropriacao do credito presumido solicitado, relativo a operacao registrada no documento "
    "fiscal eletronico: I - ja ter efetuado o pagamento integral do valor da operacao ao fornecedor, nos termos do "
    "art. 126, paragrafo 5o, II, da Lei Complementar no 214, de 16 de janeiro de 2025; II - estar ciente de que a "
    "prestacao de declaracao falsa sujeita-me as penalidades administrativas e sancoes penais previstas na "
    "legislacao, sem prejuizo do estorno do credito indevidamente apropriado com os acrescimos legais.";

// Year and month of an assessment period: "2026-03".
std::string AnoMes(TDateTime d) { return IsZeroDate(d) ? "" : texto::FormatarDataHora(d, "yyyy-mm"); }

// Whether a form of a tax in gIBSCBSMono taxes: its standard, retention or
// retained-before amount is above zero; the biofuel group does not count.
template <class F>
bool Tributa(const F& forma) {
  // The form is told apart at compile time: one that has qBCMono is charged per quantity, any
  // other is read through vBCMono. The test works because F is a template parameter; with a fixed
  // type a missing field would be a compile error instead of false.
  if constexpr (requires { forma.gMonoPadrao.qBCMono; })
    return forma.gMonoPadrao.qBCMono > 0 || forma.gMonoReten.qBCMonoReten > 0 || Retido(forma.gMonoRet) > 0;
  else
    return forma.gMonoPadrao.vBCMono > 0 || forma.gMonoReten.vBCMonoReten > 0 || Retido(forma.gMonoRet) > 0;
}

// gEstornoCred of an item or of the totals: the amounts to reverse.
XNodePtr EstornoCred(TDFeRTCXmlWriter& w, const TgEstornoCred& g) {
  // Takes the first two fields of the table, the amounts, and leaves out dPerda, which
  // Gerar_gEstornoCred adds for an item when the model calls for it. The totals use this part
  // alone.
  auto e = w.CreateElement("gEstornoCred");
  grupo::Escrever(w, e.get(), tables::kgEstornoCred.first(2), g);
  return e;
}

// True when CST is one of the listed codes; the model methods below use it to state which codes
// carry the main group.
bool Um(TCSTIBSCBS CST, std::initializer_list<TCSTIBSCBS> lista) { return std::ranges::find(lista, CST) != lista.end(); }

}  // namespace

// Writes the whole IBSCBS of an item: the codes, the main sub-group for the model, then the
// optional groups in their order. The parameter is not const because Gerar_gCredPresOper may fill
// in the declaration text of the item.
XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBS(TIBSCBS& IBSCBS) {
  // Without both a CST and a classification the item has no group at all, and it does not switch
  // on the totals either.
  if (IBSCBS.CST == cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  // Gerar_IBSCBSTot and Gerar_gTribSNTot return null until this is set, so at least one item must
  // pass here before the totals are asked for.
  pGerarGrupoIBSCBSTot = true;
  auto e = CreateElement("IBSCBS");
  grupo::Escrever(*this, e.get(), tables::kIBSCBSCabeca.first(2), IBSCBS);
  // indDoacao is the third field of the table and is written only when the answer is yes; for
  // mdfNFeABI it is left out even then.
  if (IBSCBS.indDoacao == tieSim && ModelosDFe != mdfNFeABI)
    grupo::Escrever(*this, e.get(), tables::kIBSCBSCabeca.subspan(2, 1), IBSCBS);
  // The main sub-group, by the family of the model.
  switch (ModelosDFe) {
    // There is no default: a model not listed gets no main sub-group. The called method can also
    // return null, when the CST of the item does not carry amounts in that model.
    case mdfBPe: case mdfBPeTM: case mdfBPeTA: e->AppendChild(Gerar_IBSCBSBPe(IBSCBS)); break;
    case mdfCTe: case mdfCTeOS: case mdfCTeSimp: case mdfGTVe: e->AppendChild(Gerar_IBSCBSCTe(IBSCBS)); break;
    case mdfNF3e: e->AppendChild(Gerar_IBSCBSNF3e(IBSCBS)); break;
    case mdfNFAg: e->AppendChild(Gerar_IBSCBSNFAg(IBSCBS)); break;
    case mdfNFCom: e->AppendChild(Gerar_IBSCBSNFCom(IBSCBS)); break;
    case mdfNFe: case mdfNFCe: e->AppendChild(Gerar_IBSCBSNFe(IBSCBS)); break;
    case mdfNFeABI: e->AppendChild(Gerar_IBSCBSNFeABI(IBSCBS)); break;
    case mdfNFGas: e->AppendChild(Gerar_IBSCBSNFGas(IBSCBS)); break;
  }
  switch (ModelosDFe) {
    // These four models do not take gTribSN in an item. For the others Gerar_gTribSN still
    // decides, by its own two switches, whether there is anything to write.
    case mdfNF3e: case mdfNFAg: case mdfNFeABI: case mdfNFGas: break;
    default: e->AppendChild(Gerar_gTribSN(IBSCBS.gTribSN));
  }
  const auto& est = IBSCBS.gEstornoCred;
  // One amount above zero is enough. A debit note for stock loss gets the group even with both
  // amounts at zero, since it also carries the date field dPerda.
  if (est.vIBSEstCred > 0 || est.vCBSEstCred > 0 || (IsNFe() && tpNFDebito == tdPerdaEmEstoque))
    e->AppendChild(Gerar_gEstornoCred(est));
  if (IsNFe()) {
    // The two presumed credits exclude each other, and the one of the operation wins: when
    // cCredPres is filled, gCredPresIBSZFM is not looked at.
    if (IBSCBS.gCredPresOper.cCredPres != cpNenhum)
      e->AppendChild(Gerar_gCredPresOper(IBSCBS.gCredPresOper));
    else if (IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != tcpNenhum)
      e->AppendChild(Gerar_gCredPresIBSZFM(IBSCBS.gCredPresIBSZFM));
  }
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSBPe(const TIBSCBS& IBSCBS) {
  // The accepted codes depend on the model: cst222 gives a group for mdfBPe and mdfBPeTA, while
  // for mdfBPeTM only cst200 does.
  const bool sim = ModelosDFe == mdfBPeTM ? IBSCBS.CST == cst200 : Um(IBSCBS.CST, {cst000, cst200, cst222});
  return sim ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSCTe(const TIBSCBS& IBSCBS) {
  bool sim = false;  // the guide of transported values has none
  // mdfCTeOS accepts cst222 on top of the two codes shared with mdfCTe and mdfCTeSimp. mdfGTVe
  // matches neither branch and stays at false.
  if (ModelosDFe == mdfCTe || ModelosDFe == mdfCTeSimp) sim = Um(IBSCBS.CST, {cst000, cst200});
  else if (ModelosDFe == mdfCTeOS) sim = Um(IBSCBS.CST, {cst000, cst200, cst222});
  return sim ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNF3e(const TIBSCBS& IBSCBS) {
  return Um(IBSCBS.CST, {cst000, cst200, cst510, cst830}) ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFAg(const TIBSCBS& IBSCBS) {
  return IBSCBS.CST == cst000 ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFGas(const TIBSCBS& IBSCBS) {
  return IBSCBS.CST == cst000 ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFCom(const TIBSCBS& IBSCBS) {
  return Um(IBSCBS.CST, {cst000, cst200}) ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFeABI(const TIBSCBS& IBSCBS) {
  // This model has its own list of codes and its own builder, because its gIBSCBS starts with the
  // real-estate amounts.
  return Um(IBSCBS.CST, {cst200, cst220, cst221, cst410, cst820}) ? Gerar_gIBSCBSNFeABI(IBSCBS.gIBSCBS) : nullptr;
}

// Here the CST chooses not only whether there is a group but which one: the ordinary amounts, the
// single-phase tax, a credit transfer or an adjustment of period. For mdfNFCe only cst000, cst200
// and cst620 lead to a group.
XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSNFe(const TIBSCBS& IBSCBS) {
  bool nfce = ModelosDFe == mdfNFCe;
  switch (IBSCBS.CST) {
    case cst000: case cst200: return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
    case cst510: case cst515: case cst550: case cst830:
      return nfce ? nullptr : Gerar_gIBSCBS(IBSCBS.gIBSCBS);
    case cst620: return Gerar_gIBSCBSMono(IBSCBS.gIBSCBSMono);
    case cst800: return nfce ? nullptr : Gerar_gTransfCred(IBSCBS.gTransfCred);
    case cst811: return nfce ? nullptr : Gerar_gAjusteCompet(IBSCBS.gAjusteCompet);
    default: return nullptr;
  }
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBS(const TgIBSCBS& g) {
  // GerargIBSCBS is a switch of the writer; when it is off the item keeps its codes but loses this
  // group.
  if (!GerargIBSCBS) return nullptr;
  auto e = CreateElement("gIBSCBS");
  // The table holds four real-estate amounts, then vBC at index 4 and vIBS at index 5. This writes
  // vBC alone; vIBS has to wait until both shares of the IBS are in place.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.subspan(4, 1), g);
  if (IsNFeOrNFCe()) e->AppendChild(Gerar_gRedBC(g.gRedBC));
  e->AppendChild(Gerar_gIBSUF(g.gIBSUF));
  e->AppendChild(Gerar_gIBSMun(g.gIBSMun));
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.subspan(5, 1), g);
  e->AppendChild(Gerar_gCBS(g.gCBS));
  // The regular taxation group depends on its own code, CSTReg, and not on its amounts.
  if (g.gTribRegular.CSTReg != cstNenhum) e->AppendChild(Gerar_gTribRegular(g.gTribRegular));
  // Both values come from the government purchase written earlier through Gerar_gCompraGov or
  // Gerar_gCompraGovReduzido. If the items were written before it, this group would be decided on
  // stale values.
  if (pRedutor > 0 && tpEnteGov != tcgNenhum) e->AppendChild(Gerar_gTribCompraGov(g.gTribCompraGov));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSNFeABI(const TgIBSCBS& g) {
  auto e = CreateElement("gIBSCBS");
  // The first five fields are the four real-estate amounts and vBC. Unlike in Gerar_gIBSCBS, vIBS,
  // gRedBC and gTribRegular are not written for this model.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSValores.first(5), g);
  e->AppendChild(Gerar_gIBSUF(g.gIBSUF));
  e->AppendChild(Gerar_gIBSMun(g.gIBSMun));
  e->AppendChild(Gerar_gCBS(g.gCBS));
  if (pRedutor > 0 && tpEnteGov != tcgNenhum) e->AppendChild(Gerar_gTribCompraGov(g.gTribCompraGov));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gRedBC(const TgRedBC& g) {
  // Either reduction above zero brings the group, and then both fields go through the table.
  if (!(g.vRedBCIBS > 0 || g.vRedBCCBS > 0)) return nullptr;
  auto e = CreateElement("gRedBC");
  grupo::Escrever(*this, e.get(), tables::kgRedBC, g);
  return e;
}

// Adds the optional groups shared by the IBS of the state, the IBS of the city and the CBS. The
// callers put them between the rate and the amount, so the order of the three tests is the order
// in the XML.
void TDFeRTCXmlWriter::AddShareGroups(XNode* e, const TgDif& dif, const TgDevTrib& dev, const TgRed& red) {
  if (dif.pDif > 0 && ModelosDFe != mdfNFeABI) e->AppendChild(Gerar_gDif(dif));
  if (dev.vDevTrib > 0 && ModelosDFe != mdfNFeABI) e->AppendChild(Gerar_gDevTrib(dev));
  // A government purchase forces gRed: with pRedAliq and pAliqEfet at 0 and pRedutor at 10 the
  // group is still written. With all three at 0 it is left out.
  if (red.pRedAliq > 0 || red.pAliqEfet > 0 || pRedutor > 0) e->AppendChild(Gerar_gRed(red));
}

XNodePtr TDFeRTCXmlWriter::Gerar_gDif(const TgDif& Dif) {
  auto e = CreateElement("gDif");
  grupo::Escrever(*this, e.get(), tables::kgDif, Dif);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gDevTrib(const TgDevTrib& g) {
  auto e = CreateElement("gDevTrib");
  grupo::Escrever(*this, e.get(), tables::kgDevTrib, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gRed(const TgRed& Red) {
  auto e = CreateElement("gRed");
  grupo::Escrever(*this, e.get(), tables::kgRed, Red);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSUF(const TgIBSUFValores& g) {
  auto e = CreateElement("gIBSUF");
  // The table is split after its first field: the rate goes before the share groups and the amount
  // after them. A field added to the table lands after the groups unless this split is moved.
  grupo::Escrever(*this, e.get(), tables::kgIBSUF.first(1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  grupo::Escrever(*this, e.get(), tables::kgIBSUF.subspan(1), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSMun(const TgIBSMunValores& g) {
  auto e = CreateElement("gIBSMun");
  grupo::Escrever(*this, e.get(), tables::kgIBSMun.first(1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  grupo::Escrever(*this, e.get(), tables::kgIBSMun.subspan(1), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBS(const TgCBSValores& g) {
  auto e = CreateElement("gCBS");
  grupo::Escrever(*this, e.get(), tables::kgCBS.first(1), g);
  // The table is cut in three here: pCBS, then indTransicao408 at index 1, then vCBS from index 2.
  // The flag is written only on a yes answer, and its place is before the share groups.
  if (IsNFe() && g.indTransicao408 == tieSim) grupo::Escrever(*this, e.get(), tables::kgCBS.subspan(1, 1), g);
  AddShareGroups(e.get(), g.gDif, g.gDevTrib, g.gRed);
  if (g.gALCZFMCBS.pAliqEfetRegCBS > 0 || g.gALCZFMCBS.vTribRegCBS > 0) e->AppendChild(Gerar_gALCZFMCBS(g.gALCZFMCBS));
  grupo::Escrever(*this, e.get(), tables::kgCBS.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gALCZFMCBS(const TgALCZFMCBS& g) {
  auto e = NewElement("gALCZFMCBS");
  // The first two fields, tpALCZFMCBS and nProcSuframa, exist only for these three models; the
  // others start with the rest of the table.
  if (ModelosDFe == mdfNFe || ModelosDFe == mdfNFeABI || ModelosDFe == mdfNFCe)
    grupo::Escrever(*this, e.get(), tables::kgALCZFMCBS.first(2), g);
  grupo::Escrever(*this, e.get(), tables::kgALCZFMCBS.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribRegular(const TgTribRegular& g) {
  auto e = CreateElement("gTribRegular");
  grupo::Escrever(*this, e.get(), tables::kgTribRegular, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribCompraGov(const TgTribCompraGov& g) {
  auto e = CreateElement("gTribCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgTribCompraGov, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribSN(const TTribSN& g) {
  // The group follows the two writer switches and not the amounts: with one switch on, only that
  // child is written.
  if (!GerargIBSSN && !GerargCBSSN) return nullptr;
  auto e = CreateElement("gTribSN");
  if (GerargIBSSN) e->AppendChild(Gerar_gIBSSN(g.gIBSSN));
  if (GerargCBSSN) e->AppendChild(Gerar_gCBSSN(g.gCBSSN));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSSN(const TgIBSSN& g) {
  auto e = CreateElement("gIBSSN");
  grupo::Escrever(*this, e.get(), tables::kgIBSSN, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBSSN(const TgCBSSN& g) {
  auto e = CreateElement("gCBSSN");
  grupo::Escrever(*this, e.get(), tables::kgCBSSN, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gEstornoCred(const TgEstornoCred& g) {
  auto e = EstornoCred(*this, g);
  // The fields after the two amounts, here dPerda, belong to the item alone; the totals share the
  // rest through EstornoCred.
  if (IsNFe()) grupo::Escrever(*this, e.get(), tables::kgEstornoCred.subspan(2), g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSMono(const TgIBSCBSMono& g) {
  const bool ibsQ = Tributa(g.gIBSMonoAdRem), ibsV = Tributa(g.gIBSMonoAdValorem);
  const bool cbsQ = Tributa(g.gCBSMonoAdRem), cbsV = Tributa(g.gCBSMonoAdValorem);
  // With no taxed form the group is dropped, even if a biofuel difference is filled: qBCBioComb at
  // 50 and the other amounts at 0 gives null.
  if (!ibsQ && !ibsV && !cbsQ && !cbsV) return nullptr;
  auto e = NewElement("gIBSCBSMono");
  // One form of each tax: per quantity, else per value.
  if (ibsQ) e->AppendChild(Gerar_gIBSMonoAdRem(g.gIBSMonoAdRem));
  else if (ibsV) e->AppendChild(Gerar_gIBSMonoAdValorem(g.gIBSMonoAdValorem));
  // The choice for the CBS does not depend on the one for the IBS, so an item may have one tax per
  // quantity and the other per value. If both forms of a tax are filled, the quantity wins and the
  // value form is not written.
  if (cbsQ) e->AppendChild(Gerar_gCBSMonoAdRem(g.gCBSMonoAdRem));
  else if (cbsV) e->AppendChild(Gerar_gCBSMonoAdValorem(g.gCBSMonoAdValorem));
  // The first four entries of the table are the child groups chosen above, so the writer starts
  // after them.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSMono.subspan(4), g);  // the item's totals
  return e;
}

// A group of a form of a tax: its amounts.
template <class G>
XNodePtr TDFeRTCXmlWriter::Gerar_FolhaMono(std::string_view nome, std::span<const grupo::TCampo> campos, const G& g) {
  auto e = NewElement(nome);
  grupo::Escrever(*this, e.get(), campos, g);
  return e;
}

// The element names repeat across the taxes and forms, and the table passed in makes the
// difference. Standard and retention have a table per quantity (Qtde) and one per value (Aliq);
// retained-before and biofuel use one table per tax.
XNodePtr TDFeRTCXmlWriter::Gerar_gMonoPadraoIBSQtde(const TgMonoPadraoIBSQtde& g) { return Gerar_FolhaMono("gMonoPadrao", tables::kgMonoPadraoIBSQtde, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetenIBSQtde(const TgMonoRetenIBSQtde& g) { return Gerar_FolhaMono("gMonoReten", tables::kgMonoRetenIBSQtde, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetIBS(const TgMonoRetIBS& g) { return Gerar_FolhaMono("gMonoRet", tables::kgMonoRetIBS, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gpBioDiferencaIBS(const TgpBioDiferencaIBS& g) { return Gerar_FolhaMono("gpBioDiferenca", tables::kgpBioDiferencaIBS, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoPadraoIBSAliq(const TgMonoPadraoIBSAliq& g) { return Gerar_FolhaMono("gMonoPadrao", tables::kgMonoPadraoIBSAliq, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetenIBSAliq(const TgMonoRetenIBSAliq& g) { return Gerar_FolhaMono("gMonoReten", tables::kgMonoRetenIBSAliq, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoPadraoCBSQtde(const TgMonoPadraoCBSQtde& g) { return Gerar_FolhaMono("gMonoPadrao", tables::kgMonoPadraoCBSQtde, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetenCBSQtde(const TgMonoRetenCBSQtde& g) { return Gerar_FolhaMono("gMonoReten", tables::kgMonoRetenCBSQtde, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetCBS(const TgMonoRetCBS& g) { return Gerar_FolhaMono("gMonoRet", tables::kgMonoRetCBS, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gpBioDiferencaCBS(const TgpBioDiferencaCBS& g) { return Gerar_FolhaMono("gpBioDiferenca", tables::kgpBioDiferencaCBS, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoPadraoCBSAliq(const TgMonoPadraoCBSAliq& g) { return Gerar_FolhaMono("gMonoPadrao", tables::kgMonoPadraoCBSAliq, g); }

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoRetenCBSAliq(const TgMonoRetenCBSAliq& g) { return Gerar_FolhaMono("gMonoReten", tables::kgMonoRetenCBSAliq, g); }

// A form of a tax: each of its groups whose first amount is above zero.
template <class F, class P, class R, class T, class B>
XNodePtr TDFeRTCXmlWriter::Gerar_FormaMono(std::string_view nome, const F& g, double padrao, double reten,
                                           double ret, P gerarPadrao, R gerarReten, T gerarRet, B gerarBio) {
  // The caller passes the three deciding amounts and the writer methods, as the field names and
  // types change with the tax and the form. The biofuel amount has the same name in each of them,
  // so it is read directly.
  auto e = NewElement(nome);
  if (padrao > 0) e->AppendChild((this->*gerarPadrao)(g.gMonoPadrao));
  if (reten > 0) e->AppendChild((this->*gerarReten)(g.gMonoReten));
  if (ret > 0) e->AppendChild((this->*gerarRet)(g.gMonoRet));
  if (g.gpBioDiferenca.qBCBioComb > 0) e->AppendChild((this->*gerarBio)(g.gpBioDiferenca));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSMonoAdRem(const TgIBSMonoAdRem& g) {
  using W = TDFeRTCXmlWriter;
  // The deciding amounts must match the ones Tributa looks at; otherwise Gerar_gIBSCBSMono could
  // choose this form and get an empty element.
  return Gerar_FormaMono("gIBSMonoAdRem", g, g.gMonoPadrao.qBCMono, g.gMonoReten.qBCMonoReten, g.gMonoRet.vIBSMonoRet,
                         &W::Gerar_gMonoPadraoIBSQtde, &W::Gerar_gMonoRetenIBSQtde, &W::Gerar_gMonoRetIBS,
                         &W::Gerar_gpBioDiferencaIBS);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSMonoAdValorem(const TgIBSMonoAdValorem& g) {
  using W = TDFeRTCXmlWriter;
  // In the value form the bases vBCMono and vBCMonoReten decide instead of quantities; the
  // retained-before and biofuel writers are those of the quantity form.
  return Gerar_FormaMono("gIBSMonoAdValorem", g, g.gMonoPadrao.vBCMono, g.gMonoReten.vBCMonoReten,
                         g.gMonoRet.vIBSMonoRet, &W::Gerar_gMonoPadraoIBSAliq, &W::Gerar_gMonoRetenIBSAliq,
                         &W::Gerar_gMonoRetIBS, &W::Gerar_gpBioDiferencaIBS);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBSMonoAdRem(const TgCBSMonoAdRem& g) {
  using W = TDFeRTCXmlWriter;
  return Gerar_FormaMono("gCBSMonoAdRem", g, g.gMonoPadrao.qBCMono, g.gMonoReten.qBCMonoReten, g.gMonoRet.vCBSMonoRet,
                         &W::Gerar_gMonoPadraoCBSQtde, &W::Gerar_gMonoRetenCBSQtde, &W::Gerar_gMonoRetCBS,
                         &W::Gerar_gpBioDiferencaCBS);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBSMonoAdValorem(const TgCBSMonoAdValorem& g) {
  using W = TDFeRTCXmlWriter;
  return Gerar_FormaMono("gCBSMonoAdValorem", g, g.gMonoPadrao.vBCMono, g.gMonoReten.vBCMonoReten,
                         g.gMonoRet.vCBSMonoRet, &W::Gerar_gMonoPadraoCBSAliq, &W::Gerar_gMonoRetenCBSAliq,
                         &W::Gerar_gMonoRetCBS, &W::Gerar_gpBioDiferencaCBS);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTransfCred(const TgTransfCred& g) {
  auto e = NewElement("gTransfCred");
  // The period comes ahead of the amounts and is not in the table, since it needs to be turned
  // from a date into year and month first.
  if (IsNFe())
    e->AppendChild(AddNode(tcStr, "UB106a", "competApur", 7, 7, 1, AnoMes(g.competApur), "AAAA-MM"));
  grupo::Escrever(*this, e.get(), tables::kgTransfCred, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gAjusteCompet(const TgAjusteCompet& g) {
  auto e = NewElement("gAjusteCompet");
  e->AppendChild(AddNode(tcStr, "UB112", "competApur", 7, 7, 1, AnoMes(g.competApur), ""));
  grupo::Escrever(*this, e.get(), tables::kgAjusteCompet, g);
  return e;
}

// Writes the credit of the operation: base and code, the declaration where it applies, then one
// group per tax whose rate is above zero.
XNodePtr TDFeRTCXmlWriter::Gerar_gCredPresOper(TgCredPresOper& g) {
  auto e = NewElement("gCredPresOper");
  grupo::Escrever(*this, e.get(), tables::kgCredPresOper, g);
  // Only these four codes carry the payment declaration.
  if (IsNFe() && (g.cCredPres == cp01 || g.cCredPres == cp02 || g.cCredPres == cp03 || g.cCredPres == cp04)) {
    // The standard text is stored in the caller's object, not just in the XML, so the model shows
    // what was written. A text already supplied is kept.
    if (g.xDecPag.empty()) g.xDecPag = kDeclaracaoCredPres;
    e->AppendChild(AddNode(tcStr, "#1", "xDecPag", 521, 529, 0, g.xDecPag, ""));
  }
  if (g.gIBSCredPres.pCredPres > 0) e->AppendChild(Gerar_gIBSCBSCredPres(g.gIBSCredPres, "gIBSCredPres"));
  if (g.gCBSCredPres.pCredPres > 0) e->AppendChild(Gerar_gIBSCBSCredPres(g.gCBSCredPres, "gCBSCredPres"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSCredPres(const TgIBSCBSCredPres& IBSCredPres, std::string_view Grupo) {
  auto e = NewElement(std::string(Grupo));
  // The rate, then the suspended amount when there is one, else the plain one.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSCredPres.first(1), IBSCredPres);
  // Index 1 is vCredPresCondSus and index 2 is vCredPres. A suspended amount of 5.00 picks index 1
  // and hides the plain amount; at 0 the plain one is written. The two never appear together.
  grupo::Escrever(*this, e.get(), tables::kgIBSCBSCredPres.subspan(IBSCredPres.vCredPresCondSus > 0 ? 1 : 2, 1),
                  IBSCredPres);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCredPresIBSZFM(const TCredPresIBSZFM& g) {
  auto e = NewElement("gCredPresIBSZFM");
  e->AppendChild(AddNode(tcStr, "UB132", "competApur", 7, 7, 1, AnoMes(g.competApur), "AAAA-MM"));
  grupo::Escrever(*this, e.get(), tables::kgCredPresIBSZFM, g);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_ISel(const TgIS& s) {
  auto e = NewElement("IS");
  grupo::Escrever(*this, e.get(), tables::kISCabeca, s);
  // With no base, rate, quantity, value or unit the element ends after its codes, rather than
  // being filled with zero amounts.
  if (s.vBCIS <= 0 && s.pIS <= 0 && s.qTrib <= 0 && s.vIS <= 0 && s.uTrib.empty()) return e;
  grupo::Escrever(*this, e.get(), tables::kISAliquotas, s);
  // Unit and quantity go together when either is filled. With vBCIS at 100, no unit and qTrib at
  // 0, the rates and the value are written without this run.
  if (!s.uTrib.empty() || s.qTrib > 0) grupo::Escrever(*this, e.get(), tables::kISUnidade, s);
  grupo::Escrever(*this, e.get(), tables::kISValor, s);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_IBSCBSTot(const TIBSCBSTot& t) {
  if (!pGerarGrupoIBSCBSTot) return nullptr;
  auto e = CreateElement("IBSCBSTot");
  grupo::Escrever(*this, e.get(), tables::kIBSCBSTotBase, t);
  const auto& gi = t.gIBS;
  bool ibs = gi.vIBS > 0 || gi.gIBSUFTot.vDif > 0 || gi.gIBSMunTot.vDif > 0 || gi.gIBSUFTot.vDevTrib > 0 ||
             gi.gIBSMunTot.vDevTrib > 0 || gi.vCredPres > 0 || gi.vCredPresCondSus > 0;
  // NrOcorrgIBSTot decides first: 1 forces the group, 0 leaves it to the amounts, and any other
  // value suppresses it. The CBS and single-phase totals below follow the same rule with their own
  // settings.
  if (NrOcorrgIBSTot == 1 || (NrOcorrgIBSTot == 0 && ibs)) e->AppendChild(Gerar_gIBSTot(gi));
  const auto& gc = t.gCBS;
  bool cbs = gc.vCBS > 0 || gc.vDif > 0 || gc.vDevTrib > 0 || gc.vCredPres > 0 || gc.vCredPresCondSus > 0;
  if (NrOcorrgCBSTot == 1 || (NrOcorrgCBSTot == 0 && cbs)) e->AppendChild(Gerar_gCBSTot(gc));
  // The place of gTribSN depends on the model: here, before gMono, or at the very end for NF-e and
  // NFC-e. The two conditions are opposites, so it is asked for once.
  if (!IsNFeOrNFCe()) e->AppendChild(Gerar_gTribSNTot(t.gTribSN));
  const auto& m = t.gMono;
  bool mono = m.vIBSMono > 0 || m.vCBSMono > 0 || m.vIBSMonoReten > 0 || m.vCBSMonoReten > 0 || m.vIBSMonoRet > 0 ||
              m.vCBSMonoRet > 0;
  if (NrOcorrgMonoTot == 1 || (NrOcorrgMonoTot == 0 && mono)) e->AppendChild(Gerar_gMonoTot(m));
  if (t.gEstornoCred.vIBSEstCred > 0 || t.gEstornoCred.vCBSEstCred > 0)
    e->AppendChild(Gerar_gEstornoCredTot(t.gEstornoCred));
  if (IsNFeOrNFCe()) e->AppendChild(Gerar_gTribSNTot(t.gTribSN));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSTot(const TgIBS& gIBS) {
  // The totals reuse the element names of the item groups, gIBS, gIBSUF and gIBSMun, but take
  // their fields from the Tot tables.
  auto g = CreateElement("gIBS");
  g->AppendChild(Gerar_gIBSUFTot(gIBS.gIBSUFTot));
  g->AppendChild(Gerar_gIBSMunTot(gIBS.gIBSMunTot));
  grupo::Escrever(*this, g.get(), tables::kgIBSTotValor, gIBS);
  // NF-e and NFC-e have the presumed credit fields as well, after the value of the IBS.
  if (IsNFeOrNFCe()) grupo::Escrever(*this, g.get(), tables::kgIBSCredPresTot, gIBS);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSUFTot(const TgIBSUFTot& gIBSUFTot) {
  auto g = CreateElement("gIBSUF");
  grupo::Escrever(*this, g.get(), tables::kgIBSUFTot, gIBSUFTot);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSMunTot(const TgIBSMunTot& gIBSMunTot) {
  auto g = CreateElement("gIBSMun");
  grupo::Escrever(*this, g.get(), tables::kgIBSMunTot, gIBSMunTot);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCBSTot(const TgCBS& gCBS) {
  auto g = CreateElement("gCBS");
  grupo::Escrever(*this, g.get(), tables::kgCBSTot, gCBS);
  if (IsNFeOrNFCe()) grupo::Escrever(*this, g.get(), tables::kgCBSCredPresTot, gCBS);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gMonoTot(const TgMono& Mono) {
  auto g = NewElement("gMono");
  grupo::Escrever(*this, g.get(), tables::kgMonoTot, Mono);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gEstornoCredTot(const TgEstornoCred& gEstornoCred) {
  return EstornoCred(*this, gEstornoCred);
}

XNodePtr TDFeRTCXmlWriter::Gerar_gTribSNTot(const TgTribSN& gTribSN) {
  // Either switch is enough here, as the totals have one group for both taxes. The flag is tested
  // again so that a direct call obeys the same rule as Gerar_IBSCBSTot.
  if (!(GerargIBSSN || GerargCBSSN) || !pGerarGrupoIBSCBSTot) return nullptr;
  auto g = CreateElement("gTribSN");
  grupo::Escrever(*this, g.get(), tables::kgTribSNTot, gTribSN);
  return g;
}

XNodePtr TDFeRTCXmlWriter::Gerar_ISTot(const TISTot& t) {
  // The total stands or falls with vIS; a zero or negative sum gives no element.
  if (!(t.vIS > 0)) return nullptr;
  auto e = NewElement("ISTot");
  grupo::Escrever(*this, e.get(), tables::kISTot, t);
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCompraGov(const TgCompraGov& g) {
  // Both values are kept before the early return, so a document without a reduction also
  // overwrites what an earlier one left. Moving these lines below the test would make its items
  // follow the old purchase.
  pRedutor = g.pRedutor;
  tpEnteGov = g.tpEnteGov;
  if (g.pRedutor <= 0) return nullptr;
  auto e = NewElement("gCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgCompraGov, g);
  for (const auto& ref : g.refDFeAnt)
    e->AppendChild(AddNode(tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeChave, "Chave do DFe"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gCompraGovReduzido(const TgCompraGovReduzido& g) {
  // Same rule as in Gerar_gCompraGov: the state is stored first, whether or not the element is
  // written. The element name is also the same; the table and the list of references differ.
  pRedutor = g.pRedutor;
  tpEnteGov = g.tpEnteGov;
  if (g.pRedutor <= 0) return nullptr;
  auto e = NewElement("gCompraGov");
  grupo::Escrever(*this, e.get(), tables::kgCompraGovReduzido, g);
  for (const auto& ref : g.refDFe)
    e->AppendChild(AddNode(tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeAnt, "Chave do DFe"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gPagAntecipadoIde(const TgPagAntecipado& g) {
  if (g.refNFe.Empty()) return nullptr;
  auto e = NewElement("gPagAntecipado");
  for (const auto& ref : g.refNFe)
    e->AppendChild(AddNode(tcStr, "BC02", "chDFePagAnt", 44, 44, 1, ref.refDFEChave, "NFe Referenciada"));
  // The count is checked after the loop, so the warning does not cut the list: 99 references pass
  // without one, while 100 are all written and reported.
  if (g.refNFe.Count() >= 100) wAlerta("BB02", "chDFePagAnt", "NFe Referenciada", std::string(kMaxOcorr) + "99");
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gPagAntecipado(const TgPagAntecipado& g) {
  if (g.refNFe.Empty()) return nullptr;
  auto e = NewElement("gPagAntecipado");
  for (const auto& ref : g.refNFe)
    e->AppendChild(AddNode(tcStr, "BC02", "refNFe", 44, 44, 1, ref.refDFEChave, "NFe Referenciada"));
  if (g.refNFe.Count() >= 100) wAlerta("BB02", "refNFe", "NFe Referenciada", std::string(kMaxOcorr) + "99");
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gPagAntecipadoProd(const TgPagAntecipadoProd& g) {
  auto e = NewElement("gPagAntecipado");
  e->AppendChild(AddNode(tcStr, "#171", "chDFePagAnt", 44, 44, 1, g.chDFePagAnt,
                         "Chave de acesso do DF-e de antecipação de pagamento"));
  e->AppendChild(AddNode(tcInt, "#172", "nItemPagAnt", 1, 3, 0, g.nItemPagAnt,
                         "Nùmero do item do DF-e de antecipação para refência direta a um item"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_pgtoVinc(const TpgtoVinc& p, std::string_view aTagV, std::string_view aTag) {
  // An empty list stops here, so the warning about the minimum in Gerar_pgto can come up only when
  // that method is called directly.
  if (p.pgto.Empty()) return nullptr;
  auto e = CreateElement(aTagV);
  for (auto& x : Gerar_pgto(p.pgto, aTag)) e->AppendChild(std::move(x));
  return e;
}

std::vector<XNodePtr> TDFeRTCXmlWriter::Gerar_pgto(const TpgtoCollection& p, std::string_view aTag) {
  std::vector<XNodePtr> r;
  for (const auto& item : p) {
    auto e = CreateElement(aTag);
    e->SetAttribute("nPag", std::to_string(item.nPag));
    e->SetAttribute("idTransacao", item.idTransacao);
    // The item is const, so the two CNPJ are cleaned in a copy and the caller's data stays as
    // typed. For example "ab.12-c" becomes "AB12C".
    TpgtoCollectionItem limpo = item;
    limpo.CNPJReceb = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(item.CNPJReceb));
    limpo.CNPJBasePSP = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(item.CNPJBasePSP));
    grupo::Escrever(*this, e.get(), tables::kPgto, limpo);
    r.push_back(std::move(e));
  }
  if (p.Count() >= 100) wAlerta("#42", "pgto", "", std::string(kMaxOcorr) + "99");
  if (p.Count() == 0)
    wAlerta("#42", "pgto", "", "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
  return r;
}

// Returns one element per reference for the caller to append. The key comes first and the item
// fields after it, from two tables, so the key can be checked in between.
std::vector<XNodePtr> TDFeRTCXmlWriter::Gerar_DFeReferenciadoLista(const TDFeReferenciadoCollection& l) {
  std::vector<XNodePtr> r;
  for (const auto& item : l) {
    auto e = NewElement("DFeReferenciado");
    grupo::Escrever(*this, e.get(), tables::kDFeReferenciadoChave, item);
    // A key that fails the check raises a warning only; the element is still completed and
    // returned.
    if (!ValidarChaveAcesso(item.chaveAcesso))
      wAlerta("VC02", "chaveAcesso", "Chave de acesso do DF-e referenciado", "Conteúdo inválido");
    grupo::Escrever(*this, e.get(), tables::kDFeReferenciadoItem, item);
    r.push_back(std::move(e));
  }
  return r;
}

XNodePtr TDFeRTCXmlWriter::Gerar_DFeReferenciado(const TDFeReferenciado& d) {
  // A key that is empty or made of blanks, tabs and line breaks counts as no reference, so it
  // gives neither an element nor a warning.
  if (d.chaveAcesso.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  auto e = NewElement("DFeReferenciado");
  e->AppendChild(AddNode(tcStr, "VB02", "chaveAcesso", 44, 44, 1, d.chaveAcesso, "Chave de acesso do DF-e referenciado"));
  if (!ValidarChaveAcesso(d.chaveAcesso))
    wAlerta("VB02", "chaveAcesso", "Chave de acesso do DF-e referenciado", "Conteúdo inválido");
  e->AppendChild(AddNode(tcInt, "VB03", "nItem", 1, 3, 0, d.nItem, "Numero do item"));
  return e;
}

XNodePtr TDFeRTCXmlWriter::Gerar_gIBSCBSSemProcJur(const TgIBSCBSSemProcJud& g) {
  // A short form of gIBSCBS with the base and the three amounts side by side, without the nested
  // groups of Gerar_gIBSCBS. No amount is tested, so zeros go to AddNode too.
  auto e = CreateElement("gIBSCBS");
  e->AppendChild(AddNode(tcDe2, "#4", "vBC", 1, 15, 1, g.vBC, "Valor da Base de Calculo IBS/CBS"));
  e->AppendChild(AddNode(tcDe2, "#4", "vIBSUF", 1, 15, 1, g.vIBSUF, "Valor do IBS de competência da UF"));
  e->AppendChild(AddNode(tcDe2, "#4", "vIBSMun", 1, 15, 1, g.vIBSMun, "Valor do IBS de competência do Município"));
  e->AppendChild(AddNode(tcDe2, "#4", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS"));
  return e;
}

}  // namespace quinvo::nfe
