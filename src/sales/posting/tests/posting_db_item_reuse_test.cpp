// The items of a stored document brought into the sale in progress, and the
// report of the stock missing for them.
#include "sales/posting/tests/posting_database_fixture.h"

#include "platform/report/text_grid.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

// The sale in progress holds P1 (line 1) and P2 (line 2). Stored: order 200
// (number 15) with P1 3 x 4,00 and P3 5 x 1,00 (taxable unit, complement and
// an IBS/CBS row); quote 201 (number 15 too, no items); invoice 202 (NF-e 900)
// with P2. P3 has 2 in stock and takes 2 of component X (stock -4) per unit.
class ItemReuseTest : public PostingDatabaseTest {
 protected:
  // Besides the rows below, the tests count on the base fixture's own: 7 of P1 in stock, and a
  // work line of P1 with quantity 2 at 2,125. A change there alters the expected numbers here.
  void SetUp() override {
    PostingDatabaseTest::SetUp();
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (200, 15, 1, 'PD')");
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (201, 15, 1, 'OS')");
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroNFe, CodEmpresa, Situacao) VALUES (202, 900, 1, 'NF')");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
            "ValorUnitItem, ValorTotalItem, SitTributaria, ValorPIS) VALUES (200, 1, '01', 'P1', 'Produto P1', 3, 4, "
            "12, '0.00', 0.2)");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, "
            "ValorUnitItem, ValorTotalItem, SitTributaria) VALUES (200, 2, '01', 'P3', 'PARAFUSO SEXTAVADO M8', 5, 1, "
            "5, '000')");
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (202, 1, '01', "
            "'P2', 1)");
    Executa("INSERT INTO VendasItensUnidTrib (NumeroVenda, NumeroLanc, UnidadeTrib, QuantidadeTrib) VALUES (200, 2, "
            "'CX', 0.5)");
    Executa("INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, CSTIPI, BaixarEstoque) VALUES "
            "(200, 2, '01', 'P3', '50', 'S')");
    Executa("INSERT INTO VendasItensIBSCBS (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, gCBS_pCBS) VALUES (200, 2, "
            "'01', 'P3', 0.9)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P3', 2)");
    Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'X', -4)");
    Executa("INSERT INTO CadProdutosComp (CodGrupo, CodProduto, Baixar) VALUES ('01', 'P3', 'S')");
    Executa("INSERT INTO CadProdutosBaixaExtra (CodGrupo, CodProduto, CodGrupoExtra, CodProdutoExtra, QtdeBaixar) "
            "VALUES ('01', 'P3', '01', 'X', 2)");
  }
  // The usual request: number 15 in company 1, with stock taken. permite_estoque_negativo keeps
  // its default, and the tests that expect stock below zero depend on that default allowing it.
  static OpcoesReutilizacao Pedido(const char* numero = "15") {
    OpcoesReutilizacao o;
    o.numero = numero;
    o.cod_empresa = 1;
    o.baixa_estoque = true;
    return o;
  }
  // The stored document and the stock are on the main connection, the lines of the sale in
  // progress in the local database. One call changes both.
  Reutilizacao Reutiliza(const OpcoesReutilizacao& o) { return ReutilizarItens(banco_->Conexao(), Local(), o); }
  // Looks the product up by its code without the group, so a product code must not be repeated in
  // another group of the test data.
  double Estoque(const char* produto) {
    return Valor(std::string("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = '") + produto + "'").ToDouble();
  }
};

