// CrediSIS's SOAP registration against the bank double.
#include <cstdlib>

#include "boleto/ws/credisis.h"
#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;
using testing::Tag;


// Registers a slip through CrediSIS's SOAP service and checks both the envelope sent and the
// fields read from the answer. SetUp leaves one title in the list; a test adjusts it, scripts the
// double's answer with Cenario, sends, and picks elements out of the recorded XML with Tag. This
// constant is the successful answer shared by several tests. The double records the service
// token's secret part as ***, and its list of requests lasts for the whole suite, so tests look at
// the last one or compare counts.
constexpr const char* kResposta =
    R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:ns1="urn:x"><SOAP-ENV:Body>)"
    R"(<ns1:gerarBoletosResponse><return><item><idWeb>991</idWeb><numeroSequencial>5</numeroSequencial>)"
    R"(<nossonumero>09780001000123000015</nossonumero><linhaDigitavel>09790001</linhaDigitavel><codigoBarras>0979</codigoBarras>)"
    R"(<dataLimitePagamento>2026-03-12</dataLimitePagamento><code>0</code><message>Sucesso</message></item></return>)"
    R"(</ns1:gerarBoletosResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>)";

class CredisisTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("credisis"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    PrepararBanco(TFiscTipoCobranca::cobCrediSIS);
    b_.Cedente.Agencia = "1";
    // Agency and agreement are short on purpose: the nosso número must pad them to 0001 and
    // 000123.
    b_.Cedente.Convenio = "123";
    // Building the token around kSegredo lets a test search the log for that text.
    b_.Cedente.CedenteWS.ClientSecret = std::string("tk-") + testing::kSegredo;
    b_.Configuracoes.WebService.EnderecosAPI["credisis.api"] = double_->Url();
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "D1";
    t.NossoNumero = "15";
    t.Vencimento = Dia(2026, 2, 10);
    t.DataDocumento = Dia(2026, 1, 5);
    // In ten-thousandths: 1500000 is 150.00.
    t.ValorDocumento = 1500000;
    t.EspecieDoc = "DM";
    t.Sacado.NomeSacado = "Ana";
    t.Sacado.CNPJCPF = "12345678909";
  }
};

TEST_F(CredisisTest, RegistrationWithTheTokenInTheHeaderAndTheAnswerRead) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  // Only the second discount is filled, so desconto2 must appear without desconto1; 20000 is 2.00.
  t.ValorDesconto2 = 20000;
  t.DataDesconto2 = Dia(2026, 2, 1);
  t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
  t.ValorMoraJuros = 0.33;
  // Interest dated on the due date itself gives a grace period of 0 days.
  t.DataMoraJuros = t.Vencimento;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  t.CodigoNegativacao = TFiscCodigoNegativacao::cnNegativarUteis;
  double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = double_->Pedidos().back();
  EXPECT_EQ(p["query"], "wsdl");
  // The quotation marks are part of the header's value.
  EXPECT_EQ(p["headers"]["SOAPAction"], "\"INCLUSAO\"");
  EXPECT_EQ(p["headers"]["Content-Type"], "application/soap+xml; charset=utf-8");
  const std::string xml = p["body"];
  // The temporary stream closes at the end of this statement, so the file is complete before
  // xmllint reads it.
  std::ofstream(double_->Pasta() / "gerar_boletos.xml") << xml;
  // xmllint must be on the path; exit status 0 means the envelope is well formed, and --nonet
  // keeps it from fetching anything.
  EXPECT_EQ(std::system(("xmllint --noout --nonet " + (double_->Pasta() / "gerar_boletos.xml").string()).c_str()), 0);
  // The blanks between the elements are part of the comparison, so a change of indentation alone
  // fails here.
  EXPECT_NE(xml.find("  <soapenv:Header>    <urn:Chave>      <token>tk-***</token>      <convenio>123</convenio>"),
            std::string::npos)
      << xml;
  // The nosso número: 097, its digit (15: 1*3 + 5*2 = 13, remainder 2, digit 9),
  // agency, agreement and number.
  EXPECT_EQ(Tag(xml, "nossonumero"), "09790001000123000015");
  // Tag gives "(ausente)" for an element that is not in the XML, which keeps a missing element
  // apart from an empty one.
  EXPECT_EQ(Tag(xml, "codigoEspecie"), "(ausente)");
  EXPECT_EQ(Tag(xml, "protesto"), "<tipo>0</tipo><dias>0</dias>");
  EXPECT_EQ(Tag(xml, "juros"), "<valor>0.33</valor><carencia><dias>0</dias><tipo>1</tipo></carencia><tipo>1</tipo>");
  EXPECT_EQ(Tag(xml, "desconto1"), "(ausente)");
  EXPECT_EQ(Tag(xml, "desconto2"), "<valor>2.00</valor><data>2026-02-01</data><tipo>2</tipo>");
  const auto& r = t.RetornoWeb().DadosRet;
  EXPECT_EQ(r.ControleNegocial.OriRetorno, "991");
  // The answer's number starts 0978 while the one sent starts 0979, so a match proves the field
  // was taken from the answer.
  EXPECT_EQ(r.TituloRet.NossoNumero, "09780001000123000015");
  EXPECT_EQ(r.TituloRet.DataLimitePagto, Dia(2026, 3, 12));
  EXPECT_EQ(t.RetornoWeb().CodRetorno, "0");
  // npos means the secret was not found in the log.
  EXPECT_EQ(LerTexto(pasta_ / "ArqBoletoWS.log").find(testing::kSegredo), std::string::npos);
}

