// CONCLUIR of orders, quotes, vouchers and receipts on the test database, and
// the seller's commission.
#include "sales/posting/tests/posting_database_fixture.h"

#include "core/schema/create_tables.h"
#include "editions/jx/md_jx.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

TEST_F(PostingDatabaseTest, AnOrderWhoseLinesAllCameIntoTheInvoiceIsClosed) {
  // Order 120 with line 3 merged into the work lines, and order 121 that keeps a line.
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (120, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (120, 3, '01', 'P2')");
  Executa("INSERT INTO VendasComp (NumeroVenda, Vendedor) VALUES (120, 'ANA')");
  Executa("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroFat) VALUES (120, '120A')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (121, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (121, 1, '01', 'P1')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (121, 2, '01', 'P3')");
  Executa("INSERT INTO VendasComp (NumeroVenda, Vendedor) VALUES (121, 'ANA')");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|3|S' WHERE NumeroLanc = 2");
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '121|1|S' WHERE NumeroLanc = 1");
  db::SetGeneratorValue(banco_->Conexao(), "gen_vendas_id", 134);
  PreparaNFe(100);
  ContextoVenda ctx = Contexto(TelaNFe());
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, 135);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 120").ToText(), "EXC");
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("VendasComp", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("CtrlFaturamento", "NumeroVenda = 120"), 0);
  EXPECT_EQ(Conta("TabOpSistema", "Modulo = 'VENDASCOMUM' AND Operacao = 'EXCLUSÃO JUNTAR LANÇAMENTOS - De: PD 120 "
                                  "Para: 135'"),
            1);
  // The order that keeps a line keeps its details and status.
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 121").ToText(), "PD");
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = 121"), 1);
  EXPECT_EQ(Conta("VendasComp", "NumeroVenda = 121"), 1);
}

TEST_F(PostingDatabaseTest, AnOrderStoresItsDetailsAndNoReceivables) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.Observacoes = "Entregar pela manhã";
  tela.DetalhesDocumento.Transportadora = "JADLOG";
  tela.DetalhesDocumento.FretePorConta = "9-SEM FRETE";
  tela.DetalhesDocumento.ValorFrete = "10,00";
  tela.DetalhesDocumento.TotalDesconto = "1,00";
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  // The ST estimate of the details dialog.
  VendaAtual.TotalBaseICMSSTVenda = 8.5;
  VendaAtual.TotalICMSSTVenda = 0.25;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const int venda = quinvo::NumeroVendaAtual;
  EXPECT_DOUBLE_EQ(Valor("SELECT BaseCalcICMSSB FROM Vendas").ToDouble(), 8.5);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalICMSSB FROM Vendas").ToDouble(), 0.25);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas").ToInt64(), 57);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 57);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "PD");
  EXPECT_TRUE(Valor("SELECT Status FROM Vendas").IsNull());
  EXPECT_EQ(Conta("VendasHistorico", "Situacao = 'PD'"), 1);
  EXPECT_EQ(Conta("VendasObs"), 1);
  EXPECT_EQ(Conta("VendasComp"), 1);
  EXPECT_EQ(Valor("SELECT Transporte FROM VendasTransp").ToText().substr(0, 6), "JADLOG");
  EXPECT_EQ(Valor("SELECT FreteConta FROM VendasTransp").ToText(), "9");
  // Unrounded values, the stock note naming the sale.
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 2.125);
  EXPECT_EQ(Conta("MovEstoque", "Observacao = 'Numero Venda: " + std::to_string(venda) + "'"), 1);
  EXPECT_EQ(Conta("CtrlFaturamento"), 0);
  // Freight 10 + products 6,385 + ST 0,25 - discount 1.
  EXPECT_NEAR(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 15.635, 1e-4);
  GuardaCaso("pedido", tela);
}

// Lines merged from the very sale being stored again (the launch taken up
// carries its own number as the lines' origin): that sale is not a merged
// launch to close, so its stored lines, details and status stay.
TEST_F(PostingDatabaseTest, LinesMergedFromTheSaleBeingStoredDoNotCloseIt) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.PrazoEntrega = "10 dias";
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const int venda = quinvo::NumeroVendaAtual;
  GravarItensTMP(Local(), itens_iniciais_);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '" + std::to_string(venda) + "|' || NumeroLanc || '|S'");
  VendaAtual.NumeroVendaEmAberto = venda;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, venda);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "PD");
  EXPECT_EQ(Conta("VendasItens", "NumeroVenda = " + std::to_string(venda)), 2);
  EXPECT_EQ(Conta("VendasComp", "NumeroVenda = " + std::to_string(venda)), 1);
  EXPECT_EQ(Conta("TabOpSistema", "Operacao STARTING WITH 'EXCLUSÃO JUNTAR'"), 0);
}

