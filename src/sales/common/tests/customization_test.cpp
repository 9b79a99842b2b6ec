// The sales settings text from the Customizacao row, and the tax-reform
// switch by date and regime.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/company/company_settings.h"
#include "core/company/testing/company_row.h"
#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "sales/common/customization.h"
#include "sales/common/sale_state.h"

namespace quinvo::vendas {
namespace {

// Fields are joined by bars, so a text of 54 fields counts 53 here. A bar inside a value would be
// counted as well.
int Separadores(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '|')); }

// Regime 3 turns at 2026-01-01 (one day earlier it is still "NÃO"), regimes 1 and 2 turn a year
// later, and regime 4 stays "NÃO" even in 2030.
TEST(SalesCustomization, TaxReformSwitchByRegimeAndDate) {
  struct Caso {
    int crt;
    Date dia;
    const char* vigente;
  } casos[] = {
      {3, {2025, 12, 31}, "NÃO"}, {3, {2026, 1, 1}, "SIM"}, {1, {2026, 1, 1}, "NÃO"},
      {2, {2026, 12, 31}, "NÃO"}, {1, {2027, 1, 1}, "SIM"}, {2, {2027, 1, 1}, "SIM"},
      {4, {2030, 1, 1}, "NÃO"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ReformaTribVigentePorData(c.crt, c.dia), c.vigente) << c.crt;
}

// The settings live in globals, so the fixture clears them on both sides of a test and nothing
// loaded by one test reaches the next.
class SalesCustomizationTable : public ::testing::Test {
 protected:
  void SetUp() override {
    TextoCustomizacao.clear();
    // A company of the normal regime in use, as the start-up takes it.
    company_testing::GravaECarregaEmpresa(banco_.Conexao(), "RegimeTributario = '3 - REGIME NORMAL'");
  }
  void TearDown() override {
    TextoCustomizacao.clear();
    ReformaTributariaVigente.clear();
    TextoEmpresa.clear();
    CodEmpresaAtual = 0;
    CRTEmpresa = 1;
    EmpresaEmitirNFReformaTrib.clear();
    VendaAtual = {};
  }
  tabledata::BancoTeste banco_{std::initializer_list<std::string_view>{"CadEmpresas", "Customizacao"}};
};

TEST_F(SalesCustomizationTable, AFullRowGives54FieldsInTheirOrder) {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Open();
  t.Append();
  int n = 0;
  // Each column gets its own position as its value, so two columns swapped in the list would show
  // up in the checks below.
  for (std::string_view coluna : ColunasCustomizacao()) {
    ++n;
    db::Field* f = t.FieldByName(coluna);
    if (f->DataType() == db::FieldType::Integer || f->DataType() == db::FieldType::Smallint)
      f->SetAsInteger(n == 35 ? -1 : n);
    else
      f->SetAsString(n == 41 ? " \r\nlinha 1\r\nlinha 2 \r\n" : (n == 27 ? " Título" : "v" + std::to_string(n)));
  }
  // Cleared after the loop because the loop has just filled it. The null must give an empty field
  // 26, while the decimals in VendaAtual take 2.
  t.FieldByName("QtdeCasasDecVLTOT_PDOS")->Clear();
  t.Post();

  // This is the last day before regime 3 changes, so the same table loaded for the next day must
  // flip the switch.
  CarregarCustomizacao(t, Date{2025, 12, 31});
  EXPECT_EQ(Separadores(TextoCustomizacao), 53);
  EXPECT_EQ(CampoCustomizacao(1), "v1");
  EXPECT_EQ(CampoCustomizacao(24), "24");
  EXPECT_EQ(CampoCustomizacao(26), "");        // null integer
  EXPECT_EQ(CampoCustomizacao(27), " Título");  // a leading blank stays outside 39..47
  EXPECT_EQ(CampoCustomizacao(35), "-1");
  EXPECT_EQ(CampoCustomizacao(41), "linha 1\r\nlinha 2");
  EXPECT_EQ(CampoCustomizacao(54), "v54");
  EXPECT_EQ(ReformaTributariaVigente, "NÃO");
  EXPECT_EQ(VendaAtual.CasasDecQtdePDOS, 24);
  EXPECT_EQ(VendaAtual.CasasDecVlTotPDOS, 2);

  // The next load reads the changed row and the switch by the new date.
  t.Edit();
  t.FieldByName("FormatoImp")->SetAsString("PAISAGEM");
  t.Post();
  CarregarCustomizacao(t, Date{2026, 1, 1});
  EXPECT_EQ(CampoCustomizacao(7), "PAISAGEM");
  EXPECT_EQ(ReformaTributariaVigente, "SIM");
  t.Close();
}

TEST_F(SalesCustomizationTable, AnEmptyTableGivesOnlySeparators) {
  db::Table& t = *MD_Tb->ZTbCustomizacao;
  t.Open();
  CarregarCustomizacao(t, Date{2026, 1, 1});
  // Without a row the 54 fields are all empty but their separators remain, so reading by position
  // still works. The switch is "SIM" all the same, since it comes from regime and date.
  EXPECT_EQ(TextoCustomizacao, std::string(53, '|'));
  EXPECT_EQ(ReformaTributariaVigente, "SIM");
  t.Close();
}

}  // namespace
}  // namespace quinvo::vendas
