#pragma once
#include <string>

namespace quinvo::report {

// The PDF in `plain` encrypted (AES-256) with `password` as both the user and
// the owner password, allowing printing only. Throws std::runtime_error
// ("Não foi possível proteger o PDF: ...") when the PDF cannot be read.
std::string EncryptPdfPrintOnly(const std::string& plain, const std::string& password);

}  // namespace quinvo::report
