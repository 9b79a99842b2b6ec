#include "core/schema/table_def.h"

namespace quinvo::schema {

// Sales documents with their complements, instalments and payment links, sale items
// with their fiscal, import and tax details, pre-sales and order numbering.
void SalesTables(TableList& out) {
  // The sales documents: client, company, document numbers (order or service order, NF, NF-e,
  // NFS-e, CT-e), dates, tax bases and totals, freight, insurance and other expenses, situation and
  // status, invoice type.
  out.push_back({
      .name = "Vendas",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"}, {"CodEmpresa", "Integer"},
          {"Nome", "Char(120)"}, {"NumeroPedOS", "Integer"}, {"NumeroNF", "Integer"},
          {"NumeroNFe", "Integer"}, {"NumeroNFSe", "Integer"}, {"NumeroCTe", "Integer"},
          {"DataEmissao", "Date"}, {"DataSaida", "Date"}, {"HoraSaida", "Time"},
          {"BaseCalcICMS", "Float"}, {"TotalICMS", "Float"}, {"BaseCalcICMSSB", "Float"},
          {"TotalICMSSB", "Float"}, {"TotalIPI", "Float"}, {"TotalPIS", "Float"},
          {"TotalCOFINS", "Float"}, {"TotalDesc", "Float"}, {"TotalProd", "Float"},
          {"TotalISS", "Float"}, {"AliquotaISS", "Float"}, {"TotalServ", "Float"},
          {"AliquotaINSS", "Float"}, {"TotalINSS", "Float"}, {"TotalGeral", "Float"},
          {"ValorFrete", "Float"}, {"ValorSeguro", "Float"}, {"ValorODA", "Float"},
          {"Situacao", "Char(8)"}, {"Status", "Integer"}, {"TipoNF", "Char(1)"},
          {"TotalPISST", "Float"}, {"TotalCofinsST", "Float"},
      },
      .trigger_column = "NumeroVenda",
      .indexes = {
          {"Vendas_IDX1", "NumeroVenda"}, {"Vendas_IDX2", "NumeroCli"},
          {"Vendas_IDX3", "CodEmpresa"}, {"Vendas_IDX4", "Nome"}, {"Vendas_IDX5", "NumeroNFe"},
      },
  });

  // A sale's commercial complement: salesperson, order number, delivery term, minimum billing,
  // payment and conditions, taxes, validity, contact, instalments, the client's order number,
  // issuer, store code and NF number.
  out.push_back({
      .name = "VendasComp",
      .columns = {
          {"NumeroVenda", "Integer"}, {"Vendedor", "Char(54)"}, {"NumPedido", "Char(54)"},
          {"PrazoEntrega", "Char(54)"}, {"FatMinimo", "Char(54)"}, {"FormaPagto", "Char(54)"},
          {"Condicoes", "Char(54)"}, {"Impostos", "Char(54)"}, {"Validade", "Char(54)"},
          {"Contato", "Char(54)"}, {"Parcelas", "Char(54)"}, {"NumPedidoCli", "Char(120)"},
          {"EmitidoPor", "Char(54)"}, {"CodLoja", "Integer"}, {"NumeroNF", "Integer"},
      },
      .indexes = {
          {"VendasComp_IDX1", "NumeroVenda"},
      },
  });

  // A sale's observations.
  out.push_back({
      .name = "VendasObs",
      .columns = {
          {"NumeroVenda", "Integer"}, {"Observacao", "Char(240)"}, {"Observacao1", "Char(120)"},
          {"Observacao2", "Char(120)"},
      },
      .indexes = {
          {"VendasObs_IDX1", "NumeroVenda"},
      },
  });

  // A sale's transport: carrier, freight payer, vehicle, volumes and weights.
  out.push_back({
      .name = "VendasTransp",
      .columns = {
          {"NumeroVenda", "Integer"}, {"Transporte", "Char(40)"}, {"FreteConta", "Char(1)"},
          {"PlacaVeiculo", "Char(8)"}, {"UFVeiculo", "Char(2)"}, {"ANTT", "Char(16)"},
          {"QuantidadeTransp", "Char(24)"}, {"EspecieTransp", "Char(24)"},
          {"MarcaTransp", "Char(24)"}, {"Numero", "Char(16)"}, {"PesoBruto", "Char(24)"},
          {"PesoLiquido", "Char(24)"},
      },
      .indexes = {
          {"VendasTransp_IDX1", "NumeroVenda"},
      },
  });

