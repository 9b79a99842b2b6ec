#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>

#include "core/data/md.h"
#include "core/forms/periodo_form.h"
#include "core/tabledata/table_modules.h"
#include "core/forms/theme.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/clients/forms/inf_comerciais_form.h"
#include "registries/testing/pick_list_probe.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct CommercialInfoTest : testing::RegistryTest<CommercialInfoTest> {
  static tabledata::BancoTeste* Create() {
    // The client form opened by one test reads every companion table.
    return new tabledata::BancoTeste({"CadClientes", "CadClientesInfCom", "CadClientesStatus", "CadClientesDtCad",
                                      "CadClientesHistorico", "CtrlFaturamento", "ContaCorrente", "CadClientesCB",
                                      "CadClientesVale", "CadClientesLemb", "CadClientesContatosExt",
                                      "CadTransportadora", "CadVendedores", "CadCodPlanoContas", "CadClientesPC"});
  }
  static std::vector<std::string> Tables() {
    return {"CadClientes", "CadClientesInfCom", "CadClientesStatus", "CadClientesDtCad", "CadClientesHistorico",
            "CtrlFaturamento", "ContaCorrente"};
  }
  void Parcela(int venda, const std::string& fat, const std::string& emissao, const std::string& vencto,
               double valor, const std::string& pago) {
    Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, NumeroFat, Emissao, VencimentoFat, ValorFat, Pago) "
         "VALUES (" + std::to_string(venda) + ", 7, '" + fat + "', '" + emissao + "', '" + vencto + "', " +
         std::to_string(valor) + ", " + (pago.empty() ? std::string("NULL") : "'" + pago + "'") + ")");
  }
  std::vector<std::string> audit_;
};

