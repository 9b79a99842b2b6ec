#pragma once
// Test support: the test company of venda_fixture.h written into its
// CadEmpresas row, each field into the column the settings text reads it
// from (the certificate password sealed as the registry stores it), then
// loaded as the start-up loads it.
#include <string>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "platform/db/connection.h"

namespace quinvo::invoicing::test {

inline std::string LiteralSQL(const std::string& v) {
  std::string out = "'";
  for (char c : v) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// The assignments ("Coluna = valor, ...") that store `e` over company 1.
inline std::string AtribuicoesEmpresa(const Empresa& e) {
  std::string sets;
  for (const CampoEmpresa& campo : CamposTextoEmpresa()) {
    if (campo.forma == FormaCampoEmpresa::Vazio || campo.numero == 1) continue;
    if (static_cast<size_t>(campo.numero) > e.campos.size()) break;
    std::string v = e.campos[static_cast<size_t>(campo.numero - 1)];
    if (v.empty()) continue;
    if (campo.forma == FormaCampoEmpresa::Aliquota) {
      for (char& c : v)
        if (c == ',') c = '.';
    } else {
      if (ColunaSenhaEmpresa(campo.coluna)) v = SelaSenhaEmpresa(v);
      v = LiteralSQL(v);
    }
    sets += (sets.empty() ? "" : ", ") + std::string(campo.coluna) + " = " + v;
  }
  return sets;
}

// Stores `e` as company 1 (the default one) plus `regime` ("3 - REGIME
// NORMAL"), loads it into TextoEmpresa and takes it as the company in use.
inline void GravaECarregaEmpresa(db::Connection& c, const Empresa& e, int crt = 3) {
  company_testing::GravaECarregaEmpresa(
      c, AtribuicoesEmpresa(e) + ", RegimeTributario = " + LiteralSQL(company_testing::RegimeDoCRT(crt)));
}

}  // namespace quinvo::invoicing::test
