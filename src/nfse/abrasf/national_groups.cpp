/*
 * Builds and reads the XML groups of the national standard that ABRASF layouts embed in their own
 * documents. The Gerar functions return a detached node for the caller to append, or null when the
 * group is not due, and AcrescentarIncidenciaIBSCBS appends straight to a node the caller already
 * has. TLayoutNacional decides which federal elements and which form of the tax totals go out. The
 * Ler functions do the reverse, filling the note's model from a parsed node and leaving it alone
 * when their group is missing.
 */
#include "nfse/abrasf/national_groups.h"

#include "dfe/text/fiscal_text.h"
#include "nfse/model/code_tables.h"

namespace quinvo::nfse {

using namespace dfe;

namespace {

// Creates one field and hands it to pai at once, so the order of the calls is the order of the
// elements in the XML. Keep that order when adding a field.
void Campo(TNFSeWClass& w, TFiscXmlNode* pai, TFiscTipoCampo tipo, const char* id, const char* tag, int min, int max,
           int ocorr, const TFiscVariant& valor, const char* descricao = "") {
  pai->AppendChild(w.AddNode(tipo, id, tag, min, max, ocorr, valor, descricao));
}

TFiscXmlNodePtr GerarTribFed(TNFSeWClass& w, const TtribFed& f, TLayoutNacional layout) {
  auto fed = w.CreateElement("tribFed");
  auto pc = w.CreateElement("piscofins");
  // p is a borrowed pointer to the node pc owns, which goes to fed once its fields are in place.
  TFiscXmlNode* p = pc.get();
  Campo(w, p, tcStr, "#1", "CST", 2, 2, 1, CSTToStr(f.CST), "CST do PIS/COFINS");
  // These two codes bring out the values group even when each amount is zero, and they turn both
  // rates from optional into required. With cst06 and all amounts at 0, valores is still true and
  // pAliqPis and pAliqCofins are added with occurrence 1.
  const bool especial = f.CST == cst04 || f.CST == cst06;
  const bool valores =
      f.vBCPisCofins > 0 || f.pAliqPis > 0 || f.pAliqCofins > 0 || f.vPis > 0 || f.vCofins > 0 || especial;
  // In the Ginfes layout these three codes suppress the amounts even if the note has them. With
  // cst08 and vPis = 10, Ginfes gets the CST alone, while Giss gets the amounts as well.
  const bool semValores = layout == TLayoutNacional::Ginfes && (f.CST == cst00 || f.CST == cst08 || f.CST == cst09);
  if (valores && !semValores) {
    Campo(w, p, tcDe2, "#1", "vBCPisCofins", 1, 15, 0, f.vBCPisCofins, "Base de cálculo do PIS/COFINS");
    Campo(w, p, tcDe2, "#1", "pAliqPis", 1, 5, especial ? 1 : 0, f.pAliqPis, "Alíquota do PIS");
    Campo(w, p, tcDe2, "#1", "pAliqCofins", 1, 5, especial ? 1 : 0, f.pAliqCofins, "Alíquota da COFINS");
    Campo(w, p, tcDe2, "#1", "vPis", 1, 15, 0, f.vPis, "Valor do PIS");
    Campo(w, p, tcDe2, "#1", "vCofins", 1, 15, 0, f.vCofins, "Valor da COFINS");
  }
  // Giss reaches this line with or without amounts; Ginfes adds the retention type just when the
  // amounts above were added.
  if (layout == TLayoutNacional::Giss || (valores && !semValores))
    Campo(w, p, tcStr, "#1", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins),
          "Tipo de retenção do PIS/COFINS");
  fed->AppendChild(std::move(pc));
  return fed;
}

// The three percentages go out together as required fields: a note with 13.45 federal and 0 for
// the others still gets all three elements.
TFiscXmlNodePtr GerarPercentuais(TNFSeWClass& w, const TtotTrib& t) {
  auto p = w.CreateElement("pTotTrib");
  Campo(w, p.get(), tcDe2, "#1", "pTotTribFed", 1, 5, 1, t.pTotTribFed, "Percentual dos tributos federais");
  Campo(w, p.get(), tcDe2, "#1", "pTotTribEst", 1, 5, 1, t.pTotTribEst, "Percentual dos tributos estaduais");
  Campo(w, p.get(), tcDe2, "#1", "pTotTribMun", 1, 5, 1, t.pTotTribMun, "Percentual dos tributos municipais");
  return p;
}

}  // namespace

