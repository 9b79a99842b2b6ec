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
//   {NameSpace}     NameSpace of the environment in use (services table)
//   {XMLNameSpace}  XMLNameSpace of the environment in use
//   {SoapAction}    SoapAction of the environment in use
//   {abrasf}        the ABRASF 2 web-service namespace
//   {amb:<p>|<h>}   <p> in production, <h> in homologation (vendor constants)
//   {BaseURL}       (namespaces) the call's URL up to the first "/" after the host
#include <string_view>

#include "nfse/core/interfaces.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

class TFiscNFSeXWebservice;
class TNFSeWebserviceResponse;

namespace provedores {

class TFiscNFSeProviderDados;

enum class TTransporte : uint8_t { Soap11, Soap12, Misto1, Rest };

// The body shapes: header and data in two children (CD), a ".Execute"
// procedure (EXEC), arg0/arg1 (ARG), one parameter (X1), the message inside
// the operation element (WRAP) or the message alone (DOC).
enum class TForma : uint8_t { CD, EXEC, ARG, X1, WRAP, DOC };
enum class TEmbutir : uint8_t { Escapado, CDATA, Cru };

// What a provider row cannot say, as hooks named after the provider:
//   antesPreparo  before the message is built (its inputs);
//   preparo    after the message is built, before it is signed (tokens);
//   envio      after the schema check (credential splices, rewritten roots);
//   retorno    in place of the answer reader of a service (true: handled);
//   mensagens  in place of the reader of the answer's message list;
//   preparar   in place of the base's message of a service (true: handled).
struct TGanchos {
  void (*antesPreparo)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*preparo)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*envio)(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) = nullptr;
  bool (*retorno)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
  void (*mensagens)(TFiscNFSeProviderDados& p, const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) = nullptr;
  // In place of the base's preparation of a service (true: handled).
  bool (*preparar)(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) = nullptr;
};

struct TWebserviceDados {
  std::string_view classe;
  TTransporte transporte;
  TForma forma;
  TEmbutir embutir;
  // The start tag of the operation element ("<nfse:{op} xmlns:nfse=\"{NameSpace}\">");
  // its end tag is made from the element's name.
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
  // Controls (NUL, vertical tab and form feed removed),
  // InsertDeclaration, Replace:<from>=><to>,
  // ReplaceIf:<marker>?<from>=><to>, HtmlErrorDiv (an HTML page becomes
  // a message list under the root "a", and the chain ends); E, ED and EDP are the chains.
  std::string_view limpeza;
  // One operation a line: "<service>|<element>|<action>|<answer path a/b>",
  // optionally "|<shape>|<method>|<path>|<MIME type>" (a shape of its own:
  // CD, WRAP, X1 or DOC, with ":Escapado", ":CDATA" or ":Cru" an embedding
  // of its own; the path appended to the URL, {WSUser} and {CNPJ}
  // percent-encoded); an empty action takes the element. Services: Recepcionar,
  // RecepcionarSincrono, GerarNFSe, ConsultarLote, ConsultarSituacao,
  // ConsultarNFSePorRps, ConsultarNFSe, ConsultarNFSePorFaixa,
  // ConsultarNFSeServicoPrestado, ConsultarNFSeServicoTomado, Cancelar,
  // SubstituirNFSe.
  std::string_view operacoes;
  // Text after the data inside the operation element (WRAP, X1), with the
  // issuer's credentials as {WSUser} and {WSSenha}, written escaped.
  std::string_view sufixo = {};
  // The answers of HTTP failures are read as answers (no fault raised).
  bool lerFalhasHttp = false;
  // Request headers, separated by "|", with {WSChaveAcesso} and
  // {WSChaveAutoriz}; a row with credentials in its headers or suffix sends
  // nothing over plain http:// unless the Params have "PermitirHttp".
  std::string_view cabecalhos = {};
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
