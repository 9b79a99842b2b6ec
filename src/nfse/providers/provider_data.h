#pragma once
// The rows that describe a municipal provider. A provider row names its
// base (an ABRASF base or another provider row), the settings it changes
// after the base's ("Configuracao" deltas), the writer switches and its
// web-service row. A web-service row names the transport, the body shape,
// the embedding of the message, the operation element, the SOAPAction rule,
// the envelope namespaces, the answer-cleaning chain and one line per
// operation. The rows live in <vendor>.inc beside this file.
//
// A ";" inside a setting's value (QuebradeLinha) is written "%3B".
// Texts of a row may hold placeholders, filled when a request is built:
//   {op} {acao}     the operation element / the action name of the line
//   {OP}            the operation element in capitals
//   {NameSpace}     NameSpace of the environment in use (services table)
//   {AliasCidade}   the city's alias: "teste" in homologation, else the
//                   municipality's Params entry AliasCidade (host-name characters)
//   {XMLNameSpace}  XMLNameSpace of the environment in use
//   {SoapAction}    SoapAction of the environment in use
//   {SoapActionOu:<root>} the same ending in "/", or <root> when it is empty
//   {SoapActionOuNameSpace} the SoapAction, or the NameSpace when it is empty
//   {abrasf}        the ABRASF 2 web-service namespace
//   {amb:<p>|<h>}   <p> in production, <h> in homologation (vendor constants)
//   {BaseURL}       (namespaces) the call's URL up to the first "/" after the host
//   {Param:<key>}   the value of the municipality's Params entry <key>
//                   (host-name characters only), resolved before {amb:}
//   {ParamUri:<key>} the same with a URI's characters (":", "/", "_", "~")
#include <memory>
#include <string>
#include <string_view>

#include "nfse/core/interfaces.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

class TFiscNFSeXWebservice;
class TNFSeWebserviceResponse;
class TNFSeW_ABRASFv2;
class TNFSeWClass;

