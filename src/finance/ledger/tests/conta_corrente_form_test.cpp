// The current-account window as the user drives it, on a test database with
// the clock on 15/03/2025.
#include <gtest/gtest.h>

#include <QDate>
#include <QImage>
#include <fstream>

#include "core/forms/periodo_form.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/ledger/forms/conta_corrente_dialogs.h"
#include "finance/ledger/forms/conta_corrente_form.h"
#include "finance/ledger/forms/ledger_registries.h"
#include "finance/ledger/tests/ledger_fixture.h"
#include "platform/base/clock.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/paths.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo::finance {
namespace {

using namespace quinvo::ui;
using testing::LedgerDb;
using ui::testing::ScriptedDialogs;
namespace t = ui::testing;

// Fixture for tests that drive the window. A test puts its rows in the database first, opens the
// window with Abre, picks a ledger and then checks either the controls or the tables. The form
// pointer and the global period form live for one test only, so nothing chosen in one test reaches
// the next.
class ContaCorrenteFormTest : public LedgerDb {
 protected:
  // The base set-up runs first because everything after it counts on its environment. The period
  // form must exist before any window opens, since the tests read and change the listed period
  // through it. Filled from 15/03/2025, it covers the whole of March.
  void SetUp() override {
    LedgerDb::SetUp();
    UsuarioLogado = "ANA";
    core::CriaPeriodoForm1()->PreencheMes(QDate(2025, 3, 15));
  }
  // The window goes before the period form it works with. The null check serves tests that never
  // open the window, and those that have already closed it and cleared f.
  void TearDown() override {
    if (f) {
      t::CloseForm(f);
      delete f;
      f = nullptr;
    }
    core::LiberaPeriodoForm1();
    // Cleared so that the global does not go on pointing at a released form between this test and
    // the next set-up.
    core::PeriodoForm1 = nullptr;
    t::Drain();
  }
  // Kept out of SetUp so that a test can insert its rows and settings before the window loads. It
  // overwrites f, so a test that opens the window twice must close and delete the first one
  // itself, or TearDown will know only the second.
  void Abre() {
    f = new TContaCorrenteForm1(nullptr);
    f->Show();
  }
  // Chooses by position: item 0 is bank 5 only while that bank heads the list, which matters in
  // tests that register a second bank. The ASSERT leaves this helper alone, so after a failed
  // click the calling test still goes on.
  void EscolheBanco5() {
    ASSERT_TRUE(t::Click(f->RadioButtonBanco));
    f->DBLookupComboBoxBanco->UserSelect(0);
  }
  // Saves a picture of the form under the test's output folder. It uses EXPECT, so a failed
  // picture marks the test as failed but does not stop it. The name becomes the file name, so two
  // forms given the same name would write the same file.
  void Screen(TForm* form, const std::string& nome) {
    const auto dir = Output("screens");
    EXPECT_TRUE(t::Grab(form, (dir / (nome + ".png")).string()));
  }
  // F7's answers for the batch due-date change over March 2025.
  static void EscolheVencimentosEmLote(ScriptedDialogs& s) {
    // Both answers are only queued here and run when the dialogs open, first the batch menu and
    // then the period. Call this helper before sending F7, and queue the answer for the due-date
    // dialog after it, because that one opens last.
    s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
      t::Click(d.RadioButton3);
      t::Click(d.BitBtn1);
    });
    s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
      // Only digits are typed, since the mask holds the slashes: 01032025 reads as 01/03/2025.
      t::Type(d.MaskEdit1, "01032025");
      t::Type(d.MaskEdit2, "31032025");
      d.SetModalResult(mrOk);
    });
  }

  // Inserts one entry straight into the table, past the window's own checks. Code and name of the
  // bank are the same whatever number is passed, so only NumBanco tells the ledgers apart; 121128
  // is the number that the free ledger lists. Saldo starts at 0 and stays so until the window
  // recomputes it. Pass an empty pago to get an entry that is marked neither paid nor unpaid.
  void Lanca(Date venc, double debito, double credito, int banco = 5, const char* pago = "N",
             const char* doc = "", const char* descricao = "X") {
    // The date goes in without leading zeros, so the 2nd of March becomes '2025-3-2'. The amounts
    // go through std::to_string, which writes six decimals: 99.99 becomes 99.990000.
    Exec("INSERT INTO ContaCorrente (NumBanco, CodBanco, Banco, CodEmpresa, DataLanc, DataVencto, NumDocumento, "
         "Descricao, Debito, Credito, Pago, Transferido, Saldo) VALUES (" +
         std::to_string(banco) + ", '001', 'BANCO DO BRASIL', 1, '2025-03-01', '" + std::to_string(venc.year) + "-" +
         std::to_string(venc.month) + "-" + std::to_string(venc.day) + "', '" + doc + "', '" + descricao + "', " +
         std::to_string(debito) + ", " + std::to_string(credito) + ", '" + pago + "', 'N', 0)");
  }

  // Being a member, the fixed clock is in place before SetUp runs and lasts until after TearDown.
  // The expected texts with 15/03/2025, the month 3/2025 and every "due today" check depend on it.
  ScopedClock relogio{EncodeDateTime(2025, 3, 15, 10)};
  // Null until Abre runs. TearDown closes and deletes whatever it still points at, so a test that
  // disposes of the form itself must set it back to null.
  TContaCorrenteForm1* f = nullptr;
};

