#pragma once
// A telephone as the own layouts write it: its area code and its number
// apart.
#include <string>
#include <utility>

namespace quinvo::nfse {

// The digits of a telephone as its area code (the first three of eleven
// digits, the first two of ten; none for another count) and its last eight
// digits (all of them when fewer).
std::pair<std::string, std::string> DddETelefone(const std::string& telefone);

}  // namespace quinvo::nfse
