// Items: det, prod with its sub-groups, and the imposto frame.
#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/validator.h"
#include "nfe/codes/conversions.h"
#include "nfe/xml/item_tables.h"
#include "nfe/xml/writer_parts.h"
#include "nfe/xml/nfe_writer.h"

namespace quinvo::nfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;
using writer_parts::kMaxOcorr;


// Turns one entry of FNFe.Det into a det element and settles which groups the item gets. Gerar_Det
// appends prod, then imposto, then the smaller groups; the order of the appends is the order in
// the XML, so moving a line changes the output. Plain fields come from field tables through
// grupo::Escrever, while the code here holds the conditions, the checks and the tags that vary
// with Versao(). Problems are reported through wAlerta and the node is still written. Gerar_Prod
// also changes FNFe itself, so the document differs after a run. The suffix and tag-forcing
// helpers at the end serve the ICMS groups.
XNodePtr TNFeXmlWriter::Gerar_Det(int i) {
  auto& item = FNFe.Det[i];
  auto e = NewElement("det");
  e->SetAttribute("nItem", std::to_string(item.Prod.nItem));
  e->AppendChild(Gerar_Prod(i));
  e->AppendChild(Gerar_Imposto(i));
  // Gerar_impostoDevol does not test pDevol itself, so this condition alone keeps the group out of
  // ordinary items.
  if (item.pDevol > 0) e->AppendChild(Gerar_impostoDevol(i));
  grupo::Escrever(*this, e.get(), tables::kDetInfAdProd, item);
  e->AppendChild(Gerar_obsItem(i));
  grupo::Escrever(*this, e.get(), tables::kDetVItem, item);
  // The list holds finished nodes, and each is moved because the det element takes over ownership.
  for (auto& ref : Gerar_DFeReferenciadoLista(item.DFeReferenciado)) e->AppendChild(std::move(ref));
  const auto& refs = item.gPagAntecipado.gRefNFe;
  // The wrapper is created after the test for entries, so an item without advance payments gets no
  // empty gPagAntecipado.
  if (!refs.Empty()) {
    auto* g = e->AddChild("gPagAntecipado");
    for (const auto& r : refs) grupo::Escrever(*this, g->AddChild("gRefNFe"), tables::kGRefNFe, r);
    // Every reference has been written by now; 99 entries pass silently and the 100th raises the
    // alert without being cut.
    if (refs.Count() >= 100) wAlerta("VD02", "gRefNFe", "", std::string(kMaxOcorr) + "99");
  }
  return e;
}

