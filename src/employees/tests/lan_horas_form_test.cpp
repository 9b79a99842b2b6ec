/*
 * Drives the hours entry form of an employee by filling its boxes and clicking its buttons, and
 * checks what is shown, stored and printed. A form test opens the form through the employee
 * register, queues a ScriptedDialogs handler for the dialogs that the next click will open, and
 * then clicks. Handlers therefore have to be queued before the click, in the order in which the
 * dialogs appear. The sheet tests skip the form: they store days through Lanca or fill the sheet
 * structures by hand, then check totals, logo placement, page headings and PDF text.
 */
#include "employees/forms/lan_horas_form.h"

#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include "core/forms/periodo_form.h"
#include "core/sqlite/md_sqlite.h"
#include "employees/data/hours_store.h"
#include "employees/forms/cad_funcionarios_form.h"
#include "employees/forms/time_sheets.h"
#include "employees/tests/employee_fixture.h"
#include "platform/db/error.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::employees {
namespace {

using testing::FuncionariosTest;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

// Starts from employee 12 of company 1, scheduled from 08:00 to 17:00 with lunch from 12:00 to
// 13:00, which makes 8 hours, and with Extra at 20, from which overtime is priced. The base SetUp
// has to run first, since the statements after it use its connection.
struct HoursFormTest : FuncionariosTest {
  void SetUp() override {
    FuncionariosTest::SetUp();
    Funcionario(12, 1, "ANA");
    Exec("UPDATE CadFuncionarios SET HorarioEntradaDi1 = '08:00', HorarioSaidaDi1 = '17:00', SaidaAlmocoDi1 = '12:00', "
         "RetornoAlmocoDi1 = '13:00', Extra = 20 WHERE CodFuncionario = 12");
    // The position gives each code its meaning: 7102 at index 4 is the unjustified delay, 1802 at
    // index 5 overtime and 0001 at index 6 normal work. The tests look for these values in
    // CodEvento.
    GravaEventos(Conn(), {"7001", "7004", "7005", "7006", "7102", "1802", "0001"});
  }
  // Held by the fixture so that the register, and the hours form found in it, are still there
  // after Abre returns.
  std::unique_ptr<TCadFuncionarios1Form1> registro;
  TCadFuncionariosLanHorasForm1* Abre() {
    registro = std::make_unique<TCadFuncionarios1Form1>(nullptr, &Conn());
    registro->Show();
    registro->AbreAba(7);
    return registro->Find<TCadFuncionariosLanHorasForm1>("CadFuncionariosLanHorasForm1");
  }
  // The arguments follow the course of the day: entry, lunch start, lunch end, exit. The exit box
  // is MaskEdit3, so the boxes are filled in the order 2, 4, 5, 3. ClassificaDia and CalculaDia
  // are called by hand because this helper moves no focus, and for a user it is leaving a box that
  // sets off the date check and the calculation.
  void Dia(TCadFuncionariosLanHorasForm1* f, const char* dia, const char* e, const char* sa, const char* ra,
           const char* s) {
    f->MaskEdit1->SetText(dia);
    f->ClassificaDia();
    f->MaskEdit2->SetText(e);
    f->MaskEdit4->SetText(sa);
    f->MaskEdit5->SetText(ra);
    f->MaskEdit3->SetText(s);
    f->CalculaDia();
  }
};

TEST_F(HoursFormTest, ALateDayIsJustifiedStoredAsDelayAndCannotBeEnteredTwice) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  // From 08:30 to 17:00 less an hour of lunch is 7 h 30 min, half an hour short of the scheduled 8
  // hours.
  Dia(f, "05/03/2025", "08:30", "12:00", "13:00", "17:00");
  EXPECT_EQ(f->Label10->Caption(), "Esta data cai(u) num DIA de SEMANA");
  EXPECT_EQ(f->Label11->Caption(), "Total de Horas em Atraso: 00:30");
  EXPECT_EQ(f->Memo1->Lines()[0], "Total de 07:30 horas de trabalho");
  // Closing without a choice is refused; then "Atraso Injustificado".
  dialogs.Modal<TCadFuncionariosJustificativaAtrasoForm1>([](TCadFuncionariosJustificativaAtrasoForm1& d) {
    EXPECT_TRUE(ui::testing::Grab(&d, (Telas() / "CadFuncionariosJustificativaAtrasoForm1.png").string()));
    // With nothing chosen this first Close is refused and the dialog stays open, so the same
    // handler can go on to choose an option and close it again.
    d.Close();
    EXPECT_FALSE(d.CloseModal());
    d.Opcoes[1]->SetChecked(true);
    d.Close();
  });
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("É necessário selecionar uma justificativa!"));
  // Joining the columns checks the stored row in one comparison, with trim dropping any padding
  // blanks. In SQL a null makes the whole joined text null, so a column left unset would fail here
  // too.
  EXPECT_EQ(Value("SELECT HorasTrabalhada || '|' || TotalAtrasos || '|' || HorasExtra || '|' || trim(CodEvento) || '|' "
                  "|| trim(Tipo) || '|' || Exportado FROM CadFuncionariosLancHoras"),
            "07:30:00.0000|00:30:00.0000|00:00:00.0000|7102|Atraso|N");
  EXPECT_FALSE(f->ZQyCadFuncionariosLancHoras->IsEmpty());

  // This time the hours match the schedule exactly, so the entry can only be refused for its date.
  Dia(f, "05/03/2025", "08:00", "12:00", "13:00", "17:00");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("Já existe um lançamento feito para este funcionário nesta data!"));
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 1);
  // The database holds one entry per employee, company and day as well.
  EXPECT_THROW(Exec("INSERT INTO CadFuncionariosLancHoras (CodFuncionario, CodEmpresa, DiaTrabalho) VALUES (12, 1, "
                    "'2025-03-05')"),
               db::DbError);
  std::filesystem::path tela = Telas() / "CadFuncionariosLanHorasForm1.png";
  EXPECT_TRUE(ui::testing::Grab(f, tela.string()));

  Click(f->SpeedButton1);
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 0);
  Click(f->SpeedButton1);  // an empty list: nothing
}

