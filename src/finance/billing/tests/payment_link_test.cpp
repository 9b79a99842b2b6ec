// Payment links: the request to the gateway, the recording of the link,
// the refusals, and the WhatsApp numbers and message.
#include <gtest/gtest.h>

#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sale_payment_link.h"
#include "finance/billing/forms/payment_link_slot.h"
#include "finance/billing/payment_link.h"
#include "finance/billing/tests/billing_fixture.h"
#include "finance/billing/tests/billing_mock.h"
#include "core/forms/overlay.h"
#include "core/settings/installation_settings.h"
#include "core/tabledata/table_modules.h"
#include "platform/db/query.h"
#include "platform/os/atomic_file.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/posting/forms/document_options_forms.h"

namespace quinvo::billing {
namespace {

using nlohmann::json;
using testing::Saida;

TEST(PaymentLink, AmountsNumbersAndMessage) {
  EXPECT_EQ(Centavos(10.00), 1000);
  EXPECT_EQ(Centavos(10.999), 1099);  // cut, not rounded, to the centavo
  EXPECT_EQ(Centavos(0.29), 29);      // 0.29 * 100 is 28.999... in binary: still 29
  EXPECT_EQ(Centavos(0.005), 0);
  EXPECT_EQ(TBootCompWhatsApp::NormalizarNumero("(11) 98765-4321"), "5511987654321");
  EXPECT_EQ(TBootCompWhatsApp::NormalizarNumero("5511987654321"), "5511987654321");
  EXPECT_EQ(TBootCompWhatsApp::NormalizarNumero("98765-4321"), "987654321");
  const auto m = MensagemLink("JOSÉ", "PD", 123, "https://l/1");
  EXPECT_EQ(m[0], "Prezado cliente JOSÉ,");
  EXPECT_EQ(m[2], "Segue o link para pagamento referente ao Pedido Nº 123");
  EXPECT_EQ(MensagemLink("A", "NF", 1, "u").size(), m.size() - 1);  // no order or quote line
  EXPECT_THROW(LerRespostaLink(R"({"id": "x"})"), std::exception);
  EXPECT_THROW(LerRespostaLink(std::string(70000, ' ')), std::exception);
}

TEST(PaymentLink, RequestBodyInTheGatewaysOrder) {
  // The environment picks the row's address; its "/paymentlinks" ending goes.
  const TConfigPagarme row{"https://api/core/v5/paymentlinks", "https://prod/core/v5/paymentlinks/"};
  TPagarMeIntegration p("chave", TPagarMeEnvironment::peTest, row);
  EXPECT_EQ(p.BaseUrl(), "https://api/core/v5/");
  EXPECT_EQ(TPagarMeIntegration("chave", TPagarMeEnvironment::peProduction, row).BaseUrl(),
            "https://prod/core/v5/paymentlinks/");
  const json j = json::parse(p.CorpoLink("PD Numero: 123", 10.00, 123, EncodeDateTime(2025, 3, 14, 9, 30, 0)));
  EXPECT_EQ(j["payment_settings"]["pix_settings"]["expires_in"], 1440);
  EXPECT_EQ(j["payment_settings"]["credit_card_settings"]["installments"][0]["total"], 1000);
  EXPECT_EQ(j["cart_settings"]["items"][0]["name"], "123");
  EXPECT_EQ(j["expires_at"], InstanteUTC(EncodeDateTime(2025, 3, 15, 9, 30, 0)));
  EXPECT_EQ(j["expires_at"].get<std::string>().size(), 24u);
  EXPECT_EQ(p.Cabecalhos()[1], "Authorization: Basic Y2hhdmU6");  // base64("chave:")
  // The pairs go out in the gateway's order, not sorted.
  const std::string texto = p.CorpoLink("Orçamento", 1, 1, EncodeDateTime(2025, 3, 14, 9, 30, 0));
  size_t antes = 0;
  for (const char* chave : {"\"is_building\"", "\"type\"", "\"expires_at\"", "\"payment_settings\"", "\"cart_settings\""}) {
    const size_t em = texto.find(chave);
    ASSERT_NE(em, std::string::npos) << chave;
    EXPECT_GT(em, antes) << chave;
    antes = em;
  }
  EXPECT_NE(texto.find("Or\\u00e7amento"), std::string::npos) << texto;  // non-ASCII as \u escapes
}

class LinkTest : public testing::CobrancaTest {
 protected:
  void Gateway() {
    registries::sql::Insert(Conn(), "ConfigPagarme",
                            {{"CodEmpresa", 1},
                             {"URLHomolog", mock.Url("/core/v5/paymentlinks")},
                             {"APIKeyHomolog", "sk_test_123"},
                             {"AmbienteAtivo", 0}});
  }
  VendaLink Venda() { return {77, 1, "JOSÉ DA SILVA", "PD", 10.999}; }
  testing::MockCobranca mock{Saida("paymentlink-mock")};
};

TEST_F(LinkTest, CreatesTheLinkAndRecordsIt) {
  Gateway();
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_1"}, {"url", "https://pay/pl_1"}}}}}});
  const LinkGerado l = GerarLinkVenda(Conn(), 1, Venda());
  EXPECT_EQ(l.url, "https://pay/pl_1");
  EXPECT_EQ(Count("VendasURLPagto", "NumeroVenda = 77 AND IDURL = 'pl_1' AND Enviado = 'N' AND Pago = 'N'"), 1);
  const auto pedidos = mock.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic c2tfdGVzdF8xMjM6");
  const json corpo = json::parse(pedidos[0]["body"].get<std::string>());
  EXPECT_EQ(corpo["cart_settings"]["items"][0]["amount"], 1099);
  EXPECT_EQ(corpo["cart_settings"]["items"][0]["description"], "PD Numero: 77");
  const auto pasta = Saida("paymentlink");
  os::WriteFileAtomic(pasta / "request.json", corpo.dump(2));
  os::WriteFileAtomic(pasta / "headers.json", pedidos[0]["headers"].dump(2));
}

// The production environment: the link is made at the row's production
// address with the production key.
TEST_F(LinkTest, ProductionMakesTheLinkAtTheProductionAddress) {
  registries::sql::Insert(Conn(), "ConfigPagarme",
                          {{"CodEmpresa", 1},
                           {"URLHomolog", mock.Url("/teste/paymentlinks")},
                           {"APIKeyHomolog", "sk_test_123"},
                           {"URLProd", mock.Url("/prod/paymentlinks")},
                           {"APIKeyProd", "sk_live_9"},
                           {"AmbienteAtivo", 1}});
  mock.Cenario({{"POST /prod/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_9"}, {"url", "https://pay/pl_9"}}}}}});
  EXPECT_EQ(GerarLinkVenda(Conn(), 1, Venda()).url, "https://pay/pl_9");
  const auto pedidos = mock.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["path"], "/prod/paymentlinks");
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic c2tfbGl2ZV85Og==");
}

