/*
 * Runs the customization form against a test database and a temporary root folder, checking what
 * its store button writes and what happens around it. The fixture replaces the form's two static
 * callbacks with counters, so that logging out and starting again are counted and not carried out.
 * Each test inserts the single Customizacao row first, since the form edits that row, then works
 * the boxes and reads the row back. Other effects are followed where they land: warnings in the
 * dialog log, the start-up entry on disk, a new table in the database catalogue.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <functional>
#include <system_error>

#include "core/schema/create_tables.h"
#include "platform/base/clock.h"
#include "core/tabledata/table_modules.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "system_tools/forms/customizacao_form.h"

namespace quinvo::system_tools {
namespace {

using db::testing::FbTest;
using namespace quinvo::ui;
namespace t = quinvo::ui::testing;
namespace fs = std::filesystem;

// Besides the database, this fixture changes process-wide state: the root path, an environment
// variable, the clock and the form's static callbacks. What SetUp changes, TearDown has to undo,
// or later tests in the same process would inherit it.
class CustomizationTest : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped()) return;
    for (const schema::TableDef& d : schema::AllTables())
      for (const char* n : {"Customizacao", "Atualizacao", "Permissoes"})
        if (SameText(d.name, n)) model_.push_back(d);
    schema::OpcoesCriacao op;
    op.tabelas = &model_;
    schema::CriaTabelas(Conn(), op);
    paths::SetRoot(root_.Path());
    // Sends the per-user configuration folder, where the start-up entry is written, into the
    // temporary root, so that the tests leave the real user's folder alone.
    setenv("XDG_CONFIG_HOME", (root_.Path() / "config").c_str(), 1);
    md_tb_ = std::make_unique<TMD_Tb>(nullptr, &Conn());
    // These callbacks capture the fixture itself and are static, so they outlive it unless
    // TearDown clears them; a later form would then call into a destroyed object.
    TCustomizacaoForm1::FechaAcesso = [this] { ++logouts_; };
    TCustomizacaoForm1::ReexecutaInicio = [this] { ++restarts_; };
  }
  void TearDown() override {
    TCustomizacaoForm1::FechaAcesso = nullptr;
    TCustomizacaoForm1::ReexecutaInicio = nullptr;
    md_tb_.reset();
    unsetenv("XDG_CONFIG_HOME");
    paths::ResetRoot();
    FbTest::TearDown();
  }
  void Run(const std::string& sql) { Conn().ExecuteDirect(sql); }
  // Reads the first row alone, one string per column. The argument goes into the select list as it
  // stands, so expressions such as trim(Host) work too. With no row the result is empty, so a
  // caller that indexes [0] needs a row in the table.
  std::vector<std::string> Row(const std::string& columns) {
    auto st = Conn().Prepare("select " + columns + " from Customizacao");
    st->Execute();
    std::vector<db::Value> r;
    std::vector<std::string> out;
    if (st->Fetch(r))
      for (const auto& v : r) out.push_back(v.IsNull() ? "<null>" : v.ToText());
    return out;
  }
  // The cached names are dropped first, because the tests ask before and after the form creates
  // the table on the same connection.
  bool HasTable(const char* name) {
    Conn().ClearMetadataCache();
    for (const auto& n : Conn().GetTableNames())
      if (SameText(n, name)) return true;
    return false;
  }

  // The clock stands still at noon, so a date the form derives from "today" is known in advance.
  ScopedClock clock_{EncodeDateTime(2026, 3, 10, 12, 0, 0)};
  schema::TableList model_;
  db::testing::TempFolder root_{"quinvo-custom"};
  std::unique_ptr<TMD_Tb> md_tb_;
  int logouts_ = 0, restarts_ = 0;
};

// The columns compared before and after a store. SenhaHost is left out because storing seals a
// clear password, so its text changes even when the user touched nothing.
constexpr const char* kColumns =
    "SalvarHost, UsuarioHost, Host, DiretorioHost, MaquinaRespBackup, FrequenciaBackup, HoraBackup, MetodoBackup, "
    "ExibirModulos, EmitirNFeAuto, ExibirTotReceitas, ExibirTotTodasNFs, ResgateCarregaS, CampoCodGrupoTabPreco, "
    "ExibirPrecosTabPreco, MonitorarConexao, IntervaloMonitorar, MonitorarInatividade";

TEST_P(CustomizationTest, StoringUntouchedChangesNothingAndEachTabIsOnScreen) {
  // Values differ from column to column, so a box bound to the wrong column, or one that loses its
  // value on the way back, shows in the comparison.
  Run("insert into Customizacao (SalvarHost, UsuarioHost, SenhaHost, Host, DiretorioHost, MaquinaRespBackup, "
      "FrequenciaBackup, HoraBackup, MetodoBackup, ExibirModulos, EmitirNFeAuto, ExibirTotReceitas, ExibirTotTodasNFs, "
      "ResgateCarregaS, CampoCodGrupoTabPreco, ExibirPrecosTabPreco, MonitorarConexao, IntervaloMonitorar, "
      "MonitorarInatividade) values ('Próprio', 'ftpuser', 'old-clear', 'ftp.example.com', '/bk', 'CAIXA01', "
      "'SEXTA', '18:30', 'MANUAL', 'Nativo QUINV', 'S', 'Sim', 'Não', 'Sim', 'Caixa Combo', 'Todos os Preços', "
      "'Sim', 5000, 'Não')");
  const auto before = Row(kColumns);
  t::ScriptedDialogs dialogs;
  {
    TCustomizacaoForm1 f(nullptr);
    f.Show();
    t::Drain();
    EXPECT_EQ(f.Edit2->Text(), "old-clear");  // a clear password of an older version is read
    EXPECT_TRUE(f.Edit1->Enabled());
    EXPECT_EQ(f.MaskEdit1->EditText(), "18:30");
    EXPECT_TRUE(f.ToggleSwitch1->Checked());
    t::Click(f.SpeedButton1);
    EXPECT_EQ(Row(kColumns), before);
    // The password is stored sealed, and opens to the same text.
    const std::string sealed = Row("SenhaHost")[0];
    EXPECT_TRUE(crypto::SecretBox::IsSealed(sealed));
    // Open gives no value when the text cannot be opened; value_or turns that into an empty
    // string, which fails the comparison and does not stop the test.
    EXPECT_EQ(crypto::SecretBox::Default().Open(sealed).value_or(""), "old-clear");
    EXPECT_TRUE(dialogs.Texts().empty());  // no restart warning: nothing changed
    // Goes through the tab buttons one by one; the second member names the screenshot and labels a
    // failure.
    for (auto [button, name] : std::initializer_list<std::pair<TSpeedButton*, const char*>>{
             {f.SpeedButton2, "Backup"}, {f.SpeedButton6, "ModSistema"}, {f.SpeedButton7, "RelatNFSaida"},
             {f.SpeedButton8, "Resgates"}, {f.SpeedButton9, "TabPrecos"}, {f.SpeedButton3, "MonitorarConexao"}}) {
      t::Click(button);
      for (TGroupBox* g : {f.GroupBoxBackup, f.GroupBoxModSistema, f.GroupBoxRelatNFSaida, f.GroupBoxResgates,
                           f.GroupBoxTabPrecos, f.GroupBoxMonitorarConexao})
        if (g->Visible()) EXPECT_EQ(t::CrowdedChildren(g), std::vector<std::string>{}) << name;
      EXPECT_TRUE(t::Grab(&f, (report::testing::TestOutput("screens") /
                               (std::string("CustomizacaoForm1_") + name + ".png")).string()));
    }
    t::CloseForm(&f);
    EXPECT_EQ(logouts_, 0);  // no user registered: nothing locked
  }
  // Checked after the block, when the form is closed and destroyed: the start routine ran once
  // even though nothing had changed.
  EXPECT_EQ(restarts_, 1);
}

TEST_P(CustomizationTest, HostingIntervalAndBlankHourFollowTheirRules) {
  Run("insert into Customizacao (SalvarHost, UsuarioHost, Host, MonitorarConexao, IntervaloMonitorar, HoraBackup) "
      "values ('Próprio', 'u', 'h', 'Não', 7000, '08:00')");
  // One registered user is enough to change what closing does: the test ends with a logout
  // counted.
  Run("insert into Permissoes (Usuario, Senha, Administrador) values ('ana', 'x', 'Sim')");
  t::ScriptedDialogs dialogs;
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  ASSERT_TRUE(t::Pick(f.ComboBox3, "KTW System"));  // other than "Próprio": the hosting boxes empty
  EXPECT_FALSE(f.Edit1->Enabled());
  f.Edit7->SetText("123");  // ignored while monitoring is "Não"
  f.MaskEdit1->SetText("");
  t::Click(f.SpeedButton1);
  // The password and the folder were never inserted, so they began as null; reading "" here shows
  // that the store wrote them as empty. The interval stays 7000, not 123, and the blank hour
  // becomes null, not 00:00. The trims make a value of blanks compare as empty.
  EXPECT_EQ(Row("trim(UsuarioHost), trim(SenhaHost), trim(Host), trim(DiretorioHost), IntervaloMonitorar, "
                "HoraBackup"),
            (std::vector<std::string>{"", "", "", "", "7000", "<null>"}));

  // Monitoring on with an interval that is no number stores 10000, and from
  // the monitoring tab the change asks every user to restart.
  t::Click(f.SpeedButton3);
  f.ComboBox1->SetText("Sim");
  // All digits, yet far beyond 2147483647, the largest 32-bit integer; it is handled like text
  // that is no number.
  f.Edit7->SetText("99999999999");
  t::Click(f.SpeedButton1);
  EXPECT_EQ(Row("IntervaloMonitorar")[0], "10000");
  EXPECT_TRUE(dialogs.Shown(kAvisoReiniciar));

  // An hour the mask lets through but no clock has is refused; the row stays.
  const auto guardada = Row(kColumns);
  f.MaskEdit1->SetEditText("25:99");
  // A second, valid change beside the bad hour: the row must stay whole, without this change being
  // stored alone.
  f.ComboBox9->SetText("SEGUNDA");
  // The handler is called directly, so that its exception reaches the test.
  EXPECT_ANY_THROW(f.SpeedButton1Click());
  // The refused store must also leave the edit state; Browse means that no half-filled record is
  // pending for a later store to write.
  EXPECT_EQ(md_tb_->ZTbCustomizacao->State(), db::DataSetState::Browse);
  EXPECT_EQ(Row(kColumns), guardada);

  t::CloseForm(&f);
  EXPECT_EQ(logouts_, 1);  // users registered: closing logs out
}

TEST_P(CustomizationTest, TheMonitoringGroupCountsAsVisibleFromTheOpeningUntilAnotherTab) {
  Run("insert into Customizacao (MonitorarConexao, IntervaloMonitorar) values ('Sim', 5000)");
  t::ScriptedDialogs dialogs;
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // No tab button has been pressed yet, so this covers the state in which the form opens.
  f.Edit7->SetText("6000");
  t::Click(f.SpeedButton1);
  EXPECT_EQ(Row("IntervaloMonitorar")[0], "6000");
  EXPECT_TRUE(dialogs.Shown(kAvisoReiniciar)) << "stored from the opening";
  // Shown searches the whole log, so the first warning has to go before its absence can be
  // checked.
  dialogs.ClearLog();
  t::Click(f.SpeedButton2);  // the backup tab: the monitoring group goes
  f.Edit7->SetText("7000");
  t::Click(f.SpeedButton1);
  // The interval is stored from another tab as well; what depends on the monitoring group being up
  // is the warning.
  EXPECT_EQ(Row("IntervaloMonitorar")[0], "7000");
  EXPECT_FALSE(dialogs.Shown(kAvisoReiniciar));
  t::CloseForm(&f);
}

// Every group is up at the opening with the backup group in front: it
// alone is drawn, as when its own tab is chosen, and the window says what
// closing it does.
TEST_P(CustomizationTest, AtTheOpeningOnlyTheBackupGroupIsDrawnAndClosingIsAnnounced) {
  Run("insert into Customizacao (ExibirModulos, MonitorarConexao) values ('Nativo QUINV', 'Não')");
  t::ScriptedDialogs dialogs;
  {
    TCustomizacaoForm1 f(nullptr);
    f.Show();
    t::Drain();
    // The picture of the panel before any tab is chosen. Pressing the backup button hides the
    // other groups, so an equal picture afterwards proves that none of them was showing through at
    // the opening.
    const QImage aberta = f.Panel1->Handle()->grab().toImage();
    t::Click(f.SpeedButton2);
    t::Drain();
    EXPECT_FALSE(f.GroupBoxMonitorarConexao->Visible());
    EXPECT_EQ(f.Panel1->Handle()->grab().toImage(), aberta) << "a group behind the backup group shows through";
    EXPECT_EQ(f.LabelFechamento->Caption(), kAvisoFechamento);
    t::CloseForm(&f);
  }
  // Added between two forms, because the caption is checked on a freshly opened one: the second
  // form must find the user and announce the other text.
  Run("insert into Permissoes (Usuario, Senha, Administrador) values ('ana', 'x', 'Sim')");
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  EXPECT_EQ(f.LabelFechamento->Caption(), kAvisoFechamentoComUsuarios);
  t::CloseForm(&f);
  // The counter covers both forms, so 1 means that the first, closed while no user was registered,
  // logged nobody out.
  EXPECT_EQ(logouts_, 1);
}

TEST_P(CustomizationTest, BackupMethodWritesOrRemovesTheAutostartEntry) {
  Run("insert into Customizacao (MetodoBackup) values ('MANUAL')");
  // Gives the backup date a row to be stored in; it is read back below.
  Run("insert into Atualizacao (Atualizar) values ('N')");
  t::ScriptedDialogs dialogs;
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // Picking the method acts at once on the start-up entry and on the backup date, without the
  // store button.
  ASSERT_TRUE(t::Pick(f.ComboBox26, "AUTOMÁTICO"));
  const fs::path entry = TCustomizacaoForm1::ArquivoAutostart();
  ASSERT_TRUE(fs::exists(entry));
  std::ifstream in(entry);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  // The path stands in quotes, which in a desktop entry keep a path with spaces together as one
  // command.
  EXPECT_NE(content.find("Exec=\"" + (root_.Path() / "BackupQuinvo").string() + "\""), std::string::npos);
  EXPECT_TRUE(dialogs.Shown(kBackupRegistrado));
  auto st = Conn().Prepare("select DataBackupAuto from Atualizacao");
  st->Execute();
  std::vector<db::Value> r;
  ASSERT_TRUE(st->Fetch(r));
  // The day before the fixed clock's day, not the day itself.
  EXPECT_EQ(r[0].ToDate(), (Date{2026, 3, 9}));
  EXPECT_EQ(Row("MetodoBackup")[0], "MANUAL");  // stored only by "Gravar"

  ASSERT_TRUE(t::Pick(f.ComboBox26, "MANUAL"));
  EXPECT_FALSE(fs::exists(entry));
  ASSERT_TRUE(t::Pick(f.ComboBox26, "MANUAL"));  // already absent: success all the same
  const auto texts = dialogs.Texts();
  // Both picks of MANUAL report a removal, the one that found the file and the one that did not.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kBackupRemovido)), 2);
}

// A start-up entry that cannot be written is told with the system's reason,
// whether its folder or the entry itself is in the way.
TEST_P(CustomizationTest, BackupEntryFailureShowsTheSystemReason) {
  Run("insert into Customizacao (MetodoBackup) values ('MANUAL')");
  Run("insert into Atualizacao (Atualizar) values ('N')");
  const fs::path entry = TCustomizacaoForm1::ArquivoAutostart();
  // One way of blocking the entry's path, with the reason the message must end in. The first case
  // accepts any text, the second expects the system's own words for EISDIR.
  struct Case {
    const char* what;
    std::function<void()> block;
    std::string reason;  // empty: any non-empty reason
  } cases[] = {
      {"folder is a file", [&] {
         fs::create_directories(entry.parent_path().parent_path());
         std::ofstream(entry.parent_path()) << "x";
       }, {}},
      {"entry is a folder", [&] { fs::create_directories(entry); }, std::system_category().message(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the whole configuration folder, two levels above the entry, as the file left by the
    // first case would keep the second from creating its folders.
    fs::remove_all(entry.parent_path().parent_path());
    c.block();
    t::ScriptedDialogs dialogs;
    TCustomizacaoForm1 f(nullptr);
    f.Show();
    t::Drain();
    ASSERT_TRUE(t::Pick(f.ComboBox26, "AUTOMÁTICO"));
    const std::string prefix = "Não foi possível gravar " + entry.string() + ": ";
    const std::string shown = dialogs.LastText();
    // rfind with position 0 matches at the start or not at all. It is an ASSERT because the substr
    // below cuts by the prefix's length.
    ASSERT_EQ(shown.rfind(prefix, 0), 0u) << shown;
    const std::string reason = shown.substr(prefix.size());
    if (c.reason.empty()) {
      EXPECT_FALSE(reason.empty());
    } else {
      EXPECT_EQ(reason, c.reason);
    }
    EXPECT_FALSE(dialogs.Shown(kBackupRegistrado));
    // Asks for a regular file and not for mere existence, since in the second case a folder does
    // stand at that path.
    EXPECT_FALSE(fs::is_regular_file(entry));
    t::CloseForm(&f);
  }
}

TEST_P(CustomizationTest, DremvatCreatesTheCertificateTableOnce) {
  Run("insert into Customizacao (ExibirModulos) values ('Nativo QUINV')");
  t::ScriptedDialogs dialogs;
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // The control step: storing under another module name must not create the table, so its later
  // appearance is due to the change to Dremvat.
  t::Click(f.SpeedButton1);
  EXPECT_FALSE(HasTable("VendasCertQualidade"));
  f.ComboBox16->SetText("Dremvat");
  t::Click(f.SpeedButton1);
  EXPECT_TRUE(HasTable("VendasCertQualidade"));
  const auto colunas = Conn().GetColumnNames("VendasCertQualidade");
  EXPECT_EQ(colunas.size(), 27u);
  // Plain identifiers: the catalogue holds them in capitals, any spelling reads them.
  for (const char* c : {"SI", "MN", "LIMESC", "DUREZA", "NOTA"})
    EXPECT_NE(std::find(colunas.begin(), colunas.end(), c), colunas.end()) << c;
  // The condition is false for every row, so nothing is updated; the statement just has to
  // compile, which proves that the mixed-case names resolve.
  EXPECT_NO_THROW(Conn().ExecuteDirect("update VendasCertQualidade set Si = 'x', LimEsc = 'y' where 1 = 0"));
  // Reads Firebird's own catalogue, where names created without quotes stand in capitals; hence
  // the capitals in both literals. The prefix match counts the table's numbered indexes, two of
  // them.
  auto st = Conn().Prepare(
      "select count(*) from rdb$indices where rdb$relation_name = 'VENDASCERTQUALIDADE' and rdb$index_name starting "
      "with 'VENDASCERTQUALIDADE_IDX'");
  st->Execute();
  std::vector<db::Value> r;
  st->Fetch(r);
  EXPECT_EQ(r[0].ToInt64(), 2);
  // False means that the table was found and nothing was created, so the call can be repeated.
  EXPECT_FALSE(CriaVendasCertQualidade(Conn()));  // a second time changes nothing
}

// The hosting boxes take no more than their columns hold, so an over-long
// text is cut as it is typed and the row stores.
TEST_P(CustomizationTest, HostingBoxesTakeNoMoreThanTheirColumns) {
  Run("insert into Customizacao (SalvarHost) values ('Próprio')");
  t::ScriptedDialogs dialogs;
  TCustomizacaoForm1 f(nullptr);
  f.Show();
  t::Drain();
  // Each box is paired with its limit and gets five characters more, so 45 typed into the first
  // must leave 40.
  for (auto [box, width] : std::initializer_list<std::pair<TEdit*, size_t>>{{f.Edit1, 40}, {f.Edit3, 120}, {f.Edit4, 120}}) {
    t::Type(box, std::string(width + 5, 'x'));
    EXPECT_EQ(box->Text(), std::string(width, 'x')) << box->Name();
  }
  t::Click(f.SpeedButton1);
  // Counts error dialogs alone; other messages may appear without failing the test.
  EXPECT_TRUE(dialogs.Texts("error").empty());
  EXPECT_EQ(Row("trim(UsuarioHost), trim(Host), trim(DiretorioHost)"),
            (std::vector<std::string>{std::string(40, 'x'), std::string(120, 'x'), std::string(120, 'x')}));
  t::CloseForm(&f);
}

QUINVO_FB_TEST_SUITE(CustomizationTest);

}  // namespace
}  // namespace quinvo::system_tools
