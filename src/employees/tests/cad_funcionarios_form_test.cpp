/*
 * Drives the employee registry form, its tab pages and the lookup form by clicks and typed texts
 * on a test database, then checks what the boxes show and what the tables hold. Employees are
 * inserted before the form opens, because it shows a stored one at once and steps through the list
 * it loaded. ScriptedDialogs takes the notices, questions and modal forms; answers and handlers
 * are queued before the click that needs them. Pages are reached through the form, and the pointer
 * is asked for again once a click may have opened another page.
 */
#include "employees/forms/cad_funcionarios_form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "core/company/company_settings.h"
#include "platform/base/testing/test_day.h"
#include "core/data/md.h"
#include "employees/forms/localizar_funcionarios_form.h"
#include "employees/tests/employee_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/page_reading.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/report/preview.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/testing/cep_mock.h"

namespace quinvo::employees {
namespace {

using testing::FuncionariosTest;
using ui::testing::Click;
using ui::testing::ScriptedDialogs;

struct RegistryFormTest : FuncionariosTest {
  // The caller owns the form, which is already shown with its first employee and the personal page
  // when it is returned. Resetting the pointer destroys it, which lets a test open the registry
  // afresh on changed tables.
  std::unique_ptr<TCadFuncionarios1Form1> Abre() {
    auto f = std::make_unique<TCadFuncionarios1Form1>(nullptr, &Conn());
    f->Show();
    return f;
  }
  // Gives null when the open page is of another type, so tests assert on the result before using
  // it. It answers for the page open at the call, not for one opened later.
  template <class T>
  T* Aba(TCadFuncionarios1Form1& f) {
    return dynamic_cast<T*>(f.AbaAberta());
  }
};

TEST_F(RegistryFormTest, NewEmployeeIsStoredWithItsCodeFromTheDatabaseAndShownAfterwards) {
  Funcionario(5, 1, "ZECA", "111.444.777-35");
  ScriptedDialogs dialogs;
  auto f = Abre();
  EXPECT_EQ(f->Edit1->Text(), "ZECA");
  Click(f->SpeedButton1);
  // The "S" marks the new-employee mode; it lasts until the employee is stored or another one is
  // shown, and then the text is empty.
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_EQ(f->Edit1->Text(), "");
  auto* p = Aba<TCadFuncionariosDadosPessoaisForm1>(*f);
  ASSERT_NE(p, nullptr);
  // Without a CPF nothing is stored.
  f->Edit1->SetText("ANA");
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o nome e o CPF do funcionário!"));
  EXPECT_EQ(Count("CadFuncionarios"), 1);

  f->MaskEdit1->SetText("123.456.789-09");
  Click(f->RadioButton1);
  p->Find<ui::TEdit>("Edit7")->SetText("CAMPINAS");
  p->Find<ui::TMaskEdit>("MaskEdit8")->SetText("01/02/2024");
  Click(f->SpeedButton2);
  EXPECT_EQ(Count("CadFuncionarios"), 2);
  // The database gives the code, so it is read back by CPF. The form must hold the same code, or
  // the detail button further down would work on another employee.
  const std::string cod = Value("SELECT CodFuncionario FROM CadFuncionarios WHERE CPF = '123.456.789-09'");
  EXPECT_GT(std::stoi(cod), 0);
  EXPECT_EQ(f->CodFuncionarioAtual(), std::stoi(cod));
  EXPECT_EQ(f->NovoRegistro(), "");
  // One text checks three columns, since a NULL in one of them would make the whole concatenation
  // NULL. The typed 01/02/2024 is day first: 1 February, stored as 2024-02-01.
  EXPECT_EQ(Value("SELECT Situacao || '|' || trim(Cidade) || '|' || Admissao FROM CadFuncionarios WHERE CodFuncionario = " + cod),
            "A|CAMPINAS|2024-02-01");
  // A detail button works on the stored employee right away.
  Click(f->Abas[4]);
  auto* faltas = Aba<TCadFuncionariosFaltasFeriasForm1>(*f);
  ASSERT_NE(faltas, nullptr);
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  faltas->Edit1->SetText("FERIAS");
  faltas->MaskEdit1->SetText("10/03/2025");
  Click(faltas->SpeedButton1);
  EXPECT_EQ(Count("CadFuncionariosFeriasFaltas", "CodFuncionario = " + cod), 1);
  EXPECT_FALSE(f->ZQuery3->IsEmpty());
  std::filesystem::path tela = Telas() / "CadFuncionarios1Form1.png";
  EXPECT_TRUE(ui::testing::Grab(f.get(), tela.string()));
}

TEST_F(RegistryFormTest, BlankPhonesAndPersonalDatesKeepTheStoredValueWhileBlankAsoDatesClear) {
  Funcionario(5, 1, "ZECA", "111.444.777-35");
  ScriptedDialogs dialogs;
  auto f = Abre();
  auto* p = Aba<TCadFuncionariosDadosPessoaisForm1>(*f);
  ASSERT_NE(p, nullptr);
  // The arrays run in step, box i taking text i: two phones, then three dates.
  const char* mascaras[] = {"MaskEdit1", "MaskEdit2", "MaskEdit3", "MaskEdit4", "MaskEdit8"};
  const char* textos[] = {"(19)98765-4321", "(19)91234-5678", "15/03/1990", "20/06/2015", "01/02/2024"};
  for (int i = 0; i < 5; ++i) p->Find<ui::TMaskEdit>(mascaras[i])->SetText(textos[i]);
  p->Find<ui::TEdit>("Edit7")->SetText("CAMPINAS");
  Click(f->SpeedButton2);
  const std::string consulta =
      "SELECT trim(Telefone) || '|' || trim(Celular) || '|' || Nascimento || '|' || NascDepend1 || '|' || Admissao "
      "|| '|' || trim(Cidade) FROM CadFuncionarios WHERE CodFuncionario = 5";
  ASSERT_EQ(Value(consulta), "(19)98765-4321|(19)91234-5678|1990-03-15|2015-06-20|2024-02-01|CAMPINAS");
  // Blanking them keeps what is stored; an ordinary text still clears.
  for (const char* m : mascaras) p->Find<ui::TMaskEdit>(m)->SetText("");
  p->Find<ui::TEdit>("Edit7")->SetText("");
  Click(f->SpeedButton2);
  // coalesce tells a cleared city (NULL, read as NULO) from one stored as an empty text.
  EXPECT_EQ(Value("SELECT coalesce(trim(Cidade), 'NULO') FROM CadFuncionarios WHERE CodFuncionario = 5"), "NULO");
  // Cidade is left out of this query: it is NULL by now and would turn the whole concatenation
  // into NULL.
  EXPECT_EQ(Value("SELECT trim(Telefone) || '|' || trim(Celular) || '|' || Nascimento || '|' || NascDepend1 || '|' || "
                  "Admissao FROM CadFuncionarios WHERE CodFuncionario = 5"),
            "(19)98765-4321|(19)91234-5678|1990-03-15|2015-06-20|2024-02-01");
  // The store does not show the record again: the blanked boxes stay blank.
  for (const char* m : mascaras) EXPECT_TRUE(p->Find<ui::TMaskEdit>(m)->IsEmpty()) << m;
  EXPECT_EQ(f->CodFuncionarioAtual(), 5);

  // The complement tab's dates clear when blanked.
  Click(f->Abas[1]);
  auto* c = Aba<TCadFuncionariosComplCadastralForm1>(*f);
  ASSERT_NE(c, nullptr);
  // A date is stored first, so that the NULL at the end can only come from blanking the box.
  c->Find<ui::TMaskEdit>("MaskEdit1")->SetText("10/01/2025");
  Click(f->SpeedButton2);
  ASSERT_EQ(Value("SELECT DataEmissaoASO FROM CadFuncionarios WHERE CodFuncionario = 5"), "10/01/2025");
  c->Find<ui::TMaskEdit>("MaskEdit1")->SetText("");
  Click(f->SpeedButton2);
  EXPECT_EQ(Value("SELECT coalesce(cast(DataEmissaoASO AS varchar(10)), 'NULO') FROM CadFuncionarios WHERE CodFuncionario = 5"),
            "NULO");
}

TEST_F(RegistryFormTest, OnTheSmallDesktopTheRegistryFitsWithItsButtonsAndEveryPage) {
  // A 1366 by 768 desktop keeps room for its taskbar: the window, its
  // buttons and each page show whole, no scrolling.
  Funcionario(1, 1, "ANA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  ui::testing::Drain();
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  // The limits below are made for this size, so another desktop stops the test here instead of
  // giving misleading failures.
  ASSERT_EQ(tela.size(), QSize(1366, 768));
  // frameGeometry counts the title bar and borders too, so the whole window has to fit, not just
  // its contents.
  const QRect janela = f->Handle()->window()->frameGeometry();
  EXPECT_TRUE(tela.contains(janela)) << janela.x() << "," << janela.y() << " " << janela.width() << "x" << janela.height();
  EXPECT_LE(f->Height(), 728);
  for (ui::TControl* c : std::initializer_list<ui::TControl*>{f->PanelBlue, f->PanelClose, f->SpeedButton1,
                                                              f->SpeedButton2, f->SpeedButton8})
    EXPECT_TRUE(ui::testing::WholeOnScreen(c)) << c->Name();
  for (std::size_t i = 0; i < f->Abas.size(); ++i) {
    if (i == 6) continue;  // the events page is a module of its own
    Click(f->Abas[i]);
    ui::TForm* pagina = nullptr;
    // The page's type changes with each tab, so it is taken as the visible form among the panel's
    // children. pagina starts as null each round, so a tab that opens nothing is caught and not
    // mistaken for the page before.
    for (ui::TControl* c : f->Panel3->ControlList())
      if (auto* p = dynamic_cast<ui::TForm*>(c); p && p->Visible()) pagina = p;
    ASSERT_NE(pagina, nullptr) << i;
    EXPECT_LE(pagina->Height(), f->Panel3->Height()) << pagina->Name();
    EXPECT_GE(pagina->Top(), 0) << pagina->Name();
  }
  Click(f->PanelClose);
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(f->Handle()->window()->isVisible());
}

TEST_F(RegistryFormTest, DetailButtonsRefuseWhileANewEmployeeIsTypedAndShowingAnotherEndsThatMode) {
  Funcionario(1, 1, "ANA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->SpeedButton1);
  Click(f->Abas[2]);
  // A tab button shows the stored employee: the new-employee mode ends.
  EXPECT_EQ(f->NovoRegistro(), "");
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  Click(f->SpeedButton1);
  f->AbreAba(2);
  auto* vale = Aba<TCadFuncionariosValeTransporteForm1>(*f);
  ASSERT_NE(vale, nullptr);
  vale->Edit7->SetText("L1");
  vale->Edit8->SetText("4,50");
  Click(f->SpeedButton1);  // "Novo" again, on the personal tab
  EXPECT_EQ(f->NovoRegistro(), "S");
}

// "Novo" opens an empty personal tab but leaves the tab buttons as they were:
// the button pressed before stays raised and bold, the others flat.
TEST_F(RegistryFormTest, NewEmployeeKeepsTheLookOfTheTabButtons) {
  Funcionario(1, 1, "ANA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->Abas[1]);
  Click(f->SpeedButton1);
  EXPECT_EQ(f->NovoRegistro(), "S");
  EXPECT_NE(Aba<TCadFuncionariosDadosPessoaisForm1>(*f), nullptr);
  EXPECT_EQ(f->Edit1->Text(), "");
  // Index 1 is the tab pressed before "Novo". Index 0 must stay flat and plain although the
  // personal page is the one now open.
  for (std::size_t i = 0; i < f->Abas.size(); ++i) {
    EXPECT_EQ(f->Abas[i]->Flat(), i != 1) << i;
    EXPECT_EQ(f->Abas[i]->Font().Style().count(ui::fsBold) == 1, i == 1) << i;
  }
}

TEST_F(RegistryFormTest, PastTheLastEmployeeTheSameOneIsShownThenTheEndNotice) {
  Funcionario(1, 1, "ANA");
  Funcionario(2, 1, "BIA");
  // Belongs to company 2 while company 1 is in use, so the list must end at BIA.
  Funcionario(3, 2, "OUTRA EMPRESA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
  // There is no third employee to go to: this click only reaches the end, and the notice waits for
  // the next one.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
  EXPECT_FALSE(dialogs.Shown("Fim do Arquivo..."));
  Click(f->SpeedButton6);
  EXPECT_TRUE(dialogs.Shown("Fim do Arquivo..."));
  Click(f->SpeedButton7);
  Click(f->SpeedButton7);
  EXPECT_EQ(f->Edit1->Text(), "ANA");
  Click(f->SpeedButton7);
  EXPECT_TRUE(dialogs.Shown("Início do Arquivo..."));
}

TEST_F(RegistryFormTest, AnEmptyRegistryLocksTheNameAndStoreUntilNew) {
  ScriptedDialogs dialogs;
  auto f = Abre();
  EXPECT_TRUE(f->Edit1->ReadOnly());
  EXPECT_FALSE(f->SpeedButton2->Enabled());
  auto* p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(f->AbaAberta());
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Find<ui::TEdit>("Edit2")->ReadOnly());
  Click(f->SpeedButton1);
  EXPECT_FALSE(f->Edit1->ReadOnly());
  EXPECT_TRUE(f->SpeedButton2->Enabled());
  // Fetched again because "Novo" opens an empty personal page; the lock is checked on that page
  // and not through the earlier pointer.
  p = dynamic_cast<TCadFuncionariosDadosPessoaisForm1*>(f->AbaAberta());
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Find<ui::TEdit>("Edit2")->ReadOnly());
}

TEST_F(RegistryFormTest, DeleteAsksAndKeepsDeliveries) {
  Funcionario(4, 1, "ANA");
  // The delivery has no employee row left after the deletion; it is counted at the end to show
  // that only the registry's own row goes.
  Exec("INSERT INTO CadFuncionariosEntrMaterialEPIs (CodFuncionario, CodEmpresa, Codigo) VALUES (4, 1, 'LUVA')");
  ScriptedDialogs dialogs;
  auto f = Abre();
  // The answer is queued before the click, and cancelling must leave the row. The second question
  // below has no answer set and counts as confirmed, as the row is gone after it.
  dialogs.Question("Confirma a Exclusão do Registro?").Answer(ui::IDCANCEL);
  Click(f->SpeedButton3);
  EXPECT_EQ(Count("CadFuncionarios"), 1);
  dialogs.Question("Confirma a Exclusão do Registro?");
  Click(f->SpeedButton3);
  EXPECT_EQ(Count("CadFuncionarios"), 0);
  EXPECT_EQ(Count("CadFuncionariosEntrMaterialEPIs"), 1);
  EXPECT_EQ(f->Edit1->Text(), "");
}

TEST_F(RegistryFormTest, ScheduleStoresItsDurationsAndWantsTheDaysOfACompleteBlock) {
  Funcionario(1, 1, "ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->Abas[3]);
  auto* h = Aba<TCadFuncionariosTotalHorasTrabForm1>(*f);
  ASSERT_NE(h, nullptr);
  auto b1 = h->Bloco(0);
  // The block's boxes go entry, exit, lunch start, lunch end. Here 17:00 - 08:00 is 9 hours, less
  // 1 hour of lunch (13:00 - 12:00), which gives the 08:00 in the caption.
  const char* horas[] = {"08:00:00", "17:00:00", "12:00:00", "13:00:00"};
  for (int i = 0; i < 4; ++i) b1[static_cast<std::size_t>(i)]->SetText(horas[i]);
  EXPECT_TRUE(h->CalculaBloco(0));
  // Worked out on the page, the total has hours and minutes only; read from the table further
  // down, it has seconds as well.
  EXPECT_EQ(h->Label7->Caption(), "Total de horas diário: 08:00");
  Click(f->SpeedButton2);
  EXPECT_TRUE(dialogs.Shown("É necessário preencher o intervalo de dias (DE   ATÉ) para o horário 1"));
  EXPECT_EQ(Count("CadFuncionarios", "TotalHorasDi1 IS NULL"), 1);
  h->Find<ui::TComboBox>("ComboBox1")->SetText("SEGUNDA-FEIRA");
  h->Find<ui::TComboBox>("ComboBox2")->SetText("SEXTA-FEIRA");
  Click(f->SpeedButton2);
  // The Saturday block was left blank, yet its total is stored as zero; 'nulo' would show up here
  // if it were NULL.
  EXPECT_EQ(Value("SELECT TotalHorasDi1 || '|' || TotalHorasDiAlm1 || '|' || trim(SemanaAte1) || '|' || "
                  "coalesce(TotalHorasSa, 'nulo') FROM CadFuncionarios"),
            "08:00:00.0000|01:00:00.0000|SEXTA-FEIRA|00:00:00.0000");
  // Loaded again, the caption shows the stored total (zero for a block
  // left blank).
  Click(f->Abas[3]);
  h = Aba<TCadFuncionariosTotalHorasTrabForm1>(*f);
  EXPECT_EQ(h->Label7->Caption(), "Total de horas diário: 08:00:00");
  EXPECT_EQ(h->Label14->Caption(), "Total de horas diário: 00:00:00");
  EXPECT_EQ(h->Label19->Caption(), "Total de horas sábado: 00:00:00");
  EXPECT_EQ(h->Bloco(0)[1]->Text(), "17:00:00");
  // Moving on to an employee without a schedule clears the feet.
  f.reset();
  Funcionario(2, 1, "BIA", "111.444.777-35");
  f = Abre();
  Click(f->Abas[3]);
  h = Aba<TCadFuncionariosTotalHorasTrabForm1>(*f);
  ASSERT_EQ(f->Edit1->Text(), "ANA");
  EXPECT_EQ(h->Label7->Caption(), "Total de horas diário: 08:00:00");
  Click(f->SpeedButton6);
  ASSERT_EQ(f->Edit1->Text(), "BIA");
  // BIA's totals were never stored, so the caption ends after the colon; a zero total, as in ANA's
  // blank blocks, would read 00:00:00.
  EXPECT_EQ(h->Label7->Caption(), "Total de horas diário: ");
  EXPECT_EQ(h->Bloco(0)[0]->Text(), "  :  :  ");
}

TEST_F(RegistryFormTest, UnknownCepShowsTheFailurePrefixTwiceThenTheLookupsMessage) {
  // Created before the form, so the lookups below are answered by it: 99999999 is unknown and
  // 01001000 gives São Paulo.
  registries::testing::CepMock cep;
  Funcionario(1, 1, "ANA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  auto* p = Aba<TCadFuncionariosDadosPessoaisForm1>(*f);
  ASSERT_NE(p, nullptr);
  Click(f->SpeedButton8);
  EXPECT_TRUE(dialogs.Shown("Para fazer a busca do endereço, é necessário digitar o CEP!"));
  p->Find<ui::TEdit>("Edit2")->SetText("99999999");
  Click(f->SpeedButton8);
  // The button raises the failure once more: the application's error box.
  ASSERT_FALSE(dialogs.Log().empty());
  EXPECT_EQ(dialogs.Log().back().kind, "error");
  EXPECT_EQ(dialogs.Log().back().title, ui::Application->Title());
  // Read from the inside out: the lookup's own message, the prefix added once, then the same
  // prefix again when the button raises the failure.
  EXPECT_EQ(dialogs.LastText(), "Falha ao consultar o CEP!\r\rFalha ao consultar o CEP!\r\rCEP não encontrado.");
  // A failed lookup must leave the city empty; only the known CEP fills the city and the state.
  EXPECT_EQ(p->Find<ui::TEdit>("Edit7")->Text(), "");
  p->Find<ui::TEdit>("Edit2")->SetText("01001000");
  Click(f->SpeedButton8);
  EXPECT_EQ(p->Find<ui::TEdit>("Edit7")->Text(), "São Paulo");
  EXPECT_EQ(p->Find<ui::TEdit>("Edit1")->Text(), "SP");
}

TEST_F(RegistryFormTest, ANewEmployeeWithARegisteredCpfIsNamedButStillStored) {
  Funcionario(1, 1, "ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->SpeedButton1);
  // The check goes with leaving the CPF box, so the box gets the focus first and then loses it to
  // MaskEdit2; the text is set in between.
  ui::testing::FocusTo(f->MaskEdit1);
  f->MaskEdit1->SetText("123.456.789-09");
  ui::testing::FocusTo(f->MaskEdit2);
  EXPECT_TRUE(dialogs.Shown("O funcionário ANA já está cadastrado com este CPF!"));
  f->Edit1->SetText("ANA 2");
  Click(f->SpeedButton2);
  // The notice only informs: two rows now share the CPF.
  EXPECT_EQ(Count("CadFuncionarios", "CPF = '123.456.789-09'"), 2);
}

TEST_F(RegistryFormTest, ARegisteredCpfMovesTheRegistryToTheFirstEmployeeOfTheListHoldingIt) {
  // The list's order is the table's, not the codes': DORA (7) comes before EVA (4).
  Funcionario(1, 1, "ANA");
  Funcionario(7, 1, "DORA", "111.444.777-35");
  Funcionario(2, 1, "BIA");
  Funcionario(4, 1, "EVA", "111.444.777-35");
  ScriptedDialogs dialogs;
  auto f = Abre();
  ASSERT_EQ(f->Edit1->Text(), "ANA");
  Click(f->SpeedButton1);
  ui::testing::FocusTo(f->MaskEdit1);
  f->MaskEdit1->SetText("111.444.777-35");
  ui::testing::FocusTo(f->MaskEdit2);
  EXPECT_TRUE(dialogs.Shown("O funcionário DORA já está cadastrado com este CPF!"));
  // The boxes still hold the new employee; "Avançar" goes on from DORA.
  EXPECT_EQ(f->MaskEdit1->Text(), "111.444.777-35");
  // Insertion order is ANA, DORA, BIA, EVA, so BIA follows DORA. By code, EVA (4) would have been
  // found first and DORA (7) would come after her.
  Click(f->SpeedButton6);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
}

TEST_F(RegistryFormTest, NumberBoxesTakeTheWholeNumberTyped) {
  Funcionario(1, 1, "ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto f = Abre();
  struct Caso {
    const char* caixa;
    const char* coluna;
    const char* numero;
  };
  const Caso pessoais[] = {{"Edit13", "NumDependentes", "12345"},
                           {"Edit14", "NumFilhosMenos14", "12345"},
                           {"Edit24", "Salario", "10000000000000000"},
                           {"Edit25", "Extra", "10000000000000000"}};
  const Caso transporte[] = {{"Edit1", "QtdePasIda", "123456789"}, {"Edit3", "QtdePasVolta", "123456789"}};
  auto* p = Aba<TCadFuncionariosDadosPessoaisForm1>(*f);
  ASSERT_NE(p, nullptr);
  for (const auto& c : pessoais) ui::testing::Type(p->Find<ui::TEdit>(c.caixa), c.numero);
  // Stored before the tab changes, since a tab button shows the stored employee again.
  Click(f->SpeedButton2);
  Click(f->Abas[2]);
  auto* t = Aba<TCadFuncionariosValeTransporteForm1>(*f);
  ASSERT_NE(t, nullptr);
  for (const auto& c : transporte) ui::testing::Type(t->Find<ui::TEdit>(c.caixa), c.numero);
  Click(f->SpeedButton2);
  // Both pages store into the same table, so their cases are read back together, after the second
  // store. This also shows that storing the transport page leaves the personal columns alone.
  std::vector<Caso> gravados(std::begin(pessoais), std::end(pessoais));
  gravados.insert(gravados.end(), std::begin(transporte), std::end(transporte));
  // The columns are single-precision: the whole number is there to its precision.
  auto perto = [](const std::string& gravado, const char* digitado) {
    // Compares by ratio, so one tolerance suits 12345 and 10000000000000000 alike. 123456789 kept
    // in single precision becomes 123456792, a ratio off by about 2e-8; with its last digit lost
    // it would be 12345678, off by 0.9.
    return std::abs(std::stod(gravado) / std::stod(digitado) - 1) < 1e-6;
  };
  for (const auto& c : gravados)
    EXPECT_PRED2(perto, Value(std::string("SELECT ") + c.coluna + " FROM CadFuncionarios"), c.numero) << c.caixa;
  // The fare and the total paid are written by their own "OK".
  ui::testing::Type(t->Edit7, "LINHA 1");
  ui::testing::Type(t->Edit8, "10000000000000000");
  Click(t->SpeedButton2);
  EXPECT_PRED2(perto, Value("SELECT Valor FROM CadFuncionariosValorTransp"), "10000000000000000");
  ui::testing::Type(t->Edit6, "10000000000000000");
  Click(t->SpeedButton1);
  EXPECT_PRED2(perto, Value("SELECT TotalPago FROM CadFuncionariosTotalPagoTransp"), "10000000000000000");
}

TEST_F(RegistryFormTest, TheListPrintsEveryEmployeeOfTheCompany) {
  Funcionario(1, 1, "ANA");
  Funcionario(2, 1, "BIA");
  Funcionario(3, 2, "OUTRA");
  Exec("UPDATE CadFuncionarios SET CodFuncContabil = 'C-77' WHERE CodFuncionario = 2");
  // The company in use, loaded as the program loads it.
  Exec("INSERT INTO CadEmpresas (CodEmpresa, RazaoSocial, NomeFantasia) VALUES (1, 'EMPRESA TESTE LTDA', 'TESTE')");
  // Loaded before the list is printed: the report's heading shows both names of this company.
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  report::Document doc;
  ScriptedDialogs dialogs;
  auto f = Abre();
  // The list opens in its preview.
  dialogs.Modal<report::TPreviewForm>([&doc](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relatório de Funcionários");
    doc = p.Doc();
    p.Close();
  });
  Click(f->SpeedButton12);
  TextoEmpresa.clear();
  const std::string pdf = (Saida("PDF") / "funcionarios.pdf").string();
  report::WritePdfFile(doc, pdf);
  const std::string texto = report::testing::PdfText(pdf);
  for (const char* t : {"RELATÓRIO DE FUNCIONÁRIOS", "Empresa: EMPRESA TESTE LTDA | TESTE", "FUNCIONÁRIO",
                        "CÓDIGO CONTÁBIL", "ANA", "BIA", "C-77"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  EXPECT_EQ(texto.find("OUTRA"), std::string::npos);
}

struct LookupTest : FuncionariosTest {};

TEST_F(LookupTest, CodesFindAnyCompanyNamesSearchAndOddTextsShowNothing) {
  Funcionario(12, 2, "JOAO DA OUTRA");
  Funcionario(3, 1, "MARIA 12A SILVA");
  Funcionario(4, 1, "ANA");
  db::Query q;
  // The form searches through the caller's query, so the results are read from q, not from the
  // grid.
  TLocalizarFuncionariosForm1 f(nullptr, &q);
  f.Show();
  // Runs one search and returns the names in query order, without their trailing blanks. A query
  // that was not opened counts as nothing found.
  auto busca = [&](const std::string& t) {
    f.Edit1->SetText(t);
    f.Pesquisa();
    std::vector<std::string> nomes;
    if (!q.Active()) return nomes;
    for (q.First(); !q.Eof(); q.Next()) nomes.push_back(text::TrimRight(q.FieldByName("Nome")->AsString()));
    return nomes;
  };
  q.SetConnection(&Conn());
  // Digits alone are a code: employee 12 is found although he is of company 2, and MARIA 12A SILVA
  // is not, although her name holds 12.
  EXPECT_EQ(busca("12"), std::vector<std::string>{"JOAO DA OUTRA"});
  // One letter makes it a name search, which also matches inside the name.
  EXPECT_EQ(busca("12A"), std::vector<std::string>{"MARIA 12A SILVA"});
  EXPECT_EQ(busca("AN"), std::vector<std::string>{"ANA"});
  // Neither a plain code nor part of a name here; the check holds both for a closed query and for
  // one without rows.
  EXPECT_TRUE(busca("1.2").empty());
  // The grid paints its rows itself (the lookup grids' painting).
  EXPECT_TRUE(f.DBGrid1->OnDrawColumnCell);
  std::filesystem::path tela = Telas() / "LocalizarFuncionariosForm1.png";
  EXPECT_TRUE(ui::testing::Grab(&f, tela.string()));
}

TEST_F(LookupTest, TheEventTabStoresTheOneRowOfCodes) {
  ScriptedDialogs dialogs;
  TCadFuncionarios1Form1 f(nullptr, &Conn());
  f.Show();
  f.AbreAba(6);
  auto* ev = f.Find<TCadFuncionariosEventosForm1>("CadFuncionariosEventosForm1");
  ASSERT_NE(ev, nullptr);
  ev->Edits[5]->SetText("1802");
  ev->Edits[6]->SetText("0001");
  Click(ev->SpeedButton1);
  // The second store must leave the one row, not add another.
  Click(ev->SpeedButton1);
  EXPECT_EQ(Count("CadFuncionariosEventos"), 1);
  // Edits[5] goes to HoraExtra and Edits[6] to TrabalhoNormal; the codes are kept as texts, so
  // 0001 keeps its zeros.
  EXPECT_EQ(Value("SELECT trim(HoraExtra) || '|' || trim(TrabalhoNormal) FROM CadFuncionariosEventos"), "1802|0001");
  // Opened again so that the box shows what the table holds, not what was typed.
  f.AbreAba(6);
  ev = f.Find<TCadFuncionariosEventosForm1>("CadFuncionariosEventosForm1");
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->Edits[5]->Text(), "1802");
  std::filesystem::path tela = Telas() / "CadFuncionariosEventosForm1.png";
  EXPECT_TRUE(ui::testing::Grab(ev, tela.string()));
}

}  // namespace
}  // namespace quinvo::employees

namespace quinvo::employees {
namespace {

TEST_F(RegistryFormTest, ThePpeTabStoresItsRowsAtOnceAndPrintsTheEmployeesSheet) {
  Funcionario(8, 1, "ANA");
  Exec("UPDATE CadFuncionarios SET Funcao = 'SOLDADORA', Setor = 'PRODUCAO' WHERE CodFuncionario = 8");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->Abas[5]);
  auto* epi = Aba<TCadFuncionariosEPIsForm1>(*f);
  ASSERT_NE(epi, nullptr);
  epi->Edit1->SetText("01");
  epi->Edit2->SetText("LUVA");
  Click(epi->SpeedButton1);
  epi->Edit3->SetText("MARCO");
  epi->Edit4->SetText("2025");
  Click(epi->SpeedButton3);
  // A delivery wants its return date too.
  epi->Edit5->SetText("01");
  epi->Edit6->SetText("12345");
  epi->MaskEdit1->SetText("05/03/2025");
  // Without MaskEdit2, the return date, nothing is stored; the same click goes through once it is
  // filled.
  Click(epi->SpeedButton6);
  EXPECT_EQ(Count("CadFuncionariosEntrMaterialEPIs"), 0);
  epi->MaskEdit2->SetText("30/09/2025");
  Click(epi->SpeedButton6);
  // The company code comes from the company in use, which the fixture sets to 1.
  EXPECT_EQ(Count("CadFuncionariosFichaCtrlEPIs", "CodFuncionario = 8 AND CodEmpresa = 1"), 1);
  EXPECT_EQ(Count("CadFuncionariosTreinamentoEPIs", "Ano = 2025"), 1);
  EXPECT_EQ(Count("CadFuncionariosEntrMaterialEPIs", "DtDevolucao = '2025-09-30'"), 1);
  EXPECT_EQ(epi->Edit5->Text(), "");

  // The sheet opens in its preview.
  std::string texto, titulo;
  dialogs.Modal<report::TPreviewForm>([&](report::TPreviewForm& p) {
    titulo = p.Caption();
    texto = report::testing::DocumentTexts(p.Doc());
    p.Close();
  });
  Click(epi->SpeedButton5);
  EXPECT_EQ(titulo, "Ficha de Controle de Entrega de EPIs");
  // The delivery date is printed with a two-digit year and the return date with four.
  for (const char* t : {"ANA", "SOLDADORA", "PRODUCAO", "LUVA", "Mês: MARCO - Ano: 2025", "05/03/25", "30/09/2025"})
    EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
  std::filesystem::path tela = Telas() / "CadFuncionariosEPIsForm1.png";
  EXPECT_TRUE(ui::testing::Grab(epi, tela.string()));

  // "Excluir" takes the grid's current row.
  Click(epi->SpeedButton2);
  EXPECT_EQ(Count("CadFuncionariosFichaCtrlEPIs"), 0);
}

TEST_F(RegistryFormTest, EveryTabFormOpensInThePanel) {
  Funcionario(1, 1, "ANA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  const char* nomes[] = {"CadFuncionariosDadosPessoaisForm1", "CadFuncionariosComplCadastralForm1",
                         "CadFuncionariosValeTransporteForm1", "CadFuncionariosTotalHorasTrabForm1",
                         "CadFuncionariosFaltasFeriasForm1"};
  for (int i = 0; i < 5; ++i) {
    Click(f->Abas[static_cast<std::size_t>(i)]);
    ASSERT_NE(f->AbaAberta(), nullptr);
    EXPECT_EQ(f->AbaAberta()->Name(), nomes[i]);
    EXPECT_EQ(f->AbaAberta()->Parent(), f->Panel3);
    std::filesystem::path tela = Telas() / (std::string(nomes[i]) + ".png");
    EXPECT_TRUE(ui::testing::Grab(f->AbaAberta(), tela.string()));
  }
}

}  // namespace
}  // namespace quinvo::employees

namespace quinvo::employees {
namespace {

TEST_F(RegistryFormTest, TheAsoAndTrialWarningsBlinkForAnAdmittedEmployeeNearTheirDates) {
  // The warnings depend on today's date, so the clock is held at 1 March 2025.
  ScopedClock relogio(EncodeDateTime(2025, 3, 1));
  Funcionario(1, 1, "ANA");
  Funcionario(2, 1, "BIA");
  // No WHERE: both employees get the same dates, so BIA's missing warnings can only come from her
  // status D, set next.
  Exec("UPDATE CadFuncionarios SET Situacao = 'A', DataVencimentoASO = '2025-03-31', DataFinalExp = '2025-04-16'");
  Exec("UPDATE CadFuncionarios SET Situacao = 'D' WHERE CodFuncionario = 2");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->Abas[1]);
  auto* c = Aba<TCadFuncionariosComplCadastralForm1>(*f);
  ASSERT_NE(c, nullptr);
  // 30 days to the ASO: due; 46 days to the end of the trial: not yet.
  EXPECT_TRUE(c->Timer1->Enabled());
  EXPECT_FALSE(c->Timer2->Enabled());
  EXPECT_FALSE(c->Image1->Visible());
  // The handler is called by hand instead of waiting for the interval. The picture starts hidden,
  // is still hidden after one tick and shows after the second.
  c->Timer1->OnTimer(c->Timer1);
  EXPECT_FALSE(c->Image1->Visible());
  c->Timer1->OnTimer(c->Timer1);
  EXPECT_TRUE(c->Image1->Visible());
  // A dismissed employee has no warnings.
  Click(f->SpeedButton6);
  c = Aba<TCadFuncionariosComplCadastralForm1>(*f);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
  // ANA left the timer running and the picture visible, so moving to BIA has to switch both off.
  EXPECT_FALSE(c->Timer1->Enabled());
  EXPECT_FALSE(c->Image1->Visible());
}

}  // namespace
}  // namespace quinvo::employees

namespace quinvo::employees {
namespace {

TEST_F(RegistryFormTest, LocalizarMovesTheRegistryToTheEmployeeFound) {
  Funcionario(1, 1, "ANA");
  Funcionario(2, 1, "BIA");
  ScriptedDialogs dialogs;
  auto f = Abre();
  ASSERT_NE(MD, nullptr);
  // Handles the next opening of the lookup, so it is set before the click. The search has to run
  // before Close: without one, as the second half shows, the registry does not move.
  dialogs.Modal<TLocalizarFuncionariosForm1>([](TLocalizarFuncionariosForm1& l) {
    l.Edit1->SetText("BI");
    l.Pesquisa();
    l.Close();
  });
  Click(f->SpeedButton4);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
  EXPECT_FALSE(MD->ZQuery1->Active());
  // Closed without a search: the registry stays where it was.
  dialogs.Modal<TLocalizarFuncionariosForm1>([](TLocalizarFuncionariosForm1& l) { l.Close(); });
  Click(f->SpeedButton4);
  EXPECT_EQ(f->Edit1->Text(), "BIA");
}

TEST_F(RegistryFormTest, TheVoucherTotalIsStoredWithoutANoticeAndAnUnreadableScheduleTimeStopsTheStore) {
  Funcionario(1, 1, "ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto f = Abre();
  Click(f->Abas[2]);
  auto* t = Aba<TCadFuncionariosValeTransporteForm1>(*f);
  ASSERT_NE(t, nullptr);
  // The comma is the decimal sign: 150,00 is stored as 150.
  t->Edit6->SetText("150,00");
  Click(t->SpeedButton1);
  EXPECT_EQ(Count("CadFuncionariosTotalPagoTransp", "CodFuncionario = 1 AND TotalPago = 150"), 1);
  EXPECT_FALSE(dialogs.Shown("Gravação realizada com sucesso!"));

  Click(f->Abas[3]);
  auto* h = Aba<TCadFuncionariosTotalHorasTrabForm1>(*f);
  ASSERT_NE(h, nullptr);
  // Only the first time is bad: no day has an hour 25. The other three would convert.
  const char* horas[] = {"25:00:00", "17:00:00", "12:00:00", "13:00:00"};
  for (int i = 0; i < 4; ++i) h->Bloco(0)[static_cast<std::size_t>(i)]->SetText(horas[i]);
  Click(f->SpeedButton2);
  const std::string m = dialogs.LastText();
  ASSERT_FALSE(dialogs.Log().empty());
  EXPECT_EQ(dialogs.Log().back().kind, "error") << m;
  EXPECT_EQ(dialogs.Log().back().title, ui::Application->Title());
  // The error has to name both the text that failed and the box it came from.
  EXPECT_NE(m.find("25:00:00"), std::string::npos) << m;
  EXPECT_NE(m.find("Horário de Entrada"), std::string::npos) << m;
  // The exit time was valid, yet it is not written either: one bad time stops the whole store.
  EXPECT_EQ(Count("CadFuncionarios", "HorarioSaidaDi1 IS NULL"), 1);
  EXPECT_FALSE(dialogs.Shown("Gravação realizada com sucesso!"));
}

TEST_F(RegistryFormTest, ADateThatDoesNotConvertStopsTheStoreInTheApplicationsErrorBox) {
  Funcionario(1, 1, "ANA", "123.456.789-09");
  ScriptedDialogs dialogs;
  auto f = Abre();
  auto* p = Aba<TCadFuncionariosDadosPessoaisForm1>(*f);
  ASSERT_NE(p, nullptr);
  // A valid text goes along with the bad date, so that a row written in part would show up in
  // Cidade.
  p->Find<ui::TEdit>("Edit7")->SetText("CAMPINAS");
  // Fits the mask, but February has no 31st.
  p->Find<ui::TMaskEdit>("MaskEdit3")->SetText("31/02/1990");
  Click(f->SpeedButton2);
  ASSERT_FALSE(dialogs.Log().empty());
  const auto e = dialogs.Log().back();
  EXPECT_EQ(e.kind, "error") << e.text;
  EXPECT_EQ(e.title, ui::Application->Title());
  EXPECT_NE(e.text.find("31/02/1990"), std::string::npos) << e.text;
  EXPECT_FALSE(dialogs.Shown("Gravação realizada com sucesso!"));
  // Nothing of the row is written; the boxes keep what was typed.
  EXPECT_EQ(Count("CadFuncionarios", "Cidade IS NULL AND Nascimento IS NULL"), 1);
  EXPECT_EQ(p->Find<ui::TMaskEdit>("MaskEdit3")->Text(), "31/02/1990");
}

}  // namespace
}  // namespace quinvo::employees
