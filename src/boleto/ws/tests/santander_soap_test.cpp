// Santander's SOAP ticket and registration against the bank double, through
// the component as billing sends them, with the log in its folder.
#include <gtest/gtest.h>

#include "boleto/core/boleto.h"
#include "boleto/ws/santander_soap.h"
#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::kSegredo;

// The ticket the bank issues: a credential of one registration.
const std::string kTicket = std::string("TCK/") + kSegredo + "=";

class SantanderSoapTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("santander-soap"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobSantander, {"santander.cobranca", "santander.ticket"});
    b_.Cedente.CedenteWS.ClientID = "EST01";
    // What the component checks of the beneficiary before sending.
    b_.Cedente.Nome = "EMPRESA MODELO";
    b_.Cedente.Agencia = "3069";
    b_.Cedente.AgenciaDigito = "1";
    b_.Cedente.Conta = "12345";
    b_.Cedente.ContaDigito = "6";
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "123";
    t.Parcela = 2;
    t.DataDocumento = testing::Dia(2026, 1, 5);
    Rotas({{"POST /dl-ticket-services/TicketEndpointService",
            {{"status", 200},
             {"type", "text/xml"},
             {"body", "<soapenv:Body><ns2:TicketResponse><retCode>0</retCode><ticket>" + kTicket +
                          "</ticket></ns2:TicketResponse></soapenv:Body>"}}},
           {"POST /ymbsrv/CobrancaV3EndpointService",
            {{"status", 200},
             {"type", "text/xml"},
             {"body", "<soapenv:Body><ns2:registraTituloResponse><return><nsu>TST1232</nsu><NSU>TST1232</NSU>"
                      "<nossoNumero>15</nossoNumero><linDig>0339</linDig><cdBarra>0339X</cdBarra></return>"
                      "</ns2:registraTituloResponse></soapenv:Body>"}}}});
  }
};

TEST_F(SantanderSoapTest, TheTicketThenTheRegistrationThatCarriesIt) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpTicket;
  EXPECT_TRUE(b_.Enviar());
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  const std::string ticket = t.RetornoWeb().DadosRet.ControleNegocial.Retorno;
  EXPECT_EQ(ticket, kTicket);
  EXPECT_EQ(t.RetornoWeb().CodRetorno, "0");
  EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.NossoNum, "");
  ASSERT_EQ(Novos().size(), 1u);
  EXPECT_EQ(Pedido(0)["path"], "/dl-ticket-services/TicketEndpointService");
  EXPECT_EQ(Pedido(0)["headers"]["SOAPAction"], "\"GERA_TICKET\"");

  t.Mensagem = {ticket};
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  t.RetornoWeb() = TFiscBoletoRetornoWS();
  EXPECT_TRUE(b_.Enviar());
  ASSERT_EQ(Novos().size(), 2u);
  const json p = Pedido(1);
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"INCLUI_BOLETO\"");
  EXPECT_EQ(p["headers"]["Content-Type"], "text/xml; charset=utf-8");
  // The double masks the ticket it issued: it did reach the bank.
  EXPECT_NE(p["body"].get<std::string>().find("<soapenv:Header/><soapenv:Body><impl:registraTitulo><dto><dtNsu>05012026</dtNsu>"
                                              "<estacao>EST01</estacao><nsu>1232</nsu><ticket>TCK/***=</ticket>"
                                              "<tpAmbiente>P</tpAmbiente></dto></impl:registraTitulo>"),
            std::string::npos)
      << p["body"];
  EXPECT_EQ(p["masked"], json::array({"body"}));
  EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.LinhaDig, "0339");
  EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.NossoNum, "15");
  EXPECT_EQ(t.RetornoWeb().DadosRet.ControleNegocial.NSU, "TST1232");

  // Both exchanges are in the log of the settings' folder, the ticket masked
  // in the answer and in the envelope that carried it.
  const std::string log = Log();
  EXPECT_NE(log.find(" - Comando Enviar: TBoletoW_Santander\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" - C\xF3" "digo do Envio: 200\r\n"), std::string::npos) << log;  // the ANSI code page
  EXPECT_NE(log.find("<ticket>***</ticket></ns2:TicketResponse>"), std::string::npos) << log;
  EXPECT_NE(log.find("<nsu>1232</nsu><ticket>***</ticket>"), std::string::npos) << log;
  EXPECT_NE(log.find("<linDig>0339</linDig>"), std::string::npos) << log;
  EXPECT_EQ(log.find(kSegredo), std::string::npos) << log;
}

TEST_F(SantanderSoapTest, ARegistrationWithoutDateTicketOrStationGoesOutWithItsAlerts) {
  GuardarAlertas();
  b_.Cedente.CedenteWS.ClientID = "";
  b_.ListadeBoletos()[0]->DataDocumento = 0;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  EXPECT_TRUE(b_.Enviar());
  const std::string corpo = Pedido(0)["body"];
  // A date not set goes out as zeros, never as 30/12/1899.
  EXPECT_NE(corpo.find("<dto><dtNsu>00000000</dtNsu><estacao/><nsu>1232</nsu><ticket/><tpAmbiente>P</tpAmbiente></dto>"),
            std::string::npos)
      << corpo;
  for (const char* tag : {"estacao", "ticket"}) {
    const auto a = AlertasDe(tag);
    ASSERT_EQ(a.size(), 1u) << tag << ": " << ::testing::PrintToString(Alertas());
    EXPECT_NE(a[0].find("Nenhum valor informado"), std::string::npos) << a[0];
  }
  for (const char* tag : {"dtNsu", "nsu", "tpAmbiente"}) EXPECT_TRUE(AlertasDe(tag).empty()) << tag;
}

TEST_F(SantanderSoapTest, ATicketOfTwoLinesGoesAsOneText) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  b_.ListadeBoletos()[0]->Mensagem = {"TCK-AB", "CD"};
  EXPECT_TRUE(b_.Enviar());
  const std::string corpo = Pedido(0)["body"];
  EXPECT_NE(corpo.find("<ticket>TCK-ABCD</ticket>"), std::string::npos) << corpo;
}

TEST_F(SantanderSoapTest, HomologationHasNoAddress) {
  b_.Configuracoes.WebService.VersaoDF = "1.2";
  b_.Configuracoes.WebService.EnderecosAPI.clear();
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  // The reader holds the closing summary of this send, which the component's error gives.
  EXPECT_EQ(Erro([&] { b_.Enviar(); }), "Erro: 0\r\nHTTP_Code=0\r\n");
  EXPECT_NE(Log().find("A URL Homologa\xE7\xE3o n\xE3o foi definida para o metodo"), std::string::npos) << Log();
  EXPECT_TRUE(Novos().empty());
  // The failure is in the log before it goes on to the caller.
  EXPECT_NE(Log().find(" - Falha Envio: TBoletoWS\r\n"), std::string::npos) << Log();
}

}  // namespace
}  // namespace quinvo::boleto