TEST_F(CommercialInfoTest, ListsThePeriodsInstalmentsTotalsThemAndCopiesPaymentsToTheCurrentAccount) {
  Parcela(1, "1/1", "2024-12-20", "2025-01-10", 10, "N");   // issued before the period
  Parcela(2, "2/1", "2025-01-05", "2025-02-10", 20, "N");   // due after it
  Parcela(3, "3/1", "2025-01-02", "2025-01-15", 100, "S");  // paid, no amount typed
  Parcela(4, "4/1", "2025-01-03", "2025-01-20", 50, "");    // open
  Parcela(5, "5/1", "2025-01-04", "2025-01-25", 30, "N");
  Exec("UPDATE CtrlFaturamento SET DataPagto = '2025-01-26' WHERE NumeroFat = '5/1'");  // a date, no amount
  Exec("INSERT INTO ContaCorrente (NumLancamento, NumDocumento, Credito, Pago) VALUES (1, '3/1', 100, 'N')");
  ScriptedDialogs dialogs;
  auto* d = new TCadClientesInfComerciaisForm1(nullptr, Conn(), 7, "ANA", QDate(2025, 1, 1), QDate(2025, 1, 31),
                                               [this](const std::string& op) { audit_.push_back(op); });
  d->Show();
  ASSERT_EQ(d->DBGrid1->RowCount(), 4);
  EXPECT_EQ(d->DBGrid1->Cells(1, 1), "3/1");
  EXPECT_EQ(d->DBGrid1->Cells(0, 1), "02/01/2025");
  EXPECT_EQ(d->DBGrid1->Cells(3, 3), "30,00");
  EXPECT_EQ(d->Label1->Caption(), "Total Recebido: R$ 100,00");
  EXPECT_EQ(d->Label2->Caption(), "Total à Receber: R$ 80,00");
  // Paid rows in pastel green, open ones (an empty Pago too) in pastel red,
  // every cell on the theme's background.
  auto cor = [&](int row, int col) { return ui::FromQColor(d->DBGrid1->Table()->item(row, col)->foreground().color()); };
  const ui::TColor verde = core::AjustaCorTemaPastel(static_cast<ui::TColor>(0x8000));
  const ui::TColor vermelho = core::AjustaCorTemaPastel(static_cast<ui::TColor>(255));
  ASSERT_NE(verde, vermelho);
  for (int col = 0; col < 8; ++col) {
    EXPECT_EQ(cor(1, col), verde) << col;
    EXPECT_EQ(cor(2, col), vermelho) << col;
  }
  EXPECT_EQ(ui::FromQColor(d->DBGrid1->Table()->item(3, 7)->background().color()),
            core::AjustaCorTema(static_cast<ui::TColor>(16382190)));

  // The row indicator stands beside the rows: an arrow on the current row.
  QTableWidget* t = d->DBGrid1->Table();
  EXPECT_FALSE(t->verticalHeader()->isHidden());
  // Titles in a header whose columns the user can resize.
  ASSERT_FALSE(t->horizontalHeader()->isHidden());
  EXPECT_EQ(t->horizontalHeaderItem(7)->text().toStdString(), "Histórico");
  EXPECT_EQ(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  auto indicador = [&](int row) { return t->verticalHeaderItem(row) ? t->verticalHeaderItem(row)->text().toStdString() : ""; };
  // A cell as the grid's editor hands it over, and a click on another row.
  auto digita = [&](int row, int col, const std::string& texto) {
    t->setCurrentCell(row, col);
    t->item(row, col)->setText(QString::fromStdString(texto));
  };
  auto vai = [&](int row) { t->setCurrentCell(row, 0); };
  auto erros = [&] { return dialogs.Texts("error").size(); };
  vai(1);
  EXPECT_EQ(indicador(1), "\u25B6");
  EXPECT_EQ(indicador(2), "");

  // A text that is no date is refused at once; the cell shows the row again.
  digita(1, 5, "31/02/2025");
  EXPECT_EQ(erros(), 1u);
  EXPECT_EQ(d->DBGrid1->Cells(5, 1), "");
  // The row's edits are held while the user stays on it...
  digita(1, 5, "16/01/2025");
  digita(1, 6, "95,5");
  digita(1, 7, "PAGO ATRASADO");
  EXPECT_EQ(d->DBGrid1->Cells(7, 1), "PAGO ATRASADO");
  EXPECT_EQ(indicador(1), "I");
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '3/1' AND DataPagto IS NULL AND ValorPagto IS NULL AND "
                                     "Historico IS NULL"), 1);
  // ...and stored together when it is left.
  vai(2);
  EXPECT_EQ(erros(), 1u);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '3/1' AND DataPagto = '2025-01-16' AND ValorPagto = 95.5 AND "
                                     "Historico = 'PAGO ATRASADO'"), 1);
  EXPECT_EQ(indicador(1), "");
  EXPECT_EQ(indicador(2), "\u25B6");
  // "Pago" holds one character: leaving the row is the database's refusal,
  // shown by the error box; none of the row's edits is stored and the row
  // shows again as stored.
  digita(2, 6, "50");
  digita(2, 4, "SIM");
  vai(3);
  EXPECT_EQ(erros(), 2u);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '4/1' AND Pago IS NULL AND ValorPagto IS NULL"), 1);
  EXPECT_EQ(d->DBGrid1->Cells(4, 2), "");
  EXPECT_EQ(d->DBGrid1->Cells(6, 2), "");
  EXPECT_EQ(indicador(3), "\u25B6");
  // The history cell offers its pick list; a choice is held as typed text is.
  EXPECT_EQ(testing::ItensDaLista(t, 7),
            (std::vector<std::string>{"PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO", "NÃO PAGO", "PROTESTADO",
                                      "AGUARDANDO"}));
  vai(1);
  testing::EscolheNaCelula(t, 1, 7, "PROTESTADO");
  ui::testing::Drain();
  vai(2);
  EXPECT_EQ(Value("SELECT Historico FROM CtrlFaturamento WHERE NumeroFat = '3/1'"), "PROTESTADO");
  // A paid row turns green as it is typed; the totals stay those of the
  // list as opened.
  digita(2, 4, "S");
  digita(2, 5, "21/01/2025");
  digita(2, 6, "50");
  EXPECT_EQ(cor(2, 0), verde);
  EXPECT_EQ(d->Label1->Caption(), "Total Recebido: R$ 100,00");
  EXPECT_EQ(d->Label2->Caption(), "Total à Receber: R$ 80,00");
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(d, (Output().parent_path() / "screens" / "CadClientesInfComerciaisForm1.png").string()));

  // "Gravar" stores the row being edited first, then copies the payments.
  Click(d->SpeedButton1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '4/1' AND Pago = 'S' AND DataPagto = '2025-01-21' AND "
                                     "ValorPagto = 50"), 1);
  EXPECT_EQ(Count("ContaCorrente", "NumDocumento = '3/1' AND Pago = 'S' AND DataVencto = '2025-01-16'"), 1);
  EXPECT_EQ(Value("SELECT Credito FROM ContaCorrente"), "95,5");
  // Both paid rows audited, also the one without a current-account entry;
  // the row with a date but no amount is passed over.
  EXPECT_EQ(audit_, (std::vector<std::string>{"ALTEROU - INFORMAÇÕES COMERCIAIS ANA - FAT Nº 3/1",
                                              "ALTEROU - INFORMAÇÕES COMERCIAIS ANA - FAT Nº 4/1"}));
  EXPECT_EQ(Count("ContaCorrente"), 1);
  ui::testing::Drain();
}

