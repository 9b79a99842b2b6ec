#pragma once
// Folder and file-name parts of a path text as the settings store it:
// "\" and "/" both separate folders, so Windows and native paths split alike.
#include <string>

namespace quinvo::prints {

bool EhSeparador(char c);
bool TerminaComSeparador(const std::string& s);
// Adds the separator the text already uses ("\" for a Windows path, else "/")
// unless it ends with one. An empty text stays empty.
std::string IncluirSeparador(const std::string& s);
// The folder part, with its trailing separator ("" when there is none).
std::string ExtrairPasta(const std::string& s);
// The part after the last separator.
std::string ExtrairNomeArquivo(const std::string& s);
// The extension of the file-name part, with its dot ("" when none).
std::string ExtrairExtensao(const std::string& s);
std::string Aparar(const std::string& s);

}  // namespace quinvo::prints
