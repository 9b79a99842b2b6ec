/*
 * Checks the hours export at two levels. The first tests call the functions that build a line, a
 * total, a file name and a whole file, and compare exact text. The fixture tests then drive the
 * export tab against the test database: they insert day rows, set the period, choose which rows to
 * take and click the export button. The send form opens inside that click, so its scripted handler
 * must be queued beforehand, and it is the place to look at the temporary file. Where mail is
 * really sent, a loopback SMTP server keeps the message for comparison.
 */
#include "employees/pnt_export.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "employees/data/hours_store.h"
#include "employees/forms/cad_funcionarios_form.h"
#include "employees/forms/exp_horas_form.h"
#include "employees/tests/employee_fixture.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/clock.h"
#include "platform/net/testing/mail_servers.h"
#include "support/forms/enviar_email_form.h"
#include "support/mail_accounts.h"
#include "platform/base/exception.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::employees {
namespace {

// The total is filled through Soma, the same call that accumulates days, so it starts from zero:
// L("12", "1802", 5, 7) ends up printed as "005,07".
LinhaPNT L(const std::string& cod, const char* evento, long h, int m) {
  LinhaPNT l{cod, evento, {}};
  l.total.Soma(h, m);
  return l;
}

// Each line is 27 characters: six for the employee code, seven for the event code, eight for the
// last day of the period as ddmmyyyy, and six for the total as hhh,mm. The digits after the comma
// are minutes, not a decimal fraction.
TEST(PntExportTest, FixedWidthLinesOfEmployeeCodeEndOfPeriodAndTotal) {
  struct Caso {
    LinhaPNT linha;
    Date fim;
    const char* esperado;
  };
  const Caso casos[] = {
      {L("12", "1802", 5, 7), Date{2025, 1, 31}, "12    1802   31012025005,07"},
      {L("1234567", "7006", 1, 20), Date{2025, 3, 5}, "1234567006   05032025001,20"},
      {L("3", "7102", 999, 59), Date{2025, 12, 1}, "3     7102   01122025999,59"},
  };
  for (const auto& c : casos) EXPECT_EQ(LinhaArquivoPNT(c.linha, c.fim), c.esperado);
  // The code is cut to six characters before the event code follows.
  EXPECT_EQ(LinhaArquivoPNT(L("1234567", "7006", 0, 50), Date{2025, 3, 5}).substr(0, 13), "1234567006   ");
  // The name is the company code, then the month and the year in two digits each: 3, 03 and 25
  // give 30325. The day plays no part.
  EXPECT_EQ(NomeArquivoPNT(3, Date{2025, 3, 5}), "30325.pnt");
  EXPECT_EQ(NomeArquivoPNT(12, Date{2024, 11, 30}), "121124.pnt");
  TotalHoras t;
  // Minutes carry into hours: 1:40 plus 0:35 is 75 minutes past one hour, printed as 002,15.
  t.Soma(1, 40);
  t.Soma(0, 35);
  EXPECT_EQ(TotalPNT({"1", "1802", t}), "002,15");
}

// The hours field has three digits, so 999,59 is the largest total that fits and 1000 would shift
// the line.
TEST(PntExportTest, AThousandHoursAreRefusedNamingEmployeeAndCode) {
  try {
    // The first line is valid on purpose: the message has to point at the second one.
    ArquivoPNT({L("1", "1802", 1, 0), L("77", "7001", 1000, 0)}, Date{2025, 1, 31});
    // Reached only when nothing was thrown.
    ADD_FAILURE();
  } catch (const Exception& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("77"), std::string::npos) << m;
    EXPECT_NE(m.find("7001"), std::string::npos) << m;
  }
  // Every line ends in CR LF, the last one included.
  EXPECT_EQ(ArquivoPNT({L("1", "1802", 1, 0), L("2", "7001", 0, 5)}, Date{2025, 1, 31}),
            "1     1802   31012025001,00\r\n2     7001   31012025000,05\r\n");
}

