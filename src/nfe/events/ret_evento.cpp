/*
 * Reads event XML back into the model, whether it is a request, a stored event with its answer, a
 * distribution wrapper or the plain answer of the service. LerXml looks at the name of the root
 * and sends the nodes to LerEvento, which fills the event itself, and to LerLote, which fills the
 * batch result and one entry per answer. Failures inside the two readers surface as exceptions,
 * which LerXml turns into a false result.
 */
#include "nfe/events/ret_evento.h"

#include "dfe/xml/fisc_xml_document.h"
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {

// A missing parent and a missing child both reach ObterConteudoTag as nullptr, so callers needn't
// test the node first. The other small readers below work alike.
std::string Txt(const TFiscXmlNode* n, const char* tag) { return ObterConteudoTag(n ? n->Childrens().FindAnyNs(tag) : nullptr, tcStr).AsString(); }
int Int(const TFiscXmlNode* n, const char* tag) { return ObterConteudoTag(n ? n->Childrens().FindAnyNs(tag) : nullptr, tcInt).AsInteger(); }
TDateTime DH(const TFiscXmlNode* n, const char* tag) {
  return ObterConteudoTag(n ? n->Childrens().FindAnyNs(tag) : nullptr, tcDatHor).AsDateTime();
}
std::string Attr(const TFiscXmlNode* n, const char* a) { return n ? ObterConteudoAtributo(n->Attributes().Items(a)) : ""; }

// An unknown code becomes teNaoMapeado, so the rest of the event is still read and only the fields
// specific to a type are skipped.
TFiscTipoEvento Tipo(const std::string& s) {
  bool ok = false;
  TFiscTipoEvento t = StrToTipoEvento(ok, s);
  return ok ? t : teNaoMapeado;
}

void LerEvento(const TFiscXmlNode* inf, TInfEvento& ev) {
  // Callers pass the result of a search straight in; this exception ends in the catch of LerXml.
  if (!inf) throw EFiscException("infEvento não encontrado");
  ev.id = Attr(inf, "Id");
  ev.SetcOrgao(Int(inf, "cOrgao"));
  ev.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
  ev.CNPJ = ObterCNPJCPF(inf);
  ev.chNFe = Txt(inf, "chNFe");
  ev.dhEvento = DH(inf, "dhEvento");
  ev.tpEvento = Tipo(Txt(inf, "tpEvento"));
  ev.nSeqEvento = Int(inf, "nSeqEvento");
  ev.versaoEvento = Txt(inf, "verEvento");
  const TFiscXmlNode* det = inf->Childrens().FindAnyNs("detEvento");
  // An event without detail is accepted, with the identification read so far.
  if (!det) return;
  TDetEvento& d = ev.detEvento;
  d.versao = Attr(det, "versao");
  d.descEvento = Txt(det, "descEvento");
  d.xCorrecao = Txt(det, "xCorrecao");
  d.SetxCondUso(Txt(det, "xCondUso"));
  d.nProt = Txt(det, "nProt");
  d.xJust = Txt(det, "xJust");
  d.cOrgaoAutor = Int(det, "cOrgaoAutor");
  // Read only when present, so that an absent tag leaves the default author type in place.
  if (det->Childrens().FindAnyNs("tpAutor")) {
    bool ok = false;
    d.tpAutor = StrToTipoAutor(ok, Txt(det, "tpAutor"));
  }
  d.verAplic = Txt(det, "verAplic");
  d.nProtEvento = Txt(det, "nProtEvento");
  // Depends on tpEvento having been read above.
  switch (ev.tpEvento) {
    case teCancSubst: d.chNFeRef = Txt(det, "chNFeRef"); break;
    case teCancGenerico: d.tpEventoAut = Txt(det, "tpEventoAut"); break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      d.indAceitacao = StrToIndAceitacao(Txt(det, "indAceitacao"));
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      d.dPrevEntrega = ObterConteudoTag(det->Childrens().FindAnyNs("dPrevEntrega"), tcDat).AsDateTime();
      break;
    case teSolicApropCredBensServicos: {
      int pos = 0;
      for (const TFiscXmlNode* g : det->Childrens().FindAllAnyNs("gCredito")) {
        ++pos;
        auto& c = d.gCredito.New();
        std::string n = Attr(g, "nItem");
        try {
          // The position in the list stands in for a missing or unreadable nItem: a third gCredito
          // with nItem "x" makes std::stoi throw and gets 3.
          c.nItem = n.empty() ? pos : std::stoi(n);
        } catch (...) {
          c.nItem = pos;
        }
        c.vCredIBS = ObterConteudoTag(g->Childrens().FindAnyNs("vCredIBS"), tcDe2).AsDouble();
        c.vCredCBS = ObterConteudoTag(g->Childrens().FindAnyNs("vCredCBS"), tcDe2).AsDouble();
      }
      break;
    }
    default:
      break;
  }
}

void LerLote(const TFiscXmlNode* raiz, TRetEventoNFe& r) {
  // LerXml may already have taken the version from an inner node, which must not be overwritten by
  // the root's.
  if (r.versao.empty()) r.versao = Attr(raiz, "versao");
  r.idLote = ObterConteudoTag(raiz->Childrens().FindAnyNs("idLote"), tcInt64).AsInt64();
  if (raiz->Childrens().FindAnyNs("tpAmb")) r.tpAmb = StrToTipoAmbiente(Txt(raiz, "tpAmb"));
  r.verAplic = Txt(raiz, "verAplic");
  r.cOrgao = Int(raiz, "cOrgao");
  r.cStat = Int(raiz, "cStat");
  r.xMotivo = Txt(raiz, "xMotivo");
  for (const TFiscXmlNode* ret : raiz->Childrens().FindAllAnyNs("retEvento")) {
    const TFiscXmlNode* inf = ret->Childrens().FindAnyNs("infEvento");
    // An answer without infEvento adds no entry, so retEvento can hold fewer items than the XML
    // has elements.
    if (!inf) continue;
    TRetInfEvento& x = r.retEvento.New().RetInfEvento;
    x.XML = inf->OuterXml();
    x.Id = Attr(inf, "Id");
    x.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
    x.verAplic = Txt(inf, "verAplic");
    x.cOrgao = Int(inf, "cOrgao");
    x.cStat = Int(inf, "cStat");
    x.xMotivo = Txt(inf, "xMotivo");
    x.chNFe = Txt(inf, "chNFe");
    x.tpEvento = Tipo(Txt(inf, "tpEvento"));
    x.xEvento = Txt(inf, "xEvento");
    x.nSeqEvento = Int(inf, "nSeqEvento");
    x.CNPJDest = Txt(inf, "CNPJDest");
    // CNPJDest holds either document of the recipient; the CPF is looked for only when there is no
    // CNPJ.
    if (x.CNPJDest.empty()) x.CNPJDest = Txt(inf, "CPFDest");
    x.emailDest = Txt(inf, "emailDest");
    x.cOrgaoAutor = Int(inf, "cOrgaoAutor");
    x.dhRegEvento = DH(inf, "dhRegEvento");
    x.nProt = Txt(inf, "nProt");
    for (const TFiscXmlNode* p : inf->Childrens().FindAllAnyNs("chNFePend")) x.chNFePend.push_back(p->Content());
  }
}

}  // namespace