// A merged line whose origin is no number: the conversion error ends the
// conclusion and nothing of the sale is stored.
TEST_F(PostingDatabaseTest, AMergedLineWhoseOriginIsNoNumberStopsTheConclusion) {
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '12A|1|S' WHERE NumeroLanc = 2");
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  try {
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    ADD_FAILURE() << "stored despite the origin";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("12A"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(Conta("VendasItens"), 0);
  EXPECT_EQ(reinicios_, 0);
}

// The details' "Número da Nota Fiscal" goes into its number column: empty
// stores none, a text that is not a number stops the storing.
TEST_F(PostingDatabaseTest, TheDocumentsInvoiceNumberIsANumberOrNone) {
  struct Caso {
    const char* texto;
    std::optional<int64_t> gravado;
    bool falha;
  };
  for (const Caso& c : {Caso{"4321", 4321, false}, Caso{"", std::nullopt, false}, Caso{"12A", std::nullopt, true}}) {
    SCOPED_TRACE(c.texto);
    Executa("DELETE FROM VendasComp");
    Executa("DELETE FROM VendasItens");
    Executa("DELETE FROM Vendas");
    GravarItensTMP(Local(), itens_iniciais_);
    VendaAtual.NumeroVendaEmAberto = 0;
    TelaVenda tela;
    tela.Itens.GerarPedido = true;
    tela.DetalhesDocumento.existe = true;
    tela.DetalhesDocumento.PrazoEntrega = "10 dias";
    tela.DetalhesDocumento.NumeroNF = c.texto;
    ContextoVenda ctx = Contexto(tela);
    if (c.falha) {
      EXPECT_ANY_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)));
      EXPECT_EQ(Conta("Vendas"), 0);
      EXPECT_EQ(Conta("VendasComp"), 0);
      continue;
    }
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    const db::Value nf = Valor("SELECT NumeroNF FROM VendasComp");
    if (c.gravado) EXPECT_EQ(nf.ToInt64(), *c.gravado);
    else EXPECT_TRUE(nf.IsNull());
  }
}

// In the Quelvix edition a document's lines store their certificates, an
// entry document's too.
TEST_F(PostingDatabaseTest, AQuelvixEntryOrderStoresTheCertificatesOfItsLines) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  sql::Executa(Local(), "DELETE FROM VendasItensCert_QW");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
                        "VALUES (2, '01', 'P2', 'L-2', '2026-02-01')");
  TelaVenda tela;
  tela.Cliente.Movimento = "ENTRADA";
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = " + venda), 1);
  EXPECT_EQ(Valor("SELECT NumLote FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToText().substr(0, 3), "L-2");
}

// A certificate text longer than its column is taken whole by the dialog;
// the database layer refuses it at the conclusion. Nothing of the sale is
// stored in either database, the work file keeps the staged sale and its
// certificate for the clerk to shorten, and the conclusion done again
// stores the sale with it.
TEST_F(PostingDatabaseTest, AQuelvixCertificateTextLongerThanItsColumnStopsTheConclusionUntilItIsShortened) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  sql::Executa(Local(), "DELETE FROM VendasItensCert_QW");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, Resultado, "
                        "DtFabricacao) VALUES (1, '01', 'P1', 'L-1', ?, '2026-02-01')",
               {std::string(41, 'R')});
  TelaVenda tela;
  tela.Cliente.Movimento = "SAÍDA";
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  const FalhaConclusao f = ConcluiComFalha(ctx);
  EXPECT_EQ(f.mensagem, "Erro ao gravar: \r\ro texto informado tem 41 caracteres; o limite para o campo Resultado "
                        "de VendasItensCert_QW é de 40 caracteres");
  EXPECT_EQ(f.janelas, 1);
  EXPECT_EQ(f.botoes, 1);
  for (const char* t : {"Vendas", "VendasItens", "VendasItensCert_QW", "CadProdutosCert_QW", "ComissaoVend"})
    EXPECT_EQ(Conta(t), 0) << t;
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  const auto guardado = sql::Primeira(Local(), "SELECT Resultado FROM VendasItensCert_QW WHERE NumeroLanc = 1");
  ASSERT_TRUE(guardado);
  EXPECT_EQ((*guardado)[0].ToText(), std::string(41, 'R'));
  sql::Executa(Local(), "UPDATE VendasItensCert_QW SET Resultado = ?", {std::string(40, 'R')});
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT TRIM(Resultado) FROM VendasItensCert_QW WHERE NumeroLanc = 1").ToText(),
            std::string(40, 'R'));
}