TEST_F(ItemReuseTest, TheDocumentIsFoundByTheKindAndTheCounterInUse) {
  // A venda of 0 means that no document was found, and an empty mensagem that the items were
  // brought in.
  struct Caso {
    bool nota;
    const char* numero;
    const char* contador;
    int venda;
    const char* mensagem;
  };
  // Without a counter, 201 finds nothing because the orders are searched by NumeroPedOS, and that
  // quote's is 15. With counter "2" the same text is a NumeroVenda: the quote is found, but it has
  // no items, so the message differs while NumeroVenda is still filled in. The last case fails
  // because 15 is no NF-e number.
  const Caso casos[] = {
      {true, "900", "", 202, ""},
      {false, "15", "", 200, ""},        // the order, not the quote of the same number
      {false, "201", "", 0, "Não existe nenhuma NF ou Pedido/Orçamento com este número!"},
      {false, "201", "2", 201, "Não foi possível reutilizar os itens!"},  // any kind by NumeroVenda
      {true, "15", "", 0, "Não existe nenhuma NF ou Pedido/Orçamento com este número!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    OpcoesReutilizacao o = Pedido(c.numero);
    o.itens_nota_fiscal = c.nota;
    o.contador_indep = c.contador;
    // The cases share one database and run one after the other. Without stock movement an earlier
    // case cannot change what a later one finds there.
    o.baixa_estoque = false;
    const Reutilizacao r = Reutiliza(o);
    EXPECT_EQ(r.NumeroVenda, c.venda);
    EXPECT_EQ(r.mensagem, c.mensagem);
  }
  // A number that cannot be read as one raises an exception; it does not come back as a "not
  // found" message.
  EXPECT_THROW(Reutiliza(Pedido("15a")), Exception);
  EXPECT_THROW(Reutiliza(Pedido("")), Exception);
}

TEST_F(ItemReuseTest, ItemsJoinTheirProductsLineOrComeAsNewLinesAndTakeStock) {
  OpcoesReutilizacao o = Pedido();
  o.gerar_vale = true;
  const Reutilizacao r = Reutiliza(o);
  EXPECT_EQ(r.desfecho, DesfechoReutilizacao::Reutilizado);
  // P3 asks for 5 with 2 in stock, yet nothing is reported missing, since negative stock is
  // allowed in this request.
  EXPECT_TRUE(r.em_falta.empty());
  const auto itens = LerItensTMP(Local());
  // Three lines: P1 joined with the stored one, P2 untouched and P3 new.
  ASSERT_EQ(itens.size(), 3u);
  // P1 was in the sale: quantity added, the stored unit value, total not rounded.
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 5);
  EXPECT_DOUBLE_EQ(itens[0].ValorUnitItem, 4);
  // The whole quantity is valued again at the stored unit value: (2 + 3) x 4 = 20. Adding the
  // stored total of 12 to the old 2 x 2,125 would give 16,25.
  EXPECT_DOUBLE_EQ(itens[0].ValorTotalItem, 20);
  // A line that only received quantity is not marked as coming from the order. Only a new line
  // gets the marker.
  EXPECT_EQ(itens[0].NumVendaItem, "");
  const ItemVendaTMP& p3 = itens[2];
  EXPECT_EQ(p3.NumeroLanc, 3);
  // The marker holds the stored sale and the line's number there, 2, and not the number 3 it has
  // in the sale in progress.
  EXPECT_EQ(p3.NumVendaItem, "200|2|N|RI");
  EXPECT_EQ(p3.Descricao, "PARAFUSO SEXTAVADO M8");
  EXPECT_EQ(p3.UnidadeTrib, "CX");
  EXPECT_EQ(p3.CSTIPI_NFe, "50");
  EXPECT_EQ(p3.BaixarEstoque, "S");
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3 AND CodProduto = 'P3' AND "
                                     "gCBS_pCBS = 0.9"));
  // The row of the joined line has the full quantity of 5, not just the 3 that were added.
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensVLCupom WHERE NumeroLanc = 1 AND Quantidade = 5"));
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensVLCupom WHERE NumeroLanc = 3 AND CodProduto = 'P3'"));
  // Negative stock allowed: 7 - 3, 2 - 5, and the component -4 - 2 x 5.
  EXPECT_DOUBLE_EQ(Estoque("P1"), 4);
  EXPECT_DOUBLE_EQ(Estoque("P3"), -3);
  EXPECT_DOUBLE_EQ(Estoque("X"), -14);
}

TEST_F(ItemReuseTest, RepeatedItemsAreNewLinesAndTheSameOrderIsRefusedTheSecondTime) {
  // With the work lines gone, the two counted below can only come from the order.
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  OpcoesReutilizacao o = Pedido();
  o.repete_item = true;
  o.baixa_estoque = false;  // a quote moves no stock
  // The stored complement of P3 says 'S'; with this option the new line must come with
  // BaixarEstoque 'N', as checked below.
  o.lancamento_sem_estoque = true;
  ASSERT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::Reutilizado);
  const Reutilizacao segunda = Reutiliza(o);
  EXPECT_EQ(segunda.desfecho, DesfechoReutilizacao::JaLancado);
  EXPECT_EQ(segunda.mensagem, "Pedido já lançado!");
  const auto itens = LerItensTMP(Local());
  // Still two lines: the refused second call added nothing.
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].NumVendaItem, "200|1|N|RI");
  EXPECT_EQ(itens[1].BaixarEstoque, "N");
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
}

