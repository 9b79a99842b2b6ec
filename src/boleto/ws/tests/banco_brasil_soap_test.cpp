// Banco do Brasil's SOAP registration against the bank double.
#include <cstdlib>

#include "boleto/ws/banco_brasil_soap.h"
#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::TokenOk;

// An element of the bank's "sch:" namespace.
std::string Tag(const std::string& xml, const std::string& tag) { return testing::Tag(xml, "sch:" + tag); }

constexpr const char* kResposta =
    R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body>)"
    R"(<ns0:resposta xmlns:ns0="http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd">)"
    R"(<ns0:codigoRetornoPrograma>0</ns0:codigoRetornoPrograma><ns0:nomeProgramaErro/><ns0:textoMensagemErro>OK &amp; REGISTRADO</ns0:textoMensagemErro>)"
    R"(<ns0:codigoCliente>704950143</ns0:codigoCliente><ns0:numeroContratoCobranca>19581316</ns0:numeroContratoCobranca>)"
    R"(<ns0:linhaDigitavel>00190000090</ns0:linhaDigitavel><ns0:textoNumeroTITULOCobrancaBb>00031285570000000015</ns0:textoNumeroTITULOCobrancaBb>)"
    R"(</ns0:resposta></SOAP-ENV:Body></SOAP-ENV:Envelope>)";

class BancoBrasilSoapTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("bb-soap"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararBanco(TFiscTipoCobranca::cobBancoDoBrasilWS);
    b_.Cedente.Convenio = "3128557";
    b_.Cedente.Modalidade = "19";
    b_.Cedente.CodigoCedente = "ABC";
    b_.Cedente.CedenteWS.ClientID = "bb";
    b_.Cedente.CedenteWS.ClientSecret = std::string("s-") + testing::kSegredo;
    b_.Cedente.CedenteWS.Scope = "cobranca.registro-boletos";
    auto& ws = b_.Configuracoes.WebService;
    ws.EnderecosAPI["bb.soap"] = double_->Url("/");
    ws.EnderecosAPI["bb.soap.oauth"] = double_->Url();
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.Carteira = "17";
    t.NossoNumero = "15";
    t.DataDocumento = Dia(2026, 1, 5);
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 1500000;
    t.EspecieDoc = "dm";
    t.Sacado.NomeSacado = "José";
    t.Sacado.CNPJCPF = "123.456.789-09";
  }
  void Responder(int status = 200) {
    double_->Cenario({{"routes",
                       {{"POST /oauth/token", TokenOk()},
                        {"POST /registrarBoleto", {{"status", status}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  }
};

TEST_F(BancoBrasilSoapTest, RegistrationWithABearerTokenAndTheAnswerRead) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 50000;
  t.DataDesconto = Dia(2026, 2, 1);
  t.PercentualMulta = 2;  // without a date: no fine
  Responder();
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = double_->Pedidos();
  const json& p = pedidos.back();
  EXPECT_EQ(p["path"], "/registrarBoleto");
  EXPECT_EQ(p["headers"]["Authorization"], "Bearer tk-***");
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"registrarBoleto\"");
  EXPECT_EQ(p["headers"]["Content-Type"], "text/xml; charset=utf-8");
  const std::string xml = p["body"];
  std::ofstream(double_->Pasta() / "registrar_boleto.xml") << xml;
  EXPECT_EQ(std::system(("xmllint --noout --nonet " + (double_->Pasta() / "registrar_boleto.xml").string()).c_str()), 0);
  EXPECT_NE(xml.find("<soapenv:Header/><soapenv:Body><sch:requisicao><sch:numeroConvenio>3128557</sch:numeroConvenio>"),
            std::string::npos);
  const struct {
    const char* tag;
    const char* valor;
  } campos[] = {{"dataVencimentoTitulo", "10.02.2026"},  {"valorOriginalTitulo", "150.00"},
                {"codigoTipoDesconto", "2"},           {"percentualDescontoTitulo", "5.0000"},
                {"codigoTipoMulta", "0"},              {"dataMultaTitulo", "(ausente)"},
                {"codigoTipoTitulo", "0"},             {"textoNumeroTituloCliente", "00031285570000000015"},
                {"numeroInscricaoPagador", "12345678909"}, {"nomePagador", "Jose"},
                {"codigoChaveUsuario", "Z8411896"},    {"codigoTipoCanalSolicitacao", "5"}};
  for (const auto& c : campos) EXPECT_EQ(Tag(xml, c.tag), c.valor) << c.tag;
  const TFiscBoletoRetornoWS& r = t.RetornoWeb();
  EXPECT_EQ(r.CodRetorno, "0");
  EXPECT_EQ(r.MsgRetorno, "OK & REGISTRADO");
  EXPECT_EQ(r.DadosRet.ControleNegocial.CodRetorno, "19581316");
  EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, "00031285570000000015");
}

TEST_F(BancoBrasilSoapTest, ATokenAnswerWithoutATokenStillSendsTheRegistration) {
  double_->Cenario({{"routes",
                     {{"POST /oauth/token", {{"status", 200}, {"body", json::object()}}},
                      {"POST /registrarBoleto", {{"status", 200}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = double_->Pedidos().back();
  EXPECT_EQ(p["path"], "/registrarBoleto");
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().CodRetorno, "0");
}

// A token the bank refuses stops the title before its envelope goes out: the
// reader and the log carry the envelope transport's status, which has made
// no exchange, never the token request's.
TEST_F(BancoBrasilSoapTest, ARefusedTokenIsNotTheRegistrationsStatus) {
  double_->Cenario({{"routes",
                     {{"POST /oauth/token", {{"status", 401}, {"body", {{"error", "invalid_client"}}}}},
                      {"POST /registrarBoleto", {{"status", 200}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSOAuthException);
  EXPECT_EQ(double_->Pedidos().back()["path"], "/oauth/token");
  EXPECT_EQ(ws_.RetornoBanco().Msg, "HTTP_Code=0");
  const std::string log = Log();
  // The log is in the ANSI code page.
  EXPECT_NE(log.find("C\xF3" "digo do Envio: 0\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("C\xF3" "digo do Envio: 401"), std::string::npos) << log;
}

TEST_F(BancoBrasilSoapTest, TheAnswerGroupByItsNameAsWrittenItsFieldsInAnyCase) {
  const struct {
    const char* de;
    const char* para;
    const char* codigo;  // CodRetorno read
  } casos[] = {{"ns0:resposta", "ns0:Resposta", ""}, {"ns0:codigoRetornoPrograma", "ns0:CODIGORETORNOPROGRAMA", "0"}};
  for (const auto& c : casos) {
    std::string resposta = kResposta;
    for (size_t p = resposta.find(c.de); p != std::string::npos; p = resposta.find(c.de, p + 1))
      resposta.replace(p, std::string(c.de).size(), c.para);
    double_->Cenario({{"routes",
                       {{"POST /oauth/token", TokenOk()},
                        {"POST /registrarBoleto", {{"status", 200}, {"body", resposta}, {"type", "text/xml"}}}}}});
    TFiscTitulo& t = *b_.ListadeBoletos()[0];
    EXPECT_TRUE(ws_.Enviar(b_)) << c.para;
    EXPECT_EQ(t.RetornoWeb().CodRetorno, c.codigo) << c.para;
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, *c.codigo ? 200 : 0) << c.para;
  }
}

// An answer group that is there, even empty, is read: the send's notes are
// filled and its fields read as empty.
TEST_F(BancoBrasilSoapTest, AnEmptyAnswerGroupIsStillRead) {
  const std::string vazia =
      R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body>)"
      R"(<ns0:resposta xmlns:ns0="http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd"></ns0:resposta>)"
      R"(</SOAP-ENV:Body></SOAP-ENV:Envelope>)";
  double_->Cenario({{"routes",
                     {{"POST /oauth/token", TokenOk()},
                      {"POST /registrarBoleto", {{"status", 200}, {"body", vazia}, {"type", "text/xml"}}}}}});
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 200);
  EXPECT_NE(t.RetornoWeb().JSONEnvio.find("textoNumeroTituloCliente"), std::string::npos);
  EXPECT_EQ(t.RetornoWeb().CodRetorno, "");
}

// The answer is decoded once, as XML: a text the bank sent with a literal
// "&lt;" or "&amp;" in it keeps them; decoded a second time it would read
// another text ("<", "&").
TEST_F(BancoBrasilSoapTest, TheAnswersTextsAreDecodedOnce) {
  std::string resposta = kResposta;
  const std::string de = "OK &amp; REGISTRADO";
  resposta.replace(resposta.find(de), de.size(), "CAMPO &amp;lt;nomePagador&amp;gt; &amp;amp; &amp;#65;");
  double_->Cenario({{"routes",
                     {{"POST /oauth/token", TokenOk()},
                      {"POST /registrarBoleto", {{"status", 200}, {"body", resposta}, {"type", "text/xml"}}}}}});
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().MsgRetorno, "CAMPO &lt;nomePagador&gt; &amp; &#65;");
}

// The slip message keeps its line breaks: without them the last word of a
// line runs into the first word of the next.
TEST_F(BancoBrasilSoapTest, TheSlipMessageKeepsItsLines) {
  b_.ListadeBoletos()[0]->Mensagem = {"NAO RECEBER APOS", "O VENCIMENTO"};
  Responder();
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string xml = double_->Pedidos().back()["body"];
  EXPECT_EQ(Tag(xml, "textoMensagemBloquetoOcorrencia"), "NAO RECEBER APOS\nO VENCIMENTO");
  EXPECT_EQ(xml.find("APOSO"), std::string::npos);
}

TEST_F(BancoBrasilSoapTest, OnlyRegistrationIsServedAndNothingElseGoesOut) {
  Responder();
  const size_t antes = double_->Pedidos().size();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_BancoBrasilOperação BAIXA_BOLETO nao Implementado para este Banco");
  EXPECT_EQ(double_->Pedidos().size(), antes);
}

TEST_F(BancoBrasilSoapTest, SpeciesCodesAndTheUsersKey) {
  const std::pair<const char*, const char*> especies[] = {{"DM", "2"}, {"dm", "0"}, {"NF", "0"}, {"5", "5"}, {"-5", "-5"},
                                                          {"+7", "7"}, {"1234567890", "1234567890"}, {"2147483648", "0"},
                                                          {"12a", "0"}};
  b_.Cedente.CedenteWS.KeyUser = "J1234567";
  for (const auto& [e, c] : especies) {
    b_.ListadeBoletos()[0]->EspecieDoc = e;
    Responder();
    EXPECT_TRUE(ws_.Enviar(b_));
    const std::string xml = double_->Pedidos().back()["body"];
    EXPECT_EQ(Tag(xml, "codigoTipoTitulo"), c) << e;
    EXPECT_EQ(Tag(xml, "codigoChaveUsuario"), "J1234567");
  }
}

TEST_F(BancoBrasilSoapTest, FieldsOutsideTheirDeclaredSizesAreSentAndRecordedAsAlerts) {
  GuardarAlertas();
  b_.Cedente.Convenio = "1234567890";  // 10, at most 9
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  t.SeuNumero = "";                   // at least 1
  t.Sacado.NomeSacado = std::string(61, 'N');
  t.Sacado.UF = "SP";
  Responder();
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string xml = double_->Pedidos().back()["body"];
  EXPECT_EQ(Tag(xml, "numeroConvenio"), "1234567890");
  EXPECT_NE(xml.find("<sch:textoNumeroTituloBeneficiario/>"), std::string::npos);
  const struct {
    const char* tag;
    const char* alerta;  // "" when none
  } casos[] = {{"numeroConvenio", "Tamanho maior que o máximo permitido"},
               {"textoNumeroTituloBeneficiario", "Nenhum valor informado"},
               {"nomePagador", "Tamanho maior que o máximo permitido"},
               {"siglaUfPagador", ""},
               {"textoDescricaoTipoTitulo", ""},
               {"codigoChaveUsuario", ""}};
  for (const auto& c : casos) {
    const auto a = AlertasDe(std::string("sch:") + c.tag);
    if (*c.alerta == '\0') {
      EXPECT_TRUE(a.empty()) << c.tag << ": " << ::testing::PrintToString(a);
    } else {
      ASSERT_EQ(a.size(), 1u) << c.tag << ": " << ::testing::PrintToString(Alertas());
      EXPECT_NE(a[0].find(c.alerta), std::string::npos) << a[0];
    }
  }
}

}  // namespace
}  // namespace quinvo::boleto
