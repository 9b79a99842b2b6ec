// The billing forms: each opens, shows what its Part lists and refuses
// what it must; a screenshot of each.
#include <sstream>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/data/md.h"
#include "platform/base/testing/test_day.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/sqlite/md_sqlite.h"
#include "core/tabledata/table_modules.h"
#include "finance/billing/data/account_settings.h"
#include "finance/billing/data/vq_edition.h"
#include "finance/billing/forms/billing_dialogs.h"
#include "finance/billing/forms/cob_boleto_avulso_form.h"
#include "finance/billing/forms/cob_boleto_config_apiws_form.h"
#include "finance/billing/forms/cob_boleto_config_cc_form.h"
#include "finance/billing/forms/cob_boleto_form.h"
#include "finance/billing/forms/cob_boleto_menu_form.h"
#include "finance/billing/forms/cob_boleto_reemissao_form.h"
#include "finance/billing/forms/cob_duplicata_form.h"
#include "finance/billing/forms/cob_retorno_cnab_form.h"
#include "finance/billing/forms/relat_billing_reports.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "platform/report/testing/machine_locale.h"
#include "finance/billing/tests/billing_fixture.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::billing {
namespace {

namespace t = ui::testing;
namespace fs = std::filesystem;

// The program's users run it on Brazilian machines; a test of another
// machine's number format takes a LocalDaMaquina of its own.
auto* const kMaquina = ::testing::AddGlobalTestEnvironment(new report::testing::NumaMaquinaBrasileira);

class FormsTest : public testing::CobrancaTest {
 protected:
  void SetUp() override {
    CobrancaTest::SetUp();
    fs::create_directories(pasta_.Path() / "TMP");
    paths::SetRoot(pasta_.Path());
    sqlite_ = std::make_unique<TMD_SQLite>();
  }
  void TearDown() override {
    sqlite_.reset();
    CobrancaTest::TearDown();
  }
  static void Tela(ui::TForm* f, const std::string& nome) {
    EXPECT_TRUE(t::Grab(f, (quinvo::test_output::Folder("screens") / (nome + ".png")).string()));
  }
  // Runs the search of NFs 1000 to 1999; the list it leaves.
  static db::Table* Pesquisar(TCobBoletoForm1& f) {
    f.Edit1->SetText("1000");
    f.Edit2->SetText("1999");
    EXPECT_TRUE(t::Pick(f.ComboBox1, "SAÍDA"));
    EXPECT_TRUE(t::Click(f.RadioButton1));
    EXPECT_TRUE(t::Click(f.BitBtn1));
    return MD_SQLite->TbBoletos;
  }
  // Runs the duplicates' search of the goods invoices 1000 to 2000 not issued yet.
  static void PesquisarDuplicatas(TCobDuplicataForm1& f) {
    f.Edit1->SetText("1000");
    f.Edit2->SetText("2000");
    EXPECT_TRUE(t::Pick(f.ComboBox1, "SAÍDA"));
    EXPECT_TRUE(t::Click(f.RadioButton1));
    EXPECT_TRUE(t::Click(f.BitBtn1));
  }
  // Whether the search's failure message was shown, holding `detalhe`.
  static bool FalhaDaListagem(const t::ScriptedDialogs& d, const std::string& detalhe = {}) {
    for (const std::string& x : d.Texts())
      if (x.rfind("Não foi possível gerar a listagem de boletos\r\r", 0) == 0 && x.find(detalhe) != std::string::npos)
        return true;
    return false;
  }
  // Types the digits into the grid's cell of `campo` on row `linha` as the
  // user does: the cell made current and the keys pressed on the grid, the
  // first opening the cell's editor. The editor stays open (not confirmed).
  static void DigitaNaCelula(ui::TDBGrid* g, int linha, const std::string& campo, const std::string& digitos) {
    int coluna = -1;
    for (int c = 0; c < g->ColumnCount(); ++c)
      if (text::UpperAscii(g->VisibleColumn(c)->FieldName) == campo) coluna = c;
    ASSERT_GE(coluna, 0) << campo;
    QTableView* v = g->View();
    const QModelIndex celula = v->model()->index(linha, coluna);
    v->setCurrentIndex(celula);
    for (size_t i = 0; i < digitos.size(); ++i) {
      const char ch = digitos[i];
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_0 + (ch - '0'), Qt::NoModifier, QString(QChar(ch)));
      QWidget* alvo = i == 0 ? static_cast<QWidget*>(v) : v->indexWidget(celula);
      ASSERT_NE(alvo, nullptr) << "the first key opens the cell's editor";
      QApplication::sendEvent(alvo, &tecla);
    }
    auto* editor = qobject_cast<QLineEdit*>(v->indexWidget(celula));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), digitos);
  }
  // The company's account 12345 and one NF-e sale of one installment.
  void ContaEUmaVenda() {
    Conta("12345");
    Exec("UPDATE ConfigBoletos SET CodEmpresa = 1");
    Cliente(1, "CLIENTE UM");
    Venda(1, 1001, 1, {100.0});
  }
  db::testing::TempFolder pasta_{"quinvo-billing-forms"};
  std::unique_ptr<TMD_SQLite> sqlite_;
};

TEST_F(FormsTest, MenuEmbedsTheBatchFormAndSwitchesModules) {
  t::ScriptedDialogs d;
  d.OnUnexpected = [](const std::string& w) { ADD_FAILURE() << w; };
  TCobBoletoMenuForm1 menu(nullptr);
  menu.Show();
  ASSERT_NE(menu.Modulo(), nullptr);
  EXPECT_NE(dynamic_cast<TCobBoletoForm1*>(menu.Modulo()), nullptr);
  Tela(&menu, "CobBoletoMenuForm1");
  for (int b = 2; b <= 6; ++b) {
    EXPECT_TRUE(t::Click(menu.SpeedButton[b])) << b;
    ASSERT_NE(menu.Modulo(), nullptr);
    EXPECT_NE(menu.Modulo()->Name(), "ModuloAusente") << b;
  }
  EXPECT_TRUE(t::Click(menu.SpeedButton[3]));
  auto* g = menu.Modulo()->Find<ui::TGroupBox>("GroupBox2");
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->Visible());  // "Baixar Boletos Manualmente" hides the CNAB group
  t::CloseForm(&menu);
}

// The billing forms' title panels read as their captions are written, with
// their own leading blanks.
TEST_F(FormsTest, TheBillingTitlesKeepTheirOwnBlanks) {
  t::ScriptedDialogs d;
  TCobBoletoForm1 lote(nullptr);
  TCobBoletoAvulsoForm1 avulso(nullptr);
  TCobDuplicataForm1 dup(nullptr);
  const std::pair<ui::TPanel*, const char*> casos[] = {
      {lote.PanelBlue, " Gerar Boletos em Lote"},
      {avulso.PanelBlue, " Gerar Boleto Avulso"},
      {dup.PanelBlue, "   Emissão de Duplicatas"}};
  for (const auto& [painel, titulo] : casos) EXPECT_EQ(painel->Caption(), titulo);
}

// The invoicing hub as the duplicates form looks for it: a form of its name.
class HubDeFaturamento : public ui::TForm {
 public:
  explicit HubDeFaturamento(TComponent* o) : ui::TForm(o, "MenuVendasForm1", "Menu Acesso Rápido Faturamentos") {
    Created();
  }
};

// The title panel drags the duplicates form only while the invoicing hub
// does not exist, also when the form was opened on its own from the menu.
TEST_F(FormsTest, DuplicatesTitlePanelDragsOnlyWithoutTheHub) {
  t::ScriptedDialogs d;
  TCobDuplicataForm1 dup(nullptr);
  EXPECT_TRUE(dup.ArrastaPelaBarra());
  auto hub = std::make_unique<HubDeFaturamento>(nullptr);
  EXPECT_FALSE(dup.ArrastaPelaBarra());
  hub.reset();
  EXPECT_TRUE(dup.ArrastaPelaBarra());
}

