#pragma once
// The SOAP/XML bases of the bank builders and readers: the request
// document through the XML writer, the envelope, endpoint, action and
// authorization left to the bank, one POST with the component's client
// certificate.
#include <optional>
#include <string>

#include "boleto/ws/dispatcher.h"
#include "dfe/base/exception.h"
#include "dfe/ssl/ssl_types.h"
#include "dfe/xml/fisc_gerador.h"

namespace quinvo::boleto {

class EFiscBoletoWSSOAPException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBoletoWSSOAP : public TBoletoWSClass {
 public:
  explicit TBoletoWSSOAP(TBoletoWSDispatcher& ws);
  std::string ClassName() const override { return "TBoletoWSSOAP"; }
  std::string GerarRemessa() override;
  bool Enviar() override;
  // The digest of the text in the ANSI code page (SHA-256, Base64).
  virtual std::string CalcularHash(const std::string& texto);

  std::string FPHeaderElement, FPSoapVersion = "soapenv", FPSoapEnvelopeAtributtes, FPEnvelopeSoap, FPVersaoServico,
                               FPServico, FPSoapAction, FPContentType = "text/xml; charset=utf-8",
                               FPMimeType = "text/xml", FPRootElement, FPCloseRootElement, FPAuthorization;
  // Digest and output form of CalcularHash.
  dfe::TSSLDgst FSSLDigest = dfe::dgstSHA256;
  dfe::TSSLHashOutput FSSLHashOutput = dfe::outBase64;
  // The settings' transport of the envelope: a client of its own, apart
  // from the builder's client of the token requests.
  THTTPSend FSSLTransporte;

 protected:
  // The envelope's attributes from the bank's own slot, once the builder
  // is made: a bank without that slot cannot be created.
  void Create() override { FPSoapEnvelopeAtributtes = DefinirAtributosEnvelope(); }
  virtual void DefinirEnvelopeSoap();
  virtual void DefinirURL();
  virtual void DefinirServicoEAction();
  virtual void DefinirContentType();
  virtual void DefinirMimeType();
  virtual void DefinirRootElement();
  virtual void DefinirAuthorization();
  virtual void GerarHeader();
  virtual void GerarDados();
  virtual std::string DefinirAtributosEnvelope();
  void EnviarRequisicao();

 private:
  // The transport's error of a failed plain send: its codes, the address,
  // its own description and the answer received.
  dfe::EFiscDFeException ErroDoTransporte(const std::string& url) const;
};

class TRetornoEnvioSOAP : public TRetornoEnvioClass {
 public:
  using TRetornoEnvioClass::TRetornoEnvioClass;
  std::string ClassName() const override { return "TRetornoEnvioSOAP"; }
  bool RetornoEnvio(int indice) override;
  // The answer as read: UTF-8 with character references replaced.
  std::string FXml;
};

// The content of the item-th element of that name (case ignored, the name
// as written, prefix included), or "" when there is none.
std::string ExtrairXML(const std::string& xml, std::string_view tag, int item = 1);
// The reader's extraction of a group: the content of the item-th element of
// that name matched with its case (a start tag is the name followed by ">",
// a blank or ":"), or nothing when there is none.
std::optional<std::string> ExtrairGrupo(const std::string& xml, std::string_view tag, int item = 1);
// XML character references (&#NN; &#xNN; and the five named) replaced.
std::string DecodificarEntidadesXML(const std::string& xml);

}  // namespace quinvo::boleto
