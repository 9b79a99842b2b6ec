// A line taken out of a continued sale: the stock, the certificates and a
// failure that leaves both databases as they were.
#include "sales/posting/tests/posting_database_fixture.h"

#include <QTimer>

#include "platform/base/text.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

// A continued order with three stored lines; the work lines are the same three.
class ItemRemovalTest : public PostingDatabaseTest {
 protected:
  void SetUp() override {
    PostingDatabaseTest::SetUp();
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (120, 10, 1, 'PD')");
    std::vector<ItemVendaTMP> linhas;
    for (int n = 1; n <= 3; ++n) {
      const std::string p = "L" + std::to_string(n);
      Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (120, " +
              std::to_string(n) + ", '01', '" + p + "', 1)");
      Executa("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, PrazoEntrega) VALUES (120, " +
              std::to_string(n) + ", '01', '" + p + "', '" + p + "')");
      Executa("INSERT INTO VendasItensInfAdProd (NumeroVenda, NumeroLanc, infAdProd) VALUES (120, " + std::to_string(n) +
              ", '" + p + "')");
      ItemVendaTMP i = Linha(n, "", 1, 10, "");
      i.CodProduto = p;
      i.NumVendaItem = "120|" + std::to_string(n) + "|N|PD";
      linhas.push_back(i);
    }
    sql::Executa(Local(), "DELETE FROM VendasItensIBSCBS");
    GravarItensTMP(Local(), linhas);
    sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto) VALUES (3, '01', 'L3')");
  }
  RemocaoItem Remocao(int lanc) {
    RemocaoItem r;
    r.principal = &banco_->Conexao();
    r.local = &Local();
    r.NumeroLanc = lanc;
    r.NumeroVendaEmAberto = 120;
    return r;
  }
};

TEST_F(ItemRemovalTest, TheLineLeavesTheContinuedSaleAndTheOthersMoveUp) {
  ASSERT_TRUE(ExcluirItemVenda(Remocao(2), VendaAtual));
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 2);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L2'"), 0);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_EQ(Conta("VendasItensComp", "NumeroVenda = 120 AND PrazoEntrega = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_EQ(Conta("VendasItensInfAdProd", "NumeroVenda = 120 AND infAdProd = 'L3' AND NumeroLanc = 2"), 1);
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[1].CodProduto, "L3");
  EXPECT_EQ(itens[1].NumeroLanc, 2);
  // The tax-reform work row follows its line.
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 2 AND CodProduto = 'L3'"));
}

// The continued sale's stored tax-reform rows follow their line: taken up
// again, the launch brings them back with the line they belong to. Left at
// the old number they would come back under a number no line has, and the
// next storing would write the line's rows a second time.
TEST_F(ItemRemovalTest, TheStoredTaxReformRowsComeBackWithTheirLine) {
  for (int n : {2, 3})
    Executa("INSERT INTO VendasItensIBSCBS (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, cAtivSN) VALUES (120, " +
            std::to_string(n) + ", '01', 'L" + std::to_string(n) + "', '" + std::to_string(n) + "')");
  ASSERT_TRUE(ExcluirItemVenda(Remocao(2), VendaAtual));
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroVenda = 120"), 1);
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 2"), 1);

  CarregarTributosRTVenda(banco_->Conexao(), Local(), 120);
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[1].CodProduto, "L3");
  const auto rt = sql::Primeira(Local(), "SELECT NumeroLanc, cAtivSN FROM VendasItensIBSCBS WHERE CodProduto = 'L3'");
  ASSERT_TRUE(rt);
  EXPECT_EQ((*rt)[0].ToInt64(), itens[1].NumeroLanc);
  EXPECT_EQ(text::TrimRight((*rt)[1].ToText()), "3");
}

// The window answers while a removal runs: a message waiting when the lines
// are numbered again is handled before the removal ends, in a continued sale
// and in a new one.
TEST_F(ItemRemovalTest, TheWindowAnswersWhileTheLinesAreNumberedAgain) {
  for (int continuada : {120, 0}) {
    SCOPED_TRACE(continuada);
    bool atendida = false;
    RemocaoItem r = Remocao(1);
    r.NumeroVendaEmAberto = continuada;
    r.recalcular = [&] { QTimer::singleShot(0, [&] { atendida = true; }); };
    ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
    EXPECT_TRUE(atendida);
  }
}

