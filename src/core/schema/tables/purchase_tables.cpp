#include "core/schema/table_def.h"

namespace quinvo::schema {

// Purchase orders with products, lots and receipts, incoming invoices, and the NF-e
// and CT-e documents downloaded from the distribution service.
void PurchaseTables(TableList& out) {
  // The purchase orders: company, number, supplier, dates, terms, taxes, ICMS-ST, totals, the
  // supplier's NF number, buyer and freight.
  out.push_back({
      .name = "PedCompra",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"}, {"CodFornecedor", "Integer"},
          {"Fornecedor", "Char(54)"}, {"Emissao", "Date"}, {"PrazoEntrega", "Char(54)"},
          {"FatMinimo", "Char(54)"}, {"FormaPagto", "Char(54)"}, {"Impostos", "Char(90)"},
          {"Frete", "Char(54)"}, {"Validade", "Char(54)"}, {"Observacao", "Char(90)"},
          {"Contato", "Char(54)"}, {"Tipo", "Char(1)"}, {"TotalICMS", "Float"},
          {"TotalIPI", "Float"}, {"BCICMSST", "Float"}, {"ValorICMSST", "Float"},
          {"TotalGeral", "Float"}, {"NumNFFornecedor", "Char(54)"}, {"Comprador", "Char(54)"},
          {"ValorFrete", "Float"}, {"SomarFrete", "Boolean"}, {"TotalDesc", "Numeric(5,2)"},
      },
      .indexes = {
          {"PedCompra_IDX1", "CodEmpresa"}, {"PedCompra_IDX2", "NumPedido"},
          {"PedCompra_IDX3", "CodFornecedor"},
      },
  });