// Builds prod in layout order, mixing table runs with hand-written fields. It first edits the item
// in FNFe, then writes from the edited values, so the two corrections at the top must stay ahead
// of the runs.
XNodePtr TNFeXmlWriter::Gerar_Prod(int i) {
  auto& item = FNFe.Det[i];
  auto& p = item.Prod;
  bool v4 = Versao() >= 4;
  // GTIN rule: an empty code becomes "SEM GTIN" for documents issued after 1 December 2018.
  auto afterGtinDate = !IsZeroDate(FNFe.Ide.dEmi) && DateOf(FNFe.Ide.dEmi) > EncodeDateTime(2018, 12, 1);
  // Applies from layout 4 on. The comparison is strict, so a note dated 1 December 2018 itself
  // keeps its empty code, as does one with no issue date.
  if (v4 && afterGtinDate) {
    // The replacement is stored in the item, so later readers of this product also see the literal
    // instead of an empty code.
    if (tx::TrimFisc(p.cEAN).empty()) p.cEAN = "SEM GTIN";
    if (tx::TrimFisc(p.cEANTrib).empty()) p.cEANTrib = "SEM GTIN";
  }
  // The test is on the item number, not on the index i. In homologation the description of item 1
  // is overwritten in the document, for model 65 and for model 55 with the simplified print type;
  // the entered text is lost.
  if (p.nItem == 1 && FNFe.Ide.tpAmb == taHomologacao &&
      (FNFe.Ide.modelo == 65 || (FNFe.Ide.modelo == 55 && FNFe.Ide.tpImp == tiSimplificadoTipo2)))
    p.xProd = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

  const double versao = Versao();
  const grupo::TTaxa unitario{FormatoValor10ou4, 21};
  auto e = NewElement("prod");
  // Binds the writer, the prod element and the layout version, so a call names just the table and
  // its source. The unit price tables bypass it because they also need a rate format.
  auto run = [&](std::span<const grupo::TCampo> campos, const auto& g) {
    grupo::Escrever(*this, e.get(), campos, g, versao);
  };
  run(tables::kProdIdent, p);
  // The literal is not a code and would fail the check, so it is left out. ValidarGTIN answers
  // with a message, and an empty one means the code is valid.
  if (!p.cEAN.empty() && p.cEAN != "SEM GTIN") {
    std::string m = FiscValidador::ValidarGTIN(p.cEAN);
    if (!m.empty()) wAlerta("I03", "cEAN", "Código de Barra do Item", m);
  }
  run(versao >= 2 ? tables::kProdDescricao : tables::kProdDescricaoAntiga, p);
  // An invalid NVE is written and then reported; the limit of 8 after the loop likewise warns
  // without dropping entries.
  for (const auto& n : p.NVE) {
    run(tables::kNVE, n);
    if (!ValidarNVE(n.NVE))
      wAlerta("I05a", "NVE", "Nomenclatura de Valor Aduaneiro e Estatística", "Conteúdo inválido");
  }
  if (p.NVE.Count() > 8) wAlerta("I05a", "NVE", "Numero do item", std::string(kMaxOcorr) + "8");
  std::string cest = tx::SomenteNumeros(p.CEST);
  // Punctuation goes before the length check: "28.038.00" becomes "2803800", exactly the 7
  // characters asked for. Without a CEST the kProdEscala fields are skipped too.
  if (v4 && !cest.empty()) {
    EscreverCampo(e.get(), tcStr, "I05c", "CEST", 7, 7, 1, cest, "Código Identificador da Substitução Tributária");
    run(tables::kProdEscala, p);
  }
  if (v4) {
    run(tables::kProdBenef, p);
    for (auto& g : Gerar_gCred(i)) e->AppendChild(std::move(g));
  } else {
    // Before layout 4 the field is optional, hence the occurrence of 0, and it stands after the
    // description fields with no scale data behind it.
    EscreverCampo(e.get(), tcStr, "I05w", "CEST", 7, 7, 0, cest, "Código Identificador da Substitução Tributária");
  }
  run(tables::kProdCodigos, p);
  EscreverCampo(e.get(), tcEsp, "I08", "CFOP", 4, 4, 1, tx::SomenteNumeros(p.CFOP), "CFOP");
  // Called directly to hand over unitario, the decimal format and the width of 21 for the unit
  // values; the taxable unit run below uses the same pair.
  grupo::Escrever(*this, e.get(), tables::kProdComercial, p, versao, &unitario);
  if (!p.cEANTrib.empty() && p.cEANTrib != "SEM GTIN") {
    std::string m = FiscValidador::ValidarGTIN(p.cEANTrib);
    if (!m.empty()) wAlerta("I12", "cEANTrib", "Código de Barra do Item Tributação", m);
  }
  grupo::Escrever(*this, e.get(), tables::kProdTributavel, p, versao, &unitario);
  if (v4 && p.indBemMovelUsado != TindBemMovelUsado::ibmuNenhum) run(tables::kProdBemMovel, p);
  run(tables::kProdAtivSN, p);
  for (const auto& di : p.DI) e->AppendChild(Gerar_DI(di));
  if (p.DI.Count() > 100) wAlerta("I18", "DI", "Numero do item", std::string(kMaxOcorr) + "100");
  for (const auto& d : p.detExport) e->AppendChild(Gerar_detExport(d));
  if (p.detExport.Count() > 500) wAlerta("I50", "detExport", "Numero do item", std::string(kMaxOcorr) + "500");
  run(tables::kProdPedido, p);
  EscreverCampo(e.get(), tcStr, "I31", "nItemPed", 1, 6, 0, tx::SomenteNumeros(p.nItemPed),
                "Item do Pedido de Compra da DI – adição");
  run(tables::kProdFCI, p);
  if (v4) {
    for (const auto& r : p.rastro) e->AppendChild(Gerar_rastro(r));
    if (p.rastro.Count() > 500) wAlerta("I80", "rastro", "Numero do item", std::string(kMaxOcorr) + "500");
  }
  // The chassis number decides whether the item is a vehicle: when it is blank, the other veicProd
  // data is not written.
  if (!tx::TrimFisc(p.veicProd.chassi).empty()) e->AppendChild(Gerar_veicProd(p.veicProd));
  for (const auto& m : p.med) e->AppendChild(Gerar_med(m));
  // Layout 4 expects a single med per item where earlier ones took up to 500. A second entry in
  // layout 4 is still written, but raises the alert.
  int maxMed = v4 ? 1 : 500;
  if (p.med.Count() > maxMed) wAlerta("K01", "med", "Numero do item", std::string(kMaxOcorr) + std::to_string(maxMed));
  for (const auto& a : p.arma) e->AppendChild(Gerar_arma(a));
  if (p.arma.Count() > 500) wAlerta("L01", "arma", "Numero do item", std::string(kMaxOcorr) + "500");
  // An ANP code of 0 means the item is no fuel, whatever else the comb record holds.
  if (p.comb.cProdANP >= 1) e->AppendChild(Gerar_comb(p.comb));
  run(tables::kProdRECOPI, p);
  // A blank number is legitimate for items outside RECOPI, so just a filled one is checked.
  if (!tx::TrimFisc(p.nRECOPI).empty() && !ValidarNumeroRECOPI(p.nRECOPI))
    wAlerta("L109", "nRECOPI", "Número do RECOPI", "Conteúdo inválido");
  e->AppendChild(Gerar_identProd(p.identProd));
  return e;
}

