// The chart-of-accounts reports against grids written by hand from their
// layouts (texts placed at the columns the layouts give).
#include "finance/ledger/chart_reports.h"

#include <gtest/gtest.h>

#include <fstream>

#include "finance/ledger/data/chart_report_data.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/tests/ledger_fixture.h"
#include "core/forms/overlay.h"
#include "core/sqlite/md_sqlite.h"
#include "fiscal_module/forms/md_comum.h"
#include "finance/ledger/tests/text_lines.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::finance {
namespace {

using testing::L;
using testing::Pos;
using testing::Regua;

// Builds the expected text: each line loses its accents and gains a newline. Accents are stripped
// on this side only, so a grid may be written as "Total mês" although the report's plain text is
// compared unaccented.
std::string Texto(const std::vector<std::string>& linhas) {
  std::string s;
  for (const auto& l : linhas) s += report::StripAccents(l) + "\n";
  return s;
}

// Also writes the report as a text file in the "ledger" output folder, so a failing grid can be
// compared by eye. The returned text gets a final newline when it lacks one, because Texto ends
// every line with one; an empty text stays empty.
std::string Saida(const report::TRDprint& rd, const std::string& nome) {
  rd.gerarTXT((quinvo::test_output::Folder("ledger") / nome).string());
  std::string s = rd.TextoPlano();
  if (!s.empty() && s.back() != '\n') s += '\n';
  return s;
}

// Without the last two arguments the entry has no payment date and a paid value of 0, which is how
// the unpaid rows are built. Debit and credit are passed separately, so a test can fill both and
// see which column the report reads.
LancamentoPlano Lanc(int n, Date venc, const char* doc, const char* desc, double debito, double credito,
                     const char* pago, std::optional<Date> pagto = {}, double valor_pagto = 0) {
  LancamentoPlano l;
  l.NumLancamento = n;
  l.DataVencto = venc;
  l.DataPagto = pagto;
  l.NumDocumento = doc;
  l.Descricao = desc;
  l.Debito = debito;
  l.Credito = credito;
  l.Pago = pago;
  l.ValorPagto = valor_pagto;
  return l;
}

OpcoesRelPlano Opcoes(bool debitos) {
  OpcoesRelPlano o;
  o.empresa = "EMPRESA TESTE LTDA";
  o.debitos = debitos;
  return o;
}

TEST(ChartReports, ByMovementType) {
  std::vector<TipoMovimentoRel> tipos(2);
  tipos[0].Descricao = "ALUGUEL";
  tipos[0].lancamentos = {Lanc(11, {2025, 3, 5}, "D11", "ALUGUEL MARCO", 150, 0, "N"),
                          Lanc(12, {2025, 3, 10}, "D12", "LUZ", 80.5, 0, "S", Date{2025, 3, 10}, 80.5)};
  // This type has no entries, and the grid below has neither a heading nor a sum for it: a type
  // without entries is left out.
  tipos[1].Descricao = "SEM LANCAMENTOS";
  report::TRDprint rd;
  // The hook is handed the job's output. An empty one means nothing is shown, and the text is read
  // from rd afterwards.
  rd.Saida = [](const report::TRDprint&) {};
  RelatTipoMovimento(rd, Opcoes(true), tipos);
  EXPECT_EQ(rd.TamanhoQteColunas, 84);
  // Amounts are right-aligned, so the start column follows from the length: in the first amount
  // column "150,00" starts at 68 and "0,00" at 70, both ending at 73. Pago decides the column:
  // entry 11 ("N") counts as 150,00 to pay, entry 12 ("S") as 80,50 paid, and the total adds both
  // to 230,50.
  EXPECT_EQ(Saida(rd, "TipoMovimento.txt"),
            Texto({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), "",
                   L({{1, "Contas a Pagar - Todos os Movimento - PAGOS E NÃO PAGOS"}}), Regua(1, 84),
                   L({{1, "TIPO MOVIMENTO ALUGUEL"}, {66, "A PAGAR"}, {80, "PAGO"}}),
                   L({{1, "05/03/25"}, {18, "ALUGUEL MARCO"}, {68, "150,00"}, {81, "0,00"}}),
                   L({{1, "10/03/25"}, {18, "LUZ"}, {70, "0,00"}, {80, "80,50"}}), "",
                   L({{1, "SOMA"}, {68, "150,00"}, {80, "80,50"}}), Regua(1, 84),
                   L({{1, "Total mês: 230,50"}})}));