  // The history of a sale's situations with their dates.
  out.push_back({
      .name = "VendasHistorico",
      .columns = {
          {"NumeroVenda", "Integer"}, {"Data", "Date"}, {"Situacao", "Char(8)"},
      },
      .indexes = {
          {"VendasHistorico_IDX1", "NumeroVenda"},
      },
  });

  // A sale's additional data for the invoice.
  out.push_back({
      .name = "VendasDadosAdicionais",
      .columns = {
          {"NumeroVenda", "Integer"}, {"DadosAdicionais", "Blob sub_type 1 segment size 80"},
          {"DadosAdicionais1", "Blob sub_type 1 segment size 80"},
      },
      .indexes = {
          {"VendasDadosAdicionais_IDX1", "NumeroVenda"},
      },
  });

  // A sale's CFOP and nature of operation.
  out.push_back({
      .name = "VendasCodFiscalOP",
      .columns = {
          {"NumeroVenda", "Integer"}, {"CodFiscalOP", "Char(8)"}, {"NatOperacao", "Char(54)"},
      },
      .indexes = {
          {"VendasCodFiscalOP_IDX1", "NumeroVenda"},
      },
  });

  // A sale's instalments: number, due date and value.
  out.push_back({
      .name = "VendasFatura",
      .columns = {
          {"IDNUMEROVENDA", "Integer not null primary key"}, {"NUMEROVENDA", "Integer"},
          {"NUMEROFAT", "Char(16)"}, {"VENCIMENTOFAT", "Date"}, {"VALORFAT", "Float"},
      },
      .pk = "IDNUMEROVENDA",
      .indexes = {
          {"VENDASFATURA_IDX1", "IDNUMEROVENDA"}, {"VENDASFATURA_IDX2", "NUMEROVENDA"},
      },
  });

  // A sale's payment method.
  out.push_back({
      .name = "VendasFaturaFormaPagto",
      .columns = {
          {"NumeroVenda", "Integer"}, {"FormaPagto", "Char(24)"},
      },
      .indexes = {
          {"VendasFaturaFormaPagto_IDX1", "NumeroVenda"},
      },
  });

  // The payment links of a sale, with whether each was sent and paid.
  out.push_back({
      .name = "VendasURLPagto",
      .columns = {
          {"IDPK", "Integer not null primary key"}, {"NumeroVenda", "Integer"},
          {"URL", "Char(500)"}, {"IDURL", "Char(200)"}, {"Enviado", "Char(1)"}, {"Pago", "Char(1)"},
      },
      .pk = "IDPK",
      .indexes = {
          {"VendasURLPagto_IDX1", "NumeroVenda"}, {"VendasURLPagto_IDX2", "Enviado"},
          {"VendasURLPagto_IDX3", "Pago"},
      },
  });