TEST_F(ContaCorrenteFormTest, OpensOnTheMonthWithNothingListed) {
  // Created before the window opens, so that a message shown during opening is recorded too.
  // Answers are queued on it ahead of the action that needs them, and ExpectAllUsed at the end
  // fails the test if a queued dialog never appeared.
  ScriptedDialogs s;
  Abre();
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NA VIGÊNCIA 3/2025");
  // The listing query stays closed until a ledger kind is chosen; opening the window alone lists
  // nothing, even though a view is already ticked.
  EXPECT_FALSE(f->ZQuery1->Active());
  EXPECT_TRUE(f->RadioButtonConsolidados->Checked());
  EXPECT_EQ(f->EditDebito->Text(), "0,00");
  EXPECT_EQ(f->MaskEditDataVencto->Text(), "15/03/2025");
  // F2 and F9 without a ledger button do nothing and say nothing.
  t::Key(f, VK_F2);
  t::Key(f, VK_F9);
  // The month rows get their unique key when the window opens.
  EXPECT_EQ(Count("RDB$INDICES", "RDB$INDEX_NAME = 'SALDO_UK'"), 1);
  Screen(f, "ContaCorrenteForm1");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ChoosingABankListsItsMonthWithNoticesAndTotals) {
  ScriptedDialogs s;
  // Five entries, of which three belong to bank 5 in March. The April one falls outside the period
  // and the one of 121128 belongs to the free ledger. Of the three, 100 is a paid debit, while 40
  // and 60 are unpaid credits that add up to 100,00.
  Lanca({2025, 3, 2}, 100, 0, 5, "S");
  Lanca({2025, 3, 15}, 0, 40, 5, "");
  Lanca({2025, 3, 20}, 0, 60, 5, "N");
  Lanca({2025, 4, 1}, 0, 999, 5, "N");
  Lanca({2025, 3, 20}, 0, 7, 121128, "N");
  // The opening balance is read from the row of this company, bank, month and year; the label
  // shows its SaldoInicial, not the Saldo of 0.
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, SaldoInicial, Saldo) VALUES (1, 5, 3, 2025, 1000, 0)");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(f->ZQuery1->Active());
  EXPECT_EQ(f->ZQuery1->RecordCount(), 3);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Saldo Inicial = R$ 1.000,00");
  EXPECT_EQ(f->LabelDebPagos->Caption(), "100,00");
  EXPECT_EQ(f->LabelCredNaoPagos->Caption(), "100,00");  // empty Pago counts as unpaid
  EXPECT_EQ(f->LabelCredPagos->Caption(), "0,00");
  // The cursor stands on the row due today.
  EXPECT_EQ(f->ZQuery1->FieldByName("DataVencto")->AsString(), "15/03/2025");
  // The free ledger has no month row.
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  // Only the credit of 7 stored under 121128 is left, which shows that the listing is run again
  // for the new ledger and not merely filtered on screen.
  EXPECT_EQ(f->ZQuery1->RecordCount(), 1);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Não existe saldo para este banco");
  // Receitas: the debit column and field go.
  ASSERT_TRUE(t::Click(f->RadioButtonReceitas));
  EXPECT_FALSE(f->DBGridConsolidado->Visible());
  EXPECT_TRUE(f->DBGridReceitas->Visible());
  EXPECT_FALSE(f->EditDebito->Enabled());
  EXPECT_FALSE(f->PanelDebPagos->Enabled());
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, OrderByComesFromTheItemPosition) {
  ScriptedDialogs s;
  // The earlier due date carries the later name, so a listing still in due-date order would put
  // ZULU first and the check below would fail.
  Lanca({2025, 3, 1}, 1, 0, 5, "N", "", "ZULU");
  Lanca({2025, 3, 9}, 1, 0, 5, "N", "", "ALFA");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Pick(f->ComboBoxOrdem, "Descrição"));
  // The listing may place the cursor on any row, so it is moved to the top before the order is
  // judged.
  f->ZQuery1->First();
  EXPECT_EQ(f->ZQuery1->FieldByName("Descricao")->AsString(), "ALFA");
  EXPECT_NE(f->ZQuery1->SQL.Text().find("ORDER BY Descricao"), std::string::npos);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, TheWheelMovesTheChoiceOfTheFocusedListOnly) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '104', 'CAIXA')");
  // The only entry belongs to bank 6, so the record count alone tells which bank is listed: 1 for
  // bank 6 and 0 for bank 5.
  Lanca({2025, 3, 10}, 5, 0, 6);
  Abre();
  EscolheBanco5();
  TDBLookupComboBox* bancos = f->DBLookupComboBoxBanco;
  ASSERT_EQ(bancos->Items().Count(), 2);
  const db::Value primeiro = bancos->KeyValue();
  // Without the focus the turn changes nothing.
  ASSERT_TRUE(t::FocusTo(f->ComboBoxOrdem));
  t::Wheel(bancos, -1);
  EXPECT_EQ(bancos->ItemIndex(), 0);
  // Focused: down chooses the next bank and lists it, as the arrow key does;
  // past the last one it stays; up comes back.
  ASSERT_TRUE(t::FocusTo(bancos));
  // Three notches down from item 0 in a list of two end at item 1: the choice stops at the last
  // item and does not wrap round to the first.
  t::Wheel(bancos, -3);
  EXPECT_EQ(bancos->ItemIndex(), 1);
  EXPECT_NE(bancos->KeyValue().ToInt64(), primeiro.ToInt64());
  // The ledger and the listing are checked as well as the item index, because a wheel turn must
  // have the same effect as a choice made by the user, not just move the highlight.
  EXPECT_EQ(f->RazaoEscolhida()->NumBanco, 6);
  EXPECT_EQ(f->ZQuery1->RecordCount(), 1);
  t::Wheel(bancos, 1);
  EXPECT_EQ(bancos->ItemIndex(), 0);
  EXPECT_EQ(f->RazaoEscolhida()->NumBanco, 5);
  // The lists of the new-entry tab take the wheel too.
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  ASSERT_TRUE(t::FocusTo(f->DBLookupComboBoxCliente));
  // The client list may be empty in the test database. With clients, one notch down goes from
  // nothing chosen to item 0; without any, the index stays at -1.
  const int clientes = f->DBLookupComboBoxCliente->Items().Count();
  t::Wheel(f->DBLookupComboBoxCliente, -1);
  EXPECT_EQ(f->DBLookupComboBoxCliente->ItemIndex(), clientes > 0 ? 0 : -1);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, TheCollapseButtonShowsTheArrowPicturesWhenTheyExist) {
  ScriptedDialogs s;
  // A root folder of its own: the pictures written here must not reach the
  // other tests of this program, which run at the same time.
  const auto raiz = std::filesystem::path(Output("setas")) / "root";
  // Pictures left by an earlier run would make the checks below for missing files fail, so the
  // folder starts empty each time.
  std::filesystem::remove_all(raiz);
  std::filesystem::create_directories(raiz);
  // Must come before the two Resolve calls, which turn the fixed Windows paths into paths under
  // the current root.
  paths::SetRoot(raiz);
  // A failed ASSERT leaves the test at once, so the root is restored by a destructor and not by a
  // last statement. Without it the tests that follow in the same process would keep using this
  // folder.
  struct Volta {
    ~Volta() { paths::ResetRoot(); }
  } volta;
  const auto esquerda = paths::Resolve("C:\\Quinvo\\Imagens\\arrow_left.bmp");
  const auto direita = paths::Resolve("C:\\Quinvo\\Imagens\\arrow_right.bmp");
  ASSERT_FALSE(std::filesystem::exists(esquerda));
  ASSERT_FALSE(std::filesystem::exists(direita));
  // Declared after volta and therefore destroyed before it, so the pictures are removed while the
  // private root is still in force. The error_code form of remove does not throw, which a
  // destructor needs, and a file that was never written is no error.
  struct Apaga {
    std::vector<std::filesystem::path> arquivos;
    ~Apaga() {
      std::error_code ec;
      for (const auto& a : arquivos) std::filesystem::remove(a, ec);
    }
  } apaga{{esquerda, direita}};
  // Without the files: the text arrows.
  Abre();
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "<<");
  EXPECT_FALSE(f->SpeedButtonRecolher->HasGlyph());
  // The first window has to be gone before Abre stores the second one in f. It is opened anew
  // because the caption and picture checked next are those set at opening.
  t::CloseForm(f);
  delete f;
  f = nullptr;
  // With them: the left picture while open, the right one when closed.
  std::filesystem::create_directories(esquerda.parent_path());
  // Two plain colours are enough to tell the pictures apart from a single pixel, and BMP keeps the
  // exact values, so the comparison needs no tolerance.
  QImage verde(16, 16, QImage::Format_RGB32), azul(16, 16, QImage::Format_RGB32);
  verde.fill(Qt::green);
  azul.fill(Qt::blue);
  ASSERT_TRUE(verde.save(QString::fromStdString(esquerda.string()), "BMP"));
  ASSERT_TRUE(azul.save(QString::fromStdString(direita.string()), "BMP"));
  Abre();
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "");
  ASSERT_TRUE(f->SpeedButtonRecolher->HasGlyph());
  EXPECT_EQ(f->SpeedButtonRecolher->Glyph().pixelColor(0, 0), QColor(Qt::green));
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->SpeedButtonRecolher->Glyph().pixelColor(0, 0), QColor(Qt::blue));
  // A file that is no picture falls back to the text arrow.
  std::ofstream(esquerda, std::ios::binary | std::ios::trunc) << "nao e imagem";
  // This click opens the panel again, which calls for the left picture, now damaged. The text
  // arrow appears because the file is read at the time of the click; a picture kept from the
  // opening would still show green.
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_FALSE(f->SpeedButtonRecolher->HasGlyph());
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), "<<");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AViewChangeReloadsTheChartListOfTheNewEntryTabWithItsShortText) {
  ScriptedDialogs s;
  // The four rows each probe one rule: a debit, a credit, one with no reduced code and a kind
  // other than C or D, and one whose code is blank. The debit comes first here but has the higher
  // code, so the order of the list cannot come from the order of insertion.
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(1, '2.1.01', 'ALUGUEL', 10, 'D')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(2, '1.1.01', 'VENDAS', 20, 'C')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(3, '3.0', 'OUTROS', NULL, 'X')");
  Exec("INSERT INTO CadCodPlanoContas (IdPC, Codigo, Descricao, CodReduzido, Tipo) VALUES "
       "(4, ' ', 'SEM CODIGO', 5, 'D')");
  Abre();
  EscolheBanco5();
  // Reads the items again at each call, since every view change refills the list.
  auto textos = [&] {
    std::vector<std::string> out;
    const TStrings& itens = f->DBLookupComboBoxPlano->Items();
    for (int i = 0; i < itens.Count(); ++i) out.push_back(itens[i]);
    return out;
  };
  using V = std::vector<std::string>;
  // As the tab opens: the long text, only rows with every part.
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  // Row 3 lacks a reduced code and row 4 a real code, so both are missing from the long text. In
  // the short text further down, row 3 does appear, without a CRÉDITO or DÉBITO ending because its
  // kind is X, while row 4 stays out.
  EXPECT_EQ(textos(), (V{" Cód.: 1.1.01 - Cód. Red.: 20 - VENDAS - CRÉDITO",
                          " Cód.: 2.1.01 - Cód. Red.: 10 - ALUGUEL - DÉBITO"}));
  // A new view while the tab shows: code and description, by code.
  ASSERT_TRUE(t::Click(f->RadioButtonDespesas));
  EXPECT_EQ(textos(), (V{"2.1.01 - ALUGUEL"}));
  ASSERT_TRUE(t::Click(f->RadioButtonReceitas));
  EXPECT_EQ(textos(), (V{"1.1.01 - VENDAS"}));
  ASSERT_TRUE(t::Click(f->RadioButtonConsolidados));
  EXPECT_EQ(textos(), (V{"1.1.01 - VENDAS - CRÉDITO", "2.1.01 - ALUGUEL - DÉBITO", "3.0 - OUTROS"}));
  // The listing tab closes the list; a view change there loads nothing.
  ASSERT_TRUE(t::Click(f->SpeedButtonListagem));
  ASSERT_TRUE(t::Click(f->RadioButtonDespesas));
  EXPECT_FALSE(f->ZQyPlano->Active());
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, CollapsingTheSidePanelNarrowsTheHubToo) {
  ScriptedDialogs s;
  // The window is placed inside another form here, with a menu panel 200 wide beside it, because
  // collapsing has to resize the outer form as well as the window itself.
  auto* hub = new TForm(nullptr, "MenuVendasForm1", "Hub");
  auto* menu = new TPanel(hub, "PanelMenu", hub);
  menu->SetWidth(200);
  auto* painel = new TPanel(hub, "Panel1", hub);
  f = new TContaCorrenteForm1(hub);
  f->SetParent(painel);
  f->Show();
  const int largura = f->Width();
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->Width(), largura - 280);
  EXPECT_EQ(f->SpeedButtonRecolher->Caption(), ">>");
  // The hub is fitted to the menu, the window and a margin of 10. A window 1000 wide shrinks by
  // 280 to 720, which gives a client width of 200 + 720 + 10 = 930.
  EXPECT_EQ(hub->ClientWidth(), 200 + f->Width() + 10);
  ASSERT_TRUE(t::Click(f->SpeedButtonRecolher));
  EXPECT_EQ(f->Width(), largura);
  t::CloseForm(f);
  // The window was created under the hub, which is deleted next. With f left set, TearDown would
  // close and delete the same form again.
  f = nullptr;
  delete hub;
}

