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
#include "core/system/globals.h"
#include "platform/db/connection.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::sales::testing {

inline std::filesystem::path Saida() { return quinvo::test_output::Folder(); }

// test-output/screens/<nome>.png, its folder made.
inline std::string Tela(const std::string& nome) {
  return (quinvo::test_output::Folder("screens") / (nome + ".png")).string();
}

// TextoEmpresa holding the given columns of the company (the rest empty).
inline void TextoEmpresaCom(std::initializer_list<std::pair<std::string_view, std::string>> campos) {
  std::vector<std::string> f(CamposTextoEmpresa().size());
  for (const auto& [coluna, valor] : campos) {
    for (const CampoEmpresa& c : CamposTextoEmpresa())
      if (c.coluna == coluna) f[c.numero - 1] = valor;
  }
  TextoEmpresa.clear();
  for (size_t i = 0; i < f.size(); ++i) TextoEmpresa += (i ? "|" : "") + f[i];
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
