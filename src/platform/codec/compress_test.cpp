/*
 * Checks that each packing unpacks to the original text, that the size limit includes its last
 * byte, and that damaged input raises an error instead of giving partial data. ZIP samples are
 * built by hand from a local header and one entry, with the deflated form using the code under
 * test for its data. Most cases go through the automatic function, so detection and unpacking are
 * tested together.
 */
#include "platform/codec/compress.h"

#include <gtest/gtest.h>

namespace quinvo::codec {
namespace {

// Writes the low n bytes of v, lowest first: Le(20, 2) gives 14 00.
std::string Le(unsigned v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// One local entry of a ZIP archive, method 0 (stored) or 8 (deflated).
std::string Zip(const std::string& in, unsigned method) {
  const std::string data = method == 8 ? Compress(in, Packing::RawDeflate) : in;
  const std::string name = "a.xml";
  // The method lands at offset 8, the packed size at 18, and the name and extra lengths at 26 and
  // 28, where InflateAuto reads them. The time and CRC fields can stay zero because it does not
  // read them.
  return std::string("PK\x03\x04", 4) + Le(20, 2) + Le(0, 2) + Le(method, 2) + Le(0, 4) + Le(0, 4) +
         Le(static_cast<unsigned>(data.size()), 4) + Le(static_cast<unsigned>(in.size()), 4) +
         Le(static_cast<unsigned>(name.size()), 2) + Le(0, 2) + name + data;
}

const std::string kDoc = "<resNFe versao=\"1.01\"><chNFe>35260111222333000181550010000000011000000010</chNFe></resNFe>";

TEST(CompressTest, EveryPackingUnpacksToTheTextAndIsRecognised) {
  const struct {
    const char* name;
    std::string packed;
    Packed kind;
  } cases[] = {
      {"gzip", GzipCompress(kDoc), Packed::Gzip},
            {"zlib", Compress(kDoc, Packing::Zlib), Packed::Zlib},
      {"zip stored", Zip(kDoc, 0), Packed::Zip},
      {"zip deflated", Zip(kDoc, 8), Packed::Zip},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectPacking(c.packed), c.kind) << c.name;
    EXPECT_EQ(InflateAuto(c.packed, 1 << 20), kDoc) << c.name;
  }
  EXPECT_EQ(Inflate(Compress(kDoc, Packing::RawDeflate), Packing::RawDeflate, 1 << 20), kDoc);
  // An empty text fits a limit of 0, since the limit counts unpacked bytes and not those of the
  // stream.
  EXPECT_EQ(Inflate(GzipCompress(""), Packing::Gzip, 0), "");
  // plain text, and texts whose first byte could start a header
  for (const char* plain : {"<resNFe/>", "{\"a\":1}", "HK", ""}) {
    // "HK" is 0x484B, a multiple of 31 with a deflate method nibble, so it would pass as zlib if
    // the first byte were not required to be 0x78. The empty text checks that no byte is read
    // without a size test.
    EXPECT_EQ(DetectPacking(plain), Packed::None) << plain;
    EXPECT_THROW(InflateAuto(plain, 1 << 20), CompressError) << plain;
  }
}

TEST(CompressTest, TheLimitHoldsForEveryPackingAndIsInclusive) {
  const std::string big(1u << 20, ' ');
  // One byte over the limit used below, so the same packed data must fail at big.size() and pass
  // at more.size().
  const std::string more = big + ' ';
  for (const std::string& packed : {GzipCompress(more), Compress(more, Packing::Zlib), Zip(more, 8), Zip(more, 0)}) {
    EXPECT_THROW(InflateAuto(packed, big.size()), CompressTooLarge);
    EXPECT_EQ(InflateAuto(packed, more.size()).size(), more.size());
  }
  // a bomb: 64 MB of zeros in a few KB stops at the limit
  const std::string bomb = GzipCompress(std::string(64u << 20, '\0'));
  // Shows that the packed input is small, so the refusal must come from the unpacked size.
  EXPECT_LT(bomb.size(), 100'000u);
  EXPECT_THROW(InflateAuto(bomb, 1u << 20), CompressTooLarge);
}

TEST(CompressTest, DamagedOrCutDataIsAnErrorNotAPartialResult) {
  const std::string text(100'000, 'a');
  const std::string gz = GzipCompress(text + "fim");
  const std::string cut = gz.substr(0, gz.size() / 2);
  try {
    InflateAuto(cut, 1u << 20);
    FAIL() << "truncated data unpacked";
  } catch (const CompressTooLarge&) {
    // CompressTooLarge derives from CompressError, so it has to be caught first; in the other
    // order a wrong size error would pass as the expected one.
    FAIL() << "truncation reported as size";
  } catch (const CompressError&) {
  }
  std::string bad = gz;
  bad[bad.size() / 2] ^= 0x55;  // a flipped byte breaks the stream or its CRC
  EXPECT_THROW(InflateAuto(bad, 1u << 20), CompressError);
  const std::string zip = Zip(kDoc, 0);
  EXPECT_THROW(InflateAuto(zip.substr(0, zip.size() - 10), 1u << 20), CompressError);  // entry past the end
  std::string other = Zip(kDoc, 0);
  // Offset 8 is the low byte of the method field, so the entry now declares method 12.
  other[8] = 12;  // bzip2 entry: not ours to unpack
  EXPECT_THROW(InflateAuto(other, 1u << 20), CompressError);
  // The signature alone is recognised as ZIP but is shorter than the 30-byte header.
  EXPECT_THROW(InflateAuto(std::string("PK\x03\x04", 4), 1u << 20), CompressError);
}

}  // namespace
}  // namespace quinvo::codec
