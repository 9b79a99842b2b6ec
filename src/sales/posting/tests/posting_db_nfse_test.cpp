// CONCLUIR of an NFS-e on the test database: the service invoice, its PDF and
// print, the national NFS-e and its pending record.
#include "sales/posting/tests/posting_database_fixture.h"
#include "platform/base/testing/test_day.h"

#include "core/text/text_routines.h"
#include "platform/ui/testing/helpers.h"
#include "sales/entry/forms/vendas_lanc_servicos_form.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

// A municipal NFS-e of 1.000,00 staged on the wizard's last page, as number 31.
TelaVenda NFSeMunicipalNaUltimaPagina() {
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento"};
  tela.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
  VendaAtual.NumeroDocumentoVenda = "31";
  VendaAtual.PaginaVenda = 4;
  return tela;
}

TEST_F(PostingDatabaseTest, AServiceInvoiceStoresOneLineAndAdvancesTheRpsCounter) {
  // The company's RPS counter and the ISS withheld by the taker, loaded as the program loads them.
  Executa("UPDATE CadEmpresas SET NumeroRPS = 7, ISSRetidoTomador = 'SIM' WHERE CodEmpresa = 1");
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  ASSERT_EQ(ExtraiCampo(57, "|", TextoEmpresa), "7");
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "2", "1.000,00", "20,00", "Desenvolvimento\nSuporte"};
  tela.NFSe = {true, "1-Tributado no município", "55", "9988", "AB12"};
  VendaAtual.NumeroDocumentoVenda = "31";
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<NFSeConcluida> impressas;
  a.imprimir_enviar_nfse = [&](const NFSeConcluida& n) { impressas.push_back(n); };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT Situacao FROM Vendas").ToText(), "NFSE");
  EXPECT_EQ(Valor("SELECT Status FROM Vendas").ToInt64(), 2);
  EXPECT_EQ(Valor("SELECT NumeroNFSe FROM Vendas").ToInt64(), 31);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalGeral FROM Vendas").ToDouble(), 1000);
  EXPECT_EQ(Conta("VendasItens", "CodGrupo = 'NFSE' AND Descricao = 'NOTA FISCAL DE SERVIÇO'"), 1);
  EXPECT_EQ(Conta("VendasItensServRec", "Descricao = 'Desenvolvimento|Suporte'"), 1);
  EXPECT_EQ(Conta("VendasNFSe", "NumeroRPS = 8 AND CodigoServ = '0107' AND ISSRetido = 'S' AND TributacaoRPS = '1'"), 1);
  EXPECT_EQ(Valor("SELECT NumeroNFSe FROM NumeroNF").ToInt64(), 31);
  EXPECT_EQ(Valor("SELECT NumeroRPS FROM CadEmpresas").ToInt64(), 8);
  // The stored note goes to its print, PDF and mail, in the municipal folder.
  ASSERT_EQ(impressas.size(), 1u);
  EXPECT_EQ(impressas[0].Movimento, "NFSe");
  EXPECT_FALSE(impressas[0].nacional);
  EXPECT_EQ(impressas[0].NumeroDocumento, "31");
  EXPECT_EQ(impressas[0].PastaMunicipal, PastaXMLNFe + "1_XML_PDF_NFSe");

  // A national NFS-e of the national standard that no query confirmed stores nothing.
  tela.Cliente.Movimento = "NFSe Nacional";
  ctx = Contexto(tela);
  a = Acoes(ctx);
  a.nfse_padrao_nacional = [] { return true; };
  EXPECT_THROW(ConcluirVendaCom(ctx, VendaAtual, a), EAbort);
  EXPECT_EQ(mensagens_.back(), "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
  EXPECT_EQ(Conta("Vendas"), 1);
  // The invoice storing itself refuses it too, before any transaction.
  try {
    GravarVendaNF(ctx, VendaAtual);
    ADD_FAILURE() << "stored without a confirmed NFS-e";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Confirme a NFS-e autorizada antes de gravar.");
  }
  EXPECT_FALSE(banco_->Conexao().InTransaction());
  EXPECT_EQ(Conta("Vendas"), 1);
}

// The PIS and COFINS the services page works out when its total is left
// (the company's NFS-e rates) are the sale's PIS and COFINS totals: the
// stored NFS-e carries them.
TEST_F(PostingDatabaseTest, TheServicePagesPisAndCofinsAreStoredWithTheNFSe) {
  Executa("UPDATE CadEmpresas SET AliquotaPISNFSe = 2, AliquotaCofinsNFSe = 3 WHERE CodEmpresa = 1");
  CarregaDadosEmpresa("CodEmpresa", quinvo::test_clock::DiaDosTestes());
  VendaAtual.Totais = {};
  {
    sales::entry::TVendasLancServicosForm1 pagina(nullptr);
    pagina.Show();
    ui::testing::Type(pagina.Edit2, "1000");
    ASSERT_TRUE(ui::testing::FocusTo(pagina.Memo1));
  }
  TelaVenda tela = NFSeMunicipalNaUltimaPagina();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalPIS FROM Vendas").ToDouble(), 20);
  EXPECT_DOUBLE_EQ(Valor("SELECT TotalCOFINS FROM Vendas").ToDouble(), 30);
}