TEST_F(LinkTest, AnAnswerWithoutUrlOrAnErrorRecordsNothing) {
  Gateway();
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_1"}}}}}});
  EXPECT_THROW(GerarLinkVenda(Conn(), 1, Venda()), std::exception);
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 401}, {"body", "negado"}}}});
  try {
    GerarLinkVenda(Conn(), 1, Venda());
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Erro ao criar link: negado (Status Code: 401)");
  }
  EXPECT_EQ(Count("VendasURLPagto"), 0);
  Exec("DELETE FROM ConfigPagarme");
  EXPECT_THROW(GerarLinkVenda(Conn(), 1, Venda()), AvisoCobranca);
}

// A link address longer than the record's column is the database's refusal:
// nothing recorded, never a cut address stored while the whole one is sent.
TEST_F(LinkTest, ALinkTooLongForTheRecordIsRefusedAndNothingRecorded) {
  Gateway();
  const std::string longa = "https://pay/" + std::string(600, 'x');
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_2"}, {"url", longa}}}}}});
  EXPECT_THROW(GerarLinkVenda(Conn(), 1, Venda()), std::exception);
  EXPECT_EQ(Count("VendasURLPagto"), 0);
}

// The payment status is asked at the gateway's production API address (the
// installation's setting), not at the environment's address of the links.
TEST_F(LinkTest, ThePaymentStatusIsAskedAtTheGatewaysApiAddress) {
  core::GravaConfiguracao("PagarMeURLAPI", mock.Url());
  mock.Cenario({{"GET /core/v5/charges/ch_1", {{"status", 200}, {"body", {{"transactions", json::array({{{"status", "PAID"}}})}}}}},
                {"GET /core/v5/charges/ch_2", {{"status", 200}, {"body", {{"transactions", json::array({{{"status", "pending"}}})}}}}},
                {"GET /core/v5/charges/ch_3", {{"status", 404}, {"body", "nao encontrado"}}},
                {"GET /core/v5/charges/ch_4", {{"status", 200}, {"body", "<html>manutencao</html>"}}},
                {"GET /core/v5/charges/ch_5", {{"status", 200}, {"body", json::array({1})}}}});
  TPagarMeIntegration p("sk_test_123", TPagarMeEnvironment::peTest, {"http://127.0.0.1:1/core/v5/paymentlinks", ""});
  EXPECT_TRUE(p.CheckPaymentStatus("ch_1"));
  EXPECT_FALSE(p.CheckPaymentStatus("ch_2"));
  try {
    p.CheckPaymentStatus("ch_3");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Falha ao consultar status do pagamento: Erro ao verificar transações: nao encontrado (Status Code: 404)");
  }
  // An answer that is no JSON object is a failure, never a "not paid".
  for (const char* id : {"ch_4", "ch_5"}) {
    try {
      p.CheckPaymentStatus(id);
      ADD_FAILURE() << id;
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Falha ao consultar status do pagamento: ", 0), 0u) << e.what();
    }
  }
  const auto pedidos = mock.Pedidos();
  ASSERT_EQ(pedidos.size(), 5u);
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic c2tfdGVzdF8xMjM6");
  core::GravaConfiguracao("PagarMeURLAPI", "");
}

