#pragma once
// Enveloped XML-DSig over libxml2: C14N (inclusive 1.0 or exclusive) of the
// referenced element, digests and RSA signatures through the facade.
#include <string>

#include "dfe/ssl/xml_sign_class.h"

namespace quinvo::dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL);
  std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                      const std::string& IdSignature = {}, const std::string& IdAttr = {},
                      const std::string& IdSignatureValue = {}) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = {},
                           const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                           const std::string& IdSignature = {}, const std::string& IdAttr = {}) override;

  static void PadronizarNoAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces);

 private:
  void InicializarLibXml2();
  bool FLibXml2Inicializada = false;
};

// Registers this driver as the facade's xsLibXml2 one; call it before a
// facade selects xsLibXml2 (safe to call again).
void RegisterLibXml2Signer();

}  // namespace quinvo::dfe