// The RPS taxation follows the choice of each storing: stored again with
// none chosen, it is stored empty, the earlier one gone.
TEST_F(PostingDatabaseTest, AnRpsStoredAgainWithoutTaxationChoiceStoresItEmpty) {
  TelaVenda tela = NFSeMunicipalNaUltimaPagina();
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  ASSERT_EQ(Conta("VendasNFSe", "TributacaoRPS = '1'"), 1);
  const int venda = quinvo::NumeroVendaAtual;
  tela = NFSeMunicipalNaUltimaPagina();
  tela.NFSe.Tributacao.clear();
  VendaAtual.NumeroVendaEmAberto = venda;
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  EXPECT_EQ(quinvo::NumeroVendaAtual, venda);
  EXPECT_EQ(Conta("VendasNFSe"), 1);
  EXPECT_EQ(Conta("VendasNFSe", "COALESCE(TRIM(TributacaoRPS), '') = ''"), 1);
}

// The service line takes "Valor Total da Nota (R$)" as a number: a text that
// is none stops the storing, nothing stored. The description keeps the
// lines as typed, blanks included, joined by "|".
TEST_F(PostingDatabaseTest, TheServiceLineTakesTheNotesTotalAsANumberAndTheLinesAsTyped) {
  TelaVenda tela = NFSeMunicipalNaUltimaPagina();
  tela.Servicos.ValorTotal = "1.000,0x";
  ContextoVenda ctx = Contexto(tela);
  try {
    GravarVendaNF(ctx, VendaAtual);
    ADD_FAILURE() << "a total that is no number was stored";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Erro ao gravar: \r\r", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find("1.000,0x"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Conta("Vendas"), 0);
  EXPECT_EQ(Conta("VendasItens"), 0);

  tela = NFSeMunicipalNaUltimaPagina();
  tela.Servicos.Descricao = "  Desenvolvimento  \n\nSuporte";
  ctx = Contexto(tela);
  GravarVendaNF(ctx, VendaAtual);
  EXPECT_EQ(Conta("VendasItens", "ValorUnitItem = 1000 AND ValorTotalItem = 1000"), 1);
  EXPECT_EQ(Conta("VendasItensServRec", "Descricao = '  Desenvolvimento  ||Suporte'"), 1);
}

TEST_F(PostingDatabaseTest, WhenThePdfAndPrintOfTheNFSeFailTheFailuresAreToldAndTheResetRuns) {
  Executa("UPDATE CadEmpresas SET NumeroRPS = 7 WHERE CodEmpresa = 1");
  const TelaVenda tela = NFSeMunicipalNaUltimaPagina();
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  std::vector<EmailVenda> emails;
  // The component's PDF and print fail (the fiscal data module's own
  // messages are checked with it, in the invoicing tests).
  const std::string falha = "Nenhuma NFS-e carregada para a impressão.";
  a.imprimir_enviar_nfse = [&](const NFSeConcluida& n) {
    SaidasNFSe s = SaidasNFSeDoPrograma();
    s.preparar = [](const NFSeConcluida&) {};
    s.gerar_pdf = [&]() -> std::string { throw Exception(falha); };
    s.imprimir = [&] { throw Exception(falha); };
    s.mensagem = a.mensagem;
    s.email = [&](const EmailVenda& e) { emails.push_back(e); };
    ImprimirEEnviarNFSe(n, s);
  };
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Conta("Vendas", "Situacao = 'NFSE' AND NumeroNFSe = 31"), 1);
  EXPECT_EQ(mensagens_, (std::vector<std::string>{
                            "Não foi possível gerar o PDF da NFS-e.\r\n" + falha +
                                "\r\nVocê poderá gerar o PDF posteriormente através de NFSaídas.",
                            "Não foi possível imprimir a NFS-e.\r\n" + falha +
                                "\r\nVocê poderá imprimir a nota posteriormente através de NFSaídas."}));
  ASSERT_EQ(emails.size(), 1u);
  EXPECT_EQ(emails[0].Anexos(), PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.XML;" + PastaXMLNFe + "1_XML_PDF_NFSe\\31-nfse.pdf");
  // The NFS-e branch's own reset, which keeps the client page.
  EXPECT_EQ(reinicios_nfse_, 1);
  EXPECT_EQ(reinicios_, 0);
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);
}