TEST_F(FormsTest, BatchFormChecksBeforeItIssues) {
  ContaEUmaVenda();
  t::ScriptedDialogs d;
  TCobBoletoForm1 f(nullptr);
  f.Show();
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("É necessário selecionar o banco e a conta corrente!"));
  Pesquisar(f);
  EXPECT_NE(f.Label3->Caption().find("Qtde de Boletos: 1"), std::string::npos) << f.Label3->Caption();
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_EQ(f.Label15->Caption(), "12345");
  EXPECT_TRUE(f.GroupBox4->Visible());
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("É necessário selecionar o tipo de impressão!"));
  Tela(&f, "CobBoletoForm1");
  // An account of another company.
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 2");
  EXPECT_TRUE(t::Click(f.RadioButton4));
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("Não será possível gerar o boleto. O código do emitente não confere!"));
  // F2 moves the listed receivables to duplicates.
  t::Key(&f, ui::VK_F2);
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "D");
  // Pre-printed forms: without a page layout the message comes first and
  // nothing is asked or marked; with one, the details dialog and then the
  // printer choice, one job per slip, and the receivable is marked issued.
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1");
  Exec("UPDATE CtrlFaturamento SET Cobranca = 'B'");
  Pesquisar(f);
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Click(f.RadioButton5));
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("É necessário configurar o tamanho e as posições para o boleto pré-impresso!"));
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "B");
  Exec("INSERT INTO ConfigPaginaBLPI (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 30, 80, 'Transliterate')");
  int trabalhos = 0;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint&) { ++trabalhos; };
  bool detalhes = false;
  d.Modal<TCobBoletoPreImpDetForm1>([&](TCobBoletoPreImpDetForm1& det) {
    detalhes = true;
    t::CloseForm(&det);
  });
  d.PrintDialog();
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  d.ExpectAllUsed();
  EXPECT_TRUE(detalhes);
  EXPECT_EQ(trabalhos, 1);
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "BE");
}

// Switching the list choice after a search searches again at once; F5 sets
// "N" only where the paid flag is empty.
// The bank box and the account beside it agree from the start, and when
// the clerk moves through the box's list by keyboard.
TEST_F(FormsTest, TheBatchFormsBankBoxAndItsAccountAgreeFromTheStart) {
  Conta("12345");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1, NumBanco = '341'");
  TCobBoletoForm1 f(nullptr);
  f.Show();
  t::Drain();
  auto concordam = [&] {
    const std::string banco = f.DBLookupComboBox1->Text();
    return banco.empty() ? f.Label15->Caption().empty() : f.Label15->Caption() == "12345";
  };
  EXPECT_TRUE(concordam()) << "\"" << f.DBLookupComboBox1->Text() << "\" / \"" << f.Label15->Caption() << "\"";
  ASSERT_TRUE(t::FocusTo(f.DBLookupComboBox1));
  t::Key(&f, ui::VK_DOWN);
  t::Drain();
  EXPECT_EQ(f.DBLookupComboBox1->Text(), "341");
  EXPECT_EQ(f.Label15->Caption(), "12345");
}

TEST_F(FormsTest, BatchFormResearchesOnTheListChoiceAndRepairsOnlyEmptyPaidFlags) {
  Conta("12345");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 20.0, 30.0});
  t::ScriptedDialogs d;
  d.OnUnexpected = [](const std::string& w) { ADD_FAILURE() << w; };
  TCobBoletoForm1 f(nullptr);
  f.Show();
  Pesquisar(f);
  EXPECT_NE(f.Label3->Caption().find("Qtde de Boletos: 3"), std::string::npos) << f.Label3->Caption();
  Exec("UPDATE CtrlFaturamento SET Cobranca = 'BE' WHERE NumeroFat = '1001A'");
  EXPECT_TRUE(t::Click(f.RadioButton2));
  EXPECT_NE(f.Label3->Caption().find("Qtde de Boletos: 1"), std::string::npos) << f.Label3->Caption();

  Exec("UPDATE CtrlFaturamento SET Pago = NULL WHERE NumeroFat = '1001A'");
  Exec("UPDATE CtrlFaturamento SET Pago = 'S' WHERE NumeroFat = '1001B'");
  Exec("UPDATE CtrlFaturamento SET Pago = '' WHERE NumeroFat = '1001C'");
  t::Key(&f, ui::VK_F5);
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001A'"), "N");
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "S");
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001C'"), "N");
  EXPECT_TRUE(f.Label3->Caption().empty());  // the form starts over
  t::CloseForm(&f);
}

// A search that fails (a range that is no number) leaves no list behind: the
// rows of the search before it are gone, so "Gerar Boleto" has nothing of
// them to issue.
TEST_F(FormsTest, AFailedSearchLeavesNoEarlierListToIssue) {
  ContaEUmaVenda();
  t::ScriptedDialogs d;
  TCobBoletoForm1 f(nullptr);
  f.Show();
  db::Table* tb = Pesquisar(f);
  ASSERT_TRUE(tb->Active());
  EXPECT_FALSE(tb->IsEmpty());
  f.Edit2->SetText("19A9");
  EXPECT_TRUE(t::Click(f.BitBtn1));
  EXPECT_TRUE(FalhaDaListagem(d)) << d.LastText();
  EXPECT_TRUE(!tb->Active() || tb->IsEmpty());
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Click(f.RadioButton4));
  d.OnUnexpected = [](const std::string&) {};
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "B");
  t::CloseForm(&f);
}

// The search takes every digit of the installment's document number as the
// listed NF number: "0000123401A" is 123401, and with AssociarNNNF "S" that
// number and the installment make the nosso número the receivable keeps. A
// document number beyond the integer column fails the search with its message.
TEST_F(FormsTest, TheSearchTakesEveryDigitOfTheDocumentNumber) {
  Conta("12345", "Não", 10, "240", "756", "1", "999999", "S");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1");
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  Exec("UPDATE VendasFatura SET NumeroFat = '0000123401A'");
  Exec("UPDATE CtrlFaturamento SET NumeroFat = '0000123401A'");
  t::ScriptedDialogs d;
  TCobBoletoForm1 f(nullptr);
  f.Show();
  db::Table* tb = Pesquisar(f);
  ASSERT_TRUE(tb->Active());
  ASSERT_FALSE(tb->IsEmpty()) << d.LastText();
  tb->First();
  EXPECT_EQ(tb->FieldByName("NumeroNF")->AsInteger(), 123401);
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Click(f.RadioButton4));
  d.OnUnexpected = [](const std::string&) {};
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_EQ(std::string(text::TrimLeftView(Value("SELECT NossoNumero FROM CtrlFaturamento"), "0")), "1234011");

  Exec("UPDATE VendasFatura SET NumeroFat = '123456789012A'");
  Exec("UPDATE CtrlFaturamento SET NumeroFat = '123456789012A', Cobranca = 'B'");
  d.OnUnexpected = nullptr;
  Pesquisar(f);
  EXPECT_TRUE(FalhaDaListagem(d, "não é um valor inteiro válido")) << d.LastText();
  EXPECT_TRUE(!tb->Active() || tb->IsEmpty());
  t::CloseForm(&f);
}

// "Gerar Boleto" repaints the window while it issues; a second click or a
// close of the form meanwhile waits for the issue to end.
TEST_F(FormsTest, TheBatchFormRepaintsWhileItIssuesAndStaysOpen) {
  ContaEUmaVenda();
  t::ScriptedDialogs d;
  TCobBoletoForm1 f(nullptr);
  f.Show();
  db::Table* tb = Pesquisar(f);
  ASSERT_FALSE(tb->IsEmpty()) << d.LastText();
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Click(f.RadioButton4));
  d.OnUnexpected = [](const std::string&) {};
  bool durante = false, aberto = false;
  QTimer::singleShot(0, [&] {
    durante = Value("SELECT Cobranca FROM CtrlFaturamento") == "B";
    f.SpeedButton1->Click();
    f.Close();
    aberto = f.Visible();
  });
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(durante);  // the window repainted before the receivable was marked
  EXPECT_TRUE(aberto);
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "BE");
  EXPECT_EQ(Value("SELECT NumRemessa FROM ConfigBoletos"), "11");
  t::CloseForm(&f);
  EXPECT_FALSE(f.Visible());
}

