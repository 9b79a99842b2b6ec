/*
 * Builds the text of the PNT file from totals already summed by the caller, joining fixed-width
 * fields into lines and encoding the result once at the end.
 */
#include "employees/pnt_export.h"

#include <cstdio>

#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::employees {

namespace {
std::string Campo(const std::string& s, std::size_t largura) { return text::FitRight(s, largura); }
}  // namespace

std::string NomeArquivoPNT(int empresa, const Date& hoje) {
  char buf[48];
  // Company 3 in March 2025 gives "3" + "03" + "25".
  std::snprintf(buf, sizeof buf, "%d%02d%02d.pnt", empresa, hoje.month, hoje.year % 100);
  return buf;
}

std::string TotalPNT(const LinhaPNT& l) {
  // The format pads to three digits but does not cut, so 1000 hours would widen the field.
  if (l.total.horas >= 1000)
    throw Exception("O total de horas do funcionário " + l.cod_funcionario + " no evento " + l.cod_evento +
                    " é de 1000 horas ou mais e não cabe no arquivo PNT!");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03ld,%02d", l.total.horas, l.total.minutos);
  return buf;
}

std::string LinhaArquivoPNT(const LinhaPNT& l, const Date& fim) {
  char data[16];
  std::snprintf(data, sizeof data, "%02d%02d%04d", fim.day, fim.month, fim.year);
  // The widths add up to 6 + 7 + 8 + 6 = 27 characters.
  return Campo(l.cod_funcionario, 6) + Campo(l.cod_evento, 7) + data + TotalPNT(l);
}

std::string ArquivoPNT(const std::vector<LinhaPNT>& linhas, const Date& fim) {
  std::string out;
  for (const auto& l : linhas) out += LinhaArquivoPNT(l, fim) + "\r\n";
  return codec::Encode(out, codec::CodePage::Win1252);
}

}  // namespace quinvo::employees