TEST_F(PostingDatabaseTest, AFailureAfterTheNFSeMailEndsTheConclusionBeforeTheReset) {
  Executa("UPDATE CadEmpresas SET NumeroRPS = 7 WHERE CodEmpresa = 1");
  const TelaVenda tela = NFSeMunicipalNaUltimaPagina();
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  // The print and mail went through; reading the company again fails.
  a.imprimir_enviar_nfse = [](const NFSeConcluida&) { throw Exception("I/O error during \"read\" operation"); };
  try {
    ConcluirVendaCom(ctx, VendaAtual, a);
    ADD_FAILURE() << "the failure did not reach the caller";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "I/O error during \"read\" operation");
  }
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(Conta("Vendas", "Situacao = 'NFSE' AND NumeroNFSe = 31"), 1);
  EXPECT_EQ(reinicios_nfse_, 0);
  EXPECT_EQ(VendaAtual.PaginaVenda, 4);
  // CONCLUIR again updates the same sale.
  a.imprimir_enviar_nfse = [](const NFSeConcluida&) {};
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_EQ(reinicios_nfse_, 1);
}

TEST_F(PostingDatabaseTest, ANationalNFSeIsStoredOnceUnderItsPendingRecord) {
  const std::string arquivo = ArquivoPendenciaDPS(PastaXMLNFe, 1);
  const std::filesystem::path pendencia = paths::Resolve(arquivo);
  auto grava_pendencia = [&](int cliente) {
    std::filesystem::create_directories(pendencia.parent_path());
    std::ofstream(pendencia) << R"({"Cliente": )" << cliente << R"(, "Venda": 0, "XMLDPS": "<DPS/>"})";
  };
  const std::string chave = "35503082211222333000181000000000005826030000000012";
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "1", "500,00", "10,00", "Suporte"};
  tela.NFSeNacional = {true, "", "PROT-1", "V1", chave};
  std::vector<NFSeConcluida> impressas;
  auto acoes = [&](ContextoVenda& ctx, const std::string& k) {
    AcoesConclusao a = Acoes(ctx);
    a.nfse_padrao_nacional = [] { return true; };
    a.nfse_confirmada = [k] { return NFSeNacionalConfirmada{"<NFSe/>", k, "58", "V1", "C:\\Quinvo\\nfse-58.xml", 12}; };
    a.imprimir_enviar_nfse = [&](const NFSeConcluida& n) { impressas.push_back(n); };
    return a;
  };
  grava_pendencia(10);
  ContextoVenda ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, chave));
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(Conta("Vendas", "NumeroNFSe = 58 AND Situacao = 'NFSE'"), 1);
  EXPECT_EQ(Conta("VendasNFSe", "ChaveAcessoNacional = '" + chave + "'"), 1);
  // The confirmed note's DPS and verification code; it carries no protocol.
  EXPECT_EQ(Conta("VendasNFSe", "NumeroDPSNacional = 12 AND CodVerificacaoNacional = 'V1' AND ProtocoloNacional IS NULL"),
            1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  // The confirmed note's file is what prints and goes by mail.
  ASSERT_EQ(impressas.size(), 1u);
  EXPECT_TRUE(impressas[0].nacional);
  EXPECT_EQ(impressas[0].NumeroDocumento, "58");
  EXPECT_EQ(impressas[0].ArquivoXML, "C:\\Quinvo\\nfse-58.xml");
  EXPECT_EQ(VendaAtual.PaginaVenda, 0);

  // The record came back (its removal had failed): no second storing, the record goes.
  grava_pendencia(10);
  ctx = Contexto(tela);
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, chave));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  EXPECT_EQ(impressas.size(), 2u);

  // Another client's record, or a record locked by another conclusion: nothing stored, the record kept.
  const std::string outra = "35503082211222333000181000000000005926030000000015";
  tela.NFSeNacional.CodVerificacao = outra;
  grava_pendencia(99);
  ctx = Contexto(tela);
  VendaAtual.PaginaVenda = 5;
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
  ASSERT_FALSE(mensagens_.empty());
  EXPECT_TRUE(mensagens_.back().starts_with("Não foi possível finalizar a gravação da NFS-e.\r\n\r\nA pendência da DPS "
                                            "pertence ao cliente 99"))
      << mensagens_.back();
  EXPECT_TRUE(mensagens_.back().ends_with("Não envie novamente a DPS. Verifique a situação da venda e tente concluir "
                                          "novamente."));
  EXPECT_EQ(Conta("Vendas"), 1);
  EXPECT_TRUE(std::filesystem::exists(pendencia));
  EXPECT_EQ(VendaAtual.PaginaVenda, 5);  // the wizard stays for another try
  grava_pendencia(10);
  {
    const auto trava = BloquearPendencia(arquivo);
    ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
    EXPECT_NE(mensagens_.back().find("Não foi possível bloquear a pendência da NFS-e."), std::string::npos) << mensagens_.back();
    EXPECT_EQ(Conta("Vendas"), 1);
  }
  ConcluirVendaCom(ctx, VendaAtual, acoes(ctx, outra));
  EXPECT_EQ(Conta("Vendas"), 2);
  EXPECT_EQ(impressas.size(), 3u);
}