TEST_F(CredisisTest, AServiceTokenWithMarkupCharactersKeepsTheEnvelopeWellFormed) {
  // The added characters would break the XML if they were copied into the header unescaped.
  b_.Cedente.CedenteWS.ClientSecret = std::string("tk-") + testing::kSegredo + "&<x>";
  double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string xml = double_->Pedidos().back()["body"];
  const auto arquivo = double_->Pasta() / "token_com_marcacao.xml";
  std::ofstream(arquivo) << xml;
  EXPECT_EQ(std::system(("xmllint --noout --nonet " + arquivo.string()).c_str()), 0) << xml;
  // Tag returns the raw text between the tags, so the escapes show as they were sent: & as &amp;
  // and < as &lt;.
  EXPECT_EQ(Tag(xml, "token"), "tk-***&amp;&lt;x&gt;");
}

// A size outside its limits is recorded as an alert and does not stop the send.
TEST_F(CredisisTest, SizesAreDeclaredLimitsRecordedAsAlertsAndGraceDaysAreACount) {
  // The alerts have to be collected from before the send, since the send produces them.
  GuardarAlertas();
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  t.Sacado.UF = "S";          // 2-2
  t.Sacado.Bairro = "JARDIM DAS AMERICAS";  // 19, at most 15
  t.Sacado.CEP = "01310100";  // 8-8
  t.PercentualMulta = 2;
  t.DataMulta = Dia(2026, 2, 7);  // three days before the due date
  t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
  double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", kResposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string xml = double_->Pedidos().back()["body"];
  // Nineteen characters against a limit of fifteen still go out whole: the limit gives an alert,
  // not a cut.
  EXPECT_EQ(Tag(xml, "bairro"), "JARDIM DAS AMERICAS");
  // From 7 to 10 February is three days; the grace period is that count without a sign, even
  // though the fine's date comes first.
  EXPECT_EQ(Tag(xml, "multa"), "<valor>2.00</valor><carencia><dias>3</dias><tipo>2</tipo></carencia><tipo>2</tipo>");
  const struct {
    const char* tag;
    const char* alerta;  // "" when none
  } casos[] = {{"documento", "Tamanho menor que o mínimo permitido"},  // "D1" against 11-11
               {"uf", "Tamanho menor que o mínimo permitido"},
               {"bairro", "Tamanho maior que o máximo permitido"},
               {"instrucao", "Nenhum valor informado"},
               {"numero", "Nenhum valor informado"},
               {"cep", ""},
               {"nossonumero", ""}};
  for (const auto& c : casos) {
    const auto a = AlertasDe(c.tag);
    if (*c.alerta == '\0') {
      EXPECT_TRUE(a.empty()) << c.tag << ": " << ::testing::PrintToString(a);
    } else {
      // The assertion stops the test before a[0] is read from an empty list.
      ASSERT_EQ(a.size(), 1u) << c.tag << ": " << ::testing::PrintToString(Alertas());
      EXPECT_NE(a[0].find(c.alerta), std::string::npos) << a[0];
    }
  }
}

