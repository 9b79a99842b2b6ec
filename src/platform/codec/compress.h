#pragma once
// GZip / zlib / raw deflate through zlib, in memory. Every inflate stops at a
// caller's limit, so a small answer from outside cannot make the program
// unpack a bomb; data that does not inflate whole (bad or cut short) is an
// error, never a partial result.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/exception.h"

namespace quinvo::codec {

// The data is not what its packing says (bad header, bad stream, truncated).
class CompressError : public Exception {
 public:
  using Exception::Exception;
};

// The unpacked data would pass the caller's limit.
class CompressTooLarge : public CompressError {
 public:
  using CompressError::CompressError;
};

enum class Packing { Gzip, Zlib, RawDeflate };

// The whole text deflated in one stream of the packing (default level).
std::string Compress(std::string_view data, Packing packing);
// One GZip member of the whole text.
inline std::string GzipCompress(std::string_view data) { return Compress(data, Packing::Gzip); }

// Inflates a stream of the given packing; the result is at most `limit` bytes.
std::string Inflate(std::string_view data, Packing packing, std::size_t limit);

// What the first bytes say: a GZip member (1F 8B), a zlib stream (78 and a
// valid check byte) or a ZIP archive ("PK\3\4").
enum class Packed { None, Gzip, Zlib, Zip };
Packed DetectPacking(std::string_view data);

// Unpacks GZip, zlib, or the first entry of a ZIP archive (stored or
// deflated), recognised by their first bytes. CompressError when the data is
// none of them or does not unpack; CompressTooLarge past the limit.
std::string InflateAuto(std::string_view data, std::size_t limit);

}  // namespace quinvo::codec
