/*
 * Turns table text into records and then fields. Both record readers strip the CR, decode and drop
 * the quotes before the callback runs, so CamposDoRegistro splits at every separator it meets,
 * even one that stood between quotes.
 */
#include "support/tables/tax_table_records.h"

#include <algorithm>

#include "platform/codec/codec.h"

namespace quinvo::support {

namespace {

std::string SemAspas(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

// The file's text (the Windows code page) in UTF-8.
std::string Utf8(const std::string& linha) { return codec::Decode(linha, codec::CodePage::Win1252); }

void SemCR(std::string& s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
}

}  // namespace

void RegistrosComAspas(std::istream& in, const AoRegistro& registro) {
  std::string linha, atual;
  bool aberto = false;
  // The quotes of the record so far: a quote left open keeps joining lines,
  // each joined once (no re-reading of what was joined).
  size_t aspas = 0;
  while (std::getline(in, linha)) {
    SemCR(linha);
    if (aberto) {
      atual.append("\r\n").append(linha);
    } else {
      atual = linha;
      aspas = 0;
    }
    aspas += static_cast<size_t>(std::count(linha.begin(), linha.end(), '"'));
    // Only parity matters: a doubled quote adds two and leaves the state as it was.
    aberto = aspas % 2 == 1;
    if (!aberto) registro(SemAspas(Utf8(atual)));
  }
  // Input that ends inside a quote still yields its last record.
  if (aberto) registro(SemAspas(Utf8(atual)));
}

void RegistrosPorLinha(std::istream& in, const AoRegistro& registro) {
  for (std::string linha; std::getline(in, linha);) {
    SemCR(linha);
    registro(SemAspas(Utf8(linha)));
  }
}

int ContaLinhas(std::istream& in) {
  int n = 0;
  for (std::string linha; std::getline(in, linha);) ++n;
  return n;
}

std::vector<std::string> CamposDoRegistro(const std::string& registro, char separador, std::size_t quantos) {
  std::vector<std::string> out;
  out.reserve(quantos);
  size_t inicio = 0;
  while (out.size() < quantos) {
    size_t fim = registro.find(separador, inicio);
    if (fim == std::string::npos) {
      out.push_back(inicio <= registro.size() ? registro.substr(inicio) : std::string());
      // One past the end marks the record as used up: for "a;b" and 4 fields inicio becomes 4, so
      // the last two rounds push empty strings where substr(4) would throw.
      inicio = registro.size() + 1;
    } else {
      out.push_back(registro.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
  }
  return out;
}

}  // namespace quinvo::support
