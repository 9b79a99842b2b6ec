// The reload of products from stored NF-e documents, the removal of obsolete
// tables, the client conversion resumed and the whole-quantity trigger.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/schema/create_tables.h"
#include "core/tabledata/table_modules.h"
#include "core/upgrades/catalog.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/base/exception.h"
#include "upgrade_fixture.h"

namespace quinvo::upgrades::testing {
namespace {

// The program reads the stored documents with the NF-e reader; here a double
// that knows the one stored document and refuses any other text.
constexpr const char* kDocument = "<NFe>documento 100</NFe>";

std::vector<std::string> g_numeros;

std::vector<ReceivedProduct> ReadDocument(const std::string& xml, const std::string& numero_nfe) {
  g_numeros.push_back(numero_nfe);
  if (xml != kDocument) throw std::runtime_error("XML inválido");
  return {{"A1", "Parafuso", 2, 1.5, 3.00, 0, 0, 0.30, 10},
          {"B2", "Porca sextavada", 4, 0.25, 1.00, 0, 0, 0.05, 5}};
}

class ReloadTest : public UpgradeFixture {
 protected:
  void SetUp() override {
    UpgradeFixture::SetUp();
    g_numeros.clear();
    SetNFeProductReader(ReadDocument);
  }
  void TearDown() override {
    SetNFeProductReader(nullptr);
    UpgradeFixture::TearDown();
  }
};

TEST_P(ReloadTest, ProductsComeBackFromTheStoredDocumentsOnce) {
  schema::CriaTabelas(Conn());
  Exec({"drop index ManifestacaoProd_IDX1", "alter table ManifestacaoProd drop CodEmpresa",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (1, 5, 100)",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (1, 6, 101)",
        "insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (1, 6, 101, '<NFe><quebrado')",
        "insert into ManifestacaoProd (idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, CodProduto) "
        "values (5, 'A1', 'Parafuso', 2, 1.5, 'MEU-A1')"});
  auto st = Conn().Prepare("insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (1, 5, 100, ?)");
  st->Bind(0, db::Value(std::string(kDocument)));
  st->Execute();

  Atualiza();
  EXPECT_EQ(Valores("select trim(CodProdutoFornec) || '|' || coalesce(CodEmpresa, 0) || '|' || "
                    "coalesce(trim(CodProduto), '-') || '|' || coalesce(EntrouEst, '-') || '|' || "
                    "cast(coalesce(VlProd, 0) * 100 as integer) || '|' || cast(coalesce(pIPI, 0) as integer) "
                    "from ManifestacaoProd order by CodProdutoFornec"),
            (std::vector<std::string>{"A1|1|MEU-A1|-|0|0", "B2|1|-|N|100|5"}));
  EXPECT_EQ(progresso_.textos.front(), "Ajustando produtos NFe Entradas de Fornecedores...");
  EXPECT_EQ(progresso_.textos.back(), "");
  // The step adds the column alone, without the index a new database has.
  EXPECT_FALSE(IndiceExiste(Conn(), "ManifestacaoProd_IDX1", "ManifestacaoProd"));
  // Each document read under its own number, in company and number order;
  // the table data module made for the reload is gone again.
  EXPECT_EQ(g_numeros, (std::vector<std::string>{"100", "101"}));
  EXPECT_EQ(MD_Tb, nullptr);

  // The column exists now: a later run reads no document again.
  Exec({"delete from ManifestacaoProd where CodProdutoFornec = 'B2'"});
  Atualiza();
  EXPECT_EQ(Valor("select count(*) from ManifestacaoProd"), "1");
}

TEST_P(ReloadTest, TheTableDataModuleTheProgramHoldsWritesTheProductsAndStays) {
  schema::CriaTabelas(Conn());
  Exec({"drop index ManifestacaoProd_IDX1", "alter table ManifestacaoProd drop CodEmpresa",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (2, 5, 100)"});
  auto st = Conn().Prepare("insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (2, 5, 100, ?)");
  st->Bind(0, db::Value(std::string(kDocument)));
  st->Execute();
  TMD_Tb tb(nullptr, &Conn());
  const std::string texto = tb.ZQyManifestacaoProd->SQL.Text();
  Atualiza();
  EXPECT_EQ(MD_Tb, &tb);
  EXPECT_EQ(tb.ZQyManifestacaoProd->SQL.Text(), texto);
  EXPECT_FALSE(tb.ZQyManifestacaoProd->Active());
  EXPECT_EQ(Valores("select trim(CodProdutoFornec) || '|' || CodEmpresa from ManifestacaoProd order by 1"),
            (std::vector<std::string>{"A1|2", "B2|2"}));
}

TEST_P(ReloadTest, WithoutAReaderTheUpgradeStopsAndTheReloadStaysPending) {
  schema::CriaTabelas(Conn());
  Exec({"drop index ManifestacaoProd_IDX1", "alter table ManifestacaoProd drop CodEmpresa",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (1, 5, 100)"});
  auto st = Conn().Prepare("insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (1, 5, 100, ?)");
  st->Bind(0, db::Value(std::string(kDocument)));
  st->Execute();
  SetNFeProductReader(nullptr);
  EXPECT_THROW(Atualiza(), std::logic_error);
  EXPECT_EQ(Valor("select count(*) from ManifestacaoProd"), "0");

  SetNFeProductReader(ReadDocument);
  Atualiza();
  EXPECT_EQ(Valor("select count(*) from ManifestacaoProd"), "2");
}

TEST_P(ReloadTest, TheSalespeopleAndLabelLoopsLetTheWindowRepaintAfterEachRow) {
  schema::CriaTabelas(Conn());
  Exec({"alter table CadVendedores drop ConsultaCliRestrita", "alter table ConfigEtiquetas drop CodProdutoF1",
        "insert into CadVendedores (Vendedor) values ('Ana')", "insert into CadVendedores (Vendedor) values ('Bia')",
        "insert into CadVendedores (Vendedor) values ('Cid')", "insert into ConfigEtiquetas (CodEmpresa) values (1)",
        "insert into ConfigEtiquetas (CodEmpresa) values (2)"});
  // What the window would show at each repaint: how many rows hold the value.
  auto seen = [this](const char* sql, std::vector<std::string>& out) {
    try {
      std::string v = Valor(sql);
      if (out.empty() || out.back() != v) out.push_back(v);
    } catch (const std::exception&) {
      // the column is not there yet
    }
  };
  std::vector<std::string> vendedores, etiquetas;
  ao_bombear_ = [&] {
    seen("select count(*) from CadVendedores where ConsultaCliRestrita = 'S'", vendedores);
    seen("select count(*) from ConfigEtiquetas where CodProdutoF1 = 0", etiquetas);
  };
  Atualiza();
  ao_bombear_ = nullptr;
  EXPECT_EQ(vendedores, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(etiquetas, (std::vector<std::string>{"1", "2"}));
}

TEST_P(ReloadTest, ObsoleteTablesAndColumnsGoAndAStubbornOneStopsTheUpgrade) {
  schema::CriaTabelas(Conn());
  Exec({"create table TabelaTIPICredPresCBS (NCM char(16), IDPK integer not null primary key)",
        "create index TabelaTIPICredPresCBS_idx1 on TabelaTIPICredPresCBS (NCM)",
        "create generator gen_tabelatipicredprescbs_id",
        "create table VendasTransfCred (NumeroVenda integer)",
        "create generator gen_vendastransfcred_id",
        "alter table CadProdutosBaixaExtra add CodGrupoExtra2 char(16)"});
  // VendasTransfCred lost its trigger by hand: its drop fails and ends the upgrade.
  EXPECT_THROW(Atualiza(), std::exception);
  auto tables = Conn().GetTableNames();
  EXPECT_FALSE(ContemNome(tables, "TabelaTIPICredPresCBS"));
  EXPECT_FALSE(GeradorExiste(Conn(), "gen_tabelatipicredprescbs_id"));
  EXPECT_TRUE(ContemNome(tables, "VendasTransfCred"));

  Exec({"create trigger VendasTransfCred_bi for VendasTransfCred active before insert position 0 as begin end"});
  Atualiza();
  EXPECT_FALSE(ContemNome(Conn().GetTableNames(), "VendasTransfCred"));
  EXPECT_FALSE(ContemNome(Conn().GetColumnNames("CadProdutosBaixaExtra"), "CodGrupoExtra2"));
}

TEST_P(ReloadTest, AClientConversionStoppedHalfWayFinishesItsRows) {
  schema::CriaTabelas(Conn());
  // As a stopped run left it: some columns already VARCHAR, one still CHAR,
  // no row trimmed yet.
  Exec({"alter table CadClientes alter Fantasia type varchar(40)",
        "insert into CadClientes (Nome, Fantasia, Cidade_NF) values (' Ana  ', ' Loja ', 'Rio ')",
        "comment on column CadClientes.NOME is 'Conversao VARCHAR pendente'"});
  Atualiza();
  EXPECT_EQ(Valor("select '[' || Nome || '][' || Fantasia || '][' || Cidade_NF || ']' from CadClientes"),
            "[Ana][Loja][Rio]");
  EXPECT_EQ(Valor("select coalesce(rdb$description, '-') from rdb$relation_fields "
                  "where rdb$relation_name = 'CADCLIENTES' and rdb$field_name = 'NOME'"),
            "-");
}

TEST_P(ReloadTest, SettingsWithBothTheOldAndTheNewTextKeepBoth) {
  schema::CriaTabelas(Conn());
  Exec({"alter table Customizacao add ConfirmacaoPedDetImp blob sub_type text",
        "insert into Customizacao (DetImpConsidFinais1, ConfirmacaoPedDetImp, ImprimirOSGravar) "
        "values ('novo', 'antigo', '2')"});
  Atualiza();
  EXPECT_EQ(Valor("select DetImpConsidFinais1 || '|' || ConfirmacaoPedDetImp || '|' || ImprimirOSGravar "
                  "from Customizacao"),
            "novo|antigo|2");
}

TEST_P(ReloadTest, WholeQuantityTriggerDropsTheFractionOnlyWhenThereIsNone) {
  schema::CriaTabelas(Conn());
  CriaTriggerQtdeInteira(Conn());
  CriaTriggerQtdeInteira(Conn());  // once only
  EXPECT_TRUE(TriggerExiste(Conn(), "CADPRODUTOS_FLOAT_TO_INT"));
  Exec({"insert into CadProdutos (CodProduto, QtdeAtual) values ('A', 3)",
        "insert into CadProdutos (CodProduto, QtdeAtual) values ('B', 2.5)",
        "insert into CadProdutos (CodProduto, QtdeAtual) values ('C', 8589934592)"});
  EXPECT_EQ(Valores("select cast(QtdeAtual * 10 as bigint) from CadProdutos order by CodProduto"),
            (std::vector<std::string>{"30", "25", "85899345920"}));
}

QUINVO_FB_TEST_SUITE(ReloadTest);

}  // namespace
}  // namespace quinvo::upgrades::testing
