#pragma once
// TDFeWebService: base of every SEFAZ service call. One object performs one
// request: builds the message, wraps it in a SOAP envelope, writes what it
// sends, posts it through the owner's TDFeSSL (or OnTransmit, or the
// Integrador), writes the answer and lets the concrete service read it.
//
// A concrete service overrides DefinirServicoEAction, DefinirURL,
// DefinirDadosMsg, GerarVersaoDadosSoap and TratarResposta.
#include <functional>
#include <string>

#include "dfe/component/fisc_dfe.h"
#include "dfe/xml/fisc_xml_writer.h"

namespace quinvo::dfe {

// How GerarLog shows a message to the user when Visualizar is on (the
// program's start-up sets a message box).
std::function<void(const std::string&)>& DFeExibirMensagem();

class TDFeWebService {
 public:
  explicit TDFeWebService(TFiscDFe& AOwner);
  virtual ~TDFeWebService() = default;
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  virtual std::string ClassName() const { return "TDFeWebService"; }

  std::string SoapVersion = "soap12";
  std::string SoapEnvelopeAtributtes =
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
  std::string HeaderElement = "nfeCabecMsg";
  std::string BodyElement = "nfeDadosMsg";
  std::string Servico;
  std::string SoapAction;
  std::string MimeType;
  std::string AuthorizationHeader;
  std::string URL;
  std::string VersaoServico;
  std::string CabMsg;
  std::string DadosMsg;
  std::string EnvelopeSoap;
  std::string RetornoWS;
  std::string RetWS;
  std::string Msg;
  std::string ArqEnv;
  std::string ArqResp;
  bool ValidateReturnCode = true;
  // Set when the request was handed to the transport (the HTTP layer, the
  // integrator or a transmit handler); cleared by Clear(). A failure while
  // it is false came before anything left this computer.
  bool TransmissionStarted = false;

  virtual bool Executar();
  virtual void Clear();

  // Copies the writer options of the settings (and the time zone).
  void ConfigurarOpcoesXmlWriter(TFiscXmlWriterOptions& AOpcoes);

 protected:
  virtual void GerarLog(const std::string& AMsg, bool Exibir = true);
  virtual void GerarException(const std::string& AMsg, const std::exception* E = nullptr);
  virtual void InicializarServico();
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  virtual void DefinirParamsIntegrador();
  virtual void DefinirEnvelopeSoap();
  virtual void SalvarEnvio();
  virtual void EnviarDados();
  virtual bool TratarResposta();
  virtual void SalvarResposta();
  virtual void FinalizarServico() {}
  virtual void VerificarSemResposta();
  virtual std::string GetUrlWsdl();
  virtual void AssinarXML(const std::string& ConteudoXML, const std::string& docElement,
                          const std::string& infElement, const std::string& MsgErro,
                          const std::string& SignatureNode = {}, const std::string& SelectionNamespaces = {},
                          const std::string& IdSignature = {});
  virtual std::string GerarMsgLog() { return {}; }
  virtual std::string GerarMsgErro(const std::exception&) { return {}; }
  virtual std::string GerarCabecalhoSoap();
  virtual std::string GerarVersaoDadosSoap();
  virtual std::string GerarUFSoap();
  virtual std::string GerarPrefixoArquivo();

  TConfiguracoes& FPConfiguracoes;
  TFiscDFe& FPDFeOwner;
};

}  // namespace quinvo::dfe