// F3 of the batch form: the slip position report prints on its first line
// the company as the main window's label shows it, without "Empresa padrão ".
TEST_F(FormsTest, TheSlipReportHeadsWithTheMainWindowsCompanyLabel) {
  auto campos = text::Split(Empresa(), '|');
  campos[1] = "Empresa padrão EMPRESA MODELO LTDA";
  campos[2] = "MODELO";
  company_testing::MantemReforma([&] { company_testing::GravaECarregaCampos(*MD->ZConnection1, campos); });
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  t::ScriptedDialogs d;
  TCobBoletoForm1 f(nullptr);
  f.Show();
  d.Modal<TCobBoletoImpForm1>([](TCobBoletoImpForm1& e) {
    e.RadioButton1->SetChecked(true);
    t::CloseForm(&e);
  });
  d.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/03/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  std::string texto;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint& r) { texto = r.TextoPlano(); };
  d.Modal("EnviarEmailForm1", [](ui::TForm& e) { t::CloseForm(&e); });
  t::Key(&f, ui::VK_F3);
  d.ExpectAllUsed();
  const std::string primeira = texto.substr(0, texto.find('\n'));
  EXPECT_EQ(text::Trim(primeira), "Empresa: EMPRESA MODELO LTDA | MODELO") << texto;
}

// Both receivable grids type in upper case, accented letters and "ç" too;
// digits and signs pass unchanged.
TEST_F(FormsTest, ReceivableGridsUpperCaseAccentedLetters) {
  t::ScriptedDialogs d;
  TCobBoletoForm1 lote(nullptr);
  TCobDuplicataForm1 dup(nullptr);
  const std::pair<wchar_t, wchar_t> casos[] = {{L'a', L'A'}, {L'z', L'Z'}, {L'\u00e7', L'\u00c7'},
                                               {L'\u00e3', L'\u00c3'}, {L'\u00e9', L'\u00c9'}, {L'\u00f4', L'\u00d4'},
                                               {L'\u00c7', L'\u00c7'}, {L'5', L'5'}, {L'-', L'-'}};
  for (auto* grade : {lote.DBGrid1, dup.DBGrid1}) {
    ASSERT_TRUE(grade->OnKeyPress);
    for (auto [tecla, esperado] : casos) {
      wchar_t k = tecla;
      grade->OnKeyPress(grade, k);
      EXPECT_EQ(static_cast<int>(k), static_cast<int>(esperado)) << grade->Name() << " " << static_cast<int>(tecla);
    }
  }
}

// F3 of the duplicates form: after an invalid date the period dialog stays,
// and the next F3 shows that same dialog again; a date left empty frees it.
TEST_F(FormsTest, DuplicatesReportKeepsThePeriodDialogAfterAnInvalidDate) {
  t::ScriptedDialogs d;
  TCobDuplicataForm1 f(nullptr);
  f.Show();
  ASSERT_EQ(core::PeriodoForm1, nullptr);
  core::TPeriodoForm1* primeiro = nullptr;
  d.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& p) {
    primeiro = &p;
    p.MaskEdit1->SetText("31/02/2025");
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  t::Key(&f, ui::VK_F3);
  EXPECT_TRUE(d.Shown("Data início inválida! Verifique e tente novamente."));
  ASSERT_NE(core::PeriodoForm1, nullptr);
  EXPECT_EQ(core::PeriodoForm1, primeiro);
  core::TPeriodoForm1* segundo = nullptr;
  d.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& p) {
    segundo = &p;
    p.MaskEdit2->SetText("31/03/2025");
    p.Close();
  });
  t::Key(&f, ui::VK_F3);
  EXPECT_EQ(segundo, primeiro);
  EXPECT_EQ(core::PeriodoForm1, nullptr);
  d.ExpectAllUsed();
}

// F3 of the duplicates form: the wait window is gone before the report's
// preview. (The send form that follows reads the support module's tables,
// which this suite's database does not hold.)
TEST_F(FormsTest, DuplicatesReportClosesTheWaitWindowBeforeItsPreview) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0}, "D");
  t::ScriptedDialogs d;
  TCobDuplicataForm1 f(nullptr);
  f.Show();
  d.Modal<core::TPeriodoForm1>([](core::TPeriodoForm1& p) {
    p.MaskEdit1->SetText("01/04/2025");
    p.MaskEdit2->SetText("30/04/2025");
    p.Close();
  });
  int previas = 0;
  bool espera_na_previa = true;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint&) {
    ++previas;
    espera_na_previa = core::MensagemEsperaForm1 != nullptr;
  };
  d.Modal("EnviarEmailForm1", [](ui::TForm& e) { t::CloseForm(&e); });
  t::Key(&f, ui::VK_F3);
  d.ExpectAllUsed();
  EXPECT_EQ(previas, 1);
  EXPECT_FALSE(espera_na_previa);
  EXPECT_TRUE(d.Shown("Aguarde, realizando o processamento..."));
}

TEST_F(FormsTest, DuplicatesFormListsAndMovesToSlips) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {100.0, 50.0}, "D");
  t::ScriptedDialogs d;
  TCobDuplicataForm1 f(nullptr);
  f.Show();
  // The last invoice's notice blinks at 900 ms.
  ASSERT_NE(f.Label7->Timer(), nullptr);
  EXPECT_TRUE(f.Label7->BlinkOn());
  EXPECT_EQ(f.Label7->Timer()->Interval(), 900);
  EXPECT_TRUE(t::Click(f.BitBtn1));
  EXPECT_TRUE(d.Shown("É necessário preencher o intervalo, tipo de nota fiscal e se deseja imprimir uma duplicata emitida "
                      "ou não emitida!"));
  PesquisarDuplicatas(f);
  const auto linhas = f.Linhas();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].NumeroNF, 1234);  // "1234B"
  EXPECT_EQ(f.Label3->Caption(), "Total de duplicatas R$ 150,00");
  Tela(&f, "CobDuplicataForm1");
  // The user unselects the second installment in the grid: F2 passes over it
  // and it stays listed.
  db::Table* lista = MD_SQLite->TbDuplicatas;
  lista->Last();
  lista->Edit();
  lista->FieldByName("Imprimir")->SetAsString("N");
  lista->Post();
  // The first installment stored twice (nothing keys an installment): F2 moves only
  // the first matching receivable.
  Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, Cobranca, NumeroFat, VencimentoFat, ValorFat) "
       "SELECT NumeroVenda, NumeroCli, CodEmpresa, Cobranca, NumeroFat, VencimentoFat, ValorFat FROM CtrlFaturamento "
       "WHERE NumeroFat = '1234A'");
  t::Key(&f, ui::VK_F2);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '1234A' AND Cobranca = 'B'"), 1);
  EXPECT_EQ(Count("CtrlFaturamento", "NumeroFat = '1234A' AND Cobranca = 'D'"), 1);
  Exec("DELETE FROM CtrlFaturamento WHERE NumeroFat = '1234A' AND Cobranca = 'D'");
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234A'"), "B");
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234B'"), "D");
  ASSERT_EQ(f.Linhas().size(), 1u);
  EXPECT_EQ(f.Linhas()[0].NumeroFat, "1234B");
  EXPECT_EQ(f.Label3->Caption(), "Total de duplicatas R$ 50,00");
  // A search that fails starts from an empty list all the same and says why.
  d.OnUnexpected = [](const std::string&) {};
  f.Edit1->SetText("1X");
  EXPECT_TRUE(t::Click(f.BitBtn1));
  bool falhou = false;
  for (const std::string& texto : d.Texts())
    falhou = falhou || texto.rfind("Não foi possível gerar a listagem de duplicatas\r\r", 0) == 0;
  EXPECT_TRUE(falhou);
  EXPECT_TRUE(f.Linhas().empty());
}

// The whole-page print takes each duplicate off the list once it is printed:
// when the second one's file cannot be written, the first (printed and marked)
// is no longer listed and a second "Imprimir" does not print it again.
TEST_F(FormsTest, DuplicatesPrintFailingMidwayKeepsOnlyTheUnprintedListed) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {100.0, 50.0}, "D");
  fs::create_directories(paths::Resolve("C:\\Quinvo\\Duplicata_1234B.pdf"));  // the second file cannot be written
  t::ScriptedDialogs d;
  TCobDuplicataForm1 f(nullptr);
  f.Show();
  PesquisarDuplicatas(f);
  ASSERT_EQ(f.Linhas().size(), 2u);
  d.Modal<TCobDuplicataImpForm1>([](TCobDuplicataImpForm1& e) {
    e.RadioButton2->SetChecked(true);
    e.Close();
  });
  int previas = 0;
  d.Modal<report::TPreviewForm>([&](report::TPreviewForm& pv) {
    ++previas;
    pv.Close();
  });
  d.OnUnexpected = [](const std::string&) {};
  t::Click(f.SpeedButton1);
  EXPECT_EQ(previas, 1);
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento WHERE NumeroFat = '1234A'"), "DE");
  const auto restantes = f.Linhas();
  ASSERT_EQ(restantes.size(), 1u);
  EXPECT_EQ(restantes[0].NumeroFat, "1234B");
}

