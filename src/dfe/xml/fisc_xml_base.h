#pragma once
// What every fiscal writer and reader shares besides the document: the
// signature record, the typed reading of a content, the writers' text
// treatment and small routines over whole XML texts.
#include <string>
#include <string_view>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "dfe/xml/fisc_xml_document.h"

namespace quinvo::dfe {

// Signature of a fiscal document.
class TSignature {
 public:
  std::string URI;               // Reference URI ("#NFe...")
  std::string DigestValue;       // Base64
  std::string SignatureValue;    // Base64
  std::string X509Certificate;   // Base64 DER
  std::string IdSignature;       // inside the Signature start tag, leading blank included
  std::string IdSignatureValue;  // inside the SignatureValue start tag, same convention

  void Clear();
  // The Signature element as text, no blanks between the parts, no escaping.
  std::string GerarXML() const;
};

// Fills URI, DigestValue, SignatureValue and X509Certificate from a Signature
// node (children found by local name in any namespace). Nothing for nullptr.
void LerSignature(const TFiscXmlNode* node, TSignature& signature);

// Content of a node converted by the value kind: text (tcStr, tcEsp,
// tcStrOrig, tcNumStr), integer (tcInt: its digits only; tcInt64), floating
// number (tcDe1..tcDe10), date-time (date and time kinds) or Boolean (tcBool,
// tcBoolStr). A missing node gives the empty value of the kind. Dates that do
// not read raise EConvertError; integers and (without FloatIsIntString)
// decimals give 0.
TFiscVariant ObterConteudoTag(const TFiscXmlNode* node, TFiscTipoCampo tipo);
// The same conversion of a text (trimmed first); a kind outside the
// enumeration raises EFiscConteudoInvalido.
class EFiscConteudoInvalido : public EFiscException {
 public:
  using EFiscException::EFiscException;
};
TFiscVariant ConverterConteudo(std::string_view conteudo, TFiscTipoCampo tipo, bool floatIsIntString = false);
// Convenience forms of the same conversion.
std::string ObterConteudoTexto(const TFiscXmlNode* node);
// Trimmed content of the attribute; empty for nullptr.
std::string ObterConteudoAtributo(const TFiscXmlAttribute* attribute);
// Trimmed text of the child "CNPJ"; when empty or missing, that of "CPF".
std::string ObterCNPJCPF(const TFiscXmlNode* node);

// The writers' text treatment: accent removal, blank runs, line breaks
// (CR LF / CR / LF become QuebraLinha) and trim of both ends.
std::string ProcessarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos = true,
                              std::string_view QuebraLinha = ";");

// Whole XML texts (exact, case-sensitive, every occurrence).
std::string RemoverEspacosEntreTags(std::string_view xml);
std::string EscaparTagsXml(std::string_view xml);
std::string DesescaparTagsXml(std::string_view xml);
std::string IncluirCDATA(std::string_view texto);
std::string RetirarCDATA(std::string_view texto);
// Prefixes given with their colon ("ns2:").
std::string RemoverPrefixos(std::string_view xml, const std::vector<std::string>& prefixos);
// ns1: ns2: ns3: ns4: ns5: tc: ii: p1: nfse: m: s01:
std::string RemoverPrefixosPadrao(std::string_view xml);
std::string RemoverQuebrasDeLinha(std::string_view xml);

// W3C identifiers used by the signature.
inline constexpr std::string_view kXmlDSigNamespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr std::string_view kAlgC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kAlgRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr std::string_view kAlgEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr std::string_view kAlgSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

}  // namespace quinvo::dfe
