#include "core/schema/table_def.h"

namespace quinvo::schema {

// Products with groups, units, fiscal data, supplier codes and marketplace SKUs,
// stock movements, marketplace accounts and orders, and the web-order edition.
void ProductTables(TableList& out) {
  // The products: group and code, description, barcode, unit, minimum and current quantity, prices,
  // type, special code and whether the unit needs a conversion.
  out.push_back({
      .name = "CadProdutos",
      .columns = {
          {"IdProduto", "Integer"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"Descricao", "Char(120)"}, {"CodBarras", "Char(40)"}, {"Unidade", "Char(2)"},
          {"QtdeMinima", "Float"}, {"QtdeAtual", "Float"}, {"ValorBrutoUnit", "Float"},
          {"PrecoAtacado", "Float"}, {"PrecoVarejo", "Float"}, {"PrecoCompra", "Float"},
          {"TipoProd", "Integer"}, {"CodEspecial", "Char(24)"}, {"ExigeConversao", "Boolean"},
          // The change stamp: the counter each storing raises, who stored and when.
          {"VersaoRegistro", "Integer"}, {"AlteradoPor", "Varchar(80)"}, {"AlteradoEm", "Timestamp"},
      },
      .trigger_column = "IdProduto",
      .indexes = {
          {"CadProdutos_IDX1", "CodGrupo"}, {"CadProdutos_IDX2", "CodProduto"},
          {"CadProdutos_IDX3", "Descricao"},
      },
  });

  // The further products (CodGrupoExtra, CodProdutoExtra) withdrawn from stock together with a
  // product, with their quantity.
  out.push_back({
      .name = "CadProdutosBaixaExtra",
      .columns = {
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(54)"}, {"CodGrupoExtra", "Char(30)"},
          {"CodProdutoExtra", "Char(54)"}, {"DescricaoExtra", "Char(120)"}, {"QtdeBaixar", "Float"},
      },
      .indexes = {
          {"CadProdutosBaixaExtra_IDX1", "CodGrupo"},
          {"CadProdutosBaixaExtra_IDX2", "CodGrupoExtra"},
          {"CadProdutosBaixaExtra_IDX3", "CodProdutoExtra"},
      },
  });

  // A product's complementary data: readjustment rates, wholesale and retail mark-ups, location,
  // stock withdrawal, discount limit and a reminder shown in sales.
  out.push_back({
      .name = "CadProdutosComp",
      .columns = {
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"AliquotaDescReaj", "Float"},
          {"AliquotaIPIReaj", "Float"}, {"AliquotaOAcresReaj", "Float"}, {"MarkupAtacado", "Float"},
          {"MarkupVarejo", "Float"}, {"Localizacao", "Char(8)"}, {"Baixar", "Char(1)"},
          {"LimiteDesc", "Float"}, {"LimiteDescPermitir", "Integer"},
          {"LembreteVendas", "Char(24)"},
      },
      .indexes = {
          {"CadProdutosComp_IDX1", "CodGrupo"}, {"CadProdutosComp_IDX2", "CodProduto"},
      },
  });