// Keys typed into a cell reach it in upper case, accents too; a date the
// program's converter cannot read is its own error; closing leaves the
// registry's scratch queries closed.
TEST_F(CommercialInfoTest, TypedKeysAreUpperCasedAndClosingClosesTheScratchQueries) {
  Parcela(3, "3/1", "2025-01-02", "2025-01-15", 100, "N");
  ScriptedDialogs dialogs;
  // The client lookup leaves its result in the scratch query.
  db::Query& scratch = *MD->ZQuery1;
  scratch.SQL = "SELECT NumeroFat FROM CtrlFaturamento";
  scratch.Open();
  MD_Tb->ZQyContaCorrente->SQL = "SELECT * FROM ContaCorrente";
  MD_Tb->ZQyContaCorrente->Open();
  auto* d = new TCadClientesInfComerciaisForm1(nullptr, Conn(), 7, "ANA", QDate(2025, 1, 1), QDate(2025, 1, 31),
                                               [](const std::string&) {});
  d->Show();
  QTableWidget* t = d->DBGrid1->Table();
  auto digita = [&](int col, const std::string& texto) {
    t->setCurrentCell(1, col);
    t->editItem(t->item(1, col));
    ui::testing::Type(d->DBGrid1, texto + "\r");
    ui::testing::Drain();
  };
  digita(7, "não pago à vista");
  EXPECT_EQ(d->DBGrid1->Cells(7, 1), "NÃO PAGO À VISTA");
  digita(5, "5/1/2025");  // the converter's day and month of one digit
  EXPECT_EQ(d->DBGrid1->Cells(5, 1), "05/01/2025");
  EXPECT_TRUE(dialogs.Texts("error").empty());
  digita(5, "5/13/2025");
  ASSERT_EQ(dialogs.Texts("error").size(), 1u);
  EXPECT_EQ(dialogs.Texts("error")[0], "\"5/13/2025\" não é uma data (dd/mm/aaaa) válida.");
  EXPECT_EQ(d->DBGrid1->Cells(5, 1), "05/01/2025");
  t->setCurrentCell(0, 0);
  Click(d->SpeedButton1);
  ui::testing::Drain();
  EXPECT_EQ(Value("SELECT Historico FROM CtrlFaturamento WHERE NumeroFat = '3/1'"), "NÃO PAGO À VISTA");
  EXPECT_FALSE(scratch.Active());
  EXPECT_EQ(scratch.SQL.Count(), 0);
  EXPECT_FALSE(MD_Tb->ZQyContaCorrente->Active());
}

TEST_F(CommercialInfoTest, DetailsAsksForThePeriodAndRefusesAnImpossibleDate) {
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (7, 'ANA')");
  Parcela(3, "3/1", "2025-01-02", "2025-01-15", 100, "S");
  ScriptedDialogs dialogs;
  auto* f = new TCadClientesForm1(nullptr, &Conn(), [](const std::string&) {});
  f->Show();
  auto periodo = [&](const std::string& inicio, const std::string& fim) {
    dialogs.Modal<core::TPeriodoForm1>([inicio, fim](core::TPeriodoForm1& p) {
      p.MaskEdit1->SetText(inicio);
      p.MaskEdit2->SetText(fim);
      p.SetModalResult(ui::mrOk);
    });
  };
  periodo("31/02/2024", "31/01/2025");
  Click(f->SpeedButton9);
  EXPECT_TRUE(dialogs.Shown("Data início inválida! Verifique e tente novamente."));
  EXPECT_EQ(core::PeriodoForm1, nullptr);
  periodo("01/01/2025", "31/01/2025");
  dialogs.Modal<TCadClientesInfComerciaisForm1>([](TCadClientesInfComerciaisForm1& d) {
    EXPECT_EQ(d.DBGrid1->Cells(1, 1), "3/1");
    d.SetModalResult(ui::mrCancel);
  });
  Click(f->SpeedButton9);
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
