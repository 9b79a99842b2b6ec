#pragma once
// The resolution, in dots per inch, of the device a print job goes to: the
// unit of a print laid out in the printer's own coordinates.
#include "platform/report/sinks.h"

namespace quinvo::report {

// The printer (or the PDF file) `options` name, as PrintDocument opens it.
double PrinterResolution(const PrintOptions& options);

}  // namespace quinvo::report