// Adds a private root directory to the employee database fixture, so that the program's
// Windows-style paths resolve below a temporary folder which is removed after each test.
struct ExportFormTest : testing::FuncionariosTest {
  void SetUp() override {
    FuncionariosTest::SetUp();
    // The same company number that Dia writes in its rows; the export reads the current company,
    // so the two must stay equal.
    CodEmpresaAtual = 3;
    // The process id keeps test processes running at the same time out of each other's folders.
    raiz = std::filesystem::temp_directory_path() / ("quinvo-pnt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(raiz);
    paths::SetRoot(raiz);
  }
  void TearDown() override {
    // The root is reset before its folder is deleted, so path lookups stop pointing there first.
    paths::ResetRoot();
    std::filesystem::remove_all(raiz);
    FuncionariosTest::TearDown();
  }
  // Inserts one unsent day for company 3. In these tests event 1802 takes its time from HorasExtra
  // and 7006 from TotalAtrasos, so the other column is given as "00:00". The arguments go into the
  // SQL unquoted, which is enough for the fixed literals used here.
  void Dia(int cod, const char* dia, const char* evento, const char* extra, const char* atraso) {
    Exec(std::string("INSERT INTO CadFuncionariosLancHoras (CodFuncionario, CodEmpresa, DiaTrabalho, CodEvento, "
                     "HorasExtra, TotalAtrasos, Exportado) VALUES (") +
         std::to_string(cod) + ", 3, '" + dia + "', '" + evento + "', '" + extra + "', '" + atraso + "', 'N')");
  }
  // A plain SMTP server on loopback that files its messages in `pasta` of
  // the test output, the internet check answered on its port ("online" when
  // the port answers), the fiscal data module and the company's mail account
  // on that server.
  std::unique_ptr<net::testing::SmtpTestServer> Correio(const std::string& pasta) {
    const std::filesystem::path caixa = Saida(pasta);
    // Messages left by an earlier run would otherwise sit beside the new ones, so the folder is
    // emptied before the server starts.
    std::filesystem::remove_all(caixa);
    net::testing::SmtpTestOptions o;
    o.mode = "plain";
    o.require_tls = false;
    o.out = caixa;
    // The server has to exist before the next steps, because the address for the internet check
    // and the mail account both need its port.
    auto smtp = std::make_unique<net::testing::SmtpTestServer>(o);
    // This changes the environment of the whole process; tests that call Correio unset it at their
    // end and also delete MD_Comum.
    setenv("QUINVO_CFG_VERIFICARINTERNETEM", ("http://127.0.0.1:" + std::to_string(smtp->port())).c_str(), 1);
    CriaMD_Comum(nullptr);
    Exec("INSERT INTO CadEmail (Email, Usuario, Senha, SMTP, PortaSMTP, Autenticacao) VALUES ('rh@empresa.com.br', "
         "'rh@empresa.com.br', '" + support::GuardaSenha("senha-smtp") + "', '127.0.0.1', '" +
         std::to_string(smtp->port()) + "', 'None')");
    // The caller owns the server and must keep it alive until the last message has been sent and
    // read.
    return smtp;
  }
  // The register shown on its hours export tab.
  static TCadFuncionariosExpHorasForm1* AbaExportacao(TCadFuncionarios1Form1& registro) {
    // Can return null when the tab holds no such form, hence the assertions at most call sites.
    registro.Show();
    registro.AbreAba(8);
    return registro.Find<TCadFuncionariosExpHorasForm1>("CadFuncionariosExpHorasForm1");
  }
  // The export's period set to January 2025.
  static void Janeiro(TCadFuncionariosExpHorasForm1* f) {
    f->DateTimePicker1->SetDate(std::chrono::year{2025} / 1 / 1);
    f->DateTimePicker2->SetDate(std::chrono::year{2025} / 1 / 31);
  }
  std::filesystem::path raiz;
};

// Follows one period through two exports. Five rows become marked: four of employee 12 and the
// normal working day of employee 13, which is marked although it yields no line. The February row
// of employee 14 stays unsent.
TEST_F(ExportFormTest, ThePeriodsHoursAreMailedAsThePntFileAndMarkedSentOnExport) {
  const auto smtp = Correio("mail-periodo");
  Funcionario(12, 3, "ANA");
  Funcionario(13, 3, "BIA");
  Funcionario(14, 3, "CAIO");
  Dia(12, "2025-01-10", "1802", "01:40", "00:00");
  Dia(12, "2025-01-11", "1802", "00:35", "00:00");
  Dia(12, "2025-01-12", "7006", "00:00", "00:50");
  Dia(12, "2025-01-13", "7006", "00:00", "00:30");
  Dia(13, "2025-01-14", "0001", "00:00", "00:00");  // normal work: no line
  Dia(14, "2025-02-01", "1802", "05:00", "00:00");  // outside the period
  // The file is named after the current date and not after the period, so the clock is fixed:
  // company 3 in March 2025 gives 30325.pnt even though January is exported.
  ScopedClock relogio(EncodeDateTime(2025, 3, 5, 10, 0));
  ui::testing::ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 registro(nullptr, &Conn());
  auto* f = AbaExportacao(registro);
  ASSERT_NE(f, nullptr);
  std::string anexo;
  // Queues the handler for the next send form; it runs later, inside the click on the export
  // button. That is why the expected count is captured by value: the parameter is gone by then.
  auto envia = [&](int marcados) {
    dialogs.Modal<support::TEnviarEmailForm1>([&, marcados](support::TEnviarEmailForm1& m) {
      anexo = m.Edit2->Text();
      EXPECT_TRUE(std::filesystem::exists(anexo));
      // Already marked while the send form is open.
      EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), marcados);
      m.ComboBox1->SetText("rh@empresa.com.br");
      m.ComboBox2->SetText("contador@escritorio.com.br");
      ui::testing::Click(m.BitBtn1);
    });
  };
  // Returns the decoded attachment of message n, or an empty string when the message or attachment
  // is absent, so a failed send shows up as a text mismatch and not as an out-of-range access.
  auto pnt = [&](std::size_t n) {
    const auto msgs = smtp->Messages();
    if (msgs.size() <= n || msgs[n]["attachments"].empty()) return std::string();
    const std::string b64 = msgs[n]["attachments"][0]["data"].get<std::string>();
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(b64));
    return bytes.toStdString();
  };
  Janeiro(f);
  ui::testing::Click(f->RadioButton2);
  envia(5);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(std::filesystem::path(anexo).filename(), "30325.pnt");
  // The file lives only as long as the send form is open.
  EXPECT_FALSE(std::filesystem::exists(anexo));
  const std::string bytes = pnt(0);
  // 1:40 and 0:35 under 1802 add up to 2:15, and 0:50 and 0:30 under 7006 to 1:20; days are summed
  // per employee and event.
  EXPECT_EQ(bytes, "12    1802   31012025002,15\r\n12    7006   31012025001,20\r\n");
  {
    // The file as it was mailed, for outside checks.
    std::ofstream out(Saida("TMP") / "30325.pnt", std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), 5);

  // A second export of the unsent hours finds nothing; the sent ones can be
  // exported again.
  ui::testing::Click(f->RadioButton2);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Não existem dados para enviar deste período!"));
  Janeiro(f);
  // RadioButton1 takes the rows already marked, RadioButton2 those not yet sent. Exporting marked
  // rows leaves the count at five.
  ui::testing::Click(f->RadioButton1);
  envia(5);
  ui::testing::Click(f->SpeedButton1);
  dialogs.ExpectAllUsed();
  EXPECT_EQ(pnt(1).substr(0, 27), "12    1802   31012025002,15");
  std::filesystem::path tela = Telas() / "CadFuncionariosExpHorasForm1.png";
  EXPECT_TRUE(ui::testing::Grab(f, tela.string()));
  unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
  delete MD_Comum;
}

