// The items of a received NF-e linked to own products and put into stock.
#include "purchases/incoming/data/product_linking.h"

#include <gtest/gtest.h>

#include "purchases/incoming/data/nfe_entry_store.h"
#include "purchases/incoming/tests/incoming_fixture.h"

namespace quinvo::purchases {
namespace {

using testing::IncomingDb;

// Sets up one received document, number 900 from supplier 5, with a single item not yet linked,
// and product 77 in stock for it. Each test starts from this state and changes only what it needs.
class ProductLinking : public IncomingDb {
 protected:
  void SetUp() override {
    IncomingDb::SetUp();
    // The document carries the CNPJ as digits and the supplier table below carries it punctuated.
    // Finding supplier 5 for this document depends on matching the two forms.
    Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF) VALUES (1, 4, 900, "
         "'99888777000161')");
    Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, CNPJ, EntradaCento) VALUES (5, 'ACME', "
         "'99.888.777/0001-61', FALSE)");
    Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, QtdeAtual, ValorBrutoUnit, PrecoCompra) "
         "VALUES (77, '01', '000123', 'PARAFUSO', 10, 9, 8)");
    Exec("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, AliquotaOAcresReaj, MarkupAtacado, MarkupVarejo) VALUES "
         "('01', '000123', 10, 30, 0)");
    Exec("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, AliquotaIVAVenda) VALUES ('01', '000123', 40)");
    // Two units at 10 each, with 4 of IPI for the whole row at a rate of 5 %. The empty CodGrupo
    // and CodProduto mean that the row has no product yet.
    Exec("INSERT INTO ManifestacaoProd (CodEmpresa, idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, "
         "Difal, FCP, vIPI, pIPI, CodGrupo, CodProduto, EntrouEst) VALUES (1, 4, 'AB-12', 'PARAFUSO', 2, 10, 0, 0, 4, "
         "5, '', '', 'N')");
  }
  // The key is generated by the database, so it is read back. This works while the table holds
  // just the fixture's one row.
  int Linha() { return std::stoi(Value("SELECT IDPK FROM ManifestacaoProd")); }
};

TEST_F(ProductLinking, PriceTable) {
  struct Caso {
    const char* uso;
    double c, m, v;
    std::optional<double> preco;
  };
  // With cost 100, markup 30 and IVA 40, "Sim - Markup" applies the IVA to the markup alone: 30 %
  // of 40 % is 12 %, giving 112. "Sim" adds the IVA to the cost, and "Não" adds the markup, or 1 %
  // when the markup is zero. "Sim - Preço Compra" compounds both, 100 x 1.1 x 1.1 = 121, and gives
  // no price without a markup, as does an unknown option.
  const Caso casos[] = {
      {"Sim - Markup", 100, 30, 40, 112},       {"Sim", 100, 0, 40, 140},
      {"Não", 100, 0, 40, 101},                 {"Não", 100, 30, 40, 130},
      {"Sim - Preço Compra", 100, 10, 10, 121}, {"Sim - Preço Compra", 100, 0, 10, std::nullopt},
      {"Talvez", 100, 30, 40, std::nullopt},    {"Não", 3.33335, 0, 0, 3.3667},
  };
  // The comparison is exact, so the function has to round its result: 3.33335 x 1.01 = 3.3666835
  // becomes 3.3667.
  for (const auto& k : casos) EXPECT_EQ(PrecoDaTabela(k.uso, k.c, k.m, k.v), k.preco) << k.uso << " " << k.m;
}