TEST_F(PostingDatabaseTest, AFailedStoringLeavesTheWizardReadyToRetryAndOnlyADocumentShowsTheErrorWindow) {
  Executa("UPDATE CadEmpresas SET NumeroRPS = 7 WHERE CodEmpresa = 1");
  struct Caso {
    const char* nome;
    std::function<void(TelaVenda&)> prepara;
    int janelas;
  };
  const Caso casos[] = {
      {"pedido", [](TelaVenda& t) { t.Itens.GerarPedido = true; }, 1},
      {"recibo",
       [](TelaVenda& t) {
         t.Cliente.LancamentoRecibo = true;
         t.Recibo = {true, "150,00", "Conserto do portão"};
       },
       0},
      {"nfse",
       [](TelaVenda& t) {
         t.Cliente.Movimento = "NFSe";
         t.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento"};
         t.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
       },
       0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TelaVenda tela;
    c.prepara(tela);
    VendaAtual.NumeroDocumentoVenda = "31";
    FalhaNoBanco falha(*banco_, "VendasItens", "conexão perdida");
    ContextoVenda ctx = Contexto(tela);
    const FalhaConclusao f = ConcluiComFalha(ctx);
    EXPECT_TRUE(f.mensagem.starts_with("Erro ao gravar: \r\r")) << f.mensagem;
    EXPECT_EQ(f.janelas, c.janelas);
    EXPECT_EQ(f.botoes, 1);
    EXPECT_EQ(reinicios_, 0);
    EXPECT_EQ(Conta("Vendas"), 0);
  }
}

// What the document's pages hold is stored as it is: the receipt's value
// as a number (a text that is none stops the storing), the receipt's text
// and the observations whole (a text longer than its column is refused by
// the database inside the one transaction: nothing is stored, nothing cut).
TEST_F(PostingDatabaseTest, TheReceiptAndTheObservationsAreStoredAsTypedOrNotAtAll) {
  const auto recibo = [](std::string valor, std::string texto) {
    TelaVenda t;
    t.Cliente.LancamentoRecibo = true;
    t.Recibo = {true, std::move(valor), std::move(texto)};
    return t;
  };
  TelaVenda orcamento;
  orcamento.Itens.GerarOrcamento = true;
  orcamento.DetalhesDocumento.existe = true;
  orcamento.DetalhesDocumento.Observacoes = std::string(240, 'O') + "\nJADLOG";
  struct Caso {
    const char* nome;
    TelaVenda tela;
    const char* causa;  // nothing stored, the error naming it; empty: stored
  } casos[] = {
      {"valor do recibo que não é número", recibo("150,0x", "Conserto"), "150,0x"},
      {"texto do recibo maior que a coluna", recibo("150,00", std::string(2001, 'x')), "VendasItensServRec"},
      {"observações maiores que a coluna", orcamento, "VendasObs"},
      {"texto do recibo do tamanho da coluna", recibo("150,00", std::string(2000, 'x')), ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char* t : {"VendasItensServRec", "VendasObs", "VendasHistorico", "VendasItens", "Vendas"})
      Executa(std::string("DELETE FROM ") + t);
    VendaAtual = {};
    ContextoVenda ctx = Contexto(c.tela);
    AcoesConclusao a = Acoes(ctx);
    a.erro_gravar_documento = [] {};
    a.apos_falha_gravar = [] {};
    if (!*c.causa) {
      ConcluirVendaCom(ctx, VendaAtual, a);
      EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'REC' AND ValorUnitItem = 150"), 1);
      EXPECT_EQ(Valor("SELECT CHAR_LENGTH(TRIM(Descricao)) FROM VendasItensServRec").ToInt64(), 2000);
      continue;
    }
    try {
      ConcluirVendaCom(ctx, VendaAtual, a);
      ADD_FAILURE() << "stored";
    } catch (const std::exception& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Erro ao gravar: \r\r")) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.causa), std::string::npos) << e.what();
    }
    EXPECT_EQ(Conta("Vendas"), 0);
    EXPECT_EQ(Conta("VendasItensServRec"), 0);
    EXPECT_EQ(Conta("VendasObs"), 0);
  }
}

// A receipt whose print failed after it was stored is concluded again on
// the same header: it keeps its one line (a second "REC" line would put the
// receipt's value twice in its items).
TEST_F(PostingDatabaseTest, AReceiptConcludedAgainAfterItsPrintFailedKeepsItsOneLine) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroRec) VALUES (1, 41)");
  TelaVenda tela;
  tela.Cliente.LancamentoRecibo = true;
  tela.Recibo = {true, "150,00", "Conserto do portão"};
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.imprimir_recibo = [] { throw Exception("impressora desligada"); };
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, a), Exception);
  const int recibo = quinvo::NumeroVendaAtual;
  ASSERT_EQ(VendaAtual.NumeroVendaEmAberto, recibo);
  tela.Recibo.ValorTotal = "160,00";
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, recibo);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Conta("VendasItens"), 1);
  EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'REC' AND NumeroLanc = 1 AND ValorUnitItem = 160"), 1);
  EXPECT_EQ(Conta("VendasItensServRec"), 1);
}

