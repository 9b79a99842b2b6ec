#pragma once
// Checks of a finished SPED file, run on its lines before the file replaces
// the target: each failure names the register, the line number and the field.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::sped {

// One line of the file split at the delimiter: Campos[0] is the register
// code, Campos[1] its first field. Numero counts from 1.
struct SpedFileLine {
  int Numero = 0;
  std::vector<std::string> Campos;
  const std::string& Registro() const { return Campos.front(); }
  // The field at the index, empty when the line is shorter.
  const std::string& Campo(size_t index) const;
};

SpedFileLine SplitSpedLine(std::string_view line, int numero, char delimiter = '|');
// Splits into a line kept by the caller, reusing its fields' storage.
void SplitSpedLineInto(std::string_view line, int numero, SpedFileLine& out, char delimiter = '|');
// Hands each line of a file written with CR LF to `each`, one at a time, in
// one pass and in memory of one line (at most max_bytes are read; a larger
// file raises EFiscSPEDException). Empty lines are skipped but counted.
void ForEachSpedLine(const std::filesystem::path& file, const std::function<void(const SpedFileLine&)>& each,
                     size_t max_bytes = size_t{1} << 31);

// An amount as the writers print it ("1234,56", "-3,5"); 0 when empty.
double SpedValor(std::string_view text);

struct SpedFileIssue {
  std::string Registro;
  int Linha = 0;
  std::string Campo;
  std::string Motivo;
  // "Registro C100, linha 12, campo CHV_NFE: <motivo>"
  std::string Texto() const;
};

// A field that the layout marks as required: register, index (1 = the first
// field after the code) and name.
struct SpedRequiredField {
  const char* Registro;
  size_t Indice;
  const char* Nome;
};

void CheckRequiredFields(const SpedFileLine& line, std::span<const SpedRequiredField> rules,
                         std::vector<SpedFileIssue>& issues);

// The access key of an electronic document and the fields it repeats.
struct SpedKeyFields {
  const char* Registro;
  size_t Chave, Modelo, Serie, Numero;  // indices; 0 when the register has none
  const char* NomeChave;
};

// Checks the key of a line: 44 digits with the modulo-11 check digit, and
// model, series and number equal to the line's own fields. An empty key is
// left to the caller (some situations carry none).
void CheckAccessKey(const SpedFileLine& line, const SpedKeyFields& fields, std::vector<SpedFileIssue>& issues);

// Issues in line order (a check finds some only at the end of the file).
void SortIssues(std::vector<SpedFileIssue>& issues);

// The message that refuses a file: the first issues, one a line.
std::string FileIssuesMessage(const std::vector<SpedFileIssue>& issues);

}  // namespace quinvo::sped
