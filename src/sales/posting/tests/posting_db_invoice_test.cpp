// CONCLUIR of an NF-e on the test database: an authorised and a denied
// invoice, the stock, the certificates of the editions, a failure at each
// storing step (nothing of it stays), a second conclusion after a failure
// that came after the commit, and the tax reform rows.
#include "sales/posting/tests/posting_database_fixture.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

TEST_F(PostingDatabaseTest, AnAuthorisedInvoiceIsStoredWholeAndTheWizardStartsAgain) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  ContextoVenda ctx = Contexto(tela);
  // The window is kept alive at each line stored, at each line the closing
  // of merged launches looks at and at each line the commission's release of
  // merged launches looks at.
  int mensagens_processadas = 0;
  ctx.processa_mensagens = [&] { ++mensagens_processadas; };
  // The origin tag each step runs under: the recalculation, the finishing, the DANFE.
  AcoesConclusao a = Acoes(ctx);
  std::vector<std::string> origens;
  a.recalcular = [&, recalcula = a.recalcular] {
    origens.push_back(OrigemChamada);
    recalcula();
  };
  a.finalizar_documento = [&] { origens.push_back(OrigemChamada); };
  a.imprimir_danfe = [&] { origens.push_back(OrigemChamada); };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(mensagens_processadas, 6);
  EXPECT_EQ(origens, (std::vector<std::string>{"VLP", "V1", "NFe"}));

  const int venda = quinvo::NumeroVendaAtual;
  EXPECT_GT(venda, 0);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NF");
  EXPECT_EQ(Valor("SELECT NumeroNFe FROM Vendas").ToInt64(), 1234);
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 1);
  EXPECT_EQ(Conta("VendasHistorico", "Situacao = 'NF'"), 1);
  EXPECT_EQ(Conta("VendasChaveProtNFe", "ChaveAcesso = '" + std::string(kChave) + "'"), 1);
  EXPECT_EQ(Conta("VendasCodFiscalOP", "CodFiscalOP = '5.102'"), 1);
  // Unit values and totals rounded half to even at two decimals.
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 2.12);
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorTotalItem FROM VendasItens WHERE NumeroLanc = 1").ToDouble(), 4.25);
  EXPECT_DOUBLE_EQ(Valor("SELECT ValorUnitItem FROM VendasItens WHERE NumeroLanc = 2").ToDouble(), 2.14);
  EXPECT_EQ(Valor("SELECT BaixarEstoque FROM VendasItensComp WHERE NumeroLanc = 1").ToText(), "B");
  EXPECT_EQ(Conta("MovEstoque", "Tipo = 'S' AND Observacao = 'NFe 1234'"), 1);
  EXPECT_EQ(Conta("MovEstoqueItens", "NumeroVenda = " + std::to_string(venda)), 1);
  // The tax-reform row of the line with its recomputed amounts and its reversal flag.
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroLanc = 1 AND IndEstornoCred = 'S'"), 1);
  EXPECT_NEAR(Valor("SELECT gIBSMun_vIBSMun FROM VendasItensIBSCBS").ToDouble(), 4.25 * 0.05 / 100, 1e-6);
  // Receivables and current-account entries, the thousands point gone.
  EXPECT_EQ(Conta("CtrlFaturamento", "Cobranca = 'B' AND Pago = 'N'"), 2);
  EXPECT_NEAR(Valor("SELECT ValorFat FROM CtrlFaturamento WHERE NumeroFat = '1234B'").ToDouble(), 1000.69, 1e-3);
  EXPECT_EQ(Conta("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE'"), 2);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 1234);
  EXPECT_EQ(Conta("CadClientesInfCom", "CodCliente = 10"), 1);
  // The work tables are empty and the wizard is back on its first page.
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
  EXPECT_EQ(VendaAtual.StatusRetornoNFe, -1);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 0);
  EXPECT_EQ(reinicios_, 1);
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  GuardaCaso("nfe-autorizada", tela);
}

