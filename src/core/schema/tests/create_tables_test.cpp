// The creation step on real databases: what a missing table gets, what the
// checks of existing tables change, and that a second run changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <span>

#include "core/schema/create_tables.h"
#include "platform/base/component.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::schema {
namespace {

using db::testing::FbTest;

// Gathers the first field of every returned row as text. The set sorts the values and drops
// duplicates, so comparing with it shows which values exist but not how many rows hold them or in
// what order. Tests that depend on row numbers ask for count(*) or join the key into the text.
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
  // The catalog pads names to a fixed width, hence the trim, and keeps unquoted names in upper
  // case, so callers look for GEN_CADTESTE_ID and not for the model's spelling. The coalesce makes
  // a null system flag count as a user object.
  return Names(c, "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0");
}
std::set<std::string> Triggers(db::Connection& c) {
  return Names(c, "select trim(rdb$trigger_name) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0");
}
std::set<std::string> Indexes(db::Connection& c) {
  // Indexes that the server names itself, such as those behind unnamed key constraints, start with
  // RDB$ and are left out, so the set holds the names given in statements.
  return Names(c,
               "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 "
               "and rdb$index_name not starting with 'RDB$'");
}

bool HasColumn(db::Connection& c, const char* table, const char* column) {
  // The step under test adds and drops columns behind the cached column list. Without this clear,
  // the answer could describe the table as it was before the step ran.
  c.ClearMetadataCache();
  for (const auto& n : c.GetColumnNames(table))
    if (SameText(n, column)) return true;
  return false;
}

// Finds a table of the real model whatever the case of the name. An unknown name throws, so a
// misspelled or renamed table fails the test instead of letting a loop over its columns pass with
// nothing checked.
const TableDef& ModelTable(std::string_view name) {
  for (const TableDef& t : AllTables())
    if (SameText(t.name, name)) return t;
  throw std::runtime_error("table not in the model: " + std::string(name));
}

// A small model with each key arrangement.
TableList SmallModel() {
  TableList t;
  // Has a numbered column but names no key, so it needs two independent pairs: GEN_CADTESTE_ID
  // with CADTESTE_BI for CodTeste, and GEN_CADTESTE_PK with CADTESTE_BIPK for the surrogate IDPK.
  t.push_back({.name = "CadTeste",
               .columns = {{"CodTeste", "Integer"}, {"Nome", "Char(40)"}},
               .trigger_column = "CodTeste",
               .indexes = {{"CadTeste_IDX1", "CodTeste"}, {"CadTeste_IDX2", "Nome"}}});
  // The key is one of its own columns, so no IDPK is expected here and one generator with one
  // trigger serves ID.
  t.push_back({.name = "TabDeclarada", .columns = {{"ID", "Integer primary key"}, {"Texto", "Varchar(20)"}},
               .pk = "ID"});
  // With neither a key nor a numbered column, the table gets the surrogate IDPK. Having a single
  // pair, that key uses the plain _ID and _BI names and not the _PK and _BIPK ones of CadTeste.
  t.push_back({.name = "TabSurrogada", .columns = {{"Texto", "Char(10)"}}});
  // The name has 30 characters, so gen_ and _id around it would make 37, beyond the 31 that the
  // test allows for an identifier. It is here to force a shortened generator name.
  t.push_back({.name = "CadEmpresasCNAESecundarioLongo", .columns = {{"CNAE", "Char(24)"}}});
  // The initial rows give no key value, so the trigger has to be in place before they go in. They
  // must then come out numbered 1 and 2 in the order listed.
  t.push_back({.name = "CadMarketPlace",
               .columns = {{"MarketPlace", "Char(40)"}},
               .initial_rows = {{"Insert Into CadMarketPlace (MarketPlace) Values (:MarketPlace)", "MERCADO LIVRE"},
                                {"Insert Into CadMarketPlace (MarketPlace) Values (:MarketPlace)", "SHOPEE"}}});
  // Belongs to an edition, so it stays out of the first two runs of the test and appears once
  // tabelas_pedido_web is set.
  t.push_back({.name = "TabEdicao", .columns = {{"X", "Integer"}}, .edition = "PedidoWeb"});
  return t;
}

// Supplies the database connection and the Exec helper to the TEST_P cases. The cases under
// CreateTablesStatements compare texts and widths of the model and do without a database.
class CreateTablesTest : public FbTest {};

