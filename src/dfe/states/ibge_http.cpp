// Transport of the IBGE lookup: GET over the program's HTTP client, and the
// reading of answers that may arrive compressed.
#include <string>

#include "dfe/states/ibge.h"
#include "platform/codec/charset.h"
#include "platform/codec/codec.h"
#include "platform/codec/compress.h"
#include "platform/net/http_client.h"

namespace quinvo::dfe {

namespace {

// The largest answer the lookup unpacks (the whole municipality list is a few MB).
constexpr std::size_t kLimiteResposta = 64u << 20;

}  // namespace

std::string TFiscIBGE::LerRespostaTexto(const TFiscIBGEResposta& resposta) {
  std::string corpo = resposta.body;
  if (codec::DetectPacking(corpo) != codec::Packed::None) corpo = codec::InflateAuto(corpo, kLimiteResposta);
  // UTF-8 only when the answer says so; otherwise, or when the bytes are no
  // UTF-8, they are taken as the Windows code page.
  if (codec::CharsetIsUtf8(resposta.content_type) && codec::IsValidUtf8(corpo)) return corpo;
  return codec::Decode(corpo, codec::CodePage::Win1252);
}

TFiscIBGEFetch FiscIBGEFetchPadrao(const TFiscIBGE& ibge) {
  auto client = std::make_shared<net::HttpClient>();
  const TFiscIBGE* dono = &ibge;
  return [client, dono](const std::string& url, const std::vector<std::string>& headers) {
    net::HttpRequest rq;
    rq.method = "GET";
    rq.url = url;
    rq.headers = headers;
    rq.timeout_ms = dono->TimeOutMs;
    rq.connect_timeout_ms = dono->TimeOutMs;
    rq.tls_min = net::TlsMin::Tls12;
    if (!dono->ProxyHost.empty()) {
      rq.proxy.host = dono->ProxyHost;
      try {
        rq.proxy.port = dono->ProxyPort.empty() ? 0 : std::stoi(dono->ProxyPort);
      } catch (...) {
        rq.proxy.port = 0;
      }
      rq.proxy.user = dono->ProxyUser;
      rq.proxy.password = dono->ProxyPass;
    }
    net::HttpResponse r = client->Perform(rq);
    if (!r.ok()) {
      const std::string texto =
          r.error_text.empty() ? net::HttpClient::ErrorText(r.internal_error) : r.error_text;
      throw EFiscIBGEHTTPError(texto + " - " + url, r.status);
    }
    return TFiscIBGEResposta{r.status, r.body, r.Header("Content-Type")};
  };
}

}  // namespace quinvo::dfe
