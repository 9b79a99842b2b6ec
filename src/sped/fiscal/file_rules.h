#pragma once
// Rules of the published layout that the finished EFD ICMS/IPI file must keep
// (the layout version of the period, required fields, access keys and the
// ICMS assessment), and the assessment arithmetic of E110.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "sped/fiscal/blocks.h"
#include "sped/txt/file_check.h"

namespace quinvo::sped::fiscal {

struct TRegistroE110;

// The layout version in force for a period starting at the date (the
// version table: "001" from 2008, one a year, "005" and "006" in the two
// halves of 2012, "018" for 2024).
TFiscVersaoLeiauteSPEDFiscal VersaoDoPeriodo(const Date& dt_ini);

// The rules checked one line at a time, in the file's order: a file of any
// size is checked in the memory of one line and the assessment's sums.
class FiscalFileCheck {
 public:
  void Line(const SpedFileLine& line);
  // The issues found, in line order (the assessment's at the E110 line).
  std::vector<SpedFileIssue> Finish();

 private:
  void Fail(const SpedFileLine& l, const char* campo, std::string why);
  std::vector<SpedFileIssue> issues_;
  double debitos_ = 0, creditos_ = 0, vl_or_ = 0;
  std::string situacao_ = "00";
  int e100_ = 0;
  SpedFileLine e110_;
  bool has_e110_ = false;
};

std::vector<SpedFileIssue> CheckFiscalFile(const std::vector<SpedFileLine>& lines);
// The finished file, read once line by line.
std::vector<SpedFileIssue> CheckFiscalFile(const std::filesystem::path& file);

// Fills VL_SLD_APURADO, VL_ICMS_RECOLHER and VL_SLD_CREDOR_TRANSPORTAR from
// the debits, credits, adjustments, reversals, previous balance and
// deductions: the balance is debits minus credits; when positive it is the
// assessed balance and, less the deductions, the ICMS to pay; when negative,
// the credit carried over.
void ApuraE110(TRegistroE110& r);

}  // namespace quinvo::sped::fiscal
