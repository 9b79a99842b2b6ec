#include "dfe/messages/dfe_messages.h"

#include <utility>

#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_children.h"

namespace quinvo::dfe {

using filhos::Amb;
using filhos::DH;
using filhos::Filho;
using filhos::Int;
using filhos::Txt;

namespace {
std::string Versao(const TFiscXmlNode* r) { return ObterConteudoAtributo(r->Attributes().Items("versao")); }
}  // namespace

TConsStatServ::TConsStatServ(std::string AVersao, bool AGerarcUF, std::string AtagGrupoMsg, std::string ANameSpace)
    : FVersao(std::move(AVersao)),
      FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FNameSpace(std::move(ANameSpace)),
      FGerarcUF(AGerarcUF) {}

std::string TConsStatServ::GerarXML() const {
  const std::string raiz = "consStatServ" + FtagGrupoMsg;
  std::string x = "<" + raiz + (FNameSpace.empty() ? std::string() : " " + FNameSpace) + " versao=\"" + FVersao +
                  "\"><tpAmb>" + TipoAmbienteToStr(tpAmb) + "</tpAmb>";
  if (FGerarcUF) x += "<cUF>" + std::to_string(cUF) + "</cUF>";
  return x + "<xServ>STATUS</xServ></" + raiz + ">";
}

TRetConsStatServ::TRetConsStatServ(std::string AtagGrupoMsg) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TRetConsStatServ::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = Versao(r);
    tpAmb = Amb(r);
    verAplic = Txt(r, "verAplic");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    cUF = Int(r, "cUF");
    dhRecbto = DH(r, "dhRecbto");
    tMed = Int(r, "tMed");
    dhRetorno = DH(r, "dhRetorno");
    xObs = Txt(r, "xObs");
    return true;
  });
}

bool TretEnvDFe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = Versao(r);
    tpAmb = Amb(r);
    verAplic = Txt(r, "verAplic");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    cUF = Int(r, "cUF");
    if (const TFiscXmlNode* inf = Filho(r, "infRec")) {
      infRec.nRec = Txt(inf, "nRec");
      infRec.dhRecbto = DH(inf, "dhRecbto");
      infRec.tMed = Int(inf, "tMed");
    }
    return true;
  });
}

}  // namespace quinvo::dfe