TEST_F(CredisisTest, AnEmptyRegistrationAnswerElementIsStillTheRegistrationAnswer) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  // A marker value: if the query element in the answer were read, it would be replaced by 999.
  t.RetornoWeb().DadosRet.TituloRet.Sacado.CNPJCPF = "antes";
  // Both elements are present. The empty registration element still decides how the answer is
  // read, so the item under buscarBoletosResponse is passed over.
  const std::string resposta =
      R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body>)"
      R"(<ns1:gerarBoletosResponse/><buscarBoletosResponse><item><cpfCnpj>999</cpfCnpj></item></buscarBoletosResponse>)"
      R"(</SOAP-ENV:Body></SOAP-ENV:Envelope>)";
  double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", resposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Sacado.CNPJCPF, "antes");
}

TEST_F(CredisisTest, TheInstructionLinesStaySeparateAndADayFirstLimitDateEndsTheReading) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  t.Mensagem = {"NAO RECEBER APOS O VENCIMENTO", "MULTA DE 2%"};
  // Only the form of the date changes; the elements before and after it stay as in the shared
  // answer.
  const std::string resposta = text::ReplaceAll(kResposta, "2026-03-12", "12/03/2026");
  double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", resposta}, {"type", "text/xml"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string xml = double_->Pedidos().back()["body"];
  // Two lines joined without their break would glue "VENCIMENTO" to "MULTA".
  EXPECT_EQ(Tag(xml, "instrucao"), "NAO RECEBER APOS O VENCIMENTO\nMULTA DE 2%");
  // The limit date is read as year, month and day at their places: a
  // day-first text does not read, and what follows it is not read.
  const auto& r = t.RetornoWeb();
  EXPECT_EQ(r.DadosRet.ControleNegocial.OriRetorno, "991");
  // Zero is the date left unset. idWeb stands before the date and was read; code stands after it
  // and was not.
  EXPECT_EQ(r.DadosRet.TituloRet.DataLimitePagto, 0);
  EXPECT_EQ(r.CodRetorno, "");
  EXPECT_EQ(r.DadosRet.Excecao, "");
}

TEST_F(CredisisTest, TheQueryAnswersInstalmentIsItsDigitsReadAsAnInteger) {
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  // Non-digits are dropped before the number is read, so "1/3" gives 13. Leading zeros do no harm,
  // while an empty text or a value past 2147483647 gives 0.
  const std::pair<const char*, int> casos[] = {{"7", 7},
                                               {"2147483647", 2147483647},
                                               {"0000000000012", 12},
                                               {"1/3", 13},
                                               {"2147483648", 0},
                                               {"", 0}};
  for (const auto& [parcela, esperada] : casos) {
    const std::string resposta =
        R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:ns1="urn:x"><SOAP-ENV:Body>)"
        R"(<ns1:buscarBoletosResponse><item><idWeb>991</idWeb><documento>D1</documento><parcela>)" +
        std::string(parcela) + R"(</parcela></item></ns1:buscarBoletosResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>)";
    double_->Cenario({{"routes", {{"POST /v2/ws", {{"status", 200}, {"body", resposta}, {"type", "text/xml"}}}}}});
    // Starting from -1 shows that an expected 0 was written by the reading and not simply left
    // there.
    t.RetornoWeb().DadosRet.TituloRet.Parcela = -1;
    EXPECT_TRUE(ws_.Enviar(b_));
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.NumeroDocumento, "D1") << parcela;
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.Parcela, esperada) << parcela;
  }
}

// Weights 2, 3, 4 run from the rightmost digit, and the digit is 11 less the remainder of the sum
// by 11. Remainders 0 and 1 would give 11 and 10, so they have digits of their own.
TEST(CredisisDigito, Modulo11WithItsTwoSpecialRemainders) {
  // "0" sums 0 (remainder 0: "1"); "6" sums 12 (remainder 1: "0"); "123"
  // sums 3*2 + 2*3 + 1*4 = 16 (remainder 5: "6").
  const std::pair<const char*, const char*> casos[] = {{"0", "1"}, {"6", "0"}, {"15", "9"}, {"123", "6"}};
  for (const auto& [n, d] : casos) EXPECT_EQ(TBoletoW_Credisis::CalcularDigitoNossoNumero(n), d) << n;
}

TEST_F(CredisisTest, OnlyRegistration) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  // Earlier tests' requests are still in the record, so the count is taken first and must not
  // change.
  const size_t antes = double_->Pedidos().size();
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_CredisisOperação ALTERA_BOLETO nao Implementado para este Banco");
  EXPECT_EQ(double_->Pedidos().size(), antes);
}

}  // namespace
}  // namespace quinvo::boleto
