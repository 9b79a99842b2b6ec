#include "boleto/ws/bank_text.h"

#include <cmath>
#include <cstdio>

#include "boleto/ws/dispatcher.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::boleto::wstexto {

std::string Esquerda(std::string_view s, size_t n) { return std::string(text::FirstChars(s, n)); }

size_t Caracteres(std::string_view s) { return text::Utf8Length(s); }

std::string Documento(std::string_view s) { return text::UpperAscii(text::LettersAndDigits(s)); }

long long Inteiro(std::string_view s, long long padrao) {
  const std::string t = text::Trim(s);
  const bool negativo = !t.empty() && t[0] == '-';
  const std::string d = negativo ? t.substr(1) : t;
  if (d.empty() || d.size() > 18 || !text::AllDigits(d)) return padrao;
  const long long v = std::stoll(d);
  return negativo ? -v : v;
}

std::string Decimal2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(v) ? v : 0.0);
  return buf;
}

std::string Decimal2(TFiscMoeda m) {
  const long long abs = m < 0 ? -m : m;
  const long long centavos = (abs + 50) / 100;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%lld.%02lld", m < 0 ? "-" : "", centavos / 100, centavos % 100);
  return buf;
}

std::string DecimalSimples(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    const bool ponto = s.back() == '.';
    s.pop_back();
    if (ponto) break;
  }
  return s == "-0" ? "0" : s;
}

std::string EnderecoDaConfiguracao(const TFiscWebService& ws, const std::string& endereco) {
  const std::string e = text::Trim(endereco);
  if (!ws.PermitirHttp && text::LowerAscii(e.substr(0, 7)) == "http://")
    throw EFiscBoletoWSException("Credenciais do beneficiário não são enviadas sem TLS (http://): " +
                                 e.substr(0, e.find('?')));
  return e;
}

std::string Host(const TFiscWebService& ws, const char* servico, const char* padrao) {
  auto it = ws.EnderecosAPI.find(servico);
  std::string h = it != ws.EnderecosAPI.end() && !text::Trim(it->second).empty() ? EnderecoDaConfiguracao(ws, it->second)
                                                                                   : padrao;
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

std::string ValorCabecalho(const std::string& nome, const std::string& valor) {
  if (valor.find_first_of("\r\n") != std::string::npos)
    throw EFiscBoletoWSException("Cabeçalho \"" + nome + "\" com quebra de linha recusado.");
  return valor;
}

std::string SegredoAberto(const std::string& guardado, const char* nome) {
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;
  auto aberto = crypto::SecretBox::Default().Open(guardado);
  if (!aberto) throw EFiscBoletoWSException(std::string(nome) + " não pôde ser aberto.");
  return *aberto;
}

}  // namespace quinvo::boleto::wstexto
