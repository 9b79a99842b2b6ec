#pragma once
// XML-signature drivers of the facade: the abstract one, and the table of
// the drivers' factories. The libxml2 driver lives in dfe/dsig, which builds
// on this module: it registers its factory (RegisterLibXml2Signer) and the
// facade creates it from the table.
#include <memory>
#include <string>

#include "dfe/ssl/ssl_types.h"

namespace quinvo::dfe {

class TDFeSSL;
class TFiscXmlDocument;

class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode = {},
                              const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                              const std::string& IdAttr = {}, const std::string& IdSignatureValue = {});
  // Signs a document tree (the writer's), which the driver may change; the
  // result is what Assinar gives for Declaracao + the tree's text. This one
  // signs that text. NaArvore, when given, tells whether the document now
  // holds the signed tree the result was written from.
  virtual std::string AssinarDocumento(TFiscXmlDocument& Documento, const std::string& Declaracao,
                                       const std::string& docElement, const std::string& infElement,
                                       const std::string& SignatureNode = {},
                                       const std::string& SelectionNamespaces = {},
                                       const std::string& IdSignature = {}, const std::string& IdAttr = {},
                                       const std::string& IdSignatureValue = {}, bool* NaArvore = nullptr);
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  // The document's tree as it stands against the schema, with the messages
  // Validar gives for its text: for a document AssinarDocumento signed in
  // place, the signed text checked without parsing it again. This one
  // validates the document's text.
  virtual bool ValidarDocumento(TFiscXmlDocument& Documento, const std::string& ArqSchema, std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement = {}, const std::string& SignatureNode = {},
                                   const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                                   const std::string& IdAttr = {});

  // The digest named by SignatureMethod's Algorithm.
  TSSLDgst ObterDigestAssinatura(const std::string& XML) const;

 protected:
  TDFeSSL* FpDFeSSL;
};

// Creates the driver of one signing library over a facade.
using TXmlSignFactory = std::unique_ptr<TDFeSSLXmlSignClass> (*)(TDFeSSL* ADFeSSL);
// Sets (or, with null, clears) the factory of a library; SetSSLXmlSignLib
// refuses a library without one.
void RegisterXmlSignDriver(TSSLXmlSignLib ALib, TXmlSignFactory AFactory);
TXmlSignFactory XmlSignDriver(TSSLXmlSignLib ALib);

}  // namespace quinvo::dfe
