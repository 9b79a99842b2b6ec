/*
 * Turns passwords into self-describing salted hashes and checks typed passwords against them. A
 * new value takes its cost from a shared atomic setting, while a check takes salt and cost from
 * the stored text, so changing the setting leaves older values valid. Parsing fails quietly with
 * false; a failure in OpenSSL throws.
 */
#include "access/senha.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform/crypto/encoding.h"

namespace quinvo::access {

namespace {

constexpr std::string_view kPrefixo = "pbkdf2-sha256";
constexpr size_t kTamSal = 16;
constexpr size_t kTamHash = 32;
constexpr int kIteracoesMax = 10'000'000;
std::atomic<int> g_iteracoes{kIteracoesSenha};

std::string Deriva(std::string_view senha, std::string_view sal, int iteracoes) {
  std::string out(kTamHash, '\0');
  if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                        reinterpret_cast<const unsigned char*>(sal.data()), static_cast<int>(sal.size()), iteracoes,
                        EVP_sha256(), static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
    throw std::runtime_error("Falha ao gerar o hash da senha");
  return out;
}

struct Partes {
  int iteracoes = 0;
  std::string sal, hash;
};

// Splits at each dollar sign, keeping empty fields, so a missing or extra field changes the count
// from four. On false, p may be partly filled.
bool Separa(std::string_view v, Partes& p) {
  std::vector<std::string_view> campos;
  size_t ini = 0;
  for (;;) {
    size_t pos = v.find('$', ini);
    campos.push_back(v.substr(ini, pos == std::string_view::npos ? std::string_view::npos : pos - ini));
    if (pos == std::string_view::npos) break;
    ini = pos + 1;
  }
  if (campos.size() != 4 || campos[0] != kPrefixo) return false;
  auto [fim, ec] = std::from_chars(campos[1].data(), campos[1].data() + campos[1].size(), p.iteracoes);
  // The end pointer must reach the end of the field, which rejects "1000x". The upper limit bounds
  // the time one stored value can take.
  if (ec != std::errc() || fim != campos[1].data() + campos[1].size() || p.iteracoes < 1 ||
      p.iteracoes > kIteracoesMax)
    return false;
  auto sal = crypto::Base64Decode(campos[2]);
  auto hash = crypto::Base64Decode(campos[3]);
  if (!sal || !hash || sal->empty() || hash->size() != kTamHash) return false;
  p.sal = std::move(*sal);
  p.hash = std::move(*hash);
  return true;
}

}  // namespace

void DefineIteracoesSenha(int iteracoes) { g_iteracoes = iteracoes < 1000 ? 1000 : iteracoes; }

std::string GeraHashSenha(std::string_view Senha) {
  std::string sal(kTamSal, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), static_cast<int>(sal.size())) != 1)
    throw std::runtime_error("Falha ao gerar o sal da senha");
  // Read once, so the cost written is the cost used even if another thread changes it meanwhile.
  const int it = g_iteracoes;
  return std::string(kPrefixo) + "$" + std::to_string(it) + "$" + crypto::Base64Encode(sal) + "$" +
         crypto::Base64Encode(Deriva(Senha, sal, it));
}

bool ConfereSenha(std::string_view Senha, std::string_view Armazenada) {
  Partes p;
  if (Armazenada.empty() || !Separa(Armazenada, p)) return false;
  std::string h = Deriva(Senha, p.sal, p.iteracoes);
  // Compares in constant time; Separa has already ensured that the stored hash has 32 bytes.
  return CRYPTO_memcmp(h.data(), p.hash.data(), kTamHash) == 0;
}

bool EhSenhaArmazenada(std::string_view valor) {
  Partes p;
  return Separa(valor, p);
}

}  // namespace quinvo::access
