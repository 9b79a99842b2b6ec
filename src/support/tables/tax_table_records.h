#pragma once
// The records of the tax tables downloaded from the maker's file store, read
// from their text before any of it reaches the database.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace quinvo::support {

// The largest table file read (the IBPT table of a state is a few MB).
inline constexpr std::uintmax_t kTamanhoMaximoTabelaFiscal = std::uintmax_t{64} << 20;

// The file's size checked against the cap; raises std::runtime_error
// "Arquivo <nome> ausente." or "Arquivo <nome> maior que o limite de 64 MB."
void VerificaTamanhoTabelaFiscal(const std::filesystem::path& arquivo);

// The records of a ClassTrib-style file: lines joined with CR LF while the
// joined text holds an odd number of double quotes, then every quote removed
// (texts in the Windows code page become UTF-8).
std::vector<std::string> RegistrosComAspas(std::istream& in);

// The records of a one-line-a-record file (IBPT, CSTs): CR and quotes
// removed, UTF-8, empty lines left out.
std::vector<std::string> RegistrosPorLinha(std::istream& in);

// The first `quantos` fields of a record split at the (ASCII) separator;
// missing fields are empty.
std::vector<std::string> CamposDoRegistro(const std::string& registro, char separador, std::size_t quantos);

}  // namespace quinvo::support