TEST_F(PostingDatabaseTest, ADeniedInvoiceKeepsItsKeyGivesTheStockBackAndBillsNothing) {
  PreparaNFe(110);
  const TelaVenda tela = TelaNFe();
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  // The warning follows the finishing of the document (its service-order window).
  std::vector<std::string> ordem;
  a.finalizar_documento = [&] { ordem.push_back("finalizar"); };
  a.aviso = [&](const std::string& t) {
    ordem.push_back("aviso");
    avisos_.push_back(t);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(ordem, (std::vector<std::string>{"finalizar", "aviso"}));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NFD");
  EXPECT_EQ(Conta("VendasChaveProtNFe"), 1);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_EQ(Conta("VendasFatura"), 2);
  EXPECT_EQ(Conta("CtrlFaturamento"), 0);
  EXPECT_EQ(Conta("ContaCorrente"), 0);
  EXPECT_EQ(Conta("CadClientesInfCom"), 0);
  EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 9);
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_TRUE(avisos_[0].starts_with("NFe DENEGADA\r\r"));
  EXPECT_TRUE(avisos_[0].ends_with("Contate seu cliente ou sua contabilidade!"));
  GuardaCaso("nfe-denegada", tela);
}

// The stored installments follow the grid when it adds up to 0 or more; a
// grid adding up to less than 0 leaves them alone.
TEST_F(PostingDatabaseTest, AGridAddingUpBelowZeroLeavesTheStoredInstallments) {
  PreparaNFe(100);
  ContextoVenda ctx = Contexto(TelaNFe());
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  ASSERT_EQ(Conta("VendasFatura"), 2);
  struct Caso {
    const char* a;
    const char* b;
    int64_t ficam;
  };
  for (const Caso& c : {Caso{"-5,00", "1,00", 2}, Caso{"0,00", "0,00", 0}}) {
    SCOPED_TRACE(c.a);
    GravarItensTMP(Local(), itens_iniciais_);
    VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
    VendaAtual.StatusRetornoNFe = 100;
    TelaVenda tela = TelaNFe();
    tela.Vencimentos.Parcelas[0].Valor = c.a;
    tela.Vencimentos.Parcelas[1].Valor = c.b;
    ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    EXPECT_EQ(Conta("Vendas"), 1);
    EXPECT_EQ(Conta("VendasFatura"), c.ficam);
  }
}

// A denied NF-e with a voucher: a coupon row that cannot be deleted ends
// the conclusion there, its error reaching the caller.
TEST_F(PostingDatabaseTest, ACouponRowOfADeniedInvoiceThatCannotGoEndsTheConclusion) {
  PreparaNFe(110);
  TelaVenda tela = TelaNFe();
  tela.Itens.GerarVale = true;
  FalhaNoTrabalho cupom(Local(), "DELETE", "VendasItensVLCupom", "cupom travado");
  ContextoVenda ctx = Contexto(tela);
  try {
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    ADD_FAILURE() << "the coupon row's failure was not passed on";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("cupom travado"), std::string::npos) << e.what();
  }
  EXPECT_EQ(avisos_.size(), 1u);
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(reinicios_, 0);
  EXPECT_EQ(Conta("Vendas"), 1);  // stored before the warning
}

TEST_F(PostingDatabaseTest, TwoLinesOfOneProductAddUpInItsStockMovement) {
  GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.5, "S"), Linha(2, "P2", 1, 2.135, ""), Linha(3, "P1", 3, 2.5, "S")});
  PreparaNFe(100);
  for (int vez = 0; vez < 2; ++vez) {  // the second time as a retry that updates the sale
    if (vez) {
      GravarItensTMP(Local(), {Linha(1, "P1", 2, 2.5, "S"), Linha(2, "P2", 1, 2.135, ""), Linha(3, "P1", 3, 2.5, "S")});
      VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
      VendaAtual.StatusRetornoNFe = 100;
    }
    ContextoVenda ctx = Contexto(TelaNFe());
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    EXPECT_EQ(Conta("MovEstoqueItens"), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT QtdeMov FROM MovEstoqueItens").ToDouble(), 5);
    EXPECT_NEAR(Valor("SELECT ValorTotalItem FROM MovEstoqueItens").ToDouble(), 12.5, 1e-5);
  }
  EXPECT_EQ(Conta("Vendas"), 1);
}

