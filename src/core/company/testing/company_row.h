#pragma once
// Test support: the company stored in CadEmpresas as its registry stores it
// and loaded as the start-up loads it, so a test of a company setting goes
// through the column behind the setting.
#include <string>
#include <string_view>

#include "core/company/company_settings.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::company_testing {

// Runs a load of the company or the sales settings keeping the tax-reform
// switch as the test set it (the loaders set it by the regime and the date).
template <class F>
void MantemReforma(F carrega) {
  const std::string vigente = ReformaTribVigente, emitir = EmpresaEmitirNFReformaTrib;
  carrega();
  ReformaTribVigente = vigente;
  EmpresaEmitirNFReformaTrib = emitir;
}

// The regime as the company registry offers it for `crt` (1 to 3).
inline std::string RegimeDoCRT(int crt) {
  static const char* const kRegimes[] = {"1 - SIMPLES NACIONAL", "2 - SIMPLES NACIONAL-EXCESSO REC BRUTA",
                                         "3 - REGIME NORMAL"};
  return kRegimes[crt - 1];
}

// Writes `atribuicoes` ("UF = 'SP', RegimeTributario = '3 - REGIME NORMAL'";
// empty for none) over company 1, the default one (created when missing),
// then loads it into TextoEmpresa and takes it as the company in use
// (CodEmpresaAtual, CRTEmpresa).
inline void GravaECarregaEmpresa(db::Connection& c, std::string_view atribuicoes = {},
                                 const Date& hoje = Date::Today()) {
  c.ExecuteDirect("UPDATE OR INSERT INTO CadEmpresas (CodEmpresa, Padrao) VALUES (1, 'S') MATCHING (CodEmpresa)");
  if (!atribuicoes.empty())
    c.ExecuteDirect("UPDATE CadEmpresas SET " + std::string(atribuicoes) + " WHERE CodEmpresa = 1");
  CarregaDadosEmpresa("Padrao", hoje);
  AdotaEmpresaCarregada();
}

}  // namespace quinvo::company_testing
