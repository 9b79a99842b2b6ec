#pragma once
// Rules of the published layout that the finished EFD-Contribuições file
// must keep: required fields, the CEP, the access keys of the documents and
// the blocks every file of the period holds.
#include <filesystem>
#include <string>
#include <vector>

#include "sped/txt/file_check.h"

namespace quinvo::sped::contribuicoes {

// The rules checked one line at a time, in the file's order, in the memory
// of one line and the list of blocks opened.
class ContribuicoesFileCheck {
 public:
  void Line(const SpedFileLine& line);
  std::vector<SpedFileIssue> Finish();

 private:
  std::vector<SpedFileIssue> issues_;
  std::vector<std::string> opened_;
  int year_ = 0, closing_ = 0;
  bool first_ = true, first_opens_file_ = false;
};

std::vector<SpedFileIssue> CheckContribuicoesFile(const std::vector<SpedFileLine>& lines);
// The finished file, read once line by line.
std::vector<SpedFileIssue> CheckContribuicoesFile(const std::filesystem::path& file);

}  // namespace quinvo::sped::contribuicoes