// The tick changes what is stored, not what was worked: the delay goes from 00:30 to 00:00 while
// the worked time stays 07:30. The code is then 0001 instead of a delay code. ExpectAllUsed proves
// that the justification dialog did open, since its handler would otherwise be left over.
TEST_F(HoursFormTest, ATickedLateDayStoresNoDelayButStillAsksTheJustificationThenIsNormalWork) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  Dia(f, "05/03/2025", "08:30", "12:00", "13:00", "17:00");
  ASSERT_TRUE(f->CheckBox1->Visible());
  f->CheckBox1->SetChecked(true);
  dialogs.Modal<TCadFuncionariosJustificativaAtrasoForm1>([](TCadFuncionariosJustificativaAtrasoForm1& d) {
    d.Opcoes[0]->SetChecked(true);
    d.Close();
  });
  Click(f->BitBtn1);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(Value("SELECT HorasTrabalhada || '|' || TotalAtrasos || '|' || trim(CodEvento) || '|' || trim(Tipo) "
                  "FROM CadFuncionariosLancHoras"),
            "07:30:00.0000|00:00:00.0000|0001|Trabalho Normal");
}

TEST_F(HoursFormTest, TheAbsenceDialogOffersItsThreeKindsWithNoneChosen) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  // The dialog is built and shown directly instead of by entering an absent day, so this covers
  // the dialog itself and not what the form does with the choice.
  TCadFuncionariosJustificativaForm1 dlg(f);
  dialogs.Modal<TCadFuncionariosJustificativaForm1>([](TCadFuncionariosJustificativaForm1& d) {
    ASSERT_EQ(d.Opcoes.size(), 3u);
    EXPECT_EQ(d.Opcoes[2]->Caption(), "Falta Injustificada");
    // Escolha gives -1 as long as no option is ticked.
    EXPECT_EQ(d.Escolha(), -1);
    // The absence must be justified: the dialog offers no close box.
    ASSERT_NE(d.PanelClose, nullptr);
    EXPECT_FALSE(d.PanelClose->Visible());
    EXPECT_TRUE(ui::testing::Grab(&d, (Telas() / "CadFuncionariosJustificativaForm1.png").string()));
    d.Opcoes[2]->SetChecked(true);
    d.Close();
  });
  dlg.ShowModal();
  dialogs.ExpectAllUsed();
}