TEST_P(CreateTablesTest, MissingTablesGetTheirObjectsAndASecondRunDoesNothing) {
  TableList model = SmallModel();
  OpcoesCriacao op;
  op.tabelas = &model;
  int reconnects = 0;
  // The step calls this when it needs a fresh connection. It reopens the same connection object,
  // so references to Conn() stay usable, and the counter shows that this happens once for the
  // whole model and not once per table.
  op.reconecta = [&] {
    ++reconnects;
    Conn().Disconnect();
    Conn().Connect();
  };
  ResultadoCriacao first = CriaTabelas(Conn(), op);
  // The created names are compared as a vector, so their order counts too: tables are made in the
  // order of the model, with TabEdicao left out.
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
  // Both columns are left out of the inserts, and each trigger draws from its own generator, so
  // the rows read 1/1 and 2/2. If the two triggers shared a generator, the numbers within a row
  // would differ.
  EXPECT_EQ(Names(Conn(), "select CodTeste || '/' || IDPK from CadTeste"), (std::set<std::string>{"1/1", "2/2"}));
  EXPECT_EQ(Names(Conn(), "select ID from TabDeclarada"), std::set<std::string>{"1"});
  EXPECT_EQ(Names(Conn(), "select IDPK from TabSurrogada"), std::set<std::string>{"1"});
  EXPECT_EQ(Names(Conn(), "select trim(MarketPlace) || '#' || IDPK from CadMarketPlace"),
            (std::set<std::string>{"MERCADO LIVRE#1", "SHOPEE#2"}));

  ResultadoCriacao second = CriaTabelas(Conn(), op);
  // A run over an up-to-date database must send no statement at all. The tests below use this same
  // check to show that a change is made once and not at every start.
  EXPECT_EQ(second.statements, 0);
  EXPECT_TRUE(second.created.empty());
  EXPECT_EQ(Names(Conn(), "select count(*) from CadMarketPlace"), std::set<std::string>{"2"});

  // With the edition on, only its table is added.
  op.tabelas_pedido_web = true;
  // The five other tables exist by now, so the list of created tables holds just the one that the
  // option has let in.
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
  // Takes the entries from the real model and not from small stand-alone ones, so the test follows
  // the layout that the program uses.
  for (const char* n : {"PedidosML", "ConfigBoletos", "VendasItensTransfCred", "TabelaCSTIBSCBS"})
    model.push_back(ModelTable(n));
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  // An empty list shows that PEDIDOSML and TABELACSTIBSCBS were recognised as existing tables
  // despite their case. A case-sensitive match would have tried to create them again.
  EXPECT_TRUE(r.created.empty());

  EXPECT_TRUE(HasColumn(Conn(), "PedidosML", "Etapa"));
  EXPECT_TRUE(HasColumn(Conn(), "PedidosML", "Email"));
  EXPECT_TRUE(HasColumn(Conn(), "ConfigBoletos", "UsarAPIWS"));
  // UsarAPIWS did not exist in the old table, so adding it also fills the two rows already there
  // with N. Without the fill they would hold null, and the joined text would be null as well.
  EXPECT_EQ(Names(Conn(), "select IDPK || ':' || UsarAPIWS from ConfigBoletos"),
            (std::set<std::string>{"1:N", "2:N"}));
  // The old table has both ID, its key, and a leftover IDPK. The leftover must go, while vIBS, a
  // column still in use, has to survive the same pass.
  EXPECT_FALSE(HasColumn(Conn(), "VendasItensTransfCred", "IDPK"));
  EXPECT_TRUE(HasColumn(Conn(), "VendasItensTransfCred", "vIBS"));
  EXPECT_FALSE(HasColumn(Conn(), "TabelaCSTIBSCBS", "IDPK"));
  EXPECT_TRUE(HasColumn(Conn(), "TabelaCSTIBSCBS", "ind_gAjusteCompet"));
  // The old column is Char(1) while the model declares an Integer. The column exists, so the step
  // must not report it as changed merely because its type differs.
  EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), "TabelaCSTIBSCBS.ind_RedutorBC"), 0);

  // A later row keeps its own value: the fill runs only when the column is new.
  Exec({"update ConfigBoletos set UsarAPIWS = 'S' where IDPK = 2"});
  // Row 2 now holds S. If the fill ran at every start, it would put N back over a setting the user
  // had chosen, so the second run must leave both rows as they are.
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
  EXPECT_EQ(Names(Conn(), "select IDPK || ':' || UsarAPIWS from ConfigBoletos"),
            (std::set<std::string>{"1:N", "2:S"}));
}

TEST_P(CreateTablesTest, TheMarketplaceTableStartsWithItsTwoMarketplacesInOrder) {
  TableList model{ModelTable("CadMarketPlace")};
  // No reconecta is set here, so the table, its trigger and its two rows must also come out right
  // on a connection that stays open throughout.
  OpcoesCriacao op;
  op.tabelas = &model;
  CriaTabelas(Conn(), op);
  // The real entry has its own key ID, where the small model's table of the same name got IDPK.
  // Names returns an unordered view of the rows, so the number joined to the name is what proves
  // the order of insertion.
  EXPECT_EQ(Names(Conn(), "select trim(MarketPlace) || '#' || ID from CadMarketPlace"),
            (std::set<std::string>{"MERCADO LIVRE#1", "SHOPEE#2"}));
  // The rows come with the table only: a later start adds none.
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_EQ(Names(Conn(), "select count(*) from CadMarketPlace"), std::set<std::string>{"2"});
}

