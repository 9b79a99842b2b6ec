// The single slip (its numbers, files and ledger entry) and the slip
// e-mails to the payer's billing contacts, sent to the loopback SMTP double.
#include <gtest/gtest.h>

#include "dfe/component/dizirare_smtp.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/receivable_search.h"
#include "finance/billing/data/single_slip.h"
#include "finance/billing/data/slip_mail.h"
#include "finance/billing/tests/billing_fixture.h"
#include "platform/db/query.h"
#include "platform/net/testing/mail_servers.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "support/mail_accounts.h"
#include "core/forms/overlay.h"
#include "prints/boleto/slip_template.h"

namespace quinvo::billing {
namespace {

using testing::Ler;
using testing::Saida;
namespace fs = std::filesystem;

class AvulsoTest : public testing::CobrancaTest {
 protected:
  void SetUp() override {
    CobrancaTest::SetUp();
    const fs::path modelo = paths::Resolve("C:\\Quinvo\\Boleto.fr3");
    prints::boleto::LaySlipTemplate(modelo.parent_path());
    fc.FastReportFile = modelo.string();
    boleto.SetFiscBoletoFC(&fc);
    rd.Saida = [](const report::TRDprint&) {};
  }
  PedidoAvulso Pedido() { return PedidoAvulsoCNAB(); }
  boleto::TFiscBoleto boleto;
  prints::boleto::TFiscBoletoFCFR fc;
  report::TRDprint rd;
};

TEST_F(AvulsoTest, RegisteredSlipRestartsTheRangeAndBooksAFreeEntry) {
  fs::remove_all(Saida("remessa") / "66666");
  const int id = Conta("66666", "Não", 4, "240", "756", "999", "1000");
  Cliente(1, "CLIENTE UM");
  PedidoAvulso p = Pedido();
  p.Lancamento.Livre = true;
  p.Lancamento.PorBanco = true;
  p.Lancamento.NumBanco = 1;
  p.Lancamento.Banco = "BANCO DO BRASIL";  // the free entry wins
  const auto r = GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), id), p, boleto, &fc, rd);
  EXPECT_EQ(r.NossoNumero, "0000001");
  EXPECT_EQ(fs::path(r.ArquivoRemessa).filename(), "BLAV5.txt");
  EXPECT_EQ(fs::path(r.PDF).filename(), "BLAV5.pdf");
  EXPECT_TRUE(fs::exists(r.PDF));
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "2");
  EXPECT_EQ(Value("SELECT NumRemessa FROM ConfigBoletos"), "5");
  EXPECT_EQ(Count("ContaCorrente", "NumBanco = 121128 AND Banco = 'LANCAMENTO LIVRE' AND Codigo = 'BOLETO AVULSO' AND "
                                   "Credito = 80 AND NumDocumento = 'AV-77' AND Pago = 'N'"),
            1);
  EXPECT_EQ(Count("CtrlFaturamento"), 0);
  EXPECT_NE(Ler(r.Listagem).find("N° Remessa: 5"), std::string::npos);
  EXPECT_EQ(fs::path(r.Listagem).filename(), "5_756_14032025_0930.txt");
}

TEST_F(AvulsoTest, AUsedUpRangeOrAZeroAmountIsRefused) {
  const int id = Conta("66666", "Não", 4, "240", "756", "1000", "1000");
  Cliente(1, "CLIENTE UM");
  try {
    GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), id), Pedido(), boleto, &fc, rd);
    ADD_FAILURE();
  } catch (const AvisoCobranca& a) {
    EXPECT_EQ(std::string(a.what()), "Não existe \"nosso número\" suficiente para gerar todos os boletos selecionados!");
  }
  EXPECT_EQ(Value("SELECT NossoNumeroProximo FROM ConfigBoletos"), "1");  // the next attempt issues 1
  PedidoAvulso zero = Pedido();
  zero.Valor = 0;
  EXPECT_THROW(GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), id), zero, boleto, &fc, rd), AvisoCobranca);
  EXPECT_EQ(Count("ContaCorrente"), 0);
}