TEST_F(LinkTest, WhatsAppSendsTheNormalisedNumber) {
  mock.Cenario({{"POST /sendmsg/", {{"status", 200}, {"body", "ok"}}}});
  TBootCompWhatsApp bot("ABCDE-12345-67890-11111", mock.Url());
  std::string retorno;
  EXPECT_TRUE(bot.EnviarMensagemTexto("(11) 98765-4321", "Olá", retorno));
  EXPECT_EQ(retorno, "ok");
  const json corpo = json::parse(mock.Pedidos().at(0)["body"].get<std::string>());
  EXPECT_EQ(corpo["numero"], "5511987654321");
  EXPECT_EQ(corpo["type"], "0");
  TBootCompWhatsApp morto("T", "http://127.0.0.1:1");
  EXPECT_FALSE(morto.EnviarMensagemTexto("1", "x", retorno));
  EXPECT_EQ(retorno.rfind("Erro: ", 0), 0u);
}

}  // namespace
}  // namespace quinvo::billing

namespace quinvo::billing {
namespace {

// The sales slot run on sale `numero` (the sales query standing on it): the
// send form it filled, or null when the slot did not keep it.
vendas::TVendasEnviarLinkPagtoForm1* LinkDaVenda(int numero) {
  db::Query* vendas = MD_Tb_Vend->ZQyVendas;
  vendas->Close();
  vendas->SQL.Clear();
  vendas->SQL.Add("SELECT * FROM Vendas WHERE NumeroVenda = " + std::to_string(numero));
  vendas->Open();
  auto* f = new vendas::TVendasEnviarLinkPagtoForm1(nullptr);
  InstalaLinkPagamento();
  if (!vendas::Chama(vendas::Slots().GerarLinkPagamentoVenda) || vendas::VendasEnviarLinkPagtoForm1 != f) return nullptr;
  return f;
}

// The sales slot: the link of the sale the sales query stands on, sent from
// the send form by WhatsApp.
TEST_F(LinkTest, TheSlotFillsTheSendFormAndWhatsAppSendsTheMessage) {
  Gateway();
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, Situacao, TotalGeral) VALUES (88, 1, 1, 'JOSÉ', 'OS', 10)");
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_9"}, {"url", "https://pay/pl_9"}}}}},
                {"POST /sendmsg/", {{"status", 200}, {"body", "enviado"}}}});
  setenv("QUINVO_CFG_URLBOTWHATSAPP", mock.Url().c_str(), 1);
  setenv("QUINVO_CFG_TOKENBOTWHATSAPP", "ABCDE-12345-67890-11111", 1);
  ui::testing::ScriptedDialogs d;
  auto* f = LinkDaVenda(88);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Edit1->Text(), "https://pay/pl_9");
  EXPECT_EQ(f->Mensagem[2], "Segue o link para pagamento referente ao Orçamento Nº 88");
  // The wait window stays up until the send form has shown with its lists.
  EXPECT_TRUE(d.Shown("Aguarde, realizando o processamento..."));
  EXPECT_NE(core::MensagemEsperaForm1, nullptr);
  f->Show();
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  // A sender the validator refuses is questioned on leaving "De": OK goes
  // back to it, Cancel on to "Para"; a valid one is not.
  EXPECT_TRUE(ui::testing::Click(f->BitBtn1));
  for (const auto& [de, resposta, volta] : {std::tuple{"sem-arroba", ui::IDOK, true}, {"sem-arroba", ui::IDCANCEL, false}}) {
    d.ClearLog();
    f->ComboBox1->SetFocus();
    f->ComboBox1->SetText(de);
    d.Question("E-mail Inválido").Answer(resposta);
    f->ComboBox3->SetFocus();
    ui::Application->ProcessMessages();
    EXPECT_EQ(d.Texts().size(), 1u);
    EXPECT_EQ(f->ComboBox1->Focused(), volta);
    EXPECT_EQ(f->ComboBox2->Focused(), !volta);
  }
  d.ClearLog();
  f->ComboBox1->SetFocus();
  f->ComboBox1->SetText("vendas@empresa.com.br");
  f->ComboBox3->SetFocus();
  EXPECT_TRUE(d.Log().empty());
  EXPECT_TRUE(ui::testing::Click(f->BitBtn2));
  EXPECT_TRUE(f->SpeedButton2->Enabled());
  // Grown to show the page, it is centred again.
  EXPECT_EQ(f->Top(), ui::Screen->WorkAreaTop() + (ui::Screen->WorkAreaHeight() - f->Height()) / 2 - 14);
  ui::testing::Type(f->MaskEdit1, "11987654321");
  EXPECT_TRUE(ui::testing::Click(f->SpeedButton2));
  const auto pedidos = mock.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  const std::string enviado = pedidos[1]["body"].get<std::string>();
  const json corpo = json::parse(enviado);
  EXPECT_EQ(corpo["numero"], "5511987654321");
  EXPECT_NE(corpo["text"].get<std::string>().find("https://pay/pl_9"), std::string::npos);
  // The message's line breaks and accented letters go out as \u escapes.
  EXPECT_NE(enviado.find("\\u000d\\u000a"), std::string::npos) << enviado;
  EXPECT_NE(enviado.find("Or\\u00e7amento"), std::string::npos) << enviado;
  EXPECT_EQ(enviado.find("\\r"), std::string::npos) << enviado;
  EXPECT_EQ(enviado.find("\\n"), std::string::npos) << enviado;
  unsetenv("QUINVO_CFG_URLBOTWHATSAPP");
  unsetenv("QUINVO_CFG_TOKENBOTWHATSAPP");
  delete vendas::VendasEnviarLinkPagtoForm1;
}

