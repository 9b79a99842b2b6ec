/*
 * Writes the taxpayer registry query and reads its answer into TRetConsCad. GerarXML builds the
 * request text from the fields of TConsCad. LerXML hands XmlRetorno to LerResposta, whose callback
 * copies the head of infCons and then one InfCad item per infCad element. Reading the same object
 * again replaces its records once infCons has been found.
 */
#include "dfe/messages/cons_cad.h"

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_children.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {
using filhos::DH;
using filhos::Filho;
using filhos::Int;
using filhos::Txt;
std::string Pad(const std::string& s, size_t n) { return text::PadLeft(s, n); }
}  // namespace

std::string TConsCad::GerarXML() const {
  using dfe::texto::EscaparXml;
  // One identifier goes out: a filled IE wins over a CNPJ, and a CNPJ over a CPF. With all three
  // empty the request still carries an empty CPF element.
  std::string id = !IE.empty()     ? "<IE>" + EscaparXml(IE) + "</IE>"
                   : !CNPJ.empty() ? "<CNPJ>" + EscaparXml(CNPJ) + "</CNPJ>"
                                   : "<CPF>" + EscaparXml(CPF) + "</CPF>";
  return "<ConsCad xmlns=\"" + std::string(kRegistryNameSpace) + "\" versao=\"" + Versao +
         "\"><infCons><xServ>CONS-CAD</xServ><UF>" + EscaparXml(UF) + "</UF>" + id + "</infCons></ConsCad>";
}

bool TRetConsCad::LerXML() {
  return dfe::filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = ObterConteudoAtributo(r->Attributes().Items("versao"));
    const TFiscXmlNode* inf = Filho(r, "infCons");
    // An answer without infCons counts as read, but only versao has changed by then; the other
    // fields and InfCad keep their earlier content.
    if (!inf) return true;
    // The empty test keeps an absent number empty; without it, padding would turn it into 14
    // filler characters.
    auto cnpj = [](std::string s) { return s.empty() ? s : Pad(s, 14); };
    auto cpf = [](std::string s) { return s.empty() ? s : Pad(s, 11); };
    CNPJ = cnpj(Txt(inf, "CNPJ"));
    CPF = cpf(Txt(inf, "CPF"));
    verAplic = Txt(inf, "verAplic");
    cStat = Int(inf, "cStat");
    xMotivo = Txt(inf, "xMotivo");
    UF = Txt(inf, "UF");
    IE = Txt(inf, "IE");
    dhCons = DH(inf, "dhCons");
    cUF = Int(inf, "cUF");
    InfCad.clear();
    for (const TFiscXmlNode* c : inf->Childrens().FindAllAnyNs("infCad")) {
      // The reference points into a vector, so it holds only until the next New().
      TInfCadCollectionItem& it = InfCad.New();
      it.IE = Txt(c, "IE");
      it.CNPJ = cnpj(Txt(c, "CNPJ"));
      it.CPF = cpf(Txt(c, "CPF"));
      it.UF = Txt(c, "UF");
      it.cSit = Int(c, "cSit");
      it.indCredNFe = Int(c, "indCredNFe");
      it.indCredCTe = Int(c, "indCredCTe");
      it.xNome = Txt(c, "xNome");
      it.xFant = Txt(c, "xFant");
      it.xRegApur = Txt(c, "xRegApur");
      it.CNAE = Int(c, "CNAE");
      it.dIniAtiv = ObterConteudoTag(Filho(c, "dIniAtiv"), tcDat).AsDateTime();
      it.dUltSit = ObterConteudoTag(Filho(c, "dUltSit"), tcDat).AsDateTime();
      it.dBaixa = ObterConteudoTag(Filho(c, "dBaixa"), tcDat).AsDateTime();
      it.IEUnica = Txt(c, "IEUnica");
      it.IEAtual = Txt(c, "IEAtual");
      if (const TFiscXmlNode* e = Filho(c, "ender")) {
        it.xLgr = Txt(e, "xLgr");
        it.nro = Txt(e, "nro");
        it.xCpl = Txt(e, "xCpl");
        it.xBairro = Txt(e, "xBairro");
        it.cMun = Int(e, "cMun");
        it.xMun = Txt(e, "xMun");
        it.CEP = Txt(e, "CEP");
      }
    }
    return true;
  });
}

}  // namespace quinvo::dfe
