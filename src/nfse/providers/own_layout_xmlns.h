#pragma once
// The namespace declarations of a message built as text.
#include <string>

namespace quinvo::nfse {

// The attribute declaring the namespace ns under prefixo (" xmlns:p=\"ns\""),
// or as the default namespace without a prefix (" xmlns=\"ns\"").
std::string DeclaracaoXmlns(const std::string& prefixo, const std::string& ns);

}  // namespace quinvo::nfse