// "% Mora Mês": digits, "," and "." (the decimal comma) and backspace pass
// quietly; every other key, Enter included, warns and is still taken.
TEST_F(FormsTest, TheMoraBoxWarnsOnEveryOtherKey) {
  const std::string aviso = "Não digite LETRAS e/ou ESPAÇOS nesse campo!";
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  const std::pair<const char*, bool> casos[] = {{"7", false}, {",", false}, {".", false}, {"a", true}, {" ", true}};
  for (const auto& [tecla, avisa] : casos) {
    d.ClearLog();
    t::Type(f.Edit18, tecla);
    EXPECT_EQ(d.Shown(aviso), avisa) << tecla;
  }
  ASSERT_TRUE(t::FocusTo(f.Edit18));
  d.ClearLog();
  t::Key(&f, ui::VK_BACK);
  EXPECT_FALSE(d.Shown(aviso));
  t::Key(&f, ui::VK_RETURN);
  EXPECT_TRUE(d.Shown(aviso));
}

TEST_F(FormsTest, AccountSettingsRefuseASecondAccountOfTheCompany) {
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  // The folder box starts at the root as this system names it.
  EXPECT_EQ(f.Edit16->Text(), paths::Resolve("C:\\Quinvo").string());
  f.Edit1->SetText("001");
  f.Edit4->SetText("12345");
  f.Edit16->SetText("C:\\QUINVO");
  t::Type(f.Edit18, "2.5");  // the dot becomes the decimal comma
  EXPECT_EQ(f.Edit18->Text(), "2,5");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_EQ(Count("ConfigBoletos", "AliquotaMultaAtraso = 2.5"), 1);
  EXPECT_EQ(Value("SELECT DiasProtesto FROM ConfigBoletos"), "0");  // empty stores 0
  EXPECT_EQ(f.Edit18->Text(), "");  // the form is emptied for the next account
  EXPECT_EQ(f.Edit16->Text(), paths::Resolve("C:\\Quinvo").string());
  EXPECT_EQ(Value("SELECT CaminhoRemessa FROM ConfigBoletos"), "C:\\QUINVO\\Remessa001\\12345");
  EXPECT_TRUE(fs::is_directory(paths::Resolve("C:\\QUINVO\\Remessa001\\12345")));
  f.Edit1->SetText("001");
  f.Edit4->SetText("12345");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_TRUE(d.Shown("Já existe uma banco cadastrado com este número e com esta licença!"));
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  // A remittance number that is no integer stops with the conversion error
  // and stores nothing.
  NovaConta ruim = f.Controles();
  ruim.NumBanco = "237";
  ruim.NumRemessa = "1A";
  EXPECT_THROW(GravarNovaConta(Conn(), 1, ruim), ConversionError);
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  // Another company in use may hold the same pair.
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1, {}, quinvo::test_clock::DiaDosTestes(), 2);
  GravarNovaConta(Conn(), 2, f.Controles());
  EXPECT_EQ(Count("ConfigBoletos"), 2);
  company_testing::GravaECarregaEmpresa(*MD->ZConnection1);
  Tela(&f, "CobBoletoConfigCCForm1");
}

// "% Mora Mês" on an American machine: "," and "." type the machine's
// separator and the rate is read in the machine's format.
TEST_F(FormsTest, TheMoraRateFollowsTheMachinesDecimalSeparator) {
  report::testing::LocalDaMaquina l(report::testing::MaquinaAmericana());
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  t::Type(f.Edit1, "341");
  t::Type(f.Edit4, "12345");
  t::Type(f.Edit18, "2,5");
  EXPECT_EQ(f.Edit18->Text(), "2.5");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_EQ(Count("ConfigBoletos", "AliquotaMultaAtraso = 2.5"), 1);
}

// A cell the user is still typing in (its editor open, never confirmed) is
// stored by whatever leaves the form or the row: "Gravar", the "X" panel and
// the billing menu's switch to another module. None of them takes the focus.
TEST_F(FormsTest, ACellStillBeingTypedIsStoredByGravarTheXPanelAndTheMenu) {
  t::ScriptedDialogs d;
  const char* const caminhos[] = {"Gravar", "X", "menu"};
  for (const std::string caminho : caminhos) {
    Exec("DELETE FROM ConfigBoletos");
    Conta("12345");
    if (caminho == "menu") {
      TCobBoletoMenuForm1 menu(nullptr);
      menu.Show();
      ASSERT_TRUE(t::Click(menu.SpeedButton[5]));
      auto* f = dynamic_cast<TCobBoletoConfigCCForm1*>(menu.Modulo());
      ASSERT_NE(f, nullptr);
      DigitaNaCelula(f->DBGrid5, 0, "CARTEIRA", "109");
      ASSERT_TRUE(t::Click(menu.SpeedButton[6]));
      t::CloseForm(&menu);
    } else {
      auto* f = new TCobBoletoConfigCCForm1(nullptr);
      f->Show();
      if (caminho == "Gravar") {
        // The next account typed first: the cell is the last thing typed.
        t::Type(f->Edit1, "237");
        t::Type(f->Edit4, "54321");
      }
      DigitaNaCelula(f->DBGrid5, 0, "CARTEIRA", "109");
      if (caminho == "Gravar") {
        EXPECT_TRUE(t::Click(f->SpeedButton2));
        EXPECT_EQ(Count("ConfigBoletos"), 2);
      } else {
        EXPECT_TRUE(t::Click(f->PanelClose));
      }
      delete f;
    }
    EXPECT_TRUE(d.Texts("error").empty()) << caminho << ": " << d.LastText();
    EXPECT_EQ(Value("SELECT TRIM(Carteira) FROM ConfigBoletos WHERE ContaCorrente = '12345'"), "109") << caminho;
  }
}

// Closing the form stores the current row again; a column another station
// changed meanwhile and this form did not keeps that station's value.
TEST_F(FormsTest, ClosingTheAccountsFormKeepsAnotherStationsChange) {
  t::ScriptedDialogs d;
  auto* f = new TCobBoletoConfigCCForm1(nullptr);
  f->Show();
  t::Type(f->Edit1, "341");
  t::Type(f->Edit4, "12345");
  EXPECT_TRUE(t::Click(f->SpeedButton2));
  Exec("UPDATE ConfigBoletos SET Carteira = '112'");
  f->Close();
  delete f;
  EXPECT_EQ(Value("SELECT TRIM(Carteira) FROM ConfigBoletos"), "112");
}

// After "Gravar" the account just stored is the grid's current row: an
// "Excluir" right after deletes it, not the company's first account.
TEST_F(FormsTest, ExcluirRightAfterGravarDeletesTheNewAccount) {
  t::ScriptedDialogs d;
  Conta("11111");
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  t::Type(f.Edit1, "341");
  t::Type(f.Edit4, "12345");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  ASSERT_EQ(Count("ConfigBoletos"), 2);
  d.Question("Confirma a Exclusão do Registro?").Answer(ui::IDOK);
  EXPECT_TRUE(t::Click(f.SpeedButton21));
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  EXPECT_EQ(Value("SELECT TRIM(ContaCorrente) FROM ConfigBoletos"), "11111");
}