TFiscXmlNodePtr GerarTribNacional(TNFSeWClass& w, const TNFSe& n, TLayoutNacional layout) {
  const TValores& v = n.Servico.Valores;
  const TtotTrib& t = v.totTrib;
  const bool percentuais = t.pTotTribFed > 0 || t.pTotTribEst > 0 || t.pTotTribMun > 0;
  // This leaves out the whole group for Ginfes, the federal taxes included: a note with a CST and
  // PIS amounts but no percentage above 0 gets no trib at all. Past this point a Ginfes note has
  // at least one percentage to put in totTrib.
  if (layout == TLayoutNacional::Ginfes && !percentuais && t.pTotTribSN <= 0) return nullptr;
  auto trib = w.CreateElement("trib");
  // cstVazio means that no federal tax situation was given, and tribFed is then left out while
  // totTrib is still written.
  if (v.tribFed.CST != cstVazio) trib->AppendChild(GerarTribFed(w, v.tribFed, layout));
  auto tot = w.CreateElement("totTrib");
  // Exactly one form of the totals is written. Giss takes the indicator if it is indNao, else the
  // three percentages for an issuer outside the Simples Nacional, even when they are zero, else
  // pTotTribSN. Ginfes prefers the three percentages: with pTotTribFed = 13.45 and pTotTribSN = 6,
  // just the former group goes out.
  if (layout == TLayoutNacional::Giss && t.indTotTrib == indNao)
    Campo(w, tot.get(), tcStr, "#1", "indTotTrib", 1, 1, 1, indTotTribToStr(t.indTotTrib), "Indicador de tributos");
  else if (layout == TLayoutNacional::Giss ? n.OptanteSimplesNacional == snNao : percentuais)
    tot->AppendChild(GerarPercentuais(w, t));
  else
    Campo(w, tot.get(), tcDe2, "#1", "pTotTribSN", 1, 5, 1, t.pTotTribSN, "Percentual dos tributos do Simples Nacional");
  trib->AppendChild(std::move(tot));
  return trib;
}

void AcrescentarIncidenciaIBSCBS(TNFSeWClass& w, TFiscXmlNode* valores, const TNFSe& n) {
  // The source is the IBS/CBS data under infNFSe, not the n.IBSCBS group that TemDadosIBSCBS
  // examines.
  const auto& i = n.infNFSe.IBSCBS;
  Campo(w, valores, tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, static_cast<long long>(i.cLocalidadeIncid),
        "Localidade de incidência");
  Campo(w, valores, tcDe2, "#1", "pRedutor", 1, 7, 1, i.pRedutor, "Percentual redutor");
  Campo(w, valores, tcDe2, "#1", "vBC", 1, 15, 0, i.valores.vBC, "Base de cálculo");
}