TEST_F(HoursFormTest, ASaturdayWithoutScheduleIsAllOvertime) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  // An entry needs all its times, so a break of no length, 10:00 to 10:00, stands in for lunch.
  // The day then has 4 worked hours, all of them overtime because no schedule is set against them.
  Dia(f, "08/03/2025", "08:00", "10:00", "10:00", "12:00");
  EXPECT_EQ(f->Label10->Caption(), "Esta data cai(u) num SÁBADO");
  Click(f->BitBtn1);
  // The coalesce matters because an overtime day has no text for its kind, and a null Tipo would
  // turn the whole joined text into null.
  EXPECT_EQ(Value("SELECT HorasExtra || '|' || trim(CodEvento) || '|' || coalesce(Tipo, '') FROM CadFuncionariosLancHoras"),
            "04:00:00.0000|1802|");
}

TEST_F(HoursFormTest, TheVoucherBalanceRefusesAZeroDayAndDebitsNoFareAboveIt) {
  // A total of zero with debiting switched on blocks the entry altogether. A total above zero but
  // below the fare, tried next, stores the day and refuses only the debit.
  GravaTotalPago(Conn(), 12, 1, true, "0");
  InsereDetalhe(Conn(), "CadFuncionariosValorTransp", 12, 1,
                {{"Linha", TipoCampo::Texto, "L1", ""}, {"Valor", TipoCampo::Numero, "12,00", ""}});
  ScriptedDialogs dialogs;
  auto* f = Abre();
  Dia(f, "05/03/2025", "08:00", "12:00", "13:00", "17:00");
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown(
      "Não será possível lançar as horas para este funcionário. O total pago de vale transporte esta zerado!"));
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 0);

  GravaTotalPago(Conn(), 12, 1, true, "10,00");
  dialogs.Modal<TCadFuncionariosLancTarifasForm1>([](TCadFuncionariosLancTarifasForm1& d) {
    // Item 0 is the only fare inserted, 12,00. It is more than the 10,00 available here; in the
    // next round 30,00 less 12,00 leaves 18,00.
    d.DBLookupComboBox1->SetItemIndex(0);
    EXPECT_TRUE(ui::testing::Grab(&d, (Telas() / "CadFuncionariosLancTarifasForm1.png").string()));
    d.Close();
  });
  // The refused entry left its boxes filled, so a second click enters the same day without another
  // call to Dia.
  Click(f->BitBtn1);
  EXPECT_TRUE(dialogs.Shown("O valor selecionado é maior que o valor disponível para o funcionário!"));
  // The day stays stored, the balance untouched and the boxes as typed.
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 1);
  EXPECT_DOUBLE_EQ(LeTotalPago(Conn(), 12, 1)->total, 10.0);
  EXPECT_EQ(f->MaskEdit2->Text(), "08:00");

  GravaTotalPago(Conn(), 12, 1, true, "30,00");
  Dia(f, "06/03/2025", "08:00", "12:00", "13:00", "17:00");
  dialogs.Modal<TCadFuncionariosLancTarifasForm1>([](TCadFuncionariosLancTarifasForm1& d) {
    d.DBLookupComboBox1->SetItemIndex(0);
    d.Close();
  });
  Click(f->BitBtn1);
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 2);
  EXPECT_DOUBLE_EQ(LeTotalPago(Conn(), 12, 1)->total, 18.0);

  // The fare box takes no typed value: what it shows is what is debited.
  Dia(f, "07/03/2025", "08:00", "12:00", "13:00", "17:00");
  std::string mostrada;
  dialogs.Modal<TCadFuncionariosLancTarifasForm1>([&mostrada](TCadFuncionariosLancTarifasForm1& d) {
    // The typed "3,00" must not get into the box. Closing then debits nothing, so the third day is
    // stored and the balance stays at 18,00.
    ui::testing::Type(d.DBLookupComboBox1, "3,00");
    mostrada = d.DBLookupComboBox1->Text();
    d.Close();
  });
  Click(f->BitBtn1);
  EXPECT_EQ(mostrada, "");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 3);
  EXPECT_DOUBLE_EQ(LeTotalPago(Conn(), 12, 1)->total, 18.0);
}

