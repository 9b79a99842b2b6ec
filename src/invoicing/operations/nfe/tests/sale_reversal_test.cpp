// The reversal of a cancelled sale on an embedded database: what it undoes,
// what it leaves, one transaction however it fails, and the pending mark
// that the next opening finishes.
#include <fstream>
#include <stdexcept>

#include "invoicing/operations/nfe/data/sale_reversal.h"
#include "invoicing/operations/nfe/tests/ops_fixture.h"

namespace quinvo::invoicing::operations::test {
namespace {

using Reversao = BancoOperacoes;

EstornoVenda Estorno(int venda) {
  EstornoVenda e;
  e.cod_empresa = 1;
  e.numero_venda = venda;
  e.numero_nfe = "123";
  e.hoje = Date{2026, 3, 12};
  return e;
}

TEST_F(Reversao, UndoesWhatThePostingWroteAndLeavesTheRest) {
  const int venda = VendaPostada();
  ASSERT_TRUE(EstornaVendaCancelada(Conn(), Estorno(venda)));

  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CtrlPedidos"), "1");
  EXPECT_EQ(Texto("SELECT NumeroNF FROM CtrlPedidos"), "124");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ComissaoVend"), "0");
  // 123A to 123C go with their documents; 123N and 123 stay.
  std::string docs;
  for (const auto& r : registries::sql::All(Conn(), "SELECT NumDocumento FROM ContaCorrente ORDER BY NumLancamento"))
    docs += registries::sql::Text(r[0]) + " ";
  EXPECT_EQ(docs, "123N 123 ");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrenteDoc"), "2");
  // Stock: 3 back to P1; 2 x 3 to the extra product (-10 to -4); P2 untouched.
  EXPECT_DOUBLE_EQ(Numero("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'"), 10);
  EXPECT_DOUBLE_EQ(Numero("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'X1'"), -4);
  EXPECT_DOUBLE_EQ(Numero("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P2'"), 4);
  // P1 had a header "E": its two lines (product and extra) go under it, the
  // extra's line with the extra's stock before it was given back.
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM MovEstoque"), "1");
  const auto linhas = registries::sql::All(
      Conn(), "SELECT QtdeMov, QtdeAtual, Observacao, DataMov FROM MovEstoqueItens ORDER BY IDMOVESTOQUEITENS");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_DOUBLE_EQ(linhas[0][0].ToDouble(), 3);
  EXPECT_DOUBLE_EQ(linhas[0][1].ToDouble(), 10);
  EXPECT_DOUBLE_EQ(linhas[1][1].ToDouble(), -10);
  EXPECT_EQ(registries::sql::Text(linhas[0][2]), "DEVOLVIDO EST - CANCEL. NFE Nº 123");
  EXPECT_EQ(linhas[0][3].ToDate(), (Date{2026, 3, 12}));
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CtrlFaturamento"), "0");
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "CPD");
  // The client's summary: all its sales but the cancelled one.
  EXPECT_DOUBLE_EQ(Numero("SELECT ValorMaiorAcum FROM CadClientesInfCom WHERE CodCliente = 10"), 50);
  // Order 57 is free again.
  EXPECT_EQ(Texto("SELECT NumeroPedOS FROM NumeroPedOSVendasDisp"), "57");
  EXPECT_EQ(Texto("SELECT Motivo FROM NumeroPedOSVendasDisp"), "NFe 123 Cancelada");
  EXPECT_EQ(Texto("SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = ?", {venda}), "-1");

