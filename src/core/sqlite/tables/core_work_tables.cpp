/*
 * Appends the layouts of the report, list, import and return-file tables to the list handed in by
 * AllWorkTables; it touches no database itself. Each entry gives a table name, its columns in
 * order with their declared types and, for ComissaoVend alone, indexes. The order of entries does
 * not decide the order of creation, which WorkCreationSteps sets by name. A column with a third
 * value of true is left out of the create statement and added by its entry in WorkColumnChanges,
 * so the two must be kept in step. Changing a column here affects only newly created tables;
 * existing files need a change entry too.
 */
#include <utility>

#include "core/sqlite/tables/work_table_def.h"

namespace quinvo::sqlite {

// Report, list, import and return-file work tables.
void CoreWorkTables(WorkTableList& out) {
  // Outgoing-invoice register: quantities per CFOP and unit.
  out.push_back({
      .name = "AcumulaCFOP",
      .columns = {
          {"NumeroNF", "Integer"}, {"CFOP", "Char(12)"}, {"Unidade", "Char(4)"},
          {"Quantidade", "Float"},
      },
  });

  // Current-account balance.
  out.push_back({
      .name = "Balanco",
      .columns = {
          {"CodEmpresa", "Integer"}, {"DataVencto", "Date"}, {"Credito", "Float"},
          {"Debito", "Float"}, {"Saldo", "Float"},
      },
  });

  // SPED block K stock rows.
  out.push_back({
      .name = "BlocoK",
      .columns = {
          {"DT_EST", "Date"}, {"COD_PROD", "Char(24)"}, {"COD_ITEM", "Char(8)"}, {"QTD", "Float"},
          {"COD_PART", "Integer"},
      },
  });

  // SPED units of measure met by the block K run, with their names.
  out.push_back({
      .name = "Unidades",
      .columns = {{"Unidade", "Char(8)"}, {"Descricao", "Char(54)"}},
  });

  // Billing: a batch of bank slips.
  out.push_back({
      .name = "Boletos",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroVenda", "Integer"}, {"NumeroCli", "Float"},
          {"Nome", "Char(54)"}, {"NumeroNF", "Integer"}, {"NumeroFat", "Char(24)"},
          {"VencimentoFat", "Date"}, {"ValorFat", "Float"}, {"Parcela", "Integer"},
          {"Instrucoes", "Char(240)"}, {"DDA", "Char(1)"}, {"Imprimir", "Char(1)"},
          {"RemessaGerada", "Char(1)"}, {"DiasLimitePagto", "Integer"},
      },
  });

  // Inactive clients report.
  out.push_back({
      .name = "CliInativos",
      .columns = {
          {"NumeroCli", "Integer"}, {"Nome", "Char(54)"}, {"DataEmissao", "Date"},
          {"DDD", "Char(5)"}, {"Fone1", "Char(16)"}, {"Fone2", "Char(16)"}, {"Contato", "Char(54)"},
          {"Email", "Char(54)"},
      },
  });

  // Purchase orders: tax-substitution calculation.
  out.push_back({
      .name = "ComprasCalcSBTrib",
      .columns = {
          {"AliquotaICMSCompra", "Float"}, {"AliquotaICMSOrigem", "Float"}, {"IVA", "Float"},
          {"BaseCalcICMSSB", "Float"}, {"TotalICMSSB", "Float"}, {"TotalProdutos", "Float"},
          {"TotalICMS", "Float"}, {"TotalIPI", "Float"},
      },
  });