TEST_P(CreateTablesTest, AShortTextColumnOfAnOlderLayoutIsWidenedKeepingItsValues) {
  // The old NumeroNFe holds 54 characters and has an index on it, so the widening has to work on
  // an indexed column as well. The stored value contains a bar to show that the text comes through
  // unaltered.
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
  // At 300 characters the value could not fit the old 54, so a successful insert that reads back
  // whole proves the new width in use and not just in the list of changes.
  const std::string longa(300, '9');
  const std::string insere = "insert into ManifestoCarga (NumManifesto, NumeroNFe) values (2, '" + longa + "')";
  Exec({insere.c_str()});
  EXPECT_EQ(Names(Conn(), "select trim(NumeroNFe) from ManifestoCarga"), (std::set<std::string>{"123|4567", longa}));
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());

  // The sealed host password of the settings row outgrew its clear column.
  Exec({
      "create table Customizacao (SenhaHost Char(40), DiretorioHost Char(1024), "
      "IDPK Integer Not Null Constraint PK_CUSTOMIZACAO Primary Key)",
      "insert into Customizacao (SenhaHost, IDPK) values ('antiga', 1)",
  });
  // The options hold the address of this list, not a copy, so replacing its contents is enough to
  // point the next run at the other table.
  model = {ModelTable("Customizacao")};
  r = CriaTabelas(Conn(), op);
  EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), "Customizacao.SenhaHost"), 1);
  // A Char column is padded to its declared width, so char_length gives 200 even though the value
  // has six characters. The trimmed read that follows shows the value itself is unchanged.
  EXPECT_EQ(Names(Conn(), "select char_length(SenhaHost) from Customizacao"), std::set<std::string>{"200"});
  EXPECT_EQ(Names(Conn(), "select trim(SenhaHost) from Customizacao"), std::set<std::string>{"antiga"});
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);
}

// A column with the width older databases gave it.
struct OlderColumn {
  const char* table;
  const char* column;
  // Must be a text type with its width in parentheses, because TextWidth reads the number after
  // the opening one: Char(54) gives 54. A type without parentheses, such as Integer, makes
  // std::stoi throw.
  const char* old_type;
};

// The folder and file columns.
constexpr OlderColumn kPathColumns[] = {
    {"CadEmpresas", "CaminhoLogoDanfe", "Char(54)"},
    {"CadEmpresas", "CaminhoLogoOrcPed", "Char(54)"},
    {"CadEmpresas", "CaminhoLogoPref", "Char(54)"},
    {"CadEmpresas", "CaminhoSchemasPref", "Char(54)"},
    {"CadEmpresasNFSeNacional", "CaminhoSchemas", "Char(120)"},
    {"ConfigBoletos", "CaminhoRemessa", "Char(54)"},
    {"ConfigBoletosAPIWS", "CertPathpfx", "Varchar(512)"},
    {"ConfigBoletosAPIWS", "CertPathcrt", "Varchar(512)"},
    {"ConfigBoletosAPIWS", "CertPathkey", "Varchar(512)"},
    {"BOLETOSAPIWS", "PIXQRCODEFILE", "Char(500)"},
    {"BOLETOSAPIWS", "PDFFILENAME", "Char(500)"},
    {"ConfigEtiquetasCodBarras", "Imagem", "Char(120)"},
};

// The secrets the program keeps sealed, with the width their clear text had.
constexpr OlderColumn kSealedColumns[] = {
    {"Customizacao", "SenhaHost", "Char(40)"},
    {"CadEmail", "SenhaAWS", "Char(120)"},
    {"CadMPCredenciais", "ClientSecret", "Char(200)"},
    {"ConfigBoletosAPIWS", "CertPassword", "Varchar(120)"},
    {"ConfigBoletosAPIWS", "ProxyPass", "Varchar(120)"},
    {"ConfigBoletosAPIWS", "WebhookSecret", "Varchar(120)"},
    {"ConfigBoletosAPICred", "ClientSecret", "Varchar(200)"},
    {"ConfigBoletosWSCred", "WSSenha", "Varchar(120)"},
    {"ConfigPagarme", "APIKeyHomolog", "Varchar(500)"},
    {"ConfigPagarme", "APIKeyProd", "Varchar(500)"},
};

// Reads the width from the server's catalog, so it shows what the database really has and not what
// the model says. The width belongs to the field source behind the column, hence the join, and is
// counted in characters, not bytes.
int StoredWidth(db::Connection& c, const std::string& table, const std::string& column) {
  // The catalog comparison is case-sensitive and unquoted names are stored in upper case, so
  // CadEmpresas has to be looked up as CADEMPRESAS.
  auto up = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  };
  auto w = Names(c, "select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
                    "on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = '" + up(table) +
                    "' and rf.rdb$field_name = '" + up(column) + "'");
  // No row means that the table or the column does not exist. Zero matches no real width, so the
  // caller's comparison fails instead of passing by accident.
  return w.empty() ? 0 : std::stoi(*w.begin());
}

// The n of "Char(n)" or "Varchar(n)".
int TextWidth(std::string_view type) { return std::stoi(std::string(type.substr(type.find('(') + 1))); }

int ModelWidth(const OlderColumn& o) {
  // A column absent from the model falls through to zero, which is smaller than any sealed text,
  // so the size check that uses this width fails and prints the column's name.
  for (const ColumnDef& c : ModelTable(o.table).columns)
    if (SameText(c.name, o.column)) return TextWidth(c.type);
  return 0;
}

