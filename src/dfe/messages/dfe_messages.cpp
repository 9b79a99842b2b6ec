/*
 * Builds the service-status and document-distribution requests and reads the status and
 * batch-reception answers. The request classes hold version, namespace and tag names from their
 * constructors, take the query values from public fields, and put the XML together as text. The
 * answer classes pass XmlRetorno to LerResposta, whose callback copies the elements into fields.
 * An element group missing from an answer does not make the reading fail.
 */
#include "dfe/messages/dfe_messages.h"

#include <cctype>
#include <ctime>
#include <utility>

#include "dfe/text/date_time_text.h"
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
  // The constructor's flag decides, not the value: with the flag on, a cUF of 0 is still written.
  if (FGerarcUF) x += "<cUF>" + std::to_string(cUF) + "</cUF>";
  return x + "<xServ>STATUS</xServ></" + raiz + ">";
}

std::string TConsStatServ::ObterNomeArquivo() const {
  // The name is exact to the second, so two requests named within the same second get the same
  // name.
  return texto::FormatarDataHora(NowLocal(), "yyyymmddhhnnss") + "-ped-sta.xml";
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
    // infRec is touched only when the answer brings it, so an object used for a second reading
    // keeps the earlier receipt if the new answer has none.
    if (const TFiscXmlNode* inf = Filho(r, "infRec")) {
      infRec.nRec = Txt(inf, "nRec");
      infRec.dhRecbto = DH(inf, "dhRecbto");
      infRec.tMed = Int(inf, "tMed");
    }
    return true;
  });
}

TDistDFeInt::TDistDFeInt(std::string AVersao, bool AGerarcUFAutor, std::string AtagChave, std::string AtagGrupoChave,
                         std::string ANameSpace, std::string AtagEnvelope)
    : FVersao(std::move(AVersao)),
      FtagChave(std::move(AtagChave)),
      FtagGrupoChave(std::move(AtagGrupoChave)),
      FNameSpace(std::move(ANameSpace)),
      FtagEnvelope(std::move(AtagEnvelope)),
      FGerarcUFAutor(AGerarcUFAutor) {}

std::string TDistDFeInt::ObterNomeArquivo() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The 14 characters of the date and time and the closing zero fit in the 20 bytes.
  char buf[20];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
  return std::string(buf) + "-con-dist-dfe.xml";
}

namespace {
// An NSU of up to 15 digits, left-filled with zeros; anything else is 0.
std::string NSU15(const std::string& s) {
  std::string d = s;
  // Sixteen digits are refused here as well as an empty text, so "42" becomes 000000000000042
  // while "1 2" and "" become fifteen zeros.
  bool numero = !d.empty() && d.size() <= 15;
  for (char c : d) numero = numero && std::isdigit(static_cast<unsigned char>(c));
  if (!numero) d = "0";
  // The length test above keeps d.size() at 15 or less; a longer text would make this unsigned
  // subtraction wrap around.
  return std::string(15 - d.size(), '0') + d;
}
}  // namespace

std::string TDistDFeInt::GerarXML() const {
  std::string doc;
  // Punctuation goes and letters stay, in upper case, so "11.222.333/0001-81" becomes
  // 11222333000181.
  for (char c : CNPJCPF)
    if (std::isalnum(static_cast<unsigned char>(c))) doc += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string x = FtagEnvelope.empty() ? std::string() : "<" + FtagEnvelope + ">";
  x += "<distDFeInt" + (FNameSpace.empty() ? std::string() : " " + FNameSpace) + " versao=\"" + FVersao +
         "\"><tpAmb>" + TipoAmbienteToStr(tpAmb) + "</tpAmb>";
  if (FGerarcUFAutor && cUFAutor > 0) x += "<cUFAutor>" + std::to_string(cUFAutor) + "</cUFAutor>";
  // The length alone chooses the element. Up to 11 characters make a CPF, so "123" becomes
  // 00000000123; 12 or 13 make a CNPJ filled to 14, and anything longer is cut to its first 14.
  if (doc.empty())
    x += "<CPF></CPF>";
  else if (doc.size() <= 11)
    x += "<CPF>" + std::string(11 - doc.size(), '0') + doc + "</CPF>";
  else
    x += "<CNPJ>" + (doc.size() >= 14 ? doc.substr(0, 14) : std::string(14 - doc.size(), '0') + doc) + "</CNPJ>";
  // One query form goes out: NSU wins over Chave, and ultNSU is used only when both are empty. The
  // tests are for emptiness, so an NSU that is no number still selects this form, with the value
  // zero.
  if (!NSU.empty())
    x += "<consNSU><NSU>" + NSU15(NSU) + "</NSU></consNSU>";
  else if (!Chave.empty())
    x += "<" + FtagGrupoChave + "><" + FtagChave + ">" + Chave + "</" + FtagChave + "></" + FtagGrupoChave + ">";
  else
    x += "<distNSU><ultNSU>" + NSU15(ultNSU) + "</ultNSU></distNSU>";
  x += "</distDFeInt>";
  if (!FtagEnvelope.empty()) x += "</" + FtagEnvelope + ">";
  return x;
}

}  // namespace quinvo::dfe