// Stores a day straight through GravaLancamento, with fixed times from 8 to 17 and totals chosen
// by the caller, which need not agree with those times. Totals are kept in seconds: 8:35 becomes
// 515 minutes and then 30900 seconds. The function returns void, as the ASSERT macros of
// GoogleTest require, and a failed ASSERT leaves only this function, not the test that called it.
void Lanca(db::Connection& c, int cod, const Date& dia, Time extra, Time atraso, Time total) {
  DiaLancado d;
  d.dia = dia;
  d.horas = {Time{8, 0}, Time{17, 0}, Time{12, 0}, Time{13, 0}};
  d.calculo.trabalhado = (total.hour * 60 + total.minute) * 60;
  d.decisao.horas_extra = (extra.hour * 60 + extra.minute) * 60;
  d.decisao.total_atrasos = (atraso.hour * 60 + atraso.minute) * 60;
  ASSERT_EQ(GravaLancamento(c, cod, 1, d, std::nullopt), ResultadoLancamento::Gravado);
}

TEST_F(HoursFormTest, TheEmployeeSheetSumsHoursAndMinutesAndPricesTheOvertime) {
  Lanca(Conn(), 12, Date{2025, 3, 3}, Time{3, 0}, Time{0, 0}, Time{8, 0});
  Lanca(Conn(), 12, Date{2025, 3, 4}, Time{2, 7}, Time{0, 40}, Time{8, 35});
  // This day lies outside March, so its 9 hours must not reach the sheet. What remains is 3:00 +
  // 2:07 = 5h07min of overtime and 8:00 + 8:35 = 16h35min worked.
  Lanca(Conn(), 12, Date{2025, 4, 1}, Time{9, 0}, Time{0, 0}, Time{8, 0});
  FolhaFuncionario f = MontaFolha(Conn(), 12, 1, Date{2025, 3, 1}, Date{2025, 3, 31});
  EXPECT_EQ(f.linhas.size(), 2u);
  EXPECT_EQ(f.extras.Texto(), "5h07min");
  EXPECT_EQ(f.trabalhadas.Texto(), "16h35min");
  // The price takes the hours and minutes as one number: 20 × 5.07 = 101.40. Counting the 7
  // minutes as a fraction of an hour would give about 102.33.
  EXPECT_NEAR(f.valor_extra, 101.40, 1e-9);
  FolhaFuncionario vazia = MontaFolha(Conn(), 12, 1, Date{2025, 5, 1}, Date{2025, 5, 31});
  EXPECT_EQ(vazia.extras.Texto(), "0h00min");
  EXPECT_EQ(vazia.valor_extra, 0);

  TextoEmpresa = "1|EMPRESA TESTE LTDA|TESTE|11.222.333/0001-81|123|||SP||CAMPINAS||RUA A|10||CENTRO|13000000|19|33334444";
  const std::string pdf = (Saida("PDF") / "lancamento-horas.pdf").string();
  report::WritePdfFile(TRelatLancHorasForm1::Documento(f, TextoEmpresa), pdf);
  const std::string pdf_vazio = (Saida("PDF") / "lancamento-horas-vazio.pdf").string();
  report::WritePdfFile(TRelatLancHorasForm1::Documento(vazia, TextoEmpresa), pdf_vazio);
  // TextoEmpresa is not local to this test, so it is emptied as soon as both PDFs are written;
  // otherwise its value would remain for whatever runs next.
  TextoEmpresa.clear();
  const std::string texto = report::testing::PdfText(pdf);
  for (const char* t : {"Lançamento de Horas do funcionário ANA do período de: 01/03/2025 até 31/03/2025",
                        "Total de Horas Extra: 5h07min", "Total de Horas no Mês: 16h35min",
                        "Valor Total de Extra: R$ 101,40", "EMPRESA TESTE LTDA", "04/03/2025"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;

  // A period without entries still prints the column headings over its zero totals.
  const std::string texto_vazio = report::testing::PdfText(pdf_vazio);
  for (const char* t : {"Data Lanç.", "Hora Entrada", "Hora Saída", "Saída Almoço", "Ret. Almoço", "Total Atr.",
                        "Total Extras", "Total de Horas Extra: 0h00min", "Valor Total de Extra: R$ 0,00"})
    EXPECT_NE(texto_vazio.find(t), std::string::npos) << t;
}

TEST_F(HoursFormTest, TheSheetShowsTheConfiguredLogoInItsBoxOrTheExpandedOne) {
  const std::filesystem::path arquivo = std::filesystem::absolute(Saida("PDF") / "logo-folha.png");
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::red);
  // The picture has to exist on disk before the layouts are built. If saving it failed, the result
  // would look like the last case, where a path without a file gives no image.
  ASSERT_TRUE(img.save(QString::fromStdString(arquivo.string())));
  // Collects the rectangles of the image operations on all pages. get_if returns null for the
  // other kinds of operation, so text and the like are skipped.
  auto logos = [](const std::string& empresa) {
    std::vector<report::RectMm> out;
    for (const auto& pg : TRelatLancHorasForm1::Documento(FolhaFuncionario{}, empresa).pages)
      for (const auto& op : pg.ops)
        if (auto* i = std::get_if<report::ImageOp>(&op)) out.push_back(i->rect);
    return out;
  };
  // Builds a company text of 51 fields separated by "|". Fields count from 1 and the first two are
  // already in the starting string, so n is the real field number: 25 holds the logo path and 51
  // the "Sim" or "Não" for the expanded box.
  auto empresa = [&](const std::string& logo, const std::string& expandir) {
    std::string s = "1|EMPRESA";
    for (int n = 3; n <= 51; ++n) s += "|" + (n == 25 ? logo : n == 51 ? expandir : std::string());
    return s;
  };
  // Converts layout units to millimetres, about 0.2116 mm each. The normal box starts at 10 + 20 ×
  // u, about 14.23 mm, and is about 41.05 mm wide; the expanded one starts at about 51.05 mm and
  // is about 69.82 mm wide.
  const double u = 190.0 / 898;
  auto normal = logos(empresa(arquivo.string(), "Não"));
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_NEAR(normal[0].x, 10 + 20 * u, 0.01);
  EXPECT_NEAR(normal[0].w, 194 * u, 0.01);
  auto largo = logos(empresa(arquivo.string(), "Sim"));
  ASSERT_EQ(largo.size(), 1u);
  EXPECT_NEAR(largo[0].x, 10 + 194 * u, 0.01);
  EXPECT_NEAR(largo[0].w, 330 * u, 0.01);
  // A path that names no file must leave the image out completely instead of failing or drawing an
  // empty box.
  EXPECT_TRUE(logos(empresa((Saida("PDF") / "sem-logo.png").string(), "Não")).empty());
}

TEST_F(HoursFormTest, TheCompanyReportListsEveryEmployeeAndSumsTheGrandTotals) {
  Funcionario(13, 1, "BIA");
  Funcionario(14, 1, "CAIO");
  // Employees 12 and 13 get 1 h 50 min of overtime each, which is 2 h 100 min and so 3,40 in the
  // grand total. Employee 14 has no entry but still gets a line, with zero totals. The last
  // employee's name, kept in ultimo, appears in the printed title.
  Lanca(Conn(), 12, Date{2025, 3, 3}, Time{1, 50}, Time{0, 0}, Time{9, 50});
  Lanca(Conn(), 13, Date{2025, 3, 3}, Time{1, 50}, Time{0, 0}, Time{9, 50});
  FolhaEmpresa f = MontaFolhaEmpresa(Conn(), 1, Date{2025, 3, 1}, Date{2025, 3, 31});
  ASSERT_EQ(f.linhas.size(), 3u);
  EXPECT_EQ(f.linhas[2].extras.Texto(), "0h00min");
  EXPECT_EQ(f.extras.Virgula(), "3,40");
  EXPECT_EQ(f.ultimo, "CAIO");
  const std::string pdf = (Saida("PDF") / "lancamento-funcionarios.pdf").string();
  report::WritePdfFile(TRelatLancFuncForm1::Documento(f), pdf);
  const std::string texto = report::testing::PdfText(pdf);
  for (const char* t : {"Lanç. Horas de funcionários CAIO do período de: 01/03/2025 até 31/03/2025",
                        "Total de Horas Extra: 3,40", "BIA", "1h50min"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
}

// Closing the hours entry leaves the all-employees work table empty, even
// when a report that was cut short left rows there.
TEST_F(HoursFormTest, ClosingTheFormEmptiesTheAllEmployeesWorkTable) {
  ScriptedDialogs dialogs;
  // Declared before trabalho, so it is destroyed after it: the database object is gone before its
  // folder is removed.
  db::testing::TempFolder pasta("quinvo-lanhoras");
  auto trabalho = std::make_unique<TMD_SQLite>(nullptr, (pasta.Path() / "trabalho.db3").string());
  // Constructing the object has to set the global MD_SQLite, through which other code can reach
  // the same work database.
  ASSERT_EQ(MD_SQLite, trabalho.get());
  db::Connection& c = *trabalho->FDConnection1;
  c.ExecuteDirect(
      "INSERT INTO RelatFunc (CodFuncionario, Funcionario, TotalAtraso, HoraExtra, TotalHoras) "
      "VALUES ('12', 'ANA', '0h00min', '1h50min', '9h50min')");
  const auto linhas = [&c] {
    auto st = c.Prepare("SELECT COUNT(*) FROM RelatFunc");
    st->Execute();
    std::vector<db::Value> r;
    EXPECT_TRUE(st->Fetch(r));
    return r.at(0).ToInt64();
  };
  ASSERT_EQ(linhas(), 1);
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  f->Close();
  EXPECT_EQ(linhas(), 0);
  // The register belongs to the fixture and would outlive this test's local work database.
  // Releasing it here makes sure its forms are gone before trabalho is destroyed.
  registro.reset();
}

TEST_F(HoursFormTest, PrintAsksTheKindAndThePeriodAndRefusesABadDate) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  std::vector<report::Document> docs;
  // One click opens two dialogs in turn, the choice of report and then the period, so two handlers
  // are queued. 31/02/2025 does not exist, so the printing ends with the message and no preview
  // handler is queued for this round.
  dialogs.Modal<TMenuImpressaoLancHorasForm1>([](TMenuImpressaoLancHorasForm1& m) {
    m.RadioButton1->SetChecked(true);
    EXPECT_TRUE(ui::testing::Grab(&m, (Telas() / "MenuImpressaoLancHorasForm1.png").string()));
    m.Close();
  });
  dialogs.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("31/02/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("Data início inválida! Verifique e tente novamente."));
  EXPECT_TRUE(docs.empty());
  dialogs.Modal<TMenuImpressaoLancHorasForm1>([](TMenuImpressaoLancHorasForm1& m) {
    m.RadioButton2->SetChecked(true);
    m.Close();
  });
  dialogs.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  // The report of every employee opens in its preview.
  dialogs.Modal<report::TPreviewForm>([&docs](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relatório de Funcionário por Empresa");
    docs.push_back(p.Doc());
    p.Close();
  });
  Click(f->SpeedButton2);
  EXPECT_EQ(docs.size(), 1u);
  dialogs.ExpectAllUsed();
}

// The last box shown was the application's error box with the converter's
// text naming what it could not read (the text typed or the column).
void EsperaCaixaDeErro(const ScriptedDialogs& dialogs, const std::string& trecho) {
  // Reading back() from an empty log would be undefined, so the check stops here. Only the last
  // entry is looked at, which is why callers clear the log before repeating a step that could
  // leave the same text.
  ASSERT_FALSE(dialogs.Log().empty());
  const auto& e = dialogs.Log().back();
  EXPECT_EQ(e.kind, "error") << e.text;
  EXPECT_EQ(e.title, ui::Application->Title());
  EXPECT_NE(e.text.find(trecho), std::string::npos) << e.text;
}

TEST_F(HoursFormTest, AMissingFieldOrATextThatIsNoDateOrTimeStopsWithItsOwnMessage) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  // A time left empty: the message alone, nothing stored.
  Dia(f, "05/03/2025", "08:00", "12:00", "13:00", "");
  Click(f->BitBtn1);
  EXPECT_EQ(dialogs.LastText(), "É necessário preencher todos os campos!");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 0);

  // Leaving a day that is no date: the conversion error in the application's
  // box, and the kind of the day shown before stays.
  ASSERT_EQ(f->Label10->Caption(), "Esta data cai(u) num DIA de SEMANA");
  // The focus must be in the date box first, because leaving it is what makes the form read the
  // date.
  ui::testing::FocusTo(f->MaskEdit1);
  f->MaskEdit1->SetText("31/02/2025");
  ui::testing::FocusTo(f->MaskEdit2);
  EsperaCaixaDeErro(dialogs, "31/02/2025");
  EXPECT_EQ(f->Label10->Caption(), "Esta data cai(u) num DIA de SEMANA");
  // "Lançar" with it: the same error, nothing stored.
  f->MaskEdit3->SetText("17:00");
  // With the exit now filled in, no box is empty, so the date is the only thing left to refuse.
  dialogs.ClearLog();
  Click(f->BitBtn1);
  EsperaCaixaDeErro(dialogs, "31/02/2025");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 0);

  // Leaving the lunch return with a time that is no time: the conversion
  // error, and no summary; "Lançar" stops with it too.
  f->MaskEdit1->SetText("05/03/2025");
  // The date is valid again, which leaves the exit as the one bad value. It is reported when the
  // focus leaves the lunch return, because that step computes the day from all four times.
  f->MaskEdit3->SetText("25:00");
  ui::testing::FocusTo(f->MaskEdit5);
  // Cleared after entering MaskEdit5 and before leaving it, so that the box checked next can only
  // come from leaving it.
  dialogs.ClearLog();
  ui::testing::FocusTo(f->Edit1);
  EsperaCaixaDeErro(dialogs, "25:00");
  EXPECT_EQ(f->Memo1->Lines().Count(), 0);
  dialogs.ClearLog();
  Click(f->BitBtn1);
  EsperaCaixaDeErro(dialogs, "25:00");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 0);
  EXPECT_EQ(f->MaskEdit3->Text(), "25:00");
}