TEST_F(PostingDatabaseTest, AnOrderTakenUpAgainIsUpdatedInPlaceAndBecomesAQuote) {
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  const int pedido = quinvo::NumeroVendaAtual;

  tela.Cliente.LancamentoPedido = true;
  const auto abertos = LancamentosEmAberto(banco_->Conexao(), 10, 1, SituacoesEmAberto(tela.Cliente, ""), "0");
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_EQ(abertos[0].NumeroVenda, pedido);
  CarregarLancamento(banco_->Conexao(), Local(), abertos[0], true, VendaAtual);
  auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].NumVendaItem, std::to_string(pedido) + "|1|N|PD");
  EXPECT_EQ(itens[0].BaixarEstoque, "B");  // its stock went with the first storing
  EXPECT_EQ(itens[1].ValorUnitItem, 2.14);
  EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS WHERE NumeroLanc = 1"));
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, pedido);

  sql::Executa(Local(), "UPDATE VendasItensTMP SET Quantidade = 4 WHERE NumeroLanc = 1");
  tela = {};
  tela.Itens.GerarOrcamento = true;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, pedido);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "OS");
  EXPECT_EQ(Conta("VendasHistorico"), 2);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_DOUBLE_EQ(Valor("SELECT Quantidade FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 4);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 1);
  // A line whose stock was taken moves no stock again.
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
}

// The edition "JX" finds a line of the order taken up again by its origin
// mark, also when its product changed; a line without one is a new row.
TEST_F(PostingDatabaseTest, AJXOrderTakenUpAgainEditsTheLinesItsMarksNameAndAddsTheOthers) {
  Customiza("ExibirModulos = 'JX'");
  // The start-up makes the edition's service-order tables as every database's; the edition's data module its own.
  schema::TableList tabelas_os;
  for (const schema::TableDef& t : schema::AllTables())
    if (SameText(t.name, "VendasItensOSJX") || SameText(t.name, "NumeroOSJX")) tabelas_os.push_back(t);
  schema::OpcoesCriacao op;
  op.tabelas = &tabelas_os;
  schema::CriaTabelas(banco_->Conexao(), op);
  banco_->Conexao().ClearMetadataCache();
  TMD_JX jx(nullptr, &banco_->Conexao());
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  const auto conclui = [&] {
    ContextoVenda ctx = Contexto(tela);
    AcoesConclusao a = Acoes(ctx);
    a.confirmar = [](const std::string&) { return false; };  // no service-order sheet printed
    ConcluirVendaCom(ctx, VendaAtual, a);
  };
  sql::Executa(Local(), "UPDATE VendasItensTMP SET Tratamento_JX = 'ZINCO', Camada_JX = '8', "
                        "NumeroPedidoCli_JX = 'PC-7' WHERE NumeroLanc = 1");
  conclui();
  const int pedido = quinvo::NumeroVendaAtual;
  const int os = static_cast<int>(Valor("SELECT NumeroOS FROM VendasItensOSJX WHERE NumeroLanc = 1").ToInt64());
  tela.Cliente.LancamentoPedido = true;
  const auto abertos = LancamentosEmAberto(banco_->Conexao(), 10, 1, SituacoesEmAberto(tela.Cliente, ""), "0");
  ASSERT_EQ(abertos.size(), 1u);
  // The edition's data module exists: the lines come back with their service-order data.
  CarregarLancamento(banco_->Conexao(), Local(), abertos[0], true, VendaAtual, true);
  auto itens = LerItensTMP(Local());
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].Tratamento_JX, "ZINCO");
  EXPECT_EQ(itens[0].Camada_JX, "8");
  EXPECT_EQ(itens[0].NumeroPedidoCli_JX, "PC-7");
  EXPECT_EQ(itens[0].NumeroOS_JX, os);
  EXPECT_EQ(itens[1].Tratamento_JX, "");
  EXPECT_EQ(itens[1].NumVendaItem, std::to_string(pedido) + "|2|N|PD");
  itens[1].CodProduto = "P3";
  itens[1].Descricao = "Produto P3";
  itens.push_back(Linha(3, "P1", 1, 1.5, ""));
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  GravarItensTMP(Local(), itens);
  conclui();
  EXPECT_EQ(quinvo::NumeroVendaAtual, pedido);
  EXPECT_EQ(Conta("VendasItens"), 3);
  EXPECT_EQ(Conta("VendasItens", "NumeroLanc = 2 AND CodProduto = 'P3'"), 1);
  EXPECT_EQ(Conta("VendasItens", "CodProduto = 'P2'"), 0);
  EXPECT_EQ(Conta("VendasItens", "NumeroLanc = 3 AND CodProduto = 'P1'"), 1);
}