namespace provedores {

class TFiscNFSeProviderDados;

// Multi1: the message as the file part of a multipart form with the
// issuer's login and password.
enum class TTransporte : uint8_t { Soap11, Soap12, Misto1, Rest, Multi1 };

// The body shapes: header and data in two children (CD), a ".Execute"
// procedure (EXEC), arg0/arg1 (ARG), one parameter (X1), the message inside
// the operation element (WRAP; with the children "{cabecalho}", the header
// right before it), the message alone (DOC) or the content of the message's
// root inside the operation element (INNER).
enum class TForma : uint8_t { CD, EXEC, ARG, X1, WRAP, DOC, INNER };
enum class TEmbutir : uint8_t { Escapado, CDATA, Cru };

// What a provider row cannot say, as hooks named after the provider:
//   antesPreparo  before the message is built (its inputs);
//   preparo    after the message is built, before it is signed (tokens);
//   validar    after signing, before the schema check (what the check sees);
//   envio      after the schema check (credential splices, rewritten roots);
//   retorno    in place of the answer reader of a service (true: handled);
//   mensagens  in place of the reader of the answer's message list;
//   preparar   in place of the base's message of a service (true: handled);
//   gerador, leitor  the provider's own writer and reader;
//   antesValidar  after the signing, before the schema check.
struct TGanchos {
  void (*antesPreparo)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*preparo)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*envio)(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) = nullptr;
  bool (*retorno)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*mensagens)(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) = nullptr;
  // In place of the base's preparation of a service (true: handled).
  bool (*preparar)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  // After the signing, before the schema check, on the message that is sent
  // (true: the message is not checked against a schema): credentials
  // spliced in, a signed part wrapped, what the vendor's schema expects.
  bool (*antesValidar)(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) = nullptr;
  // After the answer reader of a service (the base's or a retorno hook's).
  void (*aposRetorno)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  // A writer or a reader of the provider's own in place of the base's (its
  // switches still apply to a writer of the base's family).
  std::unique_ptr<TNFSeWClass> (*gerador)(TNFSe& nfse, IFiscNFSeXProvider& p) = nullptr;
  std::unique_ptr<TNFSeRClass> (*leitor)(TNFSe& nfse, IFiscNFSeXProvider& p) = nullptr;
  // Before the base's writer builds its document (switches that depend on
  // the note), and after it is built, before it is read out as text (groups
  // a layout adds or reshapes).
  void (*antesGerar)(TFiscNFSeProviderDados& p, TNFSeWClass& w) = nullptr;
  void (*aposGerar)(TFiscNFSeProviderDados& p, TNFSeWClass& w) = nullptr;
  // After a document is read into the note (elements of the vendor's own).
  void (*leitura)(TFiscNFSeProviderDados& p, const std::string& xml, TNFSe& nfse) = nullptr;
  // The special-regime codes of the provider, both ways (both or neither).
  std::string (*regimeParaTexto)(TnfseRegimeEspecialTributacao v) = nullptr;
  TnfseRegimeEspecialTributacao (*textoParaRegime)(bool& ok, std::string_view s) = nullptr;
  // The captions of the vendor's own for some operation natures ("" for the base's).
  std::string (*naturezaDescricao)(TnfseNaturezaOperacao v) = nullptr;
  // Before a document is read: the text as the reader takes it.
  std::string (*normalizar)(const std::string& xml) = nullptr;
  // The withholding party's codes of the provider, both ways, and their
  // captions (all three or none).
  std::string (*responsavelParaTexto)(TnfseResponsavelRetencao v) = nullptr;
  TnfseResponsavelRetencao (*textoParaResponsavel)(bool& ok, std::string_view s) = nullptr;
  std::string (*responsavelDescricao)(TnfseResponsavelRetencao v) = nullptr;
  // The captions of the provider's own special regimes ("" for the base's,
  // or, with regimeDescricaoCompleta, the empty caption of a value outside
  // the provider's table).
  std::string (*regimeDescricao)(TnfseRegimeEspecialTributacao v) = nullptr;
  bool regimeDescricaoCompleta = false;
  // The provider's payment-condition codes, both ways (the INI form's too).
  std::string (*condicaoParaTexto)(TnfseCondicaoPagamento v) = nullptr;
  TnfseCondicaoPagamento (*textoParaCondicao)(bool& ok, std::string_view s) = nullptr;
  // The provider's reading of a yes/no code.
  TnfseSimNao (*textoParaSimNao)(bool& ok, std::string_view s) = nullptr;
  // The provider's reading of an ISS situation code (writing keeps the base's).
  TnfseSituacaoTributaria (*textoParaSituacao)(bool& ok, std::string_view s) = nullptr;
  // The provider's RPS type and status codes, both ways (both or neither).
  std::string (*tipoRpsParaTexto)(TTipoRPS v) = nullptr;
  TTipoRPS (*textoParaTipoRps)(bool& ok, std::string_view s) = nullptr;
  std::string (*statusRpsParaTexto)(TStatusRPS v) = nullptr;
  TStatusRPS (*textoParaStatusRps)(bool& ok, std::string_view s) = nullptr;
  // The part of the signed element's identifier that the signature's own Id
  // carries after ConfigAssinar.IdSignatureValue (the whole for the base's).
  std::string (*idAssinatura)(const std::string& identificador) = nullptr;
  // A SOAP client of the provider's own for the method's address, in place
  // of one built from the provider's web-service row.
  std::unique_ptr<TFiscNFSeXWebservice> (*webservice)(IFiscNFSeX& owner, TMetodo m, const std::string& url) = nullptr;
  // In place of the base's reading of a composition's cancellation
  // (NfseCancelamento) into the answer.
  void (*cancelamentoNfse)(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) = nullptr;
  // Before the base reads each composition (CompNfse) of a batch query's answer.
  void (*antesNotaDoLote)(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* comp, TNFSeWebserviceResponse& r) = nullptr;
  // The provider's deduction-type codes, both ways (both or neither).
  std::string (*deducaoParaTexto)(TtpDedRed v) = nullptr;
  TtpDedRed (*textoParaDeducao)(bool& ok, std::string_view s) = nullptr;
};