// Returns false for empty text, unreadable XML or a wrapper without its evento. Since reading
// fills the object as it goes, a false result can leave some fields already changed.
bool TRetEventoNFe::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    TFiscXmlDocument doc;
    doc.LoadFromXml(XmlRetorno);
    const TFiscXmlNode* raiz = doc.Root();
    if (!raiz) return false;
    std::string nome = raiz->LocalName();
    if (nome == "procEventoNFe" || nome == "envEvento") {
      versao = Attr(raiz, "versao");
      if (nome == "procEventoNFe") {
        const TFiscXmlNode* ev = raiz->Childrens().FindAnyNs("evento");
        if (!ev) return false;
        LerEvento(ev->Childrens().FindAnyNs("infEvento"), InfEvento);
      } else if (const TFiscXmlNode* ev = raiz->Childrens().FindAnyNs("evento")) {
        LerEvento(ev->Childrens().FindAnyNs("infEvento"), InfEvento);
      }
      LerLote(raiz, *this);
    } else if (nome == "NFeDFe") {
      const TFiscXmlNode* p = raiz->Childrens().FindAnyNs("procEventoNFe");
      const TFiscXmlNode* pp = p ? p->Childrens().FindAnyNs("procEventoNFe") : nullptr;
      // In this wrapper one procEventoNFe may contain another of the same name. The inner one is
      // preferred and the outer one serves when there is no nesting.
      if (!pp) pp = p;
      if (!pp || !pp->Childrens().FindAnyNs("evento")) return false;
      versao = Attr(pp, "versao");
      LerEvento(pp->Childrens().FindAnyNs("evento")->Childrens().FindAnyNs("infEvento"), InfEvento);
      LerLote(raiz, *this);
    } else if (nome == "retEnvEvento") {
      LerLote(raiz, *this);
    } else if (nome == "evento") {
      LerEvento(raiz->Childrens().FindAnyNs("infEvento"), InfEvento);
    }
    if (const TFiscXmlNode* s = raiz->Childrens().FindAnyNs("Signature")) LerSignature(s, signature);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quinvo::nfe
