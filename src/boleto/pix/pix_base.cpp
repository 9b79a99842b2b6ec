/*
 * Holds the stateless rules behind the BR Code: telling the kind of a key, checking transaction
 * ids and ISPB codes, writing amounts and computing the CRC. The checkers return a message instead
 * of throwing, which leaves it to the caller to raise or ignore it.
 */
#include "boleto/pix/pix_base.h"

#include <cstdio>

#include "dfe/validators/validator.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {

namespace {


}  // namespace

// 1250 gives 12 cents with remainder 50, and 12 is even, so it stays 12; 1350 gives 13 with
// remainder 50 and goes up to 14.
int64_t CentavosPar(TFiscMoeda valor) {
  int64_t q = valor / 100;
  int64_t r = valor % 100;
  // Division truncates toward zero, so a negative remainder is moved into 0-99. -1250 becomes -13
  // with remainder 50, and the odd -13 goes up to -12.
  if (r < 0) {
    r += 100;
    --q;
  }
  if (r > 50 || (r == 50 && (q % 2 != 0))) ++q;
  return q;
}

TFiscPIXTipoChave ClassificarChavePix(std::string_view chave) {
  const std::string k = text::Trim(chave);
  // Digits alone can be a CPF or a CNPJ and nothing else: a phone number without its "+55" ends as
  // no key.
  if (text::AllDigits(k)) {
    if (k.size() == 11 && dfe::FiscValidador::ValidarCPF(k).empty()) return TFiscPIXTipoChave::tchCPF;
    if (k.size() == 14 && dfe::FiscValidador::ValidarCNPJ(k).empty()) return TFiscPIXTipoChave::tchCNPJ;
    return TFiscPIXTipoChave::tchNenhuma;
  }
  // A CNPJ may carry letters: its kind follows its length and check digits.
  if (k.size() == 14 && k == text::UpperLettersAndDigits(k) && dfe::FiscValidador::ValidarCNPJ(k).empty())
    return TFiscPIXTipoChave::tchCNPJ;
  // "+55" and 11 digits make the 14 characters.
  if (k.size() == 14 && k.starts_with("+55") && text::AllDigits(std::string_view(k).substr(3)))
    return TFiscPIXTipoChave::tchCelular;
  if (k.find('@') != std::string::npos)
    return dfe::FiscValidador::ValidarEmail(k).empty() ? TFiscPIXTipoChave::tchEmail
                                                        : TFiscPIXTipoChave::tchNenhuma;
  return ChaveAleatoriaValida(k) ? TFiscPIXTipoChave::tchAleatoria : TFiscPIXTipoChave::tchNenhuma;
}

bool ChaveAleatoriaValida(std::string_view chave) {
  const std::string k = text::Trim(chave);
  if (k.size() != 36) return false;
  // The size test above makes these positions valid to read.
  for (size_t pos : {8u, 13u, 18u, 23u})
    if (k[pos] != '-') return false;
  return text::AllLettersAndDigits(text::RemoveChars(k, "-"));
}

// The length is judged before the alphabet, and in characters, so an accented id gets the alphabet
// message and not a wrong length message.
std::string ConferirTxId(std::string_view txid, int maximo, int minimo) {
  const std::string t = text::Trim(txid);
  const size_t caracteres = text::Utf8Length(t);
  char buf[64];
  if (static_cast<int>(caracteres) < minimo) {
    std::snprintf(buf, sizeof buf, "Chave TxId inferior a %d Caracteres", minimo);
    return buf;
  }
  if (static_cast<int>(caracteres) > maximo) {
    std::snprintf(buf, sizeof buf, "Chave TxId excede %d Caracteres", maximo);
    return buf;
  }
  for (char c : t)
    if (!text::IsAsciiAlnum(c)) return "Caracteres inválidos no TxId";
  return {};
}

std::string ConferirISPB(int64_t codigo) {
  return codigo < 100000000 ? std::string() : std::string("Código ISPB fora da Faixa, 0-99999999");
}

std::string ValorPixParaTexto(TFiscMoeda valor) {
  const int64_t c = CentavosPar(valor);
  const bool neg = c < 0;
  // The sign is written apart from the digits; otherwise -5 cents, whose whole part is 0, would
  // lose it. It comes out as "-0.05".
  const uint64_t a = neg ? static_cast<uint64_t>(-c) : static_cast<uint64_t>(c);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", neg ? "-" : "", static_cast<unsigned long long>(a / 100),
                static_cast<unsigned long long>(a % 100));
  return buf;
}

std::string CalcularCRC16Pix(std::string_view texto) {
  std::string bytes;
  // A text that Windows-1252 cannot hold is summed over its bytes as given, so there is a result
  // for every text.
  if (!codec::TryEncode(texto, codec::CodePage::Win1252, bytes)) bytes = std::string(texto);
  uint16_t crc = 0xFFFF;
  for (unsigned char b : bytes) {
    crc ^= static_cast<uint16_t>(b) << 8;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  char buf[8];
  // The leading zeros must stay, because the item announces a length of 04.
  std::snprintf(buf, sizeof buf, "%04X", crc);
  return buf;
}

}  // namespace quinvo::boleto