TEST_F(PostingDatabaseTest, QuelvixCertificatesAreStoredOncePerWorkRowWithTheSale) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  Executa("INSERT INTO CadProdutos (CodGrupo, CodProduto, QtdeAtual) VALUES ('01', 'P2', 1)");
  Executa("INSERT INTO CadProdutosCert_QW (CodGrupo, CodProduto, NumLote) VALUES ('01', 'P2', 'ANTIGO')");
  auto prepara = [this] {
    sql::Executa(Local(), "DELETE FROM VendasItensCert_QW");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, Resultado, "
                          "DtFabricacao) VALUES (1, '01', 'P1', 'L-1', 'APROVADO', '1899-12-30')");
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
                          "VALUES (2, '01', 'P2', 'L-2', '2026-02-01')");
    // A second row for line 2: the line keeps the first one.
    sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                          "VALUES (2, '01', 'P2', 'L-2B')");
  };
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  for (int vez = 0; vez < 2; ++vez) {  // concluded twice: still one row per work row
    prepara();
    if (vez) {
      GravarItensTMP(Local(), itens_iniciais_);
      VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
      VendaAtual.StatusRetornoNFe = 100;
    }
    ContextoVenda ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  }
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = " + venda), 2);
  EXPECT_TRUE(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 1").IsNull());
  EXPECT_EQ(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToDate(), (Date{2026, 2, 1}));
  EXPECT_EQ(Valor("SELECT NumLote FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToText().substr(0, 4), "L-2");
  // P1 gets the defaults; P2 keeps its own.
  EXPECT_EQ(Valor("SELECT Resultado FROM CadProdutosCert_QW WHERE CodProduto = 'P1'").ToText().substr(0, 8), "APROVADO");
  EXPECT_EQ(Conta("CadProdutosCert_QW", "CodProduto = 'P2'"), 1);
  EXPECT_EQ(Valor("SELECT NumLote FROM CadProdutosCert_QW WHERE CodProduto = 'P2'").ToText().substr(0, 6), "ANTIGO");
}

// In the Quelvix edition a main database without the certificate table
// fails the storing like any other statement: the sale is not stored
// without its certificates, and nothing of it stays.
TEST_F(PostingDatabaseTest, AQuelvixSaleIsNotStoredWithoutItsCertificateTable) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'P1', 'L-1')");
  Executa("DROP TABLE VendasItensCert_QW");
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  ContextoVenda ctx = Contexto(tela);
  EXPECT_ANY_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)));
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(Conta("VendasItens"), 0);
  EXPECT_EQ(reinicios_, 0);
}

// The invoice's item step writes each line's certificate row itself, so an
// entry invoice (whose conclusion has no certificate step) keeps them too.
TEST_F(PostingDatabaseTest, AnEntryInvoiceOfTheQuelvixEditionStoresTheCertificatesOfItsLines) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, Resultado, "
                        "DtFabricacao) VALUES (1, '01', 'P1', 'L-1', 'APROVADO', '1899-12-30')");
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
                        "VALUES (2, '01', 'P2', 'L-2', '2026-02-01')");
  PreparaNFe(100);
  TelaVenda tela = TelaNFe();
  tela.Cliente.Movimento = "ENTRADA";
  ContextoVenda ctx = Contexto(tela);
  GravarVendaNF(ctx, VendaAtual);
  const std::string venda = std::to_string(quinvo::NumeroVendaAtual);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = " + venda), 2);
  EXPECT_TRUE(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 1").IsNull());
  EXPECT_EQ(Valor("SELECT DtFabricacao FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToDate(), (Date{2026, 2, 1}));
  EXPECT_EQ(Valor("SELECT NumLote FROM VendasItensCert_QW WHERE NumeroLanc = 2").ToText().substr(0, 4), "L-2");
  // Stored again: the line's row is updated, not doubled.
  sql::Executa(Local(), "UPDATE VendasItensCert_QW SET NumLote = 'L-1B' WHERE NumeroLanc = 1");
  VendaAtual.NumeroVendaEmAberto = quinvo::NumeroVendaAtual;
  ctx = Contexto(tela);
  GravarVendaNF(ctx, VendaAtual);
  EXPECT_EQ(Conta("VendasItensCert_QW", "NumeroVenda = " + venda), 2);
  EXPECT_EQ(Valor("SELECT NumLote FROM VendasItensCert_QW WHERE NumeroLanc = 1").ToText().substr(0, 4), "L-1B");
}

TEST(EdicaoJX, TheConformityCertificateIsOfferedForAReturnAfterIndustrialisation) {
  struct Caso {
    const char* cfop;
    bool nota;
    std::vector<std::string> perguntas;
  } casos[] = {
      {"6.902", true, {"Confirma a impressão da Ordem de Serviço?", "Confirma a impressão do Certificado de Conformidade?"}},
      {"5.101", true, {"Confirma a impressão da Ordem de Serviço?"}},
      {"5.902", false, {"Confirma a impressão da Ordem de Serviço?"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.cfop);
    ItemVendaTMP i;
    i.CFOP = c.cfop;
    std::vector<std::string> perguntas, impressos;
    ImprimirDocumentosJX({i}, c.nota, [&](const std::string& p) { perguntas.push_back(p); return true; },
                         [&](const std::string& r) { impressos.push_back(r); });
    EXPECT_EQ(perguntas, c.perguntas);
    EXPECT_EQ(impressos.size(), c.perguntas.size());
  }
}

TEST_F(PostingDatabaseTest, AnUnknownCfopOnTheLargestLineStopsBeforeAnythingIsStored) {
  PreparaNFe(100);
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '5.999' WHERE NumeroLanc = 1");
  ContextoVenda ctx = Contexto(TelaNFe());
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)), EAbort);
  ASSERT_EQ(mensagens_.size(), 1u);
  EXPECT_EQ(mensagens_[0], "Existe(m) erro(s) na CFOP lançada no produto!");
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
}