class EmailTest : public AvulsoTest {
 protected:
  void SetUp() override {
    AvulsoTest::SetUp();
    // Each test's messages in a folder of its own (the tests run as separate
    // processes at once).
    const std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    pasta_mail = Saida("mail-" + nome);
    fs::remove_all(pasta_mail);
    net::testing::SmtpTestOptions o;
    o.mode = "plain";
    o.require_tls = false;
    o.out = pasta_mail;
    smtp = std::make_unique<net::testing::SmtpTestServer>(o);
    registries::sql::Insert(Conn(), "CadEmail",
                            {{"Email", "cobranca@empresa.com.br"},
                             {"SMTP", "127.0.0.1"},
                             {"PortaSMTP", std::to_string(smtp->port())},
                             {"Autenticacao", "None"},
                             {"Usuario", "cobranca"},
                             {"Senha", support::GuardaSenha("segredo")}});
    contas.SetConnection(&Conn());
    contas.SQL.Add("SELECT * FROM CadEmail");
    contas.Open();
  }
  // A server that requires STARTTLS and the account's login; the account
  // points at it.
  std::unique_ptr<net::testing::SmtpTestServer> ServidorSeguro(const std::string& sub) {
    net::testing::SmtpTestOptions o;
    o.out = pasta_mail / sub;
    o.user = "cobranca";
    o.password = "segredo";
    auto seguro = std::make_unique<net::testing::SmtpTestServer>(o);
    Exec("UPDATE CadEmail SET PortaSMTP = '" + std::to_string(seguro->port()) + "'");
    contas.Close();
    contas.Open();
    mail.CAPem = net::testing::SmtpTestServer::CaPem();
    return seguro;
  }
  // The batch's search of "Não Emitidos" NF-e 1000 to 1999 and its issue
  // request with a sender account chosen.
  static BuscaRecebiveis BuscaLote() {
    BuscaRecebiveis b;
    b.CodEmpresa = 1;
    b.DoNumero = "1000";
    b.AteNumero = "1999";
    b.Cobranca = "B";
    return b;
  }
  static PedidoEmissaoLote PedidoLote() {
    PedidoEmissaoLote p;
    p.CodEmpresa = 1;
    p.NumBancoCaixa = "756";
    p.CamposEmpresa = Empresa();
    p.Hoje = Date{2025, 3, 14};
    p.Agora = EncodeDateTime(2025, 3, 14, 9, 30, 0);
    p.ComEmail = true;
    return p;
  }
  fs::path pasta_mail;
  std::unique_ptr<net::testing::SmtpTestServer> smtp;
  db::Query contas;
  dfe::TDIZiRareSMTP mail;
};

TEST_F(EmailTest, OneMessagePerSaleWithEveryPdfToTheBillingContacts) {
  fs::remove_all(Saida("remessa") / "12121");
  const int id = Conta("12121", "Não", 10);
  Cliente(1, "CLIENTE UM");
  Cliente(2, "CLIENTE DOIS");
  Venda(1, 1001, 1, {100.0, 50.0});
  Venda(2, 1002, 2, {30.0});
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'financeiro@cliente.com.br', 'S')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (2, 'outro@cliente.com.br', 'N')");
  const auto conta = ContaPorId(Conn(), id);
  const BuscaRecebiveis b = BuscaLote();
  PedidoEmissaoLote p = PedidoLote();
  const auto r = GerarBoletoLote(Conn(), *conta, BuscarBoletos(Conn(), b), boleto, &fc, rd, p);
  // The window repaints before each sale's mail.
  int repinturas = 0;
  EXPECT_EQ(EnviarBoletosLote(Conn(), r.VendasEmail, *conta, contas, "", mail, Empresa(), [&] { ++repinturas; }), 1);
  EXPECT_EQ(repinturas, 2);
  const auto msgs = smtp->Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const std::string eml = Ler(pasta_mail / "1.eml");
  EXPECT_NE(eml.find("financeiro@cliente.com.br"), std::string::npos);
  EXPECT_NE(eml.find("11_1001.pdf"), std::string::npos);
  EXPECT_NE(eml.find("12_1001.pdf"), std::string::npos);
  EXPECT_EQ(eml.find("AUTH"), std::string::npos);
  EXPECT_NE(msgs[0].dump().find("Fatura n"), std::string::npos) << msgs[0].dump();
}

