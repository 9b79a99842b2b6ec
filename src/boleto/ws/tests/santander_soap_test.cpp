// Santander's SOAP ticket and registration against the bank double.
#include <gtest/gtest.h>

#include "boleto/core/boleto.h"
#include "boleto/ws/santander_soap.h"
#include "boleto/ws/tests/ws_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::BankDouble;

class SantanderSoapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { double_ = new BankDouble("santander-soap"); }
  static void TearDownTestSuite() {
    delete double_;
    double_ = nullptr;
  }
  void SetUp() override {
    InstalarBoletoWS();
    b_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSantander);
    b_.Cedente.CedenteWS.ClientID = "EST01";
    auto& ws = b_.Configuracoes.WebService;
    ws.EnderecosAPI["santander.cobranca"] = double_->Url();
    ws.EnderecosAPI["santander.ticket"] = double_->Url();
    ws.UseCertificateHTTP = false;
    ws.TimeOut = 10000;
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "123";
    t.Parcela = 2;
    t.DataDocumento = static_cast<TFiscData>(Date{2026, 1, 5}.Serial());
    double_->Cenario(
        {{"routes",
          {{"POST /dl-ticket-services/TicketEndpointService",
            {{"status", 200},
             {"type", "text/xml"},
             {"body", "<soapenv:Body><ns2:TicketResponse><retCode>0</retCode><ticket>TCK/1=</ticket></ns2:TicketResponse></soapenv:Body>"}}},
           {"POST /ymbsrv/CobrancaV3EndpointService",
            {{"status", 200},
             {"type", "text/xml"},
             {"body", "<soapenv:Body><ns2:registraTituloResponse><return><nsu>TST1232</nsu><NSU>TST1232</NSU>"
                      "<nossoNumero>15</nossoNumero><linDig>0339</linDig><cdBarra>0339X</cdBarra></return>"
                      "</ns2:registraTituloResponse></soapenv:Body>"}}}}}});
  }
  static BankDouble* double_;
  TFiscBoleto b_;
  TBoletoWSDispatcher ws_;
};
BankDouble* SantanderSoapTest::double_ = nullptr;

TEST_F(SantanderSoapTest, TheTicketThenTheRegistrationThatCarriesIt) {
  b_.Operacao = TOperacao::tpTicket;
  EXPECT_TRUE(ws_.Enviar(b_));
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  const std::string ticket = t.RetornoWeb.DadosRet.ControleNegocial.Retorno;
  EXPECT_EQ(ticket, "TCK/1=");
  EXPECT_EQ(t.RetornoWeb.DadosRet.IDBoleto.NossoNum, "");
  json p = double_->Pedidos().back();
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"GERA_TICKET\"");

  t.Mensagem = {ticket};
  b_.Operacao = TOperacao::tpInclui;
  t.RetornoWeb = TFiscBoletoRetornoWS();
  EXPECT_TRUE(ws_.Enviar(b_));
  p = double_->Pedidos().back();
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"INCLUI_BOLETO\"");
  EXPECT_EQ(p["headers"]["Content-Type"], "text/xml; charset=utf-8");
  EXPECT_NE(p["body"].get<std::string>().find("<soapenv:Header/><soapenv:Body><impl:registraTitulo><dto><dtNsu>05012026</dtNsu>"
                                              "<estacao>EST01</estacao><nsu>1232</nsu><ticket>TCK/1=</ticket>"
                                              "<tpAmbiente>P</tpAmbiente></dto></impl:registraTitulo>"),
            std::string::npos)
      << p["body"];
  EXPECT_EQ(t.RetornoWeb.DadosRet.IDBoleto.LinhaDig, "0339");
  EXPECT_EQ(t.RetornoWeb.DadosRet.ControleNegocial.NSU, "TST1232");
}

TEST_F(SantanderSoapTest, HomologationHasNoAddress) {
  b_.Configuracoes.WebService.VersaoDF = "1.2";
  b_.Configuracoes.WebService.EnderecosAPI.clear();
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const EFiscBoletoWSException& e) {
    EXPECT_STREQ(e.what(), "A URL Homologação não foi definida para o metodo");
  }
}

}  // namespace
}  // namespace quinvo::boleto