// With no line there is no CFOP to find: the invoice is not stored.
TEST_F(PostingDatabaseTest, AnInvoiceWithoutLinesStopsAtTheCfopCheck) {
  PreparaNFe(100);
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  ContextoVenda ctx = Contexto(TelaNFe());
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)), EAbort);
  EXPECT_EQ(mensagens_, std::vector<std::string>{"Existe(m) erro(s) na CFOP lançada no produto!"});
  EXPECT_EQ(Conta("Vendas"), 0);
}

TEST_F(PostingDatabaseTest, APreInvoiceLeavesTheCounterAndDropsItsGeneratedFile) {
  PreparaNFe(-1);
  sql::Executa(banco_->Conexao(), "UPDATE OR INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 900) MATCHING (CodEmpresa)");
  const std::filesystem::path pasta = pasta_.Path() / "XMLNFe";
  std::filesystem::create_directories(pasta);
  VendaAtual.PastaArquivosNFe = pasta.string() + "/";  // as the issue page leaves it (its own test)
  VendaAtual.CaminhoPDFNFe = (pasta_.Path() / "Empresa").string() + "/";
  const std::string outra = "35260112345678000195550010000012351000012346-nfe.xml";
  for (const std::string& nome : {std::string(kChave) + "-nfe.xml", outra}) std::ofstream(pasta / nome) << "<NFe/>";
  TelaVenda tela = TelaNFe();
  tela.EmissaoNFe.Finalidade = "2-PRÉ NFE";
  tela.EmissaoNFe.Protocolo.clear();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "PNF");
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1").ToInt64(), 900);
  EXPECT_FALSE(std::filesystem::exists(pasta / (std::string(kChave) + "-nfe.xml")));
  EXPECT_TRUE(std::filesystem::exists(pasta / outra));  // only the pre-invoice's own file goes
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
}

// The receivables' issue date is the installment page's date: an unfilled
// one stops the storing with the conversion error and nothing is stored.
TEST_F(PostingDatabaseTest, AnInvoiceWithoutItsIssueDateStoresNoReceivable) {
  PreparaNFe(100);
  TelaVenda tela = TelaNFe();
  tela.Vencimentos.DataEmissao = "  /  /    ";
  ContextoVenda ctx = Contexto(tela);
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx)), std::exception);
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(Conta("CtrlFaturamento"), 0);
  EXPECT_EQ(Conta("ContaCorrente"), 0);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
}

TEST(TemporariosNFe, OnlyTheAuxiliaryMessageFilesOfTheFolderGo) {
  db::testing::TempFolder pasta("quinvo-tmp");
  const std::vector<std::string> auxiliares = {"123-env.xml", "0001-ped.xml", "35-1-lot.xml"};
  const std::vector<std::string> ficam = {std::string(kChave) + "-nfe.xml", "nota.xml", "123-env.txt"};
  for (const auto* lista : {&auxiliares, &ficam})
    for (const std::string& nome : *lista) std::ofstream(pasta.Path() / nome) << "x";
  ApagaXMLsAuxiliares(pasta.Path().string() + "/");
  for (const std::string& nome : auxiliares) EXPECT_FALSE(std::filesystem::exists(pasta.Path() / nome)) << nome;
  for (const std::string& nome : ficam) EXPECT_TRUE(std::filesystem::exists(pasta.Path() / nome)) << nome;
}

