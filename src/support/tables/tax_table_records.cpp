#include "support/tables/tax_table_records.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/codec/codec.h"

namespace quinvo::support {

namespace {

std::string SemAspas(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

// The file's text in UTF-8 (the files are written in the Windows code page).
std::string Utf8(const std::string& linha) {
  if (codec::IsValidUtf8(linha)) return linha;
  return codec::Decode(linha, codec::CodePage::Win1252);
}

void SemCR(std::string& s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
}

}  // namespace

void VerificaTamanhoTabelaFiscal(const std::filesystem::path& arquivo) {
  std::error_code ec;
  const std::uintmax_t tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) throw std::runtime_error("Arquivo " + arquivo.filename().string() + " ausente.");
  if (tamanho > kTamanhoMaximoTabelaFiscal)
    throw std::runtime_error("Arquivo " + arquivo.filename().string() + " maior que o limite de " +
                             std::to_string(kTamanhoMaximoTabelaFiscal >> 20) + " MB.");
}

std::vector<std::string> RegistrosComAspas(std::istream& in) {
  std::vector<std::string> out;
  std::string linha, registro;
  bool aberto = false;
  // The quotes of the record so far: a quote left open keeps joining lines,
  // each joined once (no re-reading of what was joined).
  size_t aspas = 0;
  while (std::getline(in, linha)) {
    SemCR(linha);
    if (aberto) {
      registro.append("\r\n").append(linha);
    } else {
      registro = linha;
      aspas = 0;
    }
    aspas += static_cast<size_t>(std::count(linha.begin(), linha.end(), '"'));
    aberto = aspas % 2 == 1;
    if (!aberto) out.push_back(SemAspas(Utf8(registro)));
  }
  if (aberto) out.push_back(SemAspas(Utf8(registro)));
  return out;
}

std::vector<std::string> RegistrosPorLinha(std::istream& in) {
  std::vector<std::string> out;
  for (std::string linha; std::getline(in, linha);) {
    SemCR(linha);
    linha = SemAspas(Utf8(linha));
    if (!linha.empty()) out.push_back(std::move(linha));
  }
  return out;
}

std::vector<std::string> CamposDoRegistro(const std::string& registro, char separador, std::size_t quantos) {
  std::vector<std::string> out;
  out.reserve(quantos);
  size_t inicio = 0;
  while (out.size() < quantos) {
    size_t fim = registro.find(separador, inicio);
    if (fim == std::string::npos) {
      out.push_back(inicio <= registro.size() ? registro.substr(inicio) : std::string());
      inicio = registro.size() + 1;
    } else {
      out.push_back(registro.substr(inicio, fim - inicio));
      inicio = fim + 1;
    }
  }
  return out;
}

}  // namespace quinvo::support
