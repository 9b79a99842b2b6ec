#pragma once
// A node of a document outline: its text and its children, in order.
#include <string>
#include <vector>

namespace quinvo::invoicing::registro {

struct NoArvore {
  std::string texto;
  std::vector<NoArvore> filhos;
  NoArvore& Filho(std::string t) {
    filhos.push_back(NoArvore{std::move(t), {}});
    return filhos.back();
  }
};

// The nodes as text, one a line (CR LF), two blanks per level.
std::string DespejoArvore(const std::vector<NoArvore>& nos);

}  // namespace quinvo::invoicing::registro
