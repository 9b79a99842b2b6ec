/*
 * Builds the text that joins a signed document and its authorisation protocol in one wrapper
 * element. GerarXML works on XML_DFe and XML_prot; when both are empty it first fills them from
 * the files named by the path fields. The protocol then comes from the object's own fields, a
 * receipt-query answer or a status-query answer, depending on which paths are set. Most of the
 * extraction is plain text search, so the document's bytes are carried over without being parsed
 * and written again.
 */
#include "nfe/model/proc_dfe.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/exception.h"

namespace quinvo::nfe {
namespace {

// Takes the first match only, and gives an empty text when either mark is missing, so callers
// cannot tell a missing element from an empty one.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  auto a = text.find(from);
  if (a == std::string::npos) return {};
  a += from.size();
  auto b = text.find(to, a);
  if (b == std::string::npos) return {};
  return text.substr(a, b - a);
}

// E(tag, T): the content between "<tag>" and the next "</tag>", written even empty.
std::string Elem(const std::string& tag, const std::string& text) {
  return "<" + tag + ">" + Between(text, "<" + tag + ">", "</" + tag + ">") + "</" + tag + ">";
}

std::string Trim(std::string s) {
  // For blank input both searches give npos, which is why the result is chosen by testing a before
  // the cut is made.
  auto a = s.find_first_not_of(" \t\r\n");
  auto b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as they are in the file, since the document text must not change.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  // Drops the three-byte UTF-8 mark, which would otherwise stand before the XML declaration.
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

// A path that cannot be examined (a name too long, a folder that cannot be
// searched) is a file not found, never an error of another kind.
bool Existe(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !ec;
}

// Cuts the first processing instruction, wherever it stands; the 2 covers the closing mark. With
// the opening at 0 and the closing mark at 5, seven characters go. An unclosed one leaves the text
// as it was.
std::string RemoveDeclaration(std::string s) {
  auto a = s.find("<?");
  if (a == std::string::npos) return s;
  auto b = s.find("?>", a);
  if (b == std::string::npos) return s;
  return s.erase(a, b + 2 - a);
}

// For element content only: quotes pass unchanged, so the result does not suit attribute values.
// Text that is already escaped gets escaped again.
std::string Escape(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}

// The protocol of the document of key chDFe in a receipt-query answer (its
// number into nProt), or empty.
std::string ReceiptProtocol(const std::string& answer, const std::string& ptagDFe, const std::string& chDFe,
                            std::string& nProt) {
  // Any fault of the answer (not XML, no protocol number) gives no protocol.
  try {
    dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(answer);
    const dfe::TFiscXmlNode* root = doc.Root();
    if (!root) return {};
    const auto protocols = root->Childrens().FindAllAnyNs("prot" + ptagDFe);
    if (protocols.empty()) return {};
    // Only the first protocol counts; its key and number sit in infProt.
    const dfe::TFiscXmlNode* element = protocols[0];
    // Looks directly under the protocol element first, then inside infProt; null when neither has
    // the name.
    auto child = [&](const std::string& name) -> const dfe::TFiscXmlNode* {
      if (const dfe::TFiscXmlNode* c = element->Childrens().FindAnyNs(name)) return c;
      const dfe::TFiscXmlNode* inf = element->Childrens().FindAnyNs("infProt");
      return inf ? inf->Childrens().FindAnyNs(name) : nullptr;
    };
    const dfe::TFiscXmlNode* key = child("ch" + ptagDFe);
    if (key && key->Content() == chDFe) {
      const dfe::TFiscXmlNode* number = child("nProt");
      nProt = number ? number->Content() : std::string();
    }
    if (Trim(nProt).empty()) return {};
    std::string text = element->OuterXml();
    // An Id already present is kept; otherwise one is made from the number, so 135 gives ID135.
    // The search resumes after the inserted text.
    if (text.find("infProt Id") == std::string::npos) {
      const std::string tag = "<infProt>";
      const std::string withId = "<infProt Id=\"ID" + nProt + "\">";
      for (auto p = text.find(tag); p != std::string::npos; p = text.find(tag, p + withId.size()))
        text.replace(p, tag.size(), withId);
    }
    return text;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

TProcDFe::TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe)
    : pVersao(std::move(AVersao)),
      pNameSpace(std::move(ANameSpace)),
      ptagGrupo(std::move(AtagGrupo)),
      ptagDFe(std::move(AtagDFe)) {}

// Unlike the copy constructor, assignment keeps the target's own version, namespace and element
// names.
TProcDFe& TProcDFe::operator=(const TProcDFe& other) {
  if (this != &other) Assign(other);
  return *this;
}

void TProcDFe::LimparProtocolo() {
  verAplic.clear();
  chDFe.clear();
  dhRecbto = TDateTime{};
  nProt.clear();
  digVal.clear();
  cStat = 0;
  xMotivo.clear();
}

// Fields are copied by hand: a new public field must be added here too, or assignment drops it
// while copy construction carries it.
void TProcDFe::Assign(const TProcDFe& s) {
  PathDFe = s.PathDFe;
  PathRetConsReciDFe = s.PathRetConsReciDFe;
  PathRetConsSitDFe = s.PathRetConsSitDFe;
  Id = s.Id;
  tpAmb = s.tpAmb;
  verAplic = s.verAplic;
  chDFe = s.chDFe;
  dhRecbto = s.dhRecbto;
  dhRecbtoFuso = s.dhRecbtoFuso;
  nProt = s.nProt;
  digVal = s.digVal;
  cStat = s.cStat;
  xMotivo = s.xMotivo;
  cMsg = s.cMsg;
  xMsg = s.xMsg;
  XML_DFe = s.XML_DFe;
  XML_prot = s.XML_prot;
}

std::string TProcDFe::LocalProtocol() const {
  std::string uf;
  // The authority's application names its state, but for the virtual ones
  // ("SV..."), whose state is the key's.
  if (verAplic.substr(0, 2) != "SV") {
    // An empty verAplic also comes this way and gives an empty state.
    uf = verAplic.substr(0, 2);
  } else {
    // Stays 0 unless the key starts with two digits; testing them first keeps stoi from throwing.
    int code = 0;
    if (chDFe.size() >= 2 && isdigit(static_cast<unsigned char>(chDFe[0])) &&
        isdigit(static_cast<unsigned char>(chDFe[1])))
      code = std::stoi(chDFe.substr(0, 2));
    uf = dfe::CodigoUFToUF(code);
  }
  std::string dh = dfe::FiscUtil::DateTime::DateTimeToISOComFusoUF(dhRecbto, uf);
  // The free texts verAplic, xMotivo and xMsg are escaped; the key, number and digest go in as
  // they stand.
  return "<prot" + ptagDFe + " versao=\"" + pVersao + "\"><infProt Id=\"ID" + nProt + "\"><tpAmb>" +
         dfe::TipoAmbienteToStr(tpAmb) + "</tpAmb><verAplic>" + Escape(verAplic) + "</verAplic><ch" + ptagDFe +
         ">" + chDFe + "</ch" + ptagDFe + "><dhRecbto>" + dh + "</dhRecbto><nProt>" + nProt + "</nProt><digVal>" +
         digVal + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + Escape(xMotivo) +
         "</xMotivo><cMsg>" + std::to_string(cMsg) + "</cMsg><xMsg>" + Escape(xMsg) + "</xMsg></infProt></prot" +
         ptagDFe + ">";
}

std::string TProcDFe::GerarXML() {
  // One filled text is enough to skip the files, and then the path fields have no effect.
  if (XML_DFe.empty() && XML_prot.empty()) {
    std::string digits;
    // Keeps just the digits, so "135-24" becomes "13524".
    for (char c : nProt)
      if (isdigit(static_cast<unsigned char>(c))) digits += c;
    nProt = digits;
    if (!Existe(PathDFe)) throw Exception("Arquivo não encontrado");
    std::string doc = ReadFile(PathDFe);
    // The key is what follows the element name in the Id attribute, and it replaces any chDFe set
    // before. It must be known before the protocol is built, because both LocalProtocol and
    // ReceiptProtocol use it.
    chDFe = Between(doc, "Id=\"" + ptagDFe, "\"");
    if (Trim(chDFe).empty()) throw Exception("Numero da chave da DFe:Nenhum valor informado");
    std::string prot;
    // With both answer paths set no branch runs, so prot stays empty and the call returns an empty
    // text.
    if (PathRetConsReciDFe.empty() && PathRetConsSitDFe.empty()) {
      prot = LocalProtocol();
    } else if (!PathRetConsReciDFe.empty() && PathRetConsSitDFe.empty()) {
      if (!Existe(PathRetConsReciDFe)) throw Exception("Arquivo não encontrado");
      prot = ReceiptProtocol(ReadFile(PathRetConsReciDFe), ptagDFe, chDFe, nProt);
    } else if (PathRetConsReciDFe.empty() && !PathRetConsSitDFe.empty()) {
      if (!Existe(PathRetConsSitDFe)) throw Exception("Arquivo não encontrado");
      std::string A = ReadFile(PathRetConsSitDFe);
      std::string S = Trim(Between(A, "<cStat>", "</cStat>"));
      // The opening marks lack their closing bracket so that an element with attributes is found
      // as well.
      std::string P = (S == "101" || S == "151" || S == "155") ? Between(A, "<infCanc", "</infCanc>")
                                                               : Between(A, "<infProt", "</infProt>");
      std::string N = Between(P, "<nProt>", "</nProt>");
      // Number and receipt time come from the chosen block P; the other values are the first match
      // in the whole answer A.
      prot = "<prot" + ptagDFe + " versao=\"" + pVersao + "\"><infProt Id=\"ID" + N + "\">" + Elem("tpAmb", A) +
             Elem("verAplic", A) + Elem("ch" + ptagDFe, A) + Elem("dhRecbto", P) + Elem("nProt", P) +
             Elem("digVal", A) + Elem("cStat", A) + Elem("xMotivo", A) + Elem("cMsg", A) + Elem("xMsg", A) +
             "</infProt></prot" + ptagDFe + ">";
    }
    // Stored after the last step that can raise "Arquivo não encontrado", so such a failure leaves
    // both texts empty and the next call reads the files again. Once stored, they serve later
    // calls until cleared.
    XML_DFe = doc;
    XML_prot = prot;
  }
  if (XML_DFe.empty() || XML_prot.empty()) return {};
  // XML allows a declaration only at the very start, and the wrapper writes its own.
  std::string doc = RemoveDeclaration(XML_DFe);
  std::string prot = RemoveDeclaration(XML_prot);
  // Finds the document element only if xmlns is its first attribute. Whatever surrounds that
  // element, such as an earlier wrapper, is left out.
  std::string B = Between(doc, "<" + ptagDFe + " xmlns", "</" + ptagDFe + ">");
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + ptagGrupo + " " + pNameSpace + " versao=\"" + pVersao +
         "\"><" + ptagDFe + " xmlns" + B + "</" + ptagDFe + ">" + prot + "</" + ptagGrupo + ">";
}

}  // namespace quinvo::nfe
