#pragma once
// Where the tests of the sale items leave their files: test-output/screens
// for the pictures of the forms, test-output/items-taxes for the cases.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "platform/db/connection.h"
#include "platform/base/testing/test_output.h"
#include "sales/common/testing/customization_row.h"

namespace quinvo::sales::testing {

inline std::filesystem::path Saida() { return quinvo::test_output::Folder(); }

// test-output/screens/<nome>.png, its folder made.
inline std::string Tela(const std::string& nome) {
  return (quinvo::test_output::Folder("screens") / (nome + ".png")).string();
}

// The company in use stored with `atribuicoes` ("UF = 'SP', ...") and loaded.
inline void EmpresaGravada(db::Connection& c, const std::string& atribuicoes) {
  quinvo::company_testing::MantemReforma([&] { quinvo::company_testing::GravaECarregaEmpresa(c, atribuicoes); });
}

// The company's regime stored as the registry offers it for `crt` (1 to 3) and loaded.
inline void RegimeGravado(db::Connection& c, int crt) {
  EmpresaGravada(c, "RegimeTributario = '" + quinvo::company_testing::RegimeDoCRT(crt) + "'");
}

// The sales settings stored with `atribuicoes` ("PermEstNegativo = 'Não', ...") and loaded.
inline void AjustesGravados(db::Connection& c, const std::string& atribuicoes) {
  quinvo::company_testing::MantemReforma([&] { vendas::testing::GravaECarregaCustomizacao(c, atribuicoes); });
}

// The sale numbers of the stored rows of a tax-reform table, in order.
inline std::vector<int64_t> VendasGravadas(db::Connection& banco, const std::string& tabela) {
  auto st = banco.Prepare("SELECT NumeroVenda FROM " + tabela + " ORDER BY NumeroVenda");
  st->Execute();
  std::vector<db::Value> row;
  std::vector<int64_t> r;
  while (st->Fetch(row)) r.push_back(row[0].ToInt64());
  return r;
}

}  // namespace quinvo::sales::testing