// The integer boxes on "Gravar": a number past the integer range in "N°
// Sequêncial Remessa" or "Número da Remessa" stops with the conversion error
// and stores nothing; "Dias Protesto" stores 0 for it.
TEST_F(FormsTest, AnIntegerBoxPastTheIntegerRange) {
  t::ScriptedDialogs d;
  d.OnUnexpected = [](const std::string&) {};
  struct Caso {
    const char* caixa;
    const char* texto;
    const char* guardado;  // NumSequencial|NumRemessa|DiasProtesto, or nullptr: refused
  };
  const Caso casos[] = {
      {"Edit14", "3000000000", nullptr},
      {"Edit15", "3000000000", nullptr},
      {"Edit15", "2147483648", nullptr},
      {"Edit15", "2147483647", "|2147483647|0"},
      {"Edit14", "7", "7||0"},
      {"Edit19", "3000000000", "||0"},
      {"Edit19", "30", "||30"},
  };
  for (const Caso& c : casos) {
    Exec("DELETE FROM ConfigBoletos");
    d.ClearLog();
    TCobBoletoConfigCCForm1 f(nullptr);
    f.Show();
    t::Type(f.Edit1, "341");
    t::Type(f.Edit4, "12345");
    t::Type(f.Find<ui::TEdit>(c.caixa), c.texto);
    t::Click(f.SpeedButton2);
    const std::string caso = std::string(c.caixa) + " " + c.texto;
    if (!c.guardado) {
      const auto erros = d.Texts("error");
      ASSERT_EQ(erros.size(), 1u) << caso;
      EXPECT_NE(erros[0].find(std::string("'") + c.texto + "' não é um valor inteiro válido"), std::string::npos)
          << erros[0];
      EXPECT_EQ(Count("ConfigBoletos"), 0) << caso;
      EXPECT_EQ(f.Find<ui::TEdit>(c.caixa)->Text(), c.texto) << "the boxes keep what was typed";
    } else {
      EXPECT_TRUE(d.Texts("error").empty()) << caso << ": " << d.LastText();
      EXPECT_EQ(Value("SELECT COALESCE(CAST(NumSequencial AS VARCHAR(12)), '') || '|' || "
                      "COALESCE(CAST(NumRemessa AS VARCHAR(12)), '') || '|' || CAST(DiasProtesto AS VARCHAR(12)) "
                      "FROM ConfigBoletos"),
                c.guardado)
          << caso;
    }
  }
}

// Two stations: the duplicate check reads the table, so an account another
// station stored after this form loaded its rows is refused, and one another
// station deleted may be stored again.
TEST_F(FormsTest, TheDuplicateCheckSeesWhatAnotherStationDid) {
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  ASSERT_TRUE(f.Contas->IsEmpty());
  const int outra = Conta("12345", "Não", 10, "240", "341");  // stored by another station
  t::Type(f.Edit1, "341");
  t::Type(f.Edit4, "12345");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_TRUE(d.Shown("Já existe uma banco cadastrado com este número e com esta licença!"));
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  f.FormShow();  // the form loads the row again ...
  Exec("DELETE FROM ConfigBoletos WHERE IDPK = " + std::to_string(outra));  // ... and the other station deletes it
  d.ClearLog();
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_FALSE(d.Shown("Já existe uma banco cadastrado com este número e com esta licença!"));
  EXPECT_EQ(Count("ConfigBoletos", "NumBanco = '341' AND ContaCorrente = '12345'"), 1);
}

// "Excluir" always asks; Cancel keeps the row, OK deletes it.
TEST_F(FormsTest, DeletingAnAccountAsksFirst) {
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  t::Type(f.Edit1, "341");
  t::Type(f.Edit4, "12345");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  d.Question("Confirma a Exclusão do Registro?").Cancel();
  t::Click(f.SpeedButton21);
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  d.Question("Confirma a Exclusão do Registro?").Answer(ui::IDOK);
  t::Click(f.SpeedButton21);
  EXPECT_EQ(Count("ConfigBoletos"), 0);
  d.ClearLog();
  d.Question("Confirma a Exclusão do Registro?").Cancel();
  t::Click(f.SpeedButton21);  // no row left: the question still comes
  EXPECT_TRUE(d.Shown("Confirma a Exclusão do Registro?"));
}

// An account stored with the folder box as the form offers it gets its
// remittance folder below the root, named as this system names folders,
// and the folder is made at once.
TEST_F(FormsTest, AnAccountStoredWithTheOfferedFolderHasItsRemittanceFolderBelowTheRoot) {
  t::ScriptedDialogs d;
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  t::Type(f.Edit1, "341");
  t::Type(f.Edit4, "12345");
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  const fs::path pasta = paths::Resolve("C:\\Quinvo") / "Remessa341" / "12345";
  EXPECT_EQ(Value("SELECT TRIM(CaminhoRemessa) FROM ConfigBoletos"), pasta.string());
  EXPECT_TRUE(fs::is_directory(pasta));
  const auto conta = ContasDaEmpresa(Conn(), 1);
  ASSERT_EQ(conta.size(), 1u);
  EXPECT_EQ(PastaRemessa(conta[0]), fs::weakly_canonical(pasta).string());
}

// "Gerar REMESSA após IMP" stores either of its choices, and the account's
// folder is always the texts joined below "Caminho da Remessa", even for an
// account typed with a leading "/".
TEST_F(FormsTest, AccountSettingsStoreThePrintChoiceAndKeepTheFolderBelowTheBase) {
  t::ScriptedDialogs d;
  d.OnUnexpected = [](const std::string&) {};
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  const std::string base = f.Edit16->Text();
  ASSERT_FALSE(base.empty());
  struct Caso {
    const char* conta;
    int escolha;
    const char* texto;
  } casos[] = {{"/12345", 0, "SIM"}, {"777", 1, "NÃO"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conta);
    d.ClearLog();
    f.Edit1->SetText("001");
    f.Edit4->SetText(c.conta);
    f.Edit16->SetText(base);
    f.ComboBox3->SetItemIndex(c.escolha);
    EXPECT_TRUE(t::Click(f.SpeedButton2));
    EXPECT_TRUE(d.Texts("error").empty()) << d.LastText();
    const std::string pasta = base + (base.front() == '/' ? "/Remessa001/" : "\\Remessa001\\") + c.conta;
    EXPECT_EQ(Value("SELECT CaminhoRemessa FROM ConfigBoletos WHERE ContaCorrente = '" + std::string(c.conta) + "'"),
              pasta);
    EXPECT_EQ(Value("SELECT RemessaAposImpressao FROM ConfigBoletos WHERE ContaCorrente = '" + std::string(c.conta) + "'"),
              c.texto);
    EXPECT_TRUE(fs::is_directory(paths::Resolve(pasta)));
  }
}

// A remittance folder deep in the program's tree, as a Linux installation
// below the user's home has it, is stored whole; one longer than its column
// is refused by the database layer when the row is written, its error
// reaches the error box, and nothing is stored or made. The certificate files of the bank's web API are refused
// naming their setting.
TEST_F(FormsTest, AccountSettingsTakeADeepFolderAndTheDatabaseRefusesALongerOne) {
  t::ScriptedDialogs d;
  d.OnUnexpected = [](const std::string&) {};
  TCobBoletoConfigCCForm1 f(nullptr);
  f.Show();
  std::string base = "C:\\QUINVO";
  while (base.size() < 300) base += "\\Pasta-Longa-Das-Remessas";
  f.Edit1->SetText("001");
  f.Edit4->SetText("12345");
  f.Edit16->SetText(base);
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_EQ(Value("SELECT CaminhoRemessa FROM ConfigBoletos"), base + "\\Remessa001\\12345");
  EXPECT_TRUE(fs::is_directory(paths::Resolve(base + "\\Remessa001\\12345")));
  const std::string funda = base;

  while (base.size() < 1030) base += "\\Pasta-Longa-Das-Remessas";
  f.Edit1->SetText("237");
  f.Edit4->SetText("777");
  f.Edit16->SetText(base);
  d.ClearLog();
  t::Click(f.SpeedButton2);
  const auto erros = d.Texts("error");
  ASSERT_EQ(erros.size(), 1u) << d.LastText();
  // The database layer's refusal of a text wider than its column, as for
  // every other column of the row.
  const std::string longo = base + "\\Remessa237\\777";
  EXPECT_NE(erros[0].find("o texto informado tem " + std::to_string(longo.size()) + " caracteres"), std::string::npos)
      << erros[0];
  EXPECT_NE(erros[0].find("é de 1024 caracteres"), std::string::npos) << erros[0];
  EXPECT_EQ(erros[0].find("Caminho da Remessa"), std::string::npos) << erros[0];
  EXPECT_EQ(Count("ConfigBoletos"), 1);
  EXPECT_FALSE(fs::exists(paths::Resolve(longo)));
  EXPECT_EQ(f.Edit4->Text(), "777");  // the form keeps what was typed

  ConfigAPIWS k;
  k.IDConfigBoleto = 1;
  k.CertPathpfx = paths::Resolve(base + "\\certificado.pfx").string();
  try {
    GravarConfigAPIWS(Conn(), k);
    ADD_FAILURE() << "a certificate path longer than its column must be refused";
  } catch (const AvisoCobranca& a) {
    EXPECT_EQ(std::string(a.what()).rfind("O caminho informado em \"Caminho do Certificado PFX\" tem ", 0), 0u)
        << a.what();
  }
  EXPECT_EQ(Count("ConfigBoletosAPIWS"), 0);
  k.CertPathpfx = paths::Resolve(funda + "\\certificado.pfx").string();
  EXPECT_GT(GravarConfigAPIWS(Conn(), k), 0);
  EXPECT_EQ(Value("SELECT CertPathpfx FROM ConfigBoletosAPIWS"), k.CertPathpfx);
}

