// The creation step on real databases: what a missing table gets, what the
// checks of existing tables change, and that a second run changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/schema/create_tables.h"
#include "platform/base/component.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::schema {
namespace {

using db::testing::FbTest;

std::set<std::string> Names(db::Connection& c, const std::string& sql) {
  db::Query q(nullptr);
  q.SetConnection(&c);
  q.SQL.Add(sql);
  q.Open();
  std::set<std::string> out;
  for (; !q.Eof(); q.Next()) out.insert(q.Fields(0)->AsString());
  return out;
}

std::set<std::string> Generators(db::Connection& c) {
  return Names(c, "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
}
std::set<std::string> Triggers(db::Connection& c) {
  return Names(c, "select trim(rdb$trigger_name) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0");
}
std::set<std::string> Indexes(db::Connection& c) {
  return Names(c,
               "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 "
               "and rdb$index_name not starting with 'RDB$'");
}

bool HasColumn(db::Connection& c, const char* table, const char* column) {
  c.ClearMetadataCache();
  for (const auto& n : c.GetColumnNames(table))
    if (SameText(n, column)) return true;
  return false;
}

const TableDef& ModelTable(std::string_view name) {
  for (const TableDef& t : AllTables())
    if (SameText(t.name, name)) return t;
  throw std::runtime_error("table not in the model: " + std::string(name));
}

// A small model with each key arrangement.
TableList SmallModel() {
  TableList t;
  t.push_back({.name = "CadTeste",
               .columns = {{"CodTeste", "Integer"}, {"Nome", "Char(40)"}},
               .trigger_column = "CodTeste",
               .indexes = {{"CadTeste_IDX1", "CodTeste"}, {"CadTeste_IDX2", "Nome"}}});
  t.push_back({.name = "TabDeclarada", .columns = {{"ID", "Integer primary key"}, {"Texto", "Varchar(20)"}},
               .pk = "ID"});
  t.push_back({.name = "TabSurrogada", .columns = {{"Texto", "Char(10)"}}});
  t.push_back({.name = "CadEmpresasCNAESecundarioLongo", .columns = {{"CNAE", "Char(24)"}}});
  t.push_back({.name = "CadMarketPlace",
               .columns = {{"MarketPlace", "Char(40)"}},
               .initial_rows = {"Insert Into CadMarketPlace (MarketPlace) Values ('MERCADO LIVRE')",
                                "Insert Into CadMarketPlace (MarketPlace) Values ('SHOPEE')"}});
  t.push_back({.name = "TabEdicao", .columns = {{"X", "Integer"}}, .edition = "PedidoWeb"});
  return t;
}

class CreateTablesTest : public FbTest {};

TEST_P(CreateTablesTest, MissingTablesGetTheirObjectsAndASecondRunDoesNothing) {
  TableList model = SmallModel();
  OpcoesCriacao op;
  op.tabelas = &model;
  int reconnects = 0;
  op.reconecta = [&] {
    ++reconnects;
    Conn().Disconnect();
    Conn().Connect();
  };
  ResultadoCriacao first = CriaTabelas(Conn(), op);
  EXPECT_EQ(first.created, (std::vector<std::string>{"CadTeste", "TabDeclarada", "TabSurrogada",
                                                      "CadEmpresasCNAESecundarioLongo", "CadMarketPlace"}));
  EXPECT_EQ(reconnects, 1);  // after the marketplace trigger

  auto tables = Conn().GetTableNames();
  EXPECT_EQ(std::count(tables.begin(), tables.end(), "TABEDICAO"), 0);  // edition off
  std::set<std::string> gens = Generators(Conn());
  for (const char* g : {"GEN_CADTESTE_ID", "GEN_CADTESTE_PK", "GEN_TABDECLARADA_ID", "GEN_TABSURROGADA_ID",
                        "GEN_CADMARKETPLACE_ID"})
    EXPECT_TRUE(gens.count(g)) << g;
  for (const std::string& g : gens) EXPECT_LE(g.size(), 31u) << g;
  std::set<std::string> trigs = Triggers(Conn());
  for (const char* tr : {"CADTESTE_BI", "CADTESTE_BIPK", "TABDECLARADA_BI", "TABSURROGADA_BI", "CADMARKETPLACE_BI"})
    EXPECT_TRUE(trigs.count(tr)) << tr;
  std::set<std::string> idx = Indexes(Conn());
  EXPECT_TRUE(idx.count("CADTESTE_IDX1") && idx.count("CADTESTE_IDX2"));
  EXPECT_EQ(Conn().PrimaryKey("CadTeste"), std::vector<std::string>{"IDPK"});
  EXPECT_EQ(Conn().PrimaryKey("TabDeclarada"), std::vector<std::string>{"ID"});

  // The triggers fill the keys from the generators.
  Exec({"insert into CadTeste (Nome) values ('a')", "insert into CadTeste (Nome) values ('b')",
        "insert into TabDeclarada (Texto) values ('x')", "insert into TabSurrogada (Texto) values ('y')"});
  EXPECT_EQ(Names(Conn(), "select CodTeste || '/' || IDPK from CadTeste"), (std::set<std::string>{"1/1", "2/2"}));
  EXPECT_EQ(Names(Conn(), "select ID from TabDeclarada"), std::set<std::string>{"1"});
  EXPECT_EQ(Names(Conn(), "select IDPK from TabSurrogada"), std::set<std::string>{"1"});
  EXPECT_EQ(Names(Conn(), "select trim(MarketPlace) || '#' || IDPK from CadMarketPlace"),
            (std::set<std::string>{"MERCADO LIVRE#1", "SHOPEE#2"}));

  ResultadoCriacao second = CriaTabelas(Conn(), op);
  EXPECT_EQ(second.statements, 0);
  EXPECT_TRUE(second.created.empty());
  EXPECT_EQ(Names(Conn(), "select count(*) from CadMarketPlace"), std::set<std::string>{"2"});

  // With the edition on, only its table is added.
  op.tabelas_pedido_web = true;
  EXPECT_EQ(CriaTabelas(Conn(), op).created, std::vector<std::string>{"TabEdicao"});
}

TEST_P(CreateTablesTest, ExistingTablesGetMissingColumnsAndLoseObsoleteOnes) {
  Exec({
      // Older layouts; a name in upper case counts as the model's table.
      "create table PEDIDOSML (IDPK integer not null primary key, NumPedido char(20))",
      "create table ConfigBoletos (IDPK integer not null primary key, CodEmpresa integer)",
      "insert into ConfigBoletos (IDPK, CodEmpresa) values (1, 1)",
      "insert into ConfigBoletos (IDPK, CodEmpresa) values (2, 1)",
      "create table VendasItensTransfCred (ID integer not null primary key, IDPK integer, vIBS float)",
      "create table TABELACSTIBSCBS (ID integer not null primary key, ind_RedutorBC char(1), IDPK integer)",
  });
  TableList model;
  for (const char* n : {"PedidosML", "ConfigBoletos", "VendasItensTransfCred", "TabelaCSTIBSCBS"})
    model.push_back(ModelTable(n));
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_TRUE(r.created.empty());

  EXPECT_TRUE(HasColumn(Conn(), "PedidosML", "Etapa"));
  EXPECT_TRUE(HasColumn(Conn(), "PedidosML", "Email"));
  EXPECT_TRUE(HasColumn(Conn(), "ConfigBoletos", "UsarAPIWS"));
  EXPECT_EQ(Names(Conn(), "select IDPK || ':' || UsarAPIWS from ConfigBoletos"),
            (std::set<std::string>{"1:N", "2:N"}));
  EXPECT_FALSE(HasColumn(Conn(), "VendasItensTransfCred", "IDPK"));
  EXPECT_TRUE(HasColumn(Conn(), "VendasItensTransfCred", "vIBS"));
  EXPECT_FALSE(HasColumn(Conn(), "TabelaCSTIBSCBS", "IDPK"));
  EXPECT_TRUE(HasColumn(Conn(), "TabelaCSTIBSCBS", "ind_gAjusteCompet"));
  EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), "TabelaCSTIBSCBS.ind_RedutorBC"), 0);

  // A later row keeps its own value: the fill runs only when the column is new.
  Exec({"update ConfigBoletos set UsarAPIWS = 'S' where IDPK = 2"});
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
  EXPECT_EQ(Names(Conn(), "select IDPK || ':' || UsarAPIWS from ConfigBoletos"),
            (std::set<std::string>{"1:N", "2:S"}));
}