  // Simple: headings and sums only; credits sum the credit column.
  tipos[0].lancamentos = {Lanc(13, {2025, 3, 5}, "C1", "VENDA", 0, 40, ""), Lanc(14, {2025, 3, 6}, "C2", "X", 9, 60, "S")};
  // The empty Pago of entry 13 counts as unpaid, so its 40,00 lands under "A PAGAR". Entry 14 is
  // paid but has a paid value of 0, and the grid still shows 60,00: the sum comes from the credit,
  // and the debit of 9 is ignored.
  auto o = Opcoes(false);
  o.simples = true;
  o.todos_movimentos = false;
  // Here the paid state changes only the heading. The report prints the entries it is given, so
  // the unpaid 40,00 is still part of the total of 100,00; the filtering belongs to the selection
  // of entries.
  o.pago = EstadoPago::Pagos;
  RelatTipoMovimento(rd, o, tipos);
  // The same rd is used for a second report, and the expected text begins at the company line
  // again, so a new run must not keep the text of the previous one.
  EXPECT_EQ(rd.TextoPlano() + (rd.TextoPlano().back() == '\n' ? "" : "\n"),
            Texto({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), "", L({{1, "Contas a Receber - Tipo de Movimento - PAGOS"}}),
                   Regua(1, 84), L({{1, "TIPO MOVIMENTO ALUGUEL"}, {66, "A PAGAR"}, {80, "PAGO"}}), "",
                   L({{1, "SOMA"}, {69, "40,00"}, {80, "60,00"}}), Regua(1, 84), L({{1, "Total mês: 100,00"}})}));
}

TEST(ChartReports, ByDay) {
  std::vector<TipoMovimentoRel> tipos(1);
  tipos[0].Descricao = "ALUGUEL";
  tipos[0].lancamentos = {Lanc(11, {2025, 3, 5}, "D11", "ALUGUEL", 150, 0, "N"),
                          Lanc(12, {2025, 3, 10}, "D12", "LUZ", 80.5, 0, "S", Date{2025, 3, 10}, 80.5)};
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ASSERT_TRUE(RelatPorDia(rd, Opcoes(true), tipos));
  // A paid entry shows 0,00 under "Valor" and its amount under "VL Baixado", with the payment date
  // beside it; an unpaid one is the reverse and has no date. Each change of date closes the day
  // with its own summary, and the final total adds both columns: 150,00 + 80,50 = 230,50.
  EXPECT_EQ(Saida(rd, "PorDia.txt"),
            Texto({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), "",
                   L({{1, "Contas a Pagar - Por Dia - PAGOS E NÃO PAGOS"}}), Regua(1, 102),
                   L({{1, "Movimento"},
                      {11, "Documento"},
                      {21, "Descrição do Movimento"},
                      {52, "Valor"},
                      {58, "TP Movimento"},
                      {71, "DT Movimento"},
                      {84, "VL Baixado"},
                      {95, "DT Baixa"}}),
                   Regua(1, 102),
                   L({{1, "11"}, {11, "D11"}, {21, "ALUGUEL"}, {50, "150,00"}, {58, "ALUGUEL"}, {71, "05/03/25"},
                      {88, "0,00"}}),
                   "", L({{1, "Resumo: 05/03/25 (1)"}, {50, "150,00"}, {88, "0,00"}}), Regua(1, 102),
                   L({{1, "12"}, {11, "D12"}, {21, "LUZ"}, {52, "0,00"}, {58, "ALUGUEL"}, {71, "10/03/25"},
                      {87, "80,50"}, {95, "10/03/25"}}),
                   "", L({{1, "Resumo: 10/03/25 (1)"}, {52, "0,00"}, {87, "80,50"}}), Regua(1, 102),
                   L({{1, "Total mês = 230,50"}})}));
  // The type is still in the list but has no entries. The report then returns false, which tells
  // the caller that there was nothing to print.
  tipos[0].lancamentos.clear();
  EXPECT_FALSE(RelatPorDia(rd, Opcoes(true), tipos));
}

