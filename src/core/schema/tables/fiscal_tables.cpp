#include "core/schema/table_def.h"

namespace quinvo::schema {

// What the fiscal documents add to a sale, document counters, voided ranges, cargo
// manifests, decrees, natures of operation and the IBS/CBS/IS item groups.
void FiscalTables(TableList& out) {
  // The access key and authorisation protocol of a sale's NF-e.
  out.push_back({
      .name = "VendasChaveProtNFe",
      .columns = {
          {"NumeroVenda", "Integer"}, {"ChaveAcesso", "Char(54)"}, {"Protocolo", "Char(24)"},
      },
      .indexes = {
          {"VendasChaveProtNFe_IDX1", "NumeroVenda"},
      },
  });

  // The XML of a sale's NF-e, of its cancellation event and of each correction letter.
  out.push_back({
      .name = "VendasXMLNFe",
      .columns = {
          {"NumeroVenda", "Integer"}, {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"VendasXMLNFe_IDX1", "NumeroVenda"},
      },
  });
  out.push_back({
      .name = "VendasXMLNFeCan",
      .columns = {
          {"NumeroVenda", "Integer"}, {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"VendasXMLNFeCan_IDX1", "NumeroVenda"},
      },
  });
  out.push_back({
      .name = "VendasXMLNFeCCe",
      .columns = {
          {"NumeroVenda", "Integer"}, {"SeqEvento", "Integer"}, {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"VendasXMLNFeCCe_IDX1", "NumeroVenda"},
      },
  });

  // The correction letters of a sale's NF-e, by event sequence, with the correction text.
  out.push_back({
      .name = "VendasCCe",
      .columns = {
          {"NumeroVenda", "Integer"}, {"SeqEvento", "Integer"},
          {"Correcao", "Blob sub_type 1 segment size 80"},
      },
      .indexes = {
          {"VendasCCe_IDX1", "NumeroVenda"},
      },
  });

  // A sale's NFS-e: RPS number, batch and protocol, verification code, service code, withholding
  // and taxation, the national-standard DPS number, protocol, verification code and access key, and
  // the XML.
  out.push_back({
      .name = "VendasNFSe",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroRPS", "Integer"}, {"LoteRPS", "Char(54)"},
          {"ProtocoloRPS", "Char(54)"}, {"CodVerificacaoRPS", "Char(54)"},
          {"CodigoServ", "Char(24)"}, {"ISSRetido", "Char(54)"}, {"TributacaoRPS", "Char(54)"},
          {"NumeroDPSNacional", "Integer"}, {"ProtocoloNacional", "Char(120)"},
          {"CodVerificacaoNacional", "Char(120)"}, {"ChaveAcessoNacional", "Char(120)"},
          {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"VendasNFSe_IDX1", "NumeroVenda"}, {"VendasNFSe_IDX2", "NumeroRPS"},
      },
  });