TEST_P(CreateTablesTest, AShortTextColumnOfAnOlderLayoutIsWidenedKeepingItsValues) {
  Exec({
      "create table ManifestoCarga (NumManifesto integer, CodEmpresa integer, NumeroMDFe integer, "
      "NumeroNFe char(54), ChaveAcesso char(54), Protocolo char(24), DataEmissao timestamp, "
      "DataEncerramento date, DataCancelamento date, Status char(2))",
      "create index ManifestoCarga_IDX4 on ManifestoCarga (NumeroNFe)",
      "insert into ManifestoCarga (NumManifesto, NumeroNFe) values (1, '123|4567')",
  });
  TableList model{ModelTable("ManifestoCarga")};
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), "ManifestoCarga.NumeroNFe"), 1);
  const std::string longa(300, '9');
  const std::string insere = "insert into ManifestoCarga (NumManifesto, NumeroNFe) values (2, '" + longa + "')";
  Exec({insere.c_str()});
  EXPECT_EQ(Names(Conn(), "select trim(NumeroNFe) from ManifestoCarga"), (std::set<std::string>{"123|4567", longa}));
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
}

TEST(CreateTablesStatements, TriggerAndTableText) {
  const TableDef& t = ModelTable("CadClientes");
  EXPECT_EQ(CreateTriggerStatement(TriggerOf(t), t.name, KeyColumnOf(t), GeneratorOf(t), 0),
            (Statement{"Create Trigger CadClientes_bi for CadClientes", "active before insert position 0", "as",
                       "begin", "  if (new.codcliente is null) then",
                       "    new.codcliente = gen_id(gen_cadclientes_id,1);", "end"}));
  Statement create = CreateTableStatement(ModelTable("Atualizacao"));
  EXPECT_EQ(create, (Statement{"Create Table Atualizacao (", "  Atualizar Char(1),", "  Pacote Integer,",
                               "  DataBackupAuto Date,",
                               "  IDPK Integer Not Null Constraint PK_ATUALIZACAO Primary Key", ")"}));
  // Every name the step chooses fits the identifier limit and is unique.
  std::set<std::string> names;
  for (const TableDef& m : AllTables()) {
    for (std::string n : {GeneratorOf(m), TriggerOf(m), SurrogateGeneratorOf(m), SurrogateTriggerOf(m)}) {
      if (n.empty()) continue;
      EXPECT_LE(n.size(), 31u) << n;
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_TRUE(names.insert(n).second) << n;
    }
  }
  // Every column the checks add is in its table's entry.
  for (const ColumnCheck& c : ExistingTableChecks()) {
    const TableDef& m = ModelTable(c.table);
    for (std::string_view col : c.widen) {
      bool found = false;
      for (const ColumnDef& d : m.columns) found = found || SameText(d.name, col);
      EXPECT_TRUE(found) << c.table << "." << col;
    }
    for (std::string_view col : c.add) {
      bool found = false;
      for (const ColumnDef& d : m.columns) found = found || SameText(d.name, col);
      EXPECT_TRUE(found) << c.table << "." << col;
    }
  }
}