TFiscXmlNodePtr GerarComExt(TNFSeWClass& w, const TComExterior& c) {
  // The amount in foreign currency decides for the whole group: with 0 there, the modes, the
  // mechanisms and the document numbers are dropped too.
  if (c.vServMoeda <= 0) return nullptr;
  auto e = w.CreateElement("comExt");
  TFiscXmlNode* x = e.get();
  Campo(w, x, tcStr, "#1", "mdPrestacao", 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao), "Modo de prestação");
  Campo(w, x, tcStr, "#1", "vincPrest", 1, 1, 1, vincPrestToStr(c.vincPrest), "Vínculo entre as partes");
  Campo(w, x, tcInt, "#1", "tpMoeda", 3, 3, 1, static_cast<long long>(c.tpMoeda), "Moeda");
  Campo(w, x, tcDe2, "#1", "vServMoeda", 1, 15, 1, c.vServMoeda, "Valor do serviço na moeda");
  Campo(w, x, tcStr, "#1", "mecAFComexP", 2, 2, 1, mecAFComexPToStr(c.mecAFComexP), "Mecanismo de apoio do prestador");
  Campo(w, x, tcStr, "#1", "mecAFComexT", 2, 2, 1, mecAFComexTToStr(c.mecAFComexT), "Mecanismo de apoio do tomador");
  Campo(w, x, tcStr, "#1", "movTempBens", 1, 1, 1, MovTempBensToStr(c.movTempBens), "Movimentação temporária de bens");
  Campo(w, x, tcStr, "#1", "nDI", 1, 12, 0, c.nDI, "Declaração de importação");
  Campo(w, x, tcStr, "#1", "nRE", 1, 12, 0, c.nRE, "Registro de exportação");
  Campo(w, x, tcInt, "#1", "mdic", 1, 1, 1, static_cast<long long>(c.mdic), "Envio ao MDIC");
  return e;
}

bool TemDadosIBSCBS(const TNFSe& n) {
  // Each part is judged by one key field: the recipient by its name, the property by its cCIB, CEP
  // or foreign postal code, the tax by its CST. One of them is enough, and data in other fields
  // does not count.
  const auto& g = n.IBSCBS;
  return !g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
         !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != cstNenhum;
}

void LerComExt(const TFiscXmlNode* servico, TComExterior& c) {
  const TFiscXmlNode* e = Filho(servico, "comExt");
  if (!e) return;
  bool ok = false;
  // A code that the table does not know leaves the field at its earlier value. The numbers and
  // texts of this group are assigned whatever the XML holds.
  if (auto v = StrTomdPrestacao(ok, Texto(e, "mdPrestacao")); ok) c.mdPrestacao = v;
  if (auto v = StrTovincPrest(ok, Texto(e, "vincPrest")); ok) c.vincPrest = v;
  c.tpMoeda = static_cast<int>(NumeroDoTexto(Texto(e, "tpMoeda")));
  c.vServMoeda = Decimal(e, "vServMoeda");
  if (auto v = StrTomecAFComexP(ok, Texto(e, "mecAFComexP")); ok) c.mecAFComexP = v;
  if (auto v = StrTomecAFComexT(ok, Texto(e, "mecAFComexT")); ok) c.mecAFComexT = v;
  if (auto v = StrToMovTempBens(ok, Texto(e, "movTempBens")); ok) c.movTempBens = v;
  c.nDI = Texto(e, "nDI");
  c.nRE = Texto(e, "nRE");
  c.mdic = static_cast<int>(NumeroDoTexto(Texto(e, "mdic")));
}

