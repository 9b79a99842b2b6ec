#pragma once
// Light reading of the small XML answers of the auxiliary web services
// (postcode, integrator, payment terminal): no document model, names
// compared without case.
#include <optional>
#include <string>

namespace quinvo::dfe::servicos {

std::string Minusculas(std::string s);
// &, <, > and " as entities (apostrophes kept), for texts and attributes of
// the commands sent.
std::string EscaparXml(const std::string& s);
// Content of the first element of that name, as it stands between the tags
// ("" for an empty element <x/>); nullopt when absent or not closed.
std::optional<std::string> ElementoXml(const std::string& xml, const std::string& nome);

}  // namespace quinvo::dfe::servicos