  // Run again (a mark left behind): nothing changes.
  const std::string depois = Retrato();
  ASSERT_TRUE(EstornaVendaCancelada(Conn(), Estorno(venda)));
  EXPECT_EQ(Retrato(), depois);
}

TEST_F(Reversao, AProductWithoutAnEntryHeaderGetsOneAndSoDoesItsExtra) {
  const int venda = VendaPostada("NF");
  Exec("DELETE FROM MovEstoque");
  ASSERT_TRUE(EstornaVendaCancelada(Conn(), Estorno(venda)));
  const auto cab = registries::sql::All(Conn(), "SELECT CodProduto, Tipo, Observacao FROM MovEstoque ORDER BY CodMovimento");
  ASSERT_EQ(cab.size(), 2u);
  for (const auto& c : cab) {
    EXPECT_EQ(registries::sql::Text(c[0]), "P1");
    EXPECT_EQ(registries::sql::Text(c[1]), "E");
    EXPECT_EQ(registries::sql::Text(c[2]), "CANCELAMENTO DE NFE");
  }
  // Each header holds exactly one line: the lines carry the codes the
  // database gave their headers.
  EXPECT_EQ(Texto("SELECT COUNT(DISTINCT CodMovimento) FROM MovEstoqueItens"), "2");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM MovEstoqueItens I WHERE NOT EXISTS (SELECT 1 FROM MovEstoque M WHERE "
                  "M.CodMovimento = I.CodMovimento)"),
            "0");
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
}

TEST_F(Reversao, AFailureAtAnyStepLeavesTheSaleWholeAndTheMarkFinishesIt) {
  const int venda = VendaPostada();
  const std::string antes = Retrato();
  for (int etapa : {1, 3, 4, 5, 50, 6, 7, 8, 9}) {
    SCOPED_TRACE(etapa);
    EstornoVenda e = Estorno(venda);
    e.antes_da_etapa = [etapa](int n) {
      if (n == etapa) throw std::runtime_error("falha simulada");
    };
    MarcaEstornoPendente(e);
    EXPECT_THROW(EstornaVendaCancelada(Conn(), e), std::runtime_error);
    EXPECT_EQ(Retrato(), antes);
    ASSERT_EQ(EstornosPendentes(1).size(), 1u);
  }
  // The next opening finishes it and forgets the mark.
  EXPECT_EQ(ConcluiEstornosPendentes(Conn(), 1, Date{2026, 3, 12}), (std::vector<std::string>{"123"}));
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "CPD");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroPedOSVendasDisp"), "1");
  EXPECT_TRUE(EstornosPendentes(1).empty());
  EXPECT_TRUE(ConcluiEstornosPendentes(Conn(), 1, Date{2026, 3, 12}).empty());
}

TEST_F(Reversao, ADamagedMarkIsIgnored) {
  fs::create_directories(raiz_ / "XMLNFe" / "1_XML_PDF_NFe" / "EstornosPendentes");
  for (auto [nome, texto] : {std::pair{"7.txt", "8|123"}, std::pair{"8.txt", "lixo"}, std::pair{"9.txt", "9|12a"}})
    std::ofstream(raiz_ / "XMLNFe" / "1_XML_PDF_NFe" / "EstornosPendentes" / nome) << texto;
  EXPECT_TRUE(EstornosPendentes(1).empty());
}

TEST_F(Reversao, ACancellationWithoutASaleIsRecordedWithItsKey) {
  const int venda = GravaCancelamentoSemVenda(
      Conn(), {1, "555", "35260311222333000181550010000005551000005550", "135260000000001", Date{2026, 3, 12}});
  ASSERT_GT(venda, 0);
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas WHERE NumeroVenda = ?", {venda}), "C");
  EXPECT_EQ(Texto("SELECT Nome FROM Vendas WHERE NumeroVenda = ?", {venda}),
            "NFE CANCELADA APENAS COM CHAVE DE ACESSO E PROTOCOLO");
  EXPECT_EQ(Texto("SELECT NumeroNFe FROM Vendas WHERE NumeroVenda = ?", {venda}), "555");
  EXPECT_EQ(Texto("SELECT Protocolo FROM VendasChaveProtNFe WHERE NumeroVenda = ?", {venda}), "135260000000001");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM NumeroPedOSVendasDisp"), "0");
}

}  // namespace
}  // namespace quinvo::invoicing::operations::test
