#pragma once
// The PNT file of hours for the accountant: per employee and payroll event
// code, the period's total of hours and minutes in a fixed-width line.
#include <string>
#include <vector>

#include "employees/hours.h"
#include "platform/base/datetime.h"

namespace quinvo::employees {

// The exported codes in the file's order; `extra`: summed from the day's
// overtime, otherwise from its delay.
struct EventoPNT {
  const char* codigo;
  bool extra;
};
inline constexpr EventoPNT kEventosPNT[] = {{"1802", true},  {"7102", false}, {"7006", false},
                                            {"7004", false}, {"7001", false}, {"7005", false}};

struct LinhaPNT {
  std::string cod_funcionario, cod_evento;
  TotalHoras total;
};

// Company code + month and two-digit year of `hoje` + ".pnt": "30325.pnt".
std::string NomeArquivoPNT(int empresa, const Date& hoje);

// "hhh,mm": "005,07", "002,15"; a total of 1000 hours or more throws,
// naming the employee and the code (the field has three digits of hours).
std::string TotalPNT(const LinhaPNT& l);

// One line without its line break: the employee code in 6 positions, the
// code in 7, the period's end as ddmmyyyy and the total.
std::string LinhaArquivoPNT(const LinhaPNT& l, const Date& fim);

// The whole file, lines ending CR LF, in the Windows code page.
std::string ArquivoPNT(const std::vector<LinhaPNT>& linhas, const Date& fim);

}  // namespace quinvo::employees
