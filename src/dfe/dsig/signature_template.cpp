/*
 * Builds and inspects signature XML as plain strings, without a parser. One function writes a
 * Signature skeleton whose digest, signature and certificate values are left empty; the others
 * find an Id value, test for a signature, cut out a group and give it a namespace, and hash a
 * token with its key. They share no state and need no call order. Searches run on the raw text,
 * and where case is ignored a lowered copy supplies positions that are then used on the original.
 */
#include "dfe/dsig/signature_template.h"

#include <algorithm>
#include <cctype>

#include "dfe/base/exception.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::dfe {

namespace {
constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";
constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

std::string Lower(std::string s) { return text::LowerAscii(s); }
}  // namespace

// SignatureAttributes and SignatureValueAttributes are pasted verbatim right after a quote or a
// tag name, so a non-empty one must begin with a space and already be escaped.
std::string GerarTemplateAssinatura(const std::string& URI, bool ComCertificado,
                                    const std::string& SignatureAttributes, TSSLDgst Digest,
                                    const std::string& SignatureValueAttributes, bool C14NExclusivo) {
  std::string sig_method, dig_method;
  switch (Digest) {
    case dgstSHA256:
      sig_method = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
      dig_method = "http://www.w3.org/2001/04/xmlenc#sha256";
      break;
    case dgstSHA512:
      sig_method = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
      dig_method = "http://www.w3.org/2001/04/xmlenc#sha512";
      break;
    // Any digest other than SHA-256 and SHA-512 is written as SHA-1, in the signature method and
    // the digest method alike.
    default:
      sig_method = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
      dig_method = "http://www.w3.org/2000/09/xmldsig#sha1";
      break;
  }
  const std::string c14n = C14NExclusivo ? kExcC14N : kC14N;
  std::string s;
  s += "<Signature xmlns=\"" + std::string(kDSigNamespace) + "\"" + SignatureAttributes + ">";
  s += "<SignedInfo>";
  s += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
  s += "<SignatureMethod Algorithm=\"" + sig_method + "\" />";
  // URI "NFe1" gives "#NFe1"; an empty one stays empty, which in XML-DSig means the whole
  // document.
  s += "<Reference URI=\"" + (URI.empty() ? std::string() : "#" + URI) + "\">";
  s += "<Transforms>";
  // Leaves the Signature itself out of the digest; without it, filling in the empty values would
  // change the bytes already digested.
  s += "<Transform Algorithm=\"" + std::string(kEnveloped) + "\" />";
  s += "<Transform Algorithm=\"" + c14n + "\" />";
  s += "</Transforms>";
  // Only the two methods of SignedInfo and the transforms take the short form.
  s += "<DigestMethod Algorithm=\"" + dig_method + "\"></DigestMethod>";
  s += "<DigestValue></DigestValue>";
  s += "</Reference>";
  s += "</SignedInfo>";
  s += "<SignatureValue" + SignatureValueAttributes + "></SignatureValue>";
  s += "<KeyInfo>";
  // Without a certificate KeyInfo is still written, but empty.
  if (ComCertificado) s += "<X509Data><X509Certificate></X509Certificate></X509Data>";
  s += "</KeyInfo>";
  s += "</Signature>";
  return s;
}

// With Elemento empty the search starts at the top of the text. For an infNFe tag holding
// Id="NFe1" the result is NFe1, without the '#' that the template adds.
std::string ExtrairURI(const std::string& XML, const std::string& Elemento, const std::string& Atributo) {
  size_t start = 0;
  if (!Elemento.empty()) {
    start = XML.find("<" + Elemento);
    if (start == std::string::npos) return {};
  }
  const std::string attr = (Atributo.empty() ? "Id" : Atributo) + "=";
  size_t p = XML.find(attr, start);
  if (p == std::string::npos) return {};
  size_t q1 = XML.find('"', p + attr.size());
  if (q1 == std::string::npos) throw EFiscDFeException("Não encontrei inicio do URI: aspas inicial");
  size_t q2 = XML.find('"', q1 + 1);
  if (q2 == std::string::npos) throw EFiscDFeException("Não encontrei inicio do URI: aspas final");
  return XML.substr(q1 + 1, q2 - q1 - 1);
}