TEST_F(ExportFormTest, ThePntFileGoesThroughTheSendFormToTheMailServer) {
  const auto smtp = Correio("mail");
  Funcionario(12, 3, "ANA");
  Dia(12, "2025-01-10", "1802", "01:40", "00:00");
  ScopedClock relogio(EncodeDateTime(2025, 3, 5, 10, 0));
  ui::testing::ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 registro(nullptr, &Conn());
  auto* f = AbaExportacao(registro);
  ASSERT_NE(f, nullptr);
  Janeiro(f);
  ui::testing::Click(f->RadioButton2);
  // Must be queued before the click below, which does not return until the form is closed.
  dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    EXPECT_EQ(m.Edit1->Text(), "Cálculo de Horas Trabalhadas");
    EXPECT_EQ(std::filesystem::path(m.Edit2->Text()).filename(), "30325.pnt");
    // Marked once the file is written.
    EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), 1);
    m.ComboBox1->SetText("rh@empresa.com.br");
    m.ComboBox2->SetText("contador@escritorio.com.br");
    ui::testing::Click(m.BitBtn1);
  });
  ui::testing::Click(f->SpeedButton1);
  dialogs.ExpectAllUsed();
  const auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0]["rcpt_tos"][0], "contador@escritorio.com.br");
  EXPECT_EQ(msgs[0]["headers"]["Subject"], "Cálculo de Horas Trabalhadas");
  ASSERT_EQ(msgs[0]["attachments"].size(), 1u);
  EXPECT_EQ(msgs[0]["attachments"][0]["name"], "30325.pnt");
  // The body names the chosen period, while the attachment carries the month of the export.
  EXPECT_NE(msgs[0]["texts"][0]["text"].get<std::string>().find("do período de 01/01/2025 até 31/01/2025"),
            std::string::npos);
  EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), 1);
  unsetenv("QUINVO_CFG_VERIFICARINTERNETEM");
  delete MD_Comum;
}

