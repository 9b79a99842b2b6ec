#pragma once
// The PDF file names the printers write.
#include <cstddef>
#include <string>

#include "prints/report_base/fisc_dfe_report.h"

namespace quinvo::prints {

// PDF file names of the printers. The output path for a default name: the
// printer's NomeDocumento (its folder, else PathPDF as read) or the default
// name in PathPDF, ".pdf" added without an extension.
std::string NomeArquivoPDF(TFiscDFeReport& AImpressora, const std::string& NomePadrao);
// A document identifier as one file-name part: letters and digits only (a
// read document cannot lead the file out of the folder).
std::string ParteNomeArquivo(const std::string& AId);

}  // namespace quinvo::prints
