/*
 * Checks the identifiers and the packing that a national NFS-e exchange rests on. The identifier
 * cases compare whole strings, so padding, cutting and the kind-of-document digit are fixed
 * position by position, and the access key's last digit is worked out again here. The packing
 * cases send text through compression and Base64 and back, then feed the readers input they must
 * refuse with EFiscNFSeException. Two readers are told apart: one wants a packing header, the
 * other also takes bare deflate.
 */
#include <gtest/gtest.h>

#include "nfse/national/dps_writer.h"
#include "nfse/national/packing.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {
namespace {

// The parts are municipality (7), kind (1 for the CPF, 2 otherwise, even when empty), document
// (14), series (5) and number (15), 42 in all. Short parts are zero-filled on the left; series
// 123456 keeps its first five characters.
TEST(NFSeNationalIds, DpsIdentifierLayout) {
  struct {
    const char *mun, *doc, *serie, *num, *esperado;
  } casos[] = {
      {"3550308", "11.222.333/0001-81", "1", "123", "355030821122233300018100001000000000000123"},
      {"3550308", "123.456.789-09", "A1", "7", "3550308100012345678909000A1000000000000007"},
      {" 3550308", "", "123456", "1", "355030820000000000000012345000000000000001"},
      {"0", "1122233300018", "1", "1", "000000020112223330001800001000000000000001"},
      {"3550308", "12.ABC.345/01DE-35", "1", "1", "3550308212ABC34501DE3500001000000000000001"},
  };
  for (const auto& c : casos) {
    const std::string id = TNFSeW_PadraoNacional::GerarIdDPS(c.mun, c.doc, c.serie, c.num);
    EXPECT_EQ(id, c.esperado) << c.doc;
    EXPECT_EQ(id.size(), 42u);
  }
}

TEST(NFSeNationalIds, AccessKeyWithItsCheckDigit) {
  const std::string k = TNFSeW_PadraoNacional::GerarChaveNFSe(
      "3550308", "1", "11222333000181", "123", "SP", dfe::EncodeDateTime(2026, 3, 10, 10, 0, 0), 123);
  ASSERT_EQ(k.size(), 50u);
  EXPECT_EQ(k.substr(0, 49), "3550308121122233300018100000000001232603000000123");
  // Modulo 11, weights 2 to 9 from the right.
  int soma = 0, peso = 2;
  // For this key the sum is 391, which leaves 6 modulo 11, so the digit is 5.
  for (int i = 48; i >= 0; --i) {
    soma += (k[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  EXPECT_EQ(k[49] - '0', r < 2 ? 0 : 11 - r);
}

TEST(NFSeNationalPacking, RoundTripAndLimits) {
  const std::string doc = "<NFSe><infNFSe Id=\"NFS1\"/></NFSe>";
  const std::string p = CompactarGZipBase64(doc);
  EXPECT_EQ(p.find('\n'), std::string::npos);
  EXPECT_EQ(DescompactarBase64(p), doc);
  // A document that would inflate past the limit is refused.
  const std::string grande(1 << 20, 'a');
  EXPECT_THROW(DescompactarBase64(CompactarGZipBase64(grande), 1000), EFiscNFSeException);
  EXPECT_THROW(DescompactarBase64("não é base64!"), EFiscNFSeException);
  // Valid Base64 for three zero bytes, which carry no packing header.
  EXPECT_THROW(DescompactarBase64("AAAA"), EFiscNFSeException);
}

// A headerless deflate stream is read only where asked, under the same limit;
// packed data with a header still goes by its header.
TEST(NFSeNationalPacking, RawDeflateWhereAsked) {
  const std::string doc = "<ComplNfse><Nfse/></ComplNfse>";
  const std::string bruto = crypto::Base64Encode(codec::Compress(doc, codec::Packing::RawDeflate));
  EXPECT_EQ(DescompactarBase64OuDeflate(bruto), doc);
  EXPECT_THROW(DescompactarBase64(bruto), EFiscNFSeException);
  EXPECT_EQ(DescompactarBase64OuDeflate(CompactarGZipBase64(doc)), doc);
  const std::string grande(1 << 20, 'a');
  EXPECT_THROW(
      DescompactarBase64OuDeflate(crypto::Base64Encode(codec::Compress(grande, codec::Packing::RawDeflate)), 1000),
      EFiscNFSeException);
  EXPECT_THROW(DescompactarBase64OuDeflate(crypto::Base64Encode("\xff\xfe\xfd nada")), EFiscNFSeException);
}

}  // namespace
}  // namespace quinvo::nfse