TEST_F(PostingDatabaseTest, FinalConsumerTotals) {
  PreparaNFe(100);
  TelaVenda tela = TelaNFe();
  tela.CalculoNFe.ConsumidorFinal = true;
  tela.CalculoNFe.ValorFrete = "10";
  tela.CalculoNFe.Despesas = "2";
  tela.CalculoNFe.ValorIPI = "5";
  tela.CalculoNFe.Descontos = "3";
  VendaAtual.AliquotaICMSVenda = "12";
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.recalcular = [] {
    VendaAtual.Totais = {};
    VendaAtual.Totais.TotalProdutosVenda = 100;
    VendaAtual.Totais.TotalIPIVenda = 5;
    VendaAtual.Totais.MaiorValorItemVenda = 4.25;
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_DOUBLE_EQ(VendaAtual.BaseICMSVenda, 115);
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalICMSVenda, 13.8);
  EXPECT_DOUBLE_EQ(VendaAtual.ValorFaturarVenda, 117);
  EXPECT_DOUBLE_EQ(VendaAtual.Totais.TotalProdutosVenda, 110);
  EXPECT_DOUBLE_EQ(VendaAtual.TotalGeralVenda, 114);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 114);
}

TEST_F(PostingDatabaseTest, AnInvoiceAloneStoresTheInvoiceTotal) {
  // Work lines: 2 x 2,125 + 1 x 2,135 = 6,385 of products. The final
  // consumer's and the documents' totals have tests of their own.
  struct Caso {
    const char *frete, *despesas, *icms_st, *descontos;  // the NF-e calculation page
    double total;
  } casos[] = {
      {"10,00", "2,00", "3,00", "1,00", 20.385},
      {"0,00", "", "", "", 6.385},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.total);
    for (const char* t : {"VendasHistorico", "VendasComp", "VendasItens", "Vendas"})
      Executa(std::string("DELETE FROM ") + t);
    GravarItensTMP(Local(), itens_iniciais_);
    PreparaNFe(100);
    VendaAtual.TotalGeralVenda = 999;  // left over from the sale before
    TelaVenda tela = TelaNFe();
    tela.CalculoNFe.ValorFrete = c.frete;
    tela.CalculoNFe.Despesas = c.despesas;
    tela.CalculoNFe.ValorICMSST = c.icms_st;
    tela.CalculoNFe.Descontos = c.descontos;
    ContextoVenda ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    EXPECT_NEAR(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), c.total, 1e-4);
  }
}

TEST_F(PostingDatabaseTest, AFailureAtAnyStoringStepLeavesNoTraceAndTheNextTryStoresAll) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  // Each step fails at a table it always writes; the last one at the
  // station's mark of the posting, once the main database has it all.
  struct Caso {
    const char *etapa, *tabela;
    bool trabalho;
  } casos[] = {
      {"cabecalho", "Vendas", false},          {"detalhes", "VendasCodFiscalOP", false},
      {"parcelas", "VendasFatura", false},     {"receber", "CtrlFaturamento", false},
      {"historico", "VendasHistorico", false}, {"estoque", "MovEstoque", false},
      {"itens", "VendasItens", false},         {"contador", "NumeroNF", false},
      {"confirmacao", "VendasGravacaoPendente", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.etapa);
    const std::string texto = std::string("falha simulada em ") + c.etapa;
    std::optional<FalhaNoBanco> principal;
    std::optional<FalhaNoTrabalho> trabalho;
    if (c.trabalho)
      trabalho.emplace(Local(), "INSERT", c.tabela, texto);
    else
      principal.emplace(*banco_, c.tabela, texto);
    ContextoVenda ctx = Contexto(tela);
    try {
      ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
      ADD_FAILURE() << c.etapa << " did not fail";
    } catch (const Exception& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
      EXPECT_NE(m.find(texto), std::string::npos) << m;
    }
    for (const char* t : {"Vendas", "VendasItens", "VendasHistorico", "CtrlFaturamento", "ContaCorrente",
                          "MovEstoque", "MovEstoqueItens", "NumeroNF", "VendasItensIBSCBS", "CadClientesInfCom"})
      EXPECT_EQ(Conta(t), 0) << t << " after a failure at " << c.etapa;
    EXPECT_EQ(LerItensTMP(Local()).size(), 2u) << c.etapa;
    EXPECT_TRUE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS")) << c.etapa;
    EXPECT_EQ(VendaAtual.StatusRetornoNFe, 100) << c.etapa;
  }
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Conta("CtrlFaturamento"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
  EXPECT_EQ(Valor("SELECT NumeroNF FROM NumeroNF").ToInt64(), 1234);
  GuardaCaso("falha-no-meio", tela);
}