// Calls the export builder directly. Progress starts with a call at zero and then comes once per
// employee of company 3, including the one without hours; employee 20 belongs to company 4 and is
// not counted.
TEST_F(ExportFormTest, TheExportReportsItsProgressOncePerEmployee) {
  Funcionario(12, 3, "ANA");
  Funcionario(13, 3, "BIA");
  Funcionario(20, 4, "OUTRA EMPRESA");
  Dia(12, "2025-01-10", "1802", "01:40", "00:00");
  std::vector<std::pair<int, int>> passos;
  const ExportacaoHoras e = MontaExportacao(Conn(), 3, Date{2025, 1, 1}, Date{2025, 1, 31}, "N",
                                            [&](int feitos, int total) { passos.emplace_back(feitos, total); });
  EXPECT_EQ(e.linhas.size(), 1u);
  EXPECT_EQ(passos, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(ExportFormTest, AMailNotSentStillMarksTheHoursAndDeletesTheFile) {
  Funcionario(12, 3, "ANA");
  Dia(12, "2025-01-10", "1802", "01:40", "00:00");
  ui::testing::ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 registro(nullptr, &Conn());
  auto* f = AbaExportacao(registro);
  ASSERT_NE(f, nullptr);
  CriaMD_Comum(nullptr);
  Janeiro(f);
  ui::testing::Click(f->RadioButton2);
  // The send form closed by the user without sending.
  std::string anexo;
  dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexo = m.Edit2->Text();
    // Closing without sending changes neither the marks nor the clean-up: the rows were marked
    // when the file was written.
    m.Close();
  });
  ui::testing::Click(f->SpeedButton1);
  EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), 1);
  EXPECT_FALSE(anexo.empty());
  EXPECT_FALSE(std::filesystem::exists(anexo));
  // Without an option nothing can match.
  f->DateTimePicker1->SetDate(std::chrono::year{2025} / 1 / 1);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_TRUE(dialogs.Shown("Não existem dados para enviar deste período!"));
  dialogs.ExpectAllUsed();
  delete MD_Comum;
}