// A Simples Nacional company's lines take "53-SAÍDA NÃO-TRIBUTADA" by rule:
// the quote stores the code its column holds, and a value that still does
// not fit its column is refused naming that column.
TEST_F(PostingDatabaseTest, AQuoteOfASimplesNacionalCompanyStoresTheLinesIPISituation) {
  std::vector<ItemVendaTMP> linhas = itens_iniciais_;
  for (ItemVendaTMP& l : linhas) {
    EntradaCSTIPI e;
    e.cliente.LancamentoOrcamento = true;
    e.CRTEmpresa = 1;
    e.cfop = l.CFOP;
    SelecionarCSTIPI(e, l, nullptr);
  }
  GravarItensTMP(Local(), linhas);
  TelaVenda tela;
  tela.Cliente.LancamentoOrcamento = true;
  tela.Itens.GerarOrcamento = true;
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "OS");
  EXPECT_EQ(Conta("VendasItensComp", "CSTIPI = '53' AND cEnqIPI = '999'"), 2);
}

TEST_F(PostingDatabaseTest, AValueLongerThanItsColumnIsRefusedNamingTheColumnAndNothingIsStored) {
  std::vector<ItemVendaTMP> linhas = itens_iniciais_;
  linhas[0].PrazoEntrega = std::string(30, '9');
  GravarItensTMP(Local(), linhas);
  TelaVenda tela;
  tela.Itens.GerarOrcamento = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.erro_gravar_documento = [] {};
  a.apos_falha_gravar = [] {};
  try {
    ConcluirVendaCom(ctx, VendaAtual, a);
    ADD_FAILURE() << "a delivery term of 30 characters was stored";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("o campo PrazoEntrega de VendasItensComp"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Conta("Vendas"), 0);
}

TEST_F(PostingDatabaseTest, AVoucherTakesTheFreedNumberChosenAndCountsTheClientsVouchers) {
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (12, 'NFe 77 Cancelada')");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (30, 'Excluído')");
  TelaVenda tela;
  tela.Itens.GerarVale = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<int> oferecidos;
  a.escolher_numero_livre = [&](const std::vector<int>& livres) {
    oferecidos = livres;
    return std::optional<int>(30);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(oferecidos, (std::vector<int>{12, 30}));
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas").ToInt64(), 30);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 56);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp"), 1);
  EXPECT_EQ(Valor("SELECT NumVale FROM CadClientesVale WHERE CodCliente = 10").ToInt64(), 1);
}

