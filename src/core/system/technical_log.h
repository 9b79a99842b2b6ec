#pragma once
// The program's technical log: what a library or a server says in its own
// words (English mostly) goes here, one dated line each, while the user is
// shown what it means in Portuguese.
#include <filesystem>
#include <string>
#include <string_view>

namespace quinvo {

// The log file: "C:\Quinvo\Log\quinvo.log" below the program's root.
std::filesystem::path ArquivoLogTecnico();

// Appends "<dd/mm/yyyy hh:nn:ss> [<origem>] <texto>" (line breaks of the
// text made spaces) to the log. Never raises: a log that cannot be written
// loses the line.
void RegistraLogTecnico(std::string_view origem, std::string_view texto);

}  // namespace quinvo
