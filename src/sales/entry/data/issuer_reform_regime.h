#pragma once
// The issuer's regime under the tax reform, read when the sales form is
// shown: whether each item needs its Simples Nacional activity code, and
// how a Simples Nacional company pays IBS and CBS (its row of
// CadEmpresasRegimeIBSCBSSN).
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::sales::entry {

struct RegimeReformaEmitente {
  bool ExigeCodAtividadeSN = false;
  bool RegimeSNDentroCRT1 = false;
  bool RegimeSNDentroCRT2 = false;
  bool RegimeSNRegular = false;
  // CRT 1 whose Modalidade, trimmed, is "D" as written: the sale's item
  // check asks each item's SN activity code.
  bool SimplesModalidadeD = false;
};

// All off unless the company's EmitirNFReformaTrib or ReformaTributariaVigente is
// "SIM" or `hoje` is 01/01/2027 or later.
RegimeReformaEmitente LeRegimeReformaEmitente(db::Connection& banco, int crt, int cod_empresa,
                                              const std::string& emitir_reforma, const std::string& reforma_vigente,
                                              const Date& hoje);

}  // namespace quinvo::sales::entry