TEST_F(ItemReuseTest, ShortStockTakesBackOnlyWhatTheItemAdded) {
  // With 1 in stock the 3 of P1 are short too, so the test covers both a joined line and a new one
  // being taken back.
  Executa("UPDATE CadProdutos SET QtdeAtual = 1 WHERE CodProduto = 'P1'");
  OpcoesReutilizacao o = Pedido();
  o.permite_estoque_negativo = false;
  const Reutilizacao r = Reutiliza(o);
  ASSERT_EQ(r.em_falta.size(), 2u);
  EXPECT_EQ(r.em_falta[1].CodProduto, "P3");
  EXPECT_DOUBLE_EQ(r.em_falta[1].Quantidade, 5);
  // The report shows the stock as it was before the item, 2, and not the -3 that taking it would
  // leave.
  EXPECT_DOUBLE_EQ(r.em_falta[1].QtdeAtual, 2);
  // The line P1 was added to keeps what it had; P3's line and its rows go.
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
  // The join had replaced the unit value with 4, so taking back the quantity alone is not enough:
  // the old 2,125 must return as well.
  EXPECT_DOUBLE_EQ(itens[0].ValorUnitItem, 2.125);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3"));
  EXPECT_DOUBLE_EQ(Estoque("P1"), 1);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  // The component follows its product: with P3 refused, the 2 x 5 of X are not taken either.
  EXPECT_DOUBLE_EQ(Estoque("X"), -4);
}

TEST_F(ItemReuseTest, TheReuseDialogsCallListsTheMissingItemsAndRefusesTheSameOrderTwice) {
  // No negative stock, and a re-used item is always a line of its own.
  Customiza("PermEstNegativo = 'Não', RepeteItemReutilItem = 'Sim'");
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  TelaVenda tela;
  tela.Cliente.LancamentoPedido = true;
  // The slot outlives this test, so it holds a copy of the screen and is cleared at the end.
  Slots().LerTelaVenda = [tela] { return tela; };
  ui::testing::ScriptedDialogs s;
  // P3 is short (5 asked, 2 in stock): the missing-stock list is previewed.
  s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
  Slots().ReutilizarItens(false, "15");
  const auto itens = LerItensTMP(Local());
  // P1 has 7 for the 3 asked and stays; P3's new line is removed again.
  ASSERT_EQ(itens.size(), 1u);
  EXPECT_EQ(itens[0].CodProduto, "P1");
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 3);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  // The same order again: its message and the caller's steps stop.
  EXPECT_THROW(Slots().ReutilizarItens(false, "15"), EAbort);
  // One line taken from the order is enough for the refusal: P3 never came in, and the order still
  // counts as launched.
  EXPECT_EQ(s.LastText(), "Pedido já lançado!");
  Slots().LerTelaVenda = nullptr;
  // Fails if the missing-stock preview was never opened.
  s.ExpectAllUsed();
}

// The "Quelvix" edition: a new line brings its certificates under its own
// number, the sale's own certificates stay, and a deleted order is refused.
TEST_F(ItemReuseTest, InTheQuelvixEditionNewLinesBringTheirCertificates) {
  // The test creates the certificate table in both databases. The local one has no NumeroVenda, so
  // there the line number, product and lot tell the rows apart.
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40), ItemTestado Char(40), MetodoTestado Char(40), "
          "Unidade Char(40), Especificacao Char(40), Resultado Char(40), DtFabricacao Date, Validade Char(40))");
  // 1899-12-30 is day zero of the TDateTime calendar and stands for no date, which is why the
  // copied row must hold NULL.
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
          "VALUES (1, 200, 2, '01', 'P3', 'LOTE-P3', '1899-12-30')");
  // P1 joins an existing line, so this stored certificate must stay behind.
  Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote) "
          "VALUES (2, 200, 1, '01', 'P1', 'LOTE-P1')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, CodEmpresa, Situacao) VALUES (203, 16, 1, 'EXC')");
  sql::Executa(Local(), "CREATE TABLE VendasItensCert_QW (NumeroLanc Integer, CodGrupo Char(16), CodProduto Char(30), "
                        "NumLote Char(40), ItemTestado Char(40), MetodoTestado Char(40), Unidade Char(40), "
                        "Especificacao Char(40), Resultado Char(40), DtFabricacao Date, Validade Char(40))");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'P1', 'DA-VENDA')");
  OpcoesReutilizacao o = Pedido();
  o.quelvix = true;
  ASSERT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::Reutilizado);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumeroLanc = 1 AND NumLote = 'DA-VENDA'"));
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumeroLanc = 3 AND CodProduto = 'P3' AND "
                                     "NumLote = 'LOTE-P3' AND DtFabricacao IS NULL"));
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensCert_QW WHERE NumLote = 'LOTE-P1'"));

  o = Pedido("203");
  // 203 is the NumeroVenda; the order's NumeroPedOS is 16, so it is found only through this
  // counter.
  o.contador_indep = "2";
  o.quelvix = true;
  const Reutilizacao r = Reutiliza(o);
  EXPECT_EQ(r.desfecho, DesfechoReutilizacao::Excluido);
  EXPECT_EQ(r.mensagem, "Pedido Excluído e não será possível carregar seus itens!");
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  // Without the edition flag the deleted state is not checked: the same order goes on and ends as
  // one without items.
  o.quelvix = false;
  EXPECT_EQ(Reutiliza(o).desfecho, DesfechoReutilizacao::SemItens);
}