bool XmlEstaAssinado(const std::string& XML) { return Lower(XML).find("<signature") != std::string::npos; }

std::string ExtrairGrupoXmlComNamespace(const std::string& XML, const std::string& Grupo,
                                        const std::string& Namespace) {
  std::string decl;
  // The text from the first "<?" to its "?>" goes in front of a group that is found, so a declared
  // encoding is kept.
  size_t d1 = XML.find("<?");
  if (d1 != std::string::npos) {
    size_t d2 = XML.find("?>", d1);
    if (d2 != std::string::npos) decl = XML.substr(d1, d2 + 2 - d1);
  }
  std::string result;
  // A group that declares a namespace right after its name is copied as it stands, and Namespace
  // is not used. This match is case-sensitive, unlike the scan below.
  size_t p = XML.find("<" + Grupo + " xmlns");
  if (p != std::string::npos) {
    const std::string close = "</" + Grupo + ">";
    size_t e = XML.find(close, p);
    if (e != std::string::npos) result = XML.substr(p, e + close.size() - p);
  } else {
    // Start tag "<Grupo" or "<prefix:Grupo", names compared ignoring case.
    const std::string lower = Lower(XML);
    const std::string lg = Lower(Grupo);
    size_t i = 0;
    while ((i = lower.find('<', i)) != std::string::npos) {
      size_t n = i + 1;
      size_t end = n;
      while (end < lower.size() && !std::isspace(static_cast<unsigned char>(lower[end])) && lower[end] != '>' &&
             lower[end] != '/')
        ++end;
      std::string name = lower.substr(n, end - n);
      std::string local = name;
      std::string prefix;
      size_t colon = name.find(':');
      if (colon != std::string::npos) {
        // The position comes from the lowered copy but the prefix is read from XML, so lowering
        // must not change the length. colon counts from the start of name: in "<ns:NFe" it is 2,
        // and the prefix is "ns".
        prefix = XML.substr(n, colon);
        local = name.substr(colon + 1);
      }
      // An end tag gives an empty name, because the scan above stops at its '/'.
      if (local == lg && !name.empty() && name[0] != '/' && name[0] != '?' && name[0] != '!') {
        size_t gt = XML.find('>', end);
        if (gt == std::string::npos) break;
        // A self-closed tag has no end tag to search for, so the group is written as an empty
        // pair.
        if (XML[gt - 1] == '/') {
          result = "<" + Grupo + " xmlns=\"" + Namespace + "\"></" + Grupo + ">";
          break;
        }
        const std::string close_l = "</" + (prefix.empty() ? lg : Lower(prefix) + ":" + lg) + ">";
        size_t c = lower.find(close_l, gt + 1);
        if (c == std::string::npos) break;
        std::string content = XML.substr(gt + 1, c - gt - 1);
        // The start tag is built anew with the namespace alone; the content is copied untouched,
        // prefixes inside it included.
        result = "<" + Grupo + " xmlns=\"" + Namespace + "\">" + content + "</" + Grupo + ">";
        break;
      }
      i = end;
    }
  }
  if (!result.empty()) result = decl + result;
  return result;
}

// The token comes first and the key follows with no separator; order and encoding both change the
// hash. The pair is converted to Windows-1252 before hashing, and the 20 digest bytes make the 28
// Base64 characters.
std::string CalcularHashCSRT(const std::string& CSRT, const std::string& Chave) {
  std::string ansi = texto::Utf8ParaWin1252(CSRT + Chave);
  return crypto::Base64Encode(crypto::Digest(crypto::DigestAlg::SHA1, ansi));
}

}  // namespace quinvo::dfe
