/*
 * Reads one yes/no column of a company's row, accepting only two known column names and comparing
 * the trimmed value without regard to ASCII case.
 */
#include "sales/entry/data/company_switches.h"

#include <string>

#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

bool ChaveDaEmpresa(db::Connection& principal, int cod_empresa, std::string_view coluna) {
  // The column names the query: only the settings this reads.
  if (coluna != "AvisoIBPTSemBloqueio" && coluna != "CotacaoFreteJadLog") return false;
  // The column name is joined into the text because a placeholder can only stand for a value.
  auto linha = sql::First(principal, "SELECT " + std::string(coluna) + " FROM CadEmpresas WHERE CodEmpresa = ?",
                          {cod_empresa});
  return linha && text::UpperAscii(text::Trim((*linha)[0].ToText())) == "SIM";
}

}  // namespace quinvo::sales::entry
