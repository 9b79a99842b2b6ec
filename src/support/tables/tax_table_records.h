#pragma once
// The records of the tax tables downloaded from the maker's file store, read
// line by line from their text before any of it reaches the database. The
// files are written in the Windows code page; their texts come out in UTF-8.
#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace quinvo::support {

using AoRegistro = std::function<void(const std::string& registro)>;

// The records of a ClassTrib-style file, each handed on as it is read: lines
// joined with CR LF while the joined text holds an odd number of double
// quotes, then every quote removed.
void RegistrosComAspas(std::istream& in, const AoRegistro& registro);

// The records of a one-line-a-record file (IBPT, CSTs), each handed on as it
// is read: one a line, an empty line included, its CR and quotes removed.
void RegistrosPorLinha(std::istream& in, const AoRegistro& registro);

// The lines of a file, counted from 0 as the one-line-a-record reading sees
// them.
int ContaLinhas(std::istream& in);

// The first `quantos` fields of a record split at the (ASCII) separator;
// missing fields are empty.
std::vector<std::string> CamposDoRegistro(const std::string& registro, char separador, std::size_t quantos);

}  // namespace quinvo::support
