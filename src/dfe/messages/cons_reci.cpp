/*
 * Asks for the result of a batch by its receipt number and reads the protocols that come back. The
 * group text given to the constructors is appended to the element names, so one pair of classes
 * serves several document families. LerXML fills the head of the answer and then one TProtDFeItem
 * per protocol. EsperaConsultaRecibo holds the wait used between queries.
 */
#include "dfe/messages/cons_reci.h"

#include <chrono>
#include <thread>

#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_children.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {
using filhos::Amb;
using filhos::DH;
using filhos::Filho;
using filhos::Int;
using filhos::Txt;
}  // namespace

// ---- request ----

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

std::string TConsReciDFe::GerarXML() const {
  std::string raiz = "consReci" + FtagGrupoMsg;
  // The namespace text is a whole attribute, so it needs just a leading blank; when empty, no
  // blank is left behind.
  std::string attrs = FNameSpace.empty() ? std::string() : " " + FNameSpace;
  return "<" + raiz + attrs + " versao=\"" + FVersao + "\"><tpAmb>" + TipoAmbienteToStr(tpAmb) + "</tpAmb><nRec>" +
         nRec + "</nRec></" + raiz + ">";
}

std::string TConsReciDFe::ObterNomeArquivo() const { return DigitosRecibo(nRec) + "-ped-rec.xml"; }

std::string DigitosRecibo(const std::string& recibo) { return text::OnlyDigits(recibo); }

// ---- answer ----

bool TRetConsReciDFe::LerXML() {
  // An empty answer is accepted and leaves the fields as they were.
  if (XmlRetorno.empty()) return true;
  return dfe::filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = ObterConteudoAtributo(r->Attributes().Items("versao"));
    tpAmb = Amb(r);
    verAplic = Txt(r, "verAplic");
    nRec = Txt(r, "nRec");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    cUF = Int(r, "cUF");
    cMsg = Int(r, "cMsg");
    xMsg = Txt(r, "xMsg");
    ProtDFe.clear();
    // With the group "CTe" this looks for protCTe, and the key below is read from chCTe.
    for (const TFiscXmlNode* p : r->Childrens().FindAllAnyNs("prot" + FtagGrupoMsg)) {
      TProtDFeItem it;
      // The protocol's own XML is kept even when it has no infProt; the item's other fields then
      // stay at their defaults.
      it.XMLprotDFe = p->OuterXml();
      if (const TFiscXmlNode* inf = Filho(p, "infProt")) {
        it.Id = ObterConteudoAtributo(inf->Attributes().Items("Id"));
        it.tpAmb = Amb(inf);
        it.verAplic = Txt(inf, "verAplic");
        it.chDFe = Txt(inf, "ch" + FtagGrupoMsg);
        it.dhRecbto = DH(inf, "dhRecbto");
        it.nProt = Txt(inf, "nProt");
        it.digVal = Txt(inf, "digVal");
        it.cStat = Int(inf, "cStat");
        it.xMotivo = Txt(inf, "xMotivo");
        it.cMsg = Int(inf, "cMsg");
        it.xMsg = Txt(inf, "xMsg");
      }
      ProtDFe.push_back(it);
    }
    return true;
  });
}

std::function<void(unsigned)>& EsperaConsultaRecibo() {
  static std::function<void(unsigned)> f = [](unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  // Handing out a reference to the one static function lets a caller replace the wait for the
  // whole process.
  return f;
}

}  // namespace quinvo::dfe
