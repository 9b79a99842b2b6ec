#pragma once
// Rules of the published layout that the finished EFD-Contribuições file
// must keep: required fields, the CEP, the access keys of the documents and
// the blocks every file of the period holds.
#include <vector>

#include "sped/txt/file_check.h"

namespace quinvo::sped::contribuicoes {

std::vector<SpedFileIssue> CheckContribuicoesFile(const std::vector<SpedFileLine>& lines);

}  // namespace quinvo::sped::contribuicoes
