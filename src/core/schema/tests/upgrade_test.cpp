// The upgrade procedure: company XML folders, the exclusive-access check
// before any change, the sequence of steps and the progress bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/schema/upgrade.h"
#include "platform/base/exception.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::schema {
namespace {

namespace fs = std::filesystem;
using db::testing::FbTest;

// Mostra, DefinePrincipal and TrazFrente are logged by name, while advances and closes are only
// counted, so the calls list stays at three entries per run.
struct FakeProgress : ProgressoAtualizacao {
  int shown = 0, closed = 0, max = 0, position = 0;
  std::vector<std::string> calls;  // the first calls, in order
  void Mostra() override {
    ++shown;
    calls.push_back("mostra");
  }
  void DefinePrincipal(int p, int m) override {
    position = p;
    max = m;
    calls.push_back("barra " + std::to_string(p) + "/" + std::to_string(m));
  }
  void TrazFrente() override { calls.push_back("frente"); }
  void AvancaPrincipal() override { ++position; }
  void Fecha() override { ++closed; }
};

class UpgradeTest : public FbTest {
 protected:
  // The step list belongs to the process, not to the fixture, so both removal steps are pointed at
  // lambdas that note their order here.
  void SetUp() override {
    FbTest::SetUp();
    // A skipped base setup ends here, before Conn() is used.
    if (IsSkipped()) return;
    model_.push_back({.name = "TabNova", .columns = {{"X", "Integer"}}});
    op_.contexto.conexao = &Conn();
    op_.contexto.progresso = &progress_;
    op_.contexto.processa_mensagens = [this] { ++pumps_; };
    op_.contexto.criacao.tabelas = &model_;
    op_.pasta_xml = (folder_.Path() / "XMLNFe").string() + "/";
    op_.verifica_acesso_exclusivo = [this] { ++checks_; };
    DefineEtapaAtualizacao(kEtapaTabelasObsoletas, [this](ContextoAtualizacao&) { order_.push_back("tabelas"); });
    DefineEtapaAtualizacao(kEtapaColunasObsoletas, [this](ContextoAtualizacao&) { order_.push_back("colunas"); });
  }
  void TearDown() override {
    // The lambdas capture this fixture. Left in the list, they would be called by a later test
    // after the fixture is gone.
    DefineEtapaAtualizacao(kEtapaTabelasObsoletas, nullptr);
    DefineEtapaAtualizacao(kEtapaColunasObsoletas, nullptr);
    FbTest::TearDown();
  }
  // The comparison is exact. Firebird stores unquoted names in capitals, so the tests ask for
  // TABNOVA although the model says TabNova.
  bool HasTable(const char* name) {
    for (const auto& t : Conn().GetTableNames())
      if (t == name) return true;
    return false;
  }
  db::testing::TempFolder folder_{"quinvo-upgrade"};
  TableList model_;
  OpcoesAtualizacao op_;
  FakeProgress progress_;
  int pumps_ = 0, checks_ = 0;
  std::vector<std::string> order_;
};

TEST_P(UpgradeTest, TidiesCompanyFoldersThenRunsTheSequence) {
  // Company 2 has no folder yet and must get one; company 1 has one with files in it to be sorted
  // out.
  Exec({"create table CadEmpresas (CodEmpresa integer)", "insert into CadEmpresas values (2)",
        "insert into CadEmpresas values (1)"});
  fs::path f1 = folder_.Path() / "XMLNFe" / "1_XML_PDF_NFe";
  fs::create_directories(f1);
  const std::string key = "35240811222333000181550010000001231000001234";
  // The first and last suffixes must survive the clean-up; the middle two are the auxiliary
  // messages that must go.
  for (const std::string& suffix : {"-nfe.xml", "-ped-rec.xml", "-env-lot.xml", "-can.xml"})
    std::ofstream(f1 / (key + suffix)) << "<x/>";

  AtualizaBancoDados(op_);

  EXPECT_TRUE(fs::is_directory(folder_.Path() / "XMLNFe" / "2_XML_PDF_NFe"));
  EXPECT_TRUE(fs::exists(f1 / (key + "-nfe.xml")));
  EXPECT_TRUE(fs::exists(f1 / (key + "-can.xml")));
  EXPECT_FALSE(fs::exists(f1 / (key + "-ped-rec.xml")));
  EXPECT_FALSE(fs::exists(f1 / (key + "-env-lot.xml")));
  EXPECT_EQ(checks_, 1);
  EXPECT_EQ(order_, (std::vector<std::string>{"tabelas", "colunas"}));
  EXPECT_TRUE(HasTable("TABNOVA"));
  EXPECT_GT(pumps_, 0);
  EXPECT_EQ(progress_.shown, 1);
  EXPECT_EQ(progress_.closed, 1);
  EXPECT_EQ(progress_.max, kMaximoProgresso);
  int advancing = 0;
  // Counted from the live list because another test may have appended a step. With just the three
  // built-in steps the bar ends at 1 + 3 = 4, the extra one being the advance after the access
  // check.
  for (const EtapaAtualizacao& e : EtapasAtualizacao()) advancing += e.avanca;
  EXPECT_EQ(progress_.position, 1 + advancing);
  // Shown, its bar set to 0 of 72, then to the front and repainted.
  EXPECT_EQ(progress_.calls, (std::vector<std::string>{"mostra", "barra 0/72", "frente"}));
}

// Runs the upgrade twice on one database. DefinePrincipal puts the position back to 0 at each
// start, so the two end positions can be compared directly.
TEST_P(UpgradeTest, AStepThatFinishesThePreviousOnesWorkLeavesTheBarAsItIs) {
  Exec({"create table CadEmpresas (CodEmpresa integer)"});
  AtualizaBancoDados(op_);
  const int advances = progress_.position;
  int ran = 0;
  AcrescentaEtapaAtualizacao("TesteSemAvanco", [&](ContextoAtualizacao&) { ++ran; }, false);
  AtualizaBancoDados(op_);
  // Steps can't be removed, only replaced. Null work drops the lambda that refers to the local
  // counter, and the false flag keeps the leftover entry from moving the bar in later tests.
  AcrescentaEtapaAtualizacao("TesteSemAvanco", nullptr, false);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(progress_.position, advances);
}

TEST_P(UpgradeTest, AnotherComputerStopsItBeforeAnyChange) {
  Exec({"create table CadEmpresas (CodEmpresa integer)"});
  // Stands in for a check that found another computer attached.
  op_.verifica_acesso_exclusivo = [] { Abort(); };
  EXPECT_THROW(AtualizaBancoDados(op_), EAbort);
  // No step ran, so the schema is untouched, yet the progress form was still closed.
  EXPECT_TRUE(order_.empty());
  EXPECT_FALSE(HasTable("TABNOVA"));
  EXPECT_EQ(progress_.closed, 1);
}

// CadEmpresas is not created here, so opening the company query throws before the access check or
// a step is reached.
TEST_P(UpgradeTest, ADatabaseWithoutCompaniesEndsAtTheCompanyQuery) {
  EXPECT_THROW(AtualizaBancoDados(op_), Exception);
  EXPECT_EQ(checks_, 0);
  EXPECT_FALSE(HasTable("TABNOVA"));
  EXPECT_EQ(progress_.closed, 1);
}

QUINVO_FB_TEST_SUITE(UpgradeTest);

}  // namespace
}  // namespace quinvo::schema
