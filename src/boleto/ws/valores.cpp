/*
 * Turns settings and free text into values the bank requests can use, and dates and random bytes
 * into the text forms they need. Reading is strict or lenient by function: AbrirSegredo and
 * InteiroEstrito throw EFiscBoletoWSException, while InteiroOu and ValorAposRS fall back to a
 * default. The functions keep no state between calls.
 */
#include "boleto/ws/valores.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/random.h>

#include "boleto/ws/dispatcher.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::boleto {

std::string AbrirSegredo(const std::string& guardado, const std::string& nome) {
  // A value without the seal is returned as it stands, so plain and sealed settings can be mixed.
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;
  auto aberto = crypto::SecretBox::Default().Open(guardado);
  if (!aberto) throw EFiscBoletoWSException(nome + " não pôde ser aberto.");
  return *aberto;
}

long long InteiroEstrito(const std::string& texto) {
  const std::string t = text::Trim(texto);
  const bool negativo = !t.empty() && t[0] == '-';
  const std::string d = negativo ? t.substr(1) : t;
  // Eighteen digits always fit a long long, so stoll cannot overflow; longer texts are refused,
  // even zero-padded ones.
  if (d.empty() || d.size() > 18 || !text::AllDigits(d))
    throw EFiscBoletoWSException("'" + texto + "' não é um valor inteiro válido");
  const long long v = std::stoll(d);
  return negativo ? -v : v;
}

long long InteiroOu(const std::string& texto, long long padrao) {
  try {
    return InteiroEstrito(texto);
  } catch (const EFiscBoletoWSException&) {
    return padrao;
  }
}

TFiscMoeda ValorAposRS(const std::string& texto) {
  const size_t p = texto.find("R$");
  if (p == std::string::npos) return 0;
  std::string v = text::Trim(texto.substr(p + 2));
  // In "R$ 1.234,56" the comma is the last separator, so the text becomes 1234.56 and the result
  // 12345600, in ten-thousandths.
  const size_t ultimo = v.find_last_of(".,");
  std::string limpo;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '.' || v[i] == ',') {
      if (i == ultimo) limpo += '.';
      continue;
    }
    limpo += v[i];
  }
  if (limpo.empty() || limpo.size() > 20) return 0;
  size_t pontos = 0;
  for (char c : limpo) {
    if (c == '.') ++pontos;
    else if (c < '0' || c > '9') return 0;
  }
  if (pontos > 1 || limpo == ".") return 0;
  return static_cast<TFiscMoeda>(std::llround(std::stod(limpo) * 10000.0));
}

std::string FusoLocal() {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  const long off = local.tm_gmtoff;
  // The sign is split off first so that both parts stay positive: an offset of -10800 seconds
  // gives 180 minutes and "-03:00".
  const long m = (off < 0 ? -off : off) / 60;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", off < 0 ? '-' : '+', m / 60, m % 60);
  return buf;
}

std::string DataHoraComFuso(TFiscData d) {
  const double dia = std::floor(d);
  // The fraction is the part of the day gone by: .5 gives 43200000 ms, which is 12:00:00.
  const auto ms = static_cast<int64_t>(std::llround((d - dia) * 86400000.0));
  const Time hora{static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), 0};
  const DateTime t = MakeDateTime(Date::FromSerial(static_cast<int64_t>(dia)), hora.Valid() ? hora : Time{});
  return FormatDateTimePattern(t, "yyyy-mm-dd") + "T" + FormatDateTimePattern(t, "hh:nn:ss") + FusoLocal();
}

std::string NovoGuid() {
  unsigned char b[16];
  size_t lidos = 0;
  // getrandom may deliver fewer bytes than asked, so the loop goes on from where the last call
  // stopped.
  while (lidos < sizeof b) {
    const ssize_t n = ::getrandom(b + lidos, sizeof b - lidos, 0);
    if (n <= 0) throw EFiscBoletoWSException("Falha ao gerar a chave de idempotência.");
    lidos += static_cast<size_t>(n);
  }
  // Fixes the version and variant bits and keeps the rest random: 0xAB becomes 0x4B here, and 0xFF
  // becomes 0xBF below.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char out[40];
  std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

std::string SemZerosAEsquerda(std::string_view digitos) {
  const size_t p = digitos.find_first_not_of('0');
  return p == std::string_view::npos ? std::string() : std::string(digitos.substr(p));
}

}  // namespace quinvo::boleto
