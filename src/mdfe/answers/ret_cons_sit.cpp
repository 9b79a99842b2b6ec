/*
 * Reads two kinds of query answer out of XmlRetorno into plain fields. Both LerXml methods hand a
 * callback to filhos::LerResposta, which gives it the root node; the callback reads the common
 * header first and then the body, so a refused header stops everything after it. List entries go
 * through New() and are filled in place, and an event entry parses itself from its own copy of the
 * XML.
 */
#include "mdfe/answers/ret_cons_sit.h"

#include <libxml/tree.h>

#include "dfe/xml/fisc_xml_children.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
using filhos::Filho;
using filhos::Int;

namespace {

// A text of the answer with its surrounding blanks removed, whole.
std::string Txt(const TFiscXmlNode* n, std::string_view t) {
  return ObterConteudoTag(Filho(n, t), tcStr).AsString();
}

// The header shared by both answers, in reading order; tpAmb raises for
// anything but "1" or "2".
template <class R>
void LerCabecalho(const TFiscXmlNode* r, R& o) {
  // The order matters when tpAmb raises: versao and verAplic are already replaced, while cUF,
  // cStat and xMotivo keep their earlier values.
  o.versao = ObterConteudoAtributo(r->Attributes().Items("versao"));
  o.verAplic = Txt(r, "verAplic");
  o.tpAmb = StrToTipoAmbiente(Txt(r, "tpAmb"));
  o.cUF = Int(r, "cUF");
  o.cStat = Int(r, "cStat");
  o.xMotivo = Txt(r, "xMotivo");
}

}  // namespace

// The parameter hides the member of the same name, so it reaches protMDFe only; the member versao
// stays empty until an answer is read.
TRetConsSitMDFe::TRetConsSitMDFe(const std::string& versao)
    : protMDFe(versao, std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe") {}

bool TRetConsSitMDFe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    LerCabecalho(r, *this);
    chMDFe = Txt(r, "chMDFe");
    const TFiscXmlNode* prot = Filho(r, "protMDFe");
    if ((cStat == 100 || cStat == 101 || cStat == 132) && prot) {
      XMLprotMDFe = prot->OuterXml();
      if (const TFiscXmlNode* inf = Filho(prot, "infProt")) {
        protMDFe.tpAmb = StrToTipoAmbiente(Txt(inf, "tpAmb"));
        protMDFe.verAplic = Txt(inf, "verAplic");
        protMDFe.chDFe = Txt(inf, "chMDFe");
        protMDFe.dhRecbto = filhos::DH(inf, "dhRecbto");
        protMDFe.nProt = Txt(inf, "nProt");
        protMDFe.digVal = Txt(inf, "digVal");
        protMDFe.cStat = Int(inf, "cStat");
        protMDFe.xMotivo = Txt(inf, "xMotivo");
        if (const TFiscXmlNode* fisco = Filho(inf, "infFisco")) {
          protMDFe.cMsg = Int(fisco, "cMsg");
          protMDFe.xMsg = Txt(fisco, "xMsg");
        }
      }
      if (const TFiscXmlNode* infra = Filho(prot, "procInfraSA")) {
        procInfraSA.nProtDTe = Txt(infra, "nProtDTe");
        procInfraSA.dhProt = filhos::DH(infra, "dhProt");
      }
    }
    // Cleared only after the header was accepted, so an answer with a bad tpAmb leaves the events
    // of the previous reading in the list.
    procEventoMDFe.Clear();
    for (const TFiscXmlNode* ev : r->Childrens().FindAllAnyNs("procEventoMDFe")) {
      auto& item = procEventoMDFe.New().RetEventoMDFe;
      // The text must be stored before item.LerXml runs, because that call takes no argument and
      // works from what the item holds.
      item.XmlRetorno = item.XML = ev->OuterXml();
      item.LerXml();
    }
    return true;
  });
}

bool TRetConsMDFeNaoEnc::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    LerCabecalho(r, *this);
    InfMDFe.Clear();
    for (const TFiscXmlNode* inf : r->Childrens().FindAll("infMDFe")) {
      const xmlNode* x = inf->XmlNode();
      if (x->ns && x->ns->prefix && *x->ns->prefix) continue;  // the name must be exactly infMDFe
      auto& item = InfMDFe.New();
      item.chMDFe = Txt(inf, "chMDFe");
      item.nProt = Txt(inf, "nProt");
    }
    return true;
  });
}

}  // namespace quinvo::mdfe
