// The IBS/CBS group of the DPS in the layout of technical note 009; without
// a technical-note level the writer base's layout is written.
#include "dfe/xml/fisc_group_table.h"
#include "nfse/national/dps_writer.h"

namespace quinvo::nfse {

using namespace dfe;
namespace g = dfe::grupo;

namespace grupos_dps {

// GerarLocacao writes gLocacao from this table and the reader's LerXMLImovel reads it back through
// the same one, so a changed tag or field affects both directions at once. The rows stand in the
// order in which the elements are written.
const g::TCampo kLocacaoImovel[] = {
    g::Campo<&TgLocacao::pCopropriedade>(tcDe2, "#1", "pCopropriedade", 1, 6, 1, ""),
    g::Campo<&TgLocacao::vTotOper>(tcDe2, "#1", "vTotOper", 1, 15, 1, ""),
    g::Campo<&TgLocacao::vDescIncondTot>(tcDe2, "#1", "vDescIncondTot", 1, 15, 0, ""),
    g::Campo<&TgLocacao::vDescCondTot>(tcDe2, "#1", "vDescCondTot", 1, 15, 0, ""),
    g::Campo<&TgLocacao::dVencOrig>(tcDat, "#1", "dVencOrig", 10, 10, 0, ""),
};
// Used for writing only: the reader takes a unit's address through LerXMLEnderecoImovel, so a row
// added here is not read back by itself.
const g::TCampo kEnderecoUnidade[] = {
    g::Campo<&TenderImovel::CEP>(tcStr, "#1", "CEP", 8, 8, 1, ""),
    g::Campo<&TenderImovel::xLgr>(tcStr, "#1", "xLgr", 1, 255, 1, ""),
    g::Campo<&TenderImovel::nro>(tcStr, "#1", "nro", 1, 60, 1, ""),
    g::Campo<&TenderImovel::xCpl>(tcStr, "#1", "xCpl", 1, 156, 0, ""),
    g::Campo<&TenderImovel::xBairro>(tcStr, "#1", "xBairro", 1, 60, 0, ""),
};
using A = TgAjusteBCLocImoveisCollectionItem;
// The kind goes through a pair of conversion functions, one for each direction, because the field
// holds an enum and not the text of the code.
const g::TCampo kAjusteLocImoveis[] = {
    g::CampoCodigo<&A::tpAjusteBCLocImoveis, tpAjusteBCLocImoveisToStr, StrTotpAjusteBCLocImoveis>(
        tcStr, "#1", "tpAjusteBCLocImoveis", 2, 2, 1, ""),
    g::Campo<&A::xTpAjusteBCLocImoveis>(tcStr, "#1", "xTpAjusteBCLocImoveis", 1, 150, 0, ""),
    g::Campo<&A::vAjusteBCLocImoveis>(tcDe2, "#1", "vAjusteBCLocImoveis", 1, 15, 1, ""),
};
// Shared with the reader, whose LerXMLIBSCBS adds one list item for each bensMoveis element it
// finds.
const g::TCampo kBensMoveis[] = {
    g::Campo<&TbensMoveisCollectionItem::cNCMBemMovel>(tcStr, "#1", "cNCMBemMovel", 8, 8, 1, ""),
    g::Campo<&TbensMoveisCollectionItem::xNCMBemMovel>(tcStr, "#1", "xNCMBemMovel", 1, 150, 1, ""),
    g::Campo<&TbensMoveisCollectionItem::qtdNCMBemMovel>(tcInt, "#1", "qtdNCMBemMovel", 1, 3, 1, ""),
};
// Holds only the charge's own fields. Its gDetCobranca children are a list, so GerarCobranca and
// the reader's LerCondominios handle them apart from this table.
const g::TCampo kCobranca[] = {
    g::Campo<&TgCobrancaCollectionItem::tpCobranca>(tcStr, "#1", "tpCobranca", 2, 2, 1, ""),
    g::Campo<&TgCobrancaCollectionItem::xTpCobranca>(tcStr, "#1", "xTpCobranca", 1, 150, 0, ""),
    g::Campo<&TgCobrancaCollectionItem::vCobranca>(tcDe2, "#1", "vCobranca", 1, 15, 1, ""),
};
const g::TCampo kDetalheCobranca[] = {
    g::Campo<&TgDetCobrancaCollectionItem::tpDetCobranca>(tcStr, "#1", "tpDetCobranca", 3, 3, 1, ""),
    g::Campo<&TgDetCobrancaCollectionItem::xTpDetCobranca>(tcStr, "#1", "xTpDetCobranca", 1, 150, 0, ""),
    g::Campo<&TgDetCobrancaCollectionItem::vDetCobranca>(tcDe2, "#1", "vDetCobranca", 1, 15, 1, ""),
};
using DC = TgDescontoCollectionItem;
// Level 009.1.01 writes the value before its description, 009.1.02 after.
const g::TCampo kDescontoV101[] = {
    g::Campo<&DC::tpDesconto>(tcStr, "#1", "tpDesconto", 1, 1, 1, ""),
    g::Campo<&DC::vDesconto>(tcDe2, "#1", "vDesconto", 1, 15, 1, ""),
    g::Campo<&DC::xTpDesconto>(tcStr, "#1", "xTpDesconto", 1, 150, 1, ""),
};
// The same three fields as kDescontoV101 with the last two exchanged. The reader uses the V101
// table for both levels, so a field added to one table has to go into the other as well.
const g::TCampo kDescontoV102[] = {
    g::Campo<&DC::tpDesconto>(tcStr, "#1", "tpDesconto", 1, 1, 1, ""),
    g::Campo<&DC::xTpDesconto>(tcStr, "#1", "xTpDesconto", 1, 150, 1, ""),
    g::Campo<&DC::vDesconto>(tcDe2, "#1", "vDesconto", 1, 15, 1, ""),
};

}  // namespace grupos_dps

using namespace grupos_dps;

// Decides whether the note has data for an IBS/CBS group. The recipient's name counts only without
// a technical-note level, since GerarXMLIBSCBS writes no recipient with one. The property's
// municipality, the movable goods and the condominium charges count only with a level. A new group
// in GerarXMLIBSCBS needs its test here too.
bool TNFSeW_PadraoNacional::PossuiIBSCBS() const {
  const TIBSCBSDPS& ib = NFSe.IBSCBS;
  const bool nt = FpVersaoNT != ntPNNenhuma;
  return (!nt && !ib.dest.xNome.empty()) || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
         !ib.imovel.ender.endExt.cEndPost.empty() || (nt && ib.imovel.cMun > 0) || (nt && !ib.bensMoveis.Empty()) ||
         (nt && !ib.condominios.gCobranca.Empty()) || ib.valores.trib.gIBSCBS.CST != cstNenhum;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarXMLIBSCBS(const TIBSCBSDPS& ib) {
  if (FpVersaoNT == ntPNNenhuma) return TNFSeWClass::GerarXMLIBSCBS(ib);
  auto e = CreateElement(TagIBSCBS);
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "indFinal", 1, 1, NrOcorrindFinal, indFinalToStr(ib.indFinal));
  Campo(n, tcStr, "cIndOp", 6, 6, 0, ib.cIndOp);
  Campo(n, tcStr, "tpOper", 1, 1, NrOcorrtpOper, tpOperGovNFSeToStr(ib.tpOper));
  if (!ib.gRefNFSe.Empty()) n->AppendChild(GerarXMLgRefNFSe(ib.gRefNFSe));
  Campo(n, tcStr, "tpEnteGov", 1, 1, 0, tpEnteGovToStr(ib.tpEnteGov));
  if (ib.tpEnteGov == tcgConsorcioPublico || ib.tpEnteGov == tcgComiteGestorIBS)
    wAlerta("#1", "tpEnteGov", "", "Conteúdo inválido");
  // The setting of the same name as the group writer lives in the base.
  const bool gerarImovel = TNFSeWClass::GerarImovel;
  // The two property layouts exclude each other. A municipality code selects GerarImovel; without
  // it a cCIB or a street name selects the base layout. With both cMun and cCIB filled, only the
  // first is written, and with the setting off neither is.
  if (ib.imovel.cMun > 0 && gerarImovel)
    n->AppendChild(GerarImovel(ib.imovel));
  else if ((!ib.imovel.cCIB.empty() || !ib.imovel.ender.xLgr.empty()) && gerarImovel)
    n->AppendChild(TNFSeWClass::GerarXMLImovel(ib.imovel));
  // The items are all written before their number is checked, so 1001 items give 1001 elements and
  // then a check against 1000, not a shortened list.
  for (const auto& b : ib.bensMoveis) n->AppendChild(GerarBensMoveis(*b));
  AlertarOcorrencias(ib.bensMoveis.Count(), 1000, "bensMoveis");
  // The charges decide: discounts or dVencOrig without a gCobranca write nothing, which agrees
  // with the test in PossuiIBSCBS.
  if (!ib.condominios.gCobranca.Empty()) n->AppendChild(GerarCondominios(ib.condominios));
  n->AppendChild(GerarXMLValoresIBSCBS(ib.valores));
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarImovel(const TDadosimovel& i) {
  auto e = CreateElement("imovel");
  Campo(e.get(), tcInt, "cMun", 7, 7, 1, static_cast<long long>(i.cMun));
  // One of these two values above zero brings in gLocacao; a due date or discounts alone do not.
  if (i.gLocacao.pCopropriedade > 0 || i.gLocacao.vTotOper > 0) e->AppendChild(GerarLocacao(i.gLocacao));
  for (const auto& u : i.gUnidImob) e->AppendChild(GerarUnidadeImobiliaria(*u));
  AlertarOcorrencias(i.gUnidImob.Count(), 99, "gUnidImob");
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarLocacao(const TgLocacao& l) {
  return GrupoTabela("gLocacao", kLocacaoImovel, l);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarUnidadeImobiliaria(const TgUnidImobCollectionItem& u) {
  auto e = CreateElement("gUnidImob");
  Campo(e.get(), tcStr, "inscImobFisc", 1, 30, 0, u.inscImobFisc);
  // A unit is named by its cCIB or by its address, never by both: a filled cCIB suppresses the
  // address even when that is filled too.
  if (!u.cCIB.empty())
    Campo(e.get(), tcStr, "cCIB", 8, 8, 1, u.cCIB);
  else
    e->AppendChild(GerarEnderecoUnidadeImobiliaria(u.ender));
  for (const auto& a : u.gAjusteBCLocImoveis) e->AppendChild(GerarAjusteBCLocImoveis(*a));
  AlertarOcorrencias(u.gAjusteBCLocImoveis.Count(), 1000, "gAjusteBCLocImoveis");
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoUnidadeImobiliaria(const TenderImovel& en) {
  return GrupoTabela("end", kEnderecoUnidade, en);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarAjusteBCLocImoveis(const TgAjusteBCLocImoveisCollectionItem& a) {
  return GrupoTabela("gAjusteBCLocImoveis", kAjusteLocImoveis, a);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarBensMoveis(const TbensMoveisCollectionItem& b) {
  return GrupoTabela("bensMoveis", kBensMoveis, b);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarCondominios(const Tcondominios& c) {
  auto e = CreateElement("condominios");
  Campo(e.get(), tcDat, "dVencOrig", 10, 10, 1, c.dVencOrig);
  for (const auto& x : c.gCobranca) e->AppendChild(GerarCobranca(*x));
  AlertarOcorrencias(c.gCobranca.Count(), 20, "gCobranca");
  for (const auto& x : c.gDesconto) e->AppendChild(GerarDesconto(*x));
  AlertarOcorrencias(c.gDesconto.Count(), 10, "gDesconto");
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarCobranca(const TgCobrancaCollectionItem& c) {
  auto e = CreateElement("gCobranca");
  // The table's own fields go in first and the details follow, each as its own gDetCobranca.
  g::Escrever(*this, e.get(), kCobranca, c);
  for (const auto& d : c.gDetCobranca) e->AppendChild(GerarDetalheCobranca(*d));
  AlertarOcorrencias(c.gDetCobranca.Count(), 20, "gDetCobranca");
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDetalheCobranca(const TgDetCobrancaCollectionItem& d) {
  return GrupoTabela("gDetCobranca", kDetalheCobranca, d);
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarDesconto(const TgDescontoCollectionItem& d) {
  auto e = CreateElement("gDesconto");
  // Only ntPN009v102 puts the description before the value; any other level falls to the V101
  // order.
  if (FpVersaoNT == ntPN009v102)
    g::Escrever(*this, e.get(), kDescontoV102, d);
  else
    g::Escrever(*this, e.get(), kDescontoV101, d);
  return e;
}

// Builds valores with a single trib child. CST and cClassTrib stand directly in trib, where the
// reader's LerXMLtrib looks for them, and gIBSCBS follows them only in some cases.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarXMLValoresIBSCBS(const Tvalorestrib& v) {
  if (FpVersaoNT == ntPNNenhuma) return TNFSeWClass::GerarXMLValoresIBSCBS(v);
  auto e = CreateElement("valores");
  auto t = CreateElement("trib");
  const TgIBSCBS& gi = v.trib.gIBSCBS;
  // Always "CST" here, whatever TagCST holds.
  Campo(t.get(), tcStr, "CST", 3, 3, 1, CSTIBSCBSToStr(gi.CST));
  Campo(t.get(), tcStr, "cClassTrib", 6, 6, 1, gi.cClassTrib);
  // True when gIBSCBS has content of its own. For example, cst200 with pDifUF 10 writes the full
  // group, while cst200 with none of these set writes an empty gIBSCBS.
  const bool cheio = gi.cCredPres != cpNenhum || gi.gTribRegular.CSTReg != cstNenhum || gi.gDif.pDifUF > 0 ||
                     gi.gDif.pDifMun > 0 || gi.gDif.pDifCBS > 0;
  if (cheio) {
    t->AppendChild(GerarXMLgIBSCBS(gi));
  } else {
    // For these situations the element has to be present even without content. A CST outside the
    // list with nothing to detail gets no gIBSCBS at all.
    switch (gi.CST) {
      case cst000: case cst010: case cst011: case cst200: case cst221: case cst515: case cst550:
        t->AppendChild(CreateElement("gIBSCBS"));
        break;
      default:
        break;
    }
  }
  e->AppendChild(std::move(t));
  return e;
}

// Leaves out CST and cClassTrib because GerarXMLValoresIBSCBS has already written them in trib;
// adding them here would state them twice.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarXMLgIBSCBS(const TgIBSCBS& gi) {
  if (FpVersaoNT == ntPNNenhuma) return TNFSeWClass::GerarXMLgIBSCBS(gi);
  auto e = CreateElement("gIBSCBS");
  Campo(e.get(), tcStr, "cCredPres", 2, 2, NrOcorrcCredPres, cCredPresToStr(gi.cCredPres));
  GerarRegularEDiferimento(e.get(), gi);
  return e;
}

}  // namespace quinvo::nfse