// Makes the tables of `older` as an older database has them: the model's
// columns with the old widths, one row holding `Value(column)` in each of
// them. Returns the model of those tables.
template <size_t N>
TableList MakeOlderTables(db::Connection& c, const OlderColumn (&older)[N],
                          const std::function<std::string(const OlderColumn&)>& value) {
  // Two copies are kept in step: old_model gets the narrow types and is used to create the tables,
  // while model keeps today's types and is returned for the step to work towards.
  TableList old_model, model;
  for (const OlderColumn& o : older) {
    auto same = [&](const TableDef& t) { return SameText(t.name, o.table); };
    // A table may appear several times in the list, as CadEmpresas does with four path columns. It
    // is added once, and each further entry narrows another column of that same copy.
    if (std::find_if(model.begin(), model.end(), same) == model.end()) {
      model.push_back(ModelTable(o.table));
      old_model.push_back(ModelTable(o.table));
    }
    // The search cannot fail, because a table goes into both lists together just above. The
    // reference must not outlive this pass: a later push_back may move the tables.
    auto& cols = std::find_if(old_model.begin(), old_model.end(), same)->columns;
    for (ColumnDef& c : cols)
      if (SameText(c.name, o.column)) c.type = o.old_type;
  }
  for (const TableDef& t : old_model) {
    std::string create;
    // The creator returns the statement as separate lines. They are joined with line breaks
    // because the server takes the whole statement as one text.
    for (const std::string& l : CreateTableStatement(t)) create += l + "\n";
    // The key (declared or surrogate) is filled by hand: the old table has no trigger.
    std::string columns = std::string(t.pk), values = "1";
    for (const OlderColumn& o : older)
      if (SameText(t.name, o.table)) {
        // The column list and the value list grow together so that their positions match. The
        // value goes between quotes as it stands, so it must hold no apostrophe and must fit the
        // old width.
        columns += std::string(", ") + o.column;
        values += ", '" + value(o) + "'";
      }
    const std::string insert = "insert into " + std::string(t.name) + " (" + columns + ") values (" + values + ")";
    c.ExecuteDirect(create);
    c.ExecuteDirect(insert);
  }
  // Confirms that the narrow widths really reached the database. Otherwise a misspelled column
  // would keep its present width and the widening test would have nothing to widen.
  for (const OlderColumn& o : older) EXPECT_EQ(StoredWidth(c, o.table, o.column), TextWidth(o.old_type));
  return model;
}

// A path as a Linux installation makes it: the root below a deep home.
std::string DeepPath(size_t length) {
  // Adds 12-character folders until fewer than 13 characters are missing, then a 13-character
  // ending, and cuts the result to the exact length. For 1024: 13 plus 84 times 12 gives 1021, the
  // ending makes 1034, and the cut leaves 1024.
  std::string p = "/home/usuario";
  while (p.size() + 12 < length) p += "/pasta-longa";
  p += "/schemas/1.01";
  return p.substr(0, length);
}

TEST_P(CreateTablesTest, EveryPathColumnOfAnOlderDatabaseIsWidenedKeepingItsValue) {
  // Puts the column's name into the value, so a value that ended up in the wrong column of the
  // same table would be noticed. The longest of these still fits the narrowest old width of 54.
  auto short_path = [](const OlderColumn& o) { return std::string("/home/u/Quinvo/") + o.column; };
  TableList model = MakeOlderTables(Conn(), kPathColumns, short_path);

  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_TRUE(r.created.empty());
  Conn().ClearMetadataCache();
  // Exactly as long as the widened columns, so the update below tests the full width. It ends in a
  // letter, not a blank, so trim gives back all of it.
  const std::string deep = DeepPath(1024);
  for (const OlderColumn& p : kPathColumns) {
    SCOPED_TRACE(std::string(p.table) + "." + p.column);
    EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), std::string(p.table) + "." + p.column), 1);
    EXPECT_EQ(StoredWidth(Conn(), p.table, p.column), 1024);
    EXPECT_EQ(Names(Conn(), "select trim(" + std::string(p.column) + ") from " + p.table),
              std::set<std::string>{short_path(p)});
    // Needs no where clause, since each table was made with a single row.
    const std::string update = "update " + std::string(p.table) + " set " + p.column + " = '" + deep + "'";
    Exec({update.c_str()});
    EXPECT_EQ(Names(Conn(), "select trim(" + std::string(p.column) + ") from " + p.table),
              std::set<std::string>{deep});
  }
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
}

TEST_P(CreateTablesTest, EverySealedSecretOfAnOlderDatabaseGetsRoomForItsSealedFormKeepingItsValue) {
  // Gives the key file a folder of the test's own, declared before the box so that it is still
  // there for as long as the box is in use.
  db::testing::TempFolder folder{"quinvo-sealed"};
  const crypto::SecretBox box(folder.Path() / "secret-box.key");
  TableList model = MakeOlderTables(Conn(), kSealedColumns, [](const OlderColumn&) { return std::string("antiga"); });

  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_TRUE(r.created.empty());
  Conn().ClearMetadataCache();
  for (const OlderColumn& s : kSealedColumns) {
    SCOPED_TRACE(std::string(s.table) + "." + s.column);
    EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), std::string(s.table) + "." + s.column), 1);
    EXPECT_EQ(Names(Conn(), "select trim(" + std::string(s.column) + ") from " + s.table),
              std::set<std::string>{"antiga"});
    // The longest secret the clear column held goes in sealed, whole.
    const std::string sealed = box.Seal(std::string(static_cast<size_t>(TextWidth(s.old_type)), 'k'));
    // The sealed text goes in as a bound parameter, so its characters need no quoting. Reading it
    // back equal shows that nothing was cut off on the way.
    auto st = Conn().Prepare("update " + std::string(s.table) + " set " + s.column + " = ?");
    st->Bind(0, db::Value(sealed));
    st->Execute();
    st.reset();
    EXPECT_EQ(Names(Conn(), "select trim(" + std::string(s.column) + ") from " + s.table),
              std::set<std::string>{sealed});
  }
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
}

