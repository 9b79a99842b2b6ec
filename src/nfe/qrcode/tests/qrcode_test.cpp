/*
 * Compares the generated QR-code texts and the contingency key with texts put together by hand.
 * The cases share the document from Documento and two keys that differ in one digit, the emission
 * type, which switches between the on-line and off-line layouts. Hashes are computed again here
 * from the expected text, so a change in the order of fields or in what the hash covers makes a
 * test fail.
 */
#include <gtest/gtest.h>

#include "dfe/states/date_time.h"
#include "dfe/states/time_zone.h"
#include "nfe/qrcode/qrcode.h"
#include "platform/crypto/crypto.h"

using namespace quinvo;
using namespace quinvo::nfe;

namespace {

// A separate encoder, in upper case only, so that the expected hashes do not pass through the code
// under test.
std::string HexU(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) r += {d[c >> 4], d[c & 15]};
  return r;
}

// The values are picked for their edges: state 35 calls for lower-case hex, day 7 needs a leading
// zero, and 10.5 must be written as 10.50.
TNFe Documento(const std::string& chave) {
  TNFe n;
  n.infNFe.ID = "NFe" + chave;
  n.infNFe.Versao = 4.0;
  n.Ide.cUF = 35;
  n.Ide.modelo = 65;
  n.Ide.tpAmb = dfe::taHomologacao;
  n.Ide.dEmi = dfe::EncodeDateTime(2026, 3, 7, 14, 5, 9);
  n.Total.ICMSTot.vNF = 10.5;
  n.Total.ICMSTot.vICMS = 1.89;
  n.signature.DigestValue = "ab/C=";
  return n;
}

const std::string kOnline = "35260311222333000181650010000000011000000010";   // tpEmis 1
const std::string kOffline = "35260311222333000181650010000000019000000010";  // tpEmis 9

}  // namespace

TEST(QRCode, VersionChoice) {
  EXPECT_EQ(AjustarVersaoQRCode(TVersaoQrCode::veqr300, TVersaoDF::ve400), TVersaoQrCode::veqr300);
  // Layout 4.00 has no version 0, so the request is raised to 1; below, an older layout turns even
  // version 2 into 0.
  EXPECT_EQ(AjustarVersaoQRCode(TVersaoQrCode::veqr000, TVersaoDF::ve400), TVersaoQrCode::veqr100);
  EXPECT_EQ(AjustarVersaoQRCode(TVersaoQrCode::veqr200, TVersaoDF::ve310), TVersaoQrCode::veqr000);
}

TEST(QRCode, Version2OnlineAndOffline) {
  TParametrosQRCode p;
  p.URLBase = "https://sefaz.example/qrcode";
  p.Versao = 2;
  p.IdCSC = "000001";
  p.CSC = "TOKEN";
  // The fields are key, version and environment, where 2 is the test environment. The id 000001
  // then follows as 1, and in the hashed text the CSC comes right after it without a bar.
  std::string head = kOnline + "|2|2|";
  EXPECT_EQ(GerarQRCode(Documento(kOnline), p),
            p.URLBase + "?p=" + head + "1|" + HexU(crypto::Digest(crypto::DigestAlg::SHA1, head + "1TOKEN")));
  // Off-line: day, vNF and the digest hex (lower case for state 35) before the token id.
  std::string off = kOffline + "|2|2|07|10.50|61622f433d|";
  EXPECT_EQ(GerarQRCode(Documento(kOffline), p),
            p.URLBase + "?p=" + off + "1|" + HexU(crypto::Digest(crypto::DigestAlg::SHA1, off + "1TOKEN")));
}

