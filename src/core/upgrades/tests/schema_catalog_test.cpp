// The whole schema on real databases: a fresh database against the data
// model, an older database brought to the same catalogue with its values
// converted, a second run that changes nothing and an upgrade that stops
// half-way and resumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "catalog_snapshot.h"
#include "core/schema/create_tables.h"
#include "core/upgrades/catalog.h"
#include "old_layout.h"
#include "platform/base/exception.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"
#include "upgrade_fixture.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::upgrades::testing {
namespace {

namespace fs = std::filesystem;

void ExpectSame(const Catalogo& want, const Catalogo& got, const std::string& what) {
  auto cmp = [&](const std::set<std::string>& a, const std::set<std::string>& b, const char* kind) {
    EXPECT_EQ(a, b) << what << " " << kind << "\nmissing:\n" << Diferenca(a, b) << "extra:\n" << Diferenca(b, a);
  };
  cmp(want.tabelas, got.tabelas, "tables");
  cmp(want.colunas, got.colunas, "columns");
  cmp(want.geradores, got.geradores, "generators");
  cmp(want.triggers, got.triggers, "triggers");
  cmp(want.indices, got.indices, "indexes");
  cmp(want.chaves, got.chaves, "primary keys");
}

// A database brought up from an older layout against a fresh one. The
// products' company column arrives on its own in an upgrade, without the
// index a new database puts on it: that one index is the only difference.
void ExpectSameAsFresh(db::Connection& fresh, db::Connection& upgraded, const std::string& what) {
  Catalogo want = LeCatalogo(fresh);
  EXPECT_EQ(want.indices.erase("MANIFESTACAOPROD_IDX1 MANIFESTACAOPROD CODEMPRESA"), 1u);
  ExpectSame(want, LeCatalogo(upgraded), what);
}

schema::TableList ModelTables(bool web) {
  schema::TableList t;
  // A customer edition's tables come only with that edition.
  for (const schema::TableDef& d : schema::AllTables())
    if (d.edition.empty() || (web && d.edition == "PedidoWeb")) t.push_back(d);
  return t;
}

// Kept under the build folder for inspection: the full schema, web-order
// tables included.
TEST(FreshSchema, MatchesTheDefinitionsAndAnotherRunChangesNothing) {
  fs::path file = quinvo::test_output::Folder("schema") / "full.fdb";
  fs::remove(file);
  db::FbConnection conn;
  conn.Database = file.string();
  conn.Properties.SetValue("isc_dpb_force_write", "0");
  conn.CreateDatabase();

  schema::OpcoesCriacao op;
  op.tabelas_pedido_web = true;
  schema::ResultadoCriacao r = schema::CriaTabelas(conn, op);
  EXPECT_EQ(r.created.size(), ModelTables(true).size());
  EXPECT_EQ(schema::AllTables().size(), 210u);

  Catalogo fresh = LeCatalogo(conn);
  ExpectSame(CatalogoDoModelo(ModelTables(true)), fresh, "fresh");

  // The initial rows: only the marketplaces.
  auto st = conn.Prepare("select trim(MarketPlace) from CadMarketPlace order by 1");
  st->Execute();
  std::vector<db::Value> row;
  std::vector<std::string> mps;
  while (st->Fetch(row)) mps.push_back(row[0].ToText());
  EXPECT_EQ(mps, (std::vector<std::string>{"MERCADO LIVRE", "SHOPEE"}));

  EXPECT_EQ(schema::CriaTabelas(conn, op).statements, 0);

  // Without the company named in the setting the web-order tables stay out.
  db::FbConnection other;
  db::testing::TempFolder tmp("quinvo-fresh");
  other.Database = (tmp.Path() / "noweb.fdb").string();
  other.Properties.SetValue("isc_dpb_force_write", "0");
  other.CreateDatabase();
  schema::CriaTabelas(other);
  ExpectSame(CatalogoDoModelo(ModelTables(false)), LeCatalogo(other), "without web-order tables");
  other.Disconnect();
  conn.Disconnect();
  EXPECT_TRUE(fs::exists(file));
}

class SchemaUpgradeTest : public UpgradeFixture {};

TEST_P(SchemaUpgradeTest, ACurrentDatabaseStaysAsItIs) {
  schema::CriaTabelas(Conn());
  Exec({"insert into CadEmpresas (RazaoSocial, VersaoNFe) values ('Empresa', '4.0-V400')",
        "insert into Customizacao (ImprimirOSGravar, ContadorIndepPedOS, ExigirValidacaoExcluirGrupo) "
        "values ('2', '0', 'Não')"});
  Catalogo before = LeCatalogo(Conn());
  Atualiza();
  Atualiza();
  ExpectSame(before, LeCatalogo(Conn()), "after two upgrades");
  EXPECT_EQ(Valor("select trim(ImprimirOSGravar) || '|' || trim(ContadorIndepPedOS) || '|' || "
                  "trim(ExigirValidacaoExcluirGrupo) from Customizacao"),
            "2|0|Não");
  EXPECT_EQ(Valor("select VersaoNFe from CadEmpresas"), "4.0-V400");
  EXPECT_EQ(progresso_.maximo, schema::kMaximoProgresso);
  EXPECT_EQ(progresso_.posicao, 71);
  EXPECT_EQ(progresso_.fechado, 1);
}

TEST_P(SchemaUpgradeTest, TheMonthRowsKeyAnEarlierVersionMadeGivesWayToTheTablesOwn) {
  schema::CriaTabelas(Conn());
  Catalogo before = LeCatalogo(Conn());
  // The key the current-account window used to make, without the bank's code.
  Exec({"create unique index Saldo_UK on Saldo (CodEmpresa, NumBanco, Mes, Ano)"});
  Atualiza();
  ExpectSame(before, LeCatalogo(Conn()), "after the upgrade");
  // A bank whose code changed has its own row of the month.
  Exec({"insert into Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco) values (1, 5, 3, 2025, '001')",
        "insert into Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco) values (1, 5, 3, 2025, '756')"});
  EXPECT_THROW(Exec({"insert into Saldo (CodEmpresa, NumBanco, Mes, Ano, CodBanco) values (1, 5, 3, 2025, '756')"}),
               std::exception);
}

TEST_P(SchemaUpgradeTest, AnOlderDatabaseEndsLikeAFreshOne) {
  db::testing::TempFolder root("quinvo-upgrade-root");  // the secret box's key goes here
  paths::SetRoot(root.Path());
  struct ResetRoot {
    ~ResetRoot() { paths::ResetRoot(); }
  } reset_root;
  CriaBancoAntigo(Conn());
  Atualiza();

  db::testing::FbTestDatabase fresh(GetParam());
  schema::CriaTabelas(fresh.Connection());
  ExpectSameAsFresh(fresh.Connection(), Conn(), "upgraded");

  // Progress: the main bar went through every step, the row bars showed.
  EXPECT_EQ(progresso_.posicao, 71);
  EXPECT_TRUE(progresso_.secundaria_usada);
  EXPECT_FALSE(progresso_.secundaria_visivel);
  EXPECT_GT(bombeios_, 0);
  // The stock items' rebuild moves the row bar one row at a time, out to the
  // holding table and back (three rows each way).
  const std::vector<int> ida_e_volta{0, 1, 2, 3, 0, 1, 2, 3};
  EXPECT_NE(std::search(progresso_.posicoes.begin(), progresso_.posicoes.end(), ida_e_volta.begin(),
                        ida_e_volta.end()),
            progresso_.posicoes.end());

  // Companies: values for every row, the first row only, or by condition.
  EXPECT_EQ(Valores("select RazaoSocial || '|' || coalesce(EmitirNFReformaTrib, '-') || '|' || "
                    "coalesce(TipoCredSN, '-') || '|' || VersaoNFe || '|' || AlterarEscalaPadrao || '|' || "
                    "NovaEscalaImpNFe from CadEmpresas order by CodEmpresa"),
            (std::vector<std::string>{"Primeira|Não|-|4.0-V400|Sim|96 Pixels Padrão",
                                      "Segunda|-|1 - FIXO|4.0-V400|Sim|96 Pixels Padrão",
                                      "Terceira|-|-|4.0-V400|Sim|96 Pixels Padrão"}));
  // A password an older version stored in clear is sealed, in a column wide enough.
  std::string senha = Valor("select SenhaCert from CadEmpresas where RazaoSocial = 'Terceira'");
  EXPECT_TRUE(crypto::SecretBox::IsSealed(senha));
  EXPECT_EQ(crypto::SecretBox::Default().Open(senha).value_or("?"), "Cert#Antiga");
  EXPECT_EQ(Valor("select count(*) from CadEmpresas where SenhaWSPref is not null"), "0");
  // Clients: VARCHAR, trimmed.
  EXPECT_EQ(Valores("select '[' || Nome || '][' || Fantasia || '][' || CPF_CNPJ || ']' from CadClientes "
                    "where CodCliente = 1"),
            std::vector<std::string>{"[Fulano de Tal][Loja][123]"});
  EXPECT_EQ(Valor("select '[' || Nome || ']' from CadClientes where CodCliente = 2"), "[Beltrano]");
  // Settings: the old texts moved, defaults written, the codes mapped.
  EXPECT_EQ(Valor("select DetImpConsidFinais1 || '|' || DetImpConsidFinais3 || '|' || "
                  "coalesce(DetImpConsidFinais2, '-') || '|' || coalesce(RotuloConsidFinais1, '-') from Customizacao"),
            "Confirme o pedido|Garantia de 90 dias|-|-");
  EXPECT_EQ(Valor("select ImprimirOSGravar || '|' || ContadorIndepPedOS || '|' || CalcReducaoICMS || '|' || "
                  "ExigirValidacaoExcluirGrupo || '|' || IndPresencaComp || '|' || CadProdCasasDecQTDE || '|' || "
                  "EmitirNFeAuto || '|' || DetImpCorDetItens from Customizacao"),
            "0|2|Artigo 12, Inciso 1 e 2, Anexo III SP|Sim|-1|6|N|clYellow");
  EXPECT_EQ(Valor("select count(*) from Customizacao where utilSPbaixarEst = false"), "1");
  // Other tables' starting values.
  EXPECT_EQ(Valor("select TipoProd from CadProdutos"), "1");
  EXPECT_EQ(Valor("select ConsultaCliRestrita from CadVendedores"), "S");
  EXPECT_EQ(Valor("select CodProdutoF1 || '|' || CodProdutoSF1 || '|' || CodProdutoMP from ConfigEtiquetas"),
            "0|12|1");
  EXPECT_EQ(Valor("select count(*) from CtrlValidadeCertificado where Renovado = false"), "1");
  EXPECT_EQ(Valor("select InstrucoesMultaAtraso || '|' || UsarAPIWS from ConfigBoletos"), "Multa|N");
  EXPECT_EQ(Valor("select Modulos from PermissoesMod"), "Vendas");
  EXPECT_EQ(Valor("select ValorUnitItem || '|' || ValorTotalItem from VendasItens"), "1.250000000000000|2.500000000000000");
  // The rebuilt tables: consecutive keys in copy order.
  EXPECT_EQ(Valores("select IDMOVESTOQUEITENS || ':' || CODMOVIMENTO || ':' || cast(QTDEMOV as integer) "
                    "from MOVESTOQUEITENS order by 1"),
            (std::vector<std::string>{"1:3:30", "2:5:50", "3:7:70"}));
  EXPECT_EQ(Valores("select IDNUMEROVENDA || ':' || trim(NUMEROFAT) from VENDASFATURA order by 1"),
            (std::vector<std::string>{"1:11/1", "2:12/2"}));
  Exec({"insert into MOVESTOQUEITENS (CODMOVIMENTO) values (9)"});
  EXPECT_EQ(Valor("select IDMOVESTOQUEITENS from MOVESTOQUEITENS where CODMOVIMENTO = 9"), "4");

  // And a second run changes nothing.
  Catalogo once = LeCatalogo(Conn());
  Atualiza();
  ExpectSame(once, LeCatalogo(Conn()), "second run");
  EXPECT_EQ(Valor("select ImprimirOSGravar || '|' || ContadorIndepPedOS from Customizacao"), "0|2");
}

// The settings step counts on three columns of the settings table: where
// one is missing its statement fails and the upgrade stops there, with what
// ran before it kept.
TEST_P(SchemaUpgradeTest, ASettingsTableWithoutAColumnTheStepConvertsStopsTheUpgrade) {
  schema::CriaTabelas(Conn());
  Exec({"insert into Customizacao (ImprimirOSGravar, ContadorIndepPedOS) values ('Sim', 'Não')"});
  struct Case {
    const char* coluna;
    const char* tipo;
    const char* depois;  // ImprimirOSGravar|ContadorIndepPedOS once the upgrade stopped ("-": dropped)
  };
  for (Case c : {Case{"CalcReducaoICMS", "Char(54)", "Sim|Não"}, Case{"ImprimirOSGravar", "Char(3)", "-|Não"},
                 Case{"ContadorIndepPedOS", "Char(3)", "0|-"}}) {
    SCOPED_TRACE(c.coluna);
    Exec({"update Customizacao set ImprimirOSGravar = 'Sim', ContadorIndepPedOS = 'Não'"});
    Exec({(std::string("alter table Customizacao drop ") + c.coluna).c_str()});
    EXPECT_THROW(Atualiza(), std::exception);
    EXPECT_EQ(progresso_.fechado, 1);
    EXPECT_LT(progresso_.posicao, 71);
    auto campo = [&](const std::string& col) {
      return col == c.coluna ? std::string("'-'") : "trim(" + col + ")";
    };
    EXPECT_EQ(Valor("select " + campo("ImprimirOSGravar") + " || '|' || " + campo("ContadorIndepPedOS") +
                    " from Customizacao"),
              c.depois);
    Exec({(std::string("alter table Customizacao add ") + c.coluna + " " + c.tipo).c_str()});
  }
  // The three columns back: the step runs through.
  Exec({"update Customizacao set ImprimirOSGravar = 'Sim', ContadorIndepPedOS = 'Não'"});
  Atualiza();
  EXPECT_EQ(Valor("select trim(ImprimirOSGravar) || '|' || trim(ContadorIndepPedOS) from Customizacao"), "0|2");
}

TEST_P(SchemaUpgradeTest, AStoppedUpgradeResumesAndLosesNothing) {
  CriaBancoAntigo(Conn());
  // A failure between two steps, after the settings and before the rebuilds.
  schema::DefineEtapaAtualizacao("Posicao40", [](schema::ContextoAtualizacao&) {
    throw Exception("falha simulada");
  });
  EXPECT_THROW(Atualiza(), Exception);
  EXPECT_EQ(progresso_.fechado, 1);
  EXPECT_EQ(Valor("select DetImpConsidFinais1 from Customizacao"), "Confirme o pedido");
  EXPECT_EQ(Valor("select count(*) from MOVESTOQUEITENS"), "3");

  RegistraEtapasAtualizacao();
  Atualiza();
  db::testing::FbTestDatabase fresh(GetParam());
  schema::CriaTabelas(fresh.Connection());
  ExpectSameAsFresh(fresh.Connection(), Conn(), "resumed");
  EXPECT_EQ(Valor("select ImprimirOSGravar || '|' || ContadorIndepPedOS || '|' || DetImpConsidFinais1 "
                  "from Customizacao"),
            "0|2|Confirme o pedido");
  EXPECT_EQ(Valores("select IDMOVESTOQUEITENS || ':' || CODMOVIMENTO from MOVESTOQUEITENS order by 1"),
            (std::vector<std::string>{"1:3", "2:5", "3:7"}));
}

TEST_P(SchemaUpgradeTest, ARebuildStoppedAfterTheOldTableWasDroppedGetsItsRowsBack) {
  CriaBancoAntigo(Conn());
  // As a run stopped right after dropping VENDASFATURA left it: the rows
  // only in the holding table.
  Exec({"create table VENDASFATURA_1 (NUMEROVENDA INTEGER, NUMEROFAT CHAR(16), VENCIMENTOFAT DATE, VALORFAT FLOAT)",
        "insert into VENDASFATURA_1 select NUMEROVENDA, NUMEROFAT, VENCIMENTOFAT, VALORFAT from VENDASFATURA",
        "drop table VENDASFATURA"});
  Atualiza();
  EXPECT_EQ(Valores("select IDNUMEROVENDA || ':' || NUMEROVENDA from VENDASFATURA order by 1"),
            (std::vector<std::string>{"1:11", "2:12"}));
  db::testing::FbTestDatabase fresh(GetParam());
  schema::CriaTabelas(fresh.Connection());
  ExpectSameAsFresh(fresh.Connection(), Conn(), "recovered");
}

TEST_P(SchemaUpgradeTest, RowsEnteredBeforeTheRebuildResumedAreKeptWithTheHeldOnes) {
  CriaBancoAntigo(Conn());
  Exec({"create table VENDASFATURA_1 (NUMEROVENDA INTEGER, NUMEROFAT CHAR(16), VENCIMENTOFAT DATE, VALORFAT FLOAT)",
        "insert into VENDASFATURA_1 select NUMEROVENDA, NUMEROFAT, VENCIMENTOFAT, VALORFAT from VENDASFATURA",
        "drop table VENDASFATURA"});
  // The program started again: the creation step made the keyed table and
  // a sale was entered before the upgrade ran.
  schema::CriaTabelas(Conn());
  Exec({"insert into VENDASFATURA (NUMEROVENDA, NUMEROFAT) values (13, '13/1')"});
  Atualiza();
  EXPECT_EQ(Valores("select IDNUMEROVENDA || ':' || NUMEROVENDA from VENDASFATURA order by 1"),
            (std::vector<std::string>{"1:13", "2:11", "3:12"}));
  EXPECT_FALSE(ContemNome(Conn().GetTableNames(), "VENDASFATURA_1"));
}

QUINVO_FB_TEST_SUITE(SchemaUpgradeTest);

}  // namespace
}  // namespace quinvo::upgrades::testing