TEST_F(ContaCorrenteFormTest, GridColoursFollowTheSettings) {
  const TColor verde = RGB(0, 128, 0);
  // One combination of settings, balance and selection with the colours expected for it. An empty
  // fonte means that the rule leaves the font colour alone, which is different from asking for a
  // particular colour.
  struct Caso {
    const char* alterar;
    const char* cor;
    double saldo;
    bool selecionada;
    TColor fundo;
    std::optional<TColor> fonte;
  };
  // The expected colours pass through the same theme adjustment as the real ones, so the cases
  // hold under whichever theme is active.
  const TColor base = core::AjustaCorTema(RGB(238, 248, 249));
  // The limit is zero: -0,01 is red and 0 already green. "Fundo da Grade" colours the background
  // and "Da Fonte" the font, with the pastel tone under "Cor Clara". With no setting, a balance of
  // -5 leaves the plain background and no font colour.
  const Caso casos[] = {
      {"Fundo da Grade", "Cor Escura", -0.01, false, clRed, std::nullopt},
      {"Fundo da Grade", "Cor Escura", 0, false, verde, std::nullopt},
      {"Da Fonte", "Cor Escura", -5, false, base, clRed},
      {"Da Fonte", "Cor Escura", 5, true, verde, verde},
      {"Da Fonte", "Cor Clara", -5, false, base, core::AjustaCorTemaPastel(clRed)},
      {"", "Cor Escura", -5, false, base, std::nullopt},
  };
  for (const auto& c : casos) {
    const CoresCelula r = CorCelulaConta(c.alterar, c.cor, c.saldo, c.selecionada);
    EXPECT_EQ(r.fundo, c.fundo) << c.alterar << " " << c.saldo;
    EXPECT_EQ(r.fonte, c.fonte) << c.alterar << " " << c.saldo;
    // The dereference tests the first character, so bold is expected only for a selected row with
    // a non-empty setting.
    EXPECT_EQ(r.negrito, c.selecionada && *c.alterar);
  }
}

