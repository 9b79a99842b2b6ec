/*
 * Packs XML text as GZip inside Base64 and unpacks it again. The three unpacking functions end in
 * Inflar, which applies the size limit and turns codec errors into EFiscNFSeException, so callers
 * have one type to catch. DocumentosDoJson parses a message and walks its members depth first,
 * trying each text as XML and then as packed XML.
 */
#include "nfse/national/packing.h"

#include <nlohmann/json.hpp>

#include "dfe/xml/fisc_xml_document.h"

#include "nfse/core/configuracoes_nfse.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::nfse {

std::string CompactarGZipBase64(std::string_view texto) { return crypto::Base64Encode(codec::GzipCompress(texto)); }

namespace {
std::string Inflar(std::string_view dados, std::size_t limite, bool semCabecalho) {
  try {
    // Raw deflate has no signature to detect, so it is assumed just when the caller allows it and
    // the leading bytes name no packing.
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

namespace {
void Documentos(const nlohmann::json& j, std::vector<std::string>& r) {
  if (j.is_array() || j.is_object()) {
    for (const auto& v : j) Documentos(v, r);
    return;
  }
  if (!j.is_string()) return;
  const std::string& t = j.get_ref<const std::string&>();
  if (dfe::IsXmlDocument(t)) return r.push_back(t);
  // Only a text that could be Base64 is tried: a member of plain words is none.
  if (t.size() < 16 || t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n") !=
                           std::string::npos)
    return;
  // A candidate that fails to unpack is dropped, since plain words can fit the Base64 alphabet
  // too; the walk goes on with the next member.
  try {
    std::string x = DescompactarBase64(t);
    if (dfe::IsXmlDocument(x)) r.push_back(std::move(x));
  } catch (const EFiscNFSeException&) {
  }
}
}  // namespace

std::vector<std::string> DocumentosDoJson(std::string_view mensagem) {
  std::vector<std::string> r;
  // With exceptions turned off, malformed text gives a discarded value, tested below, and the
  // result stays empty.
  const auto j = nlohmann::json::parse(mensagem, nullptr, false);
  if (!j.is_discarded()) Documentos(j, r);
  return r;
}

}  // namespace quinvo::nfse