void LerTribNacional(const TFiscXmlNode* valores, TValores& v, bool federais) {
  const TFiscXmlNode* trib = Filho(valores, "trib");
  if (!trib) return;
  bool ok = false;
  if (federais) {
    if (const TFiscXmlNode* pc = Filho(Filho(trib, "tribFed"), "piscofins")) {
      auto& f = v.tribFed;
      // Likewise an unknown CST or retention type keeps the value the model had, while the amounts
      // are overwritten.
      if (auto c = StrToCST(ok, Texto(pc, "CST")); ok) f.CST = c;
      f.vBCPisCofins = Decimal(pc, "vBCPisCofins");
      f.pAliqPis = Decimal(pc, "pAliqPis");
      f.pAliqCofins = Decimal(pc, "pAliqCofins");
      f.vPis = Decimal(pc, "vPis");
      f.vCofins = Decimal(pc, "vCofins");
      if (auto t = StrTotpRetPisCofins(ok, Texto(pc, "tpRetPisCofins")); ok) f.tpRetPisCofins = t;
      // PIS and COFINS are copied to the service's values even when they are 0, unlike the
      // retentions below.
      v.ValorPis = f.vPis;
      v.ValorCofins = f.vCofins;
    }
    // The retentions sit beside piscofins, not inside it, so they are read outside the block above
    // and also when piscofins is missing.
    const TFiscXmlNode* fed = Filho(trib, "tribFed");
    auto& f = v.tribFed;
    f.vRetCP = Decimal(fed, "vRetCP");
    f.vRetIRRF = Decimal(fed, "vRetIRRF");
    f.vRetCSLL = Decimal(fed, "vRetCSLL");
    // A retention of 0 must not erase an amount already in the service's values: vRetIRRF = 0
    // leaves ValorIr alone, vRetIRRF = 15 replaces it.
    if (f.vRetIRRF > 0) v.ValorIr = f.vRetIRRF;
    if (f.vRetCSLL > 0) v.ValorCsll = f.vRetCSLL;
    if (f.vRetCP > 0) v.ValorInss = f.vRetCP;
  }
  if (const TFiscXmlNode* tot = Filho(trib, "totTrib")) {
    auto& t = v.totTrib;
    // The amounts of the totals travel only in the layout with the federal group.
    if (federais)
      if (const TFiscXmlNode* vt = Filho(tot, "vTotTrib")) {
        t.vTotTribFed = Decimal(vt, "vTotTribFed");
        t.vTotTribEst = Decimal(vt, "vTotTribEst");
        t.vTotTribMun = Decimal(vt, "vTotTribMun");
      }
    t.pTotTribSN = Decimal(tot, "pTotTribSN");
    if (const TFiscXmlNode* p = Filho(tot, "pTotTrib")) {
      t.pTotTribFed = Decimal(p, "pTotTribFed");
      t.pTotTribEst = Decimal(p, "pTotTribEst");
      t.pTotTribMun = Decimal(p, "pTotTribMun");
    }
    if (federais) {
      // A missing indicator is taken as code "1"; a code outside the table leaves the field
      // unchanged.
      const std::string ind = Texto(tot, "indTotTrib");
      if (auto i = StrToindTotTrib(ok, ind.empty() ? "1" : ind); ok) t.indTotTrib = i;
    }
  }
}

void LerTribMunicipal(const TFiscXmlNode* tm, TNFSe& n) {
  if (!tm) return;
  auto& v = n.Servico.Valores;
  auto& t = v.tribMun;
  // Codes outside the tables read as the first value of each.
  bool ok = false;
  t.tribISSQN = StrTotribISSQN(ok, Texto(tm, "tribISSQN"));
  if (!ok) t.tribISSQN = tiOperacaoTributavel;
  t.cPaisResult = SiglaISOToCodigoPais(Texto(tm, "cPaisResult"));
  const TFiscXmlNode* bm = Filho(tm, "BM");
  t.nBM = Texto(bm, "nBM");
  t.vRedBCBM = Decimal(bm, "vRedBCBM");
  t.pRedBCBM = Decimal(bm, "pRedBCBM");
  const TFiscXmlNode* susp = Filho(tm, "exigSusp");
  t.tpSusp = StrTotpSusp(ok, Texto(susp, "tpSusp"));
  if (!ok) t.tpSusp = tsNenhum;
  t.nProcesso = Texto(susp, "nProcesso");
  t.tpImunidade = StrTotpImunidade(ok, Texto(tm, "tpImunidade"));
  if (!ok) t.tpImunidade = timNenhum;
  t.tpRetISSQN = StrTotpRetISSQN(ok, Texto(tm, "tpRetISSQN"));
  if (!ok) t.tpRetISSQN = trNaoRetido;
  t.pAliq = Decimal(tm, "pAliq");
  // The note's ValorIss must have been read before this call, since the retained amount is copied
  // from it: ValorIss = 50 with a retention gives ValorIssRetido = 50. An unknown retention code
  // was turned into trNaoRetido above, so it ends in the other branch, which also clears an
  // earlier retained amount.
  if (t.tpRetISSQN != trNaoRetido) {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = n.infNFSe.valores.ValorIss;
  } else {
    v.IssRetido = stNormal;
    v.ValorIssRetido = 0;
  }
}

}  // namespace quinvo::nfse
