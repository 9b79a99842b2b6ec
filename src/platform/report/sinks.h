#pragma once
// Where documents go: PDF (file, device or bytes), images and printers.
#include <string>

#include <QImage>

#include "platform/report/document.h"

class QIODevice;

namespace quinvo::report {

// PDF with the document information: the title in the Info dictionary and,
// with keywords, author and subject, in the XMP metadata. Fonts are embedded.
void WritePdf(const Document& doc, QIODevice& out);
// Throws std::runtime_error when the file cannot be written.
void WritePdfFile(const Document& doc, const std::string& path);
std::string PdfBytes(const Document& doc);
// A PDF that opens only with `password` (user and owner password alike, AES-256)
// and allows printing alone. The file is replaced atomically; throws
// std::runtime_error when it cannot be written or the password is empty.
void WriteProtectedPdfFile(const Document& doc, const std::string& path, const std::string& password);

// One page as a picture at `dpi` on white.
QImage RenderPage(const Page& page, double dpi);

struct PrintOptions {
  std::string printer;  // empty: the default printer; a name no printer has is ignored
  int copies = 1;       // 0 or less changes nothing (the printer's own count stays)
  bool duplex = false;  // applied only when the printer supports it
  bool showDialog = false;
  std::string jobName;
  // Tests and print-to-file: the job goes into this PDF instead of a printer.
  std::string outputFile;
  // Non-zero: every page is printed on a sheet of this size (mm), scaled to
  // fit it with its proportions kept.
  double sheetWidth = 0, sheetHeight = 0;
};

// The names of the installed printers (CUPS queues).
std::vector<std::string> PrinterNames();

// Prints through Qt print support. Returns false when the user cancelled
// the dialog; throws std::runtime_error when the printer cannot start.
bool PrintDocument(const Document& doc, const PrintOptions& options);

}  // namespace quinvo::report
