// The table data modules on a real embedded database: every dataset with a
// fixed text opens on the data model, and the insert handlers preview the
// next key without drawing the generator.
#include <gtest/gtest.h>

#include <cctype>

#include "core/schema/create_tables.h"
#include "core/schema/table_def.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/component.h"
#include "platform/db/generator.h"

namespace quinvo {
namespace {

// Finds a definition by name, ignoring case. It throws on an unknown name, so the returned
// reference is always a real entry.
const schema::TableDef& Definicao(std::string_view tabela) {
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, tabela)) return t;
  throw Exception("sem definição: " + std::string(tabela));
}

// Goes through the components the module owns, in their order, and keeps those that are datasets.
// Other components are skipped by the failed cast.
std::vector<db::Dataset*> Datasets(TComponent& modulo) {
  std::vector<db::Dataset*> out;
  for (int i = 0; i < modulo.ComponentCount(); ++i)
    if (auto* ds = dynamic_cast<db::Dataset*>(modulo.Components(i))) out.push_back(ds);
  return out;
}

// Tables the modules carry components for that the creation step leaves to
// editions, to other steps or to older databases.
bool FicaForaDoModelo(const std::string& tabela) {
  for (const char* t : {"CadProdutosPesoPeca", "CadDepartamentos", "CadFabricantes",
                        "CadProdutosOPInc", "CadProdutosOPIncExtra", "VendasItensPVKG", "VendasXMLNFe",
                        "VendasXMLNFeCan", "VendasXMLNFeCCe"})
    if (SameText(t, tabela)) return true;
  return false;
}

// Names the table behind a dataset: directly for a table component, from the SQL text for a query.
// A dataset that is neither makes the reference cast throw std::bad_cast.
std::string TabelaDe(db::Dataset& ds) {
  if (auto* t = dynamic_cast<db::Table*>(&ds)) return t->TableName();
  std::string sql = dynamic_cast<db::Query&>(ds).SQL.Text();
  // Searching from the end skips any earlier "from " in the select list. The search is
  // case-sensitive, so it relies on the fixed texts using a lowercase keyword.
  size_t from = sql.rfind("from ");
  std::string tabela = from == std::string::npos ? "" : sql.substr(from + 5);
  while (!tabela.empty() && std::isspace(static_cast<unsigned char>(tabela.back()))) tabela.pop_back();
  // Cuts off what follows the name: "select * from Vendas order by Numero" leaves "Vendas order by
  // Numero" and then "Vendas".
  if (size_t sp = tabela.find(' '); sp != std::string::npos) tabela.resize(sp);
  return tabela;
}

// Asks the live connection, not the definitions, since the creation step may leave a defined table
// out.
bool Existe(tabledata::BancoTeste& banco, const std::string& tabela) {
  for (const std::string& t : banco.Conexao().GetTableNames())
    if (SameText(t, tabela)) return true;
  return false;
}

TEST(TableDataModules, EveryFixedDatasetOpensOnTheDataModel) {
  tabledata::BancoTeste banco;  // the whole data model
  ASSERT_NE(MD_Tb, nullptr);
  ASSERT_NE(MD_Tb_Cad, nullptr);
  ASSERT_NE(MD_Tb_Vend, nullptr);

  // A module and the number of datasets it must own.
  struct Caso {
    TComponent* modulo;
    size_t datasets;
  };
  // The totals have to be raised with each dataset added to a module; 51 and 42 are the numbers of
  // datasets created in the constructors of MD_Tb_Cad and MD_Tb_Vend.
  for (const Caso& c : {Caso{MD_Tb, 77}, Caso{MD_Tb_Cad, 51}, Caso{MD_Tb_Vend, 42}}) {
    std::vector<db::Dataset*> all = Datasets(*c.modulo);
    EXPECT_EQ(all.size(), c.datasets) << c.modulo->Name();
    for (db::Dataset* ds : all) {
      auto* sql = dynamic_cast<db::SqlDataset*>(ds);
      ASSERT_NE(sql, nullptr) << ds->Name();
      EXPECT_EQ(sql->GetConnection(), MD->ZConnection1) << ds->Name();
      bool fixo = false;
      if (auto* q = dynamic_cast<db::Query*>(ds)) fixo = !q->SQL.Text().empty();
      if (auto* t = dynamic_cast<db::Table*>(ds)) fixo = !t->TableName().empty();
      // A dataset without text or table name has nothing to open until its user fills it.
      if (!fixo) continue;
      // Being on the exception list is not enough to be skipped: if the table does exist here, the
      // dataset must open like the others.
      if (FicaForaDoModelo(TabelaDe(*ds)) && !Existe(banco, TabelaDe(*ds))) continue;
      EXPECT_NO_THROW(ds->Open()) << c.modulo->Name() << "." << ds->Name();
      ds->Close();
    }
  }

  // Sorted table components.
  EXPECT_EQ(MD_Tb_Cad->ZTbCadGrupos->IndexFieldNames(), "CODGRUPO");
  EXPECT_EQ(MD_Tb_Cad->ZTbCadVendedores->IndexFieldNames(), "VENDEDOR");
  EXPECT_EQ(MD_Tb_Cad->ZTbCadFornecedores->IndexFieldNames(), "NOME");
  // Filled by their users.
  EXPECT_TRUE(MD_Tb->ZTable1->TableName().empty());
  EXPECT_TRUE(MD_Tb->ZQuery3->SQL.Text().empty());
  EXPECT_TRUE(MD_Tb_Vend->ZQyGeral->SQL.Text().empty());
}