TEST_F(ContaCorrenteFormTest, NewEntryTabChecksAndPosts) {
  ScriptedDialogs s;
  Abre();
  // No ledger has been chosen yet, so the button answers with a message. The same click after
  // EscolheBanco5 opens the tab.
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  EXPECT_EQ(s.LastText(), "É necessário selecionar o tipo de lançamento!");
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  EXPECT_EQ(f->PageControl1->ActivePage(), f->TabNovos);
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), "É necessário ser um lançamento de débito ou crédito!");
  EXPECT_EQ(Count("ContaCorrente"), 0);
  // Amounts fill from the right, cents first: 1 gives 0,01 and 15000 gives 150,00. An entry is
  // either a debit or a credit, so typing the debit sets the credit typed before it back to 0,00.
  t::Type(f->EditCredito, "1");
  EXPECT_EQ(f->EditCredito->Text(), "0,01");
  t::Type(f->EditDebito, "15000");
  EXPECT_EQ(f->EditDebito->Text(), "150,00");
  EXPECT_EQ(f->EditCredito->Text(), "0,00");
  t::Type(f->EditDescricao, "aluguel");
  // Set directly, to put in a date that has the right shape but does not exist. The month is
  // checked by the calendar, not only by the mask.
  f->MaskEditDataVencto->SetText("31/02/2025");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  EXPECT_EQ(s.LastText(), "Data de vencimento inválida! Verifique e tente novamente.");
  f->MaskEditDataVencto->SetText("10/01/2025");
  // Leaving the history with "PAGO À VISTA" ticks paid.
  t::FocusTo(f->ComboBoxHistorico);
  // The rule runs when the focus leaves the history, so changing the text is not enough: the focus
  // has to be on the field first and then move to another one.
  f->ComboBoxHistorico->SetText("PAGO À VISTA");
  t::FocusTo(f->EditDocumento);
  EXPECT_TRUE(f->CheckBoxPago->Checked());
  t::Tick(f->CheckBoxRepetir);
  // Queued before the click on ButtonLancar, which opens this dialog because the repeat box is
  // ticked. It asks for 3 instalments 15 days apart.
  s.Modal<TContaCorrenteQtdeMesesForm1>([&](TContaCorrenteQtdeMesesForm1& d) {
    t::Type(d.Edit1, "3");
    t::Type(d.Edit2, "15");
    Screen(&d, "ContaCorrenteQtdeMesesForm1");
    t::Click(d.BitBtn1);
  });
  Screen(f, "ContaCorrenteForm1_NovosLancamentos");
  ASSERT_TRUE(t::Click(f->ButtonLancar));
  // From 10/01 the due dates advance by 15 days: 25/01 and then 09/02, across the end of the
  // month. Each instalment carries the full 150, not a third of it, and its own due date as
  // payment date. The description is stored in capitals with the instalment number added.
  EXPECT_EQ(Column("SELECT Descricao, DataVencto, Pago, DataPagto, Debito, Historico FROM ContaCorrente ORDER BY "
                   "NumLancamento"),
            (std::vector<std::string>{"ALUGUEL - PARC 1/3|10/01/2025|S|10/01/2025|150|PAGO À VISTA",
                                      "ALUGUEL - PARC 2/3|25/01/2025|S|25/01/2025|150|PAGO À VISTA",
                                      "ALUGUEL - PARC 3/3|09/02/2025|S|09/02/2025|150|PAGO À VISTA"}));
  // The tab is reset; the working month is today's again.
  EXPECT_EQ(f->EditDescricao->Text(), "");
  EXPECT_EQ(f->EditDebito->Text(), "0,00");
  EXPECT_FALSE(f->CheckBoxRepetir->Checked());
  // The entries were due in January and February, yet the working month goes back to the month of
  // the clock.
  EXPECT_EQ(f->MesTrabalho(), (MesAno{3, 2025}));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, PickingAnExpenseFillsDocumentAndDescription) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (12, 'ALUGUEL')");
  Exec("INSERT INTO CadDespesas (CodDespesa, Despesa) VALUES (13, 'AGUA')");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  // Queued alone, because closing the menu must end the whole choice: if the name list opened
  // after it, no answer would be waiting for it.
  s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
    Screen(&d, "ContaCorrenteMenuSelectDespRecForm1");
    t::CloseForm(&d);  // nothing chosen: the fields stay
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "");
  s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
    t::Click(d.RadioButtonDespesas);
    t::Click(d.BitBtn1);
  });
  s.Modal<TContaCorrenteSelectDespesasForm1>([&](TContaCorrenteSelectDespesasForm1& d) {
    EXPECT_EQ(d.ComboBox1->Items().Count(), 2);
    EXPECT_EQ(d.ComboBox1->ItemIndex(), -1);  // the shared name list opens with nothing picked
    Screen(&d, "ContaCorrenteSelectNomeForm1");
    t::Pick(d.ComboBox1, "ALUGUEL");
    Screen(&d, "ContaCorrenteSelectDespesasForm1");
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  // The document receives the code of the expense, 12, and the description its name.
  EXPECT_EQ(f->EditDocumento->Text(), "12");
  EXPECT_EQ(f->EditDescricao->Text(), "ALUGUEL");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, PickingARevenueFillsDocumentAndDescription) {
  ScriptedDialogs s;
  // Inserted with the later name first and the higher code first, so that neither insertion order
  // nor code order can pass for name order.
  Exec("INSERT INTO CadReceitas (CodReceita, Receita) VALUES (9, 'SERVICOS')");
  Exec("INSERT INTO CadReceitas (CodReceita, Receita) VALUES (4, 'ALUGUEIS')");
  Abre();
  EscolheBanco5();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  // Queues the answer to the first dialog only. Each use below must follow it with an answer for
  // the list of names, since the two open one after the other.
  auto receitas = [&] {
    s.Modal<TContaCorrenteMenuSelectDespRecForm1>([&](TContaCorrenteMenuSelectDespRecForm1& d) {
      t::Click(d.RadioButtonReceitas);
      t::Click(d.BitBtn1);
    });
  };
  // "OK" with no name picked: the fields stay.
  receitas();
  s.Modal<TContaCorrenteSelectReceitasForm1>([&](TContaCorrenteSelectReceitasForm1& d) { t::Click(d.BitBtn1); });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "");
  receitas();
  s.Modal<TContaCorrenteSelectReceitasForm1>([&](TContaCorrenteSelectReceitasForm1& d) {
    ASSERT_EQ(d.ComboBox1->Items().Count(), 2);
    EXPECT_EQ(d.ComboBox1->Items()[0], "ALUGUEIS");  // in name order
    t::Pick(d.ComboBox1, "SERVICOS");
    Screen(&d, "ContaCorrenteSelectReceitasForm1");
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonDespRec));
  EXPECT_EQ(f->EditDocumento->Text(), "9");
  EXPECT_EQ(f->EditDescricao->Text(), "SERVICOS");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, DeleteAsksAndDropsTheMonthRow) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 5, 0);
  // A month row whose balance of -5 comes from the entry about to be deleted. Once the entry goes,
  // the row no longer matches the ledger, so it has to go too.
  Exec("INSERT INTO Saldo (CodEmpresa, NumBanco, Mes, Ano, SaldoInicial, Saldo) VALUES (1, 5, 3, 2025, 0, -5)");
  Abre();
  EscolheBanco5();
  // Refused first, to show that the entry is untouched until the question is accepted. The second
  // question has no explicit answer and counts as accepted.
  s.Question("Confirma a exclusão do lançamento selecionado?").Answer(IDCANCEL);
  ASSERT_TRUE(t::Click(f->ButtonExcluir));
  EXPECT_EQ(Count("ContaCorrente"), 1);
  s.Question("Confirma a exclusão do lançamento selecionado?");
  ASSERT_TRUE(t::Click(f->ButtonExcluir));
  EXPECT_EQ(Count("ContaCorrente"), 0);
  EXPECT_EQ(Count("Saldo"), 0);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F2RecomputesTheMonthAndKeepsTheEntry) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 100);
  Lanca({2025, 3, 12}, 30, 0);
  Abre();
  EscolheBanco5();
  f->ZQuery1->First();
  // The entry's number is kept, not its row position, because the recomputation lists the month
  // again and the cursor must return to the same entry.
  const int n = f->LancamentoSelecionado();
  t::Key(f, VK_F2, {ssCtrl});
  // There was no month row before, so F2 creates it with an opening balance of 0; 0 + 100 - 30
  // gives 70.
  EXPECT_EQ(Value("SELECT SaldoInicial, Saldo FROM Saldo"), "0|70");
  EXPECT_EQ(f->LancamentoSelecionado(), n);
  EXPECT_EQ(f->LabelSaldo->Caption(), "Saldo Inicial = R$ 0,00");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F7PaysThePeriodAndShowsItsWholeMonth) {
  ScriptedDialogs s;
  // The two due dates lie on either side of the end of the period chosen below, 15/03 to 10/04:
  // 20/03 is inside and 11/04 is one day too late.
  Lanca({2025, 3, 20}, 0, 80, 5, "N", "77-1");
  Lanca({2025, 4, 11}, 0, 80, 5, "N", "77-2");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (1, '77-1', 'N')");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteLoteForm1>([&](TContaCorrenteLoteForm1& d) {
    EXPECT_EQ(d.ComboBox1->Text(), "PAGTO EM LOTE");
    t::Click(d.RadioButton1);
    Screen(&d, "ContaCorrenteLoteForm1");
    t::Click(d.BitBtn1);
  });
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
    t::Type(d.MaskEdit1, "15032025");
    t::Type(d.MaskEdit2, "10042025");
    d.SetModalResult(mrOk);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '77-1'"), "S");
  EXPECT_EQ(Value("SELECT Pago FROM ContaCorrente WHERE NumDocumento = '77-2'"), "N");
  // The invoice is found through the entry's document number, 77-1, and receives the entry's 80 as
  // the amount paid.
  EXPECT_EQ(Value("SELECT Pago, ValorPagto FROM CtrlFaturamento"), "S|80");
  EXPECT_EQ(Count("TabOpSistema", "Operacao STARTING WITH 'MUDOU P/ PAGO '"), 1);
  // The period answered was 15/03 to 10/04, but the window then shows the whole month in which it
  // starts.
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/03/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/03/2025");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/03/2025 À 31/03/2025");

  // F8 refuses a day that does not exist and keeps the title.
  s.Modal<core::TPeriodoForm1>([&](core::TPeriodoForm1& d) {
    // The start is valid and only the end, 31/02, does not exist. The refusal must leave the
    // earlier period in force, which the unchanged title shows.
    t::Type(d.MaskEdit1, "01022025");
    t::Type(d.MaskEdit2, "31022025");
    d.SetModalResult(mrOk);
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(s.LastText(), "Data fim inválida! Verifique e tente novamente.");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/03/2025 À 31/03/2025");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F7ChangesTheDueDatesOfTheChosenEntries) {
  ScriptedDialogs s;
  // One debit of 1 on each of five days, V1 to V5. The temporary string behind c_str() lives until
  // the end of the statement, so it is still valid while Lanca runs.
  for (int d = 1; d <= 5; ++d) Lanca({2025, 3, d}, 1, 0, 5, "N", ("V" + std::to_string(d)).c_str());
  Lanca({2025, 3, 6}, 1, 0, 121128, "N", "LIVRE");
  Abre();
  EscolheBanco5();
  EscolheVencimentosEmLote(s);
  s.Modal<TContaCorrenteAlterDataVencForm1>([&](TContaCorrenteAlterDataVencForm1& d) {
    EXPECT_EQ(d.ZQuery1->RecordCount(), 5);  // bank 5 only
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "É necessário preencher a nova data de vencimento!");
    // The first four rows, V1 to V4. V5 is left out on purpose, to show that only selected entries
    // change although all five are listed.
    t::SelectRows(d.DBGrid1, {0, 1, 2, 3});
    t::Type(d.MaskEdit1, "31022026");
    t::Click(d.BitBtn1);
    EXPECT_EQ(s.LastText(), "Data de vencimento inválida! Verifique e tente novamente.");
    d.MaskEdit1->SetText("10/08/2026");
    Screen(&d, "ContaCorrenteAlterDataVencForm1");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(Count("ContaCorrente", "DataVencto = '2026-08-10'"), 4);
  EXPECT_EQ(Value("SELECT DataVencto FROM ContaCorrente WHERE NumDocumento = 'V5'"), "05/03/2025");
  // The change of dates also recomputes March. Four of the five debits have moved to August 2026,
  // so only V5 is left: 0 - 1 = -1.
  EXPECT_EQ(Value("SELECT SaldoInicial, Saldo FROM Saldo WHERE Mes = 3"), "0|-1");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F7DueDatesOfTheFreeLedgerListOnlyItsEntries) {
  ScriptedDialogs s;
  Lanca({2025, 3, 3}, 1, 0, 5, "N", "", "BANCO");
  Lanca({2025, 3, 4}, 2, 0, 121128, "N", "", "LIVRE 1");
  Lanca({2025, 3, 5}, 3, 0, 121128, "N", "", "LIVRE 2");
  Abre();
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  EscolheVencimentosEmLote(s);
  s.Modal<TContaCorrenteAlterDataVencForm1>([&](TContaCorrenteAlterDataVencForm1& d) {
    // The entry of bank 5 falls in the same period, so a count of 2 shows that the dialog follows
    // the ledger chosen in the window.
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    for (d.ZQuery1->First(); !d.ZQuery1->Eof(); d.ZQuery1->Next())
      EXPECT_EQ(d.ZQuery1->FieldByName("NumBanco")->AsInteger(), 121128);
    t::SelectRows(d.DBGrid1, {1});
    t::Type(d.MaskEdit1, "10082026");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F7);
  EXPECT_EQ(Value("SELECT Descricao FROM ContaCorrente WHERE DataVencto = '2026-08-10'"), "LIVRE 2");
  EXPECT_EQ(Count("ContaCorrente", "DataVencto = '2026-08-10'"), 1);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, KeysNeedALedgerAndTheListingTab) {
  ScriptedDialogs s;
  Abre();
  t::Key(f, VK_F3, {ssCtrl});
  EXPECT_EQ(s.LastText(), "É necessário selecionar um tipo de lançamento!");
  ASSERT_TRUE(t::Click(f->RadioButtonLivre));
  t::Key(f, VK_F5);
  EXPECT_EQ(s.LastText(), "Não existe lançamentos e nem saldo para transferência!");
  // The earlier messages are removed so that an empty log proves that F3 says nothing on the
  // new-entry tab, even with a ledger chosen.
  s.ClearLog();
  ASSERT_TRUE(t::Click(f->SpeedButtonNovos));
  t::Key(f, VK_F3);
  EXPECT_TRUE(s.Log().empty());
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F4RedeemsFutureEntriesIntoTheBank) {
  ScriptedDialogs s;
  // Three future entries due on 21, 22 and 23 March, each with a document row of its own.
  for (int i = 1; i <= 3; ++i) {
    Exec("INSERT INTO ContaCorrenteFut (NumBanco, CodEmpresa, DataLanc, DataVencto, NumDocumento, Descricao, Debito, "
         "Credito, Transferido) VALUES (121721, 1, '2025-03-01', '2025-03-2" +
         std::to_string(i) + "', 'F" + std::to_string(i) + "', 'FUTURO', 10, 0, 'N')");
    // The number of the entry is given by the database, so it is read back through the document
    // number and not assumed.
    Exec("INSERT INTO ContaCorrenteDocFut (NumLancamento, CodEmpresa, DataVencto, NumDocumento) SELECT NumLancamento, "
         "1, DataVencto, NumDocumento FROM ContaCorrenteFut WHERE NumDocumento = 'F" +
         std::to_string(i) + "'");
  }
  // A ledger entry that happens to carry the number of a future one.
  Exec("INSERT INTO ContaCorrente (NumLancamento, NumBanco, CodEmpresa, DataVencto, Debito) SELECT MIN(NumLancamento), "
       "5, 1, '2025-03-05', 1 FROM ContaCorrenteFut");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteFuturosForm1>([&](TContaCorrenteFuturosForm1& d) {
    EXPECT_EQ(d.ZQuery1->RecordCount(), 3);
    t::SelectRows(d.DBGrid1, {0, 1, 2});
    Screen(&d, "ContaCorrenteFuturosForm1");
    t::Click(d.ButtonResgatar);
  });
  t::Key(f, VK_F4);
  EXPECT_EQ(Count("ContaCorrenteFut"), 0);
  EXPECT_EQ(Count("ContaCorrenteDocFut"), 0);
  EXPECT_EQ(Count("ContaCorrenteDoc"), 3);
  EXPECT_EQ(Column("SELECT NumBanco, CodBanco, Pago FROM ContaCorrente WHERE Descricao = 'FUTURO'"),
            (std::vector<std::string>{"5|001|N", "5|001|N", "5|001|N"}));
  // Counting the documents is not enough: redeemed entries get new numbers, and an old number may
  // already belong to another ledger entry. The join shows that each document now points at the
  // entry it came with.
  EXPECT_EQ(Count("ContaCorrenteDoc d JOIN ContaCorrente c ON c.NumLancamento = d.NumLancamento",
                  "c.Descricao = 'FUTURO'"),
            3);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, PostponingAFutureEntryRefusesTodayOrEarlier) {
  ScriptedDialogs s;
  auto* d = new TContaCorrenteProrrogarVenctosForm1(nullptr);
  // Opened by itself, without the main window, so f stays null and the test closes and deletes the
  // dialog on its own.
  d->Show();
  // Today by the fixed clock, the nearest date that is still refused. Resultado remains 0, so a
  // caller can tell that no new date was accepted.
  t::Type(d->MaskEdit1, "15032025");
  t::Click(d->BitBtn1);
  EXPECT_EQ(s.LastText(), "A data do vencimento deverá ser maior que a data atual!");
  EXPECT_EQ(d->Resultado, 0);
  Screen(d, "ContaCorrenteProrrogarVenctosForm1");
  t::CloseForm(d);
  delete d;
}

TEST_F(ContaCorrenteFormTest, F6MaintenancePaidOnTheDueDate) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 0, 120, 5, "N", "90-1");
  Exec("UPDATE ContaCorrente SET Acrescimos = 5");
  // The same invoice number exists in two companies. Only the one of company 1, to which the entry
  // belongs, may be marked as paid.
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (1, '90-1', 'N')");
  Exec("INSERT INTO CtrlFaturamento (CodEmpresa, NumeroFat, Pago) VALUES (2, '90-1', 'N')");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteManutForm1>([&](TContaCorrenteManutForm1& d) {
    EXPECT_EQ(d.Edit3->Text(), "120,00");
    EXPECT_EQ(d.Edit5->Text(), "5,00");
    // As with the history of the new-entry tab, the rule runs when the field loses the focus, so
    // the focus enters it first and leaves it after the text is set.
    t::FocusTo(d.ComboBox1);
    d.ComboBox1->SetText("PAGO NO VENCTO");
    t::FocusTo(d.Edit1);
    // Payment takes the due date and not the clock's day. The 5,00 moves from the Edit5 field to
    // Edit4, and the box CheckBox2 is ticked.
    EXPECT_EQ(d.MaskEdit3->Text(), "10/03/2025");
    EXPECT_EQ(d.Edit4->Text(), "5,00");
    EXPECT_EQ(d.Edit5->Text(), "0,00");
    EXPECT_TRUE(d.CheckBox2->Checked());
    Screen(&d, "ContaCorrenteManutForm1");
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F6);
  EXPECT_EQ(Value("SELECT Pago, DataPagto, ValorPagto, Acrescimos, Historico, Credito FROM ContaCorrente"),
            "S|10/03/2025|5|0|PAGO NO VENCTO|120");
  EXPECT_EQ(Column("SELECT CodEmpresa, Pago, ValorPagto FROM CtrlFaturamento ORDER BY CodEmpresa"),
            (std::vector<std::string>{"1|S|120", "2|N|"}));
  EXPECT_EQ(Count("TabOpSistema", "Modulo = 'CONTA CORRENTE - MANUTENÇÃO (F6)'"), 1);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F5TransfersWithAnAnticipationFee) {
  ScriptedDialogs s;
  // Two credits, 1000 and 500, and one debit of 40, each due on its own day. The different days
  // show later that a transfer changes month and year but keeps the day.
  Lanca({2025, 3, 15}, 0, 1000, 5, "N", "A1");
  Lanca({2025, 3, 16}, 0, 500, 5, "N", "A2");
  Lanca({2025, 3, 17}, 40, 0, 5, "N", "A3");
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, DataVencto, NumDocumento) SELECT NumLancamento, 1, "
       "DataVencto, NumDocumento FROM ContaCorrente WHERE NumDocumento = 'A1'");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteTransfLancForm1>([&](TContaCorrenteTransfLancForm1& d) {
    EXPECT_EQ(d.Label3->Caption(), "Total de Créditos R$ 1.500,00");
    t::SelectRows(d.DBGrid1, {0, 1, 2});
    t::Click(d.RadioButtonBanco);
    d.DBLookupComboBox1->UserSelect(0);
    d.ComboBoxMes->SetText("05");
    d.ComboBoxAno->SetText("2026");
    t::Type(d.EditPercentual, "2");
    Screen(&d, "ContaCorrenteTransfLancForm1");
    t::Click(d.BitBtn1);
    // The moved entries left the list; the fee, due today, is listed.
    EXPECT_EQ(d.ZQuery1->RecordCount(), 1);
    t::CloseForm(&d);
  });
  t::Key(f, VK_F5);
  // The day is kept, so 15/03/2025 becomes 15/05/2026. The two credits and the fee get the
  // anticipation history, while the debit A3 keeps its empty one. The fee comes last because its
  // document text sorts after A1 to A3.
  EXPECT_EQ(Column("SELECT DataVencto, DataLanc, Historico, Transferido, NumBanco FROM ContaCorrente ORDER BY "
                   "NumDocumento"),
            (std::vector<std::string>{"15/05/2026|15/03/2025|ANTEC. CREDITO|N|5",
                                      "16/05/2026|15/03/2025|ANTEC. CREDITO|N|5", "17/05/2026|15/03/2025||N|5",
                                      "15/03/2025|15/03/2025|ANTEC. CREDITO|N|5"}));
  // The fee is 2% of the credits alone: 1.500,00 * 0,02 = 30. The debit of 40 does not enter the
  // sum, and the fee itself is booked as a debit.
  EXPECT_EQ(Value("SELECT Debito, Descricao FROM ContaCorrente WHERE NumDocumento = 'ANTEC. CREDITO'"),
            "30|ANTECIPAÇÃO DE CRÉDITO COBRADO PELO BANCO");
  // The document row went with its entry.
  EXPECT_EQ(Value("SELECT d.DataVencto FROM ContaCorrenteDoc d JOIN ContaCorrente c ON c.NumLancamento = "
                  "d.NumLancamento"),
            "15/05/2026");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AccumulatedByDayAndItsPrint) {
  ScriptedDialogs s;
  // Three credits on the same day must come out as a single line of 300,00.
  for (int i = 0; i < 3; ++i) Lanca({2025, 3, 10}, 0, 100);
  Lanca({2025, 3, 11}, 25, 0);
  Abre();
  EscolheBanco5();
  // The balance column shows what F2 has stored, so the month is recomputed before the dialog
  // opens.
  t::Key(f, VK_F2);
  s.Modal<TContaCorrenteBalancoForm1>([&](TContaCorrenteBalancoForm1& d) {
    t::Click(d.RadioButtonCredito);
    // With only credits chosen, the 11th still has its line, although its sole entry is a debit. A
    // day with entries is listed with zeros and not left out.
    EXPECT_EQ(d.Linhas(), (std::vector<std::vector<std::string>>{{"10/03/2025", "0,00", "300,00"},
                                                                  {"11/03/2025", "0,00", "0,00"}}));
    EXPECT_EQ(d.Edit2->Text(), "300,00");
    t::Tick(d.CheckBoxSaldo);
    EXPECT_EQ(d.Label1->Caption(), "Vigência 3/2025 - Saldo Inicial = R$ 0,00");
    // Column 3 exists only once the balance box is ticked. For the 11th it holds 300 - 25 =
    // 275,00, so the debit counts in the balance even where its own column shows 0,00.
    EXPECT_EQ(d.Linhas()[1][3], "275,00");
    Screen(&d, "ContaCorrenteBalancoForm1");
    d.Imprimir((Output() / "Acumulado.pdf").string());
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->ButtonAcumulado));
  EXPECT_TRUE(std::filesystem::file_size(Output() / "Acumulado.pdf") > 500);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, AccumulatedChoicesRebuildTheTableAndThePrintColoursTheBalance) {
  ScriptedDialogs s;
  // Running balances -5, 0,50, 0 and 20 on four days.
  Lanca({2025, 3, 10}, 5, 0);
  Lanca({2025, 3, 11}, 0, 5.5);
  Lanca({2025, 3, 12}, 0.5, 0);
  Lanca({2025, 3, 13}, 0, 20);
  Abre();
  EscolheBanco5();
  t::Key(f, VK_F2);
  s.Modal<TContaCorrenteBalancoForm1>([&](TContaCorrenteBalancoForm1& d) {
    t::Click(d.ButtonImprimir);  // no choice yet: nothing
    t::Click(d.RadioButtonCredito);
    // Credits of 5,50 and 20 make 25,50. The debit total is empty, not 0,00, because debits are
    // not part of this choice.
    EXPECT_EQ(d.Edit2->Text(), "25,50");
    EXPECT_EQ(d.Edit1->Text(), "");
    t::Click(d.RadioButtonDebito);  // rebuilt from scratch: the credit total is emptied
    EXPECT_EQ(d.Edit1->Text(), "5,50");
    EXPECT_EQ(d.Edit2->Text(), "");
    EXPECT_EQ(d.Linhas().at(1), (std::vector<std::string>{"11/03/2025", "0,00", "0,00"}));
    t::Click(d.RadioButtonTodos);
    t::Tick(d.CheckBoxSaldo);
    EXPECT_EQ(d.Edit1->Text(), "5,50");
    EXPECT_EQ(d.Edit2->Text(), "25,50");
    ASSERT_EQ(d.Linhas().size(), 4u);
    // The balance of each printed line (the fourth text after its date): red below 0, red kept up
    // to 1, black at 0, green above 1.
    const report::Document doc = d.Relatorio().Documento();
    // Gathers the printed texts in drawing order and leaves out lines, boxes and other drawings,
    // so that the position of a text relative to its date has a meaning.
    std::vector<const report::TextOp*> textos;
    for (const auto& op : doc.pages.at(0).ops)
      if (const auto* t = std::get_if<report::TextOp>(&op)) textos.push_back(t);
    std::vector<std::pair<std::string, report::Rgb>> saldos;
    // A text that has "/03/2025" at position 2 starts with a two-digit day and is taken as the
    // date of a line; titles with a date elsewhere do not match. From the date at i, debit and
    // credit follow and the balance stands at i + 3. The bound is written as i + 3 < size so that
    // a short list cannot make an unsigned subtraction wrap round.
    for (size_t i = 0; i + 3 < textos.size(); ++i)
      if (!textos[i]->lines.empty() && textos[i]->lines[0].rfind("/03/2025") == 2)
        saldos.emplace_back(textos[i + 3]->lines.at(0), textos[i + 3]->color);
    EXPECT_EQ(saldos, (std::vector<std::pair<std::string, report::Rgb>>{
                          {"-5,00", 0xFF0000}, {"0,50", 0xFF0000}, {"0,00", report::kBlack}, {"20,00", 0x008000}}));
    // In this dialog F7 clears the table and the choices; it has nothing to do with the batch
    // change that F7 starts in the main window.
    t::Key(&d, VK_F7);  // cleared
    EXPECT_TRUE(d.Linhas().empty());
    EXPECT_FALSE(d.RadioButtonTodos->Checked());
    EXPECT_FALSE(d.CheckBoxSaldo->Checked());
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->ButtonAcumulado));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, LocateByDebitAmountAcrossLedgers) {
  ScriptedDialogs s;
  // The amounts probe both ends of the range that a search for 100 covers: 100 and 150 are found,
  // 99,99 and 150,01 are not. No ledger has been chosen in the window, and the search covers all
  // of them.
  Lanca({2025, 7, 20}, 100, 0, 121128, "N", "", "L1");
  Lanca({2025, 3, 1}, 150, 0, 5, "N", "", "L2");
  Lanca({2025, 3, 2}, 150.01, 0, 5, "N", "", "L3");
  Lanca({2025, 3, 3}, 99.99, 0, 5, "N", "", "L4");
  Abre();
  s.Modal<TContaCorrenteLocalizarForm1>([&](TContaCorrenteLocalizarForm1& d) {
    t::Click(d.RadioButtonDespesa);
    // The letter is refused with a message and dropped, while the digits around it stay: 1a00
    // leaves 100.
    t::Type(d.Edit1, "1a00");
    EXPECT_EQ(s.LastText(), "Digite apenas números!");
    EXPECT_EQ(d.Edit1->Text(), "100");
    t::Click(d.ButtonPesquisar);
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    // The results are in due-date order, so the entry of July, L1, comes after the one of March.
    // It is the one in the free ledger, which makes the window change ledger as well as month.
    d.ZQuery1->Last();
    EXPECT_EQ(d.ZQuery1->FieldByName("Descricao")->AsString(), "L1");
    Screen(&d, "ContaCorrenteLocalizarForm1");
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->ButtonLocalizar));
  EXPECT_TRUE(f->RadioButtonLivre->Checked());
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/07/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/07/2025");
  EXPECT_EQ(f->ZQuery1->FieldByName("Descricao")->AsString(), "L1");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, LocateByDescriptionPrefixAndAnEntryOfAnotherBank) {
  ScriptedDialogs s;
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '237', 'BRADESCO')");
  // Two descriptions start with the text searched for, one in each bank. "LUZ ALUGUEL" only
  // contains it and must not be found. The search is typed in small letters and still finds the
  // capitals.
  Lanca({2025, 3, 4}, 10, 0, 5, "N", "", "ALUGUEL LOJA");
  Lanca({2025, 5, 9}, 20, 0, 6, "N", "", "ALUGUEL DEPOSITO");
  Lanca({2025, 3, 2}, 30, 0, 5, "N", "", "LUZ ALUGUEL");
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteLocalizarForm1>([&](TContaCorrenteLocalizarForm1& d) {
    t::Click(d.RadioButtonDescricao);
    t::Type(d.Edit1, "alug");
    t::Click(d.ButtonPesquisar);
    // A prefix search, in due-date order, across the banks.
    ASSERT_EQ(d.ZQuery1->RecordCount(), 2);
    EXPECT_EQ(d.ZQuery1->FieldByName("Descricao")->AsString(), "ALUGUEL LOJA");
    d.Edit1->Clear();
    t::Click(d.ButtonPesquisar);
    EXPECT_EQ(d.ZQuery1->RecordCount(), 3);  // an empty text lists every entry of the company
    t::Click(d.RadioButtonDescricao);
    t::Type(d.Edit1, "alug");
    t::Click(d.ButtonPesquisar);
    d.ZQuery1->Last();  // the entry of bank 6, due in May
    t::Click(d.BitBtn1);
  });
  ASSERT_TRUE(t::Click(f->ButtonLocalizar));
  // The form keeps its own bank and shows the entry's month; the entry is not in that listing.
  EXPECT_TRUE(f->RadioButtonBanco->Checked());
  EXPECT_EQ(f->DBLookupComboBoxBanco->KeyValue().ToInt64(), 5);
  EXPECT_EQ(core::PeriodoForm1->MaskEdit1->Text(), "01/05/2025");
  EXPECT_EQ(core::PeriodoForm1->MaskEdit2->Text(), "31/05/2025");
  EXPECT_EQ(f->LabelTitulo->Caption(), "RECEITAS E DESPESAS BASEADO NO PERÍODO DE 01/05/2025 À 31/05/2025");
  // Nothing of bank 5 is due in May, so the listing is empty. Locating an entry of the free ledger
  // switches the ledger, but an entry of another bank does not change the bank already chosen.
  EXPECT_EQ(f->ZQuery1->RecordCount(), 0);
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, OptionsMenuOpensTheRegistries) {
  ScriptedDialogs s;
  Abre();
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) {
    Screen(&d, "ContaCorrenteMenuForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));  // closed with "X": nothing opens
  // The menu and the registry are two dialogs in a row, so two answers are queued. Botoes goes by
  // position: 0 opens the banks, 5 the debits, 7 the reports and 8 the chart report, so a
  // reordered menu breaks these tests.
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[0]); });
  s.Modal<TCadBancosForm1>([&](TCadBancosForm1& d) {
    t::Click(d.ButtonGravar);
    EXPECT_EQ(s.LastText(), "É necessário preencher todos os campos!\r\rFalta preencher: Cód. Banco, Banco.");
    t::Type(d.Edit1, "237");
    t::Type(d.Edit2, "bradesco");
    t::Click(d.ButtonGravar);
    // The bank that the database starts with and the new one; the refused attempt with empty
    // fields added nothing.
    EXPECT_EQ(d.ZQuery1->RecordCount(), 2);
    Screen(&d, "CadBancosForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  EXPECT_EQ(Value("SELECT CodBanco, Banco FROM CadBancos WHERE CodBanco = '237'"), "237|BRADESCO");
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[5]); });
  s.Modal<TCadCreditoDebitoHistoricoForm1>([&](TCadCreditoDebitoHistoricoForm1& d) {
    EXPECT_EQ(d.Tipo(), "D");
    EXPECT_EQ(d.PanelBlue->Caption(), "   Cadastro de Débito");
    t::Type(d.Edit1, "2.1.01");
    t::Type(d.Edit2, "aluguel");
    t::Click(d.ButtonGravar);
    // The same code with another description: the code alone decides that the row is a duplicate,
    // and the first description stays.
    t::Type(d.Edit1, "2.1.01");
    t::Type(d.Edit2, "outro");
    t::Click(d.ButtonGravar);
    EXPECT_EQ(s.LastText(), "Código já existente!");
    Screen(&d, "CadCreditoDebitoHistoricoForm1");
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  EXPECT_EQ(Value("SELECT Codigo, Descricao, Tipo FROM CadCodPlanoContas"), "2.1.01|ALUGUEL|D");

  // The report menu leaves the chosen bank chosen.
  EscolheBanco5();
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[7]); });
  s.Modal<TContaCorrenteMenuImpForm1>([&](TContaCorrenteMenuImpForm1& d) {
    t::Click(d.RadioButton3);
    t::CloseForm(&d);
  });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  EXPECT_EQ(f->DBLookupComboBoxBanco->KeyValue().ToInt64(), 5);
  s.Modal<TContaCorrenteMenuForm1>([&](TContaCorrenteMenuForm1& d) { t::Click(d.Botoes[8]); });
  s.Modal<TContaCorrenteMenuImpPCForm1>([&](TContaCorrenteMenuImpPCForm1& d) { t::CloseForm(&d); });
  ASSERT_TRUE(t::Click(f->SpeedButtonMenu));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, RegistryDeletionsFollowTheirNamesAndRefuseBanksInUse) {
  ScriptedDialogs s;
  // Same code and same name as bank 5, with another number. A check for entries made by code or
  // name would refuse to delete this bank as well.
  Exec("INSERT INTO CadBancos (NumBanco, CodBanco, Banco) VALUES (6, '001', 'BANCO DO BRASIL')");
  Lanca({2025, 3, 1}, 1, 0, 5);
  auto* d = new TCadBancosForm1(nullptr);
  d->Show();
  d->ZQuery1->First();  // bank 5, with an entry
  t::Click(d->ButtonExcluir);
  EXPECT_EQ(s.LastText(), "Este banco possui lançamentos em conta corrente e não pode ser excluído!");
  d->ZQuery1->Last();  // bank 6: same code and name, no entries; it goes without a question
  t::Click(d->ButtonExcluir);
  EXPECT_EQ(Column("SELECT NumBanco FROM CadBancos"), (std::vector<std::string>{"5"}));
  // A cell typed over is written to its row.
  d->ZQuery1->First();
  d->DBGrid1->SetCellText(0, 1, "BANCO DO BRASIL SA");
  // Ends the edit of the row, so that the typed text is in the table before the query below reads
  // it.
  d->ZQuery1->CheckBrowseMode();
  EXPECT_EQ(Value("SELECT Banco FROM CadBancos"), "BANCO DO BRASIL SA");
  t::CloseForm(d);
  delete d;

  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('LUZ')");
  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('LUZ')");
  Exec("INSERT INTO CadDespesas (Despesa) VALUES ('AGUA')");
  auto* desp = new TCadDespesasForm1(nullptr);
  desp->Show();
  t::Click(desp->ButtonGravar);  // empty: nothing, no message
  EXPECT_EQ(Count("CadDespesas"), 3);
  // AGUA was inserted last but is not the last row, because the list is in name order; that is why
  // Last stands on a LUZ.
  desp->ZQuery1->Last();  // one of the two "LUZ": both go, without a question
  t::Click(desp->ButtonExcluir);
  EXPECT_EQ(Column("SELECT Despesa FROM CadDespesas"), (std::vector<std::string>{"AGUA"}));
  Screen(desp, "CadDespesasForm1");
  t::CloseForm(desp);
  delete desp;

  Exec("INSERT INTO CadReceitas (Receita) VALUES ('JUROS')");
  Exec("INSERT INTO CadReceitas (Receita) VALUES ('JUROS')");
  auto* rec = new TCadReceitasForm1(nullptr);
  rec->Show();
  t::Click(rec->ButtonGravar);  // empty: nothing, no message
  t::Type(rec->Edit1, "servicos");
  t::Click(rec->ButtonGravar);
  EXPECT_EQ(Count("CadReceitas", "Receita = 'SERVICOS'"), 1);
  // Unlike the expenses, which go by name, a revenue is deleted as a single row, so the other
  // JUROS and the new SERVICOS remain.
  rec->ZQuery1->First();  // one of the two "JUROS": only that one goes
  t::Click(rec->ButtonExcluir);
  EXPECT_EQ(Count("CadReceitas", "Receita = 'JUROS'"), 1);
  EXPECT_EQ(Count("CadReceitas"), 2);
  Screen(rec, "CadReceitasForm1");
  t::CloseForm(rec);
  delete rec;

  auto* dep = new TCadDepartamentosForm1(nullptr);
  dep->Show();
  t::Click(dep->ButtonGravar);
  EXPECT_EQ(s.LastText(), "É necessário preencher o departamento!");
  t::Type(dep->Edit1, "vendas");
  t::Click(dep->ButtonGravar);
  EXPECT_EQ(Value("SELECT Departamento FROM CadDepartamentos"), "VENDAS");
  Screen(dep, "CadDepartamentosForm1");
  t::CloseForm(dep);
  delete dep;
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ChartRegistryListsItsKindAndTakesReducedCodes) {
  ScriptedDialogs s;
  // One row of each kind, so that the count of 1 below proves that the registry lists only the
  // kind it was opened with.
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('1.01', 'VENDAS', 'C')");
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('2.01', 'ALUGUEL', 'D')");
  Exec("INSERT INTO CadCodPlanoContas (Codigo, Descricao, Tipo) VALUES ('3.01', 'OBS', 'H')");
  {
    // Mode never set: codes and descriptions; a code of another kind is no duplicate.
    std::unique_ptr<TCadCreditoDebitoHistoricoForm1> d(
        new TCadCreditoDebitoHistoricoForm1(nullptr, "C", "   Cadastro de Crédito", "Cód. Crédito"));
    d->Show();
    ASSERT_EQ(d->ZQuery1->RecordCount(), 1);
    EXPECT_EQ(d->ZQuery1->FieldByName("Descricao")->AsString(), "VENDAS");
    t::Type(d->Edit1, "2.01");
    t::Type(d->Edit2, "juros");
    t::Click(d->ButtonGravar);
    // The code 2.01 already existed as a debit and is taken again as a credit, because duplicates
    // are looked for within the kind.
    EXPECT_EQ(Count("CadCodPlanoContas", "Codigo = '2.01'"), 2);
    t::CloseForm(d.get());
  }
  // Written after the first registry is gone, so the second one opens with the new mode.
  Exec("INSERT INTO Customizacao (ExibirPlanoContasPor) VALUES (1)");
  {
    // Mode 1: reduced codes; the reduced code 0 is taken each time and listed never.
    std::unique_ptr<TCadCreditoDebitoHistoricoForm1> d(
        new TCadCreditoDebitoHistoricoForm1(nullptr, "C", "   Cadastro de Crédito", "Cód. Crédito"));
    d->Show();
    // VENDAS is a credit but has no reduced code, so it disappears from the list in this mode.
    EXPECT_EQ(d->ZQuery1->RecordCount(), 0);
    for (int i = 0; i < 2; ++i) {
      t::Type(d->Edit1, "0");
      t::Type(d->Edit2, "sem codigo");
      t::Click(d->ButtonGravar);
    }
    // Both rows with code 0 are stored, since 0 is exempt from the duplicate check. The code 15
    // below is not, and its second use is refused.
    EXPECT_EQ(Count("CadCodPlanoContas", "CodReduzido = 0 AND Tipo = 'C'"), 2);
    EXPECT_EQ(d->ZQuery1->RecordCount(), 0);
    t::Type(d->Edit1, "15");
    t::Type(d->Edit2, "juros");
    t::Click(d->ButtonGravar);
    t::Type(d->Edit1, "15");
    t::Type(d->Edit2, "outro");
    t::Click(d->ButtonGravar);
    EXPECT_EQ(s.LastText(), "Código já existente!");
    ASSERT_EQ(d->ZQuery1->RecordCount(), 1);
    EXPECT_EQ(d->ZQuery1->FieldByName("DescCodReduzido")->AsString(), "JUROS");
    t::CloseForm(d.get());
  }
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, ObservationsKeepOneRowPerEntry) {
  ScriptedDialogs s;
  Lanca({2025, 3, 15}, 1, 0);
  Abre();
  EscolheBanco5();
  // Queues one answer for each of the two F3 presses below. The text is captured by value because
  // the handlers run after the loop has ended, when its variable no longer exists.
  for (const char* texto : {"primeira", "segunda"})
    s.Modal<TContaCorrenteObsForm1>([&, texto](TContaCorrenteObsForm1& d) {
      d.Edit1->SetText(texto);
      t::Click(d.BitBtn1);
      Screen(&d, "ContaCorrenteObsForm1");
      t::CloseForm(&d);
    });
  t::Key(f, VK_F3);
  t::Key(f, VK_F3);
  // The second press replaces the text of the first; a table that gained a row each time would
  // return both.
  EXPECT_EQ(Column("SELECT Observacoes FROM ContaCorrenteObs"), (std::vector<std::string>{"segunda"}));
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, F9ExportsTheChosenFile) {
  ScriptedDialogs s;
  Lanca({2025, 3, 10}, 5, 0);
  Abre();
  EscolheBanco5();
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    Screen(&d, "ContaCorrenteMenuExpForm1");
    t::CloseForm(&d);  // "X" with nothing chosen: no export
  });
  t::Key(f, VK_F9);
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    // The options go by position too: 1 writes the CSV file, whose name carries the month and year
    // of the listing, and 0 the workbook checked further down.
    t::Click(d.Opcoes[1]);
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F9);
  EXPECT_EQ(s.LastText(), "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente");
  EXPECT_TRUE(std::filesystem::exists(paths::Sub("Conta Corrente") / "ConciliacaoBancariaContimatic_3_2025.csv"));
  // The listing's workbook is titled with the chosen bank.
  s.Modal<TContaCorrenteMenuExpForm1>([&](TContaCorrenteMenuExpForm1& d) {
    t::Click(d.Opcoes[0]);
    t::Click(d.BitBtn1);
  });
  t::Key(f, VK_F9);
  EXPECT_EQ(s.LastText(),
            "Arquivo criado com sucesso em C:\\Quinvo\\Conta Corrente com o nome ListaGeralContaCorrente.xlsx");
  // The workbook is read back from disk, so the check covers what was really written and not only
  // the message.
  const office::Sheet lista = office::ReadSpreadsheet(paths::Sub("Conta Corrente") / "ListaGeralContaCorrente.xlsx");
  EXPECT_EQ(lista.Cell(1, 1), "BANCO BANCO DO BRASIL");
  s.ExpectAllUsed();
}