TEST_F(PostingDatabaseTest, ConcludingAgainAfterAFailureThatFollowedTheCommitUpdatesTheSameSale) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  // The DANFE fails: the conclusion ends there, its error reaches the caller
  // and the wizard keeps the stored sale's work lines.
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  int depois = 0;
  a.imprimir_danfe = [] { throw Exception("impressora desligada"); };
  a.limpar_temporarios = [&] { ++depois; };
  try {
    ConcluirVendaCom(ctx, VendaAtual, a);
    ADD_FAILURE() << "the DANFE's failure was not passed on";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "impressora desligada");
  }
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(reinicios_, 0);
  EXPECT_EQ(depois, 0);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  const int primeira = quinvo::NumeroVendaAtual;
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, primeira);

  // Concluded again, and the emptying of the work lines fails: that error
  // reaches the caller too, and the wizard is not reset.
  FalhaNoTrabalho limpeza(Local(), "DELETE", "VendasItensTMP", "disco cheio", testing::kNaLimpeza);
  ctx = Contexto(tela);
  VendaAtual.PaginaVenda = 6;
  try {
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
    ADD_FAILURE() << "the failure emptying the work tables was not passed on";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("disco cheio"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(reinicios_, 0);
  EXPECT_EQ(VendaAtual.PaginaVenda, 6);
  EXPECT_EQ(LerItensTMP(Local()).size(), 2u);
  EXPECT_EQ(quinvo::NumeroVendaAtual, primeira);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, primeira);

  limpeza.Libera();
  VendaAtual.StatusRetornoNFe = 100;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, primeira);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(Conta("VendasHistorico"), 1);
  EXPECT_EQ(Conta("VendasItens"), 2);
  EXPECT_EQ(Conta("CtrlFaturamento"), 2);
  EXPECT_EQ(Conta("ContaCorrente"), 2);
  EXPECT_EQ(Conta("MovEstoqueItens"), 1);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 1);
  GuardaCaso("repetida", tela);
}

// The reset of the wizard: the client page goes back to "SAÍDA" with no
// launch type while the work lines are still there, then the work tables
// are emptied, then the rest of the wizard. When the emptying fails, the
// client page is already reset and the rest is not.
TEST_F(PostingDatabaseTest, TheClientPageIsResetBeforeTheWorkTablesAreEmptied) {
  PreparaNFe(100);
  const TelaVenda tela = TelaNFe();
  {
    FalhaNoTrabalho limpeza(Local(), "DELETE", "VendasItensTMP", "disco cheio", testing::kNaLimpeza);
    ContextoVenda ctx = Contexto(tela);
    try {
      ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
      ADD_FAILURE() << "the failure emptying the work tables was not passed on";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("disco cheio"), std::string::npos) << e.what();
    }
    EXPECT_EQ(reinicios_cliente_, 1);
    EXPECT_EQ(reinicios_, 0);
  }
  VendaAtual.StatusRetornoNFe = 100;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<size_t> linhas_no_reinicio;
  a.reiniciar_pagina_cliente = [&] { linhas_no_reinicio.push_back(LerItensTMP(Local()).size()); };
  a.reiniciar_assistente = [&] { linhas_no_reinicio.push_back(LerItensTMP(Local()).size()); };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(linhas_no_reinicio, (std::vector<size_t>{2, 0}));
  EXPECT_EQ(Conta("Vendas"), 1);
}