TEST(TableDataModules, VersionListsCarryTheirDisplayText) {
  tabledata::BancoTeste banco({"VersaoTabelaClassTrib", "VersaoTabelaCredPres"});
  // The version is stored with trailing blanks, and the display text below expects them trimmed.
  // The higher version has the lower ID, so ordering by ID would fail the test.
  banco.Executa("insert into VersaoTabelaClassTrib (ID, Versao, NomeTabela, DataCriacao, TabVigente) "
                "values (1, '2025.2  ', 'cClassTrib.txt', '2025-03-15 10:20:00', 'S')");
  // The null flag matters because joining null to a string in SQL gives null; the row must still
  // show its version and date, with nothing after "Vigente: ".
  banco.Executa("insert into VersaoTabelaClassTrib (ID, Versao, NomeTabela, DataCriacao, TabVigente) "
                "values (2, '2025.1', 'cClassTrib.txt', '2025-01-07 08:00:00', null)");
  banco.Executa("insert into VersaoTabelaCredPres (ID, Versao, NomeTabela, DataCriacao, TabVigente) "
                "values (1, 'v3', 'credpres.txt', '2026-12-01 00:00:00', 'N')");

  db::Query* q = MD_Tb->ZQyVersaoTabelaClassTrib;
  q->Open();
  ASSERT_EQ(q->RecordCount(), 2);
  EXPECT_EQ(q->FieldByName("VERSAOEXIBICAO")->AsString(), "2025.1 | 07/01/2025 | Vigente: ");
  EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 2);  // ordered by version
  q->Next();
  EXPECT_EQ(q->FieldByName("VERSAOEXIBICAO")->AsString(), "2025.2 | 15/03/2025 | Vigente: S");
  for (const char* f : {"ID", "VERSAO", "NOMETABELA", "DATACRIACAO", "TABVIGENTE"}) EXPECT_NE(q->FindField(f), nullptr);
  q->Close();

  db::Query* c = MD_Tb->ZQyVersaoTabelaCredPresumido;
  c->Open();
  ASSERT_EQ(c->RecordCount(), 1);
  EXPECT_EQ(c->FieldByName("VERSAOEXIBICAO")->AsString(), "v3 | 01/12/2026 | Vigente: N");
  c->Close();
}