TEST_F(ProductLinking, LinkUndoAndStockEntryOnce) {
  const int id = Linha();
  // A product code without its group is refused, and the row stays unlinked.
  EXPECT_EQ(VinculaProduto(Conn(), id, "", "000123"), "É necessário selecionar o grupo e o produto!");
  EXPECT_EQ(VinculaProduto(Conn(), id, "01", "000123"), "");
  OpcoesEstoque o;
  o.modo = 1;
  o.ipi_outros = true;
  // Wholesale: 13.2 x (1 + 0.30 x 0.40) = 14.784. Retail has a markup of 0 in the fixture, so
  // "Não" falls to the 1 % rule: 13.2 x 1.01 = 13.332.
  o.iva_atacado = "Sim - Markup";
  o.iva_varejo = "Não";
  o.hoje = {2026, 3, 15};
  // The result counts the rows that entered stock in this call.
  EXPECT_EQ(GravarEstoque(Conn(), 1, 4, o), 1);
  // 10.00 + 4.00 of IPI over 2 units, plus 10 % of other additions: 13.20.
  EXPECT_EQ(Value("SELECT QtdeAtual, ValorBrutoUnit, PrecoCompra, PrecoAtacado, PrecoVarejo FROM CadProdutos"),
            "12|10|13,2|14,784|13,332");
  // This mark is what keeps a second run from adding the quantity again.
  EXPECT_EQ(Value("SELECT EntrouEst FROM ManifestacaoProd"), "S");
  EXPECT_EQ(Value("SELECT AliquotaIPIReaj FROM CadProdutosComp"), "5");
  // The movement keeps both the quantity moved, 2, and the balance after it, 10 + 2 = 12.
  EXPECT_EQ(Value("SELECT QtdeMov, QtdeAtual, Observacao FROM MovEstoqueItens"), "2|12|ENTRADA EST NF FORNEC 900");
  EXPECT_EQ(Value("SELECT Tipo, Observacao FROM MovEstoque"), "M|MANIFESTAÇÃO DO DESTINATÁRIO");
  // Entering stock also records the supplier's code for the product, the kind of row from which
  // AssociaProdutos links items.
  EXPECT_EQ(Value("SELECT IdProduto, CodFornecedor, CodProdutoFornec FROM CadProdutosFornec"), "77|5|AB-12");
  // Again: nothing more; an entered row is neither relinked nor unlinked.
  EXPECT_EQ(GravarEstoque(Conn(), 1, 4, o), 0);
  EXPECT_EQ(Value("SELECT QtdeAtual FROM CadProdutos"), "12");
  EXPECT_EQ(Count("MovEstoqueItens"), 1);
  EXPECT_EQ(DesfazVinculo(Conn(), id), kJaNoEstoque);
  EXPECT_EQ(VinculaProduto(Conn(), id, "01", "000123"), kJaNoEstoque);
}

TEST_F(ProductLinking, HundredsAndQuantityOnlyAndTheMean) {
  // The supplier now sells by the hundred: a quantity of 5 enters as 500 units, so the stock goes
  // from 10 to 510.
  Exec("UPDATE CadFornecedores SET EntradaCento = TRUE");
  // Links the row directly, without VinculaProduto, since linking is not the subject here.
  Exec("UPDATE ManifestacaoProd SET Quantidade = 5, CodGrupo = '01', CodProduto = '000123'");
  OpcoesEstoque o;
  o.hoje = {2026, 3, 15};
  o.difal_fcp = o.ipi_outros = o.manter_bruto = true;  // without a mode only the quantity changes
  EXPECT_EQ(GravarEstoque(Conn(), 1, 4, o), 1);
  EXPECT_EQ(Value("SELECT QtdeAtual, ValorBrutoUnit, PrecoCompra FROM CadProdutos"), "510|9|8");
  EXPECT_EQ(Value("SELECT QtdeMov FROM MovEstoqueItens"), "500");
  // The mean: price 8 with a row value of 10 and no extras gives 9.
  Exec("UPDATE ManifestacaoProd SET EntrouEst = 'N'");
  OpcoesEstoque m;
  m.modo = 2;
  m.hoje = {2026, 3, 15};
  EXPECT_EQ(GravarEstoque(Conn(), 1, 4, m), 1);
  // The gross value is averaged as well: (9 + 10) / 2 = 9.5. The wholesale price is the new mean
  // of 9 plus the 30 % markup, 11.7. As ipi_outros is not set, neither the IPI nor the 10 % of
  // additions enters the mean.
  EXPECT_EQ(Value("SELECT ValorBrutoUnit, PrecoCompra, PrecoAtacado FROM CadProdutos"), "9,5|9|11,7");
}