TEST_F(FormsTest, CredentialsOpenOnlyForAnAdministrator) {
  const int id = Conta("12345");
  Exec("INSERT INTO Permissoes (Usuario, Administrador) VALUES ('ANA', 'Não')");
  t::ScriptedDialogs d;
  TCobBoletoConfigAPIWSForm1 f(nullptr);
  f.Show();
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  f.Edit1->SetText("Sicoob produção");
  f.Edit5->SetText("senha-do-certificado");
  EXPECT_TRUE(t::Pick(f.ComboBox2, "0-API"));
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_EQ(Count("ConfigBoletosAPIWS", "IDConfigBoleto = " + std::to_string(id) + " AND Ambiente = -1"), 1);
  EXPECT_NE(Value("SELECT CertPassword FROM ConfigBoletosAPIWS"), "senha-do-certificado");  // sealed
  EXPECT_EQ(f.Edit5->Text(), "senha-do-certificado");
  Tela(&f, "CobBoletoConfigAPIWSForm1");
  // A user who is no administrator, and one the permissions do not know,
  // are refused the secrets alike.
  for (const char* usuario : {"ANA", "DESCONHECIDO"}) {
    SCOPED_TRACE(usuario);
    UsuarioLogado = usuario;
    d.ClearLog();
    EXPECT_TRUE(t::Click(f.SpeedButton6));
    EXPECT_TRUE(d.Shown("Acesso permitido apenas pelo administrador do sistema!"));
  }
  UsuarioLogado.clear();
  d.Modal<TCobBoletoAPICredForm1>([](TCobBoletoAPICredForm1& c) {
    c.Edit1->SetText("cliente");
    c.Edit2->SetText("segredo");
    EXPECT_TRUE(t::Click(c.SpeedButton1));
    Tela(&c, "CobBoletoAPICredForm1");
    c.Close();
  });
  EXPECT_TRUE(t::Click(f.SpeedButton6));
  EXPECT_EQ(Count("ConfigBoletosAPICred", "ClientID = 'cliente' AND ClientSecret <> 'segredo'"), 1);
  TCobBoletoWSCredForm1 ws(nullptr, f.IdAtual());
  ws.Show();
  Tela(&ws, "CobBoletoWSCredForm1");
}

TEST_F(FormsTest, SetUpBrowsingFollowsTheChosenAccountAndItsMode) {
  const int a = Conta("12345");
  const int b = Conta("67890", "Não", 10, "240", "001");
  auto setup = [&](int conta, const char* descricao, int modo) {
    ConfigAPIWS k;
    k.IDConfigBoleto = conta;
    k.Descricao = descricao;
    k.Ambiente = 1;
    k.ModoGateway = modo;
    return GravarConfigAPIWS(Conn(), k);
  };
  const int api = setup(a, "primeira", 0);
  const int ws = setup(a, "segunda", 1);
  setup(b, "outra conta", 0);
  t::ScriptedDialogs d;
  TCobBoletoConfigAPIWSForm1 f(nullptr);
  f.Show();
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_EQ(f.Label3->Caption(), "12345");
  EXPECT_EQ(f.Edit1->Text(), "primeira");
  EXPECT_TRUE(t::Click(f.SpeedButton5));
  EXPECT_TRUE(d.Shown("Início do Arquivo..."));
  EXPECT_EQ(f.IdAtual(), api);
  EXPECT_TRUE(t::Click(f.SpeedButton4));
  EXPECT_EQ(f.Edit1->Text(), "segunda");
  EXPECT_EQ(f.ComboBox2->Text(), "1-WS");
  EXPECT_TRUE(t::Click(f.SpeedButton4));
  EXPECT_TRUE(d.Shown("Fim do Arquivo..."));
  EXPECT_EQ(f.IdAtual(), ws);
  EXPECT_EQ(f.Edit1->Text(), "segunda");

  // A web-service set-up opens the web-service form; right after "Novo" the
  // credentials still belong to the set-up shown before.
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(t::Pick(f.ComboBox2, "1-WS"));
  d.Modal<TCobBoletoWSCredForm1>([](TCobBoletoWSCredForm1& c) {
    c.Edit1->SetText("usuario-ws");
    c.Edit2->SetText("senha-ws");
    EXPECT_TRUE(t::Click(c.SpeedButton1));
    c.Close();
  });
  EXPECT_TRUE(t::Click(f.SpeedButton6));
  EXPECT_EQ(Count("ConfigBoletosWSCred", "IDConfigBoletosAPIWS = " + std::to_string(ws) + " AND WSUsuario = 'usuario-ws'"), 1);
  EXPECT_EQ(Count("ConfigBoletosAPICred"), 0);

  // Deleting from the credential form removes only the row it shows, after confirmation.
  Exec("INSERT INTO ConfigBoletosWSCred (IDConfigBoletosAPIWS, WSUsuario) VALUES (" + std::to_string(ws) + ", 'segundo')");
  d.Question("Confirma a Exclusão do Registro?");
  TCobBoletoWSCredForm1 cred(nullptr, ws);
  cred.Show();
  EXPECT_EQ(cred.Edit1->Text(), "usuario-ws");
  EXPECT_TRUE(t::Click(cred.SpeedButton2));
  EXPECT_EQ(cred.Edit1->Text(), "");
  EXPECT_EQ(Value("SELECT WSUsuario FROM ConfigBoletosWSCred"), "segundo");
  // Nothing to delete for a set-up without credentials: no question is asked
  // (an unscripted question fails the test).
  TCobBoletoWSCredForm1 vazio(nullptr, api);
  vazio.Show();
  EXPECT_TRUE(t::Click(vazio.SpeedButton2));
  d.ExpectAllUsed();

  // Another account re-reads its own set-ups.
  f.DBLookupComboBox1->UserSelect(1);
  EXPECT_EQ(f.Label3->Caption(), "67890");
  EXPECT_EQ(f.Edit1->Text(), "outra conta");
  EXPECT_EQ(f.ComboBox1->Text(), "1-PRODUÇÃO");
}