  // The items of a sale: product, description, tax situation, classification, unit, quantity,
  // discount, rates, unit and total value, IPI, ICMS, PIS and COFINS amounts, CFOP, CEST, barcode
  // and production order.
  out.push_back({
      .name = "VendasItens",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"Emissao", "Date"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"Descricao", "Char(240)"},
          {"SitTributaria", "Char(8)"}, {"ValorICMSRet", "Float"}, {"ClasFiscal", "Char(16)"},
          {"Unidade", "Char(2)"}, {"Quantidade", "Float"}, {"Desconto", "Float"},
          {"AliquotaIPI", "Float"}, {"AliquotaICMS", "Float"}, {"ReducaoICMS", "Float"},
          {"ValorUnitItem", "Double Precision"}, {"ValorTotalItem", "Double Precision"},
          {"ValorIPI", "Float"}, {"ValorICMSRed", "Float"}, {"BaseICMSRed", "Float"},
          {"ValorICMS", "Float"}, {"CFOP", "Char(8)"}, {"ValorPIS", "Float"},
          {"ValorCofins", "Float"}, {"ValorPISST", "Float"}, {"ValorCofinsST", "Float"},
          {"CEST", "Char(16)"}, {"CodBarras", "Char(40)"}, {"NumeroOP", "Integer"},
      },
      .indexes = {
          {"VendasItens_IDX1", "NumeroVenda"}, {"VendasItens_IDX2", "NumeroLanc"},
          {"VendasItens_IDX3", "CodGrupo"}, {"VendasItens_IDX4", "CodProduto"},
      },
  });

  // An item's complement: delivery term, stock withdrawal, ICMS base modalities, IPI and PIS/COFINS
  // CSTs, IPI classification code and mark-up.
  out.push_back({
      .name = "VendasItensComp",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"PrazoEntrega", "Char(24)"}, {"BaixarEstoque", "Char(1)"},
          {"modBC", "Char(1)"}, {"modBCST", "Char(1)"}, {"CSTIPI", "Char(2)"},
          {"CSTPISCOFINS", "Char(24)"}, {"cEnqIPI", "Char(3)"}, {"Markup", "Float"},
      },
      .indexes = {
          {"VendasItensComp_IDX1", "NumeroVenda"}, {"VendasItensComp_IDX2", "NumeroLanc"},
          {"VendasItensComp_IDX3", "CodGrupo"}, {"VendasItensComp_IDX4", "CodProduto"},
      },
  });

  // The SPED ICMS/IPI settings per CFOP and CST: item type, physical movement and the IPI, PIS and
  // COFINS CSTs.
  out.push_back({
      .name = "VendasItensEFDFiscal",
      .columns = {
          {"CFOP", "Char(8)"}, {"CST", "Char(8)"}, {"TipoItem", "Char(2)"},
          {"MovFisica", "Char(1)"}, {"CSTIPI", "Char(2)"}, {"CSTPIS", "Char(2)"},
          {"CSTCofins", "Char(2)"},
      },
      .indexes = {
          {"VendasItensEFDFiscal_IDX1", "CFOP"}, {"VendasItensEFDFiscal_IDX2", "CST"},
      },
  });

  // The SPED PIS/COFINS settings per CFOP and CST: item type, credit-base natures of blocks A and
  // F, physical movement, CSTs per block and the social-contribution code.
  out.push_back({
      .name = "VendasItensEFDPISCOFINS",
      .columns = {
          {"CFOP", "Char(8)"}, {"CST", "Char(8)"}, {"TipoItem", "Char(2)"},
          {"NatBCCred_BLA", "Char(2)"}, {"NatBCCred_BLF", "Char(2)"}, {"MovFisica", "Char(1)"},
          {"CSTIPI", "Char(2)"}, {"CSTPIS_BLA", "Char(2)"}, {"CSTPIS_BLC", "Char(2)"},
          {"CSTPIS_BLF", "Char(2)"}, {"CSTCofins_BLA", "Char(2)"}, {"CSTCofins_BLC", "Char(2)"},
          {"CSTCofins_BLF", "Char(2)"}, {"CodContrSocial", "Char(2)"},
      },
      .indexes = {
          {"VendasItensEFDPISCOFINS_IDX1", "CFOP"}, {"VendasItensEFDPISCOFINS_IDX2", "CST"},
      },
  });

  // An item's fiscal data: tax situation, CFOP, classification and CEST.
  out.push_back({
      .name = "VendasItensFiscal",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"SitTributaria", "Char(8)"},
          {"CFOP", "Char(8)"}, {"ClasFiscal", "Char(16)"}, {"CEST", "Char(16)"},
      },
      .indexes = {
          {"VendasItensFiscal_IDX1", "NumeroVenda"}, {"VendasItensFiscal_IDX2", "NumeroLanc"},
      },
  });

  // An item's import data: import document, customs clearance, transport and intermediation,
  // exporter, import taxes and charges.
  out.push_back({
      .name = "VendasItensImport",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"EXTIPI", "Char(8)"}, {"NumDocImp", "Char(16)"},
          {"DataDocImp", "Date"}, {"LocalDesembaraco", "Char(54)"}, {"UFDesembaraco", "Char(2)"},
          {"DataDesembaraco", "Date"}, {"ViaTransporte", "Char(32)"},
          {"FormaImportacao", "Char(32)"}, {"ViaTransporte_Imp", "Char(32)"},
          {"FormaImportacao_Imp", "Char(32)"}, {"CodExportador", "Char(16)"},
          {"AliquotaPISImp", "Float"}, {"ValorPISImp", "Float"}, {"AliquotaCofinsImp", "Float"},
          {"ValorCofinsImp", "Float"}, {"ValorSiscomex", "Float"}, {"ValorImpImportacao", "Float"},
          {"ValorTransporte", "Float"}, {"Indice", "Float"}, {"BaseCalcICMSImp", "Float"},
          {"ValorICMSImp", "Float"},
      },
      .indexes = {
          {"VendasItensImport_IDX1", "NumeroVenda"}, {"VendasItensImport_IDX2", "NumeroLanc"},
          {"VendasItensImport_IDX3", "CodGrupo"}, {"VendasItensImport_IDX4", "CodProduto"},
      },
  });

  // An item's additional information and the client's order number and item.
  out.push_back({
      .name = "VendasItensInfAdProd",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"infAdProd", "Char(500)"},
          {"xPed", "Char(16)"}, {"nItemPed", "Char(8)"},
      },
      .indexes = {
          {"VendasItensInfAdProd_IDX1", "NumeroVenda"}, {"VendasItensInfAdProd_IDX2", "NumeroLanc"},
      },
  });

  // Items of pre-sales and vouchers with their issue date and the print flag Imprimir.
  out.push_back({
      .name = "VendasItensPreVendasVale",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"Emissao", "Date"},
          {"Imprimir", "Char(1)"},
      },
      .indexes = {
          {"VendasItensPreVendasVale_IDX1", "NumeroVenda"},
          {"VendasItensPreVendasVale_IDX2", "NumeroLanc"},
          {"VendasItensPreVendasVale_IDX3", "Emissao"},
          {"VendasItensPreVendasVale_IDX4", "Imprimir"},
      },
  });

  // The description of the services of a receipt.
  out.push_back({
      .name = "VendasItensServRec",
      .columns = {
          {"NumeroVenda", "Integer"}, {"Descricao", "Char(2000)"},
      },
      .indexes = {
          {"VendasItensServRec_IDX1", "NumeroVenda"},
      },
  });

  // An item's ICMS withheld in advance on its purchase: purchase value and rates and the amount
  // withheld.
  out.push_back({
      .name = "VendasItensSTRetAntCompra",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"ValorCompra", "Float"},
          {"AliquotaICMSCompra", "Float"}, {"AliquotaIPICompra", "Float"},
          {"AliquotaIVACompra", "Float"}, {"AliquotaICMSFCPRetAntComp", "Float"},
          {"ProdutoAdquirido", "Char(1)"}, {"ValorICMSRetAntComp", "Float"},
      },
      .indexes = {
          {"VendasItensSTRetAntCompra_IDX1", "NumeroVenda"},
          {"VendasItensSTRetAntCompra_IDX2", "NumeroLanc"},
      },
  });

  // An item's tax amounts: IPI, ICMS, reduced ICMS, ICMS withheld, PIS and COFINS and their ST
  // forms.
  out.push_back({
      .name = "VendasItensTrib",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"AliquotaIPI", "Float"},
          {"AliquotaICMS", "Float"}, {"ReducaoICMS", "Float"}, {"ValorIPI", "Float"},
          {"ValorICMSRet", "Float"}, {"ValorICMSRed", "Float"}, {"BaseICMSRed", "Float"},
          {"ValorICMS", "Float"}, {"ValorPIS", "Float"}, {"ValorCofins", "Float"},
          {"ValorPISST", "Float"}, {"ValorCofinsST", "Float"},
      },
      .indexes = {
          {"VendasItensTrib_IDX1", "NumeroVenda"}, {"VendasItensTrib_IDX2", "NumeroLanc"},
      },
  });

  // An item's taxable unit, quantity and unit value.
  out.push_back({
      .name = "VendasItensUnidTrib",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"UnidadeTrib", "Char(2)"},
          {"QuantidadeTrib", "Float"}, {"ValorUnitItemTrib", "Float"},
      },
      .indexes = {
          {"VendasItensUnidTrib_IDX1", "NumeroVenda"}, {"VendasItensUnidTrib_IDX2", "NumeroLanc"},
      },
  });

  // An item's relevant-scale indicator, the manufacturer's CNPJ and the tax-benefit code.
  out.push_back({
      .name = "VendasItensIndEscRelev",
      .columns = {
          {"ID", "Integer primary key"}, {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"},
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"indEscala", "Char(1)"},
          {"CNPJFab", "Char(16)"}, {"cBenef", "Char(8)"},
      },
      .pk = "ID",
      .indexes = {
          {"VendasItensIndEscRelev_IDX1", "NumeroVenda"},
          {"VendasItensIndEscRelev_IDX2", "NumeroLanc"},
          {"VendasItensIndEscRelev_IDX3", "CodGrupo"},
          {"VendasItensIndEscRelev_IDX4", "CodProduto"},
      },
  });

  // The pre-sales: date and time, totals, salesperson, operation type and the number of the sale
  // made from them (NumeroVendaQUINV).
  out.push_back({
      .name = "PreVendas",
      .columns = {
          {"NumeroVenda", "Integer"}, {"DataEmissao", "Date"}, {"HoraEmissao", "Time"},
          {"TotalICMS", "Float"}, {"TotalDesc", "Float"}, {"TotalProd", "Float"},
          {"TotalGeral", "Float"}, {"Vendedor", "Char(24)"}, {"TipoOP", "Char(2)"},
          {"NumeroVendaQUINV", "Integer"},
      },
      .trigger_column = "NumeroVenda",
      .indexes = {
          {"PreVendas_IDX1", "NumeroVenda"}, {"PreVendas_IDX2", "DataEmissao"},
          {"PreVendas_IDX3", "HoraEmissao"}, {"PreVendas_IDX4", "NumeroVendaQUINV"},
      },
  });

  // The items of a pre-sale.
  out.push_back({
      .name = "PreVendasItens",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"CodBarras", "Char(40)"}, {"Descricao", "Char(120)"},
          {"Unidade", "Char(2)"}, {"SitTrib", "Char(8)"}, {"CFOP", "Char(8)"}, {"NCM", "Char(16)"},
          {"CEST", "Char(9)"}, {"Quantidade", "Float"}, {"Desconto", "Float"},
          {"AliquotaICMS", "Float"}, {"ValorUnitItem", "Float"}, {"ValorTotalItem", "Float"},
          {"ValorICMS", "Float"},
      },
      .indexes = {
          {"PreVendasItens_IDX1", "NumeroVenda"}, {"PreVendasItens_IDX2", "NumeroLanc"},
          {"PreVendasItens_IDX3", "CodGrupo"}, {"PreVendasItens_IDX4", "CodProduto"},
      },
  });

  // The client of a pre-sale and the issue date and time.
  out.push_back({
      .name = "PreVendasCli",
      .columns = {
          {"NumeroVenda", "Integer"}, {"CodCliente", "Integer"}, {"DTHEmissao", "Timestamp"},
      },
      .indexes = {
          {"PreVendasCli_IDX1", "NumeroVenda"}, {"PreVendasCli_IDX2", "CodCliente"},
      },
  });

  // The counter of order and service-order numbers.
  out.push_back({
      .name = "NumeroPedOSVendas",
      .columns = {
          {"NumeroPedOS", "Integer"},
      },
  });

  // Order and service-order numbers that became free again, with the reason.
  out.push_back({
      .name = "NumeroPedOSVendasDisp",
      .columns = {
          {"NumeroPedOS", "Integer"}, {"Motivo", "Char(24)"},
      },
  });

  // Which sale was made from which order, with the NF number and the date.
  out.push_back({
      .name = "CtrlPedidos",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroCli", "Integer"}, {"CodEmpresa", "Integer"},
          {"NumeroVendaOrigem", "Integer"}, {"NumeroNF", "Integer"}, {"Emissao", "Date"},
      },
      .indexes = {
          {"CtrlPedidos_IDX1", "NumeroVenda"}, {"CtrlPedidos_IDX2", "NumeroCli"},
          {"CtrlPedidos_IDX3", "CodEmpresa"},
      },
  });
}

}  // namespace quinvo::schema
