#include <gtest/gtest.h>

#include "core/data/md.h"
#include "core/maintenance/exclusive_access.h"
#include "core/maintenance/maintenance_ui.h"
#include "core/settings/ini_file.h"
#include "core/system/machine.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

using db::testing::FbMode;
using db::testing::FbTest;

TEST(ExclusiveAccess, AnotherComputerIsAHostOtherThanThisNameInLowerCase) {
  struct Case {
    const char* host;
    const char* computer;
    bool other;
  } cases[] = {
      {"caixa1", "CAIXA1", false},  // this computer, its name in any case
      {"caixa1", "Caixa1", false},
      {"balcao", "caixa1", true},
      {"CAIXA1", "caixa1", true},  // the server's capitals count as another computer
      {"", "caixa1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EhOutroComputador(c.host, c.computer), c.other) << c.host << " / " << c.computer;
  EXPECT_EQ(MensagemAcessoExclusivo("balcao"),
            "A T E N Ç Ã O!\r\rNão será possível continuar. Existe(m) outro(s) PC(s) com o Sistema QUINV "
            "aberto.\r\rNome do PC em uso:\r\rbalcao");
}

// The check on a real database: the main data module attached to the test
// database, a second attachment standing for another program.
class ExclusiveAccessDb : public FbTest {
 protected:
  void SetUp() override {
    FbTest::SetUp();
    if (IsSkipped()) return;
    paths::SetRoot(root_.Path());
    Exec({"create table Atualizacao (Atualizar char(1))"});
    TIniFile ini(root_.Path() / "ConnectionDefs_Quinvo.ini");
    db::FbConnection probe;
    Db().Configure(probe);
    ini.WriteString("Zeos", "Database", probe.Database);
    if (!probe.HostName.empty()) {
      ini.WriteString("Zeos", "HostName", probe.HostName + "/" + std::to_string(probe.Port));
      ini.WriteString("Zeos", "User", probe.User);
      ini.WriteString("Zeos", "Password", probe.Password);
    }
    md_ = std::make_unique<TMD>(nullptr);
    InterfaceManutencao ui;
    ui.beep = [this] { ++beeps_; };
    ui.mensagem = [this](const std::string& m) { shown_.push_back(m); };
    ui.durante_inicio = [this] { return starting_; };
    ui.termina = [this] { ++terminated_; };
    DefineInterfaceManutencao(ui);
  }
  void TearDown() override {
    DefineInterfaceManutencao({});
    DefineNomeComputador("");
    md_.reset();
    paths::ResetRoot();
    FbTest::TearDown();
  }
  db::testing::TempFolder root_{"quinvo-excl"};
  std::unique_ptr<TMD> md_;
  std::vector<std::string> shown_;
  int beeps_ = 0, terminated_ = 0;
  bool starting_ = false;
};

TEST_P(ExclusiveAccessDb, RefusesWhileAnotherComputerIsAttached) {
  auto second = Db().Attach();  // another program of this computer
  EXPECT_NO_THROW(VerificaAcessoExclusivo());
  EXPECT_TRUE(shown_.empty());
  if (GetParam() == FbMode::Embedded) return;  // embedded attachments carry no remote host

  // Seen from a computer of another name, both attachments come from elsewhere.
  std::string real = NomeComputador();
  for (char& c : real) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // This computer's name in capitals is still this computer (its lower case is compared).
  std::string capitais = real;
  for (char& c : capitais) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  DefineNomeComputador(capitais);
  EXPECT_NO_THROW(VerificaAcessoExclusivo());
  EXPECT_TRUE(shown_.empty());
  DefineNomeComputador("outro-pc");
  EXPECT_THROW(VerificaAcessoExclusivo(), EAbort);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], MensagemAcessoExclusivo(real));
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(terminated_, 0);
  EXPECT_TRUE(md_->ZQuery1->SQL.Text().empty());

  starting_ = true;  // during the start the program ends after the message
  EXPECT_THROW(VerificaAcessoExclusivo(), EAbort);
  EXPECT_EQ(terminated_, 1);
}

QUINVO_FB_TEST_SUITE(ExclusiveAccessDb);

}  // namespace
}  // namespace quinvo