// Fixes the order of the checks behind the button: a day already entered first, then a zero
// voucher balance, and the times after both. Each attempt carries the exit 25:00, so if the times
// were read earlier, the conversion error would appear in place of the expected message.
TEST_F(HoursFormTest, ADayAlreadyEnteredOrAZeroBalanceIsToldBeforeATimeIsRead) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  Dia(f, "05/03/2025", "08:00", "12:00", "13:00", "17:00");
  Click(f->BitBtn1);
  ASSERT_EQ(Count("CadFuncionariosLancHoras"), 1);
  // The same day again with an exit that is no time.
  f->MaskEdit1->SetText("05/03/2025");
  for (auto* m : {f->MaskEdit2, f->MaskEdit4, f->MaskEdit5}) m->SetText("08:00");
  f->MaskEdit3->SetText("25:00");
  dialogs.ClearLog();
  Click(f->BitBtn1);
  EXPECT_EQ(dialogs.LastText(), "Já existe um lançamento feito para este funcionário nesta data!");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 1);
  // Another day with a zero voucher balance.
  GravaTotalPago(Conn(), 12, 1, true, "0");
  // Only the date changes, to get past the check for a day already entered. The bad 25:00 is still
  // in MaskEdit3.
  f->MaskEdit1->SetText("06/03/2025");
  dialogs.ClearLog();
  Click(f->BitBtn1);
  EXPECT_EQ(dialogs.LastText(),
            "Não será possível lançar as horas para este funcionário. O total pago de vale transporte esta zerado!");
  EXPECT_EQ(Count("CadFuncionariosLancHoras"), 1);
}

