/*
 * Turns a parsed NF-e or CT-e into a tree of text nodes, with a node per group and a "tag=value"
 * leaf per field, and can print such trees as indented text. MontarArvoreNFe fills a root it is
 * given by calling one builder per section; MontarArvoreCTe builds and returns its own. Grupo
 * writes the leaves and sets their spacing, helped by small converters for numbers, dates and
 * codes. The entrada flag picks the incoming variant, which reaches the NF-e text converter
 * through a thread-local held for the length of the call.
 */
#include "invoicing/register/import/document_outline.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

#include "nfe/codes/conversions.h"
#include "nfe/codes/legacy_conversions.h"
#include "platform/base/convert.h"

namespace quinvo::invoicing::registro {

namespace {

using std::to_string;

// One group node and the form of its leaves: a blank after the equals sign
// for every leaf (`espaco`) or only for its first `primeiros` leaves.
struct Grupo {
  // Points into a tree owned elsewhere, so the tree has to outlive the group. Copies write to the
  // same node, but each copy counts down its own primeiros.
  NoArvore* no;
  bool espaco = false;
  int primeiros = 0;

  // With primeiros at 1 the first leaf reads "CNPJCPF= 123", the count drops to 0 and the next
  // reads "IE=456". With espaco set, every leaf gets the blank whatever the count.
  void operator()(const std::string& tag, const std::string& valor) {
    const bool e = espaco || primeiros > 0;
    if (primeiros > 0) --primeiros;
    no->Filho(tag + (e ? "= " : "=") + valor);
  }
  // Forces the blank for a single leaf and leaves the count alone. The CT-e uses it in groups
  // whose other leaves go without.
  void Espacado(const std::string& tag, const std::string& valor) { no->Filho(tag + "= " + valor); }
  // Spacing is not inherited: a child that wants the blank has to ask for it, as NFRef does inside
  // Ide.
  Grupo Sub(const std::string& nome, bool esp = false, int prim = 0) { return Grupo{&no->Filho(nome), esp, prim}; }
};

std::string I(long long v) { return to_string(v); }
std::string N(double v) { return TextoNumero(v); }
std::string D(const DateTime& d) { return TextoData(d); }
std::string DT(const DateTime& d) { return TextoDataHora(d); }
// The incoming listing shows the texts as the document holds them, chains
// the references and the seals, and lists the installments as plain lines.
thread_local bool t_entrada = false;
// Sets the variant for one scope and restores the previous value on leaving it, also when an
// exception unwinds a builder.
struct Variante {
  bool antes;
  explicit Variante(bool entrada) : antes(t_entrada) { t_entrada = entrada; }
  ~Variante() { t_entrada = antes; }
};

// Reads the thread's flag, which spares the builders a parameter. Outside a Variante the flag is
// false and texts are upper-cased.
std::string U(const std::string& s) { return t_entrada ? s : Maiusculas(s); }

// Named numeric leaves in their order.
void Valores(Grupo g, std::initializer_list<std::pair<const char*, double>> valores) {
  for (const auto& [tag, v] : valores) g(tag, N(v));
}

// ---- NF-e table ----

void ICMSDoItem(Grupo g, const nfe::TNFe& nf, const nfe::TICMS& i) {
  using namespace nfe;
  // The issuer's CRT, not the item, chooses the layout: 1 and 2 list the CSOSN with all own and
  // substitution fields, 3 goes by CST, and any other code leaves the ICMS group without leaves.
  const std::string crt = CRTToStr(nf.Emit.CRT);
  const auto orig = [&] { g("orig", dfe::OrigemMercadoriaToStr(i.orig)); };
  // The flag adds pRedBC between modBC and vBC; CST 20, 51, 70 and 90 ask for it. The lambdas
  // write at the moment they are called, so the order of calls in each case is the order shown.
  const auto base = [&](bool red) {
    g("modBC", DeterminacaoBaseIcmsToStr(i.modBC));
    if (red) g("pRedBC", N(i.pRedBC));
    g("vBC", N(i.vBC));
    g("pICMS", N(i.pICMS));
    g("vICMS", N(i.vICMS));
  };
  const auto st = [&] {
    g("modBCST", DeterminacaoBaseIcmsSTToStr(i.modBCST));
    g("pMVAST", N(i.pMVAST));
    g("pRedBCST", N(i.pRedBCST));
    g("vBCST", N(i.vBCST));
    g("pICMSST", N(i.pICMSST));
    g("vICMSST", N(i.vICMSST));
  };
  if (crt == "1" || crt == "2") {
    g("CSOSN", dfe::CSOSNIcmsToStr(i.CSOSN));
    orig();
    base(false);
    st();
    return;
  }
  if (crt != "3") return;
  // By the value, not its code: the partition, repass and other-state
  // groups write the code of a plain CST and show the CST alone.
  g("CST", dfe::CSTICMSToStr(i.CST));
  switch (i.CST) {
    case dfe::cst00:
      orig();
      base(false);
      break;
    case dfe::cst10:
      orig();
      base(false);
      st();
      break;
    case dfe::cst20:
    case dfe::cst51:
      orig();
      base(true);
      break;
    case dfe::cst30:
      orig();
      st();
      break;
    case dfe::cst40:
    case dfe::cst41:
    case dfe::cst50:
      orig();
      break;
    // Takes just the substitution base and value, not the whole st() block with its margin and
    // rate.
    case dfe::cst60:
      orig();
      g("vBCST", N(i.vBCST));
      g("vICMSST", N(i.vICMSST));
      break;
    case dfe::cst70:
    case dfe::cst90:
      orig();
      base(true);
      st();
      break;
    // A CST without a case keeps the single CST leaf written above.
    default:
      break;
  }
}

// PIS and COFINS share their leaves after the CST.
void PISCOFINS(Grupo g, const std::string& cst, const char* p, const char* v, double vBC, double pp, double vv,
               double qBCProd, double vAliqProd) {
  // p and v are leaf names, such as "pPIS" and "vPIS", while pp and vv are their values. Codes 01
  // and 02 show base and rate, 03 shows quantity and unit rate, 99 shows both sets, and other
  // codes show the CST alone. So with "03" a filled vBC does not appear.
  g("CST", cst);
  if (cst == "01" || cst == "02") {
    g("vBC", N(vBC));
    g(p, N(pp));
    g(v, N(vv));
  } else if (cst == "03") {
    g("qBCProd", N(qBCProd));
    g("vAliqProd", N(vAliqProd));
    g(v, N(vv));
  } else if (cst == "99") {
    g("vBC", N(vBC));
    g(p, N(pp));
    g("qBCProd", N(qBCProd));
    g("vAliqProd", N(vAliqProd));
    g(v, N(vv));
  }
}

// pos is the 1-based place in the document and names the node, while nItem shows the number the
// item carries. The optional groups hang on one marker field each, for example a chassis for
// Veiculo or a cProdANP above 0 for Combustivel.
void Produto(Grupo raiz, const nfe::TNFe& nf, const nfe::TDetCollectionItem& d, int pos) {
  using namespace nfe;
  const TProd& p = d.Prod;
  Grupo g = raiz.Sub(Numerado("Produto", pos));
  g("nItem", I(p.nItem));
  g("cProd", U(p.cProd));
  g("cEAN", p.cEAN);
  g("xProd", U(p.xProd));
  g("NCM", p.NCM);
  g("EXTIPI", p.EXTIPI);
  g("CFOP", p.CFOP);
  g("uCom", U(p.uCom));
  g("qCom", N(p.qCom));
  g("vUnCom", N(p.vUnCom));
  g("vProd", N(p.vProd));
  g("cEANTrib", p.cEANTrib);
  g("uTrib", U(p.uTrib));
  g("qTrib", N(p.qTrib));
  g("vUnTrib", N(p.vUnTrib));
  g("vFrete", N(p.vFrete));
  g("vSeg", N(p.vSeg));
  g("vDesc", N(p.vDesc));
  g("vOutro", N(p.vOutro));
  g("indTot", IndicadorTotalToStr(p.IndTot));
  g("xPed", U(p.xPed));
  g("nItemPedido", p.nItemPed);
  g("infAdProd", U(d.infAdProd));
  for (int i = 0; i < p.DI.Count(); ++i) {
    const TDICollectionItem& di = p.DI.Items(i);
    // The first declaration without a number ends the list, so entries after it are not shown
    // either.
    if (di.nDi.empty()) break;
    Grupo gd = g.Sub(Numerado("DI", i + 1));
    gd("nDi", di.nDi);
    gd("dDi", D(di.dDi));
    gd("xLocDesemb", U(di.xLocDesemb));
    gd("UFDesemb", di.UFDesemb);
    gd("dDesemb", D(di.dDesemb));
    gd("cExportador", U(di.cExportador));
    for (int a = 0; a < di.adi.Count(); ++a) {
      const TAdiCollectionItem& ad = di.adi.Items(a);
      // The additions are numbered anew within each declaration, starting at LADI001.
      Grupo ga = gd.Sub(Numerado("LADI", a + 1));
      ga("nAdicao", I(ad.nAdicao));
      ga("nSeqAdi", I(ad.nSeqAdi));
      ga("cFabricante", U(ad.cFabricante));
      ga("vDescDI", N(ad.vDescDI));
    }
  }
  if (!p.veicProd.chassi.empty()) {
    const TveicProd& v = p.veicProd;
    Grupo gv = g.Sub("Veiculo");
    gv("tpOP", TipoOperacaoToStr(v.tpOP));
    // The list holds pointers, so the strings are not copied; they belong to the product, which
    // outlives the loop.
    for (const auto& [t, s] : std::initializer_list<std::pair<const char*, const std::string*>>{
             {"chassi", &v.chassi}, {"cCor", &v.cCor}, {"xCor", &v.xCor}, {"pot", &v.pot}, {"Cilin", &v.Cilin},
             {"pesoL", &v.pesoL}, {"pesoB", &v.pesoB}, {"nSerie", &v.nSerie}, {"tpComb", &v.tpComb},
             {"nMotor", &v.nMotor}, {"CMT", &v.CMT}, {"dist", &v.dist}})
      gv(t, *s);
    gv("anoMod", I(v.anoMod));
    gv("anoFab", I(v.anoFab));
    gv("tpPint", v.tpPint);
    gv("tpVeic", I(v.tpVeic));
    gv("espVeic", I(v.espVeic));
    gv("VIN", v.VIN);
    gv("condVeic", CondicaoVeiculoToStr(v.condVeic));
    gv("cMod", v.cMod);
  }
  for (int i = 0; i < p.med.Count(); ++i) {
    const TMedCollectionItem& m = p.med.Items(i);
    Grupo gm = g.Sub(Numerado("Medicamento", i + 1));
    gm("nLote", m.nLote);
    gm("qLote", N(m.qLote));
    gm("dFab", D(m.dFab));
    gm("dVal", D(m.dVal));
    gm("vPMC", N(m.vPMC));
  }
  for (int i = 0; i < p.arma.Count(); ++i) {
    const TArmaCollectionItem& a = p.arma.Items(i);
    Grupo ga = g.Sub(Numerado("Arma", i + 1));
    ga("nSerie", a.nSerie);
    ga("tpArma", TipoArmaToStr(a.tpArma));
    ga("nCano", a.nCano);
    ga("descr", a.descr);
  }
  if (p.comb.cProdANP > 0) {
    const TComb& c = p.comb;
    Grupo gc = g.Sub("Combustivel");
    gc("cProdANP", I(c.cProdANP));
    gc("CODIF", c.CODIF);
    gc("qTemp", N(c.qTemp));
    // These subgroups take the product's position as their number, not a count of their own: the
    // third product gives CIDE003 and ICMSComb003.
    Valores(gc.Sub(Numerado("CIDE", pos)),
            {{"qBCprod", c.CIDE.qBCProd}, {"vAliqProd", c.CIDE.vAliqProd}, {"vCIDE", c.CIDE.vCIDE}});
    Valores(gc.Sub(Numerado("ICMSComb", pos)), {{"vBCICMS", c.ICMS.vBCICMS},
                                                {"vICMS", c.ICMS.vICMS},
                                                {"vBCICMSST", c.ICMS.vBCICMSST},
                                                {"vICMSST", c.ICMS.vICMSST}});
    // Shown only for a base above 0, whereas CIDE and ICMSComb are written even with zeros.
    if (c.ICMSInter.vBCICMSSTDest > 0)
      Valores(gc.Sub(Numerado("ICMSInter", pos)),
              {{"vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest}, {"vICMSSTDest", c.ICMSInter.vICMSSTDest}});
    if (c.ICMSCons.vBCICMSSTCons > 0) {
      Grupo ic2 = gc.Sub(Numerado("ICMSCons", pos));
      ic2("vBCICMSSTCons", N(c.ICMSCons.vBCICMSSTCons));
      ic2("vICMSSTCons", N(c.ICMSCons.vICMSSTCons));
      ic2("UFCons", c.ICMSCons.UFcons);
    }
  }
  const TImposto& t = d.Imposto;
  Grupo gi = g.Sub("Imposto");
  ICMSDoItem(gi.Sub("ICMS"), nf, t.ICMS);
  // A base of 0 leaves the whole group out. II, PISST, COFINSST and ISSQN use the same test on
  // their own base, while ICMS, PIS and COFINS are always opened.
  if (t.IPI.vBC > 0) {
    Grupo ip = gi.Sub("IPI");
    ip("CST", CstIpiToStr(t.IPI.CST));
    ip("clEnq", t.IPI.clEnq);
    ip("CNPJProd", t.IPI.CNPJProd);
    ip("cSelo", t.IPI.cSelo);
    ip("qSelo", I(t.IPI.qSelo));
    ip("cEnq", t.IPI.cEnq);
    ip("vBC", N(t.IPI.vBC));
    ip("qUnid", N(t.IPI.qUnid));
    ip("vUnid", N(t.IPI.vUnid));
    ip("pIPI", N(t.IPI.pIPI));
    ip("vIPI", N(t.IPI.vIPI));
  }
  if (t.II.vBc > 0)
    Valores(gi.Sub("II"), {{"vBc", t.II.vBc}, {"vDespAdu", t.II.vDespAdu}, {"vII", t.II.vII}, {"vIOF", t.II.vIOF}});
  PISCOFINS(gi.Sub("PIS"), dfe::CSTPISToStr(t.PIS.CST), "pPIS", "vPIS", t.PIS.vBC, t.PIS.pPIS, t.PIS.vPIS,
            t.PIS.qBCProd, t.PIS.vAliqProd);
  if (t.PISST.vBc > 0)
    Valores(gi.Sub("PISST"), {{"vBc", t.PISST.vBc},
                              {"pPis", t.PISST.pPis},
                              {"qBCProd", t.PISST.qBCProd},
                              {"vAliqProd", t.PISST.vAliqProd},
                              {"vPIS", t.PISST.vPIS}});
  PISCOFINS(gi.Sub("COFINS"), dfe::CSTCOFINSToStr(t.COFINS.CST), "pCOFINS", "vCOFINS", t.COFINS.vBC,
            t.COFINS.pCOFINS, t.COFINS.vCOFINS, t.COFINS.qBCProd, t.COFINS.vAliqProd);
  if (t.COFINSST.vBC > 0)
    Valores(gi.Sub("COFINSST"), {{"vBC", t.COFINSST.vBC},
                                 {"pCOFINS", t.COFINSST.pCOFINS},
                                 {"qBCProd", t.COFINSST.qBCProd},
                                 {"vAliqProd", t.COFINSST.vAliqProd},
                                 {"vCOFINS", t.COFINSST.vCOFINS}});
  if (t.ISSQN.vBC > 0) {
    Grupo is = gi.Sub("ISSQN");
    is("vBC", N(t.ISSQN.vBC));
    is("vAliq", N(t.ISSQN.vAliq));
    is("vISSQN", N(t.ISSQN.vISSQN));
    is("cMunFG", I(t.ISSQN.cMunFG));
    is("cListServ", t.ISSQN.cListServ);
  }
}

template <class E>
void Endereco(Grupo g, const E& e, bool nro_maiusculo) {
  // Accepts any address type with these field names. The issuer's house number goes through U and
  // the recipient's is kept as it stands, which is what nro_maiusculo selects.
  g("Fone", e.fone);
  g("CEP", I(e.CEP));
  g("xLgr", U(e.xLgr));
  g("nro", nro_maiusculo ? U(e.nro) : e.nro);
  g("xCpl", U(e.xCpl));
  g("xBairro", U(e.xBairro));
  g("cMun", I(e.cMun));
  g("xMun", U(e.xMun));
  g("UF", e.UF);
  g("cPais", I(e.cPais));
  g("xPais", U(e.xPais));
}

// The authorization of a document (NF-e and CT-e alike); the NF-e lists
// its key after the version as `chave`.
void Protocolo(Grupo g, const nfe::TProcDFe& pr, const char* chave = nullptr) {
  g("tpAmb", dfe::TipoAmbienteToStr(pr.tpAmb));
  g("verAplic", pr.verAplic);
  if (chave) g(chave, pr.chDFe);
  g("dhRecbto", DT(pr.dhRecbto));
  g("nProt", pr.nProt);
  g("digVal", pr.digVal);
  g("cStat", I(pr.cStat));
  g("xMotivo", pr.xMotivo);
}

// A vehicle of the transport: the tractor or a trailer.
void Veiculo(Grupo g, const std::string& placa, const std::string& uf, const std::string& rntc) {
  g("placa", placa);
  g("UF", uf);
  g("RNTC", rntc);
}

// The numbered groups of observations (of the taxpayer or of the tax office).
template <class Lista>
void Observacoes(Grupo pai, const std::string& nome, const Lista& lista) {
  // Needs only Count and Items from the list, so it serves both kinds of observation. Positions
  // start at 0 and the names at 001.
  for (int i = 0; i < lista.Count(); ++i) {
    Grupo o = pai.Sub(Numerado(nome, i + 1));
    o("xCampo", U(lista.Items(i).xCampo));
    o("xTexto", U(lista.Items(i).xTexto));
  }
}

void IdeNFe(Grupo gi, const nfe::TIde& id, bool entrada) {
  using namespace nfe;
  // The reader keeps a code of zeros as a negative mark: it shows as 0.
  gi("cNF", I(id.cNF < 0 ? 0 : id.cNF));
  gi("natOp", id.natOp);
  gi("indPag", FiscConversaoNFe::IndicadorPagamentoCodigo(id.indPag));
  gi("modelo", I(id.modelo));
  gi("serie", I(id.serie));
  gi("nNF", I(id.nNF));
  gi("dEmi", D(id.dEmi));
  gi("dSaiEnt", D(id.dSaiEnt));
  gi("hSaiEnt", D(id.hSaiEnt));
  gi("tpNF", dfe::TipoNFeToStr(id.tpNF));
  gi("finNFe", FinalidadeNFeToStr(id.finNFe));
  gi("verProc", id.verProc);
  gi("cUF", I(id.cUF));
  gi("cMunFG", I(id.cMunFG));
  gi("tpImp", dfe::TipoImpressaoToStr(id.tpImp));
  gi("tpEmis", dfe::TipoEmissaoToStr(id.tpEmis));
  gi("cDV", I(id.cDV));
  gi("tpAmb", dfe::TipoAmbienteToStr(id.tpAmb));
  // The outgoing listing shows finNFe and verProc a second time at these places; the incoming one
  // shows them once.
  if (!entrada) gi("finNFe", FinalidadeNFeToStr(id.finNFe));
  gi("procEmi", dfe::ProcessoEmissaoToStr(id.procEmi));
  if (!entrada) gi("verProc", id.verProc);
  gi("dhCont", DT(id.dhCont));
  gi("xJust", id.xJust);
  // The parent of the next reference. Outgoing, it stays on Ide and the references are siblings.
  // Incoming, it moves to the node just made, so three references nest as NFRef001, NFRef002
  // inside it and NFRef003 inside that.
  Grupo pai_ref = gi;
  for (int i = 0; i < id.NFref.Count(); ++i) {
    const TNFrefCollectionItem& rf = id.NFref.Items(i);
    Grupo gr = pai_ref.Sub(Numerado("NFRef", i + 1), true);
    // Only the parent moves on; gr keeps its own spacing and goes on filling the same node.
    if (entrada) pai_ref = Grupo{gr.no};
    gr("refNFe", rf.refNFe);
    gr("cUF", I(rf.RefNF.cUF));
    gr("AAMM", rf.RefNF.AAMM);
    gr("CNPJ", rf.RefNF.CNPJ);
    gr("modelo", I(rf.RefNF.modelo));
    gr("serie", I(rf.RefNF.serie));
    gr("nNF", I(rf.RefNF.nNF));
  }
}

void EmitNFe(Grupo ge, const nfe::TEmit& em) {
  // The group arrives with a primeiros of 1, so the blank goes to whichever leaf is written first.
  // Putting another leaf before this one would move the blank. The recipient's group works the
  // same way.
  ge("CNPJCPF", em.CNPJCPF);
  ge("IE", em.IE);
  ge("xNome", U(em.xNome));
  ge("xFant", U(em.xFant));
  ge("IEST", em.IEST);
  ge("IM", em.IM);
  ge("CNAE", em.CNAE);
  ge("CRT", nfe::CRTToStr(em.CRT));
  Endereco(ge.Sub("EnderEmit"), em.EnderEmit, true);
}

void AvulsaNFe(Grupo ga, const nfe::TAvulsa& a) {
  ga("CNPJ", a.CNPJ);
  ga("xOrgao", a.xOrgao);
  ga("matr", a.matr);
  ga("xAgente", a.xAgente);
  ga("fone", a.fone);
  ga("UF", a.UF);
  ga("nDAR", a.nDAR);
  ga("dEmi", D(a.dEmi));
  ga("vDAR", N(a.vDAR));
  ga("repEmi", a.repEmi);
  ga("dPag", D(a.dPag));
}

void DestNFe(Grupo gd, const nfe::TDest& de) {
  gd("CNPJCPF", de.CNPJCPF);
  gd("IE", de.IE);
  gd("ISUF", de.ISUF);
  gd("xNome", U(de.xNome));
  gd("email", de.Email);
  Endereco(gd.Sub("EnderDest"), de.EnderDest, false);
}

void TotalNFe(Grupo gt, const nfe::TTotal& to) {
  const nfe::TICMSTot& t = to.ICMSTot;
  Valores(gt.Sub("ICMSTot"), {{"vBC", t.vBC}, {"vICMS", t.vICMS}, {"vBCST", t.vBCST}, {"vST", t.vST},
                              {"vProd", t.vProd}, {"vFrete", t.vFrete}, {"vSeg", t.vSeg}, {"vDesc", t.vDesc},
                              {"vII", t.vII}, {"vIPI", t.vIPI}, {"vPIS", t.vPIS}, {"vCOFINS", t.vCOFINS},
                              {"vOutro", t.vOutro}, {"vNF", t.vNF}});
  // The services total needs a vServ above 0. ICMSTot and retTrib are written even when all their
  // values are 0.
  if (to.ISSQNtot.vServ > 0) {
    const nfe::TISSQNtot& is = to.ISSQNtot;
    Valores(gt.Sub("ISSQNtot"),
            {{"vServ", is.vServ}, {"vBC", is.vBC}, {"vISS", is.vISS}, {"vPIS", is.vPIS}, {"vCOFINS", is.vCOFINS}});
  }
  const nfe::TretTrib& re = to.retTrib;
  Valores(gt.Sub("retTrib"), {{"vRetPIS", re.vRetPIS}, {"vRetCOFINS", re.vRetCOFINS}, {"vRetCSLL", re.vRetCSLL},
                              {"vBCIRRF", re.vBCIRRF}, {"vIRRF", re.vIRRF}, {"vBCRetPrev", re.vBCRetPrev},
                              {"vRetPrev", re.vRetPrev}});
}

void TranspNFe(Grupo gtr, const nfe::TTransp& tr, bool entrada) {
  Grupo ta = gtr.Sub("Transporta");
  // modFrete is a field of the transport as a whole but is listed as the first leaf of the
  // carrier's group.
  ta("modFrete", nfe::ModalidadeFreteToStr(tr.modFrete));
  ta("CNPJCPF", tr.Transporta.CNPJCPF);
  ta("xNome", tr.Transporta.xNome);
  ta("IE", tr.Transporta.IE);
  ta("xEnder", tr.Transporta.xEnder);
  ta("xMun", tr.Transporta.xMun);
  ta("UF", tr.Transporta.UF);
  Grupo rtp = gtr.Sub("retTransp");
  Valores(rtp, {{"vServ", tr.retTransp.vServ},
                {"vBCRet", tr.retTransp.vBCRet},
                {"pICMSRet", tr.retTransp.pICMSRet},
                {"vICMSRet", tr.retTransp.vICMSRet}});
  rtp("CFOP", tr.retTransp.CFOP);
  rtp("cMunFG", I(tr.retTransp.cMunFG));
  Veiculo(gtr.Sub("veicTransp"), tr.veicTransp.placa, tr.veicTransp.UF, tr.veicTransp.RNTC);
  for (int i = 0; i < tr.Reboque.Count(); ++i)
    Veiculo(gtr.Sub(Numerado("Reboque", i + 1)), tr.Reboque.Items(i).placa, tr.Reboque.Items(i).UF,
            tr.Reboque.Items(i).RNTC);
  for (int i = 0; i < tr.Vol.Count(); ++i) {
    const nfe::TVolCollectionItem& v = tr.Vol.Items(i);
    Grupo gv = gtr.Sub(Numerado("Volume", i + 1));
    gv("qVol", I(v.qVol));
    gv("esp", v.esp);
    gv("marca", v.marca);
    gv("nVol", v.nVol);
    gv("pesoL", N(v.pesoL));
    gv("pesoB", N(v.pesoB));
    // Works like the chained references: siblings under the volume when outgoing, each seal inside
    // the one before it when incoming.
    Grupo pai_lacre = gv;
    for (int l = 0; l < v.Lacres.Count(); ++l) {
      // The name carries both numbers, volume first: the third seal of the second volume is
      // Lacre002003.
      Grupo gl = pai_lacre.Sub(Numerado(Numerado("Lacre", i + 1), l + 1));
      if (entrada) pai_lacre = Grupo{gl.no};
      gl("nLacre", v.Lacres.Items(l).nLacre);
    }
  }
}

// The incoming listing's installments, as plain numbered lines.
void DuplicatasEntrada(Grupo gu, const nfe::TCobr& cobr) {
  // Writes to the node directly because the number stands between the tag and the equals sign,
  // which Grupo cannot produce. The second installment gives "nDup 2=", "dVenc 2=" and "vDup 2=",
  // with the number unpadded.
  for (int i = 0; i < cobr.Dup.Count(); ++i) {
    const nfe::TDupCollectionItem& d = cobr.Dup.Items(i);
    const std::string n = I(i + 1);
    gu.no->Filho("nDup " + n + "=" + d.nDup);
    gu.no->Filho("dVenc " + n + "=" + D(d.dVenc));
    gu.no->Filho("vDup " + n + "=" + N(d.vDup));
  }
}

// The outgoing form: the Fat group first, even when its values are 0, then a numbered group per
// installment. The incoming listing calls DuplicatasEntrada instead and so has no Fat group.
void CobrNFe(Grupo gc, const nfe::TCobr& cobr) {
  Grupo gf = gc.Sub("Fat");
  gf("nFat", cobr.Fat.nFat);
  Valores(gf, {{"vOrig", cobr.Fat.vOrig}, {"vDesc", cobr.Fat.vDesc}, {"vLiq", cobr.Fat.vLiq}});
  for (int i = 0; i < cobr.Dup.Count(); ++i) {
    const nfe::TDupCollectionItem& d = cobr.Dup.Items(i);
    Grupo gu = gc.Sub(Numerado("Duplicata", i + 1));
    gu("nDup", d.nDup);
    gu("dVenc", D(d.dVenc));
    gu("vDup", N(d.vDup));
  }
}

void InfAdicNFe(Grupo ga, const nfe::TInfAdic& ia) {
  // These two texts and the process numbers keep their own case in both variants; the observations
  // below pass through U.
  ga("infCpl", ia.infCpl);
  ga("infAdFisco", ia.infAdFisco);
  Observacoes(ga, "obsCont", ia.obsCont);
  Observacoes(ga, "obsFisco", ia.obsFisco);
  for (int i = 0; i < ia.procRef.Count(); ++i) {
    Grupo o = ga.Sub(Numerado("procRef", i + 1));
    o("nProc", ia.procRef.Items(i).nProc);
    o("indProc", nfe::IndicadorProcessoToStr(ia.procRef.Items(i).indProc));
  }
}

}  // namespace

std::string TextoNumero(double v) { return convert::FormatFloat(v); }

std::string TextoData(const DateTime& d) {
  // A default DateTime is shown as 30/12/1899, day zero of Delphi's date count, instead of being
  // formatted. TextoDataHora gives the same text for it, without a time.
  if (d == DateTime{}) return "30/12/1899";
  return convert::FormatDate(DatePart(d));
}

std::string TextoDataHora(const DateTime& d) {
  if (d == DateTime{}) return "30/12/1899";
  return convert::FormatDateTime(d);
}

// Works on the bytes of a UTF-8 text and never changes its length. Besides a to z it converts only
// the two-byte letters that start with 0xC3; all other bytes pass through unchanged.
std::string Maiusculas(const std::string& s) {
  std::string r = s;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(r[i]);
    if (c >= 'a' && c <= 'z') {
      r[i] = static_cast<char>(c - 32);
    } else if (c == 0xC3 && i + 1 < r.size()) {
      // Latin-1 small letters à..þ (not ÷) in UTF-8.
      const unsigned char n = static_cast<unsigned char>(r[i + 1]);
      // "ã" is C3 A3 and becomes C3 83, which is "Ã". The range stops at 0xBE because the capital
      // of ÿ (C3 BF) is not in this block.
      if (n >= 0xA0 && n <= 0xBE && n != 0xB7) r[i + 1] = static_cast<char>(n - 0x20);
      // Steps over the second byte so that it is not examined as the start of another character.
      ++i;
    }
  }
  return r;
}

// Pads to three digits and keeps the first three: 7 gives "007" and 42 gives "042", while 1000 is
// cut to "100". Names are therefore distinct only up to 999.
std::string Numerado(const std::string& nome, int posicao) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", posicao);
  return nome + std::string(buf).substr(0, 3);
}

// Adds four summary lines to the root and then the sections in a fixed order, which is the order
// on display. Avulsa, exporta and compra appear only when their key field is filled; the other
// sections are opened even if empty.
void MontarArvoreNFe(NoArvore& raiz, const nfe::TNFe& nf, bool entrada) {
  // It needs a name to live until the function ends. An unnamed temporary would restore the flag
  // at once, and U would no longer follow entrada.
  Variante variante(entrada);
  // Calls Maiusculas and not U, so the recipient's name is in capitals here in the incoming
  // listing too.
  raiz.Filho("CNPJ/CPF = " + nf.Dest.CNPJCPF + " - " + Maiusculas(nf.Dest.xNome));
  raiz.Filho("N° NF = " + I(nf.Ide.nNF));
  raiz.Filho("Chave de Acesso = " + nf.procNFe.chDFe);
  raiz.Filho("Protocolo = " + nf.procNFe.nProt);
  Grupo r{&raiz};
  Protocolo(r.Sub("procNFe", true), nf.procNFe, "chNFe");
  IdeNFe(r.Sub("Ide", true), nf.Ide, entrada);
  EmitNFe(r.Sub("Emit", false, 1), nf.Emit);
  if (!nf.Avulsa.CNPJ.empty()) AvulsaNFe(r.Sub("Avulsa"), nf.Avulsa);
  DestNFe(r.Sub("Dest", false, 1), nf.Dest);
  for (int i = 0; i < nf.Det.Count(); ++i) Produto(r, nf, nf.Det.Items(i), i + 1);
  TotalNFe(r.Sub("Total"), nf.Total);
  TranspNFe(r.Sub("Transp"), nf.Transp, entrada);
  if (entrada)
    DuplicatasEntrada(r.Sub("Duplicatas"), nf.Cobr);
  else
    CobrNFe(r.Sub("Cobr"), nf.Cobr);
  InfAdicNFe(r.Sub("InfAdic"), nf.InfAdic);
  if (!nf.exporta.UFembarq.empty()) {
    Grupo x = r.Sub("exporta");
    x("UFembarq", nf.exporta.UFembarq);
    x("xLocEmbarq", nf.exporta.xLocEmbarq);
  }
  if (!nf.compra.xNEmp.empty()) {
    Grupo c = r.Sub("compra");
    c("xNEmp", nf.compra.xNEmp);
    c("xPed", nf.compra.xPed);
    c("xCont", nf.compra.xCont);
  }
}

// ---- CT-e table ----

NoArvore MontarArvoreCTe(const cte::TCTe& ct, bool entrada) {
  // The root's text is the document's Id. The groups below point at this local node, so none of
  // them may be kept after the return.
  NoArvore no{ct.infCTe.Id, {}};
  Grupo r{&no};
  const nfe::TProcDFe& pr = ct.procCTe;
  // Without the chave argument the key leaf is left out, unlike in the NF-e.
  Protocolo(r.Sub("procCTe", true), pr);

  const cte::TIde& id = ct.ide;
  Grupo gi = r.Sub("Ide", true);
  gi("cCT", I(id.cCT));
  gi("natOp", id.natOp);
  gi("modelo", I(id.modelo));
  gi("serie", I(id.serie));
  gi("nCT", I(id.nCT));
  // Goes through D, so the time of dhEmi is dropped and only its date is shown.
  gi("dEmi", D(id.dhEmi));
  gi("verProc", id.verProc);
  gi("cUF", I(id.cUF));
  gi("cMunINI", I(id.cMunIni));
  gi("tpImp", dfe::TipoImpressaoToStr(id.tpImp));
  gi("tpEmis", dfe::TipoEmissaoToStr(id.tpEmis));
  gi("cDV", I(id.cDV));
  gi("tpAmb", dfe::TipoAmbienteToStr(id.tpAmb));
  gi("procEmi", dfe::ProcessoEmissaoToStr(id.procEmi));
  // The repeated verProc is the only thing entrada changes in this tree. Texts here do not pass
  // through U and keep the document's case in both variants.
  if (!entrada) gi("verProc", id.verProc);

  Grupo ge = r.Sub("Emit", false, 1);
  ge("CNPJ", ct.emit.CNPJ);
  ge("IE", ct.emit.IE);
  ge("xNome", ct.emit.xNome);
  ge("xFant", ct.emit.xFant);
  Grupo ee = ge.Sub("EnderEmit");
  const cte::TEnderEmit& e = ct.emit.enderEmit;
  ee("Fone", e.fone);
  ee("CEP", I(e.CEP));
  ee("xLgr", e.xLgr);
  ee("nro", e.nro);
  ee("xCpl", e.xCpl);
  ee("xBairro", e.xBairro);
  ee("cMun", I(e.cMun));
  ee("xMun", e.xMun);
  ee("UF", e.UF);

  Grupo gd = r.Sub("Dest", false, 1);
  gd("CNPJCPF", ct.dest.CNPJCPF);
  gd("IE", ct.dest.IE);
  gd("ISUF", ct.dest.ISUF);
  gd("xNome", ct.dest.xNome);
  gd("Fone", ct.dest.fone);
  Grupo ed = gd.Sub("EnderDest");
  const cte::TEndereco& d = ct.dest.enderDest;
  ed("CEP", I(d.CEP));
  ed("xLgr", d.xLgr);
  ed("nro", d.nro);
  ed("xCpl", d.xCpl);
  ed("xBairro", d.xBairro);
  ed("cMun", I(d.cMun));
  ed("xMun", d.xMun);
  ed("UF", d.UF);
  ed("cPais", I(d.cPais));
  ed("xPais", d.xPais);

  Grupo gv = r.Sub("vPrest");
  gv("vTPrest", N(ct.vPrest.vTPrest));
  gv("vRec", N(ct.vPrest.vRec));
  // The components get no group of their own: name and value follow each other as leaves of
  // vPrest, so only their order ties them together. The cargo quantities further down are listed
  // the same way.
  for (int i = 0; i < ct.vPrest.Comp.Count(); ++i) {
    gv.Espacado("xNome", ct.vPrest.Comp.Items(i).xNome);
    gv.Espacado("vComp", N(ct.vPrest.Comp.Items(i).vComp));
  }

  Grupo gm = r.Sub("ICMS");
  const cte::TICMS& ic = ct.imp.ICMS;
  // The cst leaf comes from the chosen tax block itself, while SituTrib only decides which block
  // is shown.
  const auto quatro = [&](dfe::TCSTIcms cst, double vBC, double p, double v) {
    gm("cst", dfe::CSTICMSToStr(cst));
    gm("vBC", N(vBC));
    gm("pICMS", N(p));
    gm("vICMS", N(v));
  };
  // The other-state and simple-regime situations write "90" too: only the
  // three plain situations show their values.
  if (ic.SituTrib == dfe::cst00) quatro(ic.ICMS00.CST, ic.ICMS00.vBC, ic.ICMS00.pICMS, ic.ICMS00.vICMS);
  else if (ic.SituTrib == dfe::cst20) quatro(ic.ICMS20.CST, ic.ICMS20.vBC, ic.ICMS20.pICMS, ic.ICMS20.vICMS);
  else if (ic.SituTrib == dfe::cst90) quatro(ic.ICMS90.CST, ic.ICMS90.vBC, ic.ICMS90.pICMS, ic.ICMS90.vICMS);

  Grupo gc = r.Sub("Carga");
  const cte::TInfCarga& c = ct.infCTeNorm.infCarga;
  gc("vCarga", N(c.vCarga));
  gc("proPred", c.proPred);
  for (int i = 0; i < c.infQ.Count(); ++i) {
    gc.Espacado("tpMed", c.infQ.Items(i).tpMed);
    gc.Espacado("qCarga", N(c.infQ.Items(i).qCarga));
  }
  return no;
}

// Writes each node before its children, indented by two blanks per level, so a node at level 2
// starts after four. Every line ends in CRLF, the last one included, and an empty list gives an
// empty text.
std::string DespejoArvore(const std::vector<NoArvore>& nos) {
  std::string out;
  // A std::function because the lambda has to call itself by name. It captures itself by reference
  // and so must not leave this function. The recursion goes as deep as the tree, and chained
  // references or seals add a level each.
  std::function<void(const NoArvore&, int)> um = [&](const NoArvore& n, int nivel) {
    out += std::string(static_cast<std::size_t>(nivel) * 2, ' ') + n.texto + "\r\n";
    for (const NoArvore& f : n.filhos) um(f, nivel + 1);
  };
  for (const NoArvore& n : nos) um(n, 0);
  return out;
}

}  // namespace quinvo::invoicing::registro