// The batch mails each sale's slips before its listing is written and
// shown; a failed mail still writes the listing and then reports the failure,
// the slips and marks staying made.
TEST_F(EmailTest, TheBatchIsMailedBeforeItsListingAndAFailedMailStillWritesIt) {
  fs::remove_all(Saida("remessa") / "13131");
  const int id = Conta("13131", "Não", 10);
  Cliente(1, "CLIENTE UM");
  Venda(1, 1001, 1, {100.0});
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'financeiro@cliente.com.br', 'S')");
  const BuscaRecebiveis b = BuscaLote();
  PedidoEmissaoLote p = PedidoLote();
  p.ContaEmail = &contas;
  p.Mail = &mail;
  size_t enviadas_na_listagem = 99;
  rd.Saida = [&](const report::TRDprint&) { enviadas_na_listagem = smtp->Messages().size(); };
  const auto r = GerarBoletoLote(Conn(), *ContaPorId(Conn(), id), BuscarBoletos(Conn(), b), boleto, &fc, rd, p);
  EXPECT_EQ(enviadas_na_listagem, 1u);
  EXPECT_EQ(smtp->Messages().size(), 1u);
  EXPECT_TRUE(fs::exists(r.Listagem));
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);

  // A server that refuses the plain link: the listing is written and shown,
  // then the failure is raised with the message the user sees.
  Exec("UPDATE CtrlFaturamento SET Cobranca = 'B'");
  auto seguro = ServidorSeguro("recusa");
  bool mostrada = false;
  rd.Saida = [&](const report::TRDprint&) { mostrada = true; };
  const fs::path pasta_listagem = fs::path(r.Listagem).parent_path();
  fs::remove_all(pasta_listagem);
  try {
    GerarBoletoLote(Conn(), *ContaPorId(Conn(), id), BuscarBoletos(Conn(), b), boleto, &fc, rd, p);
    ADD_FAILURE() << "the failed mail was not reported";
  } catch (const FalhaEmailLote& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Não foi possível enviar o boleto por e-mail!\r\r", 0), 0u) << e.what();
  }
  EXPECT_TRUE(mostrada);
  EXPECT_TRUE(seguro->Messages().empty());
  EXPECT_TRUE(fs::exists(pasta_listagem) && !fs::is_empty(pasta_listagem));
  EXPECT_EQ(Value("SELECT Cobranca FROM CtrlFaturamento"), "BE");
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
}