// The insert leaves HorasExtra out, so the column stays null. Building the employee's sheet then
// fails on that column, and the error box has to name it. No preview is queued, and the text in
// Edit1 shows that the form was not cleared.
TEST_F(HoursFormTest, AnEntryWithoutItsHoursEndsThePrintingInTheApplicationsErrorBox) {
  // An entry of an older version, stored without its overtime.
  Exec("INSERT INTO CadFuncionariosLancHoras (CodEmpresa, CodFuncionario, DiaTrabalho, HorasTrabalhada, TotalAtrasos) "
       "VALUES (1, 12, '2025-03-05', '08:00', '00:00')");
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  f->Edit1->SetText("CHEGOU DO BANCO");
  dialogs.Modal<TMenuImpressaoLancHorasForm1>([](TMenuImpressaoLancHorasForm1& m) {
    m.RadioButton1->SetChecked(true);
    m.Close();
  });
  dialogs.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  Click(f->SpeedButton2);
  dialogs.ExpectAllUsed();  // no preview
  EsperaCaixaDeErro(dialogs, "HorasExtra");
  // The printing ended before the form's reset.
  EXPECT_EQ(f->Edit1->Text(), "CHEGOU DO BANCO");
}

TEST_F(HoursFormTest, PrintClosedWithoutAReportKeepsWhatWasTyped) {
  ScriptedDialogs dialogs;
  auto* f = Abre();
  ASSERT_NE(f, nullptr);
  Dia(f, "05/03/2025", "08:00", "12:00", "13:00", "17:00");
  f->Edit1->SetText("CHEGOU DO BANCO");
  // No kind of report is chosen, so closing the menu ends the printing before the period is asked,
  // and no handler is queued for that dialog.
  dialogs.Modal<TMenuImpressaoLancHorasForm1>([](TMenuImpressaoLancHorasForm1& m) { m.Close(); });
  Click(f->SpeedButton2);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(f->MaskEdit3->Text(), "17:00");
  EXPECT_EQ(f->Edit1->Text(), "CHEGOU DO BANCO");
}