// Without the company's gateway row its message shows with no wait window;
// a refused link closes the wait window; either way the send form is freed.
TEST_F(LinkTest, TheSlotsFailuresFreeTheSendForm) {
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, Situacao, TotalGeral) VALUES (89, 1, 1, 'JOSÉ', 'PD', 10)");
  db::Query* vendas = MD_Tb_Vend->ZQyVendas;
  vendas->Close();
  vendas->SQL.Clear();
  vendas->SQL.Add("SELECT * FROM Vendas WHERE NumeroVenda = 89");
  vendas->Open();
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 401}, {"body", "negado"}}}});
  InstalaLinkPagamento();
  struct Caso {
    bool gateway;
    const char* mensagem;
    bool espera;
  };
  for (const Caso& c : {Caso{false, "É necessário configurar a conta do Pagar.me nas customizações!", false},
                        Caso{true, "Falha ao gerar o link de pagamento:\r\rErro ao criar link: negado (Status Code: 401)", true}}) {
    if (c.gateway) Gateway();
    ui::testing::ScriptedDialogs d;
    new vendas::TVendasEnviarLinkPagtoForm1(nullptr);
    vendas::Chama(vendas::Slots().GerarLinkPagamentoVenda);
    EXPECT_TRUE(d.Shown(c.mensagem)) << d.LastText();
    EXPECT_EQ(d.Shown("Aguarde, realizando o processamento..."), c.espera) << c.mensagem;
    EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
    EXPECT_EQ(vendas::VendasEnviarLinkPagtoForm1, nullptr);
  }
  EXPECT_EQ(Count("VendasURLPagto"), 0);
}

