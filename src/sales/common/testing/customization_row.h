#pragma once
// Test support: the one row of Customizacao written as the settings window
// writes it and loaded again as the program loads it, so a test of a sales
// setting goes through the column behind it.
#include <string>
#include <string_view>

#include "core/company/company_settings.h"
#include "core/company/menu_customization.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/datetime.h"
#include "platform/base/testing/test_day.h"
#include "platform/db/connection.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"

namespace quinvo::vendas::testing {

// Loads TextoCustomizacao from the stored row through ZTbCustomizacao of
// MD_Tb, opened around the load as the program does.
inline void CarregaCustomizacaoGravada(const Date& hoje = quinvo::test_clock::DiaDosTestes()) {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Close();
  t.Open();
  CarregarCustomizacao(t, hoje);
  t.Close();
}

// Loads TextoCustomizacaoMenu from the stored row (six empty fields without
// one), as the start-up builds it.
inline void CarregaCustomizacaoMenuGravada() {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Close();
  t.Open();
  CarregaCustomizacaoMenu(t);
  t.Close();
}

// Writes `atribuicoes` ("PermEstNegativo = 'Não', ..."; empty for none) over
// the row (created when missing) and loads TextoCustomizacao from it.
inline void GravaECarregaCustomizacao(db::Connection& c, std::string_view atribuicoes = {},
                                      const Date& hoje = quinvo::test_clock::DiaDosTestes()) {
  company_testing::GravaCustomizacao(c, atribuicoes);
  CarregaCustomizacaoGravada(hoje);
}

// Forgets what a test loaded: the company in use, the settings strings, the
// tax-reform switch and the sale in progress, as before the start-up.
inline void EsqueceAjustes() {
  TextoEmpresa.clear();
  CodEmpresaAtual = 0;
  CRTEmpresa = 1;
  EmpresaEmitirNFReformaTrib.clear();
  ReformaTributariaVigente.clear();
  TextoCustomizacaoMenu.clear();
  TextoCustomizacao.clear();
  VendaAtual = {};
}

}  // namespace quinvo::vendas::testing
