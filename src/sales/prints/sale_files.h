#pragma once
// Where the sales prints write their files: the program's folder tree
// ("C:\Quinvo\PDF\..."), folders made when missing, files replaced whole.
#include <string>

#include "platform/report/document.h"

namespace quinvo::sales::prints {

// Writes the document's PDF under the Windows path, making its folder
// unless `cria_pasta` is false (then a missing folder is an error); throws
// std::runtime_error with the cause. An existing file is replaced.
void GravaPDF(const report::Document& doc, const std::string& arquivo, bool cria_pasta = true);
// The same for a text file.
void GravaArquivoTexto(const std::string& arquivo, const std::string& conteudo);

}  // namespace quinvo::sales::prints