  // Salesperson commissions report.
  out.push_back({
      .name = "ComissaoVend",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CodVendedor", "Integer"}, {"NumeroVenda", "Integer"},
          {"NumeroNFe", "Integer"}, {"NumeroCli", "Integer"}, {"Nome", "Char(54)"},
          {"DataVenda", "Date"}, {"ValorVenda", "Float"}, {"ValorComissao", "Float"},
          {"Pago", "Char(1)"}, {"DataPagto", "Date"}, {"Tipo", "Char(8)"},
          {"Descricao", "Char(240)"}, {"ValorUnitItem", "Float"}, {"PesoBruto", "Char(24)"},
      },
      .indexes = {
          {"ComissaoVend_idx1", "CodEmpresa"}, {"ComissaoVend_idx2", "CodVendedor"},
          {"ComissaoVend_idx3", "NumeroVenda"},
      },
  });

  // Current account: debits and credits per client or supplier.
  out.push_back({
      .name = "ContaCorrenteDebCred",
      .columns = {
          {"NumeroCliFornec", "Integer"}, {"Nome", "Char(54)"}, {"NumDocumento", "Char(254)"},
          {"Valor", "Float"},
      },
  });

  // ABC curve report (two tables of the same layout).
  out.push_back({
      .name = "CurvaABC",
      .columns = {
          {"Codigo", "Char(120)"}, {"Referencia", "Char(54)"}, {"QtdeConsumida", "Float"},
          {"CustoUnitario", "Float"}, {"CustoTotal", "Float"}, {"Percentual", "Float"},
          {"PercAcumulado", "Float"}, {"Classificacao", "Char(1)"},
      },
  });

  // A separate definition that repeats the columns of CurvaABC, so a column added to one has to be
  // added to the other by hand for the layouts to stay equal. Declared lengths are not limits in
  // SQLite: Char(120) and Char(1) both give text affinity, and a longer Classificacao would be
  // stored whole. Float gives real affinity, so a whole number written to Percentual is kept as
  // floating point. With no index declared, a search by Codigo reads the whole table unless an
  // index is made elsewhere.
  out.push_back({
      .name = "CurvaABC_1",
      .columns = {
          {"Codigo", "Char(120)"}, {"Referencia", "Char(54)"}, {"QtdeConsumida", "Float"},
          {"CustoUnitario", "Float"}, {"CustoTotal", "Float"}, {"Percentual", "Float"},
          {"PercAcumulado", "Float"}, {"Classificacao", "Char(1)"},
      },
  });

  // Billing: duplicates to print.
  out.push_back({
      .name = "Duplicatas",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroVenda", "Integer"}, {"NumeroCli", "Float"},
          {"Nome", "Char(54)"}, {"NumeroNF", "Integer"}, {"NumeroFat", "Char(24)"},
          {"VencimentoFat", "Date"}, {"ValorFat", "Float"}, {"UmaVia", "Char(1)"},
          {"Imprimir", "Char(1)"},
      },
  });

  // Employee hours export and consumption contracts.
  out.push_back({
      .name = "Funcionario",
      .columns = {
          {"CodEmpresa", "Char(30)"}, {"CodFuncionario", "Char(54)"}, {"CodEvento", "Char(24)"},
          {"TotalHoras", "Char(24)"},
      },
  });

  // Purchase orders: products by supplier.
  out.push_back({
      .name = "ListaProdFornec",
      .columns = {
          {"NumPedido", "Integer"}, {"Emissao", "Date"}, {"CodGrupo", "Char(30)"},
          {"CodProduto", "Char(30)"}, {"Descricao", "Char(120)"}, {"Unidade", "Char(2)"},
          {"QtdeRequerida", "Float"}, {"QtdeRecebida", "Float"}, {"Saldo", "Float"},
          {"ValorUnit", "Float"}, {"ValorTotal", "Float"}, {"ValorIPI", "Float"},
          {"ValorICMS", "Float"}, {"Tipo", "Char(1)"},
      },
  });

  // Purchase orders: receipt quantities.
  out.push_back({
      .name = "ListaProdQtde",
      .columns = {
          {"NumPedido", "Integer"}, {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"},
          {"Descricao", "Char(120)"}, {"QtdeRequerida", "Float"}, {"QtdeRecebida", "Float"},
          {"SaldoPendencia", "Float"}, {"Especie", "Char(16)", true},
      },
  });

  // MDF-e issue: documents and unloading municipalities.
  out.push_back({
      .name = "ManifestoCarga",
      .columns = {
          {"chNFe", "Char(54)"}, {"cMunDescarga", "Integer"}, {"xMunDescarga", "Char(54)"},
      },
  });

  // Incoming invoice lists.
  out.push_back({
      .name = "NFEntradas",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CodFornecedor", "Integer"}, {"Fornecedor", "Char(54)"},
          {"NumeroNF", "Integer"}, {"DataVencto", "Date"}, {"DataEntrada", "Date"},
          {"ValorICMS", "Float"}, {"ValorIPI", "Float"}, {"Especie", "Char(2)"},
          {"ValorVencto", "Float"}, {"ValorNF", "Float"}, {"Tipo", "Char(1)"},
          {"NumeroVenda", "Integer"}, {"TipoNF", "Integer"},
      },
  });

  // Outgoing-invoice register: the invoices.
  out.push_back({
      .name = "NFSaida",
      .columns = {
          {"NumeroVenda", "Integer"}, {"CodEmpresa", "Integer"}, {"DataEmissao", "Date"},
          {"DataSaida", "Date"}, {"NumeroNF", "Integer"}, {"NumeroCT", "Integer"},
          {"Nome", "Char(54)"}, {"TipoNF", "Char(24)"}, {"FormaPagto", "Char(24)"},
          {"TotalProd", "Float"}, {"TotalISS", "Float"}, {"ValorTotal", "Float"},
          {"ValorICMS", "Float"}, {"ValorICMSST", "Float"}, {"ValorIPI", "Float"},
          {"ValorPIS", "Float"}, {"ValorCOFINS", "Float"}, {"ValorFrete", "Float"},
          {"Situacao", "Char(1)"}, {"CFOP", "Char(8)"},
      },
  });

  // Outgoing-invoice register: PIS/COFINS totals per CFOP.
  out.push_back({
      .name = "NFSaidaCFOP",
      .columns = {
          {"CFOP", "Char(8)"}, {"ValorPIS", "Float"}, {"ValorCOFINS", "Float"},
          {"ValorPISST", "Float"}, {"ValorCOFINSST", "Float"}, {"ValorTotal", "Float"},
      },
  });

  // Outgoing-invoice register: values per product and CFOP.
  out.push_back({
      .name = "NFGrupoCFOP",
      .columns = {
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"CFOP", "Char(8)"},
          {"ValorUnit", "Float"}, {"ValorTotal", "Float"},
      },
  });

  // Billing: payments read from CNAB return files.
  out.push_back({
      .name = "Pagamentos",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroVenda", "Integer"}, {"NumeroCli", "Float"},
          {"Nome", "Char(54)"}, {"NumeroNF", "Integer"}, {"NumeroFat", "Char(24)"},
          {"VencimentoFat", "Date"}, {"ValorFat", "Float"}, {"DataPagto", "Date"},
          {"ValorPagto", "Float"}, {"Pago", "Char(1)"},
      },
  });

  // Purchase orders: items.
  out.push_back({
      .name = "PedCompras",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"}, {"CodFornecedor", "Integer"},
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"}, {"Descricao", "VarChar(500)"},
          {"Unidade", "Char(8)"}, {"Quantidade", "Float"}, {"AliquotaIPI", "Float"},
          {"ValorIPI", "Float"}, {"AliquotaICMS", "Float"}, {"ValorICMS", "Float"},
          {"ValorUnit", "Float"}, {"Desconto", "Float"}, {"ValorTotal", "Float"},
          {"Origem", "Char(54)"}, {"NumeroOP", "Integer"}, {"QtdeOP", "Integer", true},
          {"NumeroOPTodas", "Char(120)", true}, {"TipoProd", "Char(3)", true},
          {"infAdProd", "Char(500)", true}, {"IDProduto", "Integer", true},
      },
  });

  // Status lists of quotes, orders and vouchers (same layout).
  out.push_back({
      .name = "PosicaoOrcamentos",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroCli", "Integer"}, {"Nome", "Char(54)"},
          {"DataLanc1", "Date"}, {"DataLanc2", "Date"}, {"Valor", "Float"}, {"ValorFat", "Float"},
      },
  });

  // ValorFat was called ValorFalt in older files. A new file gets the right name from this
  // definition, while an existing one depends on the kRename entry for PosicaoPedidos in
  // WorkColumnChanges; the two other status tables have entries of their own. A new column shared
  // by the three lists therefore takes six edits: three definitions and three kAdd entries. Nome
  // is a plain column beside NumeroCli, and no key to a client table is declared, so nothing in
  // this layout keeps the two in agreement.
  out.push_back({
      .name = "PosicaoPedidos",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroCli", "Integer"}, {"Nome", "Char(54)"},
          {"DataLanc1", "Date"}, {"DataLanc2", "Date"}, {"Valor", "Float"}, {"ValorFat", "Float"},
      },
  });

  // Created in the second step of WorkCreationSteps, after PedCompras, PosicaoOrcamentos and
  // PosicaoPedidos, so a failing statement for one of those leaves this table missing until a
  // later connect. Its component is TbPosicaoVales, reached through Tabela("PosicaoVales") because
  // TMD_SQLite keeps no member for it. It gets no sort column there, so code that needs the rows
  // by client or date has to ask for that order itself. DataLanc1 and DataLanc2 are declared Date,
  // which SQLite treats as numeric affinity and does not check as a date.
  out.push_back({
      .name = "PosicaoVales",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroCli", "Integer"}, {"Nome", "Char(54)"},
          {"DataLanc1", "Date"}, {"DataLanc2", "Date"}, {"Valor", "Float"}, {"ValorFat", "Float"},
      },
  });

  // Products below their minimum stock.
  out.push_back({
      .name = "ProdutosQtdeMin",
      .columns = {
          {"CodGrupo", "Char(24)"}, {"CodProduto", "Char(24)"}, {"Descricao", "Char(54)"},
          {"QtdeAtual", "Float"}, {"QtdeMinima", "Float"},
      },
  });

  // Price readjustment.
  out.push_back({
      .name = "ReajusteProdutos",
      .columns = {
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"}, {"ValorBrutoUnit", "Float"},
          {"AliquotaDescReaj", "Float"}, {"AliquotaIPIReaj", "Float"},
          {"AliquotaOAcresReaj", "Float"}, {"AliquotaIVAReaj", "Float"}, {"PrecoCompra", "Float"},
          {"MarkupAtacado", "Float"}, {"MarkupVarejo", "Float"}, {"PrecoAtacado", "Float"},
          {"PrecoVarejo", "Float"},
      },
  });

  // EFD-Contribuicoes register C405.
  out.push_back({
      .name = "RegistroC405",
      .columns = {
          {"DataLanc", "Date"}, {"CRO", "Integer"}, {"CRZ", "Integer"}, {"NumCOOFin", "Integer"},
          {"GT_Fin", "Float"}, {"VL_Brt", "Float"},
      },
  });

  // Employee hours report.
  out.push_back({
      .name = "RelatFunc",
      .columns = {
          {"CodFuncionario", "Char(24)"}, {"Funcionario", "Char(54)"}, {"TotalAtraso", "Char(24)"},
          {"HoraExtra", "Char(24)"}, {"TotalHoras", "Char(24)"},
      },
  });

  // Purchase orders: receipt.
  out.push_back({
      .name = "ResgPedCompra",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"}, {"CodFornecedor", "Integer"},
          {"Fornecedor", "Char(54)"}, {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"},
          {"Descricao", "Char(54)"}, {"Emissao", "DateTime"}, {"Especie", "Char(16)"},
          {"QtdeRequerida", "Float"}, {"QtdeRecebida", "Float"}, {"PrecoCompra", "Float"},
          {"ValorTotal", "Float"},
      },
  });

  // Current account print by period.
  out.push_back({
      .name = "SemanasPorMes",
      .columns = {
          {"Dia", "Integer"}, {"Mes", "Integer"}, {"DiaSemana", "Integer"},
          {"SemanaMes", "Integer"}, {"DataVencto", "Date"}, {"Debito", "Float"},
          {"Credito", "Float"}, {"ValorBaixado", "Float"},
      },
  });

  // Sold-product totals and sale details.
  out.push_back({
      .name = "TotalProdutos",
      .columns = {
          {"Mes", "Integer"}, {"NumeroNFe", "Char(120)"}, {"CodGrupo", "Char(30)"},
          {"CodProduto", "Char(40)"}, {"Descricao", "Char(54)"}, {"quantidade", "Float"},
          {"valorunititem", "Float"}, {"valortotalitem", "Float"}, {"valoripi", "Float"},
          {"valoricms", "Float"}, {"desconto", "Float"},
      },
  });
}

}  // namespace quinvo::sqlite