TEST(QRCode, Version1QueryStringAndVersion3) {
  // The dhEmi field carries an offset, so the global time-zone mode is fixed first. The value of
  // that field is not compared; the checks cover the text on both sides of it.
  dfe::FiscUtil::DateTime::TimeZoneConfGlobal().SetModoDeteccao(dfe::TTimeZoneModoDeteccao::tzPCN);
  TParametrosQRCode p;
  // This address already has a query, so the parameters must be joined with "&" and not with a
  // second "?".
  p.URLBase = "https://sefaz.example/qr?x=1";
  p.Versao = 1;
  p.IdCSC = "12";
  p.CSC = "TOKEN";
  TNFe n = Documento(kOnline);
  n.Dest.CNPJCPF = "123.456.789-09";
  std::string q = GerarQRCode(n, p);
  EXPECT_EQ(q.rfind(p.URLBase + "&chNFe=" + kOnline + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=", 0), 0u) << q;
  EXPECT_NE(q.find("&vNF=10.50&vICMS=1.89&digVal=61622f433d&cIdToken=000012&cHashQRCode="), std::string::npos) << q;
  // The 12 skips "cHashQRCode=" itself; a SHA-1 digest has 20 bytes, hence 40 hex characters.
  std::string hash = q.substr(q.find("cHashQRCode=") + 12);
  EXPECT_EQ(hash.size(), 40u);
  // The hashed text is cut from the URL itself, from chNFe up to the hash parameter, which proves
  // that the hash matches what the reader of the code receives.
  EXPECT_EQ(hash, HexU(crypto::Digest(crypto::DigestAlg::SHA1,
                                      q.substr(q.find("chNFe="), q.find("&cHashQRCode") - q.find("chNFe=")) + "TOKEN")));

  // Version 3 off-line: recipient kind by the later rule, signed head.
  p.Versao = 3;
  p.URLBase = "https://sefaz.example/qr3";
  p.Assinar = [](const std::string& t) { return "SIG(" + std::to_string(t.size()) + ")"; };
  TNFe f = Documento(kOffline);
  f.Dest.idEstrangeiro = " AB12345 ";  // blanks typed around the foreign id are not part of it
  // With both ids present the kind is 1, from the 14-character CNPJ, while the recipient field
  // holds the trimmed foreign id.
  f.Dest.CNPJCPF = "11222333000181";
  std::string head = kOffline + "|3|2|07|10.50|1|AB12345";
  EXPECT_EQ(GerarQRCode(f, p), p.URLBase + "?p=" + head + "|SIG(" + std::to_string(head.size()) + ")");
  // On-line, version 3 ends after the environment, with neither CSC nor signature.
  EXPECT_EQ(GerarQRCode(Documento(kOnline), p), p.URLBase + "?p=" + kOnline + "|3|2");
}

TEST(QRCode, ContingencyDataKey) {
  TNFe n = Documento(kOnline);
  n.Ide.tpNF = dfe::tnSaida;
  n.Ide.tpEmis = dfe::teFSDA;
  n.Dest.EnderDest.UF = "EX";
  n.Total.ICMSTot.vNF = 1234.565;  // tie goes to the even cent
  n.Total.ICMSTot.vICMS = 0;
  std::string k = GerarChaveContingencia(n);
  ASSERT_EQ(k.size(), 36u);
  // A foreign recipient gives state 99 and fourteen zeros; the type 5 is kept, and both tax flags
  // are 2 because the amounts are zero.
  EXPECT_EQ(k.substr(0, 35), "99" "5" "00000000000000" "00000000123456" "2" "2" "07");
  n.Dest.EnderDest.UF = "RJ";
  n.Dest.EnderDest.cMun = 3304557;
  n.Dest.CNPJCPF = "12345678909";
  n.Ide.tpEmis = dfe::teNormal;
  n.Total.ICMSTot.vICMS = 1;
  k = GerarChaveContingencia(n);
  // Normal emission is written as type 0, and the 11-digit CPF is filled with zeros on the left to
  // 14.
  EXPECT_EQ(k.substr(0, 35), "33" "0" "00012345678909" "00000000123456" "1" "2" "07");
  // Check digit by the weights 4329876...
  const char* pesos = "43298765432987654329876543298765432";
  // Worked out anew for the second key: the weighted sum is 491, the remainder is 7 and the check
  // digit is 4.
  int soma = 0;
  for (int i = 0; i < 35; ++i) soma += (k[i] - '0') * (pesos[i] - '0');
  int r = soma % 11;
  EXPECT_EQ(k[35] - '0', r <= 1 ? 0 : 11 - r);
}