TEST_F(HoursFormTest, ASheetOfManyDaysHeadsEveryPageWithTheCompanyAndTheTitle) {
  // The sheet is filled by hand, without MontaFolha or stored days, because only the page layout
  // matters here. Ninety equal rows are enough to run past one page.
  FolhaFuncionario f;
  f.nome = "ANA";
  f.de = "01/01/2025";
  f.ate = "31/03/2025";
  for (int i = 0; i < 90; ++i) f.linhas.push_back({"01/01/2025", "08:00:00", "17:00:00", "12:00:00", "13:00:00",
                                                   "00:00:00", "00:00:00"});
  const report::Document d = TRelatLancHorasForm1::Documento(f, "1|EMPRESA TESTE LTDA|TESTE|11.222.333/0001-81");
  // With a single page the loop below would pass without showing that the headings are repeated,
  // so the test stops if the rows fit on one.
  ASSERT_GT(d.pages.size(), 1u);
  // The text has to stand within one line of a text operation; a phrase broken over two lines
  // would not be found. That suits the short opening of the title used below.
  auto tem = [](const report::Page& pg, const std::string& t) {
    for (const auto& op : pg.ops)
      if (auto* x = std::get_if<report::TextOp>(&op))
        for (const auto& l : x->lines)
          if (l.find(t) != std::string::npos) return true;
    return false;
  };
  for (std::size_t n = 0; n < d.pages.size(); ++n) {
    EXPECT_TRUE(tem(d.pages[n], "EMPRESA TESTE LTDA")) << "page " << n + 1;
    EXPECT_TRUE(tem(d.pages[n], "Lançamento de Horas do funcionário ANA")) << "page " << n + 1;
  }
}

}  // namespace
}  // namespace quinvo::employees
