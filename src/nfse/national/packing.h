#pragma once
// The packing of XML documents in the national API's JSON: one GZip member,
// then Base64 without line breaks. Unpacking accepts GZip, zlib and ZIP
// deflate data and stops at a fixed size, so an answer cannot make the
// program inflate a bomb.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::nfse {

inline constexpr std::size_t kLimiteDescompactado = 32u * 1024u * 1024u;

std::string CompactarGZipBase64(std::string_view texto);
// The document of a packed text; EFiscNFSeException when the text is not
// Base64, the data does not inflate or the result passes the limit.
std::string DescompactarBase64(std::string_view b64, std::size_t limite = kLimiteDescompactado);
// Inflates GZip / zlib / raw-deflate ZIP bytes under the same limit.
std::string Descompactar(std::string_view dados, std::size_t limite = kLimiteDescompactado);
// As DescompactarBase64, bytes whose start names no packing taken as a raw
// deflate stream (no header), under the same limit.
std::string DescompactarBase64OuDeflate(std::string_view b64, std::size_t limite = kLimiteDescompactado);

// The XML documents a JSON message carries in its text members (in arrays
// and objects too, in order), as text or packed as above; none when the
// message is no JSON document.
std::vector<std::string> DocumentosDoJson(std::string_view mensagem);

}  // namespace quinvo::nfse
