#pragma once
// The OAuth 2.0 token client of the bank builders: client credentials with
// Basic authentication or a signed JWT assertion, the token cached for one
// dispatcher run and handed to and from the application through the
// component's authentication events.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "boleto/core/boleto.h"
#include "boleto/ws/dispatcher.h"

namespace quinvo::boleto {

class EFiscBoletoWSOAuthException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TpAuthorizationType { atNoAuth, atBearer, atJWT, atApiKey };

// Now as the component's date number (days since 1899-12-30), by its clock.
TFiscData AgoraBoleto(const TFiscBoleto& boleto);

class TOAuth {
 public:
  TOAuth(THTTPSend* ASSL, TFiscBoleto& AFiscBoleto);
  bool GerarToken();
  void ForceNewToken() { FForceNewToken = true; }
  TOAuth& AddHeaderParam(const std::string& AParamName, const std::string& AParamValue) {
    FHeaderParamsList.push_back({AParamName, AParamValue});
    return *this;
  }
  TOAuth& ClearHeaderParams() {
    FHeaderParamsList.clear();
    return *this;
  }
  void CarregaCertificados();
  void DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog);

  std::string ContentType() const { return FContentType.empty() ? "application/x-www-form-urlencoded" : FContentType; }
  void SetContentType(const std::string& v) { FContentType = v; }
  std::string GrantType() const { return FGrantType.empty() ? "client_credentials" : FGrantType; }
  const std::string& GrantTypeGravado() const { return FGrantType; }
  void SetGrantType(const std::string& v) { FGrantType = v; }
  std::string ClientID() const;
  std::string ClientSecret() const;
  std::string Scope() const;
  void SetScope(const std::string& v) { FScope = v; }
  void SetClientID(const std::string& v) { FClientID = v; }
  void SetClientSecret(const std::string& v) { FClientSecret = v; }

  // The token endpoint.
  TFiscBoletoWebServiceURL& URL() { return FURL; }
  // The environment when the client was made.
  TTipoAmbienteWS Ambiente() const { return FAmbiente; }
  // Until when Token is valid; 0 when the bank gave no validity.
  TFiscData Expire() const { return FExpire; }
  // The error of the last token request; empty when it succeeded.
  const std::string& ErroComunicacao() const { return FErroComunicacao; }
  // The parameters in the request body (true) or in the query string.
  bool Payload() const { return FPayload; }
  void SetPayload(bool v) {
    if (v != FPayload) FPayload = v;
  }
  TpAuthorizationType AuthorizationType() const { return FAuthorizationType; }
  void SetAuthorizationType(TpAuthorizationType v) { FAuthorizationType = v; }
  bool ExigirClientSecret() const { return FExigirClientSecret; }
  void SetExigirClientSecret(bool v) { FExigirClientSecret = v; }

  std::string ParamsOAuth;
  std::string Token;

  // Reads the token endpoint's answer of the given HTTP status: the token
  // and its validity, or ErroComunicacao with the bank's text.
  void LerResposta(const std::string& resposta, int status);

 private:
  bool SolicitarToken(const std::string& autorizacao);
  TFiscBoletoWebServiceURL FURL;
  TTipoAmbienteWS FAmbiente;
  TFiscData FExpire = 0;
  std::string FErroComunicacao;
  bool FPayload = false;
  TpAuthorizationType FAuthorizationType = TpAuthorizationType::atBearer;
  bool FExigirClientSecret = true;
  THTTPSend* FHTTPSend;
  TFiscBoleto& FFiscBoleto;
  std::string FContentType, FGrantType, FScope, FClientID, FClientSecret;
  std::vector<TParams> FHeaderParamsList;
  std::string FArqLOG;
  bool FForceNewToken = false;
};

// Percent-encoding of a query, form or path value: letters, digits and
// "-._~" stay, every other byte is "%XX".
std::string PercentEncode(std::string_view s);
std::string PercentDecode(std::string_view s);
// The JWT signer: RSA PKCS #1 v1.5 with SHA-256 under the company's private
// key (PEM text; any other text is taken as a binary DER key), texts taken in
// the ANSI code page (Windows-1252, a character it cannot hold as "?"),
// results in URL-safe Base64.
class TFiscJWTAuth {
 public:
  explicit TFiscJWTAuth(std::string chave) : fChave(std::move(chave)) {}
  // The signature of a text.
  std::string Signature(const std::string& texto) const;
  // The RS256 compact token of a claims text.
  std::string GenerateJWT(const std::string& claims) const;

 private:
  std::string fChave;
};
// Base64url without padding.
std::string Base64Url(std::string_view bytes);

}  // namespace quinvo::boleto