// The lines of one page of a report's plain text (pages split by form feeds).
std::vector<std::string> Pagina(const std::string& texto, size_t n) {
  // Starting with one empty page makes text without a form feed page 0. The index n therefore
  // counts from 0.
  std::vector<std::string> paginas(1);
  for (char c : texto) {
    if (c == '\f') paginas.emplace_back();
    else paginas.back() += c;
  }
  std::vector<std::string> linhas;
  std::string l;
  // at() throws when the report has fewer pages than asked for, so a missing page break fails the
  // test instead of reading past the end.
  for (char c : paginas.at(n)) {
    // Blank lines are kept, so an index in the result plus 1 is the printed line number that the
    // page tests count on.
    if (c == '\n') linhas.push_back(l), l.clear();
    else l += c;
  }
  // A last line without a newline still counts, while a final newline does not add an empty line.
  if (!l.empty()) linhas.push_back(l);
  return linhas;
}

TEST(ChartReports, PageBreaksAtTheEndOfAPage) {
  // By movement type: heading on line 5 and 65 rows on lines 6 to 70; the sum goes to line 1 of
  // the next page, without the page heading.
  std::vector<TipoMovimentoRel> tipos(1);
  tipos[0].Descricao = "ALUGUEL";
  // 65 rows of 1,00 after the 5 opening lines fill the page exactly (5 + 65 = 70), so the sum is
  // the first thing that no longer fits.
  for (int i = 0; i < 65; ++i) tipos[0].lancamentos.push_back(Lanc(i + 1, {2025, 3, 5}, "D", "X", 1, 0, "N"));
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  RelatTipoMovimento(rd, Opcoes(true), tipos);
  const std::string texto = rd.TextoPlano();
  ASSERT_EQ(Pagina(texto, 0).size(), 70u);
  EXPECT_EQ(report::StripAccents(Pagina(texto, 0)[69]).substr(0, 8), "05/03/25");
  const auto p2 = Pagina(texto, 1);
  ASSERT_GE(p2.size(), 3u);
  EXPECT_EQ(p2[0].substr(0, 4), "SOMA");
  EXPECT_EQ(report::StripAccents(p2[2]), "Total mes: 65,00");

  // By day: a day whose last row is on line 70 gets the headings on a new page and its summary on
  // line 4; one whose last row is on line 69 gets its summary on line 1 of the next page.
  for (const int linhas : {64, 63}) {
    SCOPED_TRACE(linhas);
    tipos[0].lancamentos.clear();
    for (int i = 0; i < linhas; ++i) tipos[0].lancamentos.push_back(Lanc(i + 1, {2025, 3, 5}, "D", "X", 1, 0, "N"));
    report::TRDprint dia;
    dia.Saida = [](const report::TRDprint&) {};
    ASSERT_TRUE(RelatPorDia(dia, Opcoes(true), tipos));
    const auto pagina2 = Pagina(dia.TextoPlano(), 1);
    if (linhas == 64) {
      ASSERT_GE(pagina2.size(), 4u);
      EXPECT_EQ(pagina2[0].substr(0, 9), "Movimento");
      EXPECT_EQ(pagina2[3].substr(0, 8), "Resumo: ");
    } else {
      ASSERT_GE(pagina2.size(), 1u);
      EXPECT_EQ(pagina2[0].substr(0, 8), "Resumo: ");
    }
  }
}

