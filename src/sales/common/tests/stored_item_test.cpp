// The reading of a stored line's detail rows: what each reader takes over,
// the ST purchase rows only for the situations that carry them, and the
// complement row's stock flag.
#include <gtest/gtest.h>

#include "core/tabledata/testing/test_database.h"
#include "sales/common/stored_item.h"

namespace quinvo::vendas {
namespace {

// One database serves the whole suite, since it is filled once and the tests only read from it. A
// test that wrote to these tables would make the others depend on the order of the run.
class StoredItem : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    banco_ = new tabledata::BancoTeste({"VendasItensUnidTrib", "VendasItensComp", "VendasItensInfAdProd",
                                        "VendasItensSTRetAntCompra", "VendasItensImport", "VendasItensIndEscRelev"});
    // Line 1 of sale 7 with every detail row; line 2 with none.
    for (const char* s : {
             "INSERT INTO VendasItensUnidTrib (NumeroVenda, NumeroLanc, UnidadeTrib, QuantidadeTrib, "
             "ValorUnitItemTrib) VALUES (7, 1, 'KG', 2.5, 4)",
             "INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque, CSTIPI, "
             "PrazoEntrega, Markup) VALUES (7, 1, 'G', 'P1', 'B', '50', '5 DIAS', 30)",
             "INSERT INTO VendasItensInfAdProd (NumeroVenda, NumeroLanc, InfAdProd, xPed) VALUES (7, 1, 'LOTE 9', "
             "'PC1')",
             "INSERT INTO VendasItensSTRetAntCompra (NumeroVenda, NumeroLanc, ValorCompra, ValorICMSRetAntComp) "
             "VALUES (7, 1, 7.5, 1.25)",
             "INSERT INTO VendasItensImport (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumDocImp, Indice) "
             "VALUES (7, 1, 'G', 'P1', 'DI-1', 2)",
             "INSERT INTO VendasItensIndEscRelev (ID, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, indEscala, "
             "cBenef) VALUES (1, 7, 1, 'G', 'P1', 'S', 'SP123')",
         })
      banco_->Executa(s);
  }
  static void TearDownTestSuite() {
    delete banco_;
    banco_ = nullptr;
  }
  // Sets only the key the reader needs. Everything else keeps its default, so a filled member in a
  // check can only have come from a detail row.
  static ItemVendaTMP Linha(int lanc) { return {.NumeroLanc = lanc, .CodGrupo = "G", .CodProduto = "P1"}; }
  static tabledata::BancoTeste* banco_;
};
// A static data member that is not inline needs this definition outside the class. It stays null
// until SetUpTestSuite creates the database.
tabledata::BancoTeste* StoredItem::banco_ = nullptr;

TEST_F(StoredItem, EachReaderTakesItsParts) {
  ItemVendaTMP tudo = Linha(1);
  // "060" is one of the situations that bring in the ST purchase rows, so with all three parts
  // chosen this call covers all six tables. The returned flag is the same "B" that lands in
  // BaixarEstoque.
  EXPECT_EQ(LerDetalhesItemGuardado(banco_->Conexao(), 7, "060", tudo,
                                    {.unidade_trib = true, .markup = true, .escala_relevante = true}),
            "B");
  EXPECT_EQ(tudo.BaixarEstoque, "B");
  EXPECT_EQ(tudo.CSTIPI_NFe, "50");
  EXPECT_EQ(tudo.PrazoEntrega, "5 DIAS");
  EXPECT_EQ(tudo.infAdProd, "LOTE 9");
  EXPECT_EQ(tudo.xPed, "PC1");
  EXPECT_DOUBLE_EQ(tudo.ValorCompra, 7.5);
  EXPECT_DOUBLE_EQ(tudo.ValorICMSRetAntComp, 1.25);
  EXPECT_EQ(tudo.NumDoc_Imp, "DI-1");
  EXPECT_DOUBLE_EQ(tudo.Indice_Imp, 2);
  EXPECT_EQ(tudo.UnidadeTrib, "KG");
  EXPECT_DOUBLE_EQ(tudo.QuantidadeTrib.value_or(0), 2.5);
  EXPECT_DOUBLE_EQ(tudo.Markup.value_or(0), 30);
  EXPECT_EQ(tudo.indEscala, "S");
  EXPECT_EQ(tudo.cBenef, "SP123");

  // The merge's choice: no taxable unit, no markup.
  ItemVendaTMP junta = Linha(1);
  // Switching markup off drops only that column: CSTIPI_NFe sits in the same complement row and
  // must still arrive.
  LerDetalhesItemGuardado(banco_->Conexao(), 7, "060", junta,
                          {.unidade_trib = false, .markup = false, .escala_relevante = true});
  EXPECT_EQ(junta.UnidadeTrib, "");
  EXPECT_FALSE(junta.Markup.has_value());
  EXPECT_EQ(junta.indEscala, "S");
  EXPECT_EQ(junta.CSTIPI_NFe, "50");

  // The defaults leave the scale indicator out.
  ItemVendaTMP padrao = Linha(1);
  // With no parts given, the taxable unit and the markup are read and the scale indicator is not.
  LerDetalhesItemGuardado(banco_->Conexao(), 7, "060", padrao);
  EXPECT_EQ(padrao.indEscala, "");
  EXPECT_EQ(padrao.UnidadeTrib, "KG");
}

// Blanks around the code do not matter, as " 500 " shows, and an empty situation reads nothing.
TEST_F(StoredItem, STPurchaseRowsOnlyForTheSituationsThatCarryThem) {
  struct Caso {
    const char* sit;
    bool le;
  } casos[] = {{"060", true}, {"0500", true}, {"7900", true}, {" 500 ", true}, {"000", false}, {"0102", false},
               {"", false}};
  for (const Caso& c : casos) {
    ItemVendaTMP i = Linha(1);
    LerDetalhesItemGuardado(banco_->Conexao(), 7, c.sit, i);
    // The stored purchase value is 7.5, so a value above 0 proves the row was read. Checking the
    // predicate on the same case keeps it in step with what the reader does.
    EXPECT_EQ(i.ValorCompra > 0, c.le) << "[" << c.sit << "]";
    EXPECT_EQ(SituacaoSTRetidoAnterior(c.sit), c.le) << "[" << c.sit << "]";
  }
}

// A missing detail row must leave the line as it was instead of blanking it, so values set
// beforehand survive the call.
TEST_F(StoredItem, ALineWithoutDetailRowsKeepsItsValues) {
  ItemVendaTMP i = Linha(2);
  i.BaixarEstoque = "S";
  i.infAdProd = "já na linha";
  // The complement row is missing here, which gives nullopt, so a caller can tell that from a row
  // whose flag is empty. "060" asks for the ST data too, and ValorCompra stays 0 because that row
  // is missing as well.
  EXPECT_FALSE(LerDetalhesItemGuardado(banco_->Conexao(), 7, "060", i).has_value());
  EXPECT_EQ(i.BaixarEstoque, "S");
  EXPECT_EQ(i.infAdProd, "já na linha");
  EXPECT_DOUBLE_EQ(i.ValorCompra, 0);
}

}  // namespace
}  // namespace quinvo::vendas