TEST(CreateTablesStatements, EverySealedColumnOfTheModelHoldsTheSealedFormOfItsLongestSecret) {
  // New databases too: each column the program stores sealed holds the sealed
  // form of a secret as long as its clear text could be.
  db::testing::TempFolder folder{"quinvo-sealed"};
  const crypto::SecretBox box(folder.Path() / "secret-box.key");
  // These columns are missing from the list used by the upgrade test, so what is checked for them
  // is the width in the model, not the widening of an old table.
  const OlderColumn upgraded[] = {
      {"CadEmpresas", "SenhaCert", "Char(16)"},
      {"CadEmpresas", "SenhaWSPref", "Char(24)"},
      {"CadEmail", "Senha", "Char(40)"},
      {"CadEmail", "SenhaYahoo", "Char(40)"},
  };
  // The two arrays have different lengths, ten and four, and therefore different types. Viewing
  // both as spans lets one loop go over them.
  for (std::span<const OlderColumn> list : {std::span<const OlderColumn>(kSealedColumns),
                                             std::span<const OlderColumn>(upgraded)})
    for (const OlderColumn& s : list) {
      const std::string sealed = box.Seal(std::string(static_cast<size_t>(TextWidth(s.old_type)), 'k'));
      // Sealing makes the text longer, so the clear width is not enough. The 40 characters of the
      // old SenhaHost, for example, must fit sealed into the 200 that the column now has.
      EXPECT_LE(static_cast<int>(sealed.size()), ModelWidth(s)) << s.table << "." << s.column;
    }
}

// The slip account's "Gerar REMESSA após IMP" column holds its "SIM"/"NÃO"
// choice; an older database's one character could hold neither.
TEST_P(CreateTablesTest, TheSlipAccountsPrintChoiceColumnIsWidenedToItsChoices) {
  constexpr OlderColumn kEscolha[] = {{"ConfigBoletos", "RemessaAposImpressao", "Char(1)"}};
  TableList model = MakeOlderTables(Conn(), kEscolha, [](const OlderColumn&) { return std::string("S"); });
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  Conn().ClearMetadataCache();
  EXPECT_EQ(std::count(r.changed.begin(), r.changed.end(), std::string("ConfigBoletos.RemessaAposImpressao")), 1);
  // The width is counted in characters, so three are enough for NÃO even though its accented
  // letter takes two bytes in UTF-8.
  EXPECT_EQ(StoredWidth(Conn(), "ConfigBoletos", "RemessaAposImpressao"), 3);
  Exec({"update ConfigBoletos set RemessaAposImpressao = 'NÃO'"});
  EXPECT_EQ(Names(Conn(), "select trim(RemessaAposImpressao) from ConfigBoletos"), std::set<std::string>{"NÃO"});
}

TEST(CreateTablesStatements, EveryPathColumnOfTheModelTakesALinuxPath) {
  // New databases get the wide columns too, and a path column added later
  // to the model is caught here when it is short.
  for (const OlderColumn& p : kPathColumns) {
    const TableDef& t = ModelTable(p.table);
    // Without this flag, a path column renamed in the model would match nothing in the loop and
    // the test would pass without having checked it.
    bool found = false;
    for (const ColumnDef& c : t.columns)
      if (SameText(c.name, p.column)) {
        found = true;
        EXPECT_TRUE(c.type == "Char(1024)" || c.type == "Varchar(1024)") << p.table << "." << p.column;
      }
    EXPECT_TRUE(found) << p.table << "." << p.column;
  }
  for (const TableDef& t : AllTables())
    for (const ColumnDef& c : t.columns) {
      const std::string n = text::LowerAscii(c.name);
      // Recognises path columns by their names alone, in lower case so that CaminhoRemessa and
      // CertPathpfx are both caught. A new path column with a name outside these patterns has to
      // be added to kPathColumns to be checked.
      const bool path = n.starts_with("caminho") || n.starts_with("pasta") || n.starts_with("diretorio") ||
                        n.find("path") != std::string::npos || n.ends_with("file") || n.ends_with("filename");
      // The backup's folder on the FTP host is no path of this machine: it
      // keeps its width.
      if (SameText(t.name, "Customizacao") && SameText(c.name, "DiretorioHost")) {
        EXPECT_EQ(c.type, "Char(120)");
        continue;
      }
      const std::string type = text::LowerAscii(c.type);
      // Looks at Char and Varchar columns alone, since other types have no such width. The
      // comparison starts at the parenthesis, so both text types are held to the same 1024.
      if (path && (type.starts_with("char(") || type.starts_with("varchar(")))
        EXPECT_EQ(type.substr(type.find('(')), "(1024)") << t.name << "." << c.name;
    }
}

