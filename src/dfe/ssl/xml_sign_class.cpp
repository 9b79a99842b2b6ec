/*
 * Keeps one factory pointer per signing library and supplies the fallback behaviour of the
 * signature driver base class. The text operations throw here, naming the class through the
 * virtual ClassName(), so a driver overrides those it supports. The document-tree operations turn
 * the tree into text and call the virtual text operations, so a driver that overrides only the
 * text ones also handles trees. Digest detection works by scanning text and needs no XML parser.
 */
#include "dfe/ssl/xml_sign_class.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "dfe/base/exception.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

namespace {

// The table is a function-local static, so it exists at the first call even when that call comes
// from another unit's static initialiser. Entries start null, and ALib indexes directly, so it
// must lie between 0 and xsLibXml2.
std::atomic<TXmlSignFactory>& Slot(TSSLXmlSignLib ALib) {
  static std::atomic<TXmlSignFactory> slots[xsLibXml2 + 1] = {};
  return slots[ALib];
}

}  // namespace

void RegisterXmlSignDriver(TSSLXmlSignLib ALib, TXmlSignFactory AFactory) { Slot(ALib).store(AFactory); }

TXmlSignFactory XmlSignDriver(TSSLXmlSignLib ALib) { return Slot(ALib).load(); }

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) {
  throw EFiscDFeException(ClassName() + ".Assinar, não implementado");
}

std::string TDFeSSLXmlSignClass::AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao,
                                                   const std::string& docElement, const std::string& infElement,
                                                   const std::string& SignatureNode,
                                                   const std::string& SelectionNamespaces,
                                                   const std::string& IdSignature, const std::string& IdAttr,
                                                   const std::string& IdSignatureValue, bool* NaArvore) {
  // The flag is set before signing, so it is false even if Assinar throws: the signature exists
  // only in the returned text, not in Documento.
  if (NaArvore) *NaArvore = false;
  return Assinar(Declaracao + Documento.Xml(), docElement, infElement, SignatureNode, SelectionNamespaces,
                 IdSignature, IdAttr, IdSignatureValue);
}

bool TDFeSSLXmlSignClass::ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema,
                                           std::string& MsgErro) {
  return Validar(Documento.Xml(), ArqSchema, MsgErro);
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro) {
  MsgErro.clear();
  throw EFiscDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string& MsgErro, const std::string&,
                                              const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
  MsgErro.clear();
  throw EFiscDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

TSSLDgst TDFeSSLXmlSignClass::ObterDigestAssinatura(const std::string& XML) const {
  // Returns the lower-cased name after ns and '#' in the first SignatureMethod that matches, or an
  // empty string. An Algorithm ending in "#RSA-SHA256" gives "rsa-sha256", which maps to
  // dgstSHA256.
  auto find = [&](const std::string& ns) -> std::string {
    std::string pat = ns + "#";
    size_t sm = XML.find("SignatureMethod");
    while (sm != std::string::npos) {
      size_t alg = XML.find("Algorithm=", sm);
      size_t end_tag = XML.find('>', sm);
      // Algorithm must come before the next '>', which keeps the search from taking the attribute
      // of a later element, for instance when sm stands on a closing tag.
      if (alg != std::string::npos && alg < end_tag) {
        size_t q = alg + 10;
        char quote = XML[q];
        size_t v = q + 1;
        if (XML.compare(v, pat.size(), pat) == 0) {
          size_t e = XML.find(quote, v);
          std::string name = XML.substr(v + pat.size(), e - v - pat.size());
          name = text::LowerAscii(name);
          return name;
        }
      }
      sm = XML.find("SignatureMethod", sm + 15);
    }
    return {};
  };
  std::string name = find("http://www.w3.org/2000/09/xmldsig");
  if (name.empty()) name = find("http://www.w3.org/2001/04/xmldsig-more");
  if (name.empty()) throw EFiscDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
  if (name == "rsa-sha1") return dgstSHA1;
  if (name == "rsa-sha256") return dgstSHA256;
  if (name == "rsa-sha512") return dgstSHA512;
  throw EFiscDFeException("Digest Algorithm, \"" + name + "\" não suportado");
}

}  // namespace quinvo::dfe
