// The local work file: created with its work tables when missing, migrated
// from older layouts at every connect, and left alone by a second connect.
#include <gtest/gtest.h>

#include <set>

#include "core/sqlite/md_sqlite.h"
#include "platform/base/component.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

std::vector<std::string> Cols(db::Connection& c, const char* t) { return c.GetColumnNames(t); }

class WorkDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override { paths::SetRoot(folder_.Path()); }
  void TearDown() override { paths::ResetRoot(); }
  // The message boxes the procedure showed.
  std::vector<std::string> Errors() const { return dialogs_.Texts(); }
  // An older file prepared before the module opens it.
  void Prepare(std::initializer_list<const char*> sql) {
    std::filesystem::create_directories(folder_.Path() / "TMP");
    db::SqliteConnection c;
    c.Database = TMD_SQLite::CaminhoPadrao();
    c.Connect();
    for (const char* s : sql) c.ExecuteDirect(s);
  }
  db::testing::TempFolder folder_{"quinvo-sqlite"};
  ui::testing::ScriptedDialogs dialogs_;
};

TEST_F(WorkDatabaseTest, AMissingFileGetsEveryWorkTableAndASecondConnectDoesNothing) {
  std::filesystem::create_directories(folder_.Path() / "TMP");
  TMD_SQLite md;
  EXPECT_EQ(md.Caminho(), (folder_.Path() / "TMP" / "QuinvArqTMP.db3").string());
  EXPECT_TRUE(std::filesystem::exists(md.Caminho()));
  std::set<std::string> tables;
  for (const auto& t : md.FDConnection1->GetTableNames()) tables.insert(t);
  for (const sqlite::WorkTableDef& t : sqlite::AllWorkTables()) {
    EXPECT_TRUE(tables.count(std::string(t.name))) << t.name;
    // Every column, those the migration adds included, in the layout's order.
    std::vector<std::string> want;
    for (const auto& c : t.columns)
      if (!c.added_by_migration) want.emplace_back(c.name);
    for (const auto& c : t.columns)
      if (c.added_by_migration) want.emplace_back(c.name);
    EXPECT_EQ(Cols(*md.FDConnection1, std::string(t.name).c_str()), want) << t.name;
  }
  auto copia = Cols(*md.FDConnection1, "VendasItensTMP_Copia");
  ASSERT_GE(copia.size(), 2u);
  EXPECT_EQ(copia[copia.size() - 2], "AliquotaFreteItem");
  EXPECT_EQ(copia.back(), "ValorFreteItem");
  EXPECT_TRUE(Errors().empty());

  md.Query1->SQL.Add("insert into VendasItensTMP (NumeroLanc, CodProduto) values (1, 'P1')");
  md.Query1->ExecSQL();
  md.FDConnection1->Disconnect();
  md.FDConnection1->Connect();
  EXPECT_EQ(md.UltimaAtualizacao().statements, 0);
  md.TbVendasItensTMP->Open();
  EXPECT_EQ(md.TbVendasItensTMP->RecordCount(), 1);
}

