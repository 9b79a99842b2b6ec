// Built as C++17 (CMakeLists.txt): the PDF library's headers do not compile
// as C++20 with every compiler the project supports.
#include "platform/report/pdf_encrypt.h"

// No holder of the library's older pointer type is used here: its headers
// need not offer one.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>

namespace quinvo::report {

std::string EncryptPdfPrintOnly(const std::string& plain, const std::string& password) {
  try {
    QPDF pdf;
    pdf.processMemoryFile("documento.pdf", plain.data(), plain.size());
    QPDFWriter w(pdf);
    w.setOutputMemory();
    // Printing only: no extraction, assembly, notes, forms or changes.
    w.setR6EncryptionParameters(password.c_str(), password.c_str(), false, false, false, false, false, false,
                                qpdf_r3p_full, true);
    w.write();
    std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("Não foi possível proteger o PDF: ") + e.what());
  }
}

}  // namespace quinvo::report