// The send form's address lists: the sender preset only for a single
// account, the recipient only from the client's first contact row, a typed
// address listed once.
TEST_F(LinkTest, TheSendFormsAddressListsFollowTheAccountsAndTheFirstContact) {
  Gateway();
  Cliente(1, "CLIENTE UM");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroCli, Nome, Situacao, TotalGeral) VALUES (90, 1, 1, 'JOSÉ', 'OS', 10)");
  Exec("INSERT INTO CadEmail (Email) VALUES ('vendas@empresa.com.br')");
  Exec("INSERT INTO CadEmail (Email) VALUES ('vendas@empresa.com.br')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato, Email) VALUES (1, 'ANA', '')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato, Email) VALUES (1, 'RUI', 'rui@cliente.com.br')");
  Exec("INSERT INTO CadEmailDig (Email) VALUES ('outro@x.com.br')");
  Exec("INSERT INTO CadEmailDig (Email) VALUES ('outro@x.com.br')");
  mock.Cenario({{"POST /core/v5/paymentlinks", {{"status", 201}, {"body", {{"id", "pl_7"}, {"url", "https://pay/pl_7"}}}}}});
  ui::testing::ScriptedDialogs d;
  auto* f = LinkDaVenda(90);
  ASSERT_NE(f, nullptr);
  f->Show();
  EXPECT_EQ(f->ComboBox1->Items().Count(), 1);
  EXPECT_EQ(f->ComboBox1->Text(), "");  // two accounts: no sender preset
  EXPECT_EQ(f->ComboBox2->Text(), "");  // the first contact row has no e-mail
  std::vector<std::string> para;
  for (int i = 0; i < f->ComboBox2->Items().Count(); ++i) para.push_back(f->ComboBox2->Items()[i]);
  EXPECT_EQ(para, (std::vector<std::string>{"rui@cliente.com.br", std::string(66, '-'), "outro@x.com.br"}));
  delete vendas::VendasEnviarLinkPagtoForm1;
}

}  // namespace
}  // namespace quinvo::billing
