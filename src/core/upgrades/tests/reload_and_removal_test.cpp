// The reload of products from stored NF-e documents, the removal of obsolete
// tables, the client conversion resumed and the whole-quantity trigger.
#include <gtest/gtest.h>

#include "core/schema/create_tables.h"
#include "core/upgrades/catalog.h"
#include "platform/base/exception.h"
#include "upgrade_fixture.h"

namespace quinvo::upgrades::testing {
namespace {

std::string Item(const char* cprod, const char* xprod, const char* qcom, const char* vuncom, const char* vprod,
                 const char* pipi, const char* vipi) {
  return std::string("<det nItem=\"1\"><prod><cProd>") + cprod + "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + xprod +
         "</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>" + qcom + "</qCom><vUnCom>" + vuncom +
         "</vUnCom><vProd>" + vprod +
         "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1</qTrib><vUnTrib>1</vUnTrib>"
         "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
         "<vBC>0</vBC><pICMS>0</pICMS><vICMS>0</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
         "<vBC>" + vprod + "</vBC><pIPI>" + pipi + "</pIPI><vIPI>" + vipi + "</vIPI></IPITrib></IPI></imposto></det>";
}

std::string Document() {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
         "Id=\"NFe35240811222333000181550010000001001000001005\"><ide><cUF>35</cUF><cNF>00000100</cNF>"
         "<natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>100</nNF><dhEmi>2024-08-01T10:00:00-03:00</dhEmi>"
         "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV>"
         "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
         "<verProc>1</verProc></ide><emit><CNPJ>11222333000181</CNPJ><xNome>Fornecedor</xNome><enderEmit>"
         "<xLgr>Rua</xLgr><nro>1</nro><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun>"
         "<UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>" +
         Item("A1", "Parafuso", "2.0000", "1.5000000000", "3.00", "10.00", "0.30") +
         Item("B2", "Porca sextavada", "4.0000", "0.2500000000", "1.00", "5.00", "0.05") +
         "<total><ICMSTot><vBC>0</vBC><vICMS>0</vICMS><vProd>4.00</vProd><vNF>4.35</vNF></ICMSTot></total>"
         "<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>4.35</vPag></detPag></pag>"
         "</infNFe></NFe>";
}

class ReloadTest : public UpgradeFixture {};

TEST_P(ReloadTest, ProductsComeBackFromTheStoredDocumentsOnce) {
  schema::CriaTabelas(Conn());
  Exec({"drop index ManifestacaoProd_IDX1", "alter table ManifestacaoProd drop CodEmpresa",
        "create table NFEntradasBaixadasXML (CodEmpresa integer, IDDFE integer, NumeroNFe integer, "
        "XML blob sub_type text)",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (1, 5, 100)",
        "insert into NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe) values (1, 6, 101)",
        "insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (1, 6, 101, '<NFe><quebrado')",
        "insert into ManifestacaoProd (idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, CodProduto) "
        "values (5, 'A1', 'Parafuso', 2, 1.5, 'MEU-A1')"});
  auto st = Conn().Prepare("insert into NFEntradasBaixadasXML (CodEmpresa, IDDFE, NumeroNFe, XML) values (1, 5, 100, ?)");
  st->Bind(0, db::Value(Document()));
  st->Execute();

  Atualiza();
  EXPECT_EQ(Valores("select trim(CodProdutoFornec) || '|' || coalesce(CodEmpresa, 0) || '|' || "
                    "coalesce(trim(CodProduto), '-') || '|' || coalesce(EntrouEst, '-') || '|' || "
                    "cast(coalesce(VlProd, 0) * 100 as integer) || '|' || cast(coalesce(pIPI, 0) as integer) "
                    "from ManifestacaoProd order by CodProdutoFornec"),
            (std::vector<std::string>{"A1|1|MEU-A1|-|0|0", "B2|1|-|N|100|5"}));
  EXPECT_EQ(progresso_.textos.front(), "Ajustando produtos NFe Entradas de Fornecedores...");
  EXPECT_TRUE(IndiceExiste(Conn(), "ManifestacaoProd_IDX1", "ManifestacaoProd"));

  // The column exists now: a later run reads no document again.
  Exec({"delete from ManifestacaoProd where CodProdutoFornec = 'B2'"});
  Atualiza();
  EXPECT_EQ(Valor("select count(*) from ManifestacaoProd"), "1");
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
