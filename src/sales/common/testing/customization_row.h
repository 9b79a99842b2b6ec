#pragma once
// Test support: the one row of Customizacao written as the settings window
// writes it and loaded again as the program loads it, so a test of a sales
// setting goes through the column behind it.
#include <string>
#include <string_view>

#include "core/tabledata/table_modules.h"
#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "sales/common/customization.h"

namespace quinvo::vendas::testing {

// Loads TextoCustomizacao from the stored row through ZTbCustomizacao of
// MD_Tb, opened around the load as the program does.
inline void CarregaCustomizacaoGravada(const Date& hoje = Date::Today()) {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Close();
  t.Open();
  CarregarCustomizacao(t, hoje);
  t.Close();
}

// Writes `atribuicoes` ("PermEstNegativo = 'Não', ..."; empty for none) over
// the row (created when missing) and loads TextoCustomizacao from it.
inline void GravaECarregaCustomizacao(db::Connection& c, std::string_view atribuicoes = {},
                                      const Date& hoje = Date::Today()) {
  c.ExecuteDirect(
      "INSERT INTO Customizacao (ExibirModulos) SELECT NULL FROM RDB$DATABASE "
      "WHERE NOT EXISTS (SELECT 1 FROM Customizacao)");
  if (!atribuicoes.empty()) c.ExecuteDirect("UPDATE Customizacao SET " + std::string(atribuicoes));
  CarregaCustomizacaoGravada(hoje);
}

}  // namespace quinvo::vendas::testing