// "Depósito" concluded again after a failure that followed the commit: an
// installment whose entry is stored gets none, so its data is not asked
// again; one whose value changed is a new entry and is asked.
TEST_F(PostingDatabaseTest, ConcludedAgainTheDepositDataIsAskedOnlyForInstallmentsWithoutAnEntry) {
  PreparaNFe(100);
  TelaVenda tela = TelaNFe();
  tela.Vencimentos.Faturamento = TipoFaturamento::Deposito;
  std::vector<std::string> respostas;
  auto conclui = [&](const TelaVenda& t, bool danfe_falha) {
    ContextoVenda ctx = Contexto(t);
    AcoesConclusao a = Acoes(ctx);
    a.pergunta_texto = [&](const std::string&, const std::string&) {
      respostas.push_back("conta " + std::to_string(respostas.size() + 1));
      return respostas.back();
    };
    if (danfe_falha) a.imprimir_danfe = [] { throw Exception("impressora desligada"); };
    try {
      ConcluirVendaCom(ctx, VendaAtual, a);
      EXPECT_FALSE(danfe_falha);
    } catch (const Exception& e) {
      EXPECT_TRUE(danfe_falha) << e.what();
    }
  };
  conclui(tela, true);
  ASSERT_EQ(respostas.size(), 2u);
  ASSERT_EQ(Conta("ContaCorrente"), 2);
  VendaAtual.StatusRetornoNFe = 100;
  conclui(tela, true);
  EXPECT_EQ(respostas.size(), 2u);  // nothing asked
  EXPECT_EQ(Conta("ContaCorrente"), 2);
  EXPECT_EQ(Conta("ContaCorrente", "NumDocumento = '1234A' AND Descricao LIKE '%Dados da conta: conta 1%'"), 1);
  EXPECT_EQ(Conta("ContaCorrente", "NumDocumento = '1234B' AND Descricao LIKE '%Dados da conta: conta 2%'"), 1);
  // The second installment's value changed: only it is asked, and gets its entry.
  tela.Vencimentos.Parcelas[1].Valor = "1.000,70";
  VendaAtual.StatusRetornoNFe = 100;
  conclui(tela, false);
  EXPECT_EQ(respostas.size(), 3u);
  EXPECT_EQ(Conta("ContaCorrente"), 3);
  EXPECT_EQ(Conta("ContaCorrente", "NumDocumento = '1234B' AND Descricao LIKE '%Dados da conta: conta 3%'"), 1);
}

TEST_F(PostingDatabaseTest, TaxReformRowsMoveBetweenTheWorkTablesAndTheStoredSale) {
  db::Connection& c = banco_->Conexao();
  sql::Executa(Local(), "UPDATE VendasItensIBSCBS SET pIBSSN = 1.5, cAtivSN = '3'");
  sql::Executa(Local(), "INSERT INTO VendasItensIS (NumeroLanc, CodGrupo, CodProduto, pIS) VALUES (1, '01', 'P1', 2.5)");
  sql::Executa(Local(), "INSERT INTO VendasItensCredPresIBSZFM (NumeroLanc, CodGrupo, CodProduto, tpCredPresIBSZFM) "
                        "VALUES (1, '01', 'P1', 2)");
  RecalcularTributosRTItem(Local(), {1, "01", "P1"}, 250);
  EXPECT_DOUBLE_EQ(sql::Primeira(Local(), "SELECT vIS FROM VendasItensIS")->at(0).ToDouble(), 6.25);
  const auto ibs = *sql::Primeira(Local(), "SELECT gIBSCBS_vBC, gIBSUF_vIBSUF, gCBS_vCBS, gIBSMun_vIBSMun FROM VendasItensIBSCBS");
  EXPECT_DOUBLE_EQ(ibs[0].ToDouble(), 250);
  EXPECT_DOUBLE_EQ(ibs[1].ToDouble(), 0.25);
  EXPECT_DOUBLE_EQ(ibs[2].ToDouble(), 2.25);
  EXPECT_DOUBLE_EQ(ibs[3].ToDouble(), 0.125);  // the municipal IBS follows the same base

  // Stored twice: one row per line and table; the empty assessment period stays null.
  GravarTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  GravarTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  EXPECT_EQ(Conta("VendasItensIBSCBS", "NumeroVenda = 77 AND IndEstornoCred = 'S' AND cAtivSN = '3'"), 1);
  EXPECT_EQ(Conta("VendasItensIS", "NumeroVenda = 77"), 1);
  // A code key the line never had is stored as 0.
  EXPECT_EQ(Conta("VendasItensIS", "NumeroVenda = 77 AND ID_CSTIS = 0"), 1);
  // The codes themselves go as texts: one the line never had is an empty one.
  EXPECT_EQ(Conta("VendasItensIS", "NumeroVenda = 77 AND CSTIS = '' AND cClassTribIS = ''"), 1);
  EXPECT_EQ(Conta("VendasItensCredPresIBSZFM", "NumeroVenda = 77 AND competApur IS NULL AND tpCredPresIBSZFM = 2"), 1);
  EXPECT_EQ(Conta("VendasItensCompraGov"), 0);

  // A re-used line brings only its IBS/CBS row, without the Simples Nacional amounts.
  LimparTributosRTTMP(Local());
  CopiarIBSCBSItemParaTMP(c, Local(), 77, {1, "01", "P1"}, 4);
  const auto copiada = sql::Primeira(Local(), "SELECT NumeroLanc, pIBSSN, cAtivSN, IndEstornoCred FROM VendasItensIBSCBS");
  ASSERT_TRUE(copiada);
  EXPECT_EQ((*copiada)[0].ToInt64(), 4);
  EXPECT_TRUE((*copiada)[1].IsNull());
  EXPECT_EQ((*copiada)[2].ToText(), "3");
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIS"));

  // Loading a sale replaces what the work tables held; a sale without rows leaves them empty.
  CarregarTributosRTVenda(c, Local(), 77);
  EXPECT_EQ(sql::Consulta(Local(), "SELECT * FROM VendasItensIS WHERE NumeroLanc = 1").size(), 1u);
  EXPECT_EQ(sql::Consulta(Local(), "SELECT * FROM VendasItensIBSCBS").size(), 1u);
  CarregarTributosRTVenda(c, Local(), 78);
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));

  // Removing the line: its work rows by number, its stored rows by the whole key.
  CarregarTributosRTVenda(c, Local(), 77);
  ExcluirTributosRTItem(c, Local(), 77, {1, "01", "P1"});
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIS"));
  EXPECT_EQ(Conta("VendasItensIS"), 0);
  EXPECT_EQ(Conta("VendasItensIBSCBS"), 0);
}

