#pragma once
// One call to an NFS-e web service. The provider base creates one object per
// call with the operation's URL, HTTP method and TMetodo, calls one service
// operation and frees it. A provider's web service derives from a transport
// (SOAP 1.1, SOAP 1.2, plain body, REST) and overrides the operations its
// municipality offers: each wraps the message and hands it to Executar,
// which builds the body, writes the copies (credentials masked), sends it,
// raises SOAP faults and cuts the answer out of the response.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

struct TEmitenteConfNFSe;

// The Basic authorization of the issuer's web-service user: Base64 of
// user ":" password in WIN1252.
std::string AutorizacaoBasic(const TEmitenteConfNFSe& e);

class TFiscNFSeXWebservice {
 public:
  TFiscNFSeXWebservice(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL, std::string AMethod = "POST",
                       std::string AMimeType = "text/xml");
  virtual ~TFiscNFSeXWebservice() = default;
  TFiscNFSeXWebservice(const TFiscNFSeXWebservice&) = delete;
  TFiscNFSeXWebservice& operator=(const TFiscNFSeXWebservice&) = delete;

  std::string Prefixo, Path;
  const std::string& HtmlRetorno() const { return FHtmlRetorno; }
  const std::string& Method() const { return FMethod; }
  TMetodo Metodo() const { return FMetodo; }
  const std::string& URL() const { return FURL; }
  std::string BaseURL() const;
  const std::string& MimeType() const { return FMimeType; }
  const std::string& Envio() const { return FEnvio; }
  const std::string& Retorno() const { return FRetorno; }
  const std::string& ReqHeaders() const { return FReqHeaders; }
  // The answer element with its own tags (true) or only its content.
  bool UseOuterXml = true;
  // The message before any envelope, for the copies.
  std::string FPMsgOrig;

