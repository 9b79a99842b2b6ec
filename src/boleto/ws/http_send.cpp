#include "boleto/ws/http_send.h"

#include <fstream>
#include <stdexcept>

#include "boleto/core/settings.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {

namespace {
std::string& CAConfiavel() {
  static std::string pem;
  return pem;
}
}  // namespace

void CarregarIdentidadeTLS(THTTPSend& http, const TFiscWebService& ws) {
  if (!ws.Senha.empty()) http.KeyPassword = ws.Senha;
  if (!ws.DadosPFX.empty())
    http.PfxData = ws.DadosPFX;
  else if (!ws.ArquivoPFX.empty())
    http.PfxFile = ws.ArquivoPFX;
  if (!ws.ChavePrivada.empty())
    http.KeyData = ValorIdentidadeTLS(ws.ChavePrivada);
  else if (!ws.ArquivoKEY.empty())
    http.KeyFile = ws.ArquivoKEY;
  if (!ws.Certificado.empty())
    http.CertData = ValorIdentidadeTLS(ws.Certificado);
  else if (!ws.ArquivoCRT.empty())
    http.CertFile = ws.ArquivoCRT;
}

std::string CorpoPEM(const std::string& pem) {
  std::string corpo;
  bool dentro = false;
  for (std::string linha : text::Split(text::ReplaceAll(pem, "\r", ""), '\n')) {
    const std::string u = text::UpperAscii(linha);
    if (!dentro) {
      dentro = u.find("BEGIN CERTIFICATE") != std::string::npos || u.find("BEGIN RSA") != std::string::npos ||
               u.find("BEGIN PRIVATE") != std::string::npos;
      continue;
    }
    if (u.find("END CERTIFICATE") != std::string::npos || u.find("END RSA") != std::string::npos ||
        u.find("END PRIVATE") != std::string::npos)
      break;
    if (text::IsBlank(linha)) {
      corpo.clear();  // header lines of an encrypted key
      continue;
    }
    corpo += text::Trim(linha);
  }
  if (corpo.empty()) return {};
  return crypto::Base64Decode(corpo).value_or(std::string());
}

namespace {
bool TextoPEM(const std::string& texto) {
  const size_t inicio = texto.find("BEGIN");
  return inicio != std::string::npos && texto.find("END", inicio + 5) != std::string::npos;
}
}  // namespace

std::string ValorIdentidadeTLS(const std::string& texto) {
  if (!TextoPEM(texto)) return texto;
  return CorpoPEM(texto);
}

namespace {

// The TLS layer reads PEM: a binary key or certificate is written as PEM
// for it; a key that does not open without its password goes as the
// encrypted PKCS#8 it then is, for the layer to open with the password.
std::string PemDaChave(const std::string& chave) {
  if (chave.empty() || TextoPEM(chave)) return chave;
  try {
    return crypto::PrivateKey::FromDer(chave).Pem();
  } catch (const crypto::CryptoError&) {
    const std::string b64 = crypto::Base64Encode(chave);
    std::string pem = "-----BEGIN ENCRYPTED PRIVATE KEY-----\n";
    for (size_t i = 0; i < b64.size(); i += 64) pem += b64.substr(i, 64) + "\n";
    return pem + "-----END ENCRYPTED PRIVATE KEY-----\n";
  }
}

std::string PemDoCertificado(const std::string& cert) {
  if (cert.empty() || TextoPEM(cert)) return cert;
  return crypto::Certificate::FromDer(cert).Pem();
}

}  // namespace

void CarregarProxy(THTTPSend& http, const TFiscWebService& ws) {
  http.Proxy.host = text::Trim(ws.ProxyHost);
  const std::string porta = text::Trim(ws.ProxyPort);
  http.Proxy.port = !porta.empty() && porta.size() < 6 && text::AllDigits(porta) ? std::stoi(porta) : 0;
  http.Proxy.user = ws.ProxyUser;
  http.Proxy.password = ws.ProxyPass;
}

std::string LerArquivoLimitado(const std::string& nome, size_t limite) {
  std::ifstream in(nome, std::ios::binary);
  if (!in) throw std::runtime_error("Arquivo não encontrado: " + nome);
  std::string out(limite + 1, '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<size_t>(in.gcount()));
  if (out.size() > limite) throw std::runtime_error("Arquivo excede " + std::to_string(limite) + " bytes: " + nome);
  return out;
}

void DefinirCAConfiavelBoletoWS(const std::string& pem) { CAConfiavel() = pem; }

void THTTPSend::Clear() {
  Headers.clear();
  Body.clear();
  MimeType.clear();
  SoapAction.clear();
  Resposta = {};
  Url.clear();
  Metodo.clear();
}

void THTTPSend::HTTPMethod(const std::string& metodo, const std::string& url) {
  for (const std::string& h : Headers)
    if (h.find_first_of("\r\n") != std::string::npos)
      throw std::runtime_error("Cabeçalho com quebra de linha recusado: " + h.substr(0, h.find(':')));
  Metodo = metodo;
  Url = url;
  net::HttpRequest req;
  req.method = metodo;
  req.url = url;
  req.body = Body;
  req.headers = Headers;
  req.content_type = MimeType;
  req.soap_action = SoapAction;
  req.timeout_ms = TimeOut;
  req.connect_timeout_ms = TimeOut;
  req.max_body_bytes = kMaxRespostaBoletoWS;
  // Bodies are read as they came: the readers inflate them themselves.
  req.decode_content = false;
  req.follow_redirects = false;
  req.proxy = Proxy;
  req.ca_pem = CAConfiavel();
  if (!PfxData.empty() || !PfxFile.empty()) {
    std::string bytes = PfxData;
    if (bytes.empty()) bytes = LerArquivoLimitado(PfxFile, crypto::kMaxPfxBytes);
    crypto::PfxContents pfx = crypto::OpenPfx(bytes, KeyPassword);
    req.identity.cert_pem = pfx.cert.Pem();
    req.identity.key_pem = pfx.key.Pem();
  } else {
    req.identity.cert_pem = PemDoCertificado(CertData);
    req.identity.key_pem = PemDaChave(KeyData);
    req.identity.cert_file = CertFile;
    req.identity.key_file = KeyFile;
    req.identity.key_password = KeyPassword;
  }
  Resposta = fClient.Perform(req);
}

std::string THTTPSend::HeadersText() const {
  std::string out;
  for (const std::string& h : Headers) out += h + "\r\n";
  if (!MimeType.empty()) out += "Content-Type: " + MimeType + "\r\n";
  return out;
}

std::string THTTPSend::ResponseHeadersText() const {
  std::string out;
  for (const auto& [k, v] : Resposta.headers) out += k + ": " + v + "\r\n";
  return out;
}

std::string THTTPSend::Cookies() const {
  std::string out;
  for (const auto& [k, v] : Resposta.headers)
    if (text::UpperAscii(k) == "SET-COOKIE") out += v + "\r\n";
  return out;
}

}  // namespace quinvo::boleto