  // The products of a purchase order: quantities required and received, values, taxes, pending
  // balance, origin, production orders and the product.
  out.push_back({
      .name = "PedCompraProd",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"}, {"CodFornecedor", "Integer"},
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"}, {"Descricao", "Char(500)"},
          {"Emissao", "Date"}, {"Unidade", "Char(8)"}, {"QtdeRequerida", "Float"},
          {"QtdeRecebida", "Float"}, {"ValorUnit", "Float"}, {"ValorTotal", "Float"},
          {"Aberto", "Char(1)"}, {"AliquotaICMS", "Float"}, {"ValorICMS", "Float"},
          {"AliquotaIPI", "Float"}, {"ValorIPI", "Float"}, {"SaldoPendencia", "Float"},
          {"Origem", "Char(54)"}, {"NumeroOP", "Integer"}, {"TipoProd", "Char(3)"},
          {"Desconto", "Numeric(5,2)"}, {"QtdeOP", "Integer"}, {"NumeroOPTodas", "Char(500)"},
          {"IDProduto", "Integer"},
      },
      .indexes = {
          {"PedCompraProd_IDX1", "CodEmpresa"}, {"PedCompraProd_IDX2", "NumPedido"},
          {"PedCompraProd_IDX3", "CodFornecedor"}, {"PedCompraProd_IDX4", "CodGrupo"},
          {"PedCompraProd_IDX5", "CodProduto"},
      },
  });

  // The lots of products of a purchase order with purchase and receipt dates and quantities.
  out.push_back({
      .name = "PedCompraProdLote",
      .columns = {
          {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"}, {"CodFornecedor", "Integer"},
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(30)"}, {"DataCompra", "Date"},
          {"DataResgate", "Date"}, {"Especie", "Char(16)"}, {"QtdeRequerida", "Float"},
          {"QtdeRecebida", "Float"},
          {"IDPK", "Integer not null Constraint PK_PEDCOMPRAPRODLOTE Primary Key"},
      },
      .pk = "IDPK",
      .indexes = {
          {"PedCompraProdLote_IDX1", "CodEmpresa"}, {"PedCompraProdLote_IDX2", "NumPedido"},
          {"PedCompraProdLote_IDX3", "CodFornecedor"}, {"PedCompraProdLote_IDX4", "CodGrupo"},
          {"PedCompraProdLote_IDX5", "CodProduto"},
      },
  });

  // The receipts of a purchase order: quantity, supplier NF, stock before and after, time and
  // computer.
  out.push_back({
      .name = "PedCompraHist",
      .columns = {
          {"ID", "Integer"}, {"CodEmpresa", "Integer"}, {"NumPedido", "Integer"},
          {"QtdeReceb", "Numeric(18,7)"}, {"NumNFFornec", "Integer"}, {"SdAntEst", "Numeric(18,7)"},
          {"SdAtualEst", "Numeric(18,7)"}, {"HoraLanc", "Time"}, {"NomePC", "Char(54)"},
      },
      .trigger_column = "ID",
      .indexes = {
          {"PedCompraHist_IDX1", "ID"}, {"PedCompraHist_IDX2", "NumPedido"},
      },
  });

  out.push_back({
      .name = "PedCompraProdInfAdProd",
      .columns = {
          {"NumPedido", "Integer"}, {"NumeroLanc", "Integer"}, {"IDProduto", "Integer"},
      },
      .indexes = {
          {"PedCompraProdInfAdProd_IDX1", "NumPedido"},
          {"PedCompraProdInfAdProd_IDX2", "NumeroLanc"},
      },
  });

  // The last purchase-order number per company.
  out.push_back({
      .name = "NumeroPed",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Numero", "Integer"},
      },
      .indexes = {
          {"NumeroPed_IDX1", "CodEmpresa"}, {"NumeroPed_IDX2", "Numero"},
      },
  });

  // The incoming invoices: company, supplier, number, entry and due dates, ICMS, IPI and invoice
  // values, kind, CFOP and nature, access key and type.
  out.push_back({
      .name = "NFEntradas",
      .columns = {
          {"Sequencial", "Integer"}, {"CodEmpresa", "Integer"}, {"DataVencto", "Date"},
          {"CodFornecedor", "Integer"}, {"Fornecedor", "Char(54)"}, {"NumeroNF", "Integer"},
          {"DataEntrada", "Date"}, {"ValorICMS", "Float"}, {"Especie", "Char(8)"},
          {"ValorVencto", "Float"}, {"ValorNF", "Float"}, {"ValorIPI", "Float"},
          {"CodFiscalOP", "Char(12)"}, {"NatOperacao", "Char(12)"}, {"ChaveAcesso", "Char(54)"},
          {"TipoNF", "Integer"},
      },
      .trigger_column = "Sequencial",
      .generator = "gen_nfentradas_id",
      .trigger = "nfentradas_bi",
      .indexes = {
          {"NFEntradas_IDX1", "CodEmpresa"}, {"NFEntradas_IDX2", "DataVencto"},
          {"NFEntradas_IDX3", "CodFornecedor"}, {"NFEntradas_IDX4", "Fornecedor"},
          {"NFEntradas_IDX5", "NumeroNF"},
      },
  });

  // The ICMS of an incoming invoice per due date.
  out.push_back({
      .name = "NFEntradasICMS",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CodFornecedor", "Integer"}, {"NumeroNF", "Integer"},
          {"DataVencto", "Date"}, {"ValorICMS", "Float"},
      },
      .indexes = {
          {"NFEntradasICMS_IDX1", "CodEmpresa"}, {"NFEntradasICMS_IDX2", "CodFornecedor"},
          {"NFEntradasICMS_IDX3", "NumeroNF"},
      },
  });

  // The items of an incoming invoice.
  out.push_back({
      .name = "NFEntradasItens",
      .columns = {
          {"Sequencial", "Integer"}, {"CodEmpresa", "Integer"}, {"CodProduto", "Char(30)"},
          {"NumeroNF", "Integer"}, {"Unidade", "Char(3)"}, {"Produto", "Char(54)"},
          {"Quantidade", "Float"}, {"ValorUnit", "Float"}, {"AliquotaIPI", "Float"},
      },
      .indexes = {
          {"NFEntradasItens_IDX1", "CodEmpresa"}, {"NFEntradasItens_IDX2", "NumeroNF"},
      },
  });

  // The NF-e addressed to the company and downloaded from the distribution service: summary data,
  // NSU, whether it is a full NF-e or a summary, the recipient-manifestation flags and whether its
  // XML was imported.
  out.push_back({
      .name = "NFEntradasBaixadas",
      .columns = {
          {"CodEmpresa", "Integer"}, {"idDFe", "Integer"}, {"NumeroNFe", "Integer"},
          {"xSerie", "Char(8)"}, {"chNFe", "Char(54)"}, {"CNPJCPF", "Char(24)"},
          {"xNome", "Char(54)"}, {"IE", "Char(24)"}, {"dhEmi", "Timestamp"}, {"tpNF", "Integer"},
          {"vNF", "Float"}, {"digVal", "Char(54)"}, {"dhRecbto", "Timestamp"},
          {"nProt", "Char(32)"}, {"cSitNFe", "Integer"}, {"NSU", "Integer"}, {"NFe", "Boolean"},
          {"DFe", "Boolean"}, {"MDCiencia", "Boolean"}, {"MDConfirma", "Boolean"},
          {"MDDesconhece", "Boolean"}, {"MDOpNaoRealizada", "Boolean"}, {"XMLImportado", "Boolean"},
      },
      .indexes = {
          {"NFEntradasBaixadas_IDX1", "CodEmpresa"}, {"NFEntradasBaixadas_IDX2", "idDFe"},
          {"NFEntradasBaixadas_IDX3", "NumeroNFe"}, {"NFEntradasBaixadas_IDX4", "CNPJCPF"},
      },
  });

  // The full XML of a downloaded or imported NF-e, one row per company and document number.
  out.push_back({
      .name = "NFEntradasBaixadasXML",
      .columns = {
          {"CodEmpresa", "Integer"}, {"IdDFe", "Integer"}, {"NumeroNFe", "Integer"},
          {"XML", "Blob sub_type text"},
      },
      .indexes = {
          {"NFEntradasBaixadasXML_IDX1", "CodEmpresa"}, {"NFEntradasBaixadasXML_IDX2", "IdDFe"},
      },
  });

  // The last NSU of the document distribution per company.
  out.push_back({
      .name = "NFEntradasidDFe",
      .columns = {
          {"CodEmpresa", "Integer"}, {"idDFe", "Integer"}, {"ultNSU", "Integer"},
      },
  });

  // The items of a downloaded NF-e linked to the company's products, with values, DIFAL, FCP and
  // IPI, and whether they entered stock.
  out.push_back({
      .name = "ManifestacaoProd",
      .columns = {
          {"CodEmpresa", "Integer"}, {"idDFe", "Integer"}, {"CodProdutoFornec", "Char(30)"},
          {"Descricao", "Char(240)"}, {"Quantidade", "Float"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"EntrouEst", "Char(1)"}, {"VlUnitProd", "Float"},
          {"VlProd", "Float"}, {"Difal", "Float"}, {"FCP", "Float"}, {"vIPI", "Float"},
          {"pIPI", "Float"},
      },
      .indexes = {
          {"ManifestacaoProd_IDX1", "CodEmpresa"}, {"ManifestacaoProd_IDX2", "idDFe"},
          {"ManifestacaoProd_IDX3", "CodProdutoFornec"}, {"ManifestacaoProd_IDX4", "CodGrupo"},
          {"ManifestacaoProd_IDX5", "CodProduto"},
      },
  });

  // The CT-e addressed to the company and downloaded from the distribution service, with the
  // manifestation flags.
  out.push_back({
      .name = "CTEntradasBaixadas",
      .columns = {
          {"CODEMPRESA", "Integer"}, {"IDDFE", "Integer"}, {"NUMEROCTE", "Integer"},
          {"XSERIE", "Char(8)"}, {"CHCTE", "Char(54)"}, {"CNPJCPF", "Char(24)"},
          {"XNOME", "Char(54)"}, {"IE", "Char(24)"}, {"DHEMI", "Timestamp"}, {"TPNF", "Integer"},
          {"VNF", "Float"}, {"DIGVAL", "Char(54)"}, {"DHRECBTO", "Timestamp"},
          {"NPROT", "Char(32)"}, {"CSITCTE", "Integer"}, {"NSU", "Integer"}, {"CTE", "Boolean"},
          {"DFE", "Boolean"}, {"MDCIENCIA", "Boolean"}, {"MDCONFIRMA", "Boolean"},
          {"MDDESCONHECE", "Boolean"}, {"MDOPNAOREALIZADA", "Boolean"}, {"XMLIMPORTADO", "Boolean"},
          {"IDPK", "Integer not null Constraint PK_CTENTRAD_119 Primary Key"},
      },
      .pk = "IDPK",
      .generator = "gen_ctentrad_119pk_id",
      .trigger = "ctentrad_119pk_bi",
      .indexes = {
          {"CTENTRADASBAIXADAS_IDX1", "CODEMPRESA"}, {"CTENTRADASBAIXADAS_IDX2", "IDDFE"},
          {"CTENTRADASBAIXADAS_IDX3", "NUMEROCTE"}, {"CTENTRADASBAIXADAS_IDX4", "CNPJCPF"},
          {"CTENTRADASBAIXADAS_IDX5", "CHCTE"},
      },
  });

  // The XML of a downloaded CT-e.
  out.push_back({
      .name = "CTEntradasBaixadasXML",
      .columns = {
          {"CODEMPRESA", "Integer"}, {"IDDFE", "Integer"}, {"NUMEROCTE", "Integer"},
          {"XML", "Blob sub_type text"},
          {"IDPK", "Integer not null Constraint PK_CTENTRAD_120 Primary Key"},
      },
      .pk = "IDPK",
      .generator = "gen_ctentrad_120pk_id",
      .trigger = "ctentrad_120pk_bi",
      .indexes = {
          {"CTENTRADASBAIXADASXML_IDX1", "CODEMPRESA"}, {"CTENTRADASBAIXADASXML_IDX2", "IDDFE"},
          {"CTENTRADASBAIXADASXML_IDX3", "NUMEROCTE"},
      },
  });

  // The last NSU of the CT-e distribution per company.
  out.push_back({
      .name = "CTEntradasIDDFE",
      .columns = {
          {"CODEMPRESA", "Integer"}, {"IDDFE", "Integer"}, {"ULTNSU", "Integer"},
          {"IDPK", "Integer not null Constraint PK_CTENTRAD_122 Primary Key"},
      },
      .pk = "IDPK",
      .generator = "gen_ctentrad_122pk_id",
      .trigger = "ctentrad_122pk_bi",
  });
}

}  // namespace quinvo::schema