TEST(CreateTablesStatements, TriggerAndTableText) {
  const TableDef& t = ModelTable("CadClientes");
  EXPECT_EQ(CreateTriggerStatement(TriggerOf(t), t.name, KeyColumnOf(t), GeneratorOf(t), 0),
            (Statement{"Create Trigger CadClientes_bi for CadClientes", "active before insert position 0", "as",
                       "begin", "  if (new.codcliente is null) then",
                       "    new.codcliente = gen_id(gen_cadclientes_id,1);", "end"}));
  // This table has no key of its own, so the statement ends with the surrogate IDPK and its named
  // constraint. The comma stands after every column but the last line, which a change to the
  // creator must preserve.
  Statement create = CreateTableStatement(ModelTable("Atualizacao"));
  EXPECT_EQ(create, (Statement{"Create Table Atualizacao (", "  Atualizar Char(1),", "  Pacote Integer,",
                               "  DataBackupAuto Date,",
                               "  IDPK Integer Not Null Constraint PK_ATUALIZACAO Primary Key", ")"}));
  // Every name the step chooses fits the identifier limit and is unique.
  std::set<std::string> names;
  for (const TableDef& m : AllTables()) {
    // Takes copies because the names are put in upper case below. An empty name means that the
    // table needs no such object, and without the skip the second empty one would count as a
    // duplicate.
    for (std::string n : {GeneratorOf(m), TriggerOf(m), SurrogateGeneratorOf(m), SurrogateTriggerOf(m)}) {
      if (n.empty()) continue;
      EXPECT_LE(n.size(), 31u) << n;
      for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The server treats unquoted names as equal whatever their case, so the upper-case forms are
      // compared. One set covers the generators and triggers of all tables, which catches two long
      // names that were shortened to the same text.
      EXPECT_TRUE(names.insert(n).second) << n;
    }
  }
  // Every column the checks add is in its table's entry.
  for (const ColumnCheck& c : ExistingTableChecks()) {
    // Throws when a check names a table that is not in the model, so a check left behind after a
    // table is renamed or removed shows up here.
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

// The JX edition's module sends the statements of its two tables' indexes,
// generators and triggers in its own spelling, word for word.
TEST(CreateTablesStatements, TheJXTablesObjectsAreMadeWithTheModulesOwnStatements) {
  struct Caso {
    const char* tabela;
    std::vector<std::string> indices;
    std::string gerador;
    std::string gatilho;
    // The trigger's assignment line, with its leading blanks, because the whole statement is
    // compared line by line.
    std::string coluna_gerador;
  } casos[] = {
      {"CadProcessosJX",
       {"CREATE INDEX CadProcessosJX_IDX1 ON CadProcessosJX (ID)"},
       "CREATE GENERATOR gen_cadprocessosjx_id",
       "create trigger cadprocessosjx_bi for cadprocessosjx",
       "    new.id = gen_id(gen_cadprocessosjx_id,1);"},
      {"ReforcoBanhoJX",
       {"CREATE INDEX ReforcoBanhoJX_IDX1 ON ReforcoBanhoJX (ID)",
        "CREATE INDEX ReforcoBanhoJX_IDX2 ON ReforcoBanhoJX (IDProcesso)",
        "CREATE INDEX ReforcoBanhoJX_IDX3 ON ReforcoBanhoJX (IDProduto)"},
       "CREATE GENERATOR gen_reforcobanhojx_id",
       "create trigger reforcobanhojx_bi for ReforcoBanhoJX",
       "    new.id = gen_id(gen_reforcobanhojx_id,1);"},
  };
  const TableList& jx = EditionTablesOf("JX");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabela);
    // Compares with == and not with SameText, because here the exact spelling is part of what is
    // being tested.
    const auto t = std::find_if(jx.begin(), jx.end(), [&](const TableDef& d) { return d.name == c.tabela; });
    // Has to be an ASSERT: after a failed EXPECT the test would go on and dereference the end
    // iterator.
    ASSERT_NE(t, jx.end());
    std::vector<std::string> indices;
    for (const IndexDef& i : t->indexes) indices.push_back(CreateIndexStatement(*t, i).at(0));
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(CreateGeneratorStatement(*t), Statement{c.gerador});
    // The expected first lines differ in case between the two tables, cadprocessosjx in lower case
    // and ReforcoBanhoJX in mixed case. They must not be made uniform.
    EXPECT_EQ(CreateTriggerStatement(*t), (Statement{c.gatilho, "active before insert position 0", "as", "begin",
                                                     "  if (new.id is null) then", c.coluna_gerador, "end"}));
  }
  // The other tables keep the creator's usual spelling.
  const TableDef& clientes = ModelTable("CadClientes");
  EXPECT_EQ(CreateGeneratorStatement(clientes), Statement{"Create Generator gen_cadclientes_id"});
  EXPECT_EQ(CreateTriggerStatement(clientes).front(), "Create Trigger CadClientes_bi for CadClientes");
}