TEST_F(PostingDatabaseTest, AReceiptTakesTheNextReceiptNumberAndBillsItsInstallments) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroRec) VALUES (1, 41)");
  TelaVenda tela;
  tela.Cliente.LancamentoRecibo = true;
  tela.Recibo = {true, "150,00", "Conserto do portão"};
  tela.Vencimentos.existe = true;
  tela.Vencimentos.DataEmissao = "05/03/2026";
  tela.Vencimentos.Parcelas = {{"42A", "10/03/2026", "150,00", "TERÇA"}};
  tela.Vencimentos.Faturamento = TipoFaturamento::Deposito;
  VendaAtual.QtdeParcelas = 1;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<std::string> perguntas;
  a.pergunta_texto = [&](const std::string& titulo, const std::string& pergunta) {
    perguntas.push_back(pergunta);
    return std::string("Banco 341 ag. 0001");
  };
  int impressos = 0;
  a.imprimir_recibo = [&] { ++impressos; };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "RC");
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 3);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM Vendas").ToInt64(), 42);
  EXPECT_EQ(Valor("SELECT NumeroRec FROM NumeroNF").ToInt64(), 42);
  EXPECT_EQ(VendaAtual.NumeroDocumentoVenda, "42");
  EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'REC'"), 1);
  EXPECT_EQ(Conta("VendasHistorico"), 0);
  EXPECT_EQ(Conta("CtrlFaturamento", "Cobranca = 'DP'"), 1);
  EXPECT_EQ(Conta("ContaCorrente", "NumBanco IS NULL AND Descricao = 'JOSÉ DA SILVA LTDA - 1° VENCTO - Dados da conta: "
                                   "Banco 341 ag. 0001'"),
            1);
  EXPECT_EQ(perguntas, std::vector<std::string>{"1° VENCTO (DEPÓSITO) - Dados da conta: "});
  EXPECT_EQ(impressos, 1);
  // The work lines of the wizard belong to the main branch: a receipt leaves them.
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  GuardaCaso("recibo", tela);
}

// "Depósito" or "Cheque": the data is asked once for each installment that
// gets a current-account entry, and for no other.
TEST_F(PostingDatabaseTest, TheDepositDataIsAskedOnlyForTheInstallmentsThatGetAnEntry) {
  Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroRec) VALUES (1, 41)");
  const auto deposito = [](TelaVenda t) {
    t.Vencimentos.existe = true;
    if (t.Vencimentos.DataEmissao.empty()) t.Vencimentos.DataEmissao = "05/03/2026";
    if (t.Vencimentos.Parcelas.empty())
      t.Vencimentos.Parcelas = {{"1234A", "05/04/2026", "3,70", "DOMINGO"}, {"1234B", "05/05/2026", "2,69", "TERÇA"}};
    t.Vencimentos.Faturamento = TipoFaturamento::Deposito;
    t.Vencimentos.LancamentoLivre = true;
    return t;
  };
  TelaVenda pedido;
  pedido.Itens.GerarPedido = true;
  TelaVenda pre = TelaNFe();
  pre.EmissaoNFe.Finalidade = "2-PRÉ NFE";
  pre.EmissaoNFe.Protocolo.clear();
  TelaVenda zerada = TelaNFe();
  for (ParcelaGrade& g : zerada.Vencimentos.Parcelas) g.Valor = "0,00";
  TelaVenda recibo;
  recibo.Cliente.LancamentoRecibo = true;
  recibo.Recibo = {true, "6,39", "Conserto do portão"};
  struct Caso {
    const char* nome;
    TelaVenda tela;
    int status, qtde_parcelas;
    size_t perguntas;
  } casos[] = {
      {"pedido", deposito(pedido), -1, 2, 0},
      {"NF-e autorizada", deposito(TelaNFe()), 100, 2, 2},
      {"NF-e denegada", deposito(TelaNFe()), 110, 2, 0},
      {"pré-NF-e", deposito(pre), -1, 2, 0},
      {"grade de valor 0", deposito(zerada), 100, 2, 0},
      {"recibo de uma parcela", deposito(recibo), -1, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char* t : {"ContaCorrente", "CtrlFaturamento", "VendasFatura", "VendasChaveProtNFe", "VendasHistorico",
                          "VendasComp", "VendasItens", "Vendas"})
      Executa(std::string("DELETE FROM ") + t);
    GravarItensTMP(Local(), itens_iniciais_);
    VendaAtual = {};
    PreparaNFe(c.status);
    VendaAtual.QtdeParcelas = c.qtde_parcelas;
    ContextoVenda ctx = Contexto(c.tela);
    AcoesConclusao a = Acoes(ctx);
    size_t perguntas = 0;
    a.pergunta_texto = [&](const std::string&, const std::string& pergunta) {
      EXPECT_EQ(pergunta, "1° VENCTO (DEPÓSITO) - Dados da conta: ");
      return "Ag. 0001 conta " + std::to_string(++perguntas);
    };
    ConcluirVendaCom(ctx, VendaAtual, a);
    EXPECT_EQ(perguntas, c.perguntas);
    EXPECT_EQ(Conta("ContaCorrente"), static_cast<int64_t>(c.perguntas));
    if (c.perguntas > 0)
      EXPECT_EQ(Conta("ContaCorrente", "Descricao LIKE '%Dados da conta: Ag. 0001 conta " +
                                           std::to_string(c.perguntas) + "%'"),
                1);
  }
}