  // The access keys of the advance-payment invoices that a sale's NF-e references.
  out.push_back({
      .name = "VendasNFAntecPagto",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"ChaveAcesso", "Char(54)"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasNFAntecPagto_IDX1", "NumeroVenda"},
      },
  });

  // The type of credit or debit note of a sale.
  out.push_back({
      .name = "VendasNFCredDeb",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"Tipo", "Char(54)"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasNFCredDeb_IDX1", "NumeroVenda"},
      },
  });

  // A sale's government-purchase data: type of public entity, reduction rate and operation type.
  out.push_back({
      .name = "VendasCompraGov",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"tpEnteGov", "Integer"},
          {"pRedutor", "Float"}, {"tpOperGov", "Integer"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasCompraGov_IDX1", "NumeroVenda"},
      },
  });

  // The last document numbers per company: NF (NumeroNF), NFS-e, national-standard NFS-e and
  // NumeroRec.
  out.push_back({
      .name = "NumeroNF",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroNF", "Integer"}, {"NumeroNFSe", "Integer"},
          {"NumeroNFSeNacional", "Integer"}, {"NumeroRec", "Integer"},
      },
      .indexes = {
          {"NumeroNF_IDX1", "CodEmpresa"}, {"NumeroNF_IDX2", "NumeroNF"},
      },
  });

  // The voided NF-e number ranges with protocol and date.
  out.push_back({
      .name = "NumeroInutil",
      .columns = {
          {"NumeroDe", "Integer"}, {"NumeroAte", "Integer"}, {"Protocolo", "Char(24)"},
          {"DataInutil", "Date"},
      },
  });

  // The last correction-letter sequence number of a sale's NF-e.
  out.push_back({
      .name = "NumeroCC",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCC", "Integer"},
      },
  });

  // The last MDF-e number per company.
  out.push_back({
      .name = "NumeroMDFe",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumeroMDFe", "Integer"},
      },
  });

  // The cargo manifests (MDF-e): number, company, MDF-e and NF-e numbers, key, protocol, issue,
  // closing and cancellation dates and status.
  out.push_back({
      .name = "ManifestoCarga",
      .columns = {
          {"NumManifesto", "Integer"}, {"CodEmpresa", "Integer"}, {"NumeroMDFe", "Integer"},
          {"NumeroNFe", "Varchar(400)"}, {"ChaveAcesso", "Char(54)"}, {"Protocolo", "Char(24)"},
          {"DataEmissao", "Timestamp"}, {"DataEncerramento", "Date"}, {"DataCancelamento", "Date"},
          {"Status", "Char(2)"},
      },
      .trigger_column = "NumManifesto",
      .indexes = {
          {"ManifestoCarga_IDX1", "NumManifesto"}, {"ManifestoCarga_IDX2", "CodEmpresa"},
          {"ManifestoCarga_IDX3", "NumeroMDFe"}, {"ManifestoCarga_IDX4", "NumeroNFe"},
          {"ManifestoCarga_IDX5", "DataEmissao"},
      },
  });

  // The XML of a cargo manifest.
  out.push_back({
      .name = "ManifestoCargaXML",
      .columns = {
          {"NumManifesto", "Integer"}, {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"ManifestoCargaXML_IDX1", "NumManifesto"},
      },
  });

  // The decree texts printed on invoices and whether they go on every invoice.
  out.push_back({
      .name = "CadDecretos",
      .columns = {
          {"Decreto", "Blob sub_type 1 segment size 80"}, {"ExibirTodasNF", "Boolean"},
      },
  });

  // The natures of operation with their CFOP and operation type.
  out.push_back({
      .name = "NatOperacao",
      .columns = {
          {"NatOperacao", "Char(120)"}, {"CodFiscalOP", "Char(12)"}, {"TipoOperacao", "Char(8)"},
      },
  });

  // An item's IBS and CBS group: CST and classification, base, state and municipal IBS and CBS
  // rates with deferral, returned tax and reduction, the regular-taxation group and the Simples
  // Nacional rates.
  out.push_back({
      .name = "VendasItensIBSCBS",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"ID_CST", "Integer"},
          {"CST", "Char(10)"}, {"ID_cClassTrib", "Integer"}, {"cClassTrib", "Char(20)"},
          {"IndEstornoCred", "Char(1)"}, {"gIBSCBS_vBC", "Float"}, {"gIBSUF_pIBSUF", "Float"},
          {"gIBSUF_gDif_pDif", "Float"}, {"gIBSUF_gDif_vDif", "Float"},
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
      .pk = "ID",
      .indexes = {
          {"VendasItensIBSCBS_idx1", "NumeroVenda"}, {"VendasItensIBSCBS_idx2", "ID_CST"},
          {"VendasItensIBSCBS_idx3", "ID_cClassTrib"},
      },
  });

  // An item's selective tax (IS): CST, classification, base, rates, taxable unit and quantity,
  // amount.
  out.push_back({
      .name = "VendasItensIS",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"ID_CSTIS", "Integer"},
          {"CSTIS", "Char(10)"}, {"cClassTribIS", "Char(20)"}, {"vBCIS", "Float"}, {"pIS", "Float"},
          {"pISEspec", "Float"}, {"uTrib", "Char(20)"}, {"qTrib", "Float"}, {"vIS", "Float"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasItensIS_idx1", "NumeroVenda"}, {"VendasItensIS_idx2", "ID_CSTIS"},
      },
  });

  // An item's presumed-credit operation: credit code, base and classification.
  out.push_back({
      .name = "VendasItensCredPresOper",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"IDCredPres", "Integer"},
          {"vBCCredPres", "Float"}, {"cCredPres", "Char(20)"},
      },
      .pk = "ID",
      .generator = "gen_vditenscredpresoper_id",
      .indexes = {
          {"VendasItensCredPresOper_idx1", "NumeroVenda"},
          {"VendasItensCredPresOper_idx2", "IDCredPres"},
      },
  });

  // An item's presumed IBS credit: rate, amount and suspended amount.
  out.push_back({
      .name = "VendasItensCredPresIBS",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"pCredPres", "Float"},
          {"vCredPres", "Float"}, {"vCredPresCondSus", "Float"},
      },
      .pk = "ID",
      .generator = "gen_vditenscredpresibs_id",
      .indexes = {
          {"VendasItensCredPresIBS_idx1", "NumeroVenda"},
      },
  });

  // An item's presumed CBS credit: rate, amount and suspended amount.
  out.push_back({
      .name = "VendasItensCredPresCBS",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"pCredPres", "Float"},
          {"vCredPres", "Float"}, {"vCredPresCondSus", "Float"},
      },
      .pk = "ID",
      .generator = "gen_vditenscredprescbs_id",
      .indexes = {
          {"VendasItensCredPresCBS_idx1", "NumeroVenda"},
      },
  });

  // An item's IBS and CBS in a government purchase.
  out.push_back({
      .name = "VendasItensCompraGov",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"pIBSUF", "Float"},
          {"vIBSUF", "Float"}, {"pIBSMun", "Float"}, {"vIBSMun", "Float"}, {"pCBS", "Float"},
          {"vCBS", "Float"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasItensCompraGov_idx1", "NumeroVenda"},
      },
  });

  // An item's IBS and CBS credit transfer.
  out.push_back({
      .name = "VendasItensTransfCred",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"vIBS", "Float"},
          {"vCBS", "Float"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasItensTransfCred_idx1", "NumeroVenda"},
      },
  });

  // An item's presumed IBS credit of the Manaus free zone: assessment period, credit type and
  // amount.
  out.push_back({
      .name = "VendasItensCredPresIBSZFM",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"competApur", "Date"},
          {"tpCredPresIBSZFM", "Integer"}, {"vCredPresIBSZFM", "Float"},
      },
      .pk = "ID",
      .generator = "gen_vendascredpresibszfm_id",
      .indexes = {
          {"VendasItensCredPresIBSZFM_idx1", "NumeroVenda"},
      },
  });
}

}  // namespace quinvo::schema