// Writes one import declaration. The transport, intermediary and third-party fields exist from
// layout 3 on and sit between the clearance and exporter fields, which is why the tables are split
// around them.
XNodePtr TNFeXmlWriter::Gerar_DI(const TDICollectionItem& di) {
  auto e = NewElement("DI");
  grupo::Escrever(*this, e.get(), tables::kDIDesembaraco, di);
  if (!EhUFValida(di.UFDesemb))
    wAlerta("I22", "UFDesemb", "Sigla da UF onde ocorreu o Desembaraço Aduaneiro", "Conteúdo inválido");
  if (Versao() >= 3) {
    grupo::Escrever(*this, e.get(), tables::kDIVia, di);
    // The occurrence turns to 1 for sea transport, making the value mandatory there; for other
    // routes it is 0 and the field may be absent.
    e->AppendChild(AddNode(tcDe2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == TTipoViaTransp::tvMaritima ? 1 : 0, di.vAFRMM,
                      "Valor da AFRMM"));
    grupo::Escrever(*this, e.get(), tables::kDIIntermedio, di);
    e->AppendChild(AddNodeCNPJCPF("I23d", "I23d1", di.CNPJ, false, true));
    grupo::Escrever(*this, e.get(), tables::kDITerceiro, di);
    // The third party's state is optional, so an empty one raises no alert, unlike UFDesemb above.
    if (!di.UFTerceiro.empty() && !EhUFValida(di.UFTerceiro))
      wAlerta("I23e", "UFTerceiro", "Sigla da UF", "Conteúdo inválido");
  }
  grupo::Escrever(*this, e.get(), tables::kDIExportador, di);
  for (const auto& a : di.adi) {
    grupo::Escrever(*this, e->AddChild("adi"), tables::kAdi, a);
    if (!tx::TrimFisc(a.nDraw).empty() && !ValidarNumeroDrawback(a.nDraw))
      wAlerta("I29a", "nDraw", "Número do Drawback", "Conteúdo inválido");
  }
  if (di.adi.Count() > 999) wAlerta("I25", "adi", "Numero do item", std::string(kMaxOcorr) + "999");
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_detExport(const TdetExportCollectionItem& d) {
  auto e = NewElement("detExport");
  grupo::Escrever(*this, e.get(), tables::kDetExportDraw, d);
  if (!tx::TrimFisc(d.nDraw).empty() && !ValidarNumeroDrawback(d.nDraw))
    wAlerta("I51", "nDraw", "Número do Drawback", "Conteúdo inválido");
  // Either the export registration or the access key is enough to open exportInd; both are then
  // written and checked, with the quantity last.
  if (!d.nRE.empty() || !d.chNFe.empty()) {
    auto* g = e->AddChild("exportInd");
    grupo::Escrever(*this, g, tables::kExportIndRE, d);
    if (!ValidarNumeroRE(d.nRE)) wAlerta("I53", "nRE", "Número do Registro de Exportação", "Conteúdo inválido");
    // The key is written without its prefix, since the field takes exactly 44 characters.
    g->AppendChild(AddNode(tcStr, "I54", "chNFe", 44, 44, 1, RemoverPrefixoChave(d.chNFe),
                      "Chave de acesso das NF-e referenciadas"));
    if (!ValidarChaveAcesso(d.chNFe))
      wAlerta("I54", "chNFe", "Chave de acesso das NF-e referenciadas", "Conteúdo inválido");
    grupo::Escrever(*this, g, tables::kExportIndQtde, d);
  }
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_rastro(const TRastroCollectionItem& r) {
  auto e = NewElement("rastro");
  grupo::Escrever(*this, e.get(), tables::kRastro, r);
  return e;
}

// Two tags changed name in layout 2 while keeping their ids and sizes: CM3 became cilin and CMKG
// became CMT. They are written by hand between the tables for that reason.
XNodePtr TNFeXmlWriter::Gerar_veicProd(const TveicProd& v) {
  bool v2 = Versao() >= 2;
  auto e = NewElement("veicProd");
  grupo::Escrever(*this, e.get(), tables::kVeicProdInicio, v);
  e->AppendChild(AddNode(tcStr, "J07", v2 ? "cilin" : "CM3", 4, 4, 1, v.Cilin, "Cilindradas"));
  grupo::Escrever(*this, e.get(), tables::kVeicProdPesos, v);
  e->AppendChild(AddNode(tcStr, "J13", v2 ? "CMT" : "CMKG", 9, 9, 1, v.CMT, "Capacidade Máxima de Tração"));
  grupo::Escrever(*this, e.get(), tables::kVeicProdFim, v, Versao());
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_med(const TMedCollectionItem& m) {
  auto e = NewElement("med");
  // From layout 4 the Anvisa fields take the place of the batch fields; the price fields are
  // common to both.
  grupo::Escrever(*this, e.get(), Versao() >= 4 ? tables::kMedAnvisa : tables::kMedLote, m);
  grupo::Escrever(*this, e.get(), tables::kMedPreco, m);
  return e;
}

XNodePtr TNFeXmlWriter::Gerar_arma(const TArmaCollectionItem& a) {
  auto e = NewElement("arma");
  grupo::Escrever(*this, e.get(), tables::kArma, a);
  return e;
}

// Writes the fuel group, whose shape depends on the layout twice: first for the product
// description or mixture, later for the consumption and ICMS part.
XNodePtr TNFeXmlWriter::Gerar_comb(const TComb& c) {
  auto e = NewElement("comb");
  bool v4 = Versao() >= 4;
  grupo::Escrever(*this, e.get(), tables::kCombANP, c);
  if (!v4) grupo::Escrever(*this, e.get(), tables::kCombMistura, c);
  if (v4) {
    grupo::Escrever(*this, e.get(), tables::kCombDescricao, c);
    // These percentages belong to this one ANP code; with another code they are not written even
    // when filled.
    if (c.cProdANP == 210203001) {
      auto glp = [&](const char* id, const char* tag, double v, const char* d) {
        // 100 with four decimals is "100.0000", eight characters against a limit of 7, so it goes
        // out with two as "100.00". A value such as 33.3333 fits and keeps four.
        bool cem = v == 100;
        e->AppendChild(AddNode(cem ? tcDe2 : tcDe4, id, tag, 1, 7, cem ? 0 : 1, v, d));
      };
      glp("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
      glp("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
      glp("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
      grupo::Escrever(*this, e.get(), tables::kCombPartida, c);
    }
  }
  if (!tx::TrimFisc(c.CODIF).empty()) grupo::Escrever(*this, e.get(), tables::kCombCODIF, c);
  if (c.qTemp != 0) grupo::Escrever(*this, e.get(), tables::kCombTemperatura, c);
  // True when none of the three old ICMS records holds an amount. It lets a layout older than 2
  // use the newer form, which has no place for those amounts.
  bool icmsZero = c.ICMS.vBCICMS == 0 && c.ICMS.vICMS == 0 && c.ICMS.vBCICMSST == 0 && c.ICMS.vICMSST == 0 &&
                  c.ICMSInter.vBCICMSSTDest == 0 && c.ICMSInter.vICMSSTDest == 0 && c.ICMSCons.vBCICMSSTCons == 0 &&
                  c.ICMSCons.vICMSSTCons == 0;
  // A lambda because both branches below need CIDE, but at different places in the order of
  // fields.
  auto cide = [&]() {
    if (!(c.CIDE.qBCProd > 0 || c.CIDE.vAliqProd > 0 || c.CIDE.vCIDE > 0)) return;
    grupo::Escrever(*this, e->AddChild("CIDE"), tables::kCIDE, c.CIDE);
  };
  if (Versao() >= 2 || icmsZero) {
    grupo::Escrever(*this, e.get(), tables::kCombUFCons, c);
    if (!EhUFValida(c.UFcons)) wAlerta("L120", "UFCons", "Sigla da UF de consumo", "Conteúdo inválido");
    cide();
    if (c.encerrante.nBico > 0) {
      grupo::Escrever(*this, e->AddChild("encerrante"), tables::kEncerrante, c.encerrante);
    }
    grupo::Escrever(*this, e.get(), tables::kCombBio, c);
    for (const auto& o : c.origComb) grupo::Escrever(*this, e->AddChild("origComb"), tables::kOrigComb, o);
    if (c.origComb.Count() > 30) wAlerta("LA18", "origComb", "", std::string(kMaxOcorr) + "30");
  } else {
    cide();
    grupo::Escrever(*this, e->AddChild("ICMSComb"), tables::kICMSComb, c.ICMS);
    if (c.ICMSInter.vBCICMSSTDest > 0 || c.ICMSInter.vICMSSTDest > 0) {
      grupo::Escrever(*this, e->AddChild("ICMSInter"), tables::kICMSInter, c.ICMSInter);
    }
    // A filled state opens the group even with zero amounts.
    if (c.ICMSCons.vBCICMSSTCons > 0 || c.ICMSCons.vICMSSTCons > 0 || !tx::TrimFisc(c.ICMSCons.UFcons).empty()) {
      auto* h = e->AddChild("ICMSCons");
      grupo::Escrever(*this, h, tables::kICMSConsValores, c.ICMSCons);
      grupo::Escrever(*this, h, tables::kICMSConsUF, c.ICMSCons);
      if (!EhUFValida(c.ICMSCons.UFcons)) wAlerta("L120", "UFCons", "Sigla da UF de consumo", "Conteúdo inválido");
    }
  }
  return e;
}

// Returns null when type, identifier list and automotive indicator are all unset, so prod gets no
// identProd element with content of its own.
XNodePtr TNFeXmlWriter::Gerar_identProd(const TidentProd& p) {
  if (p.tpIdentProd == TtpIdentProd::tipNenhum && p.cIdentProdLista.Empty() && p.indAutomotor == tieNenhum)
    return nullptr;
  auto e = NewElement("identProd");
  grupo::Escrever(*this, e.get(), tables::kIdentProdTipo, p);
  for (const auto& c : p.cIdentProdLista) grupo::Escrever(*this, e.get(), tables::kCIdentProd, c);
  grupo::Escrever(*this, e.get(), tables::kIdentProdAutomotor, p);
  return e;
}

// Chooses the tax groups by the purpose of the note. Ordinary notes get the classic taxes; credit
// and debit notes and government payment receipts get them for certain types only. The total tax
// field, ISel and IBSCBS stand outside that choice.
XNodePtr TNFeXmlWriter::Gerar_Imposto(int i) {
  auto& item = FNFe.Det[i];
  auto& imp = item.Imposto;
  const auto& ide = FNFe.Ide;
  auto e = NewElement("imposto");
  grupo::Escrever(*this, e.get(), tables::kImpostoTotTrib, imp);
  bool creditoDebito = ide.finNFe == TFinalidadeNFe::fnCredito || ide.finNFe == TFinalidadeNFe::fnDebito;
  bool recebimento = ide.gCompraGov.tpOperGov == togRecebimentoPag;
  bool a = !creditoDebito && !recebimento;
  bool b = ide.tpNFCredito == tcRetorno || ide.tpNFCredito == tcReducaoValores || ide.tpNFCredito == tcRetornoRecusaParcial;
  bool c = ide.tpNFDebito == tdPagamentoAntecipado || ide.tpNFDebito == tdPerdaEmEstoque ||
           ide.tpNFDebito == tdRetornoRecusaParcial;
  // An ordinary note passes through a. A credit note whose type is none of the three in b, and
  // with no matching debit type, skips the whole block and goes straight to ISel and IBSCBS.
  if (a || b || c) {
    // Advance payment is narrower: on a debit note it takes ICMS just for the expected-ICMS
    // situation, plus IPI. For the other purposes that reach this branch neither is written,
    // though PIS and COFINS still follow.
    if (ide.tpNFDebito == tdPagamentoAntecipado && (creditoDebito || recebimento)) {
      if (ide.finNFe == TFinalidadeNFe::fnDebito) {
        if (imp.ICMS.CST == cstICMSPrevisto) e->AppendChild(Gerar_ICMS(i));
        e->AppendChild(Gerar_IPI(i));
      }
    } else if (imp.ISSQN.cSitTrib != TISSQNcSitTrib::ISSQNcSitTribVazio ||
               (Versao() > 3 && !imp.ISSQN.cListServ.empty())) {
      // A service item carries ISSQN in place of ICMS and II, and IPI can accompany it from layout
      // 3 on.
      if (Versao() >= 3) e->AppendChild(Gerar_IPI(i));
      e->AppendChild(Gerar_ISSQN(i));
    } else {
      e->AppendChild(Gerar_ICMS(i));
      e->AppendChild(Gerar_IPI(i));
      e->AppendChild(Gerar_II(i));
    }
    e->AppendChild(Gerar_PIS(i));
    e->AppendChild(Gerar_PISST(i));
    e->AppendChild(Gerar_COFINS(i));
    e->AppendChild(Gerar_COFINSST(i));
    if (imp.ICMSUFDest.pICMSInterPart > 0) e->AppendChild(Gerar_ICMSUFDest(i));
  }
  // A code alone is not enough: a zero base leaves ISel out.
  if (!imp.ISel.CSTIS.empty() && imp.ISel.vBCIS > 0) e->AppendChild(Gerar_ISel(imp.ISel));
  e->AppendChild(Gerar_IBSCBS(imp.IBSCBS));
  return e;
}

// Gives the ending of the ICMS group name, which is not always the CST. An unlisted CST leaves s
// untouched, so callers pass an empty string.
void TNFeXmlWriter::SufixoGrupoICMS(dfe::TCSTIcms cst, std::string& s) const {
  switch (cst) {
    case cst00: s = "00"; break;
    case cst10: s = "10"; break;
    case cst20: s = "20"; break;
    case cst30: s = "30"; break;
    case cst51: s = "51"; break;
    case cst60: s = "60"; break;
    case cst70: s = "70"; break;
    case cst80: s = "80"; break;
    case cst81: s = "81"; break;
    case cst90: s = "90"; break;
    case cst02: s = "02"; break;
    case cst15: s = "15"; break;
    case cst53: s = "53"; break;
    case cst61: s = "61"; break;
    // Three situations share one group, so CST 41 and CST 50 are both written under ICMS40.
    case cst40: case cst41: case cst50: s = "40"; break;
    case cstPart10: case cstPart90: s = "Part"; break;
    case cstRep41: s = "ST"; break;
    // The ST transfer of CST 60 has its own group from layout 4; before that it shares ICMS60.
    case cstRep60: s = Versao() < 4 ? "60" : "ST"; break;
    case cstICMSPrevisto: s = "IP"; break;
    default: break;
  }
}

// Turns the option into yes or no for the environment of the note. Other option values, or an
// environment that does not match, give false.
static bool Forcar(TForcarGeracaoTag f, TFiscTipoAmbiente amb) {
  return f == TForcarGeracaoTag::fgtSempre || (f == TForcarGeracaoTag::fgtSomenteProducao && amb == taProducao) ||
         (f == TForcarGeracaoTag::fgtSomenteHomologacao && amb == taHomologacao);
}

bool TNFeXmlWriter::DeveForcarTagRejeicao938() const {
  return Forcar(Opcoes().ForcarGerarTagRejeicao938, FNFe.Ide.tpAmb);
}
// Adds a condition the 938 rule lacks: the buyer must be a final consumer, otherwise the option
// has no effect.
bool TNFeXmlWriter::DeveForcarTagRejeicao906() const {
  return FNFe.Ide.indFinal == TConsumidorFinal::cfConsumidorFinal &&
         Forcar(Opcoes().ForcarGerarTagRejeicao906, FNFe.Ide.tpAmb);
}

}  // namespace quinvo::nfe