TEST(ChartReports, WeeklySummaryStartsAWeekOnMonday) {
  EXPECT_EQ(SemanaIso({2025, 6, 1}), 22);  // a Sunday closes the week of Monday 26/05
  EXPECT_EQ(SemanaIso({2025, 6, 2}), 23);
  // An ISO week belongs to the year that holds its Thursday. For Sunday 03/01/2021 that is
  // 31/12/2020, giving week 53; for Monday 30/12/2024 it is 02/01/2025, giving week 1. Week
  // numbers therefore do not always rise with the date.
  EXPECT_EQ(SemanaIso({2021, 1, 3}), 53);
  EXPECT_EQ(SemanaIso({2024, 12, 30}), 1);
  EXPECT_EQ(DataPorExtenso({2025, 3, 1}), "sábado, 1 de março de 2025");
  std::vector<TipoMovimentoRel> tipos(1);
  // Two neighbouring days, a Sunday and a Monday, fall in weeks 22 and 23, so the report must
  // print two blocks with a total each. The weekly totals of 100,00 and 50,00 add up to the 150,00
  // of the month.
  tipos[0].lancamentos = {Lanc(1, {2025, 6, 1}, "R1", "A", 0, 100, "S", Date{2025, 6, 1}, 100),
                          Lanc(2, {2025, 6, 2}, "R2", "B", 0, 50, "N")};
  report::TRDprint rd;
  rd.Saida = [](const report::TRDprint&) {};
  ASSERT_TRUE(RelatResumoSemanal(rd, Opcoes(false), tipos));
  EXPECT_EQ(Saida(rd, "ResumoSemanal.txt"),
            Texto({L({{1, "EMPRESA: EMPRESA TESTE LTDA"}}), "",
                   L({{1, "Resumo Semanal - Contas a Receber - PAGOS E NÃO PAGOS"}}), Regua(1, 90),
                   L({{1, "Data do Movimento"}, {43, "Valor por Dia"}, {62, "Valor Pago"}, {76, "Valor a Pagar"}}), "",
                   L({{1, "domingo, 1 de junho de 2025"}, {50, "100,00"}, {66, "100,00"}, {85, "0,00"}}),
                   L({{45, Regua(45, 55)}, {61, Regua(61, 71)}, {78, Regua(78, 88)}}),
                   L({{52, "0,00"}, {66, "100,00"}, {85, "0,00"}}), "", L({{1, "Total Semana"}, {50, "100,00"}}),
                   Regua(1, 90), L({{43, "Valor por Dia"}, {62, "Valor Pago"}, {76, "Valor a Pagar"}}), "",
                   L({{1, "segunda-feira, 2 de junho de 2025"}, {51, "50,00"}, {68, "0,00"}, {84, "50,00"}}),
                   L({{45, Regua(45, 55)}, {61, Regua(61, 71)}, {78, Regua(78, 88)}}),
                   L({{51, "50,00"}, {68, "0,00"}, {84, "50,00"}}), "", L({{1, "Total Semana"}, {51, "50,00"}}),
                   Regua(1, 90), L({{1, "Total Final Mês: 150,00"}})}));
  tipos[0].lancamentos.clear();
  EXPECT_FALSE(RelatResumoSemanal(rd, Opcoes(false), tipos));
}

TEST(ChartReports, PeriodMustStayInOneMonth) {
  const std::string msg = "Para o RESUMO SEMANAL, não digite um período que compõe meses diferentes!";
  // An empty result means that the period is accepted; otherwise the text to show is returned. The
  // second case goes from January 2024 to January 2025, so comparing month numbers without the
  // year would let it through.
  EXPECT_EQ(ChecaPeriodoMesmoMes({2024, 1, 25}, {2024, 2, 5}), msg);
  EXPECT_EQ(ChecaPeriodoMesmoMes({2024, 1, 10}, {2025, 1, 5}), msg);
  EXPECT_EQ(ChecaPeriodoMesmoMes({2024, 1, 1}, {2024, 1, 31}), "");
}

// Tests that need real tables. LedgerDb supplies the database and the helpers used below to run
// statements and read rows back.
class ChartReportData : public testing::LedgerDb {};

