/*
 * Derives the issuer's reform flags from its CRT code and its regime row, leaving early with
 * whatever is set so far when a condition rules out the rest.
 */
#include "sales/entry/data/issuer_reform_regime.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::sales::entry {

RegimeReformaEmitente LeRegimeReformaEmitente(db::Connection& banco, int crt, int cod_empresa,
                                              const std::string& emitir_reforma, const std::string& reforma_vigente,
                                              const Date& hoje) {
  RegimeReformaEmitente r;
  if (emitir_reforma != "SIM" && reforma_vigente != "SIM" && hoje < Date{2027, 1, 1}) return r;
  // Set before the row is read, so CRT 1 and 2 keep it even when the company has no regime row.
  r.ExigeCodAtividadeSN = crt == 1 || crt == 2;
  if (crt < 1 || crt > 3) return r;
  db::Query q;
  q.SetConnection(&banco);
  q.SQL.Add("SELECT Modalidade, TipoRegime FROM CADEMPRESASREGIMEIBSCBSSN WHERE CODEMPRESA = :Par0");
  q.ParamByName("Par0")->SetAsInteger(cod_empresa);
  q.Open();
  if (q.IsEmpty()) return r;
  if (crt == 3) {
    const auto tipo = convert::TryParseInteger(text::Trim(q.FieldByName("TipoRegime")->AsString()));
    const int64_t t = tipo ? *tipo : 0;
    // For CRT 3 the row alone decides: types 2 to 4 turn the flag on, and a missing or non-numeric
    // type counts as 0.
    r.ExigeCodAtividadeSN = t >= 2 && t <= 4;
    return r;
  }
  const std::string lida = text::Trim(q.FieldByName("Modalidade")->AsString());
  // Compared before capitals are applied: "d" leaves this flag off but still sets
  // RegimeSNDentroCRT1 below.
  r.SimplesModalidadeD = crt == 1 && lida == "D";
  const std::string modalidade = text::UpperAscii(lida);
  r.RegimeSNDentroCRT1 = crt == 1 && modalidade == "D";
  r.RegimeSNRegular = modalidade == "R";
  r.RegimeSNDentroCRT2 = crt == 2 && modalidade == "D";
  return r;
}

}  // namespace quinvo::sales::entry
