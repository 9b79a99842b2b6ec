/*
 * Sets up a QPrinter as PrintDocument does, for PDF or the named printer, and returns its
 * resolution without starting a job.
 */
#include "platform/report/printer_resolution.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace quinvo::report {

double PrinterResolution(const PrintOptions& o) {
  QPrinter printer(QPrinter::HighResolution);
  if (!o.outputFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else if (!o.printer.empty()) {
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(o.printer));
    // An unknown name leaves the default printer.
    if (!info.isNull()) printer.setPrinterName(info.printerName());
  }
  return printer.resolution();
}

}  // namespace quinvo::report