// The NF-e mail of the editions: "JX" attaches its certificate of conformity
// when the file is there; "Quelvix" prints the analysis certificate of every
// stored item when the sale has certificate rows and attaches one per item.
TEST_F(PostingDatabaseTest, TheEditionsAddTheirCertificatesToTheNFeMail) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroCli, CodEmpresa, Situacao, NumeroNFe) VALUES (130, 10, 1, 'NF', 1234)");
  for (int n : {1, 2})
    Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade) VALUES (130, " +
            std::to_string(n) + ", '01', 'C" + std::to_string(n) + "', 1)");
  Executa("CREATE TABLE VendasItensCert_QW (IDPK Integer, NumeroVenda Integer, NumeroLanc Integer, "
          "CodGrupo Char(16), CodProduto Char(30), NumLote Char(40))");
  auto existe = [](const std::string&) { return true; };
  std::vector<std::string> impressos;
  auto imprime = [&impressos](int lanc, const std::string& grupo, const std::string& produto) {
    impressos.push_back(std::to_string(lanc) + grupo + produto);
  };
  const std::string c1 = "C:\\Quinvo\\PDF\\Certificado\\Certificado_ACMELTDA_1_1234.pdf";
  const std::string c2 = "C:\\Quinvo\\PDF\\Certificado\\Certificado_ACMELTDA_2_1234.pdf";
  struct Caso {
    const char* edicao;
    bool com_certificados;
    std::vector<std::string> anexos;
    std::vector<std::string> impressos;
  };
  const Caso casos[] = {
      {"JX", false, {"a.xml", "C:\\Quinvo\\PDF\\CertConform1234.pdf"}, {}},
      {"Quelvix", false, {"a.xml", c1, c2}, {}},
      {"Quelvix", true, {"a.xml", c1, c2}, {"101C1", "201C2"}},
      {"", true, {"a.xml"}, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.edicao) + (c.com_certificados ? " com certificados" : ""));
    Executa("DELETE FROM VendasItensCert_QW");
    if (c.com_certificados)
      Executa("INSERT INTO VendasItensCert_QW (IDPK, NumeroVenda, NumeroLanc, CodGrupo, CodProduto) "
              "VALUES (1, 130, 2, '01', 'C2')");
    impressos.clear();
    std::vector<std::string> anexos = {"a.xml"};
    AnexosEdicaoNFe(banco_->Conexao(), c.edicao, 130, "ACME LTDA", "1234", {1, 2}, existe, imprime, anexos);
    EXPECT_EQ(anexos, c.anexos);
    EXPECT_EQ(impressos, c.impressos);
  }
  // The names follow the work items: a stored line the work no longer has
  // (item 2) is printed but not attached.
  {
    impressos.clear();
    std::vector<std::string> anexos;
    AnexosEdicaoNFe(banco_->Conexao(), "Quelvix", 130, "ACME LTDA", "1234", {1}, existe, imprime, anexos);
    EXPECT_EQ(anexos, std::vector<std::string>{c1});
    EXPECT_EQ(impressos, (std::vector<std::string>{"101C1", "201C2"}));
  }
  // Without the file the certificate of conformity is not attached.
  std::vector<std::string> anexos;
  AnexosEdicaoNFe(banco_->Conexao(), "JX", 130, "", "1234", {}, [](const std::string&) { return false; }, imprime,
                  anexos);
  EXPECT_TRUE(anexos.empty());
}

}  // namespace
}  // namespace quinvo::vendas
