#include "nfse/national/packing.h"

#include "nfse/core/configuracoes_nfse.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

std::string CompactarGZipBase64(std::string_view texto) { return crypto::Base64Encode(codec::GzipCompress(texto)); }

namespace {
std::string Inflar(std::string_view dados, std::size_t limite, bool semCabecalho) {
  try {
    if (semCabecalho && codec::DetectPacking(dados) == codec::Packed::None)
      return codec::Inflate(dados, codec::Packing::RawDeflate, limite);
    return codec::InflateAuto(dados, limite);
  } catch (const codec::CompressTooLarge&) {
    throw EFiscNFSeException("Documento descompactado excede o tamanho permitido.");
  } catch (const codec::CompressError&) {
    throw EFiscNFSeException("Arquivo compactado inválido.");
  }
}
}  // namespace

std::string Descompactar(std::string_view dados, std::size_t limite) { return Inflar(dados, limite, false); }

std::string DescompactarBase64(std::string_view b64, std::size_t limite) {
  auto bytes = crypto::Base64Decode(b64);
  if (!bytes) throw EFiscNFSeException("Texto Base64 inválido.");
  return Descompactar(*bytes, limite);
}

std::string DescompactarBase64OuDeflate(std::string_view b64, std::size_t limite) {
  auto bytes = crypto::Base64Decode(b64);
  if (!bytes) throw EFiscNFSeException("Texto Base64 inválido.");
  return Inflar(*bytes, limite, true);
}

}  // namespace quinvo::nfse
