/*
 * Appends the layouts of the tables that hold a sale while it is being entered, after those added
 * by CoreWorkTables. The item table comes first and its copy is derived from it in code, so the
 * two must stay next to each other. The tax-reform tables with rows per item start with the same
 * three columns, NumeroLanc, CodGrupo and CodProduto, and are indexed on NumeroLanc. No foreign
 * keys are declared, so code that deletes or renumbers an item has to treat its rows in the other
 * tables itself. NFRef is defined here but created in the first step of WorkCreationSteps, apart
 * from the other sale tables.
 */
#include <utility>

#include "core/sqlite/tables/work_table_def.h"

namespace quinvo::sqlite {

// The sale being entered: items, tax-reform groups, substitution and DIFAL, references.
void SaleStagingTables(WorkTableList& out) {
  // The items of the sale being entered. Columns with the suffix _Imp carry the
  // import declaration, _JX the electroplating data of the JX edition, _NFe the
  // NF-e codes chosen for the item.
  out.push_back({
      .name = "VendasItensTMP",
      .columns = {
          {"NumeroLanc", "Integer"}, {"DataEmissao", "Date"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"Descricao", "Char(240)"}, {"CodBarras", "Char(40)"},
          {"Unidade", "Char(2)"}, {"UnidadeTrib", "Char(2)"}, {"CodSitTrib", "Char(16)"},
          {"NCM", "Char(16)"}, {"CEST", "Char(16)"}, {"indEscala", "Char(1)"},
          {"CNPJFab", "Char(16)"}, {"cBenef", "Char(8)"}, {"CFOP", "Char(8)"},
          {"AliquotaIPICompra", "Float"}, {"AliquotaIPIVenda", "Float"},
          {"AliquotaICMSCompra", "Float"}, {"AliquotaICMSVenda", "Float"},
          {"AliquotaICMSRedVenda", "Float"}, {"AliquotaFCP", "Float"},
          {"AliquotaDescVenda", "Float"}, {"AliquotaICMSST", "Float"},
          {"AliquotaIVACompra", "Float"}, {"AliquotaIVAVenda", "Float"},
          {"AliquotaICMSFCPRetAntComp", "Float"}, {"AliquotaFreteItem", "Float"},
          {"Quantidade", "Float"}, {"QuantidadeTrib", "Float"}, {"QtdeAtual", "Float"},
          {"ValorUnitItem", "Float"}, {"ValorUnitItemTrib", "Float"}, {"ValorTotalItem", "Float"},
          {"ValorIPIVenda", "Float"}, {"ValorICMSVenda", "Float"}, {"BaseICMSRedVenda", "Float"},
          {"ValorICMSRedVenda", "Float"}, {"ValorICMSRetAntComp", "Float"},
          {"ValorCompra", "Float"}, {"ValorFreteItem", "Float"}, {"BaseICMSST", "Float"},
          {"ValorICMSST", "Float"}, {"ValorPISVenda", "Float"}, {"ValorCOFINSVenda", "Float"},
          {"ValorPISISSQN", "Float"}, {"ValorCOFINSISSQN", "Float"}, {"ValorISSQN", "Float"},
          {"CodListaServISSQN", "Char(8)"}, {"IndExigISS", "Integer"},
          {"CodServicoISS", "Char(24)"}, {"ProdutoAdquirido", "Char(1)"},
          {"PrazoEntrega", "Char(24)"}, {"modBC_NFe", "Char(1)"}, {"modBCST_NFe", "Char(1)"},
          {"MotDesICMS_NFe", "Char(2)"}, {"CSTIPI_NFe", "Char(2)"}, {"cEnqIPI_NFe", "Char(3)"},
          {"CSTPISCOFINS_NFe", "Char(24)"}, {"EXTIPI_Imp", "Char(8)"}, {"NumDoc_Imp", "Char(16)"},
          {"DataDoc_Imp", "Date"}, {"LocalDesemb_Imp", "Char(54)"}, {"UFDesemb_Imp", "Char(2)"},
          {"DataDesemb_Imp", "Date"}, {"ViaTransporte_Imp", "Char(32)"},
          {"FormaImportacao_Imp", "Char(32)"}, {"CodExportador_Imp", "Char(16)"},
          {"nAdicao_Imp", "Integer"}, {"cFabricante_Imp", "Char(60)"}, {"AliquotaPIS_Imp", "Float"},
          {"ValorPIS_Imp", "Float"}, {"AliquotaCofins_Imp", "Float"}, {"ValorCofins_Imp", "Float"},
          {"ValorSiscomex_Imp", "Float"}, {"BaseCalcICMS_Imp", "Float"}, {"ValorICMS_Imp", "Float"},
          {"ValorII_Imp", "Float"}, {"ValorTransporte_Imp", "Float"}, {"Indice_Imp", "Float"},
          {"NumVendaItem", "Char(24)"}, {"NumVendaVale", "Integer"}, {"BaixarEstoque", "Char(1)"},
          {"xPed", "Char(16)"}, {"nItemPed", "Char(8)"}, {"infAdProd", "Char(500)"},
          {"vICMSSTDeson", "Float"}, {"motDesICMSST", "Char(3)"}, {"pFCPDif", "Float"},
          {"vFCPDif", "Float"}, {"vFCPEfet", "Float"}, {"Tratamento_JX", "Char(32)"},
          {"Camada_JX", "Char(32)"}, {"Processo_JX", "Char(32)"},
          {"TempoAproximado_JX", "Char(32)"}, {"NumeroNFCli_JX", "Char(32)"},
          {"NumeroPedidoCli_JX", "Char(32)"}, {"NumeroOS_JX", "Integer"},
          {"NumeroCalibracao_JX", "Char(24)"}, {"LotePedido_JX", "Char(32)"},
          {"CamadaEncontrada_JX", "Char(32)"}, {"SaltSprayEspecBR_JX", "Char(32)"},
          {"SaltSprayEspecVM_JX", "Char(32)"}, {"SaltSprayEncBR_JX", "Char(32)"},
          {"SaltSprayEncVM_JX", "Char(32)"}, {"Markup", "Float"}, {"Repetido", "Char(40)"},
          {"LimiteDescPermitir", "Integer"}, {"ChaveAcessoDFeRef", "Char(54)"},
          {"ItemDFeRef", "Integer"},
      },
      .indexes = {
          {"VendasItensTMP_idx1", "NumeroLanc"},
      },
  });

  // Items kept aside to be brought back into VendasItensTMP; its create
  // statement lacks the two freight columns, which the migration adds at the end.
  {
    // Starts with no columns; the loop below fills them from VendasItensTMP, so the long list is
    // written only once. The index needs a name of its own because index names are unique within a
    // SQLite database, not per table: reusing VendasItensTMP_idx1 would clash with the index of
    // the item table. The table name must match the one used in WorkColumnChanges and
    // WorkCreationSteps, and TMD_SQLite looks it up by that name as well.
    WorkTableDef copia{.name = "VendasItensTMP_Copia",
                       .columns = {},
                       .indexes = {{"VendasItensTMP_Copia_idx1", "NumeroLanc"}}};
    // out.back() is VendasItensTMP only because it was appended just before. A definition pushed
    // in between would make the copy take over that table's columns without any error. The loop
    // appends to copia.columns and leaves out alone, so the reference to the last element stays
    // valid while it runs.
    for (const WorkColumnDef& c : out.back().columns) {
      // Every other column is copied with its type and flag, in the same order, so a column added
      // to VendasItensTMP reaches the copy's definition by itself. Files that already have the
      // copy still need a separate kAdd entry for it, as Repetido and ItemDFeRef have. The
      // comparison is by exact name: if a freight column were renamed above but not here, the copy
      // would get it from the loop and the old name again from the lines below.
      if (c.name != "AliquotaFreteItem" && c.name != "ValorFreteItem") copia.columns.push_back(c);
    }
    // The value true marks the column as absent from the create statement and supplied by the
    // migration. Because SQLite appends added columns, the two tables differ in column order:
    // column 27 is AliquotaFreteItem in VendasItensTMP but Quantidade in the copy, and everything
    // after it is shifted. Statements that move rows between them must therefore name their
    // columns; an insert from select * would put values into the wrong ones.
    copia.columns.push_back({"AliquotaFreteItem", "Float", true});
    // Follows AliquotaFreteItem because the kAdd entries add the two in that order, which makes
    // this definition agree with the real table: ItemDFeRef, AliquotaFreteItem, ValorFreteItem at
    // the end. The type is written out here, so a change to Float has to be made in
    // VendasItensTMP, here and in both kAdd entries.
    copia.columns.push_back({"ValorFreteItem", "Float", true});
    // Has to wait until the loop is done, since growing out can move its elements and would
    // invalidate the reference the loop reads from. The move avoids copying the long column list;
    // copia is not used afterwards. From here on out.back() is the copy, no longer the item table.
    out.push_back(std::move(copia));
  }

  // Per-item tax-reform groups: selective tax (IS).
  out.push_back({
      .name = "VendasItensIS",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"ID_CSTIS", "Integer"}, {"CSTIS", "Char(10)"}, {"cClassTribIS", "Char(20)"},
          {"vBCIS", "Float"}, {"pIS", "Float"}, {"pISEspec", "Float"}, {"uTrib", "Char(20)"},
          {"qTrib", "Float"}, {"vIS", "Float"},
      },
      .indexes = {
          {"VendasItensIS_idx1", "NumeroLanc"},
      },
  });

  // IBS and CBS: the part before the last underscore names the group.
  out.push_back({
      .name = "VendasItensIBSCBS",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"ID_CST", "Integer"}, {"CST", "Char(10)"}, {"ID_cClassTrib", "Integer"},
          {"cClassTrib", "Char(20)"}, {"IndEstornoCred", "Char(1)"}, {"gIBSCBS_vBC", "Float"},
          {"gIBSUF_pIBSUF", "Float"}, {"gIBSUF_gDif_pDif", "Float"}, {"gIBSUF_gDif_vDif", "Float"},
          {"gIBSUF_gDevTrib_vDevTrib", "Float"}, {"gIBSUF_gRed_pRedAliq", "Float"},
          {"gIBSUF_gRed_pAliqEfet", "Float"}, {"gIBSUF_vIBSUF", "Float"},
          {"gIBSMun_pIBSMun", "Float"}, {"gIBSMun_gDif_pDif", "Float"},
          {"gIBSMun_gDif_vDif", "Float"}, {"gIBSMun_gDevTrib_vDevTrib", "Float"},
          {"gIBSMun_gRed_pRedAliq", "Float"}, {"gIBSMun_gRed_pAliqEfet", "Float"},
          {"gIBSMun_vIBSMun", "Float"}, {"gCBS_pCBS", "Float"}, {"gCBS_pDif", "Float"},
          {"gCBS_vDif", "Float"}, {"gCBS_vDevTrib", "Float"}, {"gCBS_pRedAliq", "Float"},
          {"gCBS_pAliqEfet", "Float"}, {"gCBS_vCBS", "Float"}, {"CSTReg", "Char(10)"},
          {"cClassTribReg", "Char(20)"}, {"pAliqEfetRegIBSUF", "Float"}, {"vTribRegIBSUF", "Float"},
          {"pAliqEfetRegIBSMun", "Float"}, {"vTribRegIBSMun", "Float"},
          {"pAliqEfetRegCBS", "Float"}, {"vTribRegCBS", "Float"}, {"cAtivSN", "Char(8)"},
          {"pIBSSN", "Float"}, {"vIBSSN", "Float"}, {"pCBSSN", "Float"}, {"vCBSSN", "Float"},
      },
      .indexes = {
          {"VendasItensIBSCBS_idx1", "NumeroLanc"},
      },
  });

  // Presumed credit of the operation.
  out.push_back({
      .name = "VendasItensCredPresOper",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"IDCredPres", "Integer"}, {"vBCCredPres", "Float"}, {"cCredPres", "Char(20)"},
      },
      .indexes = {
          {"VendasItensCredPresOper_idx1", "NumeroLanc"},
      },
  });

  // Presumed IBS and CBS credits (same layout).
  out.push_back({
      .name = "VendasItensCredPresIBS",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"IDCredPres", "Integer"}, {"pCredPres", "Float"}, {"vCredPres", "Float"},
          {"vCredPresCondSus", "Float"},
      },
      .indexes = {
          {"VendasItensCredPresIBS_idx1", "NumeroLanc"},
      },
  });

  // The same columns as VendasItensCredPresIBS, written out again, so a change to the layout has
  // to be made in both. Only the table and index names differ, and the index name must, being
  // unique in the whole database. QyVendasItensCredPresCBS reads this table with select * and no
  // order, so its rows come in no guaranteed sequence, and a column added here appears in that
  // query without a change to its SQL. For an existing file the new column also needs a kAdd entry
  // in WorkColumnChanges, one for each of the two tables.
  out.push_back({
      .name = "VendasItensCredPresCBS",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"IDCredPres", "Integer"}, {"pCredPres", "Float"}, {"vCredPres", "Float"},
          {"vCredPresCondSus", "Float"},
      },
      .indexes = {
          {"VendasItensCredPresCBS_idx1", "NumeroLanc"},
      },
  });

  // Government purchase.
  out.push_back({
      .name = "VendasItensCompraGov",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"pIBSUF", "Float"}, {"vIBSUF", "Float"}, {"pIBSMun", "Float"}, {"vIBSMun", "Float"},
          {"pCBS", "Float"}, {"vCBS", "Float"},
      },
      .indexes = {
          {"VendasItensCompraGov_idx1", "NumeroLanc"},
      },
  });

  // Credit transfer.
  out.push_back({
      .name = "VendasItensTransfCred",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"vIBS", "Float"}, {"vCBS", "Float"},
      },
      .indexes = {
          {"VendasItensTransfCred_idx1", "NumeroLanc"},
      },
  });

  // Presumed IBS credit of the Manaus free-trade zone.
  out.push_back({
      .name = "VendasItensCredPresIBSZFM",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"competApur", "Date"}, {"tpCredPresIBSZFM", "Integer"}, {"vCredPresIBSZFM", "Float"},
      },
      .indexes = {
          {"VendasItensCredPresIBSZFM_idx1", "NumeroLanc"},
      },
  });

  // Government-purchase data of the sale.
  out.push_back({
      .name = "VendasCompraGov",
      .columns = {
          {"tpEnteGov", "Integer"}, {"pRedutor", "Float"}, {"tpOperGov", "Integer"},
      },
  });

  // ICMS substitution per item; NumeroLanc is Float here.
  out.push_back({
      .name = "VendasCalcSBTrib",
      .columns = {
          {"NumeroCli", "Integer"}, {"NumeroLanc", "Float"}, {"CodEmpresa", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"NCM", "Char(16)"},
          {"AliquotaICMSVenda", "Float"}, {"AliquotaICMSOrigem", "Float"}, {"IVA", "Char(8)"},
          {"BaseICMSRed", "Float"}, {"ValorICMSRed", "Float"}, {"ReducaoICMS", "Float"},
          {"BaseCalcICMSSB", "Float"}, {"TotalICMSSB", "Float"}, {"TotalProdutos", "Float"},
          {"TotalICMS", "Float"}, {"TotalIPI", "Float"}, {"ReducaoICMSProd", "Float"},
          {"ValorICMSRedProd", "Float"},
      },
  });

  // DIFAL of items with CST 00.
  out.push_back({
      .name = "VendasDIFALCST00",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"AliquotaICMS", "Float"}, {"BaseCalcICMS", "Float"}, {"ValorICMS", "Float"},
      },
  });

  // Items of a voucher printed as a receipt.
  out.push_back({
      .name = "VendasItensVLCupom",
      .columns = {
          {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"Descricao", "Char(240)"}, {"Unidade", "Char(2)"}, {"CodSitTrib", "Char(16)"},
          {"NCM", "Char(16)"}, {"CEST", "Char(16)"}, {"CFOP", "Char(8)"},
          {"AliquotaIPIVenda", "Float"}, {"AliquotaICMSVenda", "Float"},
          {"AliquotaDescVenda", "Float"}, {"Quantidade", "Float"}, {"ValorUnitItem", "Float"},
          {"ValorTotalItem", "Float"},
      },
      .indexes = {
          {"VendasItensVLCupom_idx1", "NumeroLanc"},
      },
  });

  // Access keys of the advance-payment NF-e the invoice refers to.
  out.push_back({
      .name = "VendasNFAntecPagto",
      .columns = {
          {"ChaveAcesso", "Char(54)"},
      },
  });

  // Documents referred to by the NF-e being issued.
  out.push_back({
      .name = "NFRef",
      .columns = {
          {"NumeroNF", "Integer"}, {"ChaveAcesso", "Char(54)"},
      },
  });
}

}  // namespace quinvo::sqlite