// CONCLUIR takes the national NFS-e from the DPS page through the slots the
// page fills: nothing stored while the page confirmed none, the page's note
// and its launch check once it did.
TEST_F(PostingDatabaseTest, TheConclusionPostsTheNFSeTheDPSPageConfirmed) {
  const std::filesystem::path pendencia = paths::Resolve(ArquivoPendenciaDPS(PastaXMLNFe, 1));
  std::filesystem::create_directories(pendencia.parent_path());
  std::ofstream(pendencia) << R"({"Cliente": 10, "Venda": 0, "XMLDPS": "<DPS/>"})";
  const std::string chave = "35503082211222333000181000000000006026030000000018";
  TelaVenda tela;
  tela.Cliente.Movimento = "NFSe Nacional";
  tela.Servicos = {true, "CNAE PRINCIPAL|6201501|0107", "1", "500,00", "10,00", "Suporte"};
  tela.NFSeNacional = {true, "", "PROT-1", "V1", ""};
  NFSeNacionalConfirmada pagina;  // what the page holds
  int conferencias = 0;
  SlotsVenda& s = Slots();
  s.NFSeNacionalConfirmadaPagina = [&] { return pagina; };
  s.ConferirLancamentoNacional = [&] { ++conferencias; };
  auto concluir = [&] {
    ContextoVenda ctx = Contexto(tela);
    AcoesConclusao a = Acoes(ctx);
    a.nfse_padrao_nacional = [] { return true; };
    LigaPaginaNFSeNacional(a, s);
    ConcluirVendaCom(ctx, VendaAtual, a);
  };
  EXPECT_THROW(concluir(), EAbort);
  ASSERT_FALSE(mensagens_.empty());
  EXPECT_EQ(mensagens_.back(), "Confirme a NFS-e autorizada através da opção Consultar antes de concluir.");
  EXPECT_EQ(Conta("Vendas"), 0);

  // A note confirmed without a verification code stores none (not the page's box).
  pagina = NFSeNacionalConfirmada{"<NFSe/>", chave, "60", "", "", 13};
  mensagens_.clear();
  concluir();
  EXPECT_TRUE(mensagens_.empty()) << mensagens_.front();
  EXPECT_EQ(conferencias, 1);
  EXPECT_EQ(Conta("Vendas", "NumeroNFSe = 60 AND Situacao = 'NFSE'"), 1);
  // The note's own key, DPS number and XML are stored, whatever the screen showed.
  EXPECT_EQ(Conta("VendasNFSe", "ChaveAcessoNacional = '" + chave + "' AND NumeroDPSNacional = 13 AND "
                                "CAST(XML AS VARCHAR(100)) = '<NFSe/>' AND CodVerificacaoNacional IS NULL"),
            1);
  EXPECT_FALSE(std::filesystem::exists(pendencia));
  s.NFSeNacionalConfirmadaPagina = nullptr;
  s.ConferirLancamentoNacional = nullptr;
}

TEST(PendenciaDPS, AnOversizedRecordIsRefusedUnread) {
  db::testing::TempFolder pasta{"quinvo-pendencia"};
  const std::string arquivo = (pasta.Path() / "DPS-pendente.json").string();
  {
    std::ofstream f(arquivo);
    f << R"({"Cliente": "10", "Venda": 7, "XMLDPS": ")" << std::string(kTamanhoMaximoPendencia, 'x') << R"("})";
  }
  try {
    LerPendenciaDPS(arquivo);
    ADD_FAILURE() << "an oversized record was read";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("excede o tamanho permitido"), std::string::npos);
  }
  std::ofstream(arquivo) << R"({"Cliente": "10", "Venda": 7, "XMLDPS": "<DPS/>"})";
  const PendenciaDPS p = LerPendenciaDPS(arquivo);
  EXPECT_EQ(p.Cliente, 10);
  EXPECT_EQ(p.Venda, 7);
  EXPECT_NO_THROW(ConferirLancamentoNacional(arquivo, 10, 7));
  EXPECT_THROW(ConferirLancamentoNacional(arquivo, 10, 8), Exception);
  std::ofstream(arquivo) << "[1, 2]";
  EXPECT_THROW(LerPendenciaDPS(arquivo), Exception);
}

}  // namespace
}  // namespace quinvo::vendas