// "Lançamento para Recibos" ticked and the movement changed to "NFSe"
// afterwards: the wizard went the receipt's way (no services, no NFS-e
// sent), so only the receipt is stored; an NFS-e stored beside it would be
// one no town hall issued.
TEST_F(PostingDatabaseTest, AReceiptWhoseMovementWasChangedToNFSeStoresOnlyTheReceipt) {
  Executa("UPDATE CadEmpresas SET NumeroRPS = 7 WHERE CodEmpresa = 1");
  TelaVenda tela;
  tela.Cliente.LancamentoRecibo = true;
  tela.Cliente.Movimento = "NFSe";
  tela.Recibo = {true, "150,00", "Conserto do portão"};
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "RC");
  EXPECT_EQ(Conta("Vendas", "Situacao = 'NFSE'"), 0);
  // The NFS-e branch on the same screens would store a service invoice
  // without services and without any NFS-e sent.
  tela.Cliente.LancamentoRecibo = false;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("Vendas", "Situacao = 'NFSE'"), 1);
}

TEST_F(PostingDatabaseTest, TheSellerOfTheDetailsOrTheOneChosenEarnsTheCommission) {
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 5, 'ANA', 2.5)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 6, 'RUI', 10)");
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.Vendedor = "ANA";
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("ComissaoVend", "CodVendedor = 5 AND Pago = 'N' AND Tipo = 'PD'"), 1);
  EXPECT_NEAR(Valor("SELECT ValorComissao FROM ComissaoVend").ToDouble(), 6.385 * 2.5 / 100, 1e-5);

  // No seller in the details and setting 19 "Sim": the one chosen before storing.
  GravarItensTMP(Local(), itens_iniciais_);
  Customiza("ExibirVendedor = 'Sim'");
  tela.DetalhesDocumento.Vendedor.clear();
  ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<std::string> oferecidos;
  a.escolher_vendedor = [&](const std::vector<VendedorCliente>& v) {
    for (const auto& x : v) oferecidos.push_back(x.Vendedor);
    return std::optional<size_t>(1);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(oferecidos, (std::vector<std::string>{"ANA", "RUI"}));
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("ComissaoVend", "NumeroVenda = " + venda + " AND CodVendedor = 6"), 1);
  EXPECT_EQ(Valor("SELECT Vendedor FROM VendasComp WHERE NumeroVenda = " + venda).ToText().substr(0, 3), "RUI");

  // The items came from order 120, whose details name no seller: the one
  // chosen is written into those details.
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (120, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (120, 2, '01', 'P3')");
  Executa("INSERT INTO VendasComp (NumeroVenda) VALUES (120)");
  GravarItensTMP(Local(), itens_iniciais_);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '120|1|S'");
  VendaAtual.NumeroVendaEmAberto = 0;
  ctx = Contexto(tela);
  a = Acoes(ctx);
  a.escolher_vendedor = [](const std::vector<VendedorCliente>&) { return std::optional<size_t>(0); };
  ConcluirVendaCom(ctx, VendaAtual, a);
  const std::string nova = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Valor("SELECT Vendedor FROM VendasComp WHERE NumeroVenda = 120").ToText().substr(0, 3), "ANA");
  EXPECT_EQ(Conta("ComissaoVend", "NumeroVenda = " + nova + " AND CodVendedor = 5"), 1);
  Executa("DELETE FROM ComissaoVend WHERE NumeroVenda = " + nova);

  // A bonus line keeps the sale out of commission.
  GravarItensTMP(Local(), itens_iniciais_);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '5.911' WHERE NumeroLanc = 2");
  ctx = Contexto(tela);
  a = Acoes(ctx);
  a.escolher_vendedor = [](const std::vector<VendedorCliente>&) -> std::optional<size_t> {
    ADD_FAILURE() << "no seller is asked for a sale without commission";
    return 0;
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Conta("ComissaoVend"), 2);
}