  // The service operations: the answer cut out of the response. Not
  // overridden: EFiscDFeException "Serviço <name> não implementado para
  // este provedor.".
  virtual std::string Recepcionar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarLote(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarSituacao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorRps(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorChave(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSePorFaixa(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoPrestado(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarNFSeServicoTomado(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarLinkNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string Cancelar(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string RecepcionarSincrono(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string SubstituirNFSe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string GerarToken(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string AbrirSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string FecharSessao(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string TesteEnvio(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string EnviarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarEvento(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarDFe(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarParam(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ConsultarSeqRps(const std::string& ACabecalho, const std::string& AMSG);
  virtual std::string ObterDANFSE(const std::string& ACabecalho, const std::string& AMSG);

  // One exchange: the body, the copies, the send, the answer
  // (ExecutarComCabecalho with the SOAP header given, none by default).
  std::string Executar(const std::string& SoapAction, const std::string& Message,
                       const std::vector<std::string>& responsePath, const std::vector<std::string>& namespaces,
                       const std::string& SoapHeader = {});
  std::string ExecutarComCabecalho(const std::string& SoapAction, const std::string& Message,
                                   const std::string& SoapHeader, const std::vector<std::string>& responsePath,
                                   const std::vector<std::string>& namespaces);

  // The content of the element whose local name is "Body" (any prefix), or
  // the whole text.
  virtual std::string ExtrairBody(const std::string& resposta);
  // Raises the SOAP fault at the root or among its children; with noCorpo
  // also the one inside the body of a whole envelope (the answer's own check
  // passes false).
  static void VerificarFalhaSoap(const std::string& xml, bool noCorpo = true);

 protected:
  // The body to send.
  virtual std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                                      const std::string& SoapHeader, const std::vector<std::string>& namespaces) = 0;
  virtual std::string TratarXmlRetornado(const std::string& aXML) { return ExtrairBody(aXML); }
  // Whether the SOAPAction header goes out (a SOAP 1.1 request carries it
  // even when empty).
  virtual bool EnviaSoapAction() const { return true; }
  // Whether the transport's body goes in the Windows code page (REST, the
  // JSON wrapper, the forms, a mixed transport's JSON call); the SOAP and
  // plain bodies go as UTF-8. Only a body declared in another encoding than
  // UTF-8 is converted when sent: JSON and UTF-8 XML stay as they are.
  virtual bool CorpoEmCp1252() const { return false; }
  // The body's bytes as they go (see CorpoEmCp1252).
  std::string CorpoComoVai(const std::string& corpo) const;
  // Whether a web server's HTML page answered with an HTTP failure is refused
  // as no answer. Off: the page goes to the service's reader as any answer.
  // A vendor whose reader finds no message in such a page (and so would take
  // it for a success) turns it on.
  virtual bool RecusaPaginaHtml() const { return false; }
  // An answer with an HTTP failure: its SOAP fault raised (and the page
  // refused where RecusaPaginaHtml asks). A service that reads such answers
  // itself raises nothing.
  virtual void LevantarExcecaoHttp(int status);
  // Headers of the vendor's own ("Name: value"), added to every request.
  std::vector<std::string> CabecalhosExtras;
  // The request headers: the "Authorization" with WSChaveAutoriz when the
  // provider asks for it, then CabecalhosExtras. A vendor with headers of
  // its own replaces it.
  virtual void SetHeaders(std::vector<std::string>& headers);
  // Whether that "Authorization" header carries the Basic form of the
  // issuer's user and password (AutorizacaoBasic) in place of WSChaveAutoriz;
  // the form is masked in the copies too.
  virtual bool BasicAuthorization() const { return false; }
  // Forms of the credentials a vendor's messages carry beyond the values
  // themselves (a digest of the password), masked in the copies too.
  virtual std::vector<std::string> FormasCredenciais() const { return {}; }
  std::string ExtrairRetorno(const std::string& resposta, const std::vector<std::string>& responsePath);
  [[noreturn]] void NaoImplementado(const char* nome);
  std::string GerarPrefixoArquivo();
  // The user and the password a form or a JSON wrapper sends: each one
  // empty is reported, naming the setting it comes from.
  void ExigirCredenciais(const std::string& usuario, const std::string& senha);
  // The text with the issuer's credentials (as typed, escaped, escaped twice)
  // replaced by asterisks.
  std::string SemCredenciais(std::string texto) const;
  // The copies of the exchanged messages: the request's message and its
  // envelope, the raw response and the answer cut out of it.
  enum class TCopia : uint8_t { Mensagem, Envelope, RetornoSoap, RetornoDados };
  // One copy under "<prefix>-<stem>[-soap]<ext>", the extension by
  // formatoExtensao; XML content (formatoConteudo tfaXml) written as UTF-8
  // XML, any other as text without its declaration (save where kept).
  void SalvarCopia(const std::string& conteudo, TCopia copia, bool habilitado, TFormatoArq formatoExtensao,
                   TFormatoArq formatoConteudo);
  // The copies of the raw response and of the answer cut out of it.
  void SalvarRetornoSoap(const std::string& retorno);
  void SalvarRetornoDados(const std::string& resposta);
  // With `decodificar`, the text's HTML entities made characters and then
  // every "&" written "&amp;" again; without it, the five XML characters
  // written as entities (TrocarEntidadesHtml).
  static std::string ConverterEntidadesHtml(const std::string& texto, bool decodificar);
  // The "<codigo_html>" fragment of a raw response, its "&lt;", "&gt;" and
  // "&quot;" made characters; empty without one ("</codigo_html>" alone when
  // it is not closed).
  static std::string ExtrairHtmlRetorno(const std::string& retorno);
  // The HTTP client loaded for the exchange: URL, method, content type, the
  // SOAP action where the transport sends one, the headers and, for a POST,
  // the body.
  void ConfigurarHttpClient(const std::string& SoapAction);
  // A text file in Path (or the settings' folder), the writer's empty-content
  // marks removed, nothing added.
  void GravarTexto(const std::string& nome, std::string conteudo);
  // The client certificate for HTTP when the provider asks for it, refused
  // once expired (when the settings check its validity).
  void ConfigurarCertificado();
  // Sends Envio and fills Retorno; the program's transmit events may stand
  // in for the exchange, or ask for it again after a failure.
  void Transmitir(const std::string& SoapAction);
  // The HTTP exchange: any failure (empty or refused answer included) raised
  // with the internal and HTTP codes and the address.
  void EnviarDados(const std::string& SoapAction, int& http, int& interno);

  IFiscNFSeX& FOwner;
  TMetodo FMetodo;
  std::string FURL, FMethod, FMimeType;
  std::string FEnvio, FRetorno, FHtmlRetorno, FReqHeaders;
  std::string FPArqEnv, FPArqResp;
  // Whether the call in progress reads its answer without a path (its
  // answer is then never parsed for a fault).
  bool FSemCaminho = false;
};

class TFiscNFSeXWebserviceSoap11 : public TFiscNFSeXWebservice {
 public:
  using TFiscNFSeXWebservice::TFiscNFSeXWebservice;

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  // The SOAP 1.1 envelope of the message (its header, empty or not, and the
  // namespaces given on the envelope), the message not signed again.
  std::string EnvelopeSoap11(const std::string& Message, const std::string& SoapHeader,
                             const std::vector<std::string>& namespaces) const;
};

class TFiscNFSeXWebserviceSoap12 : public TFiscNFSeXWebservice {
 public:
  using TFiscNFSeXWebservice::TFiscNFSeXWebservice;

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  bool EnviaSoapAction() const override { return false; }
};

// The message itself as the body; the response is taken whole.
class TFiscNFSeXWebserviceNoSoap : public TFiscNFSeXWebservice {
 public:
  using TFiscNFSeXWebservice::TFiscNFSeXWebservice;
  std::string ExtrairBody(const std::string& resposta) override { return resposta; }

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
};

// The message bare when the MIME type is exactly "application/json",
// otherwise inside a SOAP 1.1 envelope (then with its SOAPAction header).
class TFiscNFSeXWebserviceMisto1 : public TFiscNFSeXWebservice {
 public:
  using TFiscNFSeXWebservice::TFiscNFSeXWebservice;

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  bool EnviaSoapAction() const override { return FMimeType != "application/json"; }
  bool CorpoEmCp1252() const override { return FMimeType == "application/json"; }
};

class TFiscNFSeXWebserviceRest : public TFiscNFSeXWebserviceNoSoap {
 public:
  using TFiscNFSeXWebserviceNoSoap::TFiscNFSeXWebserviceNoSoap;

 protected:
  bool EnviaSoapAction() const override { return false; }
  bool CorpoEmCp1252() const override { return true; }
};

// A multipart form posted as "multipart/form-data" (the MIME type given is
// replaced): the issuer's login, its password and the message as a file
// part. The boundary is eight hexadecimal digits of a random number and
// "_Synapse_boundary", drawn at creation (the MIME type follows it) and
// drawn again while a part holds it.
class TFiscNFSeXWebserviceMulti1 : public TFiscNFSeXWebserviceNoSoap {
 public:
  TFiscNFSeXWebserviceMulti1(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL, std::string AMethod = "POST",
                             std::string AMimeType = "multipart/form-data");
  // The random source of the boundary (an empty function restores the
  // machine's); for tests.
  static void DefinirAleatorio(std::function<uint32_t()> fonte);
  const std::string& Boundary() const { return FPBound; }

  struct TParte {
    std::string nome, arquivo, tipo, conteudo;
  };

 protected:
  // The file part's field name and content type.
  std::string FCampoArquivo = "f1", FTipoArquivo = "text/xml";
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  bool EnviaSoapAction() const override { return false; }
  bool CorpoEmCp1252() const override { return true; }
  // The form of the parts under the boundary (drawn again while a part
  // holds it; the MIME type follows it).
  std::string MontarFormulario(const std::vector<TParte>& partes);

 private:
  void SortearBoundary();
  std::string FPBound;
};

// Multi1's form, or, for a call made as "application/json" (a printed form
// fetched from the vendor's API), the message as it is with that type.
class TFiscNFSeXWebserviceMisto3 : public TFiscNFSeXWebserviceMulti1 {
 public:
  TFiscNFSeXWebserviceMisto3(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL, std::string AMethod = "POST",
                             std::string AMimeType = "multipart/form-data");

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
};

// The message and the issuer's user and password as one JSON object
// {"xml", "usuario", "senha"} (line breaks of the message removed), with
// the content type given; both credentials are required.
class TFiscNFSeXWebserviceRest2 : public TFiscNFSeXWebserviceNoSoap {
 public:
  using TFiscNFSeXWebserviceNoSoap::TFiscNFSeXWebserviceNoSoap;

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  bool EnviaSoapAction() const override { return false; }
  bool CorpoEmCp1252() const override { return true; }
  std::vector<std::string> FormasCredenciais() const override;
};

// The message as the one file part of a multipart form ("<prefix>-<stem>.xml",
// text/xml in Windows-1252), whatever content type was given.
class TFiscNFSeXWebserviceMulti2 : public TFiscNFSeXWebserviceNoSoap {
 public:
  TFiscNFSeXWebserviceMulti2(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL, std::string AMethod = "POST",
                             std::string AMimeType = {});
  const std::string& Boundary() const { return FPBound; }

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
  bool EnviaSoapAction() const override { return false; }
  bool CorpoEmCp1252() const override { return true; }

 private:
  std::string FPBound;
};

// Multi2's form, or, for a call made as "application/json", the message as
// it is with that type.
class TFiscNFSeXWebserviceMisto4 : public TFiscNFSeXWebserviceMulti2 {
 public:
  TFiscNFSeXWebserviceMisto4(IFiscNFSeX& AOwner, TMetodo AMetodo, std::string AURL, std::string AMethod = "POST",
                             std::string AMimeType = {});

 protected:
  std::string DefinirMsgEnvio(const std::string& Message, const std::string& SoapAction,
                              const std::string& SoapHeader, const std::vector<std::string>& namespaces) override;
};

}  // namespace quinvo::nfse