TEST_F(EmailTest, SingleSlipMailLogsInOverStartTlsAndAFailureStopsNothing) {
  // An account of its own: another test empties the folder of 13131 while
  // this one may be mailing the slip written there.
  const int id = Conta("13132", "Não", 0);
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'a@cliente.com.br', 'S')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, '  ', 'S')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'b@cliente.com.br', 'S')");
  const auto conta = ContaPorId(Conn(), id);
  const auto r = GerarBoletoAvulso(Conn(), *conta, Pedido(), boleto, &fc, rd);
  // The single slip asks for STARTTLS: a plain server refuses it, and the
  // failure is answered to the caller (which shows nothing).
  EXPECT_NE(EnviarBoletoAvulso(Conn(), *LerPagador(Conn(), 1), "AV-77", r.PDF, *conta, contas, mail, Empresa()), "");
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);  // the wait window is freed on failure too
  // The account's security is "None", yet STARTTLS is forced and the
  // account's login goes over it: a server that requires the login accepts.
  auto servidor = ServidorSeguro("starttls");
  auto& seguro = *servidor;
  EXPECT_EQ(EnviarBoletoAvulso(Conn(), *LerPagador(Conn(), 1), "AV-77", r.PDF, *conta, contas, mail, Empresa()), "");
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  const auto msgs = seguro.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  const auto& m = msgs[0];
  EXPECT_TRUE(m["tls"].get<bool>()) << m.dump();
  EXPECT_EQ(m["auth"].back()["login"], "cobranca") << m.dump();
  // Two non-blank contacts: both recipients, the account's own address as a copy.
  const std::string rcpt = m["rcpt_tos"].dump();
  EXPECT_NE(rcpt.find("a@cliente.com.br"), std::string::npos) << rcpt;
  EXPECT_NE(rcpt.find("b@cliente.com.br"), std::string::npos) << rcpt;
  EXPECT_NE(rcpt.find("cobranca@empresa.com.br"), std::string::npos) << rcpt;
  EXPECT_NE(m["headers"]["Subject"].get<std::string>().find("AV-77"), std::string::npos) << m.dump();
  // A wrong password is refused by that server, and the failure is answered.
  Exec("UPDATE CadEmail SET Senha = '" + support::GuardaSenha("outra") + "'");
  contas.Close();
  contas.Open();
  EXPECT_NE(EnviarBoletoAvulso(Conn(), *LerPagador(Conn(), 1), "AV-77", r.PDF, *conta, contas, mail, Empresa()), "");
  EXPECT_EQ(seguro.Messages().size(), 1u);
  EXPECT_NE(EnviarBoletoAvulso(Conn(), *LerPagador(Conn(), 1), "AV-77", "/nao/existe.pdf", *conta, contas, mail, Empresa()),
            "");
  const auto corpo = CorpoEmailBoleto(*LerPagador(Conn(), 1), "AV-77", "EMPRESA", Empresa(), true);
  EXPECT_EQ(corpo.front(), "CLIENTE UM - CNPJ 123.456.789-09");  // " - CNPJ " before a CPF too
  EXPECT_EQ(corpo.back(), "1133334444");
}

// The registered slip goes to the payer before its listing is shown; a mail
// that fails stops neither the ledger entry nor the listing.
TEST_F(EmailTest, TheSingleSlipIsMailedBeforeItsListingAndAFailedMailStopsNothing) {
  const int id = Conta("14141", "Não", 0);
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Email, EnviarBL) VALUES (1, 'a@cliente.com.br', 'S')");
  auto servidor = ServidorSeguro("antes-da-listagem");
  auto& seguro = *servidor;
  size_t enviadas_na_listagem = 99;
  rd.Saida = [&](const report::TRDprint&) { enviadas_na_listagem = seguro.Messages().size(); };
  PedidoAvulso p = Pedido();
  p.ContaEmail = &contas;
  p.Mail = &mail;
  p.Lancamento.Livre = true;
  const auto r = GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), id), p, boleto, &fc, rd);
  EXPECT_EQ(enviadas_na_listagem, 1u);
  ASSERT_EQ(seguro.Messages().size(), 1u);
  EXPECT_NE(seguro.Messages()[0]["headers"]["Subject"].get<std::string>().find("AV-77"), std::string::npos);
  // The plain server refuses the STARTTLS the single slip asks for: no mail,
  // the slip is issued all the same.
  Exec("UPDATE CadEmail SET PortaSMTP = '" + std::to_string(smtp->port()) + "'");
  contas.Close();
  contas.Open();
  enviadas_na_listagem = 99;
  const auto s = GerarBoletoAvulso(Conn(), *ContaPorId(Conn(), id), p, boleto, &fc, rd);
  EXPECT_EQ(enviadas_na_listagem, 1u);  // the listing shown, with no new mail
  EXPECT_TRUE(fs::exists(s.Listagem));
  EXPECT_EQ(Count("ContaCorrente", "Codigo = 'BOLETO AVULSO'"), 2);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_NE(r.NossoNumero, s.NossoNumero);
}

}  // namespace
}  // namespace quinvo::billing