TEST_F(FormsTest, OtherBillingScreens) {
  t::ScriptedDialogs d;
  TCobRetornoCNABForm1 r(nullptr);
  r.Show();
  EXPECT_EQ(r.ActiveControl(), r.DBLookupComboBox1);
  EXPECT_EQ(r.Label6->Caption(), "Total Recebido: R$ 0,00");
  EXPECT_TRUE(t::Click(r.SpeedButton1));
  EXPECT_TRUE(d.Shown("É necessário selecionar o banco e a conta corrente!"));
  Tela(&r, "CobRetornoCNABForm1");
  TCobBoletoAvulsoForm1 a(nullptr);
  a.Show();
  EXPECT_EQ(a.Edit1->Text(), "PAGÁVEL EM QUALQUER BANCO");
  EXPECT_EQ(a.Edit4->Text(), "0,00");
  EXPECT_TRUE(t::Click(a.RadioButton3));
  EXPECT_TRUE(t::Click(a.SpeedButton1));
  EXPECT_TRUE(d.Shown("É necessário selecionar o banco e a conta corrente!"));
  Tela(&a, "CobBoletoAvulsoForm1");
  TCobBoletoImpForm1 imp(nullptr);
  imp.Show();
  EXPECT_EQ(imp.ActiveControl(), imp.GroupBox1);
  Tela(&imp, "CobBoletoImpForm1");
  {
    // On an empty settings table OK creates the first row (no company), the
    // instructions typed in lower case stored in capitals; the next opening
    // shows it.
    TMD_Tb tabelas(nullptr, &Conn());
    TCobBoletoPreImpDetForm1 det(nullptr);
    det.Show();
    EXPECT_EQ(det.ActiveControl(), det.Edit1);
    EXPECT_EQ(det.Edit1->Text(), "");
    t::Type(det.Edit1, "PAGAVEL EM QUALQUER BANCO");
    t::Type(det.Edit2, "CEDENTE UM");
    t::Type(det.Memo1, "nao receber apos o vencimento");
    EXPECT_TRUE(t::Click(det.BitBtn1));
    EXPECT_EQ(Count("ConfigContaBLPI"), 1);
    EXPECT_EQ(Count("ConfigContaBLPI", "CodEmpresa IS NULL AND ContraApresentacao = 'N'"), 1);
    EXPECT_EQ(Value("SELECT Instrucoes FROM ConfigContaBLPI"), "NAO RECEBER APOS O VENCIMENTO");
    tabelas.ZTbConfigContaBLPI->Close();  // as in a later session
    TCobBoletoPreImpDetForm1 de_novo(nullptr);
    de_novo.Show();
    EXPECT_EQ(de_novo.Edit1->Text(), "PAGAVEL EM QUALQUER BANCO");
    EXPECT_FALSE(de_novo.CheckBox1->Checked());
    Tela(&de_novo, "CobBoletoPreImpDetForm1");
    // Closed without OK: the row stays as stored, and that is what the
    // prints read.
    t::Type(de_novo.Edit2, "CEDENTE DOIS");
    t::CloseForm(&de_novo);
    const DetalhesPreImpresso g = TCobBoletoPreImpDetForm1::Gravados();
    EXPECT_EQ(g.Cedente, "CEDENTE UM");
    EXPECT_EQ(g.Instrucoes, "NAO RECEBER APOS O VENCIMENTO");
    EXPECT_EQ(g.ContraApresentacao, "N");
  }
  TCobBoletoRecusadoForm1 rec(nullptr);
  rec.Show();
  // "Imprimir Recusas" prints through the shared report component: the
  // title on line 1, the rule on line 2 and the list from line 3 on; an
  // empty list prints the title and the rule only.
  std::vector<std::string> impresso;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint& r) {
    EXPECT_EQ(r.TamanhoQteLinhas, 70);
    EXPECT_EQ(r.TamanhoQteColunas, 84);
    impresso.clear();
    std::istringstream in(r.TextoPlano());
    for (std::string l; std::getline(in, l);) {
      while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
      impresso.push_back(l);
    }
  };
  EXPECT_TRUE(t::Click(rec.BitBtn1));
  ASSERT_GE(impresso.size(), 2u);
  EXPECT_NE(impresso[0].find("Boletos Recusados para envio por e-mail"), std::string::npos) << impresso[0];
  EXPECT_EQ(impresso[1], std::string(84, '-'));
  for (size_t i = 2; i < impresso.size(); ++i) EXPECT_EQ(impresso[i], "") << i;
  rec.Memo1->Lines().Add("Fatura 1001A: sem e-mail");
  rec.Memo1->Lines().Add("Fatura 1002A: sem e-mail");
  EXPECT_TRUE(t::Click(rec.BitBtn1));
  ASSERT_GE(impresso.size(), 4u);
  EXPECT_EQ(impresso[2], "Fatura 1001A: sem e-mail");
  EXPECT_EQ(impresso[3], "Fatura 1002A: sem e-mail");
  Tela(&rec, "CobBoletoRecusadoForm1");
  TCobDuplicataImpForm1 dup(nullptr);
  dup.Show();
  EXPECT_FALSE(dup.RadioButton1->Checked());
  Tela(&dup, "CobDuplicataImpForm1");
  TCobBoletoReemissaoCNABForm1 ree(nullptr);
  ree.Show();
  EXPECT_EQ(ree.ActiveControl(), ree.Memo1);
  // The rate box names what it holds.
  auto* rotuloTaxa = dynamic_cast<ui::TLabel*>(ree.FindComponent("Label2"));
  ASSERT_NE(rotuloTaxa, nullptr);
  EXPECT_EQ(rotuloTaxa->Caption(), "% de Multa ao dia de");
  EXPECT_EQ(rotuloTaxa->Parent(), ree.Edit2->Parent());
  EXPECT_TRUE(t::Click(ree.BitBtn1));
  EXPECT_TRUE(d.Shown("É necessário digitar o número da remessa e selecionar um banco!"));
  Tela(&ree, "CobBoletoReemissaoCNABForm1");
}

// The duplicates' total and the reissue's rate box are written the way the
// machine writes numbers.
TEST_F(FormsTest, TheDuplicatesTotalAndTheReissueRateFollowTheMachinesNumberFormat) {
  struct Caso {
    QLocale maquina;
    std::string total, taxa, valor;
  };
  const Caso casos[] = {{report::testing::MaquinaBrasileira(), "Total de duplicatas R$ 1.244,56", "2,5", "1.234,56"},
                        {report::testing::MaquinaAmericana(), "Total de duplicatas R$ 1,244.56", "2.5", "1,234.56"}};
  Cliente(1, "CLIENTE UM");
  Venda(1, 1234, 1, {1234.56, 10.0}, "D");
  Conta("12345");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1, AliquotaMultaAtraso = 2.5");
  for (const Caso& c : casos) {
    report::testing::LocalDaMaquina local(c.maquina);
    t::ScriptedDialogs d;
    TCobDuplicataForm1 f(nullptr);
    f.Show();
    PesquisarDuplicatas(f);
    EXPECT_EQ(f.Label3->Caption(), c.total);
    // The grid's amount column shows the same machine format as the total.
    EXPECT_EQ(f.DBGrid1->CellText(0, 3), c.valor);
    f.Close();
    TCobBoletoReemissaoCNABForm1 ree(nullptr);
    ree.Show();
    ree.DBLookupComboBox1->UserSelect(0);
    ASSERT_EQ(ree.Label15->Caption(), "12345");
    EXPECT_EQ(ree.Edit2->Text(), c.taxa);
  }
}

// Through the bank APIs an amount that is no number counts as 0, which the
// registration refuses before it reaches the bank; nothing is stored.
TEST_F(FormsTest, TheSingleSlipThroughTheBankApisRefusesAnAmountThatIsNoNumber) {
  Conta("12345", "Não", 10, "240", "756", "1", "999999", "N", "S");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1");
  t::ScriptedDialogs d;
  TCobBoletoAvulsoForm1 a(nullptr);
  a.Show();
  a.DBLookupComboBox1->UserSelect(0);
  ASSERT_EQ(a.Label15->Caption(), "12345");
  a.Edit29->SetText("CLIENTE UM");
  a.Edit3->SetText("77");
  a.MaskEdit1->SetText("10/05/2026");
  a.Edit4->SetText("abc");
  EXPECT_TRUE(t::Click(a.RadioButton4));
  EXPECT_TRUE(t::Click(a.SpeedButton1));
  EXPECT_TRUE(d.Shown("Falha: Valor do boleto inválido."));
  EXPECT_EQ(Count("BOLETOSAPIWS"), 0);
}