TEST_F(ItemRemovalTest, AStockLineGivesItsQuantityBackWithItsExtraProducts) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'L1', 1)");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'X', 0)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L1', 'S')");
  Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
          "VALUES ('01', 'L1', '01', 'X', 2)");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET Quantidade = 5, BaixarEstoque = 'S' WHERE NumeroLanc = 1");
  ASSERT_TRUE(ExcluirItemVenda(Remocao(1), VendaAtual));
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'L1'").ToDouble(), 6);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'X'").ToDouble(), 10);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L1'"), 0);
}

TEST_F(ItemRemovalTest, AFailureLeavesBothDatabasesAsTheyWere) {
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'L1', 1)");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L1', 'S')");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET BaixarEstoque = 'S' WHERE NumeroLanc = 1");
  RemocaoItem r = Remocao(1);
  r.recalcular = [] { throw Exception("falha no recálculo"); };
  EXPECT_THROW(ExcluirItemVenda(r, VendaAtual), Exception);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'L1'").ToDouble(), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
}

TEST_F(ItemRemovalTest, AReusedLineLeavesItsDocumentAlone) {
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|2|N|RI'");
  RemocaoItem r = Remocao(2);
  r.NumeroVendaEmAberto = 0;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 3"), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  EXPECT_FALSE(ExcluirItemVenda(Remocao(9), VendaAtual));
}

// In a new sale, a stock-taking line merged from a stored document whose
// product keeps its stock is found in that document by its marker: it goes,
// and the document keeps its rows.
TEST_F(ItemRemovalTest, AMergedLineFoundInItsMarkersDocumentGoesAndTheDocumentStays) {
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L1', 'N')");
  Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'L2', 'N')");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET BaixarEstoque = 'S', Quantidade = 2");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|1|S' WHERE NumeroLanc = 1");
  // A marker naming no document, or one that is not a number: the line has no stored row and stays.
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = 'X|2|S' WHERE NumeroLanc = 2");
  RemocaoItem r = Remocao(1);
  r.NumeroVendaEmAberto = 0;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].CodProduto, "L2");
  EXPECT_EQ(itens[0].NumeroLanc, 1);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120 AND CodProduto = 'L1' AND NumeroLanc = 1"), 1);
  EXPECT_EQ(Conta("VendasItensComp", "NumeroVenda = 120 AND CodProduto = 'L1'"), 1);

  r = Remocao(1);  // L2 now
  r.NumeroVendaEmAberto = 0;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].CodProduto, "L2");
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
}

// Outside the "Quelvix" edition its certificate rows are not looked at.
TEST_F(ItemRemovalTest, OtherEditionsLeaveTheCertificatesAlone) {
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), "
                        "CodProduto Char(30), NumLote Char(40))");
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
          "VALUES (1, 120, 1, '01', 'L1', 'A')");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'L1', 'A')");
  ASSERT_TRUE(ExcluirItemVenda(Remocao(1), VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L1'"), 1);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L1'"));
}

TEST_F(ItemRemovalTest, InTheQuelvixEditionTheCertificatesGoAndFollowTheirLines) {
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), "
                        "CodProduto Char(30), NumLote Char(40))");
  for (int n : {1, 2, 3}) {
    const std::string k = std::to_string(n) + ", '01', 'L" + std::to_string(n) + "'";
    Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) VALUES (" +
            std::to_string(n) + ", 120, " + k + ", 'A')");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) VALUES (" + k +
                              ", 'A')");
  }
  RemocaoItem r = Remocao(1);
  r.quelvix = true;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "CodProduto = 'L1'"), 0);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L1'"));
  // L2 and L3 are lines 1 and 2 now, and so are their certificates.
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L2' AND NumeroLanc = 1"), 1);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120 AND CodProduto = 'L3' AND NumeroLanc = 2"), 1);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE CodProduto = 'L3' AND NumeroLanc = 2"));

  r = Remocao(1);  // L2 now
  r.quelvix = true;
  ASSERT_TRUE(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = 120"), 1);
  EXPECT_EQ(Conta("VendasItensCert_QW", "CodProduto = 'L3' AND NumeroLanc = 1"), 1);
}

// In the "Quelvix" edition a certificate table that is missing fails the
// removal: nothing of the continued sale or of the work lines has changed.
TEST_F(ItemRemovalTest, AQuelvixRemovalWithoutTheCertificateTableChangesNothing) {
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), "
                        "CodProduto Char(30), NumLote Char(40))");
  RemocaoItem r = Remocao(2);
  r.quelvix = true;
  EXPECT_ANY_THROW(ExcluirItemVenda(r, VendaAtual));
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 3);
  EXPECT_EQ(Conta("VendasItensComp", "NumeroVenda = 120 AND CodProduto = 'L2'"), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
}

}  // namespace
}  // namespace quinvo::vendas