TEST_F(WorkDatabaseTest, OlderLayoutsAreMigrated) {
  Prepare({
      "create table VendasItensTMP (ID integer, NumeroLanc integer)",
      "insert into VendasItensTMP values (1, 1)",
      "create table PedCompras (CodEmpresa integer, Descricao CHAR(500))",
      "create table PosicaoVales (CodEmpresa Integer, ValorFalt Float)",
      "insert into PosicaoVales values (1, 12.5)",
      "create table VendasItensTMP_Copia (NumeroLanc Integer, CodAtividadeSN Char(8), AliqEfetivaIBSSN Float)",
      "create table VendasCompraGov (pRedutor Float)",
      "create table VendasItensVLCupom (NumeroLanc Integer, CodGrupo Char(16))",
      "create table MovimentoPorDia (Dia Integer)",
  });
  TMD_SQLite md;
  db::Connection& c = *md.FDConnection1;
  auto has = [&](const char* t, const char* col) {
    for (const auto& n : c.GetColumnNames(t))
      if (SameText(n, col)) return true;
    return false;
  };
  EXPECT_FALSE(has("VendasItensTMP", "ID"));
  EXPECT_TRUE(has("VendasItensTMP", "ItemDFeRef"));
  EXPECT_FALSE(has("VendasItensTMP_Copia", "CodAtividadeSN"));
  EXPECT_FALSE(has("VendasItensTMP_Copia", "AliqEfetivaIBSSN"));
  EXPECT_TRUE(has("VendasItensTMP_Copia", "ValorFreteItem"));
  EXPECT_TRUE(has("VendasCompraGov", "tpEnteGov"));
  EXPECT_TRUE(has("VendasItensVLCupom", "AliquotaICMSVenda"));
  EXPECT_TRUE(has("PedCompras", "IDProduto"));
  for (const auto& col : c.GetColumns("PedCompras"))
    if (SameText(col.name, "Descricao")) EXPECT_TRUE(SameText(col.declared_type, "VarChar(500)"));
  EXPECT_TRUE(has("PosicaoVales", "ValorFat"));
  md.Query1->SQL.Add("select ValorFat from PosicaoVales");
  md.Query1->Open();
  EXPECT_DOUBLE_EQ(md.Query1->Fields(0)->AsFloat(), 12.5);
  md.Query1->Close();
  for (const auto& t : c.GetTableNames()) EXPECT_FALSE(SameText(t, "MovimentoPorDia"));
  EXPECT_TRUE(Errors().empty());

  // An automatic reconnect changes nothing.
  c.Disconnect();
  c.Connect();
  EXPECT_EQ(md.UltimaAtualizacao().statements, 0);
  EXPECT_TRUE(md.UltimaAtualizacao().dropped.empty());
}

TEST_F(WorkDatabaseTest, AFileThatCannotBeOpenedIsAConnectionError) {
  // No TMP folder: the file cannot be created.
  try {
    TMD_SQLite md;
    FAIL() << "no error";
  } catch (const Exception& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.rfind("Erro de conexão com o banco de dados! " + TMD_SQLite::CaminhoPadrao() + " - ", 0), 0u)
        << msg;
  }
}

TEST_F(WorkDatabaseTest, AFailingStatementIsShownAndTheConnectionStaysOpen) {
  // A view in the way of a work table's index makes its creation fail.
  Prepare({"create table Base (x integer)", "create view ComissaoVend as select x from Base"});
  TMD_SQLite md;
  EXPECT_TRUE(md.FDConnection1->Connected());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ComissaoVend"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\n\n"), std::string::npos);
  // What ran before the failing statement is in the file, and nothing is
  // left pending on the connection.
  EXPECT_FALSE(md.FDConnection1->InTransaction());
  db::SqliteConnection outra;
  outra.Database = md.Caminho();
  outra.Connect();
  std::set<std::string> tabelas;
  for (const std::string& t : outra.GetTableNames()) tabelas.insert(t);
  EXPECT_TRUE(tabelas.count("AcumulaCFOP") && tabelas.count("Boletos"));
}

TEST_F(WorkDatabaseTest, AnOldPurchaseOrderLayoutThatCannotBeDroppedStopsAfterTheListsBeforeIt) {
  // A view stands where the old purchase-order items were: the drop of the
  // third step fails, after the report and list tables of the second exist.
  Prepare({"create table Base (Descricao CHAR(500))", "create view PedCompras as select Descricao from Base"});
  TMD_SQLite md;
  EXPECT_TRUE(md.FDConnection1->Connected());
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("DROP TABLE IF EXISTS PedCompras\n\n\n", 0), 0u) << errors[0];
  EXPECT_EQ(errors[0].substr(errors[0].size() - 2), "\n\n");
  std::set<std::string> tables;
  for (const auto& t : md.FDConnection1->GetTableNames()) tables.insert(t);
  for (const char* t : {"AcumulaCFOP", "NFRef", "Pagamentos"}) EXPECT_TRUE(tables.count(t)) << t;
  for (const char* t : {"PosicaoVales", "TotalProdutos", "VendasCompraGov", "VendasItensTMP"})
    EXPECT_FALSE(tables.count(t)) << t;
}

}  // namespace
}  // namespace quinvo
