/*
 * Builds a database in an earlier layout, with sample rows, for the upgrade to work on. The old
 * table list is not written out but derived from the current data model: added columns are taken
 * away, changed types are set back, and dropped columns and tables are put in again. That list
 * goes to the normal creation routine, after which two tables without a key are created by hand
 * and the rows are inserted. Since the model is the starting point, anything new in it also
 * appears in the old database unless the lists here take it out.
 */
#include "old_layout.h"

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/schema/create_tables.h"
#include "platform/base/component.h"

namespace quinvo::upgrades::testing {

// Declared ahead because OldModel uses it before its definition at the end. It lies outside the
// unnamed namespace and so has external linkage; the function of the same name in
// catalog_snapshot.cpp is local to that file, so the two do not clash. Unlike that one, it keeps
// trailing blanks.
std::string Upper(std::string_view s);

namespace {

// One table with the columns that OldModel takes out of it. When a step starts adding another
// column, that column belongs in this list too: otherwise the old database already has it,
// Acrescenta returns false, and the adding is never exercised.
struct Removidas {
  const char* tabela;
  std::vector<const char*> colunas;
};

// Columns the upgrade steps add.
const std::vector<Removidas> kAcrescentadas = {
    {"CadEmpresas",
     {"AlterarEscalaPadrao", "AlterarEscalaPadraoCCe", "FontePadraoDFe", "EmitirNFReformaTrib", "TipoCredSN",
      "CodigoNBS", "CodigoNCM", "CodigoIndOP", "CSTIBSCBS", "cClassTribIBSCBS", "AliquotaIBSUF", "AliquotaIBSMun",
      "AliquotaCBS", "GerarPDFPor", "ModeloReport", "NovaEscalaImpNFe", "NovaEscalaImpCCe"}},
    {"CadClientes", {"RetOrgaoPublico"}},
    {"CadClientesEnt", {"InscEstadual", "Nome"}},
    {"CadEmail", {"SenhaAWS"}},
    {"CadDecretos", {"ExibirTodasNF"}},
    {"CadFornecedores", {"EntradaCento"}},
    {"CadFuncionariosEventos", {"FaltaInjustificada"}},
    {"CadProdutos", {"TipoProd", "CodEspecial", "ExigeConversao"}},
    {"CadTransportadora", {"IntegrarB2B"}},
    {"CadVendedores", {"IDPKPermissoes", "ConsultaCliRestrita"}},
    {"ConfigBoletos",
     {"SacadoAvalista", "CaracTitulo", "DiasLimitePagto", "CodigoMoraJuros", "PercentualMulta",
      "LayoutVersaoArquivo", "UsarAPIWS"}},
    {"ConfigEtiquetas",
     {"CodProduto", "CodProdutoL", "CodProdutoC", "CodProdutoF", "CodProdutoF1", "CodProdutoSF1", "CodProdutoMP",
      "CodProdutoCT", "ExibeSelecPortaImp"}},
    {"ContaCorrente", {"CodTransportadora", "CodReduzido", "DescCodReduzido"}},
    {"CadCodPlanoContas", {"CodReduzido", "DescCodReduzido"}},
    {"Customizacao",
     {"ExigirValidacaoExcluirGrupo", "ImpValesFormCupom", "IndPresencaComp", "IndIntermediador", "IndFormaPagto",
      "UtilCodProdFornecImpPed", "ExibeBloqueiaCodBarras", "FormatoLeiautePDOSVL", "DadosBancariosPedDetImp",
      "RotuloConsidFinais1", "DetImpConsidFinais1", "RotuloConsidFinais2", "DetImpConsidFinais2",
      "RotuloConsidFinais3", "DetImpConsidFinais3", "RotuloConsidFinais4", "DetImpConsidFinais4",
      "DetImpCorDetItens", "DetImpCorLetrasItens", "QtdeCasasDecQTDE_PDComp", "QtdeCasasDecVLUNIT_PDComp",
      "QtdeCasasDecVLTOT_PDComp", "ExibirInfAdProdPDOSVL", "FazerCalcMetros", "IntegrarModulosAcessRapido",
      "CadProdCasasDecQTDE", "MonitorarConexao", "IntervaloMonitorar", "MonitorarInatividade",
      "CtrlClientesVendedor", "AtivarHubPagamento", "IniLancSimples", "utilSPbaixarEst", "ExibirPlanoContasPor",
      "EmitirNFeAuto", "ExibirCSTIBSCBSISRes"}},
    {"CtrlValidadeCertificado", {"RENOVADO"}},
    {"ManifestacaoProd", {"CodEmpresa"}},
    {"NFEntradas", {"TipoNF"}},
    {"PedCompra", {"TotalDesc"}},
    {"PedCompraProd", {"NumeroOP", "TipoProd", "Desconto", "QtdeOP", "IDProduto"}},
    {"PedidosML", {"Etapa", "Email"}},
    {"TabelaClassTrib",
     {"indEstornoCred", "indNFeABI", "indNFe", "indNFCe", "indCTe", "indCTeOS", "indBPe", "indBPeTA", "indBPeTM",
      "indNF3e", "indNFSe", "indNFSeVia", "indNFCom", "indNFAg", "indNFGas", "indDERE", "ANEXO"}},
    {"VersaoTabelaCSTIBSCBS", {"NomeTabela", "DataCriacao", "TabVigente"}},
    {"VendasItens", {"CodBarras", "NumeroOP"}},
    {"VendasItensIBSCBS", {"IndEstornoCred"}},
    {"VendasItensCredPresIBSZFM", {"competApur"}},
    {"VendasNFSe", {"XML"}},
    {"VendasURLPagto", {"IDURL"}},
};

// Used in two ways. In kTiposAntigos the entry replaces the type of a column the model still has,
// and one whose table or column matches nothing has no effect. In kColunasObsoletas it is a whole
// column to append, so it must not name one that is still in the model, or the table would get it
// twice.
struct Tipo {
  const char* tabela;
  const char* coluna;
  const char* tipo;
};

// Older types the upgrade widens or converts.
const std::vector<Tipo> kTiposAntigos = {
    {"CadEmpresas", "VersaoNFe", "Char(3)"},
    {"CadEmpresas", "SenhaCert", "Char(16)"},
    {"CadEmpresas", "SenhaWSPref", "Char(24)"},
    {"CadClientes", "Nome", "Char(54)"},
    {"CadClientes", "Fantasia", "Char(40)"},
    {"CadClientes", "InscSuframa", "Char(12)"},
    {"CadClientes", "CPF_CNPJ", "Char(18)"},
    {"CadClientes", "InscEstadual", "Char(16)"},
    {"CadClientes", "IndInscEstadual", "Char(32)"},
    {"CadClientes", "InscMunicipal", "Char(12)"},
    {"CadClientes", "Endereco_NF", "Char(50)"},
    {"CadClientes", "Numero_NF", "Char(8)"},
    {"CadClientes", "Complemento_NF", "Char(24)"},
    {"CadClientes", "Bairro_NF", "Char(24)"},
    {"CadClientes", "Cidade_NF", "Char(24)"},
    {"CadClientes", "DiaFaturamento", "Char(24)"},
    {"ConfigBoletos", "InstrucoesMultaAtraso", "Char(54)"},
    {"Customizacao", "CalcReducaoICMS", "Char(12)"},
    {"PedCompra", "NumNFFornecedor", "Char(40)"},
    {"PedCompraProd", "Descricao", "Char(120)"},
    {"PedCompraProd", "NumeroOPTodas", "Char(120)"},
    {"PermissoesMod", "Modulos", "Char(54)"},
    {"TabelaIBPT", "Codigo", "Char(10)"},
    {"VendasItens", "ValorUnitItem", "Float"},
    {"VendasItens", "ValorTotalItem", "Float"},
};

// Columns of older versions that the upgrade removes.
const std::vector<Tipo> kColunasObsoletas = {
    {"CadEmpresas", "DirHostLoja", "Char(54)"},
    {"CadEmpresas", "ProxyHost", "Char(54)"},
    {"CadEmpresas", "ProxyPort", "Integer"},
    {"CadEmpresas", "ProxyUser", "Char(24)"},
    {"CadEmpresas", "ProxyPass", "Char(24)"},
    {"CadProdutosBaixaExtra", "CodGrupoExtra2", "Char(16)"},
    {"CadProdutosBaixaExtra", "CodProdutoExtra2", "Char(30)"},
    {"CadProdutosFornec", "QtdeAtual", "Float"},
    {"CadProdutosFornec", "PrecoUnit", "Float"},
    {"Customizacao", "CoresImp", "Char(32)"},
    {"Customizacao", "ExibirCSTIPIPedOrcVal", "Char(3)"},
    {"Customizacao", "BaixarEstoqueVendaPA", "Char(3)"},
    {"Customizacao", "NomeArqRemessa", "Char(54)"},
    {"Customizacao", "EmitirNFReformaTrib", "Char(3)"},
    {"Customizacao", "MetodoEnvioNFe", "Char(16)"},
    {"Customizacao", "ConfirmacaoPedDetImp", "Blob sub_type text"},
    {"Customizacao", "CancelamentoPedDetImp", "Blob sub_type text"},
    {"Customizacao", "GarantiaPedDetImp", "Blob sub_type text"},
    {"Customizacao", "AssistTecnicaPedDetImp", "Blob sub_type text"},
};

// Takes each table through the lists in a fixed order: drop the added columns, set back old types,
// append the obsolete columns, then filter the indexes. For CadClientes, RetOrgaoPublico
// disappears and Nome becomes Char(54). EmitirNFReformaTrib shows a column changing tables: it is
// taken out of CadEmpresas and appended to Customizacao as Char(3).
schema::TableList OldModel() {
  schema::TableList out;
  // The loop variable is a copy, so the edits below leave the shared model as it is. Later steps
  // and comparisons read their types from that model.
  for (schema::TableDef t : schema::AllTables()) {
    // Tables tied to an edition are left out altogether, so the old database does not contain
    // them.
    if (!t.edition.empty()) continue;
    // A table created from the model gets a key, and these two must start without one.
    // CriaBancoAntigo creates them with plain statements instead.
    if (SameText(t.name, "MovEstoqueItens") || SameText(t.name, "VendasFatura")) continue;
    std::set<std::string> removed;
    for (const Removidas& r : kAcrescentadas)
      if (SameText(r.tabela, t.name))
        for (const char* c : r.colunas) removed.insert(Upper(c));
    std::vector<schema::ColumnDef> cols;
    for (schema::ColumnDef c : t.columns) {
      // Both sides are in upper case, so the spelling of a name in the lists need not match the
      // model's letter case.
      if (removed.count(Upper(c.name))) continue;
      for (const Tipo& old : kTiposAntigos)
        if (SameText(old.tabela, t.name) && SameText(old.coluna, c.name)) c.type = old.tipo;
      cols.push_back(c);
    }
    // Obsolete columns go after the model's own, so they come last in the created table.
    for (const Tipo& o : kColunasObsoletas)
      if (SameText(o.tabela, t.name)) cols.push_back({o.coluna, o.tipo});
    t.columns = cols;
    std::vector<schema::IndexDef> idx;
    // An index on a column that was taken out has to go with it, since creating it would fail.
    // CONTACORRENTE_IDX5 is excluded by name, whether or not its column was removed.
    for (const schema::IndexDef& i : t.indexes)
      if (!removed.count(Upper(i.column)) && !SameText(i.name, "CONTACORRENTE_IDX5")) idx.push_back(i);
    t.indexes = idx;
    // Without starting rows in the definitions, the sample rows come from the inserts in
    // CriaBancoAntigo.
    t.initial_rows.clear();
    out.push_back(t);
  }
  // Obsolete tables of an earlier layout of the tax-reform groups.
  out.push_back({.name = "VendasIS",
                 .columns = {{"NumeroVenda", "Integer"}, {"vIS", "Float"}},
                 .indexes = {{"VendasIS_idx1", "NumeroVenda"}, {"VendasIS_idx2", "vIS"}}});
  // Neither obsolete table is in any of the lists above, so both are given whole here. This one
  // must keep its name, as CriaBancoAntigo drops its trigger by the name built from it.
  out.push_back({.name = "TabelaTIPICredPresIBS",
                 .columns = {{"NCM", "Char(16)"}},
                 .indexes = {{"TabelaTIPICredPresIBS_idx1", "NCM"}}});
  return out;
}

void Exec(db::Connection& c, const std::string& sql) { c.ExecuteDirect(sql); }

}  // namespace

// Expects a database without these tables, since it creates them all. The rows go in last and use
// old columns: ConfirmacaoPedDetImp in Customizacao exists only through kColunasObsoletas, so
// removing it there makes the insert fail. MOVESTOQUEITENS receives 7, 3, 5 and VENDASFATURA 12,
// then 11, so the order of insertion differs from the order of the numbers. Of the three
// CadEmpresas rows, the first two give AliquotaCredSN as 0 and 2.5, and the third leaves it out.
void CriaBancoAntigo(db::Connection& c) {
  schema::TableList old = OldModel();
  schema::OpcoesCriacao op;
  // Only the address is stored, so `old` has to live until CriaTabelas has returned.
  op.tabelas = &old;
  schema::CriaTabelas(c, op);
  // The trigger of one obsolete table was dropped by hand.
  Exec(c, "Drop Trigger TabelaTIPICredPresIBS_bi");
  // The two tables without a key.
  Exec(c,
       "Create Table MOVESTOQUEITENS (CODMOVIMENTO INTEGER, NUMEROVENDA INTEGER, DATAMOV DATE, QTDEMOV FLOAT, "
       "QTDEATUAL FLOAT, VALORUNITITEM FLOAT, VALORTOTALITEM FLOAT)");
  Exec(c, "Create Index MOVESTOQUEITENS_IDX1 on MOVESTOQUEITENS (CODMOVIMENTO)");
  // No key, generator or trigger is created for this table or the one before it, which is the
  // state that the rebuild routines look for.
  Exec(c, "Create Table VENDASFATURA (NUMEROVENDA INTEGER, NUMEROFAT CHAR(16), VENCIMENTOFAT DATE, VALORFAT FLOAT)");
  Exec(c, "Create Index VENDASFATURA_IDX1 on VENDASFATURA (NUMEROVENDA)");

  // Rows whose values the upgrade converts.
  for (const char* sql : {
           "insert into MOVESTOQUEITENS (CODMOVIMENTO, QTDEMOV) values (7, 70)",
           "insert into MOVESTOQUEITENS (CODMOVIMENTO, QTDEMOV) values (3, 30)",
           "insert into MOVESTOQUEITENS (CODMOVIMENTO, QTDEMOV) values (5, 50)",
           "insert into VENDASFATURA (NUMEROVENDA, NUMEROFAT, VALORFAT) values (12, '12/2', 20)",
           "insert into VENDASFATURA (NUMEROVENDA, NUMEROFAT, VALORFAT) values (11, '11/1', 10)",
           "insert into CadEmpresas (RazaoSocial, AliquotaCredSN, VersaoNFe) values ('Primeira', 0, '4.0')",
           "insert into CadEmpresas (RazaoSocial, AliquotaCredSN, VersaoNFe) values ('Segunda', 2.5, '4.0')",
           "insert into CadEmpresas (RazaoSocial, VersaoNFe, ProxyHost, SenhaCert) values ('Terceira', '3.1', 'proxy', "
           "'Cert#Antiga')",
           "insert into CadClientes (Nome, Fantasia, CPF_CNPJ) values ('  Fulano de Tal ', ' Loja ', '123 ')",
           "insert into CadClientes (Nome) values ('Beltrano')",
           "insert into CadVendedores (Vendedor) values ('Ana')",
           "insert into CadProdutos (CodProduto) values ('P1')",
           "insert into ConfigEtiquetas (CodEmpresa) values (1)",
           "insert into ConfigBoletos (CodEmpresa, InstrucoesMultaAtraso) values (1, 'Multa')",
           "insert into CtrlValidadeCertificado (NUMSERIECERT) values ('ABC')",
           "insert into PermissoesMod (Senha, Modulos) values ('x', 'Vendas')",
           "insert into VendasItens (CodProduto, ValorUnitItem, ValorTotalItem) values ('P1', 1.25, 2.5)",
           "insert into Customizacao (ConfirmacaoPedDetImp, GarantiaPedDetImp, ImprimirOSGravar, "
           "ContadorIndepPedOS, CalcReducaoICMS, EmitirNFReformaTrib) values ('Confirme o pedido', 'Garantia de 90 "
           "dias', 'Sim', 'Não', 'Artigo 12, I', 'Sim')",
       })
    Exec(c, sql);
}

// Changes letter case only and keeps the length, which is enough for OldModel, where both the
// listed names and the model's names pass through it before they are compared.
std::string Upper(std::string_view s) {
  std::string r(s);
  // Going through unsigned char keeps the argument within the range toupper accepts, also for
  // bytes above 127.
  for (char& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return r;
}

}  // namespace quinvo::upgrades::testing