TEST_P(CreateTablesTest, AGeneratorOrTriggerLeftWithoutItsTableDoesNotStopTheCreation) {
  // A dropped table leaves its generator; a stopped run may leave a trigger's
  // generator too. The creation goes on and the new table gets its trigger.
  TableList model;
  model.push_back({.name = "TabSurrogada", .columns = {{"Texto", "Char(10)"}}});
  // Setting the leftover generator to 41 makes its reuse visible: the next number drawn is 42. A
  // generator dropped and made anew would give the row 1.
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
  // NumLancamento and IDPK each come from their own trigger and generator, so they advance
  // together and the two rows read 1/1 and 2/2.
  EXPECT_EQ(Names(Conn(), "select NumLancamento || '/' || IDPK from LancRefeicoes"),
            (std::set<std::string>{"1/1", "2/2"}));
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);

  // A run stopped after the table, or an object dropped since: each one
  // comes back alone at the next start.
  Exec({"drop trigger LANCREFEICOES_BI", "drop index LancCombustiveis_IDX2"});
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  // One statement for the dropped trigger and one for the dropped index. A higher count would mean
  // that the step also remade objects that were still there.
  EXPECT_EQ(again.statements, 2);
  EXPECT_TRUE(again.created.empty());
  EXPECT_TRUE(Triggers(Conn()).count("LANCREFEICOES_BI"));
  EXPECT_TRUE(Indexes(Conn()).count("LANCCOMBUSTIVEIS_IDX2"));
}

// Tells whether the index, named in upper case as in the catalog, refuses duplicates. It gives
// false for a plain index and also for one that does not exist, so a test that needs the
// difference checks Indexes as well.
bool UniqueIndex(db::Connection& c, const char* index) {
  return Names(c, std::string("select coalesce(rdb$unique_flag, 0) from rdb$indices where rdb$index_name = '") +
                      index + "'") == std::set<std::string>{"1"};
}

TEST_P(CreateTablesTest, TheVehiclePlateIsUniqueInNewAndOlderDatabasesWithoutLosingARow) {
  OpcoesCriacao op;
  op.tabelas = &EditionTablesOf("Obrelta");
  op.edicao = "Obrelta";
  // A new database refuses a plate twice.
  CriaTabelas(Conn(), op);
  EXPECT_TRUE(UniqueIndex(Conn(), "CADVEICULOS_IDX1"));
  Exec({"insert into CadVeiculos (Veiculo, Placa) values ('CAMINHAO', 'ABC1D23')"});
  EXPECT_THROW(Exec({"insert into CadVeiculos (Veiculo, Placa) values ('OUTRO', 'ABC1D23')"}), std::exception);

  // An older database with the plain index and a plate repeated: every row
  // stays, so does the plain index, and the result says why.
  Exec({"drop index CadVeiculos_IDX1", "create index CadVeiculos_IDX1 on CadVeiculos (Placa)",
        "insert into CadVeiculos (Veiculo, Placa) values ('OUTRO', 'ABC1D23')",
        "insert into CadVeiculos (Veiculo, Placa) values ('CARRO', 'XYZ9K87')",
        "insert into CadVeiculos (Veiculo) values ('SEM PLACA')", "insert into CadVeiculos (Veiculo) values ('SEM PLACA 2')"});
  ResultadoCriacao kept = CriaTabelas(Conn(), op);
  // The repetition has to be found before anything is changed. Dropping the plain index first and
  // then failing to make the unique one would leave the table with no index on the plate.
  EXPECT_EQ(kept.statements, 0);
  EXPECT_FALSE(UniqueIndex(Conn(), "CADVEICULOS_IDX1"));
  // CAMINHAO, OUTRO, CARRO and the two vehicles without a plate make five. The OUTRO refused
  // earlier by the unique index is not among them.
  EXPECT_EQ(Names(Conn(), "select count(*) from CadVeiculos"), std::set<std::string>{"5"});
  ASSERT_EQ(kept.warnings.size(), 1u);
  // The whole message is compared because the user has to act on it: it names the table, the
  // column, the repeated plate and the index.
  EXPECT_EQ(kept.warnings[0],
            "A tabela CadVeiculos tem valores repetidos em Placa (\"ABC1D23\"): o índice CadVeiculos_IDX1 continua "
            "sem exigir valores únicos até que as repetições sejam corrigidas.");

  // Once the repetition is mended, the next start makes it unique; vehicles
  // without a plate do not count as a repetition.
  Exec({"update CadVeiculos set Placa = 'DEF4G56' where Veiculo = 'OUTRO'"});
  ResultadoCriacao made = CriaTabelas(Conn(), op);
  EXPECT_TRUE(made.warnings.empty());
  // A changed index is reported as table and index name, in the same form that widened columns use
  // for table and column.
  EXPECT_EQ(std::count(made.changed.begin(), made.changed.end(), "CadVeiculos.CadVeiculos_IDX1"), 1);
  EXPECT_TRUE(UniqueIndex(Conn(), "CADVEICULOS_IDX1"));
  EXPECT_EQ(Names(Conn(), "select count(*) from CadVeiculos"), std::set<std::string>{"5"});
  EXPECT_THROW(Exec({"insert into CadVeiculos (Veiculo, Placa) values ('DE NOVO', 'XYZ9K87')"}), std::exception);
  ResultadoCriacao again = CriaTabelas(Conn(), op);
  EXPECT_EQ(again.statements, 0);
  EXPECT_TRUE(again.changed.empty());
}