// 59 days of 23:59 make 1415:01, beyond the three-digit field. January alone gives 743:29 and
// February 671:32, so both months are needed to pass the limit.
TEST_F(ExportFormTest, AThousandHoursStopTheExportBeforeAFileOrAMark) {
  Funcionario(12, 3, "ANA");
  for (int d = 1; d <= 28; ++d) {
    char dia[16];
    std::snprintf(dia, sizeof dia, "2025-02-%02d", d);
    Dia(12, dia, "1802", "23:59", "00:00");
  }
  for (int d = 1; d <= 31; ++d) {
    char dia[16];
    std::snprintf(dia, sizeof dia, "2025-01-%02d", d);
    Dia(12, dia, "1802", "23:59", "00:00");
  }
  ui::testing::ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 registro(nullptr, &Conn());
  auto* f = AbaExportacao(registro);
  // No send form may open: the scripted dialogs fail on an unexpected one.
  f->DateTimePicker1->SetDate(std::chrono::year{2025} / 1 / 1);
  f->DateTimePicker2->SetDate(std::chrono::year{2025} / 2 / 28);
  ui::testing::Click(f->RadioButton2);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_NE(dialogs.LastText().find("funcionário 12"), std::string::npos) << dialogs.LastText();
  EXPECT_EQ(Count("CadFuncionariosLancHoras", "Exportado = 'S'"), 0);
  const auto tmp = paths::Resolve("C:\\Quinvo\\TMP");
  // The folder may not have been created at all; both states mean no file was left behind.
  EXPECT_TRUE(!std::filesystem::exists(tmp) || std::filesystem::is_empty(tmp));
}

TEST_F(ExportFormTest, HoursOfAnEmployeeNoLongerListedStillCountAsDataAndAnEmptyTimeEndsTheExport) {
  // Only employee 40, since deleted, has unsent hours: the company has data
  // for the period, so the (empty) file still goes to the send form.
  Funcionario(12, 3, "ANA");
  Dia(40, "2025-01-10", "1802", "01:00", "00:00");
  ui::testing::ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 registro(nullptr, &Conn());
  auto* f = AbaExportacao(registro);
  ASSERT_NE(f, nullptr);
  CriaMD_Comum(nullptr);
  Janeiro(f);
  ui::testing::Click(f->RadioButton2);
  // Starts as "?" so that an empty result proves that the handler ran and read an empty file.
  std::string anexo, conteudo = "?";
  dialogs.Modal<support::TEnviarEmailForm1>([&](support::TEnviarEmailForm1& m) {
    anexo = m.Edit2->Text();
    // Read while the form is open, since the file is deleted afterwards.
    std::ifstream in(anexo, std::ios::binary);
    conteudo.assign(std::istreambuf_iterator<char>(in), {});
    m.Close();
  });
  ui::testing::Click(f->SpeedButton1);
  EXPECT_FALSE(dialogs.Shown("Não existem dados para enviar deste período!"));
  EXPECT_FALSE(anexo.empty());
  EXPECT_EQ(conteudo, "");

  // An exported code whose time is missing cannot be read as hours and
  // minutes: the export ends with the conversion error and sends nothing.
  Exec("INSERT INTO CadFuncionariosLancHoras (CodFuncionario, CodEmpresa, DiaTrabalho, CodEvento, Exportado) "
       "VALUES (12, 3, '2025-01-11', '7006', 'N')");
  // The new row leaves TotalAtrasos null, and that is the column event 7006 reads; the error text
  // must name it.
  Janeiro(f);
  ui::testing::Click(f->RadioButton2);
  ui::testing::Click(f->SpeedButton1);
  EXPECT_NE(dialogs.LastText().find("TotalAtrasos"), std::string::npos) << dialogs.LastText();
  // Limited to employee 12, because the row of employee 40 has already been through the first
  // export.
  EXPECT_EQ(Count("CadFuncionariosLancHoras", "CodFuncionario = 12 AND Exportado = 'S'"), 0);
  dialogs.ExpectAllUsed();
  delete MD_Comum;
}

}  // namespace
}  // namespace quinvo::employees