TEST_P(CreateTablesTest, AGeneratorOrTriggerLeftWithoutItsTableDoesNotStopTheCreation) {
  // A dropped table leaves its generator; a stopped run may leave a trigger's
  // generator too. The creation goes on and the new table gets its trigger.
  TableList model;
  model.push_back({.name = "TabSurrogada", .columns = {{"Texto", "Char(10)"}}});
  Exec({"create generator gen_tabsurrogada_id", "set generator gen_tabsurrogada_id to 41"});
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_EQ(r.created, std::vector<std::string>{"TabSurrogada"});
  EXPECT_TRUE(Triggers(Conn()).count("TABSURROGADA_BI"));
  Exec({"insert into TabSurrogada (Texto) values ('y')"});
  EXPECT_EQ(Names(Conn(), "select IDPK from TabSurrogada"), std::set<std::string>{"42"});
}

TEST_P(CreateTablesTest, AnEditionsTablesAreMadeOnlyForItAndEachLostObjectComesBack) {
  OpcoesCriacao op;
  op.tabelas = &EditionTablesOf("Obrelta");
  // Without the edition named, nothing of it is made.
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);

  op.edicao = "Obrelta";
  ResultadoCriacao first = CriaTabelas(Conn(), op);
  EXPECT_EQ(first.created, (std::vector<std::string>{"LancRefeicoes", "LancCombustiveis", "LancTelefones",
                                                      "LancManutVeic", "LancDespesas", "CadVeiculos",
                                                      "LancContratos", "LancDetContratos"}));
  std::set<std::string> trigs = Triggers(Conn());
  for (const char* tr : {"LANCREFEICOES_BI", "LANCREFEICOES_BIPK", "LANCDESPESAS_BI", "CADVEICULOS_BI",
                         "LANCCONTRATOS_BI", "LANCDETCONTRATOS_BI"})
    EXPECT_TRUE(trigs.count(tr)) << tr;
  std::set<std::string> idx = Indexes(Conn());
  for (const char* i : {"LANCREFEICOES_IDX2", "LANCCOMBUSTIVEIS_IDX3", "LANCCONTRATOS_IDX7", "LANCDETCONTRATOS_IDX6"})
    EXPECT_TRUE(idx.count(i)) << i;
  // The trigger numbers the entry; the surrogate key has its own.
  Exec({"insert into LancRefeicoes (Funcionario, Valor) values ('ANA', 10)",
        "insert into LancRefeicoes (Funcionario, Valor) values ('RUI', 12)"});
  EXPECT_EQ(Names(Conn(), "select NumLancamento || '/' || IDPK from LancRefeicoes"),
            (std::set<std::string>{"1/1", "2/2"}));
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);

  // A run stopped after the table, or an object dropped since: each one
  // comes back alone at the next start.
  Exec({"drop trigger LANCREFEICOES_BI", "drop index LancCombustiveis_IDX2"});
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 2);
  EXPECT_TRUE(again.created.empty());
  EXPECT_TRUE(Triggers(Conn()).count("LANCREFEICOES_BI"));
  EXPECT_TRUE(Indexes(Conn()).count("LANCCOMBUSTIVEIS_IDX2"));
}

