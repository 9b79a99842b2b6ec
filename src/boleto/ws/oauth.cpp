#include "boleto/ws/oauth.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {

using nlohmann::json;

TFiscData AgoraBoleto(const TFiscBoleto& boleto) {
  const DateTime t = boleto.Relogio();
  return static_cast<double>(DatePart(t).Serial()) + static_cast<double>(TimePart(t).Msecs()) / 86400000.0;
}

std::string PercentEncode(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (text::IsAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

namespace {

// The scope's encoding: each UTF-16 unit of a character outside the
// unreserved ones as "%" and its upper-case hexadecimal code ("é" "%E9").
std::string PercentEncodeUnidades(std::string_view s) {
  std::string out;
  auto unidade = [&](unsigned u) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%%%02X", u);
    out += buf;
  };
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (text::IsAsciiAlnum(static_cast<char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valido = n != 0 && i + n <= s.size();
    unsigned cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (size_t k = 1; valido && k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      valido = (d >> 6) == 2;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!valido) {  // a byte that is no UTF-8 as it is
      unidade(c);
      ++i;
      continue;
    }
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      unidade(0xD800 + (cp >> 10));
      unidade(0xDC00 + (cp & 0x3FF));
    } else {
      unidade(cp);
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string PercentDecode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Base64Url(std::string_view bytes) {
  std::string b = crypto::Base64Encode(bytes);
  for (char& c : b) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!b.empty() && b.back() == '=') b.pop_back();
  return b;
}

std::string TFiscJWTAuth::Signature(const std::string& texto) const {
  // The key as the TLS settings hold it: PEM text, or binary (DER).
  const crypto::PrivateKey chave = fChave.find("BEGIN") != std::string::npos ? crypto::PrivateKey::FromPem(fChave)
                                                                              : crypto::PrivateKey::FromDer(fChave);
  return Base64Url(chave.Sign(crypto::DigestAlg::SHA256, AnsiSubstituindo(texto)));
}

std::string TFiscJWTAuth::GenerateJWT(const std::string& claims) const {
  const std::string entrada = Base64Url(AnsiSubstituindo(R"({"alg": "RS256","typ": "JWT"})")) + "." +
                               Base64Url(AnsiSubstituindo(claims));
  return entrada + "." + Signature(entrada);
}

namespace {

// The validity as date and time ("dd/mm/yyyy hh:nn:ss").
std::string DataHoraValidade(TFiscData validade) {
  using namespace std::chrono;
  const local_days origem{year{1899} / December / 30};
  const auto ms = static_cast<int64_t>(std::llround(validade * 86400000.0));
  return FormatDateTimePattern(DateTime{origem} + milliseconds{ms}, "dd/mm/yyyy hh:nn:ss");
}

}  // namespace

TOAuth::TOAuth(THTTPSend* ASSL, TFiscBoleto& AFiscBoleto)
    : FURL(AFiscBoleto.Configuracoes.WebService),
      FAmbiente(AFiscBoleto.Configuracoes.WebService.Ambiente),
      FHTTPSend(ASSL),
      FFiscBoleto(AFiscBoleto) {
  FClientID = AFiscBoleto.Cedente.CedenteWS.ClientID;
  FClientSecret = AFiscBoleto.Cedente.CedenteWS.ClientSecret;
  FScope = AFiscBoleto.Cedente.CedenteWS.Scope;
  FArqLOG = ArquivoLogBoletoWS(AFiscBoleto, false);
  FURL.Clear();
}

void TOAuth::DoLog(const std::string& AString, TNivelLog ANivelSeveridadeLog) {
  GravarLogBoletoWS(FFiscBoleto, FArqLOG, AString, ANivelSeveridadeLog);
}

std::string TOAuth::ClientID() const {
  if (FClientID.empty()) throw EFiscBoletoWSOAuthException("Client_ID não Informado");
  return FClientID;
}

std::string TOAuth::ClientSecret() const {
  if (!FExigirClientSecret) return {};
  if (FClientSecret.empty()) throw EFiscBoletoWSOAuthException("Client_Secret não Informado");
  return FClientSecret;
}

std::string TOAuth::Scope() const {
  if (FScope.empty()) throw EFiscBoletoWSOAuthException("Scope não Informado");
  const std::string decodificado = PercentDecode(FScope);
  return FPayload ? decodificado : PercentEncodeUnidades(decodificado);
}

void TOAuth::CarregaCertificados() {
  if (!FHTTPSend) return;
  const TFiscWebService& ws = FFiscBoleto.Configuracoes.WebService;
  if (ws.UseCertificateHTTP) {
    if (!ws.ChavePrivada.empty())
      FHTTPSend->KeyData = ValorIdentidadeTLS(ws.ChavePrivada);
    else if (!ws.ArquivoKEY.empty())
      FHTTPSend->KeyFile = ws.ArquivoKEY;
    if (!ws.Certificado.empty())
      FHTTPSend->CertData = ValorIdentidadeTLS(ws.Certificado);
    else if (!ws.ArquivoCRT.empty())
      FHTTPSend->CertFile = ws.ArquivoCRT;
  } else if (FAuthorizationType == TpAuthorizationType::atJWT && !ws.ArquivoKEY.empty()) {
    FHTTPSend->KeyData = LerArquivoLimitado(ws.ArquivoKEY, 1u << 20);
  }
}

bool TOAuth::GerarToken() {
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{FForceNewToken};
  CarregaCertificados();
  std::string tokenAntes;
  TFiscData validadeAntes = 0;
  if (FFiscBoleto.OnAntesAutenticar) {
    FFiscBoleto.OnAntesAutenticar(tokenAntes, validadeAntes);
    Token = tokenAntes;
    FExpire = validadeAntes;
  }
  if (FForceNewToken) {
    Token.clear();
    FExpire = 0;
  }
  auto valido = [&] { return !Token.empty() && AgoraBoleto(FFiscBoleto) < FExpire; };
  if (FFiscBoleto.OnPrecisaAutenticar && !valido() && !FForceNewToken) {
    FFiscBoleto.OnPrecisaAutenticar(tokenAntes, validadeAntes);
    Token = tokenAntes;
    FExpire = validadeAntes;
  }
  bool resultado;
  if (valido()) {
    resultado = true;
  } else if (!FFiscBoleto.OnPrecisaAutenticar || FForceNewToken) {
    const std::string credenciais = AnsiSubstituindo(ClientID() + ":" + ClientSecret());
    resultado = SolicitarToken("Basic " + crypto::Base64Encode(credenciais));
  } else {
    resultado = false;
  }
  if (FFiscBoleto.OnDepoisAutenticar) FFiscBoleto.OnDepoisAutenticar(Token, FExpire);
  return resultado;
}

void TOAuth::LerResposta(const std::string& resposta, int status) {
  Token.clear();
  FExpire = 0;
  FErroComunicacao.clear();
  const std::string t = text::Trim(resposta);
  try {
    const bool pareceJson = (t.starts_with("{") && t.ends_with("}")) || (t.starts_with("[") && t.ends_with("]"));
    if (!pareceJson) throw std::runtime_error("texto");
    const json j = json::parse(t);
    auto texto = [&](const char* nome) {
      return j.is_object() && j.contains(nome) && j[nome].is_string() ? j[nome].get<std::string>() : std::string();
    };
    if (status < 200 || status > 205) {
      std::string erro = texto("error_description");
      if (erro.empty()) erro = texto("error_title");
      FErroComunicacao = "HTTP_Code=" + std::to_string(status) + " Erro=" + erro;
      DoLog("Erro: " + FErroComunicacao, TNivelLog::logSimples);
      return;
    }
    Token = texto("access_token");
    long long segundos = 0;
    bool lido = false;
    if (j.is_object() && j.contains("expires_in")) {
      const json& e = j["expires_in"];
      if (e.is_number_integer()) {
        segundos = e.get<long long>();
        lido = true;
      } else if (e.is_string() && !e.get<std::string>().empty() && text::AllDigits(e.get<std::string>()) &&
                 e.get<std::string>().size() < 12) {
        segundos = std::stoll(e.get<std::string>());
        lido = true;
      }
    }
    FExpire = lido ? AgoraBoleto(FFiscBoleto) + static_cast<double>(segundos) / 86400.0 : 0;
    DoLog("Validade: " + DataHoraValidade(FExpire), TNivelLog::logSimples);
  } catch (const std::exception&) {
    Token.clear();
    FExpire = 0;
    FErroComunicacao = "HTTP_Code=" + std::to_string(status) + " Erro=" + resposta;
    DoLog("Erro: " + FErroComunicacao, TNivelLog::logSimples);
  }
}

bool TOAuth::SolicitarToken(const std::string& autorizacao) {
  FErroComunicacao.clear();
  if (!FHTTPSend) throw EFiscBoletoWSOAuthException(NaoImplementado("TOAuth", "DFeSSL"));
  THTTPSend& http = *FHTTPSend;
  http.Clear();
  CarregaCertificados();
  http.TimeOut = FFiscBoleto.Configuracoes.WebService.TimeOut;
  // The headers (and the signed assertion) come first: an error of the
  // signer is its own, not an authentication failure.
  switch (FAuthorizationType) {
    case TpAuthorizationType::atBearer: http.Headers.push_back("Authorization: " + autorizacao); break;
    case TpAuthorizationType::atJWT: {
      const std::string chave = http.KeyData;
      if (!FFiscBoleto.Configuracoes.WebService.UseCertificateHTTP) {
        http.KeyData.clear();
        http.CertFile.clear();
        http.CertData.clear();
      }
      ParamsOAuth = "grant_type=" + FGrantType + "&assertion=" + TFiscJWTAuth(chave).GenerateJWT(ParamsOAuth);
      break;
    }
    default: break;
  }
  for (const auto& [n, v] : FHeaderParamsList) http.Headers.push_back(n + ": " + v);
  http.MimeType = ContentType();
  bool resultado = false;
  try {
    DoLog("Comando Enviar: TOAuth", TNivelLog::logSimples);
    DoLog("Header Envio:" + http.HeadersText(), TNivelLog::logParanoico);
    std::string url = FURL.GetURL();
    if (FPayload) {
      DoLog("URL: [POST] " + url, TNivelLog::logSimples);
      DoLog("Body Envio (Payload):" + ParamsOAuth, TNivelLog::logParanoico);
      http.Body = AnsiSubstituindo(ParamsOAuth);
    } else {
      url += "?" + ParamsOAuth;
      DoLog("URL: [POST] " + url, TNivelLog::logSimples);
    }
    http.HTTPMethod("POST", url);
    LerResposta(http.Resposta.body, http.Resposta.status);
    DoLog("Cookies:", TNivelLog::logParanoico);
    DoLog(http.Cookies(), TNivelLog::logParanoico);
    DoLog(http.CertFile, TNivelLog::logParanoico);
    DoLog(http.KeyFile, TNivelLog::logParanoico);
    DoLog("Header:", TNivelLog::logParanoico);
    DoLog(http.ResponseHeadersText(), TNivelLog::logParanoico);
    resultado = true;
  } catch (const std::exception& e) {
    resultado = false;
    FErroComunicacao = e.what();
  }
  DoLog("Header Resposta:" + http.ResponseHeadersText(), TNivelLog::logParanoico);
  DoLog("Body Resposta (payload):" + http.Resposta.body, TNivelLog::logParanoico);
  if (!FErroComunicacao.empty()) throw EFiscBoletoWSOAuthException("Falha na Autenticação: " + FErroComunicacao);
  return resultado;
}

}  // namespace quinvo::boleto
