#include "core/schema/table_def.h"

namespace quinvo::schema {

// Tax tables (TIPI with its IBS/CBS links, ICMS between states, IVA, CEST, IBPT,
// IBS/CBS CSTs, classifications, presumed credits) and their version lists.
void TaxTables(TableList& out) {
  // The IPI rate per NCM.
  out.push_back({
      .name = "TabelaTIPI",
      .columns = {
          {"NCM", "Char(12)"}, {"AliquotaIPI", "Float"},
      },
      .indexes = {
          {"TabelaTIPI_IDX1", "NCM"},
      },
  });

  // The IBS/CBS CST, classification and rates linked to a TIPI row (IDTabTIPI holds the IDPK of
  // that row).
  out.push_back({
      .name = "TabelaTIPIIBSCBS",
      .columns = {
          {"ID", "Integer primary key"}, {"IDTabTIPI", "Integer"}, {"IDTabIBSCBS", "Integer"},
          {"CSTIBSCBS", "Char(10)"}, {"IDTabcClassTrib", "Integer"}, {"cClassTrib", "Char(20)"},
          {"AliquotaIBSUF", "Float"}, {"AliquotaIBSMun", "Float"}, {"AliquotaCBS", "Float"},
      },
      .pk = "ID",
      .indexes = {
          {"TabelaTIPIIBSCBS_IDX1", "IDTabTIPI"}, {"TabelaTIPIIBSCBS_IDX2", "IDTabIBSCBS"},
      },
  });

  // The presumed-credit rates linked to a TIPI row (IDTabTIPI holds the IDPK of that row).
  out.push_back({
      .name = "TabelaTIPICredPres",
      .columns = {
          {"ID", "Integer primary key"}, {"IDTabTIPI", "Integer"}, {"IDTabCredPres", "Integer"},
          {"PerCredPresIBS", "Float"}, {"PerCredPresCBS", "Float"},
      },
      .pk = "ID",
      .indexes = {
          {"TabelaTIPICredPres_IDX1", "IDTabTIPI"}, {"TabelaTIPICredPres_IDX2", "IDTabCredPres"},
      },
  });

  // The ICMS rates from the state of each row (UF) to each destination state (one column per
  // state).
  out.push_back({
      .name = "TabelaICMS",
      .columns = {
          {"UF", "Char(2)"}, {"ACR", "Float"}, {"ALA", "Float"}, {"AMA", "Float"}, {"APA", "Float"},
          {"BAH", "Float"}, {"CEA", "Float"}, {"DFE", "Float"}, {"EPS", "Float"}, {"GOI", "Float"},
          {"MAT", "Float"}, {"MGE", "Float"}, {"MSU", "Float"}, {"MTO", "Float"}, {"PAR", "Float"},
          {"PBI", "Float"}, {"PER", "Float"}, {"PIA", "Float"}, {"PRA", "Float"}, {"RJA", "Float"},
          {"RNO", "Float"}, {"ROR", "Float"}, {"RRA", "Float"}, {"RSU", "Float"}, {"SCA", "Float"},
          {"SER", "Float"}, {"SPA", "Float"}, {"TOC", "Float"},
      },
      .indexes = {
          {"TabelaICMS_IDX1", "UF"},
      },
  });

  // The IVA rate per NCM and state.
  out.push_back({
      .name = "TabelaIVAUF",
      .columns = {
          {"NCM", "Char(12)"}, {"UF", "Char(2)"}, {"AliquotaIVA", "Float"},
      },
      .indexes = {
          {"TabelaIVAUF_IDX1", "NCM"},
      },
  });

  // The CEST codes per NCM with description and relevance.
  out.push_back({
      .name = "TabelaCEST",
      .columns = {
          {"NCM", "Char(12)"}, {"CEST", "Char(12)"}, {"Descricao", "Char(500)"},
          {"Relevante", "Char(1)"},
      },
      .indexes = {
          {"TabelaCEST_IDX1", "NCM"},
      },
  });

  // The IBPT table of approximate tax burdens per code: national, state, municipal and import
  // rates.
  out.push_back({
      .name = "TabelaIBPT",
      .columns = {
          {"Codigo", "Char(12)"}, {"UF", "Char(2)"}, {"Ex", "Char(8)"}, {"Tipo", "Char(8)"},
          {"AliqNac", "Float"}, {"AliqEst", "Float"}, {"AliqMun", "Float"}, {"AliqImp", "Float"},
      },
      .indexes = {
          {"TabelaIBPT_IDX1", "Codigo"},
      },
  });

  // The CSTs of IBS and CBS with the groups each one requires and the documents it applies to.
  out.push_back({
      .name = "TabelaCSTIBSCBS",
      .columns = {
          {"ID", "Integer primary key"}, {"CSTIBSCBS", "Char(10)"},
          {"DescricaoCSTIBSCBS", "Char(150)"}, {"ind_gIBSCBS", "Integer"},
          {"ind_gIBSCBSMono", "Integer"}, {"ind_gRed", "Integer"}, {"ind_gDif", "Integer"},
          {"ind_gTransfCred", "Integer"}, {"ind_gCredPresIBSZFM", "Integer"},
          {"ind_gAjusteCompet", "Integer"}, {"ind_RedutorBC", "Integer"}, {"indNFe", "Char(3)"},
          {"indNFCe", "Char(3)"}, {"indCTe", "Char(3)"}, {"indCteOS", "Char(3)"},
          {"indBPe", "Char(3)"}, {"indBPeTM", "Char(3)"}, {"indNF3e", "Char(3)"},
          {"indNFCom", "Char(3)"}, {"indNFSe", "Char(3)"},
      },
      .pk = "ID",
      .indexes = {
          {"TabelaCSTIBSCBS_IDX1", "CSTIBSCBS"},
      },
  });

  // The tax classifications (cClassTrib) of IBS and CBS per CST, with reductions, indicators,
  // validity, legal text and the documents they apply to.
  out.push_back({
      .name = "TabelaClassTrib",
      .columns = {
          {"ID", "Integer primary key"}, {"IDVersaoTabClassTrib", "Integer"},
          {"CSTIBSCBS", "Char(10)"}, {"DescricaoCSTIBSCBS", "Char(150)"},
          {"cClassTrib", "Char(20)"}, {"NomeClassTrib", "Char(500)"},
          {"DescricaoClassTrib", "Char(500)"}, {"LCRedacao", "Char(500)"}, {"LC214_25", "Char(50)"},
          {"TipoAliquota", "Char(30)"}, {"pRedIBS", "Numeric(9,4)"}, {"pRedCBS", "Numeric(9,4)"},
          {"indRedutorBC", "Char(1)"}, {"indGTribRegular", "Char(1)"}, {"indCredPres", "Char(1)"},
          {"indMono", "Char(1)"}, {"indMonoReten", "Char(1)"}, {"indMonoRet", "Char(1)"},
          {"indMonoDif", "Char(1)"}, {"indEstornoCred", "Char(1)"}, {"CreditoPara", "Char(500)"},
          {"dIniVig", "Date"}, {"dFimVig", "Date"}, {"DataAtualizacao", "Date"},
          {"indNFeABI", "Char(1)"}, {"indNFe", "Char(1)"}, {"indNFCe", "Char(1)"},
          {"indCTe", "Char(1)"}, {"indCTeOS", "Char(1)"}, {"indBPe", "Char(1)"},
          {"indBPeTA", "Char(1)"}, {"indBPeTM", "Char(1)"}, {"indNF3e", "Char(1)"},
          {"indNFSe", "Char(1)"}, {"indNFSeVia", "Char(1)"}, {"indNFCom", "Char(1)"},
          {"indNFAg", "Char(1)"}, {"indNFGas", "Char(1)"}, {"indDERE", "Char(1)"},
          {"ANEXO", "Char(8)"}, {"RegulamentoCBS", "Char(500)"}, {"RegulamentoIBS", "Char(500)"},
          {"indgpBioDiferenca", "Char(1)"}, {"tpRBSN", "Char(1)"}, {"indDIR", "Char(1)"},
          {"indDUIMP", "Char(1)"}, {"tpDoacao", "Char(1)"},
      },
      .pk = "ID",
      .indexes = {
          {"TabelaClassTrib_IDX1", "IDVersaoTabClassTrib"}, {"TabelaClassTrib_IDX2", "cClassTrib"},
          {"TabelaClassTrib_IDX3", "CSTIBSCBS"},
      },
  });

  // The presumed-credit codes with their rates, appropriation and validity.
  out.push_back({
      .name = "TabelaCredPres",
      .columns = {
          {"ID", "Integer primary key"}, {"IDVersaoTabelaCredPres", "Integer"},
          {"cCredPres", "Char(10)"}, {"Descricao", "Char(500)"}, {"LC214_2025", "Char(500)"},
          {"ApropriaViaNF", "Integer"}, {"ApropriaViaEvento", "Integer"},
          {"IndDeduzCredPres", "Integer"}, {"IndCredPresCBS", "Integer"},
          {"IndCredPresIBS", "Integer"}, {"AliquotaCBS", "Char(50)"}, {"AliquotaIBS", "Char(50)"},
          {"pAliqCredPresCBS", "Char(500)"}, {"pAliqCredPresIBS", "Char(500)"},
          {"cClassNotaReferenciada", "Char(50)"}, {"dIniVig", "Date"}, {"dFimVig", "Date"},
          {"pRedTransicaoIBS", "Char(500)"},
      },
      .pk = "ID",
      .indexes = {
          {"TabelaCredPres_IDX1", "IDVersaoTabelaCredPres"}, {"TabelaCredPres_IDX2", "cCredPres"},
      },
  });

  // The versions of the classification table that were loaded, with file name, date and which one
  // is in force.
  out.push_back({
      .name = "VersaoTabelaClassTrib",
      .columns = {
          {"ID", "Integer primary key"}, {"Versao", "Char(32)"}, {"NomeTabela", "Char(80)"},
          {"DataCriacao", "Timestamp"}, {"TabVigente", "Char(1)"},
      },
      .pk = "ID",
  });

  // The versions of the CST table that were loaded.
  out.push_back({
      .name = "VersaoTabelaCSTIBSCBS",
      .columns = {
          {"ID", "Integer primary key"}, {"Versao", "Char(16)"}, {"NomeTabela", "Char(80)"},
          {"DataCriacao", "Timestamp"}, {"TabVigente", "Char(1)"},
      },
      .pk = "ID",
  });

  // The versions of the presumed-credit table that were loaded.
  out.push_back({
      .name = "VersaoTabelaCredPres",
      .columns = {
          {"ID", "Integer primary key"}, {"Versao", "Char(32)"}, {"NomeTabela", "Char(80)"},
          {"DataCriacao", "Timestamp"}, {"TabVigente", "Char(1)"},
      },
      .pk = "ID",
  });

  // The version of the IBPT table that was loaded.
  out.push_back({
      .name = "VersaoTabelaIBPT",
      .columns = {
          {"Versao", "Char(16)"},
      },
  });

  // The tax-situation codes (CodSitTrib).
  out.push_back({
      .name = "CadSitTributaria",
      .columns = {
          {"CodSitTrib", "Char(8)"},
      },
  });
}

}  // namespace quinvo::schema
