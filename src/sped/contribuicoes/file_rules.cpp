/*
 * Checks a file line by line and gathers the problems instead of stopping at the first. Line
 * judges what one line shows and remembers which blocks were opened, the year and where 9001 was;
 * Finish uses that memory to report absent blocks and hands over the sorted list. It therefore has
 * to run once, after the last line, as both CheckContribuicoesFile overloads do.
 */
#include "sped/contribuicoes/file_rules.h"

#include <algorithm>
#include <array>
#include <string>

namespace quinvo::sped::contribuicoes {

namespace {

// Field numbers start at 1 with the field right after the register code.
constexpr std::array<SpedRequiredField, 6> kRequired = {{
    {"0100", 1, "NOME"}, {"0100", 3, "CRC"}, {"0150", 1, "COD_PART"}, {"0150", 2, "NOME"},
    {"0190", 1, "UNID"}, {"0190", 2, "DESCR"},
}};

struct KeyRule {
  SpedKeyFields campos;
  std::array<const char*, 2> modelos;  // models whose documents carry the key
};
const std::array<KeyRule, 2> kKeys = {{
    {{"C100", 8, 4, 6, 7, "CHV_NFE"}, {"55", "65"}},
    {{"D100", 9, 4, 6, 8, "CHV_CTE"}, {"57", "67"}},
}};

// Blocks every file holds (I from 2014 on): the opening register of each.
constexpr std::array<const char*, 9> kBlocks = {"0001", "A001", "C001", "D001", "F001", "I001", "M001", "1001", "9001"};

bool EightDigits(const std::string& s) {
  return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int YearOf(const std::string& ddmmyyyy) {
  try {
    return ddmmyyyy.size() == 8 ? std::stoi(ddmmyyyy.substr(4)) : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

void ContribuicoesFileCheck::Line(const SpedFileLine& l) {
  CheckRequiredFields(l, kRequired, issues_);
  const std::string& reg = l.Registro();
  // Only a file that begins with 0000 is held to the list of blocks.
  if (first_) first_opens_file_ = reg == "0000";
  first_ = false;
  if (reg == "0000") year_ = YearOf(l.Campo(5));
  if (reg.size() == 4 && reg.substr(1) == "001" &&
      std::find(opened_.begin(), opened_.end(), reg) == opened_.end())
    opened_.push_back(reg);
  if (reg == "9001") closing_ = l.Numero;
  if (reg == "0100" && !l.Campo(5).empty() && !EightDigits(l.Campo(5)))
    issues_.push_back({reg, l.Numero, "CEP", "o CEP deve ter 8 dígitos, sem pontuação (\"" + l.Campo(5) + "\")."});
  for (const auto& k : kKeys) {
    if (reg != k.campos.Registro) continue;
    const std::string& mod = l.Campo(k.campos.Modelo);
    const bool needs = mod == k.modelos[0] || mod == k.modelos[1];
    // A document in situation 05, a voided number, may lack the key; a cancelled one may not.
    if (needs && l.Campo(k.campos.Chave).empty() && l.Campo(5) != "05")
      issues_.push_back({reg, l.Numero, k.campos.NomeChave, "documento do modelo " + mod + " sem a chave de acesso."});
    CheckAccessKey(l, k.campos, issues_);
  }
}

std::vector<SpedFileIssue> ContribuicoesFileCheck::Finish() {
  if (first_opens_file_) {
    for (const char* b : kBlocks) {
      if (std::string(b) == "I001" && year_ < 2014) continue;
      if (std::find(opened_.begin(), opened_.end(), b) == opened_.end())
        issues_.push_back({b, closing_, "IND_MOV", std::string("o arquivo não tem o bloco ") + b[0] + ", obrigatório no leiaute."});
    }
  }
  SortIssues(issues_);
  // Moves the list out of the object, which is not meant to be used afterwards.
  return std::move(issues_);
}

std::vector<SpedFileIssue> CheckContribuicoesFile(const std::vector<SpedFileLine>& lines) {
  ContribuicoesFileCheck check;
  for (const auto& l : lines) check.Line(l);
  return check.Finish();
}

std::vector<SpedFileIssue> CheckContribuicoesFile(const std::filesystem::path& file) {
  ContribuicoesFileCheck check;
  ForEachSpedLine(file, [&](const SpedFileLine& l) { check.Line(l); });
  return check.Finish();
}

}  // namespace quinvo::sped::contribuicoes
