/*
 * Packs and unpacks data in memory through zlib, and recognises a packing by its first bytes.
 * Compression is one call into a buffer sized for the worst case; inflation goes block by block so
 * that the limit is tested before each block is kept. The automatic form detects the packing,
 * reads a ZIP local header itself where needed, and hands deflated data to the same inflate loop.
 * Each z_stream is released before a result or an error leaves its function.
 */
#include "platform/codec/compress.h"

#include <zlib.h>

namespace quinvo::codec {

namespace {

constexpr const char* kBadData = "dados compactados inválidos";
constexpr const char* kTooLarge = "dados descompactados maiores que o limite";

// zlib reads the wrapper from this number: 16 added means a GZip header and trailer, a negative
// value means bare deflate data with neither.
int WindowBits(Packing p) {
  switch (p) {
    case Packing::Gzip: return 16 + MAX_WBITS;
    case Packing::Zlib: return MAX_WBITS;
    case Packing::RawDeflate: return -MAX_WBITS;
  }
  return MAX_WBITS;
}

// Little-endian, so bytes 08 00 give 8. Reads d[p] and d[p + 1] unchecked; the caller makes sure
// that both exist.
unsigned U16(std::string_view d, std::size_t p) {
  return static_cast<unsigned char>(d[p]) | static_cast<unsigned>(static_cast<unsigned char>(d[p + 1])) << 8;
}

}  // namespace

std::string Compress(std::string_view data, Packing packing) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(packing), 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw CompressError("falha ao iniciar a compactação");
  // With room for the bound, a single deflate call with Z_FINISH can write the whole stream, and
  // no output loop is needed.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  // total_out is read before deflateEnd, and rc is tested after it, so the state is freed on
  // failure too.
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw CompressError("falha ao compactar os dados");
  return out;
}

std::string Inflate(std::string_view data, Packing packing, std::size_t limit) {
  z_stream z{};
  if (inflateInit2(&z, WindowBits(packing)) != Z_OK) throw CompressError(kBadData);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR also lands here: it is what zlib returns for empty input or when it can make no
    // progress.
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&z);
      throw CompressError(kBadData);
    }
    const std::size_t n = sizeof buf - z.avail_out;
    // out never exceeds the limit, so this subtraction cannot wrap, whereas out.size() + n could
    // for a huge limit. A result of exactly limit bytes passes.
    if (n > limit - out.size()) {
      inflateEnd(&z);
      throw CompressTooLarge(kTooLarge);
    }
    out.append(buf, n);
    // no input left and room to spare: the stream was cut short
  } while (rc != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  if (rc != Z_STREAM_END) throw CompressError(kBadData);
  return out;
}

Packed DetectPacking(std::string_view d) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(d[i]); };
  if (d.size() >= 2 && b(0) == 0x1F && b(1) == 0x8B) return Packed::Gzip;
  // zlib with the 32 KB window, the only one met in practice (a looser test
  // would take some plain texts for zlib)
  if (d.size() >= 2 && b(0) == 0x78 && ((b(0) << 8) | b(1)) % 31 == 0) return Packed::Zlib;
  if (d.size() >= 4 && d.substr(0, 4) == std::string_view("PK\x03\x04", 4)) return Packed::Zip;
  return Packed::None;
}

std::string InflateAuto(std::string_view d, std::size_t limit) {
  switch (DetectPacking(d)) {
    case Packed::Gzip: return Inflate(d, Packing::Gzip, limit);
    case Packed::Zlib: return Inflate(d, Packing::Zlib, limit);
    case Packed::Zip: {
      // The local header of the first entry: method at 8, packed size at 18,
      // name and extra lengths at 26 and 28, then the data.
      if (d.size() < 30) throw CompressError(kBadData);
      const unsigned method = U16(d, 8);
      // Two 16-bit halves make the 32-bit size. The data starts at 30 plus both lengths: a 5-byte
      // name and no extra field give 35.
      const std::size_t size = U16(d, 18) | static_cast<std::size_t>(U16(d, 20)) << 16;
      const std::size_t start = 30 + std::size_t{U16(d, 26)} + U16(d, 28);
      if (start > d.size()) throw CompressError(kBadData);
      if (method == 0) {
        // The limit comes before the bounds check, so an entry that declares too much is reported
        // as too large even when its data is also cut short.
        if (size > limit) throw CompressTooLarge(kTooLarge);
        if (start + size > d.size()) throw CompressError(kBadData);
        return std::string(d.substr(start, size));
      }
      // The packed size is not needed here, because a deflate stream marks its own end.
      if (method == 8) return Inflate(d.substr(start), Packing::RawDeflate, limit);
      throw CompressError(kBadData);
    }
    case Packed::None: break;
  }
  throw CompressError(kBadData);
}

}  // namespace quinvo::codec
