/*
 * Builds the XML request that voids a range of invoice numbers and reads the authority's answer
 * back into fields. GerarXML derives the Id from the request fields, stores it and writes the text
 * around it, and ObterNomeArquivo later names the file after that Id. LerXml works on XmlRetorno,
 * which must be filled first, and finds its elements by the tag suffixes given at construction.
 */
#include "nfe/documents/inut_dfe.h"

#include <cctype>
#include <cstdio>

#include "dfe/base/access_key.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_children.h"

namespace quinvo::nfe {

using namespace dfe;
using dfe::filhos::DH;
using dfe::filhos::Filho;
using dfe::filhos::Int;
using dfe::filhos::Txt;

namespace {

// Only the value is escaped, so free text such as xJust may hold "&" or "<"; the tag must already
// be a valid name.
std::string Elemento(const std::string& tag, const std::string& valor) {
  return "<" + tag + ">" + texto::EscaparXml(valor) + "</" + tag + ">";
}

}  // namespace

std::string TinutDFe::GerarId(int cUF, int ano, const std::string& documento, int modelo, int serie, int nNumIni,
                              int nNumFin) {
  std::string doc = texto::LetrasENumerosMaiusculas(documento);
  // An 11-character CPF is padded to the 14 places of a CNPJ, which keeps the Id at its fixed
  // length. State 35, year 2024, a 14-digit CNPJ, model 55, series 1 and numbers 1 to 10 give
  // "ID", "35", "24", the CNPJ, "55", "001", "000000001" and "000000010".
  if (cUF == 51 && doc.size() == 11) doc = "000" + doc;
  char buf[128];
  std::snprintf(buf, sizeof buf, "ID%02d%02d%s%02d%03d%09d%09d", cUF, ano % 100, doc.c_str(), modelo, serie, nNumIni,
                nNumFin);
  return buf;
}

std::string TinutDFe::GerarXML() {
  const std::string doc = texto::LetrasENumerosMaiusculas(CNPJ);
  // The year is sent in its short form: 2024 becomes 24, and 24 stays 24.
  const int a = ano > 2000 ? ano - 2000 : ano;
  ID = GerarId(cUF, a, doc, modelo, serie, nNumIni, nNumFin);
  // The element carries the CPF unpadded; only the Id has the three zeros in front.
  const std::string docEl = cUF == 51 && doc.size() == 11 ? Elemento("CPF", doc) : Elemento("CNPJ", doc);
  const std::string raiz = "inut" + FptagGrupoMsg;
  // FpNameSpace is inserted as it stands, so it must be the complete xmlns attribute and not just
  // the address.
  XML = "<" + raiz + (FpNameSpace.empty() ? std::string() : " " + FpNameSpace) + " versao=\"" + Versao +
        "\"><infInut Id=\"" + ID + "\">" + Elemento("tpAmb", TipoAmbienteToStr(tpAmb)) +
        Elemento("xServ", "INUTILIZAR") + Elemento("cUF", std::to_string(cUF)) + Elemento("ano", std::to_string(a)) +
        docEl + Elemento("mod", std::to_string(modelo)) + Elemento("serie", std::to_string(serie)) +
        Elemento(FptagNumIni, std::to_string(nNumIni)) + Elemento(FptagNumFin, std::to_string(nNumFin)) +
        Elemento("xJust", xJust) + "</infInut></" + raiz + ">";
  return XML;
}

// Needs ID to be filled, by GerarXML or CopiarDados, before it is called.
std::string TinutDFe::ObterNomeArquivo() const { return RemoverPrefixoChave(ID) + "-ped-inu.xml"; }

bool TRetInutDFe::LerXml() {
  return dfe::filhos::LerResposta(XmlRetorno, [&](const TFiscXmlNode* r) {
    versao = ObterConteudoAtributo(r->Attributes().Items("versao"));
    const std::string nome = "retInut" + tagGrupoMsg;
    const TFiscXmlNode* ret = r->LocalName() == nome ? r : Filho(r, nome);
    const TFiscXmlNode* inf = Filho(ret, "infInut");
    if (!inf) return false;
    Id = ObterConteudoAtributo(inf->Attributes().Items("Id"));
    TryStrToTipoAmbiente(Txt(inf, "tpAmb"), tpAmb);
    verAplic = Txt(inf, "verAplic");
    cStat = Int(inf, "cStat");
    xMotivo = Txt(inf, "xMotivo");
    cUF = Int(inf, "cUF");
    ano = Int(inf, "ano");
    CNPJ = Txt(inf, "CNPJ");
    // The CNPJ field holds whichever document the answer names, so a CPF may be found in it.
    if (CNPJ.empty()) CNPJ = Txt(inf, "CPF");
    Modelo = Int(inf, "mod");
    Serie = Int(inf, "serie");
    nNumIni = Int(inf, tagNumIni);
    nNumFin = Int(inf, tagNumFin);
    dhRecbto = DH(inf, "dhRecbto");
    nProt = Txt(inf, "nProt");
    xJust = Txt(inf, "xJust");
    // A filed voiding holds the request beside the answer: the answer's
    // group repeats neither the justification nor, usually, the Id, which
    // the signed request carries.
    if (const TFiscXmlNode* pedido = Filho(Filho(r, "inut" + tagGrupoMsg), "infInut")) {
      if (xJust.empty()) xJust = Txt(pedido, "xJust");
      if (Id.empty()) Id = ObterConteudoAtributo(pedido->Attributes().Items("Id"));
    }
    return true;
  });
}

}  // namespace quinvo::nfe