TEST_F(ContaCorrenteFormTest, SettingsAreRecordedAndShownAgain) {
  ScriptedDialogs s;
  Exec("INSERT INTO Customizacao (CorFundoGridCC) VALUES ('Cor Clara')");
  // Two passes with a new dialog each: the first records and the second only looks. What the
  // second shows can come only from the table, not from controls still in memory.
  for (int vez = 0; vez < 2; ++vez) {
    auto* d = new TContaCorrenteCustomizacaoForm1(nullptr);
    d->Show();
    if (vez == 0) {
      EXPECT_EQ(d->ComboBoxCorFundo->Text(), "Cor Clara");
      d->ComboBoxCorFundo->SetText("Cor Escura");
      d->ComboBoxAlterarCor->SetText("Fundo da Grade");
      d->ComboBoxExibirPlano->SetItemIndex(1);
      t::Click(d->ButtonGravar);
      Screen(d, "ContaCorrenteCustomizacaoForm1");
    } else {
      EXPECT_EQ(d->ComboBoxCorFundo->Text(), "Cor Escura");
      EXPECT_EQ(d->ComboBoxExibirPlano->ItemIndex(), 1);
    }
    t::CloseForm(d);
    delete d;
  }
  EXPECT_EQ(Value("SELECT AlterarCor, ExibirPlanoContasPor FROM Customizacao"), "Fundo da Grade|1");
}

}  // namespace
}  // namespace quinvo::finance