TEST_F(ProductLinking, SupplierCodesLinkTheRowsAndLoseTheirPunctuationByList) {
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (77, 5, 'AB-12')");
  // Same supplier and code, but there is no product 99. The association has to settle on 77.
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (99, 5, 'AB-12')");
  EXPECT_EQ(AssociaProdutos(Conn(), 1, 4), 1);
  EXPECT_EQ(Value("SELECT CodGrupo, CodProduto FROM ManifestacaoProd"), "01|000123");
  EXPECT_EQ(Count("CadProdutosFornec", "IdProduto = 99"), 0);  // the link to a missing product is gone
  // The list names the suppliers whose codes lose their punctuation; the code of a supplier
  // outside it comes back unchanged.
  const std::vector<std::string> lista = {"99.888.777/0001-61"};
  EXPECT_EQ(CodigoProdutoFornecedor("AB-12.3/X", "99.888.777/0001-61", lista), "AB123X");
  EXPECT_EQ(CodigoProdutoFornecedor("AB-12.3/X", "11.222.333/0001-81", lista), "AB-12.3/X");
}

TEST_F(ProductLinking, ProductsFromTheChosenXmlAreAppendedToTheDocument) {
  Exec("UPDATE NFEntradasBaixadas SET chNFe = '35250399888777000161550010000009001000009001'");
  // The code is registered in capitals, while the item below brings it in lower case.
  Exec("INSERT INTO CadProdutosFornec (IdProduto, CodFornecedor, CodProdutoFornec) VALUES (77, 5, 'CX-9A')");
  NFeEntrada n;
  n.chave = "35250399888777000161550010000009011000009011";
  ItemEntrada a;
  a.cProd = "cx-9a";
  a.xProd = "caixa ação";
  a.qCom = 3;
  a.vUnCom = 2.5;
  a.vProd = 7.5;
  a.vIPI = 1;
  n.itens = {a};
  // The file chosen is not compared with the document (its key is another
  // here); twice: the rows are appended twice, codes and descriptions in
  // capitals, linked through the supplier code.
  for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(ImportaProdutosDoXML(Conn(), 1, 4, n).linhas, 1);
  // The filter leaves out the fixture's own AB-12 row. Only the unaccented letters of the
  // description are raised, so "ação" becomes "AçãO".
  EXPECT_EQ(Column("SELECT CodProdutoFornec, Descricao, Quantidade, vIPI, CodGrupo, CodProduto, EntrouEst FROM "
                   "ManifestacaoProd WHERE CodProdutoFornec = 'CX-9A'"),
            (std::vector<std::string>{"CX-9A|CAIXA AçãO|3|1|01|000123|N", "CX-9A|CAIXA AçãO|3|1|01|000123|N"}));
}

TEST_F(ProductLinking, SupplierLabelAndDocumentOfTheFilter) {
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, Tipo, CNPJ, CPF) VALUES (6, 'JOSE', 'F', '', "
       "'123.456.789-09')");
  // The fixture inserts supplier 5 without a Tipo, and the type decides between CNPJ ('J') and CPF
  // ('F').
  Exec("UPDATE CadFornecedores SET Tipo = 'J' WHERE CodFornecedor = 5");
  struct Caso {
    int codigo;
    const char* rotulo;
    const char* documento;
  };
  // The label keeps the punctuation and the document is reduced to digits. Code 404 belongs to no
  // supplier and gives two empty texts.
  for (const Caso& k : {Caso{5, "CNPJ: 99.888.777/0001-61", "99888777000161"}, Caso{6, "CPF: 123.456.789-09", "12345678909"},
                        Caso{404, "", ""}}) {
    EXPECT_EQ(RotuloFornecedor(Conn(), k.codigo), k.rotulo) << k.codigo;
    EXPECT_EQ(DocumentoDoFornecedor(Conn(), k.codigo), k.documento) << k.codigo;
  }
}

}  // namespace
}  // namespace quinvo::purchases
