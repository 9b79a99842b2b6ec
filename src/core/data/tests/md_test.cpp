// The main data module on a real embedded database: the first start writes
// the settings file, creates the database and its schema; a failed
// connection gives the connection message.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/data/md.h"
#include "core/settings/ini_file.h"
#include "platform/base/component.h"
#include "platform/db/generator.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

struct RootFolder {
  db::testing::TempFolder folder{"quinvo-md"};
  RootFolder() { paths::SetRoot(folder.Path()); }
  ~RootFolder() { paths::ResetRoot(); }
  const fs::path& Path() const { return folder.Path(); }
};

bool Has(const std::vector<std::string>& names, std::string_view n) {
  for (const auto& x : names)
    if (SameText(x, n)) return true;
  return false;
}

TEST(MainDataModule, FirstStartCreatesSettingsDatabaseAndSchema) {
  RootFolder root;
  TMD* md = new TMD(nullptr);
  std::unique_ptr<TMD> guard(md);
  EXPECT_EQ(MD, md);
  EXPECT_TRUE(md->ZConnection1->Connected());
  EXPECT_TRUE(md->ZConnection1->HostName.empty());  // embedded engine
  EXPECT_EQ(md->ZConnection1->Properties.Values("isc_dpb_dummy_packet_interval"), "60");
  EXPECT_EQ(md->ZConnection1->Properties.Values("isc_dpb_connect_timeout"), "10");

  fs::path ini = root.Path() / "ConnectionDefs_Quinvo.ini";
  ASSERT_TRUE(fs::exists(ini));
  TIniFile settings(ini);
  EXPECT_EQ(settings.ReadString("Zeos", "Database"), (root.Path() / "Dados" / "DADOS_Quinvo.FDB").string());
  EXPECT_EQ(settings.ReadString("Zeos", "Server"), "Localhost");
  EXPECT_EQ(settings.ReadString("Zeos", "Port"), "3050");
  EXPECT_EQ(settings.ReadString("Zeos", "Protocol"), "firebird");
  EXPECT_FALSE(settings.ValueExists("Zeos", "HostName"));
  EXPECT_TRUE(fs::exists(root.Path() / "Dados" / "DADOS_Quinvo.FDB"));

  // Every table of the model, the edition ones only for their companies.
  std::vector<std::string> tables = md->ZConnection1->GetTableNames();
  for (const schema::TableDef& t : schema::AllTables())
    EXPECT_EQ(Has(tables, t.name), t.edition.empty()) << t.name;

  // At the next start nothing is left to do.
  schema::ResultadoCriacao again = CriaTabelas();
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.created.empty());
  EXPECT_TRUE(again.changed.empty());

  // The insert handler previews the key without moving the generator.
  db::SetGeneratorValue(*md->ZConnection1, "gen_cadclientes_id", 41);
  md->ZQyCadClientes->Open();
  md->ZQyCadClientes->Append();
  EXPECT_EQ(CodClienteAtual, 42);
  md->ZQyCadClientes->Cancel();
  EXPECT_EQ(db::GeneratorValue(*md->ZConnection1, "gen_cadclientes_id"), 41);
  md->ZQyCadFuncionarios->Open();
  md->ZQyCadFuncionarios->Append();
  EXPECT_EQ(CodFuncionarioAtual, 1);
  md->ZQyCadFuncionarios->Cancel();
  guard.reset();
  EXPECT_EQ(MD, nullptr);
}

TEST(MainDataModule, UnreachableDatabaseGivesTheConnectionMessage) {
  RootFolder root;
  fs::path bad = root.Path() / "naobanco.fdb";
  std::ofstream(bad) << "isto nao e um banco de dados";
  TIniFile(root.Path() / "ConnectionDefs_Quinvo.ini").WriteString("Zeos", "Database", bad.string());
  try {
    TMD md(nullptr);
    FAIL() << "connected to a file that is no database";
  } catch (const EConexaoPrincipal& e) {
    std::string m = e.Message();
    EXPECT_EQ(m.rfind("Conexão ZEOS\r\rNo local indicado não encontra-se o banco de dados do Sistema QUINV.", 0), 0u)
        << m;
    EXPECT_NE(m.find("pelo telefone "), std::string::npos);
    EXPECT_GT(m.size(), MensagemConexaoZeos("").size());  // the engine's own text follows
  }
  EXPECT_EQ(MD, nullptr);
}

TEST(MainDataModule, ExistingDatabaseIsOpenedWithoutCreatingTheSchema) {
  RootFolder root;
  db::testing::FbTestDatabase db;
  db.Connection().ExecuteDirect("create table ATUALIZACAO (Atualizar char(1))");
  TIniFile(root.Path() / "ConnectionDefs_Quinvo.ini").WriteString("Zeos", "Database", db.DatabasePath());
  TMD md(nullptr);
  EXPECT_EQ(md.ZConnection1->GetTableNames(), std::vector<std::string>{"ATUALIZACAO"});
}

}  // namespace
}  // namespace quinvo
