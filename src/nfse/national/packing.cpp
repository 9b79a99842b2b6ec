#include "nfse/national/packing.h"

#include <zlib.h>

#include "nfse/core/configuracoes_nfse.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

std::string CompactarGZipBase64(std::string_view texto) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
  z.avail_in = static_cast<uInt>(texto.size());
  std::string out(deflateBound(&z, static_cast<uLong>(texto.size())) + 32, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return crypto::Base64Encode(out);
}

std::string Descompactar(std::string_view dados, std::size_t limite) {
  int janela = 15 + 32;  // GZip or zlib by their header
  std::string_view d = dados;
  // A ZIP local file header: its deflate data follows the header fields.
  if (d.size() > 30 && d.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
    const auto u16 = [&](size_t p) { return static_cast<unsigned char>(d[p]) | (static_cast<unsigned char>(d[p + 1]) << 8); };
    const size_t ini = 30 + u16(26) + u16(28);
    if (ini >= d.size()) throw EFiscNFSeException("Arquivo compactado inválido.");
    d = d.substr(ini);
    janela = -15;
  }
  z_stream z{};
  if (inflateInit2(&z, janela) != Z_OK) throw EFiscNFSeException("Arquivo compactado inválido.");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(d.data()));
  z.avail_in = static_cast<uInt>(d.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      throw EFiscNFSeException("Arquivo compactado inválido.");
    }
    out.append(buf, sizeof buf - z.avail_out);
    if (out.size() > limite) {
      inflateEnd(&z);
      throw EFiscNFSeException("Documento descompactado excede o tamanho permitido.");
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) break;  // truncated data
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw EFiscNFSeException("Arquivo compactado inválido.");
  return out;
}

std::string DescompactarBase64(std::string_view b64, std::size_t limite) {
  auto bytes = crypto::Base64Decode(b64);
  if (!bytes) throw EFiscNFSeException("Texto Base64 inválido.");
  return Descompactar(*bytes, limite);
}

}  // namespace quinvo::nfse
