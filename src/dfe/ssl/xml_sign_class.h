#pragma once
// XML-signature drivers of the facade: the abstract one. The libxml2 driver
// lives in dfe/dsig.
#include <memory>
#include <string>

#include "dfe/ssl/ssl_types.h"

namespace quinvo::dfe {

class TDFeSSL;

class TDFeSSLXmlSignClass {
 public:
  explicit TDFeSSLXmlSignClass(TDFeSSL* ADFeSSL) : FpDFeSSL(ADFeSSL) {}
  virtual ~TDFeSSLXmlSignClass() = default;
  virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

  virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                              const std::string& infElement, const std::string& SignatureNode = {},
                              const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                              const std::string& IdAttr = {}, const std::string& IdSignatureValue = {});
  virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
  virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                   const std::string& infElement = {}, const std::string& SignatureNode = {},
                                   const std::string& SelectionNamespaces = {}, const std::string& IdSignature = {},
                                   const std::string& IdAttr = {});

  // The digest named by SignatureMethod's Algorithm.
  TSSLDgst ObterDigestAssinatura(const std::string& XML) const;

 protected:
  TDFeSSL* FpDFeSSL;
};

// Defined by the libxml2 driver's module.
std::unique_ptr<TDFeSSLXmlSignClass> CriarXmlSignLibXml2(TDFeSSL* ADFeSSL);

}  // namespace quinvo::dfe
