/*
 * Fills the TCTe behind FCTe from an XML text: LerXml parses it, unwraps an optional envelope, and
 * hands each group under infCte to its own Ler_ method. Methods for optional groups return at once
 * on a null node, so an absent group leaves its fields as they were. Plain fields come through
 * field tables with g::Ler or one by one through the small helpers, and repeated groups go through
 * LerLista. The identification group must be read before the rest, because its tpCTe and modelo
 * choose which groups follow, and infCTe.versao must be set before the complement keys are read.
 */
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "cte/xml/cte_reader.h"

#include "cte/xml/cte_tables.h"
#include "dfe/base/exception.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/decimal_text.h"
#include "dfe/xml/fisc_group_numbers.h"
#include "dfe/xml/fisc_xml_children.h"
#include "platform/base/text.h"

#include <cstdint>
#include <utility>

namespace quinvo::cte {

using namespace dfe;
namespace g = dfe::grupo;
namespace t = tabelas;

namespace {

using XNode = TFiscXmlNode;

// Accepts a null parent, so lookups can be nested: when an outer element is absent the inner call
// also gives null, and one test at the end covers the whole chain.
const XNode* Filho(const XNode* n, std::string_view nome) { return n ? n->Childrens().FindAnyNs(nome) : nullptr; }
// A null parent gives an empty array, so a loop over the result simply runs zero times.
TFiscXmlNodeArray Filhos(const XNode* n, std::string_view nome) {
  return n ? n->Childrens().FindAllAnyNs(nome) : TFiscXmlNodeArray{};
}
// Callers treat an empty result as an element that did not come, as the CPF fallback below and the
// optional codes in Ler_toma do.
std::string Texto(const XNode* n, std::string_view nome) {
  return ObterConteudoTag(Filho(n, nome), tcStr).AsString();
}
// CNPJ wins: CPF is looked at only when the CNPJ text is empty, so a party carrying both is stored
// with its CNPJ. With neither, the result is empty.
std::string CNPJCPF(const XNode* n) {
  std::string s = Texto(n, "CNPJ");
  return s.empty() ? Texto(n, "CPF") : s;
}
TDateTime DataHora(const XNode* n, std::string_view nome) {
  return ObterConteudoTag(Filho(n, nome), tcDatHor).AsDateTime();
}
TDateTime Hora(const XNode* n, std::string_view nome) { return ObterConteudoTag(Filho(n, nome), tcHor).AsDateTime(); }
// A null node or a missing attribute gives an empty string. LerXml looks up Id and versao by
// itself instead, because there a missing attribute must stop the read.
std::string Atributo(const XNode* n, std::string_view nome) {
  const TFiscXmlAttribute* a = n ? n->Attributes().Items(nome) : nullptr;
  return a ? ObterConteudoAtributo(a) : std::string();
}

// Empties a list and fills one item per element of the name.
template <class L, class F>
void LerLista(const XNode* pai, std::string_view nome, L& lista, F&& ler) {
  // Clearing happens even when pai is null or has no such element, so a second read into the same
  // object cannot keep items from the first.
  lista.Clear();
  // The new item is already in the list when ler fills it, so an exception thrown inside ler
  // leaves a partly filled last item behind.
  for (const XNode* e : Filhos(pai, nome)) ler(e, lista.New());
}

// A whole number written as text; an empty text or any other fails the read.
int InteiroDoTexto(const XNode* n, std::string_view nome) { return t::NumeroInteiroDoTexto(Texto(n, nome)); }

template <class E, class F>
E Codigo(const XNode* n, std::string_view nome, F&& de) {
  bool ok = false;
  return de(ok, Texto(n, nome));
}

}  // namespace

// Failure is reported by exception, and reaching the end returns true. FCTe is not reset here, so
// a caller that reuses a filled TCTe keeps the old values of groups absent from the new text.
bool TCTeXmlReader::LerXml() {
  if (!FCTe) throw EFiscException("Destino não informado, informe a classe [TCTe] de destino.");
  if (Arquivo().empty()) throw EFiscException("Arquivo Xml do CTe não carregado.");
  // Amounts with "," or "." and whole numbers from their digits, in every
  // group read by its table as in those read field by field.
  const g::TNumerosLivres numerosLivres;
  Document().Clear();
  Document().LoadFromXml(Arquivo());
  // This pointer and the nodes reached from it refer into Document(), so the document must not be
  // cleared or loaded again until the read is over.
  const XNode* raiz = Document().Root();
  struct TEnvelope {
    const char* envelope;
    const char* documento;
  };
  // Pairs each envelope's root name with the document element inside it. A root named cteProc
  // leads to its CTe child, while a bare CTe root matches no row and is itself taken as the
  // document.
  static constexpr TEnvelope kEnvelopes[] = {
      {"cteProc", "CTe"}, {"cteOSProc", "CTeOS"}, {"cteSimpProc", "CTeSimp"}, {"GTVeProc", "GTVe"}};
  const XNode* doc = raiz;
  for (const auto& e : kEnvelopes)
    if (raiz && raiz->LocalName() == e.envelope) {
      // The protocol sits beside the document inside the envelope, so it can only be read here. It
      // is filled before the document is checked, and stays filled if that check then throws.
      Ler_protCTe(Filho(raiz, "protCTe"));
      // Null when the envelope lacks its document. Filho passes the null on to infCte, and the
      // single test after it rejects both cases with the same message.
      doc = Filho(raiz, e.documento);
      break;
    }
  const XNode* infCte = Filho(doc, "infCte");
  if (!doc || !infCte) throw EFiscException("Arquivo Xml incorreto.");
  TCTe& c = *FCTe;
  const TFiscXmlAttribute* id = infCte->Attributes().Items("Id");
  if (!id) throw EFiscException("Não encontrei o atributo: Id.");
  c.infCTe.Id = id->Content();
  const TFiscXmlAttribute* versao = infCte->Attributes().Items("versao");
  if (!versao) throw EFiscException("Não encontrei o atributo: versão.");
  double v = 0;
  const std::string textoVersao = ObterConteudoAtributo(versao);
  // Only the parsed copy has its outer spaces trimmed; the error message quotes the attribute as
  // it was written.
  if (!texto::LerNumeroFlexivel(text::Trim(textoVersao, " "), v))
    throw EConvertError(convert::InvalidValueMessage(textoVersao, convert::Expected::Number));
  // Ler_infCteComp compares this number, so it has to be stored before the groups are read.
  c.infCTe.versao = v;

  // Must come first: tpCTe and modelo, tested below, are filled by this call. The compl and emit
  // groups after it are read for every kind of document.
  Ler_ide(Filho(infCte, "ide"));
  Ler_compl(Filho(infCte, "compl"));
  Ler_emit(Filho(infCte, "emit"));
  // Reads one party into fields passed by reference, since each party has its own type. A null
  // xFant or isuf means the target has no such field. The string references follow each other, so
  // a swapped pair would still compile. Inside, doc is the party's number and hides the document
  // node of the same name.
  auto parte = [&](const char* nome, std::string& doc, std::string& ie, std::string& xNome, std::string* xFant,
                   std::string& fone, std::string* isuf, TEndereco& ender, const char* nomeEnder,
                   std::string& email) {
    const XNode* p = Filho(infCte, nome);
    if (!p) return;
    doc = CNPJCPF(p);
    ie = Texto(p, "IE");
    xNome = Texto(p, "xNome");
    if (xFant) *xFant = Texto(p, "xFant");
    fone = Texto(p, "fone");
    if (isuf) *isuf = Texto(p, "ISUF");
    email = Texto(p, "email");
    Ler_Endereco(Filho(p, nomeEnder), ender);
  };
  // Kept as named steps because both the GTV-e branch and the model 57 branch read the sender and
  // the recipient.
  auto rem = [&] {
    parte("rem", c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, &c.rem.xFant, c.rem.fone, nullptr, c.rem.enderReme,
          "enderReme", c.rem.email);
  };
  auto dest = [&] {
    parte("dest", c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, nullptr, c.dest.fone, &c.dest.ISUF, c.dest.enderDest,
          "enderDest", c.dest.email);
  };
  // Three layouts are told apart here: the GTV-e, the simplified CT-e with its substitute, and
  // everything else. A new tpCTe value falls into the last branch unless it is added to a test.
  if (c.ide.tpCTe == tcGTVe) {
    rem();
    dest();
    Ler_EnderEmit(Filho(infCte, "origem"), c.origem);
    Ler_EnderEmit(Filho(infCte, "destino"), c.destino);
    Ler_detGTV(Filho(infCte, "detGTV"));
  } else if (c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl) {
    Ler_toma(Filho(infCte, "toma"));
    Ler_infCarga(Filho(infCte, "infCarga"), c.infCarga);
    Ler_det(infCte);
    // The simplified kinds keep their modal data in c.infModal rather than under infCTeNorm, and
    // the false argument limits the read to the modals they have.
    Ler_infModal(Filho(infCte, "infModal"), c.infModal.rodo, c.infModal.aereo, c.infModal.aquav, false);
    // The billing read goes where every kind keeps it.
    Ler_cobr(Filho(infCte, "cobr"), c.infCTeNorm.cobr);
    Ler_infCteSub(Filho(infCte, "infCteSub"), c.infCteSub);
    Ler_imp(Filho(infCte, "imp"));
    Ler_pgtoVinc(infCte->Childrens().Find("pgtoVinc"), c.pgtoVinc);
    Ler_total(Filho(infCte, "total"));
  } else {
    // Model 57 names up to four separate parties. Any other model value takes the else path and
    // has a single toma group.
    if (c.ide.modelo == 57) {
      rem();
      parte("exped", c.exped.CNPJCPF, c.exped.IE, c.exped.xNome, nullptr, c.exped.fone, nullptr,
            c.exped.enderExped, "enderExped", c.exped.email);
      parte("receb", c.receb.CNPJCPF, c.receb.IE, c.receb.xNome, nullptr, c.receb.fone, nullptr,
            c.receb.enderReceb, "enderReceb", c.receb.email);
      dest();
    } else {
      Ler_toma(Filho(infCte, "toma"));
    }
    Ler_vPrest(Filho(infCte, "vPrest"));
    Ler_imp(Filho(infCte, "imp"));
    Ler_pgtoVinc(infCte->Childrens().Find("pgtoVinc"), c.pgtoVinc);
    Ler_infCTeNorm(Filho(infCte, "infCTeNorm"));
    // Receives infCte itself, not a child, because the complement keys are direct children that
    // may repeat.
    Ler_infCteComp(infCte);
    if (c.ide.modelo == 57) {
      if (const XNode* a = Filho(infCte, "infCteAnu")) {
        // The element is spelled chCte and the field chCTe; the lookup has to use the element's
        // spelling.
        c.infCteAnu.chCTe = Texto(a, "chCte");
        c.infCteAnu.dEmi = ObterConteudoTag(Filho(a, "dEmi"), tcDat).AsDateTime();
      }
    }
  }
  // Common to all three layouts, hence after the branches.
  Ler_Fechamento(infCte);
  // This group and Signature are children of the document element, beside infCte, so they are
  // searched from doc.
  if (const XNode* supl = Filho(doc, "infCTeSupl")) {
    std::string qr = ObterConteudoTag(supl->Childrens().Find("qrCodCTe"), tcStr).AsString();
    // Strips character data markers that remain in the text: the opening one is 9 characters long
    // and the closing one 3, which are the lengths erased. Only the first of each is removed, and
    // a text without them is stored unchanged.
    if (auto p = qr.find("<![CDATA["); p != std::string::npos) qr.erase(p, 9);
    if (auto p = qr.find("]]>"); p != std::string::npos) qr.erase(p, 3);
    c.infCTeSupl.qrCodCTe = qr;
  }
  LerAssinatura(Filho(doc, "Signature"), c.signature);
  return true;
}

// ---- identification ----

void TCTeXmlReader::Ler_ide(const XNode* n) {
  if (!n) return;
  TIde& ide = FCTe->ide;
  // In the document's order, so that a field that stops the read leaves
  // filled exactly what comes before it.
  const std::span<const g::TCampo> inicio(t::kIdeInicio), numero(t::kIdeNumero);
  // The tables are cut by position around the fields read by hand: entries 0 and 1 here, entry 2
  // (CFOP) on the next line, then the rest from entry 3. Inserting or moving an entry in
  // kIdeInicio means changing these offsets too.
  g::Ler(n, inicio.first(2), ide);  // cUF, cCT
  ide.CFOP = InteiroDoTexto(n, "CFOP");
  g::Ler(n, inicio.subspan(3), ide);  // natOp
  // Later steps depend on this value, since LerXml compares it with 57 to choose the parties to
  // read.
  ide.modelo = InteiroDoTexto(n, "mod");
  ide.serie = InteiroDoTexto(n, "serie");
  // Skips the first two entries of kIdeNumero, because modelo and serie have just been read by
  // hand.
  g::Ler(n, numero.subspan(2), ide);  // nCT
  ide.dhEmi = DataHora(n, "dhEmi");
  g::Ler(n, t::kIdeEmissao, ide);
  g::Ler(n, t::kIdeProcEmi, ide);
  g::Ler(n, t::kIdeVerProc, ide);
  // Only the exact text 1 gives tiSim; an absent element, 0 or anything else gives tiNao.
  ide.indGlobalizado = Texto(n, "indGlobalizado") == "1" ? tiSim : tiNao;
  // The element name ends in a capital E, unlike the field, and the lookup must keep that
  // spelling.
  ide.refCTe = Texto(n, "refCTE");
  g::Ler(n, t::kIdeEnvio, ide);
  g::Ler(n, t::kIdePercurso, ide);
  g::Ler(n, t::kIdeRetira, ide);
  ide.dhCont = DataHora(n, "dhCont");
  g::Ler(n, t::kIdeContingencia, ide);
  g::Ler(n, t::kIdeIEToma, ide);
  ide.dhSaidaOrig = DataHora(n, "dhSaidaOrig");
  ide.dhChegadaDest = DataHora(n, "dhChegadaDest");
  ide.tpPagAnt = StrTotpPagAnt(ObterConteudoTag(n->Childrens().Find("tpPagAnt"), tcStr).AsString());
  Ler_gCompraGovReduzido(n->Childrens().Find("gCompraGov"), ide.gCompraGov);
  Ler_gPagAntecipadoIde(n->Childrens().Find("gPagAntecipado"), ide.gPagAntecipado);
  LerLista(n, "infPercurso", ide.infPercurso, [](const XNode* e, auto& item) { g::Ler(e, t::kInfPercurso, item); });
  // Three element names lead to the same field table. They are tried in this order and the first
  // one found ends the search, so at most one of them is read.
  for (const char* nome : {"toma03", "toma3", "toma"})
    if (const XNode* tm = Filho(n, nome)) {
      g::Ler(tm, t::kToma3, ide.toma03);
      break;
    }
  const XNode* t4 = Filho(n, "toma4");
  // The second name is tried only when toma4 is absent, and both fill ide.toma4.
  if (!t4) t4 = Filho(n, "tomaTerceiro");
  if (t4) {
    TToma4& tm = ide.toma4;
    g::Ler(t4, t::kToma4Codigo, tm);
    // Copies the third party's code so that ide.toma03.Toma gives the payer whichever group came.
    // It runs after the loop above, so when both groups are present this one decides.
    ide.toma03.Toma = tm.toma;
    tm.CNPJCPF = CNPJCPF(t4);
    tm.IE = Texto(t4, "IE");
    tm.xNome = Texto(t4, "xNome");
    tm.xFant = Texto(t4, "xFant");
    tm.fone = Texto(t4, "fone");
    tm.email = Texto(t4, "email");
    Ler_Endereco(Filho(t4, "enderToma"), tm.enderToma);
  }
  if (const XNode* m = n->Childrens().Find("gMultaJuros"))
    ide.gMultaJuros.chCTeRef = ObterConteudoTag(m->Childrens().Find("chCTeRef"), tcStr).AsString();
}

void TCTeXmlReader::Ler_compl(const XNode* n) {
  if (!n) return;
  TCompl& c = FCTe->compl_;
  g::Ler(n, t::kComplCarac, c);
  g::Ler(n, t::kComplxEmi, c);
  g::Ler(n, t::kComplCalc, c);
  g::Ler(n, t::kComplxObs, c);
  // The flow's origin, destination and passages are read only inside this test, so without the
  // group the list of passages is not even cleared.
  if (const XNode* f = Filho(n, "fluxo")) {
    g::Ler(f, t::kFluxoOrig, c.fluxo);
    g::Ler(f, t::kFluxoFim, c.fluxo);
    LerLista(f, "pass", c.fluxo.pass, [](const XNode* e, auto& item) { g::Ler(e, t::kPass, item); });
  }
  if (const XNode* en = Filho(n, "Entrega")) {
    TEntrega& e = c.Entrega;
    // Both kinds start as not informed, so an Entrega holding none of the groups below ends that
    // way and does not keep an earlier value.
    e.TipoData = tdNaoInformado;
    e.TipoHora = thNaoInformado;
    bool ok = false;
    // The three date groups are tested independently, and the last one present sets TipoData. With
    // both semData and noPeriodo the result is tdNoPeriodo, while semData.tpPer stays filled as
    // well.
    if (const XNode* x = Filho(en, "semData")) {
      e.TipoData = tdSemData;
      e.semData.tpPer = StrToTipoDataPeriodo(ok, Texto(x, "tpPer"));
    }
    if (const XNode* x = Filho(en, "comData")) {
      e.TipoData = tdNaData;
      e.comData.tpPer = StrToTipoDataPeriodo(ok, Texto(x, "tpPer"));
      e.comData.dProg = ObterConteudoTag(Filho(x, "dProg"), tcDat).AsDateTime();
    }
    if (const XNode* x = Filho(en, "noPeriodo")) {
      e.TipoData = tdNoPeriodo;
      e.noPeriodo.tpPer = StrToTipoDataPeriodo(ok, Texto(x, "tpPer"));
      e.noPeriodo.dIni = ObterConteudoTag(Filho(x, "dIni"), tcDat).AsDateTime();
      e.noPeriodo.dFim = ObterConteudoTag(Filho(x, "dFim"), tcDat).AsDateTime();
    }
    // The time groups work the same way on TipoHora and do not depend on the date, so a delivery
    // may combine, for example, a fixed date with a time interval.
    if (const XNode* x = Filho(en, "semHora")) {
      e.TipoHora = thSemHorario;
      e.semHora.tpHor = StrToTipoHorarioIntervalo(ok, Texto(x, "tpHor"));
    }
    if (const XNode* x = Filho(en, "comHora")) {
      e.TipoHora = thNoHorario;
      e.comHora.tpHor = StrToTipoHorarioIntervalo(ok, Texto(x, "tpHor"));
      e.comHora.hProg = Hora(x, "hProg");
    }
    if (const XNode* x = Filho(en, "noInter")) {
      e.TipoHora = thNoIntervalo;
      e.noInter.tpHor = StrToTipoHorarioIntervalo(ok, Texto(x, "tpHor"));
      e.noInter.hIni = Hora(x, "hIni");
      e.noInter.hFim = Hora(x, "hFim");
    }
  }
  // Serves both observation lists, which therefore must share this item type. The field's name
  // comes from an attribute and its text from a child element.
  auto obs = [](const XNode* e, TObsContCollectionItem& item) {
    item.xCampo = Atributo(e, "xCampo");
    g::Ler(e, t::kObsTexto, item);
  };
  LerLista(n, "ObsCont", c.ObsCont, obs);
  LerLista(n, "ObsFisco", c.ObsFisco, obs);
}

// Holds the part common to every address type; the logradouro, bairro and CEP tables are templates
// chosen by the target type E. Callers test n for null before coming here. A new address type
// needs its own instance of those three tables.
template <class E>
void TCTeXmlReader::LerEndereco(const XNode* n, E& e) {
  g::Ler(n, t::kLogradouro<E>, e);
  e.nro = Texto(n, "nro");
  g::Ler(n, t::kBairro<E>, e);
  e.cMun = ObterConteudoTag(Filho(n, "cMun"), tcInt).AsInteger();
  e.xMun = Texto(n, "xMun");
  g::Ler(n, t::kCEP<E>, e);
  e.UF = Texto(n, "UF");
}

// Adds the country fields to the common address. The parties of the CT-e and the toma groups use
// this form.
void TCTeXmlReader::Ler_Endereco(const XNode* n, TEndereco& e) {
  if (!n) return;
  LerEndereco(n, e);
  g::Ler(n, t::kEnderecoPais, e);
}

// Adds the phone to the common address in place of the country fields. Besides the issuer, LerXml
// uses it for the origem and destino of a GTV-e.
void TCTeXmlReader::Ler_EnderEmit(const XNode* n, TEnderEmit& e) {
  if (!n) return;
  LerEndereco(n, e);
  e.fone = Texto(n, "fone");
}

void TCTeXmlReader::Ler_emit(const XNode* n) {
  if (!n) return;
  TEmit& em = FCTe->emit;
  // The field is named CNPJ but receives the CPF when the issuer's CNPJ is empty, so its length is
  // not fixed.
  em.CNPJ = CNPJCPF(n);
  em.IE = Texto(n, "IE");
  em.IEST = Texto(n, "IEST");
  g::Ler(n, t::kEmitNome, em);
  bool ok = false;
  em.CRT = StrToCRTCTe(ok, Texto(n, "CRT"));
  em.ISUFEmit = ObterConteudoTag(n->Childrens().Find("ISUFEmit"), tcStr).AsString();
  Ler_EnderEmit(Filho(n, "enderEmit"), em.enderEmit);
  em.tpRegimeIBSCBS = StrTotpRegimeIBSCBS(ObterConteudoTag(n->Childrens().Find("tpRegimeIBSCBS"), tcStr).AsString());
}

// Used by the simplified kinds and by normal documents of a model other than 57. It fills
// FCTe->toma, a different place from the ide.toma03 and ide.toma4 filled by Ler_ide.
void TCTeXmlReader::Ler_toma(const XNode* n) {
  if (!n) return;
  TToma& tm = FCTe->toma;
  tm.CNPJCPF = CNPJCPF(n);
  tm.IE = Texto(n, "IE");
  tm.xNome = Texto(n, "xNome");
  tm.xFant = Texto(n, "xFant");
  tm.fone = Texto(n, "fone");
  tm.email = Texto(n, "email");
  bool ok = false;
  // An absent code is not converted, so Toma keeps the value it had before the read; indIEToma
  // below follows the same rule.
  if (const std::string s = Texto(n, "toma"); !s.empty()) tm.Toma = StrToTomador(ok, s);
  if (const std::string s = Texto(n, "indIEToma"); !s.empty()) tm.indIEToma = StrToindIEDest(s);
  Ler_Endereco(Filho(n, "enderToma"), tm.enderToma);
}

// ---- values and taxes ----

void TCTeXmlReader::Ler_Comp(const XNode* pai, TCompCollection& lista) {
  // Shared by the service value and by each det item, whose components are direct children of the
  // node passed in.
  LerLista(pai, "Comp", lista, [](const XNode* e, auto& item) { g::Ler(e, t::kComp, item); });
}

void TCTeXmlReader::Ler_vPrest(const XNode* n) {
  if (!n) return;
  g::Ler(n, t::kVPrest, FCTe->vPrest);
  Ler_Comp(n, FCTe->vPrest.Comp);
}

// Fills the tax totals, then the ICMS situation groups, the interstate share, the federal taxes
// and IBSCBS, each only if present. The ICMS part also works out SituTrib, which tells users of
// the model which of the groups to look at.
void TCTeXmlReader::Ler_imp(const XNode* n) {
  if (!n) return;
  TImp& imp = FCTe->imp;
  g::Ler(n, t::kImpTotais, imp);
  if (const XNode* icms = Filho(n, "ICMS")) {
    TICMS& i = imp.ICMS;
    // Each situation group present sets SituTrib; the last one read decides.
    auto grupoICMS = [&](const char* nome, std::span<const g::TCampo> tabela, auto& grp, TCSTIcms situacao) {
      const XNode* x = Filho(icms, nome);
      if (!x) return;
      // The situation stored comes from the argument, not from a CST inside the group: an ICMS20
      // element gives cst20 by its mere presence.
      g::Ler(x, tabela, grp);
      i.SituTrib = situacao;
    };
    grupoICMS("ICMS00", t::kICMS00, i.ICMS00, cst00);
    grupoICMS("ICMS20", t::kICMS20, i.ICMS20, cst20);
    // ICMS45 decides only with one of its own situations.
    if (const XNode* x = Filho(icms, "ICMS45")) {
      // The table must be read before the test below, which looks at the CST it fills. With CST 41
      // SituTrib becomes cst41; with a value outside the three, it stays as an earlier group left
      // it.
      g::Ler(x, t::kICMS45, i.ICMS45);
      if (i.ICMS45.CST == cst40 || i.ICMS45.CST == cst41 || i.ICMS45.CST == cst51) i.SituTrib = i.ICMS45.CST;
    }
    grupoICMS("ICMS60", t::kICMS60, i.ICMS60, cst60);
    grupoICMS("ICMS90", t::kICMS90, i.ICMS90, cst90);
    grupoICMS("ICMSOutraUF", t::kICMSOutraUF, i.ICMSOutraUF, cstICMSOutraUF);
    if (const XNode* x = Filho(icms, "ICMSSN")) {
      i.ICMSSN.CST = StrToCSTICMS(Texto(x, "CST"));
      g::Ler(x, t::kICMSSNIndicador, i.ICMSSN);
      i.SituTrib = cstICMSSN;
    }
    // Read last on purpose of the rule above: when it comes together with ICMS00, both groups are
    // filled but SituTrib ends as cstICMSPrevisto.
    if (const XNode* x = Filho(icms, "gICMSPrevistoPagtoAntecip")) {
      g::Ler(x, t::kICMSPrevisto, i.gICMSPrevistoPagtoAntecip);
      i.SituTrib = cstICMSPrevisto;
    }
  }
  if (const XNode* u = Filho(n, "ICMSUFFim")) {
    g::Ler(u, t::kICMSUFFim, imp.ICMSUFFim);
    // The partition rate the layout no longer writes is read as any other.
    imp.ICMSUFFim.pICMSInterPart = ObterConteudoTag(Filho(u, "pICMSInterPart"), tcDe2).AsDouble();
  }
  if (const XNode* f = Filho(n, "infTribFed")) {
    g::Ler(f, t::kInfTribFedAntes, imp.infTribFed);
    g::Ler(f, t::kInfTribFedINSS, imp.infTribFed);
    g::Ler(f, t::kInfTribFedDepois, imp.infTribFed);
  }
  Ler_IBSCBS(n->Childrens().Find("IBSCBS"), imp.IBSCBS);
  // Here the document total is looked up in imp itself; Ler_total applies the same table to the
  // total group.
  g::Ler(n, t::kImpvTotDFe, imp);
}

// ---- normal CT-e ----

void TCTeXmlReader::Ler_infCarga(const XNode* n, TInfCarga& c) {
  // The target is a parameter because the simplified kinds keep the cargo directly in the TCTe and
  // the normal ones keep it under infCTeNorm.
  if (!n) return;
  g::Ler(n, t::kInfCarga, c);
  g::Ler(n, t::kInfCargaAverb, c);
  LerLista(n, "infQ", c.infQ, [](const XNode* e, auto& item) { g::Ler(e, t::kInfQ, item); });
}

// Reads the cargo units under n and, when transp is given, the transport units too. A transport
// unit holds cargo units of its own, so the method calls itself for them with a null transp, which
// stops the recursion after one level.
void TCTeXmlReader::Ler_Unidades(const XNode* n, TinfUnidCargaCollection& carga, TinfUnidTranspCollection* transp) {
  auto lacres = [](const XNode* pai, const char* nome, TLacreCollection& l) {
    LerLista(pai, nome, l, [](const XNode* e, auto& item) { g::Ler(e, t::kLacre, item); });
  };
  auto qtd = [](const XNode* e) { return ObterConteudoTag(Filho(e, "qtdRat"), tcDe2).AsDouble(); };
  // The transport units (each with its seals and own cargo units) come
  // before the document's cargo units.
  if (transp)
    LerLista(n, "infUnidTransp", *transp, [&](const XNode* e, TinfUnidTranspCollectionItem& u) {
      g::Ler(e, t::kInfUnidTransp, u);
      u.qtdRat = qtd(e);
      lacres(e, "lacUnidTransp", u.lacUnidTransp);
      // Passing e rather than n keeps the units apart: those nested in this transport unit go to
      // u, those directly under the document go to carga.
      Ler_Unidades(e, u.infUnidCarga, nullptr);
    });
  LerLista(n, "infUnidCarga", carga, [&](const XNode* e, TinfUnidCargaCollectionItem& u) {
    g::Ler(e, t::kInfUnidCarga, u);
    u.qtdRat = qtd(e);
    lacres(e, "lacUnidCarga", u.lacUnidCarga);
  });
}

// Serves infDoc of a normal CT-e and each det of a simplified one, so the parent and the target
// list both come from the caller.
void TCTeXmlReader::Ler_infNFe(const XNode* pai, TInfNFeCollection& lista) {
  LerLista(pai, "infNFe", lista, [&](const XNode* e, TInfNFeCollectionItem& nf) {
    nf.chave = Texto(e, "chave");
    // The key has two possible element names. chNFe is consulted only when chave is empty, and
    // both end up in the same field.
    if (nf.chave.empty()) nf.chave = Texto(e, "chNFe");
    g::Ler(e, t::kInfNFeResto, nf);
    Ler_Unidades(e, nf.infUnidCarga, &nf.infUnidTransp);
  });
}

void TCTeXmlReader::Ler_infDoc(const XNode* n) {
  if (!n) return;
  TInfDoc& d = FCTe->infCTeNorm.infDoc;
  // The four document lists are independent. Each is cleared even when it has no elements, so a
  // document with only infNFe leaves the other three empty.
  LerLista(n, "infNF", d.infNF, [&](const XNode* e, TInfNFCollectionItem& nf) {
    g::Ler(e, t::kInfNFCabeca, nf);
    Ler_Unidades(e, nf.infUnidCarga, &nf.infUnidTransp);
  });
  Ler_infNFe(n, d.infNFe);
  LerLista(n, "infOutros", d.infOutros, [&](const XNode* e, TInfOutrosCollectionItem& o) {
    g::Ler(e, t::kInfOutros, o);
    Ler_Unidades(e, o.infUnidCarga, &o.infUnidTransp);
  });
  LerLista(n, "infDCe", d.infDCe, [](const XNode* e, auto& item) { item.chave = Texto(e, "chave"); });
}

void TCTeXmlReader::Ler_docAnt(const XNode* n) {
  if (!n) return;
  // Three levels deep: each earlier issuer has groups of documents, and each group has one list of
  // paper documents and one of electronic keys. The inner lists are filled on the item just
  // created, which is why the reads are nested.
  LerLista(n, "emiDocAnt", FCTe->infCTeNorm.docAnt.emiDocAnt, [](const XNode* e, TEmiDocAntCollectionItem& em) {
    em.CNPJCPF = CNPJCPF(e);
    em.IE = Texto(e, "IE");
    em.UF = Texto(e, "UF");
    em.xNome = Texto(e, "xNome");
    LerLista(e, "idDocAnt", em.idDocAnt, [](const XNode* x, TIdDocAntCollectionItem& id) {
      LerLista(x, "idDocAntPap", id.idDocAntPap, [](const XNode* y, TIdDocAntPapCollectionItem& p) {
        bool ok = false;
        p.tpDoc = StrToTipoDocumentoAnterior(ok, Texto(y, "tpDoc"));
        p.serie = Texto(y, "serie");
        p.subser = Texto(y, "subser");
        p.nDoc = Texto(y, "nDoc");
        p.dEmi = ObterConteudoTag(Filho(y, "dEmi"), tcDat).AsDateTime();
      });
      LerLista(x, "idDocAntEle", id.idDocAntEle, [](const XNode* y, TIdDocAntEleCollectionItem& el) {
        el.chCTe = Texto(y, "chCTe");
      });
    });
  });
}

// n must not be null; Ler_infModal tests it. The target is either the normal or the simplified
// CT-e's road group.
void TCTeXmlReader::Ler_rodo(const XNode* n, TRodo& rodo) {
  rodo.RNTRC = Texto(n, "RNTRC");
  g::Ler(n, t::kRodo200, rodo);
  LerLista(n, "occ", rodo.occ, [](const XNode* e, TOccCollectionItem& o) {
    g::Ler(e, t::kOcc, o);
    if (const XNode* em = Filho(e, "emiOcc")) {
      o.emiOcc.CNPJ = Texto(em, "CNPJ");
      g::Ler(em, t::kEmiOccInterno, o.emiOcc);
      o.emiOcc.IE = Texto(em, "IE");
      g::Ler(em, t::kEmiOccUF, o.emiOcc);
      o.emiOcc.fone = Texto(em, "fone");
    }
  });
  LerLista(n, "valePed", rodo.valePed, [](const XNode* e, auto& item) { g::Ler(e, t::kValePed, item); });
  LerLista(n, "veic", rodo.veic, [](const XNode* e, TVeicCollectionItem& v) {
    // The internal code comes first and is kept as its number ("0012" is
    // 12, none is 0); the table's own cInt entry serves the writer.
    v.cInt = std::to_string(ObterConteudoTag(Filho(e, "cInt"), tcInt).AsInteger());
    // Skips entry 0 by position, not by name, so cInt must stay first in kVeicRodo. With another
    // entry first, that field would go unread and cInt would be read again, replacing the number
    // just stored.
    g::Ler(e, std::span<const g::TCampo>(t::kVeicRodo).subspan(1), v);
    // The owner is optional, and without it Prop stays as the new item was created.
    if (const XNode* p = Filho(e, "prop")) {
      v.Prop.CNPJCPF = CNPJCPF(p);
      v.Prop.RNTRC = Texto(p, "RNTRC");
      g::Ler(p, t::kPropRodoNome, v.Prop);
      v.Prop.IE = Texto(p, "IE");
      g::Ler(p, t::kPropRodoFim, v.Prop);
    }
  });
  LerLista(n, "lacRodo", rodo.lacRodo, [](const XNode* e, auto& item) { g::Ler(e, t::kLacRodo, item); });
  LerLista(n, "moto", rodo.moto, [](const XNode* e, auto& item) { g::Ler(e, t::kMoto, item); });
}

void TCTeXmlReader::Ler_rodoOS(const XNode* n) {
  TRodoOS& r = FCTe->infCTeNorm.rodoOS;
  g::Ler(n, t::kRodoOSTAF, r);
  g::Ler(n, t::kRodoOSRegEstadual, r);
  // A single vehicle here, not a list as in Ler_rodo, so only one veic element is read.
  if (const XNode* v = Filho(n, "veic")) {
    g::Ler(v, t::kVeicOS, r.veic);
    g::Ler(v, t::kVeicOSUF, r.veic);
    if (const XNode* p = Filho(v, "prop")) {
      TPropOS& pr = r.veic.prop;
      pr.CNPJCPF = CNPJCPF(p);
      pr.TAF = Texto(p, "TAF");
      pr.NroRegEstadual = Texto(p, "NroRegEstadual");
      pr.xNome = Texto(p, "xNome");
      pr.IE = Texto(p, "IE");
      pr.UF = Texto(p, "UF");
      pr.tpProp = StrTotpProp(Texto(p, "tpProp"));
    }
  }
  if (const XNode* f = Filho(n, "infFretamento")) {
    g::Ler(f, t::kInfFretamento, r.infFretamento);
    r.infFretamento.dhViagem = DataHora(f, "dhViagem");
  }
}

void TCTeXmlReader::Ler_aereo(const XNode* n, TAereo& a) {
  g::Ler(n, t::kAereo, a);
  g::Ler(n, t::kAereo200, a);
  if (const XNode* tar = Filho(n, "tarifa")) g::Ler(tar, t::kTarifa, a.tarifa);
  if (const XNode* nc = Filho(n, "natCarga")) {
    g::Ler(nc, t::kNatCarga, a.natCarga);
    g::Ler(nc, t::kNatCargaIMP, a.natCarga);
    // Handling codes: the two-digit codes, children of exactly that name.
    a.natCarga.cinfManu.Clear();
    // Each element is itself the value, so the code is taken from e and not from a child. The list
    // is filled without LerLista, which is why it is cleared by hand first.
    for (const XNode* e : nc->Childrens().FindAll("cInfManu")) {
      bool ok = false;
      a.natCarga.cinfManu.New().nInfManu = StrToTpInfManu(ok, ObterConteudoTag(e, tcStr).AsString());
    }
  }
  LerLista(n, "peri", a.peri, [](const XNode* e, TPeriCollectionItem& p) {
    g::Ler(e, t::kPeri, p);
    // The totals are nested in the XML but flat in the model: they go into the same item as the
    // fields of peri.
    if (const XNode* tot = Filho(e, "infTotAP")) g::Ler(tot, t::kInfTotAP, p);
  });
}

void TCTeXmlReader::Ler_aquav(const XNode* n, TAquav& a) {
  g::Ler(n, t::kAquav, a);
  g::Ler(n, t::kAquavBooking200, a);
  g::Ler(n, t::kAquavNavio, a);
  g::Ler(n, t::kAquavViagem, a);
  // The ports' table holds the navigation kind too (read only when given).
  g::Ler(n, t::kAquavPortos200, a);
  g::Ler(n, t::kAquavIrin, a);
  LerLista(n, "balsa", a.balsa, [](const XNode* e, auto& item) { g::Ler(e, t::kBalsa, item); });
  // Each container carries its own seals and its own invoices. The invoice lists belong to the
  // container and are separate from those filled by Ler_infDoc.
  LerLista(n, "detCont", a.detCont, [](const XNode* e, TdetContCollectionItem& c) {
    g::Ler(e, t::kDetCont, c);
    LerLista(e, "lacre", c.Lacre, [](const XNode* x, auto& item) { g::Ler(x, t::kLacre, item); });
    if (const XNode* d = Filho(e, "infDoc")) {
      LerLista(d, "infNF", c.infDoc.infNF, [](const XNode* x, auto& item) { g::Ler(x, t::kInfNFAquav, item); });
      LerLista(d, "infNFe", c.infDoc.infNFe, [](const XNode* x, TInfNFeAquavCollectionItem& item) {
        item.chave = Texto(x, "chave");
        g::Ler(x, t::kInfNFeAquavRateio, item);
      });
    }
  });
}

void TCTeXmlReader::Ler_ferrov(const XNode* n) {
  TFerrov& f = FCTe->infCTeNorm.ferrov;
  g::Ler(n, t::kFerrov, f);
  g::Ler(n, t::kFerrovFluxo, f);
  g::Ler(n, t::kFerrov200, f);
  if (const XNode* tm = Filho(n, "trafMut")) {
    g::Ler(tm, t::kTrafMut, f.trafMut);
    g::Ler(tm, t::kTrafMutFrete, f.trafMut);
    f.trafMut.chCTeFerroOrigem = Texto(tm, "chCTeFerroOrigem");
    // The railways are children of trafMut in the XML but are stored beside it, in f.ferroEnv.
    // Without trafMut this list is not touched.
    LerLista(tm, "ferroEnv", f.ferroEnv, [this](const XNode* e, TFerroEnvCollectionItem& fe) {
      fe.CNPJ = Texto(e, "CNPJ");
      g::Ler(e, t::kFerroEnvInterno, fe);
      fe.IE = Texto(e, "IE");
      g::Ler(e, t::kFerroEnvNome, fe);
      // Calls the common address read directly, so neither a country nor a phone is read for a
      // railway.
      if (const XNode* en = Filho(e, "enderFerro")) LerEndereco(en, fe.enderFerro);
    });
  }
}

void TCTeXmlReader::Ler_infModal(const XNode* n, TRodo& rodo, TAereo& aereo, TAquav& aquav, bool todos) {
  if (!n) return;
  if (const XNode* r = Filho(n, "rodo")) Ler_rodo(r, rodo);
  if (const XNode* r = Filho(n, "rodoOS"); r && todos) Ler_rodoOS(r);
  if (const XNode* a = Filho(n, "aereo")) Ler_aereo(a, aereo);
  if (const XNode* a = Filho(n, "aquav")) Ler_aquav(a, aquav);
  // The simplified CT-e has the road, air and waterway modals only.
  if (!todos) return;
  if (const XNode* f = Filho(n, "ferrov")) Ler_ferrov(f);
  if (const XNode* d = Filho(n, "duto")) g::Ler(d, t::kDuto, FCTe->infCTeNorm.duto);
  if (const XNode* m = Filho(n, "multimodal")) {
    TMultimodal& mm = FCTe->infCTeNorm.multimodal;
    g::Ler(m, t::kMultimodal, mm);
    if (const XNode* seg = Filho(m, "seg")) {
      // The insurance data is nested two levels deep in the XML but goes flat into the same
      // multimodal struct.
      g::Ler(seg, t::kSegMultimodal, mm);
      // The insurer's group is optional: read only when it comes.
      if (const XNode* inf = Filho(seg, "infSeg")) {
        g::Ler(inf, t::kInfSegNome, mm);
        mm.CNPJ = Texto(inf, "CNPJ");
      }
    }
  }
}

// LerXml and Ler_infCTeNorm both pass infCTeNorm.cobr, so billing is found in one place for either
// layout.
void TCTeXmlReader::Ler_cobr(const XNode* n, TCobr& c) {
  if (!n) return;
  if (const XNode* f = Filho(n, "fat")) g::Ler(f, t::kFat, c.fat);
  LerLista(n, "dup", c.dup, [](const XNode* e, auto& item) { g::Ler(e, t::kDup, item); });
}

// The target is a parameter because the simplified substitute keeps this group directly in the
// TCTe and the normal one under infCTeNorm.
void TCTeXmlReader::Ler_infCteSub(const XNode* n, TInfCteSub& s) {
  if (!n) return;
  s.chCte = Texto(n, "chCte");
  s.refCteAnu = Texto(n, "refCteAnu");
  // An absent indicator is not converted, so the field keeps its value from before the read.
  if (const std::string a = Texto(n, "indAlteraToma"); !a.empty()) s.indAlteraToma = StrToIndicador(a);
  if (const XNode* tm = Filho(n, "tomaICMS")) {
    s.tomaICMS.refNFe = Texto(tm, "refNFe");
    s.tomaICMS.refCte = Texto(tm, "refCte");
    if (const XNode* r = Filho(tm, "refNF")) {
      TRefNF& nf = s.tomaICMS.refNF;
      nf.CNPJCPF = CNPJCPF(r);
      nf.modelo = Texto(r, "mod");
      nf.serie = ObterConteudoTag(Filho(r, "serie"), tcInt).AsInteger();
      nf.subserie = ObterConteudoTag(Filho(r, "subserie"), tcInt).AsInteger();
      nf.nro = ObterConteudoTag(Filho(r, "nro"), tcInt).AsInteger();
      nf.valor = ObterConteudoTag(Filho(r, "valor"), tcDe2).AsDouble();
      nf.dEmi = ObterConteudoTag(Filho(r, "dEmi"), tcDat).AsDateTime();
    }
  }
  // The annulment key can appear at two levels, directly in the group and inside tomaNaoICMS; each
  // has its own field and neither replaces the other.
  if (const XNode* tn = Filho(n, "tomaNaoICMS")) s.tomaNaoICMS.refCteAnu = Texto(tn, "refCteAnu");
}

// Gathers what belongs to the normal CT-e. The lists are cleared and refilled, and each nested
// group goes to the method that also serves other callers where the layouts overlap.
void TCTeXmlReader::Ler_infCTeNorm(const XNode* n) {
  if (!n) return;
  TInfCTeNorm& norm = FCTe->infCTeNorm;
  norm.refCTeCanc = Texto(n, "refCTeCanc");
  if (const XNode* s = Filho(n, "infServico")) {
    g::Ler(s, t::kInfServico, norm.infServico);
    // The service quantity is one element stored flat in infServico, unlike the infQ of the cargo,
    // which is a list.
    if (const XNode* q = Filho(s, "infQ")) g::Ler(q, t::kInfServicoQ, norm.infServico);
  }
  LerLista(n, "infDocRef", norm.infDocRef, [](const XNode* e, TinfDocRefCollectionItem& d) {
    d.nDoc = Texto(e, "nDoc");
    d.serie = Texto(e, "serie");
    d.subserie = Texto(e, "subserie");
    d.dEmi = ObterConteudoTag(Filho(e, "dEmi"), tcDat).AsDateTime();
    d.vDoc = ObterConteudoTag(Filho(e, "vDoc"), tcDe2).AsDouble();
    d.chBPe = Texto(e, "chBPe");
  });
  Ler_infCarga(Filho(n, "infCarga"), norm.infCarga);
  Ler_infDoc(Filho(n, "infDoc"));
  Ler_docAnt(Filho(n, "docAnt"));
  LerLista(n, "seg", norm.seg, [](const XNode* e, TSegCollectionItem& s) {
    g::Ler(e, t::kSeg, s);
    g::Ler(e, t::kSegAverbacao, s);
  });
  // The true argument allows the modals that only a normal CT-e has, including rodoOS, ferrov,
  // duto and multimodal.
  Ler_infModal(Filho(n, "infModal"), norm.rodo, norm.aereo, norm.aquav, true);
  LerLista(n, "veicNovos", norm.veicNovos, [](const XNode* e, auto& item) { g::Ler(e, t::kVeicNovos, item); });
  Ler_cobr(Filho(n, "cobr"), norm.cobr);
  LerLista(n, "infGTVe", norm.infGTVe, [](const XNode* e, TinfGTVeCollectionItem& gt) {
    gt.chCTe = Texto(e, "chCTe");
    LerLista(e, "Comp", gt.Comp, [](const XNode* x, auto& item) { g::Ler(x, t::kInfGTVeComp, item); });
  });
  Ler_infCteSub(Filho(n, "infCteSub"), norm.infCteSub);
  if (const XNode* gl = Filho(n, "infGlobalizado")) norm.infGlobalizado.xObs = Texto(gl, "xObs");
  if (const XNode* sv = Filho(n, "infServVinc"))
    LerLista(sv, "infCTeMultimodal", norm.infServVinc.infCTeMultimodal,
             [](const XNode* e, auto& item) { item.chCTeMultimodal = Texto(e, "chCTeMultimodal"); });
}

void TCTeXmlReader::Ler_infCteComp(const XNode* infCte) {
  const auto lista = Filhos(infCte, "infCteComp");
  // The bound is strict: version 4.00 fills the list infCteComp10 with every key, while 3.00 fills
  // only the single infCteComp. LerXml must have stored versao before this.
  if (FCTe->infCTe.versao > 3.0) {
    FCTe->infCteComp10.Clear();
    for (const XNode* e : lista) FCTe->infCteComp10.New().chCTe = Texto(e, "chCTe");
  } else if (!lista.empty()) {
    // Only the first element is used, and the test above guarantees there is one. With none, the
    // earlier value of the key stays.
    FCTe->infCteComp.chave = Texto(lista.front(), "chCTe");
  }
}

// ---- GTV-e and simplified ----

void TCTeXmlReader::Ler_detGTV(const XNode* n) {
  if (!n) return;
  TdetGTV& d = FCTe->detGTV;
  g::Ler(n, t::kDetGTVQ, d);
  // Species and vehicles are direct children of detGTV, so both lists are read from the same node.
  LerLista(n, "infEspecie", d.infEspecie, [](const XNode* e, auto& item) { g::Ler(e, t::kInfEspecie, item); });
  LerLista(n, "infVeiculo", d.infVeiculo, [](const XNode* e, auto& item) { g::Ler(e, t::kInfVeiculo, item); });
}

// Takes infCte itself, because the det elements repeat directly under it. Each item gets its own
// components, taxes, invoices and earlier documents.
void TCTeXmlReader::Ler_det(const XNode* infCte) {
  LerLista(infCte, "det", FCTe->det, [&](const XNode* e, TdetCollectionItem& d) {
    g::Ler(e, t::kDet, d);
    Ler_Comp(e, d.Comp);
    Ler_IBSCBS(Filho(e, "IBSCBS"), d.IBSCBS);
    Ler_infNFe(e, d.infNFe);
    // The element is infDocAnt and the field infdocAnt. Each earlier document may in turn list the
    // invoices it carried in part.
    LerLista(e, "infDocAnt", d.infdocAnt, [](const XNode* x, TinfDocAntCollectionItem& a) {
      a.chCTe = Texto(x, "chCTe");
      g::Ler(x, t::kInfDocAntPrest, a);
      LerLista(x, "infNFeTranspParcial", a.infNFeTranspParcial,
               [](const XNode* y, auto& item) { item.chNFe = Texto(y, "chNFe"); });
    });
  });
}

// Runs after Ler_imp, so for a tcCTeSimp document the kImpvTotDFe table is applied a second time,
// now to the total group, with the same FCTe->imp as target.
void TCTeXmlReader::Ler_total(const XNode* n) {
  if (!n) return;
  g::Ler(n, t::kTotal, FCTe->total);
  Ler_IBSCBSTot(Filho(n, "IBSCBSTot"), FCTe->total.IBSCBSTot);
  // The substitute of a simplified CT-e keeps the total of its taxes.
  if (FCTe->ide.tpCTe == tcCTeSimp) g::Ler(n, t::kImpvTotDFe, FCTe->imp);
}

// ---- closing groups, protocol, signature ----

void TCTeXmlReader::Ler_Fechamento(const XNode* infCte) {
  // Cleared even when no autXML element exists, so authorisations from an earlier read do not
  // remain.
  FCTe->autXML.Clear();
  for (const XNode* e : Filhos(infCte, "autXML")) FCTe->autXML.New().CNPJCPF = CNPJCPF(e);
  if (const XNode* r = Filho(infCte, "infRespTec")) {
    TinfRespTec& rt = FCTe->infRespTec;
    rt.CNPJ = Texto(r, "CNPJ");
    g::Ler(r, t::kInfRespTec, rt);
    // Kept as a number, so leading zeros are lost: 001 is stored as 1. Code that writes it back
    // has to pad it again.
    rt.idCSRT = ObterConteudoTag(Filho(r, "idCSRT"), tcInt).AsInteger();
    rt.hashCSRT = Texto(r, "hashCSRT");
  }
}

// Called only for a document inside an envelope. Without infProt it returns with procCTe
// untouched, which also covers a null n because Filho accepts it.
void TCTeXmlReader::Ler_protCTe(const XNode* n) {
  const XNode* inf = Filho(n, "infProt");
  if (!inf) return;
  nfe::TProcDFe& p = FCTe->procCTe;
  p.tpAmb = StrToTipoAmbiente(Texto(inf, "tpAmb"));
  p.verAplic = Texto(inf, "verAplic");
  // The key element is chCTe, but the protocol type names its field chDFe.
  p.chDFe = Texto(inf, "chCTe");
  p.dhRecbto = DataHora(inf, "dhRecbto");
  p.nProt = Texto(inf, "nProt");
  p.digVal = Texto(inf, "digVal");
  p.cStat = ObterConteudoTag(Filho(inf, "cStat"), tcInt).AsInteger();
  p.xMotivo = Texto(inf, "xMotivo");
  p.cMsg = ObterConteudoTag(Filho(inf, "cMsg"), tcInt).AsInteger();
  p.xMsg = Texto(inf, "xMsg");
}

// Copies the signature's texts into s and checks nothing: no digest is computed and no certificate
// is examined. A null n, meaning an unsigned document, leaves s as it was.
void LerAssinatura(const XNode* n, TSignature& s) {
  if (!n) return;
  // Either level may be missing; the nested lookup then gives null and both URI and DigestValue
  // are skipped.
  if (const XNode* ref = Filho(Filho(n, "SignedInfo"), "Reference")) {
    s.URI = Atributo(ref, "URI");
    s.DigestValue = ObterConteudoTag(ref->Childrens().Find("DigestValue"), tcStr).AsString();
  }
  // A direct child of the signature, so it is read even when SignedInfo is absent.
  s.SignatureValue = ObterConteudoTag(n->Childrens().Find("SignatureValue"), tcStr).AsString();
  if (const XNode* x = Filho(Filho(n, "KeyInfo"), "X509Data"))
    s.X509Certificate = ObterConteudoTag(x->Childrens().Find("X509Certificate"), tcStr).AsString();
}

}  // namespace quinvo::cte
