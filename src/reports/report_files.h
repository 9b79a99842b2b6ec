#pragma once
// Where the reports' files go: a text grid or a sheet written under a
// program path ("C:\Quinvo\TXT\...", "C:\Quinvo\XLS\..."), its folder made.
#include <string>
#include <vector>

#include "platform/report/text_grid.h"
#include "reports/sold_products.h"

namespace quinvo::reports {

// Writes the plain grid of `r` (replaced atomically).
void GravaTXT(const report::TRDprint& r, const std::string& arquivo);
// Writes the cells as a workbook; throws office::SpreadsheetError.
void GravaPlanilha(const std::vector<CelulaPlanilha>& celulas, const std::string& arquivo);

}  // namespace quinvo::reports

namespace quinvo::reports {
// Writes a text file under a program path (replaced atomically); throws
// quinvo::Exception when it cannot.
void GravaTexto(const std::string& texto, const std::string& arquivo);
}  // namespace quinvo::reports
