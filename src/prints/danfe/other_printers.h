#pragma once
// Printers the DANFE configuration sets up besides the banded and the
// direct-PDF ones. Their layouts are not built yet: they carry their
// settings, and their print entry points keep the "não implementado em:"
// stop of the base.
#include <string>

#include "prints/danfe/fisc_nfe_danfe_class.h"
#include "prints/danfe/fisc_nfe_danfe_fpdf.h"

namespace quinvo::prints {

// The template DANFE printer: its templates are files of the installation.
class TFiscNFeDANFEFR : public TFiscNFeDANFEClass {
 public:
  using TFiscNFeDANFEClass::TFiscNFeDANFEClass;
  std::string ClassName() const override { return "TFiscNFeDANFEFR"; }
  std::string FastFile;        // the DANFE template
  std::string FastFileEvento;  // the event template
};


}  // namespace quinvo::prints
