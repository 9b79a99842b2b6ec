#pragma once
// Test support: the company stored in CadEmpresas as its registry stores it
// and loaded as the start-up loads it, so a test of a company setting goes
// through the column behind the setting.
#include <string>
#include <string_view>
#include <vector>

#include "core/company/company_settings.h"
#include "core/company/menu_customization.h"
#include "platform/base/datetime.h"
#include "platform/base/testing/test_day.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::company_testing {

// Runs a load of the company or the sales settings keeping the tax-reform
// switch as the test set it (the loaders set it by the regime and the date).
template <class F>
void MantemReforma(F carrega) {
  const std::string vigente = ReformaTributariaVigente, emitir = EmpresaEmitirNFReformaTrib;
  carrega();
  ReformaTributariaVigente = vigente;
  EmpresaEmitirNFReformaTrib = emitir;
}

// The regime as the company registry offers it for `crt` (1 to 3).
inline std::string RegimeDoCRT(int crt) {
  static const char* const kRegimes[] = {"1 - SIMPLES NACIONAL", "2 - SIMPLES NACIONAL-EXCESSO REC BRUTA",
                                         "3 - REGIME NORMAL"};
  return kRegimes[crt - 1];
}

// Writes `atribuicoes` ("UF = 'SP', RegimeTributario = '3 - REGIME NORMAL'";
// empty for none) over company `codigo` (1 unless given), the default one
// (created when missing; a default company of a lower code gives way), then
// loads it into TextoEmpresa and takes it as the company in use
// (CodEmpresaAtual, CRTEmpresa).
inline void GravaECarregaEmpresa(db::Connection& c, std::string_view atribuicoes = {},
                                 const Date& hoje = quinvo::test_clock::DiaDosTestes(), int codigo = 1) {
  const std::string cod = std::to_string(codigo);
  c.ExecuteDirect("UPDATE CadEmpresas SET Padrao = 'N' WHERE CodEmpresa < " + cod + " AND Padrao = 'S'");
  c.ExecuteDirect("UPDATE OR INSERT INTO CadEmpresas (CodEmpresa, Padrao) VALUES (" + cod +
                  ", 'S') MATCHING (CodEmpresa)");
  if (!atribuicoes.empty())
    c.ExecuteDirect("UPDATE CadEmpresas SET " + std::string(atribuicoes) + " WHERE CodEmpresa = " + cod);
  CarregaDadosEmpresa("Padrao", hoje);
  AdotaEmpresaCarregada();
}

// Writes `atribuicoes` ("ExibirModulos = 'Obrelta', ..."; empty for none)
// over the one row of Customizacao, created when missing, as the settings
// windows write it.
inline void GravaCustomizacao(db::Connection& c, std::string_view atribuicoes = {}) {
  c.ExecuteDirect(
      "INSERT INTO Customizacao (ExibirModulos) SELECT NULL FROM RDB$DATABASE "
      "WHERE NOT EXISTS (SELECT 1 FROM Customizacao)");
  if (!atribuicoes.empty()) c.ExecuteDirect("UPDATE Customizacao SET " + std::string(atribuicoes));
}

// The same, then TextoCustomizacaoMenu loaded from the row as the start-up
// loads it.
inline void GravaECarregaCustomizacaoMenu(db::Connection& c, std::string_view atribuicoes = {}) {
  GravaCustomizacao(c, atribuicoes);
  db::Query q(nullptr);
  q.SetConnection(&c);
  q.SQL.SetText("SELECT * FROM Customizacao");
  q.Open();
  CarregaCustomizacaoMenu(q);
}

// `v` as an SQL string literal.
inline std::string LiteralSQL(std::string_view v) {
  std::string out = "'";
  for (char c : v) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// The assignments ("Coluna = valor, ...") that store the settings fields
// `campos` (campos[0] is field 1; empty ones and the code are left out) in
// the columns the settings text reads them from, the certificate password
// sealed as the registry stores it.
inline std::string AtribuicoesDosCampos(const std::vector<std::string>& campos) {
  std::string sets;
  for (const CampoEmpresa& campo : CamposTextoEmpresa()) {
    if (campo.forma == FormaCampoEmpresa::Vazio || campo.numero == 1) continue;
    if (static_cast<size_t>(campo.numero) > campos.size()) break;
    std::string v = campos[static_cast<size_t>(campo.numero - 1)];
    if (v.empty()) continue;
    if (campo.forma == FormaCampoEmpresa::Aliquota) {
      for (char& c : v)
        if (c == ',') c = '.';
    } else {
      v = LiteralSQL(ColunaSenhaEmpresa(campo.coluna) ? SelaSenhaEmpresa(v) : v);
    }
    sets += (sets.empty() ? "" : ", ") + std::string(campo.coluna) + " = " + v;
  }
  return sets;
}

// Stores the fields `campos` with the regime of `crt` over the company whose
// code is field 1 (1 when empty) and loads it as GravaECarregaEmpresa does.
inline void GravaECarregaCampos(db::Connection& c, const std::vector<std::string>& campos, int crt = 3) {
  std::string sets = AtribuicoesDosCampos(campos);
  sets += (sets.empty() ? "" : ", ") + std::string("RegimeTributario = ") + LiteralSQL(RegimeDoCRT(crt));
  const int codigo = campos.empty() || campos[0].empty() ? 1 : std::stoi(campos[0]);
  GravaECarregaEmpresa(c, sets, quinvo::test_clock::DiaDosTestes(), codigo);
}

}  // namespace quinvo::company_testing
