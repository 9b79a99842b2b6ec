/*
 * Reads a text file line by line, splits each line into fields and gathers what is wrong with them
 * as a list. ForEachSpedLine hands a line to a callback, which can pass it on to
 * CheckRequiredFields and CheckAccessKey; both append to a vector the caller owns. SortIssues then
 * orders that vector and FileIssuesMessage turns it into the refusal text. Trouble with opening
 * the file or its size raises an exception, while trouble in a line's content becomes an issue.
 */
#include "sped/txt/file_check.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "dfe/base/access_key.h"
#include "sped/txt/sped_base.h"

namespace quinvo::sped {

namespace {

// Campo returns a reference, so its empty result must outlive the call.
const std::string kEmpty;

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits without leading zeros ("001", "1" agree; "" and "000" are "0").
std::string Number(std::string_view s) {
  if (s.empty()) return "0";
  // Stopping before the last character is what keeps one zero of "000".
  size_t i = 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return std::string(s.substr(i));
}

}  // namespace

const std::string& SpedFileLine::Campo(size_t index) const { return index < Campos.size() ? Campos[index] : kEmpty; }

// Only one delimiter is taken off each end, so an empty last field survives: "|C100||" gives
// "C100" and "". An empty line gives one empty field, which keeps Registro() valid after a split.
void SplitSpedLineInto(std::string_view line, int numero, SpedFileLine& out, char delimiter) {
  out.Numero = numero;
  if (!line.empty() && line.front() == delimiter) line.remove_prefix(1);
  if (!line.empty() && line.back() == delimiter) line.remove_suffix(1);
  size_t used = 0, b = 0;
  while (true) {
    const size_t e = line.find(delimiter, b);
    const std::string_view field = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    if (used < out.Campos.size()) out.Campos[used].assign(field);
    else out.Campos.emplace_back(field);
    ++used;
    if (e == std::string_view::npos) break;
    b = e + 1;
  }
  // The previous line may have had more fields; without this cut its tail would read as part of
  // the current line.
  out.Campos.resize(used);
}

SpedFileLine SplitSpedLine(std::string_view line, int numero, char delimiter) {
  SpedFileLine out;
  SplitSpedLineInto(line, numero, out, delimiter);
  return out;
}

void ForEachSpedLine(const std::filesystem::path& file, const std::function<void(const SpedFileLine&)>& each,
                     size_t max_bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw EFiscSPEDException("Não foi possível ler o arquivo \"" + file.string() + "\".");
  if (size > max_bytes) throw EFiscSPEDException("O arquivo \"" + file.string() + "\" é grande demais para a conferência.");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EFiscSPEDException("Não foi possível ler o arquivo \"" + file.string() + "\".");
  // One object serves the whole file, so a callback must copy whatever it wants to keep after it
  // returns.
  SpedFileLine current;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // A CR left here would hide the closing delimiter from the split and add a field holding only
    // "\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++n;
    if (line.empty()) continue;
    SplitSpedLineInto(line, n, current);
    each(current);
  }
}

double SpedValor(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ',') c = '.';
  return s.empty() ? 0.0 : std::strtod(s.c_str(), nullptr);
}

std::string SpedFileIssue::Texto() const {
  return "Registro " + Registro + ", linha " + std::to_string(Linha) + ", campo " + Campo + ": " + Motivo;
}

void CheckRequiredFields(const SpedFileLine& l, std::span<const SpedRequiredField> rules,
                         std::vector<SpedFileIssue>& issues) {
  for (const auto& r : rules)
    if (l.Registro() == r.Registro && l.Campo(r.Indice).empty())
      issues.push_back({l.Registro(), l.Numero, r.Nome, "campo obrigatório não informado."});
}

void SortIssues(std::vector<SpedFileIssue>& issues) {
  // The stable sort keeps issues of the same line in the order they were found.
  std::stable_sort(issues.begin(), issues.end(),
                   [](const SpedFileIssue& a, const SpedFileIssue& b) { return a.Linha < b.Linha; });
}

void CheckAccessKey(const SpedFileLine& line, const SpedKeyFields& f, std::vector<SpedFileIssue>& issues) {
  const std::string& key = line.Campo(f.Chave);
  if (key.empty()) return;
  auto fail = [&](const char* field, std::string why) { issues.push_back({line.Registro(), line.Numero, field, why}); };
  if (key.size() != 44 || !AllDigits(key)) {
    fail(f.NomeChave, "a chave de acesso deve ter 44 dígitos.");
    return;
  }
  // The digit is computed from the first 43 characters and compared with the 44th. A mismatch ends
  // the check, because the parts cut from a wrong key prove nothing about the line.
  int digit = -1;
  dfe::CalcularDigitoChaveAcesso(key.substr(0, 43), digit);
  if (key[43] - '0' != digit) {
    fail(f.NomeChave, "dígito verificador da chave de acesso inválido (o correto é " + std::to_string(digit) + ").");
    return;
  }
  // Index 0 is the register code, so it can stand for "no such field". The model must match as
  // text, while series and number compare without leading zeros: "1" agrees with "001".
  if (f.Modelo && line.Campo(f.Modelo) != key.substr(20, 2))
    fail("COD_MOD", "o modelo difere do modelo da chave de acesso (" + key.substr(20, 2) + ").");
  if (f.Serie && Number(line.Campo(f.Serie)) != Number(key.substr(22, 3)))
    fail("SER", "a série difere da série da chave de acesso (" + Number(key.substr(22, 3)) + ").");
  if (f.Numero && Number(line.Campo(f.Numero)) != Number(key.substr(25, 9)))
    fail("NUM_DOC", "o número difere do número da chave de acesso (" + Number(key.substr(25, 9)) + ").");
}

std::string FileIssuesMessage(const std::vector<SpedFileIssue>& issues) {
  std::string msg = "O arquivo não foi gerado:";
  size_t shown = 0;
  for (const auto& i : issues) {
    // With 25 issues, twenty are listed and the 21st pass writes "(e mais 5 erros)".
    if (++shown > 20) {
      msg += "\n(e mais " + std::to_string(issues.size() - 20) + " erros)";
      break;
    }
    msg += "\n" + i.Texto();
  }
  return msg;
}

}  // namespace quinvo::sped
