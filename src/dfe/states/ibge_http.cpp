// Transport of the IBGE lookup: GET over the program's HTTP client, and the
// reading of answers that may arrive compressed.
#include <zlib.h>

#include <cstring>
#include <string>

#include "dfe/states/ibge.h"
#include "platform/codec/codec.h"
#include "platform/net/http_client.h"

namespace quinvo::dfe {

namespace {

// Inflates gzip or zlib (windowBits 15 + 32) or raw deflate (-15).
std::string Inflate(std::string_view data, int windowBits) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit2(&zs, windowBits) != Z_OK) throw EFiscIBGEException("Falha ao descompactar resposta");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      throw EFiscIBGEException("Falha ao descompactar resposta");
    }
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
  inflateEnd(&zs);
  return out;
}

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The first entry of a ZIP archive.
std::string PrimeiraEntradaZip(std::string_view zip) {
  if (zip.size() < 30) throw EFiscIBGEException("Falha ao descompactar resposta");
  const auto* h = reinterpret_cast<const unsigned char*>(zip.data());
  const uint16_t metodo = Le16(h + 8);
  const size_t inicio = 30u + Le16(h + 26) + Le16(h + 28);
  if (inicio > zip.size()) throw EFiscIBGEException("Falha ao descompactar resposta");
  const std::string_view dados = zip.substr(inicio);
  if (metodo == 0) {
    const uint32_t tamanho = h[18] | (h[19] << 8) | (h[20] << 16) | (static_cast<uint32_t>(h[21]) << 24);
    return std::string(dados.substr(0, tamanho));
  }
  if (metodo == 8) return Inflate(dados, -15);
  throw EFiscIBGEException("Falha ao descompactar resposta");
}

}  // namespace

std::string TFiscIBGE::LerRespostaTexto(const TFiscIBGEResposta& resposta) {
  std::string corpo = resposta.body;
  const auto* b = reinterpret_cast<const unsigned char*>(corpo.data());
  if (corpo.size() >= 2 && b[0] == 0x1F && b[1] == 0x8B) {
    corpo = Inflate(corpo, 15 + 32);
  } else if (corpo.size() >= 2 && b[0] == 0x78 &&
             (b[1] == 0x01 || b[1] == 0x5E || b[1] == 0x9C || b[1] == 0xDA)) {
    corpo = Inflate(corpo, 15 + 32);
  } else if (corpo.size() >= 4 && std::memcmp(b, "PK\x03\x04", 4) == 0) {
    corpo = PrimeiraEntradaZip(corpo);
  }
  // JSON travels as UTF-8 whatever the charset the server names; bytes that
  // are not UTF-8 are read as the Windows code page.
  if (codec::IsValidUtf8(corpo)) return corpo;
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
