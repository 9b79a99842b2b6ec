/*
 * Builds the text of the consumer invoice's QR code and the 36-character contingency data key. The
 * document overload of GerarQRCode gathers the key, recipient, totals and digest; it hands
 * versions up to 2 to the overload with loose values and builds version 3 itself. Versions 1 and 2
 * end in a SHA-1 hash that covers the CSC, while version 3 carries a signature when the document
 * was issued off-line and nothing more otherwise. The text that is hashed or signed must equal the
 * text placed in the URL, so both are taken from the same string.
 */
#include "nfe/qrcode/qrcode.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "dfe/base/access_key.h"
#include "dfe/codes/legacy_conversions.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"

namespace quinvo::nfe {

namespace {

// Encodes the bytes of the text as they stand, high half first, so "ab/C=" becomes 61622f433d. The
// loop variable is unsigned because a negative char would index before the table.
std::string Hex(const std::string& s, bool minusculas) {
  static const char* M = "0123456789ABCDEF";
  static const char* m = "0123456789abcdef";
  const char* d = minusculas ? m : M;
  std::string r;
  for (unsigned char c : s) {
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

std::string Sha1Hex(const std::string& s) { return Hex(crypto::Digest(crypto::DigestAlg::SHA1, s), false); }

std::string Dec2(double v) { return number::FixedBinary(v, 2); }


std::string Dia(TDateTime d) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", dfe::DecodeDateTime(d).day);
  return buf;
}

// For these state codes the date and the digest are written in lower-case hex; the SHA-1 hash
// stays in upper case for each state.
bool HexMinusculo(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

std::string ComSeparador(const std::string& url) { return url + (url.find('?') == std::string::npos ? "?" : "&"); }
std::string ComP(const std::string& url) { return url.find("?p=") == std::string::npos ? url + "?p=" : url; }

// Turns "000001" into 1. An empty or non-numeric id makes stoi throw and counts as 0, as does a
// number too large for int.
int IdSemZeros(const std::string& id) {
  try {
    return std::stoi(id);
  } catch (...) {
    return 0;
  }
}

}  // namespace

TVersaoQrCode AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML) {
  // The comparisons rely on the order of the enum values. At layout 4.00, version 0 is raised to 1
  // and version 3 is kept.
  if (AVersaoXML >= TVersaoDF::ve400)
    return AVersaoQRCode >= TVersaoQrCode::veqr200 ? AVersaoQRCode : TVersaoQrCode::veqr100;
  return TVersaoQrCode::veqr000;
}

std::string GerarQRCode(int cUF, dfe::TFiscTipoAmbiente tpAmb, const std::string& chave, const std::string& destinatario,
                        TDateTime dhEmi, double vNF, double vICMS, const std::string& digestValue,
                        const TParametrosQRCode& p) {
  std::string amb = tpAmb == dfe::taProducao ? "1" : "2";
  bool minus = HexMinusculo(cUF);
  if (p.Versao <= 1) {
    // The issue time is written in ISO form with the offset of the issuer's state and then
    // hex-encoded, so the text depends on the time-zone setting.
    std::string data = dfe::FiscUtil::DateTime::DateTimeToISOComFuso(
        dhEmi, dfe::FiscUtil::DateTime::FusoHorarioDaUF(dfe::CodigoUFToUF(cUF), dhEmi));
    std::string par = "chNFe=" + chave + "&nVersao=100&tpAmb=" + amb +
                      (destinatario.empty() ? std::string() : "&cDest=" + destinatario) + "&dhEmi=" + Hex(data, minus) +
                      "&vNF=" + Dec2(vNF) + "&vICMS=" + Dec2(vICMS) + "&digVal=" + Hex(digestValue, minus) +
                      "&cIdToken=";
    char id[16];
    // Version 1 pads the id to six digits, so "12" becomes 000012, whereas version 2 below drops
    // leading zeros.
    std::snprintf(id, sizeof id, "%06d", IdSemZeros(p.IdCSC));
    // The hash covers the query from chNFe through the padded id, followed directly by the CSC.
    // The CSC itself never enters the URL.
    std::string hash = Sha1Hex(par + id + p.CSC);
    return ComSeparador(p.URLBase) + par + id + "&cHashQRCode=" + hash;
  }
  std::string cab = chave + "|" + std::to_string(p.Versao) + "|" + amb + "|";
  // The 35th character of the key is the emission type, and 9 means off-line. Such a document also
  // carries its day, total and digest; the length test keeps the index inside a short key.
  if (chave.size() >= 35 && chave[34] == '9') cab += Dia(dhEmi) + "|" + Dec2(vNF) + "|" + Hex(digestValue, minus) + "|";
  std::string id = std::to_string(IdSemZeros(p.IdCSC));
  return ComP(p.URLBase) + cab + id + "|" + Sha1Hex(cab + id + p.CSC);
}

std::string GerarQRCode(const TNFe& nfe, const TParametrosQRCode& p) {
  std::string chave = dfe::RemoverPrefixoChave(nfe.infNFe.ID);
  const auto& t = nfe.Total.ICMSTot;
  const std::string estrangeiro = text::TrimBlanks(nfe.Dest.idEstrangeiro);
  // A foreign id takes precedence over the CNPJ or CPF, which is reduced to letters and digits:
  // "123.456.789-09" becomes 12345678909.
  std::string dest = !estrangeiro.empty() ? estrangeiro : dfe::texto::LetrasENumerosMaiusculas(nfe.Dest.CNPJCPF);
  if (p.Versao <= 2)
    return GerarQRCode(nfe.Ide.cUF, nfe.Ide.tpAmb, chave, dest, nfe.Ide.dEmi, t.vNF, t.vICMS,
                       nfe.signature.DigestValue, p);
  std::string cab = chave + "|3|" + (nfe.Ide.tpAmb == dfe::taProducao ? "1" : "2");
  if (chave.size() >= 35 && chave[34] == '9') {
    std::string doc = dfe::texto::LetrasENumerosMaiusculas(nfe.Dest.CNPJCPF), tipo;
    // The tests run in order and the last match wins: a 14-character document gives 1 even beside
    // a foreign id, while dest still carries that foreign id.
    if (!estrangeiro.empty()) tipo = "3";
    if (doc.size() == 11) tipo = "2";
    if (doc.size() == 14) tipo = "1";
    cab += "|" + Dia(nfe.Ide.dEmi) + "|" + Dec2(t.vNF) + "|" + tipo + "|" + dest;
    // The signature covers the text from the key to the recipient, without the URL. With no
    // signing function set, the last field is left empty.
    cab += "|" + (p.Assinar ? p.Assinar(cab) : std::string());
  }
  return ComP(p.URLBase) + cab;
}

std::string GerarChaveContingencia(const TNFe& nfe) {
  std::string ufDest = nfe.Dest.EnderDest.UF;
  std::string uf;
  if (ufDest == "EX") {
    uf = "99";
  } else {
    // An outgoing document takes the state from the recipient's city, another one from the
    // issuer's. The first two digits of the city code are the state: 3304557 gives 33.
    int cMun = nfe.Ide.tpNF == dfe::tnSaida ? nfe.Dest.EnderDest.cMun : nfe.Emit.EnderEmit.cMun;
    uf = std::to_string(cMun).substr(0, 2);
    uf = text::PadLeft(uf, 2);
  }
  auto tp = nfe.Ide.tpEmis;
  std::string tipo = tp == dfe::teContingencia || tp == dfe::teFSDA || tp == dfe::teSVCAN || tp == dfe::teSVCRS
                         ? dfe::FiscConversao::TipoEmissaoToStr(tp)
                         : "0";
  std::string doc = ufDest == "EX" ? std::string(14, '0') : nfe.Dest.CNPJCPF;
  if (ufDest != "EX") {
    doc = text::FitLeft(text::TrimBlanks(doc), 14);
  }
  const auto& t = nfe.Total.ICMSTot;
  // Raw() counts ten-thousandths, so dividing by 100 gives cents. In the default rounding mode a
  // tie goes to the even cent: 1234.565 is 123456.5 cents and becomes 123456.
  long long cents = static_cast<long long>(std::nearbyint(static_cast<double>(Currency(t.vNF).Raw()) / 100.0));
  char v[32];
  std::snprintf(v, sizeof v, "%014lld", cents);
  // The parts add up to 35 characters: 2 state, 1 type, 14 recipient, 14 total, 1 and 1 for the
  // tax flags, 2 day. A flag is 1 when its amount is not zero, else 2.
  std::string s = uf + tipo + doc + v + (static_cast<double>(t.vICMS) != 0 ? "1" : "2") +
                  (static_cast<double>(t.vST) != 0 ? "1" : "2") + Dia(nfe.Ide.dEmi);
  std::string base = dfe::RemoverPrefixoChave(s);
  static const char* pesos = "43298765432987654329876543298765432";
  int soma = 0;
  for (size_t i = 0; i < base.size() && i < 35; ++i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(base[i])));
    soma += (c - 48) * (pesos[i] - '0');
  }
  int r = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A sum
  // of 491 leaves 7 and gives 4.
  int dv = r <= 1 ? 0 : 11 - r;
  return base + std::to_string(dv);
}

}  // namespace quinvo::nfe