TEST_F(ItemReuseTest, AFailureLeavesTheStockAndTheWorkLinesAsTheyWere) {
  Executa("CREATE EXCEPTION E_FALHA_ESTOQUE 'estoque bloqueado'");
  // The trigger lets P1 and P3 through and fails only on component X, so the call breaks in the
  // middle of its stock changes. The exception has to exist before the trigger that names it.
  Executa("CREATE TRIGGER CadProdutos_falha FOR CadProdutos ACTIVE BEFORE UPDATE POSITION 0 AS\n"
          "BEGIN IF (NEW.CodProduto = 'X') THEN EXCEPTION E_FALHA_ESTOQUE; END");
  EXPECT_ANY_THROW(Reutiliza(Pedido()));
  EXPECT_DOUBLE_EQ(Estoque("P1"), 7);
  EXPECT_DOUBLE_EQ(Estoque("P3"), 2);
  // The work lines are in another database, which the main connection's rollback does not reach,
  // so they are checked separately.
  const auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_DOUBLE_EQ(itens[0].Quantidade, 2);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 3"));
}

TEST(MissingStockReport, SixtyFourItemsFillAPageAndTheNextStartsWithItsHeading) {
  std::vector<ItemEmFalta> itens;
  for (int n = 1; n <= 65; ++n) itens.push_back({"01", "P" + std::to_string(n), "DESCRIÇÃO MUITO LONGA", 5, 2});
  report::TRDprint rd;
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = 84;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.Abrir();
  ImprimirItensEmFalta(rd, "ACME LTDA", itens);
  // PaginaAtual counts from 1, while the page index used below counts from 0. The checks on page
  // index 1 need this second page to exist.
  ASSERT_EQ(rd.PaginaAtual(), 2);
  // What was written at a line and column of a page.
  auto em = [&](int pagina, int linha, int coluna) -> const report::GridItem* {
    // Rules are skipped, because one may share the position of a text.
    for (const report::GridItem& i : rd.Paginas()[static_cast<size_t>(pagina)].itens)
      if (i.linha == linha && i.coluna == coluna && !i.regua) return &i;
    return nullptr;
  };
  auto texto = [&](int pagina, int linha, int coluna) {
    const report::GridItem* i = em(pagina, linha, coluna);
    // The placeholder turns an empty position into a readable mismatch, and lets a check state
    // that nothing was written there.
    return i ? i->texto : std::string("<nada>");
  };
  EXPECT_EQ(texto(0, 69, 18), "P64");
  EXPECT_EQ(texto(1, 1, 1), "EMPRESA: ACME LTDA");
  EXPECT_EQ(texto(1, 2, 1), "ITENS NÃO UTILIZADOS POR ESTAR EM FALTA NO ESTOQUE");
  EXPECT_EQ(texto(1, 4, 65), "QTDE  ORÇ");
  EXPECT_EQ(texto(1, 6, 18), "P65");
  EXPECT_EQ(texto(1, 7, 18), "<nada>");
  // The description of 21 letters is cut to 15 to fit its column, with the accented letters whole.
  EXPECT_EQ(texto(0, 6, 35), "DESCRIÇÃO MUITO");
  // Headings and item texts compressed; the company line and the bars in the page's own font.
  EXPECT_EQ(em(0, 4, 20)->fonte, report::fonte::Comp17);
  EXPECT_EQ(em(0, 6, 1)->fonte, report::fonte::Comp17);
  EXPECT_EQ(em(0, 1, 1)->fonte, report::fonte::Normal);
  EXPECT_EQ(em(0, 6, 74)->fonte, report::fonte::Normal);
  // The ordered quantity ends before the bar of column 74, which stays whole.
  bool quantidade = false, barra = false;
  for (const report::GridRun& t : rd.Trechos(0)) {
    if (t.linha != 6) continue;
    if (t.texto == "5,00") {
      quantidade = true;
      // The small tolerance absorbs floating-point rounding when the text ends exactly at column
      // 74.
      EXPECT_LE(t.inicio + t.largura, 74.0 + 1e-9);
    }
    // The limit of 73.5 leaves out the bars further left on the line.
    if (t.texto == "|" && t.inicio > 73.5) barra = true;
  }
  // Without these two flags the loop would also pass if the quantity or the bar had not been
  // printed.
  EXPECT_TRUE(quantidade);
  EXPECT_TRUE(barra);
}

}  // namespace
}  // namespace quinvo::vendas
