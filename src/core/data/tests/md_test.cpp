// The main data module on a real embedded database: the first start writes
// the settings file, creates the database and its schema; a failed
// connection gives the connection message.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "core/data/md.h"
#include "core/settings/ini_file.h"
#include "platform/base/component.h"
#include "platform/db/generator.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"

namespace quinvo {
namespace {

namespace fs = std::filesystem;

// Every test here declares this before the TMD, so the module is destroyed while the root still
// points at the temporary folder, and only then is the root reset.
struct RootFolder {
  db::testing::TempFolder folder{"quinvo-md"};
  RootFolder() { paths::SetRoot(folder.Path()); }
  ~RootFolder() { paths::ResetRoot(); }
  const fs::path& Path() const { return folder.Path(); }
};

// Firebird stores unquoted names in upper case, so a model name such as CadClientes has to be
// matched without regard to case.
bool Has(const std::vector<std::string>& names, std::string_view n) {
  for (const auto& x : names)
    if (SameText(x, n)) return true;
  return false;
}

TEST(MainDataModule, FirstStartCreatesSettingsDatabaseAndSchema) {
  RootFolder root;
  TMD* md = new TMD(nullptr);
  // Owns the module from here on: a failing ASSERT returns from the test at once, and the database
  // must still be closed before the folder goes.
  std::unique_ptr<TMD> guard(md);
  EXPECT_EQ(MD, md);
  EXPECT_TRUE(md->ZConnection1->Connected());
  EXPECT_TRUE(md->ZConnection1->HostName.empty());  // embedded engine
  EXPECT_EQ(md->ZConnection1->Properties.Values("isc_dpb_dummy_packet_interval"), "60");
  EXPECT_EQ(md->ZConnection1->Properties.Values("isc_dpb_connect_timeout"), "10");

  fs::path ini = root.Path() / "ConnectionDefs_Quinvo.ini";
  // Fatal on purpose, as the settings read below mean nothing without the file.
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
  // Compares two truths, so it fails both for a common table that is missing and for an edition
  // table that was created.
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
  // The generator stands at 41, so the preview shows 41 + 1 = 42; after the Cancel it must still
  // read 41, or an abandoned record would use up a key.
  EXPECT_EQ(CodClienteAtual, 42);
  md->ZQyCadClientes->Cancel();
  EXPECT_EQ(db::GeneratorValue(*md->ZConnection1, "gen_cadclientes_id"), 41);
  md->ZQyCadFuncionarios->Open();
  md->ZQyCadFuncionarios->Append();
  // No value was set for this generator: a new one starts at 0, so the preview is 1.
  EXPECT_EQ(CodFuncionarioAtual, 1);
  md->ZQyCadFuncionarios->Cancel();
  // Destroyed by hand instead of at the end of the scope, so that the clearing of the global MD
  // can be checked.
  guard.reset();
  EXPECT_EQ(MD, nullptr);
}

// The reference folder of a test, put back afterwards.
struct ReferenceFolder {
  db::testing::TempFolder folder{"quinvo-dados"};
  // Empty when the variable was not set at all, which differs from a variable set to an empty
  // text; the destructor unsets it in the first case and restores it in the second.
  std::optional<std::string> before;
  ReferenceFolder() {
    if (const char* b = std::getenv("QUINVO_DATA")) before = b;
    // Must run before a TMD is constructed, since a new database takes its lists from this folder
    // during construction.
    setenv("QUINVO_DATA", folder.Path().c_str(), 1);
  }
  ~ReferenceFolder() {
    if (before) setenv("QUINVO_DATA", before->c_str(), 1);
    else unsetenv("QUINVO_DATA");
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before the next step reads it.
  void Write(const char* name, const std::string& text) const { std::ofstream(folder.Path() / name) << text; }
};

// Turns each row into one text, columns joined by "|" and null shown as "-", so a whole result
// compares with a plain list: a code with a null rate reads "73181500|-".
std::vector<std::string> Rows(db::Connection& c, const std::string& sql) {
  std::vector<std::string> out;
  auto st = c.Prepare(sql);
  st->Execute();
  std::vector<db::Value> l;
  while (st->Fetch(l)) {
    std::string row;
    for (const db::Value& v : l) row += (row.empty() ? "" : "|") + (v.IsNull() ? std::string("-") : v.ToText());
    out.push_back(row);
  }
  return out;
}

TEST(MainDataModule, ANewDatabaseHasTheListsOfASaleFromTheReferenceTables) {
  ReferenceFolder dados;
  // Ten characters more than the 120 expected of the stored description below, to show that a long
  // text is cut instead of failing the insert.
  const std::string longa(130, 'x');
  dados.Write("cfop.tsv", "cfop\tdescricao\tentrada_saida\n1102\tCompra para comercialização\tE\n"
                          "3102\tCompra do exterior\tE\n5102\tVenda de mercadoria adquirida\tS\n6102\t" +
                              longa + "\tS\n");
  // The same code comes twice, plain and with an "ex" number; a single row for it is expected.
  dados.Write("ncm.tsv", "ncm\tex\tdescricao\n73181500\t\tParafusos\n73181500\t01\tParafusos, ex 01\n"
                         "84713012\t\tMáquinas\n");
  // One line with two codes in its last column must become two rows, one for each code.
  dados.Write("cest.tsv", "cest\tsegmento\titem\tdescricao\tncms\n1000100\t10\t1.0\tArtefatos\t73181500,7326\n");
  // No cst.tsv: that list stays empty and the others are filled.
  RootFolder root;
  {
    // The inner block destroys the first module before a second one opens the same database, as a
    // restart of the program would.
    TMD md(nullptr);
    db::Connection& c = *md.ZConnection1;
    // The code gains a dot (1102 becomes 1.102) and the operation type follows from its first
    // digit: 1 gives E, 3 gives EX, 5 gives SDE and 6 gives SFE. CHAR_LENGTH counts characters,
    // not bytes, so "Compra para comercialização" is 27 even with its two accented letters.
    EXPECT_EQ(Rows(c, "SELECT TRIM(CodFiscalOP), TRIM(TipoOperacao), CHAR_LENGTH(TRIM(NatOperacao)) FROM NatOperacao "
                      "ORDER BY CodFiscalOP"),
              (std::vector<std::string>{"1.102|E|27", "3.102|EX|18", "5.102|SDE|29", "6.102|SFE|120"}));
    EXPECT_EQ(Rows(c, "SELECT TRIM(NCM), AliquotaIPI FROM TabelaTIPI ORDER BY NCM"),
              (std::vector<std::string>{"73181500|-", "84713012|-"}));
    EXPECT_EQ(Rows(c, "SELECT TRIM(NCM), TRIM(CEST), TRIM(Descricao), Relevante FROM TabelaCEST ORDER BY NCM"),
              (std::vector<std::string>{"73181500|1000100|Artefatos|N", "7326|1000100|Artefatos|N"}));
    EXPECT_TRUE(Rows(c, "SELECT CodSitTrib FROM CadSitTributaria").empty());
    // What the firm removes stays removed at the next start.
    c.ExecuteDirect("DELETE FROM NatOperacao WHERE CodFiscalOP = '3.102'");
  }
  // Written only now, when the database already exists, so that a second filling would show up as
  // rows in CadSitTributaria.
  dados.Write("cst.tsv", "grupo\tcst\tdescricao\nicms\t00\tTributada\nicms\t60\tCobrado por ST\n"
                         "icmssn\t101\tCom crédito\nipi\t50\tSaída tributada\n");
  TMD md(nullptr);
  // Four rows less the deleted one: a 4 here would mean that the start had put 3.102 back.
  EXPECT_EQ(Rows(*md.ZConnection1, "SELECT COUNT(*) FROM NatOperacao"), std::vector<std::string>{"3"});
  // An existing database is not filled: the tax situations stay as they were.
  EXPECT_TRUE(Rows(*md.ZConnection1, "SELECT CodSitTrib FROM CadSitTributaria").empty());
}

TEST(MainDataModule, TheTaxSituationsOfANewDatabaseAreTheCSTOfNationalGoodsAndTheCSOSN) {
  ReferenceFolder dados;
  // Rows of "icms" get a leading 0 (00 becomes 000, 60 becomes 060), those of "icmssn" keep their
  // three digits, and the ipi and pis rows must not appear.
  dados.Write("cst.tsv", "grupo\tcst\tdescricao\nicms\t00\tTributada\nicms\t60\tCobrado por ST\n"
                         "icmssn\t101\tCom crédito\nicmssn\t900\tOutros\nipi\t50\tSaída tributada\n"
                         "pis\t01\tBásica\n");
  RootFolder root;
  TMD md(nullptr);
  EXPECT_EQ(Rows(*md.ZConnection1, "SELECT TRIM(CodSitTrib) FROM CadSitTributaria ORDER BY CodSitTrib"),
            (std::vector<std::string>{"000", "060", "101", "900"}));
  EXPECT_TRUE(Rows(*md.ZConnection1, "SELECT NCM FROM TabelaTIPI").empty());
}

TEST(MainDataModule, UnreachableDatabaseGivesTheConnectionMessage) {
  RootFolder root;
  fs::path bad = root.Path() / "naobanco.fdb";
  std::ofstream(bad) << "isto nao e um banco de dados";
  // Stored before the module exists: the start must use the path it finds in the settings and not
  // replace it with the default one.
  TIniFile(root.Path() / "ConnectionDefs_Quinvo.ini").WriteString("Zeos", "Database", bad.string());
  try {
    TMD md(nullptr);
    // Reached only when the constructor does not throw.
    FAIL() << "connected to a file that is no database";
  } catch (const EConexaoPrincipal& e) {
    std::string m = e.Message();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(m.rfind("Conexão ZEOS\r\rNo local indicado não encontra-se o banco de dados do Sistema QUINV.", 0), 0u)
        << m;
    EXPECT_NE(m.find("pelo telefone "), std::string::npos);
    EXPECT_GT(m.size(), MensagemConexaoZeos("").size());  // the engine's own text follows
  }
  // A constructor that throws never gets its destructor run, so the global must not be left
  // pointing at the dead object.
  EXPECT_EQ(MD, nullptr);
}

TEST(MainDataModule, ExistingDatabaseIsOpenedWithoutCreatingTheSchema) {
  RootFolder root;
  db::testing::FbTestDatabase db;
  // A single table marks the database as existing; the exact list compared below would betray any
  // table added by the start.
  db.Connection().ExecuteDirect("create table ATUALIZACAO (Atualizar char(1))");
  TIniFile(root.Path() / "ConnectionDefs_Quinvo.ini").WriteString("Zeos", "Database", db.DatabasePath());
  TMD md(nullptr);
  EXPECT_EQ(md.ZConnection1->GetTableNames(), std::vector<std::string>{"ATUALIZACAO"});
}

}  // namespace
}  // namespace quinvo
