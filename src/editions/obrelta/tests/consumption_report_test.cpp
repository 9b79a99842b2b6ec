// The consumption reports on the text grid: the pages of fifty lines, the
// fuel averages and the month the fuel reference is read from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/tabledata/testing/test_database.h"
#include "editions/obrelta/consumption_report.h"
#include "editions/obrelta/data/consumption_data.h"
#include "editions/obrelta/forms/ctrl_consumo_menu_imp_form.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/main_timers.h"
#include "system_tools/obrelta.h"
#include "platform/base/testing/test_output.h"
#include "platform/report/testing/machine_locale.h"

namespace quinvo::editions::obrelta {
namespace {

namespace fs = std::filesystem;

// Follows the consumption reports from stored rows to printed text. The tests without a database
// fill a RelatorioConsumo by hand, run ImprimeConsumo on a TRDprint whose Saida is replaced, and
// search the plain text or single grid lines. The fixture starts further back: it stores fills,
// reads them through KmReferencia, FaixaKm and LeRelatorio, and ends at the form that asks for the
// period and prints. Text files and a screenshot are left in the output folders.
fs::path Grades() {
  return quinvo::test_output::Folder("editions/grids");
}

// Gives one printed line as text. pagina counts from 0 but linha from 1, as the layout's own line
// numbers do, so linha must be at least 1. A line past the end of the page gives an empty text, on
// which a find simply fails.
std::string Linha(const report::TRDprint& rd, int pagina, int linha) {
  const auto g = rd.Grade(pagina, true);
  if (linha - 1 >= static_cast<int>(g.size())) return {};
  std::string s;
  // A cell without a character still adds one, a dash on a rule and a blank elsewhere, so the
  // columns are not pulled to the left.
  for (const auto& c : g[static_cast<size_t>(linha - 1)]) s += c.ch.empty() ? (c.regua ? "-" : " ") : c.ch;
  return s;
}

TEST(ObreltaConsumptionReport, FortyFiveMealsFillTheFirstPageAndTheTotalsGoOnTheNext) {
  RelatorioConsumo r{.tipo = Consumo::Refeicoes, .de = "01/03/2026", .ate = "31/03/2026"};
  for (int i = 0; i < 45 + 48 + 2; ++i)
    r.linhas.push_back({.cod_funcionario = 1, .funcionario = "FUNCIONARIO " + std::to_string(i), .data = Date{2026, 3, 1},
                        .fornecedor = "BOM PRATO", .tipo = "ALMOÇO", .valor = 10});
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ImprimeConsumo(rd, r);
  // An assert, not an expect, because the lines below read pages by index. After printing, the
  // current page number equals the number of pages.
  ASSERT_EQ(rd.PaginaAtual(), 3);
  const std::string texto = rd.TextoPlano();
  // Searching backwards from position 0 can match at the very start alone, so this says that the
  // report begins with its title.
  EXPECT_EQ(texto.rfind("CONSUMO DE REFEICOES", 0), 0u);
  EXPECT_NE(Linha(rd, 0, 6).find("FUNCIONARIO 0"), std::string::npos);
  EXPECT_NE(Linha(rd, 0, 50).find("FUNCIONARIO 44"), std::string::npos);
  // Later pages: the titles and a rule, then 48 rows on lines 3 to 50.
  EXPECT_NE(Linha(rd, 1, 1).find("RESTAURANTE"), std::string::npos);
  EXPECT_NE(Linha(rd, 1, 3).find("FUNCIONARIO 45"), std::string::npos);
  EXPECT_NE(Linha(rd, 1, 50).find("FUNCIONARIO 92"), std::string::npos);
  EXPECT_EQ(Linha(rd, 1, 1).find("CONSUMO DE"), std::string::npos);
  // 95 rows of 10 make 950. The whole text is searched, so the check does not depend on where the
  // totals fall.
  EXPECT_NE(texto.find("950,00"), std::string::npos);
  rd.gerarTXT((Grades() / "consumo-refeicoes.txt").string());
}

TEST(ObreltaConsumptionReport, OnAMachineWithAPointTheAmountsPrintWithThePoint) {
  // Stays in scope until the end of the test, so both reports below are printed with the American
  // separators.
  report::testing::LocalDaMaquina americana(report::testing::MaquinaAmericana());
  RelatorioConsumo r{.tipo = Consumo::Refeicoes, .de = "01/03/2026", .ate = "31/03/2026"};
  r.linhas.push_back({.cod_funcionario = 1, .funcionario = "ANA", .data = Date{2026, 3, 1}, .fornecedor = "BOM PRATO",
                      .tipo = "ALMOÇO", .valor = 12.5});
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ImprimeConsumo(rd, r);
  const std::string texto = rd.TextoPlano();
  EXPECT_NE(texto.find("12.50"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("12,50"), std::string::npos);
  // Fractional odometer readings and the distance on the totals line too.
  RelatorioConsumo c{.tipo = Consumo::Combustiveis, .de = "01/01/2026", .ate = "31/01/2026", .km_referencia = 900,
                     .km_menor = 1000.5, .km_maior = 1250.75};
  for (double km : {1000.5, 1250.75})
    c.linhas.push_back(Lancamento{.funcionario = "RUI", .data = Date{2026, 1, 5}, .placa = "ABC1D23", .km = km,
                                  .volume = 10, .tipo = "DIESEL", .valor = 100});
  report::TRDprint rc;
  rc.Saida = [](const report::TRDprint&) {};
  ImprimeConsumo(rc, c);
  // The distance expected is 1250.75 - 1000.5 = 250.25. In the reading's column the closing blank
  // is one of the six characters, so 1250.75 is left as "50.75 " and 1000.5 as "000.5 ".
  const std::string combustivel = rc.TextoPlano();
  // (the column keeps the reading's last six characters)
  for (const char* esperado : {"|000.5 |", "|50.75 |", "250.25"})
    EXPECT_NE(combustivel.find(esperado), std::string::npos) << esperado << "\n" << combustivel;
  EXPECT_EQ(combustivel.find("000,5"), std::string::npos) << combustivel;
}

TEST(ObreltaConsumptionReport, FuelAveragesDivideByOneForNoVolumeAndSkipOthers) {
  RelatorioConsumo r{.tipo = Consumo::Combustiveis, .de = "01/01/2026", .ate = "31/01/2026", .km_referencia = 900,
                     .km_menor = 1000, .km_maior = 1400};
  auto fill = [](double km, double vol, const char* tipo) {
    return Lancamento{.funcionario = "RUI", .data = Date{2026, 1, 5}, .placa = "ABC1D23", .km = km, .volume = vol,
                      .tipo = tipo, .valor = 100};
  };
  // One list covers the start from the reference, a fill without volume, an "OUTROS" row and the
  // step over it. The last row shows the difference: (1400 - 1100) / 20 gives 15, while a start
  // from the 1200 of "OUTROS" would give 10.
  r.linhas = {fill(1000, 10, "DIESEL"), fill(1100, 0, "DIESEL"), fill(1200, 5, "OUTROS"), fill(1400, 20, "DIESEL")};
  const std::vector<double> m = MediasCombustivel(r);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_DOUBLE_EQ(m[0], 10);   // (1000 - 900) / 10
  EXPECT_DOUBLE_EQ(m[1], 100);  // no volume: the distance itself
  EXPECT_DOUBLE_EQ(m[2], 0);    // "OUTROS"
  EXPECT_DOUBLE_EQ(m[3], 15);   // from 1100, the others' reading is not kept
  // With "OUTROS" in front, the reference of 900 is not used for the row after it: 1300 / 10 gives
  // 130, where (1300 - 900) / 10 would give 40.
  RelatorioConsumo outros_primeiro = r;
  outros_primeiro.linhas = {fill(1200, 5, "OUTROS"), fill(1300, 10, "DIESEL")};
  EXPECT_DOUBLE_EQ(MediasCombustivel(outros_primeiro)[1], 130);  // from a last reading of 0
  // Two pages of fills for the outside check.
  for (int i = 0; i < 60; ++i) r.linhas.push_back(fill(1500 + 10 * i, 2, "GASOLINA"));
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ImprimeConsumo(rd, r);
  // The four rows of the averages and these 60 make 64, too many for the first page and few enough
  // to end on the second.
  EXPECT_EQ(rd.PaginaAtual(), 2);
  EXPECT_NE(rd.TextoPlano().find("CONSUMO DE COMBUSTIVEL"), std::string::npos);
  rd.gerarTXT((Grades() / "consumo-combustiveis.txt").string());
}

class ObreltaReportDbTest : public ::testing::Test {
 protected:
  // The order matters: the database gives the connection, the tables are made on it, and the data
  // module receives the same connection last.
  void SetUp() override {
    db_ = std::make_unique<tabledata::BancoTeste>(std::initializer_list<std::string_view>{"CadFuncionarios", "CadFornecedores"});
    // The consumption control's tables, as its show makes them.
    db::Query geral;
    geral.SetConnection(&db_->Conexao());
    system_tools::CriaTabelasObreltaQueFaltam(
        db_->Conexao(), geral,
        {"LancRefeicoes", "LancCombustiveis", "LancTelefones", "LancManutVeic", "LancDespesas", "CadVeiculos"});
    md_ = std::make_unique<system_tools::TMD_Obrelta>(nullptr, &db_->Conexao());
  }
  // Frees the data module while the database whose connection it was given still exists.
  void TearDown() override { md_.reset(); }
  std::unique_ptr<tabledata::BancoTeste> db_;
  std::unique_ptr<system_tools::TMD_Obrelta> md_;
};

TEST_F(ObreltaReportDbTest, JanuaryReadsTheReferenceFromDecemberAndFiltersNarrowTheRows) {
  for (const char* sql : {"insert into LancCombustiveis (DataCombustivel, Km, Volume, TipoCombustivel, CodFuncionario, Valor) values ('2025-12-20', 800, 10, 'DIESEL', 1, 50)",
                          "insert into LancCombustiveis (DataCombustivel, Km, Volume, TipoCombustivel, CodFuncionario, Valor) values ('2026-02-10', 1200, 10, 'DIESEL', 1, 50)",
                          "insert into LancCombustiveis (DataCombustivel, Km, Volume, TipoCombustivel, CodFuncionario, Valor) values ('2026-03-10', 1500, 10, 'DIESEL', 2, 50)",
                          "insert into LancCombustiveis (DataCombustivel, Km, Volume, TipoCombustivel, CodFuncionario, Valor) values ('2026-03-12', 1700, 10, 'OUTROS', 1, 50)"})
    db_->Executa(sql);
  db::Connection& c = db_->Conexao();
  // The reference comes from the month before the date. January 2026 goes back over the year's end
  // to the 800 of December, March finds the 1200 of February, and May finds no fill in April and
  // gets 0.
  EXPECT_DOUBLE_EQ(KmReferencia(c, Date{2026, 1, 1}), 800);
  EXPECT_DOUBLE_EQ(KmReferencia(c, Date{2026, 3, 1}), 1200);
  EXPECT_DOUBLE_EQ(KmReferencia(c, Date{2026, 5, 1}), 0);
  // March has a DIESEL fill at 1500 and an "OUTROS" fill at 1700. Both ends of the range are 1500,
  // so "OUTROS" does not widen it.
  EXPECT_EQ(FaixaKm(c, Date{2026, 3, 1}, Date{2026, 3, 31}), (std::pair<double, double>{1500, 1500}));
  // An empty filter list narrows nothing: the three fills of 2026 come back, "OUTROS" among them,
  // and the one of December 2025 stays out.
  EXPECT_EQ(LeRelatorio(c, Consumo::Combustiveis, Date{2026, 1, 1}, Date{2026, 12, 31}, {}, 0).size(), 3u);
  // The filters apply together. In 2026 driver 1 has the fills at 1200 and 1700, and DIESEL those
  // at 1200 and 1500, so one row meets both.
  const auto so_um = LeRelatorio(c, Consumo::Combustiveis, Date{2026, 1, 1}, Date{2026, 12, 31},
                                 {{"CodFuncionario", 1}, {"TipoCombustivel", std::string("DIESEL")}}, 0);
  ASSERT_EQ(so_um.size(), 1u);
  EXPECT_DOUBLE_EQ(so_um[0].km, 1200);

  // Must exist before the first click, so that the messages are recorded for Shown and do not wait
  // for a user.
  ui::testing::ScriptedDialogs dialogs;
  auto* f = new TCtrlConsumoMenuImpForm1(nullptr, Consumo::Combustiveis);
  f->Show();
  // The kind given to the constructor decides which filter box is seen.
  EXPECT_TRUE(f->GroupBox[1]->Visible());
  EXPECT_FALSE(f->GroupBox[0]->Visible());
  // Clicked first with no period and then with June, a month without fills; the two cases have
  // different messages.
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o período!"));
  f->MaskEdit1->SetText("01/06/2026");
  f->MaskEdit2->SetText("30/06/2026");
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Não existem dados para exibir o relatório!"));
  // The year, the fills of driver 1: the report is read through the edition
  // module's general query, in order of Km.
  std::string texto;
  // Keeps the text at the moment of output. It writes to texto by reference, so texto must live as
  // long as the form can print.
  f->RDprint2->Saida = [&](const report::TRDprint& rd) { texto = rd.TextoPlano(); };
  f->MaskEdit1->SetText("01/01/2026");
  f->MaskEdit2->SetText("31/12/2026");
  f->DBLookupComboBox[4]->SetKeyValue(1);
  ui::testing::Click(f->SpeedButton1);
  // The form was given no module, yet the fixture's query is left open by the print: the form
  // reaches the module by itself, so one must exist before it prints.
  EXPECT_TRUE(md_->ZQuery1->Active());
  EXPECT_NE(texto.find("1200"), std::string::npos) << texto;
  EXPECT_NE(texto.find("1700"), std::string::npos);
  EXPECT_EQ(texto.find("1500"), std::string::npos);
  EXPECT_LT(texto.find("1200"), texto.find("1700"));
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f, (telas / "CtrlConsumoMenuImpForm1.png").string()));
  // Close does not free this form, which has no owner, so the test deletes it.
  f->Close();
  delete f;
}

}  // namespace
}  // namespace quinvo::editions::obrelta
