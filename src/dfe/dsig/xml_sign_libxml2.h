#pragma once
// Enveloped XML-DSig over libxml2: C14N (inclusive 1.0 or exclusive) of the
// referenced element, digests and RSA signatures through the facade.
#include <string>

#include "dfe/ssl/xml_sign_class.h"

struct _xmlDoc;

namespace quinvo::dfe {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignLibXml2(TDFeSSL* ADFeSSL);
  std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }

  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                      const std::string& IdSignature = {}, const std::string& IdAttr = {},
                      const std::string& IdSignatureValue = {}) override;
  // The writer's tree signed in place (see the facade's AssinarDocumento):
  // the same text Assinar gives for Declaracao + the tree's text, without
  // parsing that text again. A tree the text would not give back as it
  // stands is signed through its text (NaArvore false).
  std::string AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao,
                               const std::string& docElement, const std::string& infElement,
                               const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                               const std::string& IdSignature = {}, const std::string& IdAttr = {},
                               const std::string& IdSignatureValue = {}, bool* NaArvore = nullptr) override;
  bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
  // The libxml2 tree itself, through the same compiled schema.
  bool ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema, std::string& MsgErro) override;
  bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = {},
                           const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                           const std::string& IdSignature = {}, const std::string& IdAttr = {}) override;

  static void PadronizarNoAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces);

 private:
  void InicializarLibXml2();
  // Both entries' common part, over the tree the signature goes into.
  std::string AssinarArvore(_xmlDoc* doc, const std::string& uri, bool utf8, const std::string& infElement,
                            const std::string& docElement, const std::string& IdSignature, const std::string& attr,
                            const std::string& IdSignatureValue);
  bool FLibXml2Inicializada = false;
};

// Registers this driver as the facade's xsLibXml2 one; call it before a
// facade selects xsLibXml2 (safe to call again).
void RegisterLibXml2Signer();

}  // namespace quinvo::dfe
