/*
 * Checks single request values against the format of their field. One table holds field name,
 * label, readable rule and pattern for each kind; the test uses the pattern, and the raising check
 * builds its message from the other columns. Kind and table position are tied together through
 * Index.
 */
#include "nfe/services/request_values.h"

#include <regex>
#include <vector>

#include "dfe/base/exception.h"
#include "dfe/text/win1252.h"

namespace quinvo::nfe {

namespace {

// The rule is the wording shown to the user and the pattern is what decides, so both must be
// changed together.
struct TFormat {
  TRequestValue kind;
  const char* field;
  const char* label;
  const char* rule;
  const char* pattern;
};

// From the published type of each field.
const TFormat kFormats[] = {
    {TRequestValue::Recibo, "nRec", "Número do recibo", "15 dígitos", "[0-9]{15}"},
    {TRequestValue::Protocolo, "nProt", "Número do protocolo", "15 ou 17 dígitos", "[0-9]{15}|[0-9]{17}"},
    {TRequestValue::Chave, "chNFe", "Chave de acesso", "44 caracteres: 6 dígitos, 12 dígitos ou letras maiúsculas e 26 dígitos",
     "[0-9]{6}[0-9A-Z]{12}[0-9]{26}"},
    {TRequestValue::CNPJ, "CNPJ", "CNPJ", "12 dígitos ou letras maiúsculas e 2 dígitos", "[0-9A-Z]{12}[0-9]{2}"},
    {TRequestValue::CPF, "CPF", "CPF", "11 dígitos", "[0-9]{11}"},
    {TRequestValue::NSU, "NSU", "NSU", "1 a 15 dígitos", "[0-9]{1,15}"},
    {TRequestValue::Lote, "idLote", "Número do lote", "1 a 15 dígitos", "[0-9]{1,15}"},
};

constexpr size_t kCount = sizeof kFormats / sizeof kFormats[0];

size_t Index(TRequestValue kind) {
  for (size_t i = 0; i < kCount; ++i)
    if (kFormats[i].kind == kind) return i;
  // Each kind now has its row. A new kind without one would end up here and be checked as a
  // receipt number.
  return 0;
}

// Compiled once, in the order of the table.
const std::regex& Pattern(size_t i) {
  static const std::vector<std::regex> compiled = [] {
    std::vector<std::regex> v;
    for (const TFormat& f : kFormats) v.emplace_back(f.pattern);
    return v;
  }();
  return compiled[i];
}

}  // namespace

// The pattern must cover the whole value: a protocol of 15 or 17 digits passes, one of 16 fails,
// and an empty value fails for every kind.
bool HasRequestFormat(TRequestValue kind, std::string_view value) {
  // The longest valid value has 44 characters: longer ones never reach the pattern.
  return value.size() <= 44 && std::regex_match(value.begin(), value.end(), Pattern(Index(kind)));
}

void CheckRequestValue(TRequestValue kind, std::string_view value) {
  if (HasRequestFormat(kind, value)) return;
  const TFormat& f = kFormats[Index(kind)];
  std::string_view shown = dfe::texto::FirstChars(value, 60);
  throw dfe::EFiscNFeException(std::string(f.label) + " \"" + std::string(shown) +
                               (shown.size() < value.size() ? "..." : "") + "\" inválido: o campo " + f.field +
                               " deve ter " + f.rule + ". Nada foi enviado.");
}

void CheckCNPJouCPF(std::string_view value) {
  // A CPF typed with 10 digits is therefore reported as an invalid CNPJ.
  CheckRequestValue(value.size() == 11 ? TRequestValue::CPF : TRequestValue::CNPJ, value);
}

}  // namespace quinvo::nfe
