#include "core/schema/table_def.h"

namespace quinvo::schema {

// Per-company layouts of duplicates, pre-printed bank slips and labels.
void PrintLayoutTables(TableList& out) {
  // The page of the duplicate: characters and lines per page, height, width, columns, lines, print
  // manager and accent handling.
  out.push_back({
      .name = "ConfigPaginaDP",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CPP", "Integer"}, {"LPP", "Integer"}, {"Altura", "Float"},
          {"Largura", "Float"}, {"Colunas", "Integer"}, {"Linhas", "Integer"},
          {"Gerenciador", "Char(1)"}, {"Acentuacao", "Char(24)"},
      },
      .indexes = {
          {"ConfigPaginaDP_IDX1", "CodEmpresa"},
      },
  });

  // The fields of the duplicate, one row each: field, line, column, detail and size.
  out.push_back({
      .name = "ConfigCorpoDP",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Campo", "Char(40)"}, {"Linha", "Integer"},
          {"Coluna", "Integer"}, {"Detalhe", "Char(24)"}, {"Tamanho", "Integer"},
      },
      .indexes = {
          {"ConfigCorpoDP_IDX1", "CodEmpresa"},
      },
  });

  // The page of the pre-printed bank slip.
  out.push_back({
      .name = "ConfigPaginaBLPI",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CPP", "Integer"}, {"LPP", "Integer"}, {"Altura", "Float"},
          {"Largura", "Float"}, {"Colunas", "Integer"}, {"Linhas", "Integer"},
          {"Gerenciador", "Char(1)"}, {"Acentuacao", "Char(24)"},
      },
      .indexes = {
          {"ConfigPaginaBLPI_IDX1", "CodEmpresa"},
      },
  });

  // The fields of the pre-printed bank slip.
  out.push_back({
      .name = "ConfigCorpoBLPI",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Campo", "Char(40)"}, {"Linha", "Integer"},
          {"Coluna", "Integer"}, {"Detalhe", "Char(24)"}, {"Tamanho", "Integer"},
      },
      .indexes = {
          {"ConfigCorpoBLPI_IDX1", "CodEmpresa"},
      },
  });

  // The account data printed on the pre-printed bank slip: beneficiary, agency and code, document
  // kind, acceptance, wallet, currency, instructions and place of payment.
  out.push_back({
      .name = "ConfigContaBLPI",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Cedente", "Char(54)"}, {"Agencia_CodCedente", "Char(24)"},
          {"EspecieDoc", "Char(8)"}, {"Aceite", "Char(8)"}, {"Cip", "Char(8)"},
          {"Cense", "Char(8)"}, {"Carteira", "Char(8)"}, {"EspecieMoeda", "Char(8)"},
          {"Instrucoes", "Blob sub_type 1 segment size 80"}, {"LocalPagto", "Char(54)"},
          {"ContraApresentacao", "Char(1)"},
      },
      .indexes = {
          {"ConfigContaBLPI_IDX1", "CodEmpresa"},
      },
  });

  // The layout of the product labels: size, columns and lines, which fields are printed and, per
  // printed field, a set of columns with the suffixes L, C, F, F1, SF1, CT and MP (its position,
  // font and print attributes as the label printing uses them), printer port and model, print type,
  // and whether the port is chosen at print time.
  out.push_back({
      .name = "ConfigEtiquetas",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Altura", "Float"}, {"Largura", "Float"},
          {"QtdeColunas", "Float"}, {"QtdeLinhas", "Float"}, {"Logomarca", "Char(1)"},
          {"Cliente", "Char(1)"}, {"Produto", "Char(1)"}, {"Quantidade", "Char(1)"},
          {"NotaFiscal", "Char(1)"}, {"ValorUnit", "Char(1)"}, {"ValorTotal", "Char(1)"},
          {"QtdeItensEmb", "Char(1)"}, {"Emissao", "Char(1)"}, {"Gerenciador", "Char(1)"},
          {"Acentuacao", "Char(24)"}, {"LogomarcaL", "Integer"}, {"LogomarcaC", "Integer"},
          {"LogomarcaF", "Integer"}, {"ClienteL", "Integer"}, {"ClienteC", "Integer"},
          {"ClienteF", "Integer"}, {"ProdutoL", "Integer"}, {"ProdutoC", "Integer"},
          {"ProdutoF", "Integer"}, {"QuantidadeL", "Integer"}, {"QuantidadeC", "Integer"},
          {"QuantidadeF", "Integer"}, {"NotaFiscalL", "Integer"}, {"NotaFiscalC", "Integer"},
          {"NotaFiscalF", "Integer"}, {"ValorUnitL", "Integer"}, {"ValorUnitC", "Integer"},
          {"ValorUnitF", "Integer"}, {"ValorTotalL", "Integer"}, {"ValorTotalC", "Integer"},
          {"ValorTotalF", "Integer"}, {"EmissaoL", "Integer"}, {"EmissaoC", "Integer"},
          {"EmissaoF", "Integer"}, {"CampoLivre", "Char(1)"}, {"CampoLivreL", "Integer"},
          {"CampoLivreC", "Integer"}, {"CampoLivreTXT", "Char(32)"}, {"CampoLivreF", "Integer"},
          {"Porta", "Char(54)"}, {"Modelo", "Char(24)"}, {"TPImpressao", "Integer"},
          {"LogomarcaF1", "Integer"}, {"ClienteF1", "Integer"}, {"ProdutoF1", "Integer"},
          {"QuantidadeF1", "Integer"}, {"NotaFiscalF1", "Integer"}, {"ValorUnitF1", "Integer"},
          {"ValorTotalF1", "Integer"}, {"EmissaoF1", "Integer"}, {"CampoLivreF1", "Integer"},
          {"LogomarcaSF1", "Integer"}, {"ClienteSF1", "Integer"}, {"ProdutoSF1", "Integer"},
          {"QuantidadeSF1", "Integer"}, {"NotaFiscalSF1", "Integer"}, {"ValorUnitSF1", "Integer"},
          {"ValorTotalSF1", "Integer"}, {"EmissaoSF1", "Integer"}, {"CampoLivreSF1", "Integer"},
          {"LogomarcaCT", "Boolean"}, {"ClienteCT", "Boolean"}, {"ProdutoCT", "Boolean"},
          {"QuantidadeCT", "Boolean"}, {"NotaFiscalCT", "Boolean"}, {"ValorUnitCT", "Boolean"},
          {"ValorTotalCT", "Boolean"}, {"EmissaoCT", "Boolean"}, {"CampoLivreCT", "Boolean"},
          {"CodBarrasL", "Integer"}, {"CodBarrasC", "Integer"}, {"CodBarrasF", "Integer"},
          {"CodBarrasF1", "Integer"}, {"CodBarrasSF1", "Integer"}, {"CodBarras", "Char(1)"},
          {"LogomarcaMP", "Integer"}, {"ClienteMP", "Integer"}, {"ProdutoMP", "Integer"},
          {"QuantidadeMP", "Integer"}, {"NotaFiscalMP", "Integer"}, {"ValorUnitMP", "Integer"},
          {"ValorTotalMP", "Integer"}, {"EmissaoMP", "Integer"}, {"CampoLivreMP", "Integer"},
          {"NumLote", "Char(1)"}, {"NumLoteL", "Integer"}, {"NumLoteC", "Integer"},
          {"NumLoteF", "Integer"}, {"NumLoteF1", "Integer"}, {"NumLoteSF1", "Integer"},
          {"NumLoteMP", "Integer"}, {"NumLoteCT", "Boolean"}, {"CodProduto", "Char(1)"},
          {"CodProdutoL", "Integer"}, {"CodProdutoC", "Integer"}, {"CodProdutoF", "Integer"},
          {"CodProdutoF1", "Integer"}, {"CodProdutoSF1", "Integer"}, {"CodProdutoMP", "Integer"},
          {"CodProdutoCT", "Boolean"}, {"ExibeSelecPortaImp", "Boolean"},
      },
      .indexes = {
          {"ConfigEtiquetas_IDX1", "CodEmpresa"},
      },
  });

  // The layout of the barcode label sheet: image, columns, margins, size and spacing.
  out.push_back({
      .name = "ConfigEtiquetasCodBarras",
      .columns = {
          {"Imagem", "Char(1024)"}, {"NumColunas", "Integer"}, {"MargemEsquerda", "Float"},
          {"MargemSuperior", "Float"}, {"Largura", "Float"}, {"Altura", "Float"},
          {"EntreColunas", "Float"}, {"EntreLinhas", "Float"},
      },
  });
}

}  // namespace quinvo::schema