struct TWebserviceDados {
  std::string_view classe;
  TTransporte transporte;
  TForma forma;
  TEmbutir embutir;
  // The start tag of the operation element ("<nfse:{op} xmlns:nfse=\"{NameSpace}\">");
  // its end tag is made from the element's name. Whole elements may stand
  // before it (a reference to the parameter element): the last start tag closes.
  std::string_view abertura;
  // The children that carry the header and the data ("nfseCabecMsg,nfseDadosMsg";
  // X1: the one parameter, the last name given; a "parameters/" in front
  // names a wrapper; {op} and {acao} may name them).
  std::string_view filhos;
  std::string_view soapAction;
  // Envelope namespace declarations, separated by "|".
  std::string_view namespaces;
  // Cleaning steps, separated by ",": Body, Entities, Declaration,
  // Declarations, Utf8Declaration, Trim, Spaces, Breaks, Prefixes, Uncdata,
  // TextAsMessage (a text that is no XML as the message of a list under "a"),
  // Controls (NUL, vertical tab and form feed removed),
  // InsertDeclaration, Replace:<from>=><to>,
  // ReplaceIf:<marker>?<from>=><to>, HtmlErrorDiv (an HTML page becomes
  // a message list under the root "a", and the chain ends), TextMessage (a
  // text that is no XML becomes the one message of such a list, and the
  // chain ends), NFOnline (that vendor's cleaning, the body extracted inside
  // it, and the chain ends), CenterH1 (a text holding "<center" becomes a
  // message list of its first h1's content); E, ED and EDP are the chains.
  std::string_view limpeza;
  // One operation a line: "<service>|<element>|<action>|<answer path a/b>"
  // ("/" alone: the answer's root, parsed and checked for a SOAP fault),
  // optionally "|<shape>|<method>|<path>|<MIME type>" (a shape of its own:
  // CD, WRAP, X1 or DOC, with ":Escapado", ":CDATA" or ":Cru" an embedding
  // of its own; the path appended to the URL, {WSUser} and {CNPJ}
  // percent-encoded), optionally "|<namespaces>" of this operation alone
  // (separated by "," in place of the row's); an empty action takes the element. Services: Recepcionar,
  // RecepcionarSincrono, GerarNFSe, ConsultarLote, ConsultarSituacao,
  // ConsultarNFSePorRps, ConsultarNFSe, ConsultarNFSePorFaixa,
  // ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado, Cancelar,
  // SubstituirNFSe, ConsultarLinkNFSe, GerarToken, TesteEnvio, ObterDANFSE
  // (a GET of the prepared path, only its service column read). Two more columns may follow: "|<children>" in place of
  // the row's children, "|<suffix>" in place of the row's suffix.
  std::string_view operacoes;
  // Text after the data inside the operation element (WRAP, X1, CD), with
  // the issuer's credentials as {WSUser}, {WSSenha} and {WSChaveAcesso} and
  // a parameter of the municipality as {Param:<name>}, written escaped
  // ({amb:} resolved). A WRAP suffix holding {dados} is the whole content of
  // the operation element: {dados} the message as the row embeds it,
  // {interno} the content of the message's root element (its own tags left out).
  std::string_view sufixo = {};
  // The answers of HTTP failures are read as answers (no fault raised).
  bool lerFalhasHttp = false;
  // Request headers, separated by "|", with {WSChaveAcesso}, {WSChaveAutoriz},
  // {WSSenha}, {Token} (the last token request's; the access key in the
  // token request itself), {WSBasic} (Base64 of user ":" password in
  // WIN1252) and the placeholders of the notation (a header whose value
  // comes out empty is not sent; one marked "?" goes only when the
  // provider turns UseAuthorizationHeader on); a row with credentials in its headers or suffix sends
  // nothing over plain http:// unless the Params have "PermitirHttp".
  std::string_view cabecalhos = {};
  // The SOAP header of every request, with the issuer's {WSUser} and
  // {WSSenha} written escaped and the call's header as {cabecalho} (a row with credentials here sends nothing over
  // plain http://, as with the headers).
  std::string_view cabecalhoSoap = {};
  // Multi1: the file part's field name and, after a "|", its content type
  // (empty: "f1" and "text/xml").
  std::string_view formulario = {};
  // Literal replacements in the message before it is embedded, separated by
  // "|" ("<from>=><to>"; "@<service> <from>=><to>" for that operation
  // only); the response keeps the message as built.
  std::string_view trocasMensagem = {};
  // The SOAP header of every request built anew for each one (in place of
  // cabecalhoSoap): tokens with a nonce and a time. It carries credentials,
  // so it goes over TLS only, as cabecalhoSoap with {WSSenha}.
  std::string (*cabecalhoSoapDe)(IFiscNFSeX& owner) = nullptr;
  // The operation element of one call in place of the line's (a choice by
  // the notes of the call); the SOAPAction and the answer path follow it.
  std::string (*elementoDe)(IFiscNFSeX& owner, std::string_view servico, std::string_view elemento) = nullptr;
  // A web server's HTML page answered with an HTTP failure refused as no
  // answer, for a vendor whose reader finds no message in such a page (it
  // would read as a success).
  bool recusarPaginaHtml = false;
};

enum class TBase : uint8_t { ABRASFv1, ABRASFv2 };

struct TProvedorDados {
  std::string_view classe;
  // "ABRASFv1", "ABRASFv2" or the class of the provider row it extends.
  std::string_view base;
  std::string_view webservice;
  // "Key=value;..." applied in order after the base's ("{pv}" in a value
  // stands for ";"); "Key?Param[:Value]=v"
  // only when the municipality's Params have it, "Key?!Param[:Value]=v"
  // only when they do not.
  std::string_view configuracao;
  // Writer switches "Name=value;..."; "Name?Param=value" only when the
  // municipality's Params have Param ("Name?Param:Value=v" with that value,
  // "Name?!Param=v" only when they do not).
  std::string_view gerador;
  const TGanchos* ganchos = nullptr;
};

// The rows of every provider built as data, and their lookups.
const TProvedorDados* ProvedorDados(std::string_view classe);
const TWebserviceDados* WebserviceDados(std::string_view classe);

}  // namespace provedores
}  // namespace quinvo::nfse
