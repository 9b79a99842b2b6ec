/*
 * Holds the catalogue that creation and migration of the work file are driven by: the current
 * layout of each table, the column changes for older files, the conditions for rebuilding a table,
 * the creation order and the tables no longer used. Each function returns a reference to a
 * constant list built on the first call and kept until the program ends. The lists refer to each
 * other by plain table and column names that the compiler does not check, so a rename has to be
 * made in all of them. TMD_SQLite also walks the table list to make one component per table.
 */
#include "core/sqlite/tables/work_table_def.h"

namespace quinvo::sqlite {

const WorkTableList& AllWorkTables() {
  // The lambda runs once, on the first call; C++ makes the initialisation of a local static
  // thread-safe. Later calls return the same object, so references into the list stay valid and
  // callers can keep them.
  static const WorkTableList all = [] {
    WorkTableList t;
    // Both functions append to the same list, so the core tables come before the sale tables. This
    // order decides the order in which TMD_SQLite makes its components; the order of creation in
    // the file comes from WorkCreationSteps instead.
    CoreWorkTables(t);
    SaleStagingTables(t);
    return t;
  }();
  return all;
}

// Brings the columns of tables that already exist up to the current layout. kAdd carries the new
// column and its declared type, kRename the old and the new name, kDrop only the column. A new
// column in a table definition needs a kAdd entry here as well: a table already in a user's file
// is not created again and would otherwise lack it. The type must be repeated exactly as in the
// definition, as with DiasLimitePagto, Integer in both places. VendasItensTMP and
// VendasItensTMP_Copia are separate tables, so a change to the sale items needs one entry for
// each.
const std::vector<WorkColumnChange>& WorkColumnChanges() {
  // Columns flagged true in the table definitions are left out of the create statement and arrive
  // through their kAdd entry, even in a new file. PedCompras gets QtdeOP, NumeroOPTodas, TipoProd,
  // infAdProd and IDProduto this way, so removing one of those entries would leave new files
  // without the column. SQLite appends added columns at the end, so the order of the entries is
  // also the resulting column order.
  static const std::vector<WorkColumnChange> changes = {
      {"Boletos", WorkColumnChange::kAdd, "DiasLimitePagto", "Integer"},
      {"ListaProdQtde", WorkColumnChange::kAdd, "Descricao", "Char(120)"},
      {"ListaProdQtde", WorkColumnChange::kAdd, "SaldoPendencia", "Float"},
      {"ListaProdQtde", WorkColumnChange::kAdd, "Especie", "Char(16)"},
      {"NFEntradas", WorkColumnChange::kAdd, "Tipo", "Char(1)"},
      {"NFEntradas", WorkColumnChange::kAdd, "NumeroVenda", "Integer"},
      {"NFEntradas", WorkColumnChange::kAdd, "TipoNF", "Integer"},
      {"PedCompras", WorkColumnChange::kAdd, "QtdeOP", "Integer"},
      {"PedCompras", WorkColumnChange::kAdd, "NumeroOPTodas", "Char(120)"},
      {"PedCompras", WorkColumnChange::kAdd, "TipoProd", "Char(3)"},
      {"PedCompras", WorkColumnChange::kAdd, "Desconto", "Float"},
      {"PedCompras", WorkColumnChange::kAdd, "infAdProd", "Char(500)"},
      {"PedCompras", WorkColumnChange::kAdd, "IDProduto", "Integer"},
      {"ResgPedCompra", WorkColumnChange::kAdd, "Especie", "Char(16)"},
      {"PosicaoOrcamentos", WorkColumnChange::kRename, "ValorFalt", "ValorFat"},
      {"PosicaoPedidos", WorkColumnChange::kRename, "ValorFalt", "ValorFat"},
      {"PosicaoVales", WorkColumnChange::kRename, "ValorFalt", "ValorFat"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "cAtivSN", "Char(8)"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "pIBSSN", "Float"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "vIBSSN", "Float"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "pCBSSN", "Float"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "vCBSSN", "Float"},
      {"VendasItensTMP", WorkColumnChange::kDrop, "CodAtividadeSN"},
      {"VendasItensTMP", WorkColumnChange::kDrop, "AliqEfetivaIBSSN"},
      {"VendasItensTMP", WorkColumnChange::kDrop, "AliqEfetivaCBSSN"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "Repetido", "Char(40)"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "AliquotaFreteItem", "Float"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "ValorFreteItem", "Float"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "LimiteDescPermitir", "Integer"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "ChaveAcessoDFeRef", "Char(54)"},
      {"VendasItensTMP", WorkColumnChange::kAdd, "ItemDFeRef", "Integer"},
      {"VendasItensTMP_Copia", WorkColumnChange::kDrop, "CodAtividadeSN"},
      {"VendasItensTMP_Copia", WorkColumnChange::kDrop, "AliqEfetivaIBSSN"},
      {"VendasItensTMP_Copia", WorkColumnChange::kDrop, "AliqEfetivaCBSSN"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "Repetido", "Char(40)"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "AliquotaFreteItem", "Float"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "ValorFreteItem", "Float"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "LimiteDescPermitir", "Integer"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "ChaveAcessoDFeRef", "Char(54)"},
      {"VendasItensTMP_Copia", WorkColumnChange::kAdd, "ItemDFeRef", "Integer"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "Unidade", "Char(2)"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "CodSitTrib", "Char(16)"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "NCM", "Char(16)"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "CEST", "Char(16)"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "CFOP", "Char(8)"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "AliquotaIPIVenda", "Float"},
      {"VendasItensVLCupom", WorkColumnChange::kAdd, "AliquotaICMSVenda", "Float"},
      {"VendasItensIBSCBS", WorkColumnChange::kAdd, "IndEstornoCred", "Char(1)"},
  };
  return changes;
}

// Names the layouts that are too old to be changed column by column, each recognised by one test
// on a column. The current definition must not meet its own test, or a freshly created table would
// be taken for an old one at the next connect. That holds here: VendasItensTMP has no ID,
// Descricao in PedCompras is VarChar(500), which is none of the listed types, and VendasCompraGov
// has tpEnteGov.
const std::vector<WorkTableRebuild>& WorkTableRebuilds() {
  static const std::vector<WorkTableRebuild> rebuilds = {
      // the sale-item layout that had a column ID
      {"VendasItensTMP", WorkTableRebuild::kColumnPresent, "ID"},
      // purchase-order items whose description was a Char(500)
      {"PedCompras", WorkTableRebuild::kDeclaredTypeIs, "Descricao",
       {"CHAR(500)", "CHAR", "TYPE Char(500)"}},
      {"VendasCompraGov", WorkTableRebuild::kColumnAbsent, "tpEnteGov"},
  };
  return rebuilds;
}

// Gives the order of creation. In each step the first list names tables whose older layout has to
// go before the tables of the second list are created. Each table of AllWorkTables stands in
// exactly one step, and a new one must be added here too, or it gets a component but no table in
// the file. The order matters on failure: the procedure ends at a failing statement, so an error
// at PedCompras in the second step leaves the sale tables of the last step uncreated until another
// connect.
const std::vector<WorkCreationStep>& WorkCreationSteps() {
  static const std::vector<WorkCreationStep> steps = {
      // Reports, lists, imports, return files and the documents an NF-e
      // refers to.
      {{},
       {"AcumulaCFOP", "Balanco", "BlocoK", "Unidades", "Boletos", "CliInativos", "ComprasCalcSBTrib", "ComissaoVend",
        "ContaCorrenteDebCred", "CurvaABC", "CurvaABC_1", "Duplicatas", "Funcionario", "ListaProdFornec",
        "ListaProdQtde", "ManifestoCarga", "NFEntradas", "NFRef", "NFSaida", "NFSaidaCFOP", "NFGrupoCFOP",
        "Pagamentos"}},
      // Purchase-order items of an older layout go first.
      {{"PedCompras"},
       {"PedCompras", "PosicaoOrcamentos", "PosicaoPedidos", "PosicaoVales", "ProdutosQtdeMin", "ReajusteProdutos",
        "RegistroC405", "RelatFunc", "ResgPedCompra", "SemanasPorMes", "TotalProdutos"}},
      {{"VendasCompraGov"}, {"VendasCompraGov"}},
      // The sale being entered.
      {{},
       {"VendasCalcSBTrib", "VendasDIFALCST00", "VendasItensTMP", "VendasItensTMP_Copia", "VendasItensIS",
        "VendasItensIBSCBS", "VendasItensCredPresOper", "VendasItensCredPresIBS", "VendasItensCredPresCBS",
        "VendasItensCompraGov", "VendasItensTransfCred", "VendasItensCredPresIBSZFM", "VendasItensVLCupom",
        "VendasNFAntecPagto"}},
  };
  return steps;
}

// None of these names occurs in AllWorkTables or WorkCreationSteps, so they get neither a
// component nor a create statement. Do not reuse one for a new table while it is still listed
// here.
const std::vector<std::string_view>& ObsoleteWorkTables() {
  static const std::vector<std::string_view> obsolete = {
      "CadProdutosOPInc", "CadProdutosOPIncExtra", "MovimentoPorDia", "MovimentoPorDiaSemanal"};
  return obsolete;
}

}  // namespace quinvo::sqlite