TEST(TableDataModules, InsertHandlersPreviewTheKeyWithoutDrawingTheGenerator) {
  tabledata::BancoTeste banco({"CadClientes", "CadFornecedores", "CadProdutos", "CadTransportadora", "Vendas",
                             "ContaCorrente", "MovEstoque", "NFEntradas"});
  // Each handler gets its own start value, 1000, 1100 and so on, so a number left from the
  // previous round cannot match.
  int64_t inicio = 1000;
  for (const PreviaChaveDef& p : PreviasChave()) {
    SCOPED_TRACE(std::string(p.modulo) + "." + std::string(p.dataset));
    // The generator named is the one the table's key trigger draws from.
    EXPECT_TRUE(SameText(schema::GeneratorOf(Definicao(p.tabela)), p.gerador));

    TComponent* modulo = db::TDataModule::All().front();
    for (db::TDataModule* m : db::TDataModule::All())
      if (m->Name() == p.modulo.substr(1)) modulo = m;  // "TMD_Tb" -> "MD_Tb"
    auto* ds = dynamic_cast<db::Dataset*>(modulo->FindComponent(p.dataset));
    ASSERT_NE(ds, nullptr);

    // With the generator at a known value and the globals at -1, a correct number afterwards can
    // only come from the handler.
    db::SetGeneratorValue(banco.Conexao(), p.gerador, inicio);
    *p.global = -1;
    if (p.outro_global) *p.outro_global = -1;
    ds->Open();
    ds->Append();
    EXPECT_EQ(*p.global, inicio + 1);
    if (p.outro_global) {
      EXPECT_EQ(*p.outro_global, inicio + 1);
    }
    ds->Cancel();
    // Neither starting the insert nor cancelling it may use up a number.
    EXPECT_EQ(db::GeneratorValue(banco.Conexao(), p.gerador), inicio);
    // Insert (not only Append) runs the handler too.
    *p.global = -1;
    ds->Insert();
    EXPECT_EQ(*p.global, inicio + 1);
    ds->Cancel();
    ds->Close();
    EXPECT_EQ(db::GeneratorValue(banco.Conexao(), p.gerador), inicio);
    inicio += 100;
  }
  // Both globals were written by the same handler in the loop, so they still agree at the end.
  EXPECT_EQ(NumLancamentoPrevisto, IDContaCorrenteAtual);
}

TEST(TableDataModules, PostedSaleTakesThePreviewedNumber) {
  tabledata::BancoTeste banco({"Vendas"});
  db::SetGeneratorValue(banco.Conexao(), "gen_vendas_id", 1000);
  db::Query* v = MD_Tb_Vend->ZQyVendas;
  v->Open();
  v->Append();
  EXPECT_EQ(NumeroVendaAtual, 1001);
  EXPECT_EQ(db::GeneratorValue(banco.Conexao(), "gen_vendas_id"), 1000);
  // Posting is the moment the number is really drawn: the generator goes from 1000 to 1001, the
  // number previewed.
  v->Post();
  EXPECT_EQ(db::GeneratorValue(banco.Conexao(), "gen_vendas_id"), 1001);
  EXPECT_EQ(v->FieldByName(schema::KeyColumnOf(Definicao("Vendas")))->AsInteger(), 1001);

  // The preview is only a preview: another insert meanwhile moves it on.
  v->Append();
  EXPECT_EQ(NumeroVendaAtual, 1002);
  // This insert draws 1002 from the generator, so the row waiting in the dataset is stored as 1003
  // although its preview said 1002.
  banco.Executa("insert into Vendas (Nome) values ('OUTRA ESTAÇÃO')");
  v->Post();
  EXPECT_EQ(v->FieldByName(schema::KeyColumnOf(Definicao("Vendas")))->AsInteger(), 1003);
  v->Close();
}

TEST(TableDataModules, ModulesAreCreatedOnceInOrder) {
  tabledata::BancoTeste banco({"CadEmpresas"});
  TMD_Tb* antes = MD_Tb;
  CriaModulosTabelas(nullptr);  // all three exist: nothing new
  EXPECT_EQ(MD_Tb, antes);
  const auto& todos = db::TDataModule::All();
  // The list holds the main data module as well as the three table modules, hence at least four.
  ASSERT_GE(todos.size(), 4u);
  // Modules are listed in order of creation, so the last three entries show the order in which
  // they were built.
  EXPECT_EQ(todos[todos.size() - 3]->Name(), "MD_Tb");
  EXPECT_EQ(todos[todos.size() - 2]->Name(), "MD_Tb_Cad");
  EXPECT_EQ(todos[todos.size() - 1]->Name(), "MD_Tb_Vend");
}

TEST(TableDataModules, GlobalsFollowTheModulesLife) {
  {
    // The inner block ends the object's life before the checks that follow.
    tabledata::BancoTeste banco({"CadEmpresas"});
    EXPECT_NE(MD_Tb, nullptr);
  }
  // A global left set here would also make the next BancoTeste refuse to start.
  EXPECT_EQ(MD, nullptr);
  EXPECT_EQ(MD_Tb, nullptr);
  EXPECT_EQ(MD_Tb_Cad, nullptr);
  EXPECT_EQ(MD_Tb_Vend, nullptr);
}

}  // namespace
}  // namespace quinvo