// The items came from launch 130, which has no order details: the seller is
// the one of those details, so none, even though the sale's own details page
// names one. With the seller dialog off, no commission is written; with it
// on, the seller chosen earns it and is written into the sale's details.
TEST_F(PostingDatabaseTest, ItemsFromALaunchWithoutDetailsTakeNoSellerFromTheScreen) {
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 5, 'ANA', 2.5)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 6, 'RUI', 10)");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao) VALUES (130, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto) VALUES (130, 2, '01', 'P3')");
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  tela.DetalhesDocumento.existe = true;
  tela.DetalhesDocumento.Vendedor = "ANA";
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '130|1|S'");
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("ComissaoVend"), 0);

  GravarItensTMP(Local(), itens_iniciais_);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET NumVendaItem = '130|1|S'");
  Customiza("ExibirVendedor = 'Sim'");
  VendaAtual.NumeroVendaEmAberto = 0;
  ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  int perguntas = 0;
  a.escolher_vendedor = [&](const std::vector<VendedorCliente>&) {
    ++perguntas;
    return std::optional<size_t>(1);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(perguntas, 1);
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("ComissaoVend"), 1);
  EXPECT_EQ(Conta("ComissaoVend", "NumeroVenda = " + venda + " AND CodVendedor = 6"), 1);
  EXPECT_EQ(Valor("SELECT Vendedor FROM VendasComp WHERE NumeroVenda = " + venda).ToText().substr(0, 3), "RUI");
}

}  // namespace
}  // namespace quinvo::vendas

namespace quinvo::vendas {
namespace {

using namespace testing;

// In the edition "JX" an order's lines carry their service-order data: a line
// with its own order number keeps it, another takes the edition's next one.
TEST_F(PostingDatabaseTest, AJXOrderStoresTheServiceOrderOfItsLines) {
  // The edition's tables, as its schema creates them.
  Executa("CREATE TABLE NumeroOSJX (NumeroOS Integer)");
  Executa("CREATE TABLE VendasItensOSJX (NumeroVenda Integer, NumeroLanc Integer, CodGrupo Char(16), "
          "CodProduto Char(30), Tratamento Char(32), Camada Char(32), Processo Char(32), TempoAproximado Char(32), "
          "NumeroNFCli Char(32), NumeroPedidoCli Char(32), NumeroOS Integer)");
  Executa("INSERT INTO NumeroOSJX (NumeroOS) VALUES (41)");
  Customiza("ExibirModulos = 'JX'");
  std::vector<ItemVendaTMP> linhas = LerItensTMP(Local());
  ASSERT_EQ(linhas.size(), 2u);
  linhas[0].Tratamento_JX = "ZINCAGEM";
  linhas[0].Camada_JX = "8 UM";
  linhas[1].Processo_JX = "BANHO";
  linhas[1].NumeroOS_JX = 7;
  GravarItensTMP(Local(), linhas);
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.confirmar = [](const std::string&) { return false; };  // no service-order sheet printed
  ConcluirVendaCom(ctx, VendaAtual, a);
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("VendasItensOSJX", "NumeroVenda = " + venda + " AND NumeroLanc = 1 AND NumeroOS = 42 AND "
                                     "Tratamento = 'ZINCAGEM' AND Camada = '8 UM'"),
            1);
  EXPECT_EQ(Conta("VendasItensOSJX", "NumeroVenda = " + venda + " AND NumeroLanc = 2 AND NumeroOS = 7 AND "
                                     "Processo = 'BANHO'"),
            1);
  EXPECT_EQ(Valor("SELECT NumeroOS FROM NumeroOSJX").ToInt64(), 42);
}

}  // namespace
}  // namespace quinvo::vendas