TEST_F(ChartReportData, SelectionByTypeLedgerCompanyAndPaidState) {
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (1, '2.1', 'ALUGUEL', 'D')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (2, '1.1', 'VENDAS', 'C')");
  // Each row has its own amount, so the amount alone tells which row was selected. Against the
  // first row, the others differ in ledger and paid state (20), company (30), month (40), or type
  // and side (the credit of 50).
  for (const char* v : {"(5, 1, '2025-03-05', 10, 0, 'N', 1)", "(121128, 1, '2025-03-06', 20, 0, 'S', 1)",
                        "(5, 2, '2025-03-07', 30, 0, 'N', 1)", "(5, 1, '2025-04-01', 40, 0, 'N', 1)",
                        "(5, 1, '2025-03-08', 0, 50, 'N', 2)"})
    Exec(std::string("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Debito, Credito, Pago, IdPC) "
                     "VALUES ") +
         v);
  SelecaoPlano s;
  s.empresa = 1;
  s.num_banco = 121128;
  s.de = {2025, 3, 1};
  s.ate = {2025, 3, 31};
  // Of the two types, only ALUGUEL, the debit one, comes back; the fields of s not set above stay
  // at their defaults.
  auto tipos = ListaTiposMovimento(Conn(), s);
  ASSERT_EQ(tipos.size(), 1u);
  EXPECT_EQ(tipos[0].Descricao, "ALUGUEL");
  auto lancamentos = SelecionaLancamentosTipo(Conn(), s, tipos[0].IdPC);
  ASSERT_EQ(lancamentos.size(), 1u);  // only the free ledger
  EXPECT_EQ(lancamentos[0].Debito, 20);
  // This lifts the ledger filter, so the entries of 10 and 20 both qualify. The unpaid state then
  // removes the 20, which is marked "S". The 30 fails on the company and the 40 on the period.
  s.todos_lancamentos = true;
  s.pago = EstadoPago::NaoPagos;
  lancamentos = SelecionaLancamentosTipo(Conn(), s, tipos[0].IdPC);
  ASSERT_EQ(lancamentos.size(), 1u);  // the other company's entry stays out
  EXPECT_EQ(lancamentos[0].Debito, 10);
}

TEST_F(ChartReportData, MenuChecksItsChoices) {
  ui::testing::ScriptedDialogs s;
  // The form has no owner, so the test deletes it itself after closing it.
  auto* m = new TContaCorrenteMenuImpPCForm1(nullptr);
  m->Show();
  ui::testing::Click(m->ButtonOk);  // no kind: nothing
  EXPECT_TRUE(s.Log().empty());
  // Once a kind is chosen, OK no longer stays silent but asks for the next missing choice, the
  // movement.
  ui::testing::Click(m->RadioButtonCreditos);
  ui::testing::Click(m->ButtonOk);
  EXPECT_EQ(s.LastText(), "É necessário selecionar um movimento!");
  ui::testing::Click(m->RadioButtonTodosMov);
  ui::testing::Click(m->RadioButtonSemanal);
  EXPECT_FALSE(m->CheckBoxSimples->Enabled());
  ui::testing::Click(m->RadioButtonTodosPag);
  ui::testing::Tick(m->CheckBoxTodosLanc);
  // Only digits are typed and the edit's mask supplies the slashes: 25/01/2024 to 05/02/2024. That
  // is under two weeks but crosses a month, which the weekly summary refuses.
  ui::testing::Type(m->MaskEdit1, "25012024");
  ui::testing::Type(m->MaskEdit2, "05022024");
  ui::testing::Click(m->ButtonOk);
  EXPECT_EQ(s.LastText(), "Para o RESUMO SEMANAL, não digite um período que compõe meses diferentes!");
  const auto dir = Output("screens");
  EXPECT_TRUE(ui::testing::Grab(m, (dir / "ContaCorrenteMenuImpPCForm1.png").string()));
  ui::testing::CloseForm(m);
  delete m;
}