TEST_P(CreateTablesTest, AnOlderContractDetailLayoutGetsTheNewValuesAndLosesTheOldOnes) {
  Exec({"create table LANCDETCONTRATOS (ID integer not null primary key, CodEmpresa integer, CodCliente integer, "
        "IDLancContratos integer, NumContrato char(32), DtEmisNFSe date, NumNFSe integer, "
        "ValorMO float, ValorMTEQ float, ValorRetINSS float)"});
  OpcoesCriacao op;
  op.tabelas = &EditionTablesOf("Obrelta");
  op.edicao = "Obrelta";
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_EQ(std::count(r.created.begin(), r.created.end(), "LancDetContratos"), 0);
  for (const char* c : {"ValorTotalNFse", "ValorLiqNFse", "ValorRetencao"})
    EXPECT_TRUE(HasColumn(Conn(), "LancDetContratos", c)) << c;
  for (const char* c : {"ValorMO", "ValorMTEQ", "ValorRetINSS"})
    EXPECT_FALSE(HasColumn(Conn(), "LancDetContratos", c)) << c;
  // The objects the older layout never had come with it.
  EXPECT_TRUE(Triggers(Conn()).count("LANCDETCONTRATOS_BI"));
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);
}

TEST_P(CreateTablesTest, AnExistingJXProcessTableInAnyCaseIsNotMadeAgain) {
  // Made by an older run with its own spelling, objects and all.
  Exec({"create table cadprocessosjx (id integer, descricao char(40))",
        "create index cadprocessosjx_idx1 on cadprocessosjx (id)", "create generator GEN_CADPROCESSOSJX_ID",
        "create trigger CADPROCESSOSJX_BI for CADPROCESSOSJX active before insert position 0 as begin "
        "if (new.id is null) then new.id = gen_id(gen_cadprocessosjx_id, 1); end"});
  OpcoesCriacao op;
  op.tabelas = &EditionTablesOf("JX");
  op.edicao = "JX";
  db::Query q(nullptr);
  q.SetConnection(&Conn());
  op.query = &q;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_EQ(std::count(r.created.begin(), r.created.end(), "CadProcessosJX"), 0);
  EXPECT_EQ(r.created.front(), "ReforcoBanhoJX");
  std::set<std::string> idx = Indexes(Conn());
  for (const char* i : {"REFORCOBANHOJX_IDX1", "REFORCOBANHOJX_IDX2", "REFORCOBANHOJX_IDX3"})
    EXPECT_TRUE(idx.count(i)) << i;
  // A process inserted without a number takes the next one; one with a number keeps it.
  Exec({"insert into ReforcoBanhoJX (IDProduto) values (7)", "insert into ReforcoBanhoJX (ID, IDProduto) values (40, 8)"});
  EXPECT_EQ(Names(Conn(), "select ID from ReforcoBanhoJX"), (std::set<std::string>{"1", "40"}));
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);
}

QUINVO_FB_TEST_SUITE(CreateTablesTest);

}  // namespace
}  // namespace quinvo::schema