// The single-slip form: the account box takes the focus and the beneficiary
// falls back to the pre-printed details; "Lançamento por Banco" asks for
// the bank. The account's data are checked before the slip goes to the bank
// APIs; the pre-printed slip prints the due date as typed, blank too; with
// neither way of printing nothing happens.
TEST_F(FormsTest, TheSingleSlipFormChecksTheAccountBeforeTheBankApisAndPrintsTheDueDateAsTyped) {
  Conta("12345", "Não", 10, "240", "756", "1", "999999", "N", "S");
  Exec("UPDATE ConfigBoletos SET CodEmpresa = 1, Cedente = NULL, CodigoCedente = NULL");
  Exec("INSERT INTO ConfigContaBLPI (CodEmpresa, Cedente, ContraApresentacao) VALUES (1, 'CEDENTE DO FORMULARIO', 'N')");
  t::ScriptedDialogs d;
  TCobBoletoAvulsoForm1 a(nullptr);
  a.Show();
  EXPECT_EQ(a.ActiveControl(), a.DBLookupComboBox1);
  EXPECT_EQ(a.Edit2->Text(), "CEDENTE DO FORMULARIO");
  EXPECT_TRUE(t::Click(a.RadioButton2));  // closes the bank registry
  EXPECT_TRUE(t::Click(a.RadioButton1));  // opens it again and asks for the bank
  EXPECT_EQ(a.ActiveControl(), a.DBLookupComboBox2);
  EXPECT_TRUE(a.DBLookupComboBox2->Text().empty());
  a.DBLookupComboBox1->UserSelect(0);
  ASSERT_EQ(a.Label15->Caption(), "12345");
  a.Edit29->SetText("CLIENTE UM");
  a.Edit3->SetText("77");
  a.Edit4->SetText("80,00");
  EXPECT_TRUE(t::Click(a.RadioButton3));
  EXPECT_TRUE(t::Click(a.SpeedButton1));  // the due date left blank
  EXPECT_EQ(d.LastText(),
            "É necessário selecionar o banco, preencher a data do vencimento, o n° do documento, o valor do documento e o "
            "nome do sacado!");
  a.MaskEdit1->SetText("10/05/2026");
  EXPECT_TRUE(t::Click(a.SpeedButton1));
  EXPECT_EQ(d.LastText(),
            "É necessário preencher todos os dados da conta corrente!\r\rOpção encontrada no MENU PRINCIPAL em "
            "Manutenção, Configuração de Impressão e depois em CONFIGURAR BOLETOS.");
  EXPECT_EQ(Count("BOLETOSAPIWS"), 0);

  Exec("UPDATE ConfigBoletos SET UsarAPIWS = 'N'");
  Exec("INSERT INTO ConfigPaginaBLPI (CodEmpresa, Linhas, Colunas, Acentuacao) VALUES (1, 30, 80, 'Transliterate')");
  Exec("INSERT INTO ConfigCorpoBLPI (CodEmpresa, Campo, Linha, Coluna, Tamanho, Detalhe) "
       "VALUES (1, 'VENCIMENTO', 1, 1, 10, 'NORMAL')");
  std::vector<std::string> trabalhos;
  CriaMD_Comum(nullptr)->RDprint1->Saida = [&](const report::TRDprint& r) { trabalhos.push_back(r.TextoPlano()); };
  a.FormShow();
  d.ClearLog();
  EXPECT_TRUE(t::Click(a.SpeedButton1));  // neither option
  EXPECT_TRUE(d.Log().empty()) << d.LastText();
  EXPECT_TRUE(trabalhos.empty());
  a.DBLookupComboBox1->UserSelect(0);
  a.Edit4->SetText("80,00");
  ASSERT_EQ(a.MaskEdit1->Text(), "  /  /    ");  // the blank mask
  EXPECT_TRUE(t::Click(a.RadioButton4));
  d.Modal<TCobBoletoPreImpDetForm1>([](TCobBoletoPreImpDetForm1& det) { t::CloseForm(&det); });
  EXPECT_TRUE(t::Click(a.SpeedButton1));
  d.ExpectAllUsed();
  ASSERT_EQ(trabalhos.size(), 1u) << d.LastText();
  EXPECT_EQ(trabalhos[0].substr(0, 7), "  /  /\n");
}

// "Baixar" finds the account among the company's own: another company holding
// the same bank and account number (its row first) does not refuse it.
TEST_F(FormsTest, ReturnFindsTheAccountAmongTheCompanysOwn) {
  Exec("INSERT INTO ConfigBoletos (CodEmpresa, NumBanco, ContaCorrente, Layout) VALUES (2, '756', '12345', '240')");
  const int id = Conta();
  t::ScriptedDialogs d;
  TCobRetornoCNABForm1 f(nullptr);
  f.Show();
  int escolhas = 0;
  f.EscolherArquivo = [&] {
    ++escolhas;
    return std::string();
  };
  f.DBLookupComboBox1->UserSelect(0);
  EXPECT_TRUE(t::Pick(f.ComboBox2, "12345"));
  EXPECT_TRUE(t::Click(f.RadioButton1));
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_FALSE(d.Shown("Banco e conta corrente não cadastrados!"));
  EXPECT_EQ(escolhas, 1);
  // Without an account of its own, the other company's row is not taken.
  Exec("DELETE FROM ConfigBoletos WHERE IDPK = " + std::to_string(id));
  EXPECT_TRUE(t::Click(f.SpeedButton1));
  EXPECT_TRUE(d.Shown("Banco e conta corrente não cadastrados!"));
  EXPECT_EQ(escolhas, 1);
}

TEST_F(FormsTest, ReturnReviewListGravarAndItsPrintedReport) {
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0, 80.0});
  t::ScriptedDialogs d;
  TCobRetornoCNABForm1 f(nullptr);
  f.Show();
  LinhaPagamento pago;
  pago.CodEmpresa = 1;
  pago.NumeroFat = "1001A";
  pago.Nome = "CLIENTE UM";
  pago.ValorFat = 100;
  pago.DataPagto = Date{2025, 4, 10};
  pago.ValorPagto = 100;
  pago.Pago = "S";
  LinhaPagamento aberto = pago;
  aberto.NumeroFat = "1001B";
  aberto.ValorFat = 80;
  aberto.ValorPagto = 0;
  aberto.DataPagto = Date{};
  aberto.Pago = "N";
  f.MostrarRevisao({pago, aberto});
  EXPECT_EQ(f.Label6->Caption(), "Total Recebido: R$ 100,00");
  EXPECT_EQ(f.Label7->Caption(), "Total à Receber: R$ 80,00");
  ASSERT_EQ(f.Revisao().size(), 2u);
  Tela(&f, "CobRetornoCNABForm1_Revisao");
  // "Imprimir" opens the report's preview.
  report::Document impresso;
  d.Modal<report::TPreviewForm>([&impresso](report::TPreviewForm& p) {
    EXPECT_EQ(p.Caption(), "Relatório de Retorno por CNAB");
    impresso = p.Doc();
    p.Close();
  });
  EXPECT_TRUE(t::Click(f.SpeedButton3));
  ASSERT_EQ(impresso.pages.size(), 1u);
  const fs::path pdf = testing::Saida("retorno") / "RelatRetornoCNAB.pdf";
  report::WritePdfFile(impresso, pdf.string());
  std::string texto;
  if (FILE* p = popen(("/usr/bin/pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) texto.append(buf, n);
    pclose(p);
  }
  for (const char* e : {"Relatório de Retorno por CNAB", "1001A", "1001B", "Total Recebido: R$ 100,00",
                        "Total à Receber: R$ 80,00"})
    EXPECT_NE(texto.find(e), std::string::npos) << e << "\n" << texto;
  EXPECT_TRUE(t::Click(f.SpeedButton2));
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001A'"), "S");
  EXPECT_EQ(Value("SELECT Pago FROM CtrlFaturamento WHERE NumeroFat = '1001B'"), "N");
  EXPECT_TRUE(f.Revisao().empty());  // "Gravar" clears the form
}

TEST_F(FormsTest, TheVelquorEditionRefusesTheIssueWhenTheExternalIssuerServesIt) {
  struct Caso {
    std::string edicao;
    std::optional<std::string> emissor;
    bool recusa;
  };
  const Caso casos[] = {{"Velquor", std::string("R"), true},
                        {"Velquor", std::string("Q"), false},
                        {"Velquor", std::nullopt, false},  // the CRM not reached
                        {"Outra", std::string("R"), false}};
  t::ScriptedDialogs d;
  TCobBoletoForm1 lote(nullptr);
  lote.Show();
  TCobBoletoAvulsoForm1 avulso(nullptr);
  avulso.Show();
  for (const Caso& c : casos) {
    d.ClearLog();
    Edicao(c.edicao);
    DefinirEmissorVQ([e = c.emissor] { return e; });
    EXPECT_TRUE(t::Click(lote.SpeedButton1));
    EXPECT_EQ(d.Shown("Não será possível acessar o emissor de NFe do Sistema QUINV!"), c.recusa) << c.edicao;
    // Past the check the batch form asks for the account.
    EXPECT_EQ(d.Shown("É necessário selecionar o banco e a conta corrente!"), !c.recusa) << c.edicao;
    EXPECT_TRUE(t::Click(avulso.SpeedButton1));
    EXPECT_EQ(d.Shown("Não será possível acessar o emissor de Boleto do Sistema QUINV!"), c.recusa) << c.edicao;
  }
  DefinirEmissorVQ({});
  TextoCustomizacaoMenu.clear();
}

}  // namespace
}  // namespace quinvo::billing