TEST_F(ChartReportData, MenuLetsADateErrorThroughAndFreesTheWaitWindowBeforeThePreview) {
  ui::testing::ScriptedDialogs s;
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (1, '2.1', 'ALUGUEL', 'D')");
  Exec("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Debito, Credito, Pago, IdPC, Descricao) "
       "VALUES (5, 1, '2025-03-05', 10, 0, 'N', 1, 'ALUGUEL LOJA')");
  // Another station's run holds a row of the day report's work table.
  Exec("INSERT INTO ContaCorrenteMovDia (NumLancamento, CodEmpresa, DataVencto, Valor, NumDocumento, Descricao, IdPC, "
       "DescricaoIdPC, ValorOriginal, Pago) VALUES (77, 1, '2025-03-05', 5, 'OUTRA', 'OUTRA ESTACAO', 1, "
       "'ALUGUEL', 5, 'N')");
  db::testing::TempFolder pasta("quinvo-semanas");
  // Declared after the folder, so it is destroyed before it: the database file is released while
  // its folder object still exists. It must also outlive the clicks below, since the weekly
  // summary works with the station's tables.
  std::unique_ptr<TMD_SQLite> trabalho(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  auto* m = new TContaCorrenteMenuImpPCForm1(nullptr);
  m->Show();
  int previews = 0;
  bool espera_no_preview = true;
  std::string ultimo;
  // The menu prints through this shared print component, so the hook sees its reports. It refers
  // to the locals above and is valid only while they exist.
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint& rd) {
    ++previews;
    // The wait window is checked at the moment of the preview. Checking after the click would not
    // show whether it was freed before or after the preview.
    espera_no_preview = core::MensagemEsperaForm1 != nullptr;
    ultimo = rd.TextoPlano();
  };
  ui::testing::Click(m->RadioButtonDebitos);
  ui::testing::Click(m->RadioButtonTodosMov);
  ui::testing::Click(m->RadioButtonTipoMov);
  ui::testing::Click(m->RadioButtonTodosPag);
  ui::testing::Tick(m->CheckBoxTodosLanc);
  // A date that is no date: the converter's own error, nothing printed.
  m->MaskEdit1->SetText("31/02/2025");
  m->MaskEdit2->SetText("31/03/2025");
  ui::testing::Click(m->ButtonOk);
  // Fatal on failure, because the next lines read the first log entry.
  ASSERT_EQ(s.Log().size(), 1u);
  EXPECT_EQ(s.Log()[0].kind, "error");
  EXPECT_EQ(s.Log()[0].text, "\"31/02/2025\" não é uma data (dd/mm/aaaa) válida.");
  EXPECT_EQ(previews, 0);
  // The log starts empty for the three reports, so the count of wait texts at the end covers only
  // them.
  s.ClearLog();
  m->MaskEdit1->SetText("01/03/2025");
  for (ui::TRadioButton* r : {m->RadioButtonTipoMov, m->RadioButtonPorDia, m->RadioButtonSemanal}) {
    ui::testing::Click(r);
    // Set back to true before each report: if the hook never ran, the check after the click would
    // fail instead of passing on the previous report's value.
    espera_no_preview = true;
    ui::testing::Click(m->ButtonOk);
    EXPECT_FALSE(espera_no_preview) << r->Caption();
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    if (r == m->RadioButtonPorDia) {
      // The day report prints its own run's work rows only, and leaves none behind.
      EXPECT_NE(ultimo.find("ALUGUEL LOJA"), std::string::npos) << ultimo;
      EXPECT_EQ(ultimo.find("OUTRA ESTACAO"), std::string::npos) << ultimo;
      EXPECT_EQ(Column("SELECT NumLancamento FROM ContaCorrenteMovDia"), (std::vector<std::string>{"77"}));
    }
    if (r == m->RadioButtonSemanal) {
      // The weekly summary prints from the station's per-date totals and leaves no work rows.
      EXPECT_NE(ultimo.find("quarta-feira, 5 de mar"), std::string::npos) << ultimo;
      // The weekly summary uses two work tables, this one in the ledger database and SemanasPorMes
      // in the station's SQLite file; both must be empty after the run.
      EXPECT_EQ(Count("ContaCorrenteMovSem"), 0);
      db::Table& semanas = *MD_SQLite->Tabela("SemanasPorMes");
      semanas.Open();
      EXPECT_EQ(semanas.RecordCount(), 0);
      semanas.Close();
    }
  }
  EXPECT_EQ(previews, 3);
  // One wait window per report, and no message.
  EXPECT_EQ(s.Texts(), std::vector<std::string>(3, "Aguarde, realizando o processamento..."));
  ui::testing::CloseForm(m);
  delete m;
}