  // The lines that make up a product's gross unit value: what each one is and its amount.
  out.push_back({
      .name = "CadProdutosItens",
      .columns = {
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"Descricao", "Char(54)"},
          {"Valor", "Float"},
      },
      .indexes = {
          {"CadProdutosItens_IDX1", "CodGrupo"}, {"CadProdutosItens_IDX2", "CodProduto"},
      },
  });

  // A product's detailed description and whether it goes into the additional information of the
  // invoice item.
  out.push_back({
      .name = "CadProdutosDescrDet",
      .columns = {
          {"IdProduto", "Integer"}, {"DescricaoDet", "Varchar(500)"},
          {"IncluirInfAdProd", "Boolean"},
      },
      .indexes = {
          {"CadProdutosDescrDet_IDX1", "IdProduto"},
      },
  });

  // A product's fiscal data for sales and purchases: tax situation, NCM, ICMS base modalities and
  // the IPI, ICMS, IVA and reduction rates.
  out.push_back({
      .name = "CadProdutosFiscal",
      .columns = {
          {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"}, {"CodSitTrib", "Char(16)"},
          {"NCM", "Char(16)"}, {"modBC_NFe", "Char(1)"}, {"modBCST_NFe", "Char(1)"},
          {"AliquotaIPIVenda", "Float"}, {"AliquotaICMSVenda", "Float"},
          {"AliquotaIVAVenda", "Float"}, {"AliquotaICMSRedVenda", "Float"},
          {"AliquotaICMSComp", "Float"}, {"AliquotaIPIComp", "Float"}, {"AliquotaIVAComp", "Float"},
          {"ValorICMSRetAntComp", "Float"}, {"AliquotaICMSFCPRetAntComp", "Float"},
          {"Aquisicao", "Char(1)"}, {"Ind_Prop", "Integer"},
      },
      .indexes = {
          {"CadProdutosFiscal_IDX1", "CodGrupo"}, {"CadProdutosFiscal_IDX2", "CodProduto"},
      },
  });

  // The IPI and ICMS rates of a product's purchases.
  out.push_back({
      .name = "CadProdutosFiscalCompras",
      .columns = {
          {"IdProduto", "Integer"}, {"AliquotaIPICompra", "Float"}, {"AliquotaICMSCompra", "Float"},
      },
      .indexes = {
          {"CadProdutosFiscalCompras_IDX1", "IdProduto"},
      },
  });

  // The code under which a supplier sells a product.
  out.push_back({
      .name = "CadProdutosFornec",
      .columns = {
          {"IdProduto", "Integer"}, {"CodFornecedor", "Integer"}, {"CodProdutoFornec", "Char(40)"},
      },
      .indexes = {
          {"CadProdutosFornec_IDX1", "IdProduto"}, {"CadProdutosFornec_IDX2", "CodFornecedor"},
          {"CadProdutosFornec_IDX3", "CodProdutoFornec"},
      },
  });

  // The SKUs of a product on each marketplace account of a company.
  out.push_back({
      .name = "CadProdutosSKUMP",
      .columns = {
          {"ID", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"IDMarketPlace", "Integer"},
          {"SKU", "Char(60)"}, {"Descricao", "Char(120)"}, {"IDProduto", "Integer"},
          {"Status", "Char(20)"}, {"DTImportacao", "Timestamp"},
      },
      .pk = "ID",
      .indexes = {
          {"CadProdutosSKUMP_IDX1", "CodEmpresa"}, {"CadProdutosSKUMP_IDX2", "IDMarketPlace"},
          {"CadProdutosSKUMP_IDX3", "SKU"}, {"CadProdutosSKUMP_IDX4", "IDProduto"},
      },
  });

  // The table of special product codes.
  out.push_back({
      .name = "CadProdutosTabCodEsp",
      .columns = {
          {"Id", "Integer"}, {"CodEspecial", "Char(24)"},
      },
      .trigger_column = "Id",
      .indexes = {
          {"CadProdutosTabCodEsp_IDX1", "Id"}, {"CadProdutosTabCodEsp_IDX2", "CodEspecial"},
      },
  });

  // The product groups.
  out.push_back({
      .name = "CadGrupos",
      .columns = {
          {"CodGrupo", "Char(16)"}, {"Grupo", "Char(54)"},
      },
      .indexes = {
          {"CadGrupos_IDX1", "CodGrupo"},
      },
  });

  // The units of measure with their conversion.
  out.push_back({
      .name = "CadUnidades",
      .columns = {
          {"Unidade", "Char(2)"}, {"Conversao", "Float"},
      },
  });

  // The stock movements of a product: description, type and note.
  out.push_back({
      .name = "MovEstoque",
      .columns = {
          {"CodMovimento", "Integer"}, {"CodGrupo", "Char(24)"}, {"CodProduto", "Char(36)"},
          {"Descricao", "Char(54)"}, {"Tipo", "Char(1)"}, {"Observacao", "Char(35)"},
      },
      .trigger_column = "CodMovimento",
      .indexes = {
          {"MovEstoque_IDX1", "CodMovimento"}, {"MovEstoque_IDX2", "CodGrupo"},
          {"MovEstoque_IDX3", "CodProduto"},
      },
  });

  // The lines of a stock movement: sale, date, quantity moved, quantity after, unit and total
  // value.
  out.push_back({
      .name = "MovEstoqueItens",
      .columns = {
          {"IDMOVESTOQUEITENS", "Integer not null primary key"}, {"CODMOVIMENTO", "Integer"},
          {"NUMEROVENDA", "Integer"}, {"DATAMOV", "Date"}, {"QTDEMOV", "Float"},
          {"QTDEATUAL", "Float"}, {"VALORUNITITEM", "Float"}, {"VALORTOTALITEM", "Float"},
          {"Observacao", "Char(54)"},
      },
      .pk = "IDMOVESTOQUEITENS",
      .indexes = {
          {"MOVESTOQUEITENS_IDX1", "CODMOVIMENTO"},
      },
  });

  // The marketplaces the program can import orders from.
  out.push_back({
      .name = "CadMarketPlace",
      .columns = {
          {"ID", "Integer primary key"}, {"MarketPlace", "Char(24)"},
      },
      .pk = "ID",
      .initial_rows = {
          {"Insert Into CadMarketPlace (MarketPlace) Values (:MarketPlace)", "MERCADO LIVRE"},
          {"Insert Into CadMarketPlace (MarketPlace) Values (:MarketPlace)", "SHOPEE"},
      },
  });

  // A company's credentials on a marketplace (application id and secret, tokens and their expiry,
  // seller and shop ids), the computer that runs the import worker and whether it is active, and
  // whether SKUs are downloaded.
  out.push_back({
      .name = "CadMPCredenciais",
      .columns = {
          {"ID", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"IDMarketPlace", "Integer"},
          {"NomePCWorker", "Char(100)"}, {"WorkerAtivo", "Char(1)"}, {"ClientID", "Char(100)"},
          // The client secret is kept sealed (the sealed form of a 200-character one).
          {"ClientSecret", "Char(309)"}, {"AccessToken", "Char(500)"},
          {"RefreshToken", "Char(500)"}, {"SellerID", "Char(60)"}, {"ShopID", "Char(60)"},
          {"TokenExpiration", "Timestamp"}, {"Ativo", "Char(1)"}, {"BaixarSKU", "Char(1)"},
      },
      .pk = "ID",
  });

  // Orders imported from a marketplace, with their processing state, the buyer's data and the NF-e
  // issued for them.
  out.push_back({
      .name = "PedidosML",
      .columns = {
          {"ID", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"OrderID", "Char(54)"},
          {"DtImportacao", "Timestamp"}, {"Status", "Char(1)"},
          {"MensagemErro", "Blob sub_type text"}, {"ChaveNFe", "Char(54)"},
          {"Protocolo", "Char(24)"}, {"XML", "Blob sub_type text"},
          {"DtUltAtualizacao", "Timestamp"}, {"Etapa", "Char(54)"}, {"RazaoSocia", "Char(54)"},
          {"IndIEDest", "Char(1)"}, {"IE", "Char(16)"}, {"CNPJCPF", "Char(24)"},
          {"Endereco", "Char(200)"}, {"Numero", "Char(16)"}, {"Complemento", "Char(100)"},
          {"Bairro", "Char(100)"}, {"CodMunicipio", "Integer"}, {"Municipio", "Char(100)"},
          {"UF", "Char(2)"}, {"CEP", "Char(10)"}, {"Fone", "Char(24)"}, {"Email", "Char(200)"},
      },
      .pk = "ID",
      .indexes = {
          {"PedidosML_IDX1", "CodEmpresa"}, {"PedidosML_IDX2", "OrderID"},
      },
  });

  // The items of an imported marketplace order.
  out.push_back({
      .name = "PedidosMLItens",
      .columns = {
          {"ID", "Integer primary key"}, {"IDPedidos", "Integer"}, {"ItemIDML", "Char(54)"},
          {"CodGrupo", "Char(30)"}, {"CodProduto", "Char(54)"}, {"Descricao", "Char(500)"},
          {"Quantidade", "Float"}, {"ValorUnit", "Float"}, {"Status", "Char(24)"},
          {"MensagemErro", "Blob sub_type text"},
      },
      .pk = "ID",
      .indexes = {
          {"PedidosMLItens_IDX1", "IDPedidos"}, {"PedidosMLItens_IDX2", "ItemIDML"},
          {"PedidosMLItens_IDX3", "CodGrupo"}, {"PedidosMLItens_IDX4", "CodProduto"},
      },
  });

  // Web-order edition: weight per piece and packing volume of a product.
  out.push_back({
      .name = "CadProdutosPesoPeca",
      .columns = {
          {"IdProduto", "Integer"}, {"PesoPeca", "Double Precision"}, {"VolumeEmb", "Char(12)"},
          {"IDPK", "Integer not null primary key"},
      },
      .pk = "IDPK",
      .indexes = {
          {"CadProdutosPesoPeca_IDX1", "IdProduto"},
      },
      .edition = "PedidoWeb",
  });

  // Web-order edition: orders received from the web store, with freight, payment, instalments,
  // status, collection order number and the sale generated from them.
  out.push_back({
      .name = "PedidoWeb",
      .columns = {
          {"id", "Integer not null primary key"}, {"idcliente", "Integer"}, {"idpedido", "Integer"},
          {"dtpedido", "Date"}, {"vlfrete", "Float"}, {"tipofrete", "Char(10)"},
          {"tipopagto", "Char(10)"}, {"condicao", "Char(20)"}, {"qtparcelas", "Integer"},
          {"status", "Integer"}, {"numpedcoleta", "Char(54)"}, {"coletacanc", "Char(1)"},
          {"pdquinvgerado", "Char(1)"}, {"numerovenda", "Integer"},
      },
      .pk = "id",
      .indexes = {
          {"PedidoWeb_IDX1", "idcliente"}, {"PedidoWeb_IDX2", "idpedido"},
          {"PedidoWeb_IDX3", "dtpedido"}, {"PedidoWeb_IDX4", "status"},
      },
      .edition = "PedidoWeb",
  });

  // Web-order edition: the items of a web order.
  out.push_back({
      .name = "PedidoItensWeb",
      .columns = {
          {"id", "Integer not null primary key"}, {"idpedidoweb", "Integer"},
          {"codigo", "Char(30)"}, {"qtde", "Float"}, {"unidade", "Char(4)"}, {"preco", "Float"},
          {"desconto", "Float"},
      },
      .pk = "id",
      .indexes = {
          {"PedidoItensWeb_IDX1", "idpedidoweb"}, {"PedidoItensWeb_IDX2", "codigo"},
      },
      .edition = "PedidoWeb",
  });

  // Web-order edition: which sale was made from which web order.
  out.push_back({
      .name = "PedidoWebCtrl",
      .columns = {
          {"id", "Integer not null primary key"}, {"idcliente", "Integer"},
          {"idpedidoweb", "Integer"}, {"numerovenda", "Integer"},
      },
      .pk = "id",
      .indexes = {
          {"PedidoWebCtrl_IDX1", "idcliente"}, {"PedidoWebCtrl_IDX2", "idpedidoweb"},
          {"PedidoWebCtrl_IDX3", "numerovenda"},
      },
      .edition = "PedidoWeb",
  });

  // Web-order edition: the sales of web orders that were deleted, with the date of deletion.
  out.push_back({
      .name = "PedidoWebExcluido",
      .columns = {
          {"id", "Integer not null primary key"}, {"numerovenda", "Integer"},
          {"dataexcluido", "Date"}, {"impitensdevol", "Integer"},
      },
      .pk = "id",
      .indexes = {
          {"PedidoWebExcluido_IDX1", "numerovenda"},
      },
      .edition = "PedidoWeb",
  });
}

}  // namespace quinvo::schema