TEST_P(CreateTablesTest, AnOlderTimeSheetGetsItsOneEntryPerDayIndexWithoutLosingARow) {
  // The time sheet as an older database has it: no index on the day key and
  // a day entered twice.
  Exec({
      "create table CadFuncionariosLancHoras (CodFuncionario Integer, CodEmpresa Integer, DiaTrabalho Date, "
      "IDPK Integer Not Null Constraint PK_CADFUNCLANCHORAS Primary Key)",
      "insert into CadFuncionariosLancHoras values (7, 1, '2025-03-03', 1)",
      "insert into CadFuncionariosLancHoras values (7, 1, '2025-03-03', 2)",
      "insert into CadFuncionariosLancHoras values (7, 1, '2025-03-04', 3)",
  });
  TableList model{ModelTable("CadFuncionariosLancHoras")};
  OpcoesCriacao op;
  op.tabelas = &model;
  ResultadoCriacao kept = CriaTabelas(Conn(), op);
  // Unlike the vehicles table, this one starts with no index on the day. The step still makes a
  // plain one, so lookups have their index while the repeated day stands in the way of a unique
  // one.
  EXPECT_TRUE(Indexes(Conn()).count("CADFUNCIONARIOSLANCHORAS_IDX4"));
  EXPECT_FALSE(UniqueIndex(Conn(), "CADFUNCIONARIOSLANCHORAS_IDX4"));
  EXPECT_EQ(Names(Conn(), "select count(*) from CadFuncionariosLancHoras"), std::set<std::string>{"3"});
  ASSERT_EQ(kept.warnings.size(), 1u);
  // Looks for the index name alone, since the full wording is already pinned by the vehicle plate
  // test.
  EXPECT_NE(kept.warnings[0].find("CadFuncionariosLancHoras_IDX4"), std::string::npos) << kept.warnings[0];

  // With the repetition mended, the next start makes it unique.
  Exec({"update CadFuncionariosLancHoras set DiaTrabalho = '2025-03-05' where IDPK = 2"});
  // Row 2 has moved to 5 March, so the three rows now hold the 3rd, 4th and 5th and nothing
  // prevents replacing the plain index with a unique one.
  ResultadoCriacao made = CriaTabelas(Conn(), op);
  EXPECT_TRUE(made.warnings.empty());
  EXPECT_TRUE(UniqueIndex(Conn(), "CADFUNCIONARIOSLANCHORAS_IDX4"));
  EXPECT_THROW(Exec({"insert into CadFuncionariosLancHoras values (7, 1, '2025-03-04', 4)"}), std::exception);
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);
}

TEST_P(CreateTablesTest, AnOlderContractDetailLayoutGetsTheNewValuesAndLosesTheOldOnes) {
  Exec({"create table LANCDETCONTRATOS (ID integer not null primary key, CodEmpresa integer, CodCliente integer, "
        "IDLancContratos integer, NumContrato char(32), DtEmisNFSe date, NumNFSe integer, "
        "ValorMO float, ValorMTEQ float, ValorRetINSS float)"});
  OpcoesCriacao op;
  op.tabelas = &EditionTablesOf("Obrelta");
  op.edicao = "Obrelta";
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  // Counts this one name and does not ask for an empty list, because the edition's other tables
  // are missing from the database and are rightly created in the same run.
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
  // Hands the step a query already tied to the connection, which the other tests leave unset, so
  // this path is exercised too. The query has to outlive the calls that use these options.
  op.query = &q;
  ResultadoCriacao r = CriaTabelas(Conn(), op);
  EXPECT_EQ(std::count(r.created.begin(), r.created.end(), "CadProcessosJX"), 0);
  // ReforcoBanhoJX is absent, so the list cannot be empty when the step works. Its being first
  // also shows that nothing was created ahead of it.
  EXPECT_EQ(r.created.front(), "ReforcoBanhoJX");
  std::set<std::string> idx = Indexes(Conn());
  for (const char* i : {"REFORCOBANHOJX_IDX1", "REFORCOBANHOJX_IDX2", "REFORCOBANHOJX_IDX3"})
    EXPECT_TRUE(idx.count(i)) << i;
  // A process inserted without a number takes the next one; one with a number keeps it.
  Exec({"insert into ReforcoBanhoJX (IDProduto) values (7)", "insert into ReforcoBanhoJX (ID, IDProduto) values (40, 8)"});
  // The trigger draws a number only when ID is null, so the first row takes 1 and the second keeps
  // its 40. The given 40 does not move the generator forward.
  EXPECT_EQ(Names(Conn(), "select ID from ReforcoBanhoJX"), (std::set<std::string>{"1", "40"}));
  EXPECT_EQ(CriaTabelas(Conn(), op).statements, 0);
}

// GoogleTest runs a TEST_P case only for the parameters its suite is instantiated with, so another
// fixture with such cases would need its own instantiation.
QUINVO_FB_TEST_SUITE(CreateTablesTest);

}  // namespace
}  // namespace quinvo::schema