// What the user saw, kind and text, in order.
std::vector<std::string> Visto(const ui::testing::ScriptedDialogs& s) {
  std::vector<std::string> out;
  for (const auto& e : s.Log()) out.push_back(e.kind + ": " + e.text);
  return out;
}

// A failure before a report opens its print job (selecting the entries, filling the work
// tables) reaches the error box with the database's error; once the job is open it is
// abandoned with the report's own message.
TEST_F(ChartReportData, FailuresBeforeThePrintJobReachTheErrorBoxAndAfterItAbortTheJob) {
  ui::testing::ScriptedDialogs s;
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, Tipo) VALUES (1, '2.1', 'ALUGUEL', 'D')");
  Exec("INSERT INTO ContaCorrente (NumBanco, CodEmpresa, DataVencto, Debito, Credito, Pago, IdPC, Descricao) "
       "VALUES (5, 1, '2025-03-05', 10, 0, 'N', 1, 'ALUGUEL LOJA')");
  db::testing::TempFolder pasta("quinvo-falhas");
  std::unique_ptr<TMD_SQLite> trabalho(new TMD_SQLite(nullptr, (pasta.Path() / "trabalho.db3").string()));
  auto* m = new TContaCorrenteMenuImpPCForm1(nullptr);
  m->Show();
  // The same print component that the menu uses, kept at hand so that each run can check whether
  // its job was left open.
  report::TRDprint& rd = *CriaMD_Comum(nullptr)->RDprint1;
  int previews = 0;
  rd.Saida = [&](const report::TRDprint&) { ++previews; };
  ui::testing::Click(m->RadioButtonDebitos);
  ui::testing::Click(m->RadioButtonTodosMov);
  ui::testing::Click(m->RadioButtonTodosPag);
  ui::testing::Tick(m->CheckBoxTodosLanc);
  ui::testing::Type(m->MaskEdit1, "01032025");
  ui::testing::Type(m->MaskEdit2, "31032025");
  const std::string espera = "wait: Aguarde, realizando o processamento...";
  // Runs one report and returns only what that run showed. Whatever the outcome, it must leave the
  // print job closed, the wait window freed and both work tables empty, so leftovers are reported
  // against the report that caused them.
  auto roda = [&](ui::TRadioButton* relatorio) {
    s.ClearLog();
    ui::testing::Click(relatorio);
    ui::testing::Click(m->ButtonOk);
    EXPECT_FALSE(rd.Aberto()) << relatorio->Caption();
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr) << relatorio->Caption();
    EXPECT_EQ(Count("ContaCorrenteMovDia"), 0) << relatorio->Caption();
    EXPECT_EQ(Count("ContaCorrenteMovSem"), 0) << relatorio->Caption();
    return Visto(s);
  };
  // True when the last thing shown is an error box whose text is not the report's own message.
  // rfind with position 0 tests the start of the string. The database's wording is not compared,
  // only that it was not replaced.
  auto erro_do_banco = [](const std::vector<std::string>& visto) {
    return !visto.empty() && visto.back().rfind("error: ", 0) == 0 &&
           visto.back().find("Não foi possível gerar o relatório!") == std::string::npos;
  };
  {
    // The ledger's entries cannot be selected.
    Exec("ALTER TABLE ContaCorrente ALTER COLUMN IdPC TO IdPCFora");
    // Gives the column its name back when the block ends, even if the fatal check below leaves the
    // test early. Without that, the reports at the end could not select their entries.
    struct Volta {
      ~Volta() { Exec("ALTER TABLE ContaCorrente ALTER COLUMN IdPCFora TO IdPC"); }
    } volta;
    // By movement type the job is open, and the wait window shown, when a type's entries
    // are selected.
    EXPECT_EQ(roda(m->RadioButtonTipoMov),
              (std::vector<std::string>{espera, "message: Não foi possível gerar o relatório!"}));
    // By day the entries are gathered before the job opens, without the wait window.
    auto visto = roda(m->RadioButtonPorDia);
    // One line only: the error came without a wait window before it.
    EXPECT_EQ(visto.size(), 1u);
    EXPECT_TRUE(erro_do_banco(visto)) << ::testing::PrintToString(visto);
    // The weekly summary shows the wait window first and frees it.
    visto = roda(m->RadioButtonSemanal);
    // Fatal on failure, because the first entry is read next.
    ASSERT_EQ(visto.size(), 2u);
    EXPECT_EQ(visto[0], espera);
    EXPECT_TRUE(erro_do_banco(visto)) << ::testing::PrintToString(visto);
  }
  // The work tables refuse a row of this entry (the database's divide-by-zero).
  Exec("INSERT INTO ContaCorrente (NumLancamento, NumBanco, CodEmpresa, DataVencto, Debito, Credito, Pago, IdPC, "
       "Descricao) VALUES (987654, 5, 1, '2025-03-06', 5, 0, 'N', 1, 'RECUSADA')");
  for (const char* tabela : {"ContaCorrenteMovDia", "ContaCorrenteMovSem"}) {
    const bool dia = std::string(tabela) == "ContaCorrenteMovDia";
    // The trigger has to assign to a column that its table has, and the two work tables name their
    // amount differently.
    const std::string gatilho = std::string("recusa_") + tabela, coluna = dia ? "Valor" : "Debito";
    // For entry 987654 the divisor is 987654 - 987654 = 0 and the insert fails; for any other
    // number it is not zero. The other entry can thus be accepted in the same run, and roda still
    // expects the table to be empty afterwards.
    Exec("CREATE TRIGGER " + gatilho + " FOR " + tabela + " BEFORE INSERT AS BEGIN NEW." + coluna +
         " = NEW.NumLancamento / (NEW.NumLancamento - 987654); END");
    // Drops the trigger at the end of each pass, so the next table is tested on its own and the
    // final reports can fill both tables. It keeps its own copy of the trigger's name.
    struct Volta {
      std::string gatilho;
      ~Volta() { Exec("DROP TRIGGER " + gatilho); }
    } volta{gatilho};
    auto visto = roda(dia ? m->RadioButtonPorDia : m->RadioButtonSemanal);
    // By day the work table is filled before the wait window appears, so the error stands alone;
    // the weekly summary has already shown the window.
    EXPECT_EQ(visto.size(), dia ? 1u : 2u) << ::testing::PrintToString(visto);
    EXPECT_TRUE(erro_do_banco(visto)) << ::testing::PrintToString(visto);
  }
  Exec("DELETE FROM ContaCorrente WHERE NumLancamento = 987654");
  // roda looks only at the ledger database, so the station's table is checked here, after all the
  // failed runs.
  db::Table& semanas = *MD_SQLite->Tabela("SemanasPorMes");
  semanas.Open();
  EXPECT_EQ(semanas.RecordCount(), 0);
  semanas.Close();
  // None of the five failed runs may have reached the preview.
  EXPECT_EQ(previews, 0);
  // Restored, the three print.
  for (ui::TRadioButton* r : {m->RadioButtonTipoMov, m->RadioButtonPorDia, m->RadioButtonSemanal})
    EXPECT_EQ(roda(r), std::vector<std::string>{espera}) << r->Caption();
  // The exact logs above show one wait text per report and no error, and each report reached the
  // preview once. The earlier failures thus left nothing that blocks a later run.
  EXPECT_EQ(previews, 3);
  ui::testing::CloseForm(m);
  delete m;
}

}  // namespace
}  // namespace quinvo::finance
