// Cora's invoice API against the bank double (mutual TLS).
#include <regex>

#include "boleto/ws/cora.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/tests/layout_stand_in.h"
#include "platform/crypto/crypto.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;

// Drives Cora's registration, write-off, detail query and list query through Enviar over mutual
// TLS, then checks the requests the bank double recorded and the fields its answers filled. SetUp
// prepares the bank, the company's certificate and the test environment. A test adds titles with
// Titulo, sets the operation and scripts the answers with Rotas before it sends. Requests are then
// read with Novos, and results from the title's RetornoWeb or, for a list, from
// ListaConsultaRetornoWeb. The double is opened once for the whole suite, so its record of
// requests runs on from one test to the next.
class CoraTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("cora", true); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBancoCora, {"cora.api"});
    tokenRota_ = "POST /token";
    // This build has no Cora layout: a stand-in of its width (10) and codes.
    testing::UsarLayoutTeste(b_, TFiscTipoCobranca::cobBancoCora, 403, 10, "0", "12");
    b_.Cedente.CedenteWS.ClientID = "int-cora";
    auto& ws = b_.Configuracoes.WebService;
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    const auto& pki = crypto::testing::TestPki::Shared();
    // Both go in as PEM text here; the binary form test starts from these values and replaces them
    // with DER.
    ws.Certificado = pki.company().cert_pem;
    ws.ChavePrivada = pki.company().key_pem;
    ws.UseCertificateHTTP = true;
  }
  TFiscTitulo& Titulo(const std::string& seu = "") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    // Registration accepts only a zero here: another value, such as 0000000005 in the refusal
    // test, stops the send before a request is made.
    t.NossoNumero = "0";
    t.SeuNumero = seu;
    t.NumeroDocumento = "Serviço 1";
    t.Detalhamento = {"linha 1", "linha 2"};
    t.SetVencimento(Dia(2026, 2, 10));
    // Amounts are whole numbers in ten-thousandths: 1505000 is 150.50, which the invoice carries
    // as 15050 cents.
    t.SetValorDocumento(1505000);
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.CEP = "01310-100";
    return t;
  }
};

// One send registers two titles that differ in their own number and in the kind of discount, so
// both forms of the JSON are checked against a single scripted answer.
TEST_F(CoraTest, TwoRegistrationsCarryTwoIdempotencyKeys) {
  TFiscTitulo& t = Titulo(" INV-1 ");
  t.ValorMoraJuros = 1;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  t.PercentualMulta = 2;  // no fine without its date
  t.DataDesconto = Dia(2026, 2, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 50000;
  // With no SeuNumero, the second invoice must leave the code member out rather than send it
  // empty.
  TFiscTitulo& u = Titulo();
  u.DataDesconto = Dia(2026, 2, 1);
  u.TipoDesconto = TFiscTipoDesconto::tdPercentualAteDataInformada;
  // The same 50000 as in the first title, now a percentage: it goes as 5.0, where the fixed
  // discount goes as 500 cents.
  u.ValorDesconto = 50000;
  b_.Cedente.CedenteWS.IndicadorPix = true;
  Rotas({{"POST /v2/invoices",
          {{"status", 200},
           {"body",
            {{"id", "inv_123"},
             {"code", "INV-1"},
             {"payment_options", {{"bank_slip", {{"barcode", "40390"}, {"digitable", "4039.0"},
                                                 {"our_number", "00001234567890"}, {"url", "https://pdf"}}}}},
             {"pix", {{"emv", "000201CORA"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto todos = double_->Pedidos();
  // The record also holds earlier tests' requests; inicio_ is where this test's begin, and the
  // token request comes first.
  const json& token = todos.at(inicio_);
  EXPECT_EQ(token["path"], "/token");
  EXPECT_FALSE(token["headers"].contains("Authorization"));
  EXPECT_EQ(token["body"], "client_id=int-cora&grant_type=client_credentials");
  // The token request checked above is not in this list, so two titles give exactly two entries.
  const auto p = Novos(true);
  ASSERT_EQ(p.size(), 2u);
  // Upper-case version 4 UUID: the third group starts with 4 and the fourth with 8, 9, A or B.
  const std::regex uuid4("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  const std::string k1 = p[0]["headers"]["Idempotency-Key"], k2 = p[1]["headers"]["Idempotency-Key"];
  EXPECT_TRUE(std::regex_match(k1, uuid4)) << k1;
  EXPECT_TRUE(std::regex_match(k2, uuid4)) << k2;
  // A repeated key would let the bank take the second invoice for a retry of the first.
  EXPECT_NE(k1, k2);
  // A name here shows that the client certificate reached the double during the TLS handshake.
  EXPECT_FALSE(p[0]["client_cn"].get<std::string>().empty());
  const json a = json::parse(p[0]["body"].get<std::string>());
  Guardar("registro.json", a);
  EXPECT_EQ(a["code"], "INV-1");
  EXPECT_EQ(a["customer"]["document"], (json{{"identity", "12345678909"}, {"type", "CPF"}}));
  EXPECT_EQ(a["customer"]["address"]["zip_code"], "01310100");
  // The whole object is compared, so a fine sent without its date would fail here as an extra
  // member.
  EXPECT_EQ(a["payment_terms"], (json{{"due_date", "2026-02-10"}, {"interest", {{"rate", 1.0}}},
                                      {"discount", {{"data", "2026-02-01"}, {"type", "FIXED"}, {"value", 500}}}}));
  // The detail lines are joined with a CRLF after each, the last one included.
  EXPECT_EQ(a["services"], json::array({{{"name", "Serviço 1"}, {"description", "linha 1\r\nlinha 2\r\n"}, {"amount", 15050}}}));
  EXPECT_EQ(a["payment_forms"], json::array({"BANK_SLIP", "PIX"}));
  const json b = json::parse(p[1]["body"].get<std::string>());
  EXPECT_FALSE(b.contains("code"));
  EXPECT_EQ(b["payment_terms"]["discount"]["value"], 5.0);
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet;
  // The answer's 00001234567890 is kept without its leading zeros.
  EXPECT_EQ(w.IDBoleto.NossoNum, "1234567890");
  // The invoice id is kept in the field that the write-off and the detail query later put in their
  // path.
  EXPECT_EQ(w.TituloRet.NossoNumeroCorrespondente, "inv_123");
  EXPECT_EQ(b_.ListadeBoletos()[0]->QrCode.emv, "000201CORA");
}

// Covers two refusals raised before an invoice request goes out, then a write-off without and with
// the invoice id.
TEST_F(CoraTest, RegistrationAndWriteOffRefusalsBeforeSending) {
  TFiscTitulo& t = Titulo();
  t.NossoNumero = "0000000005";
  EXPECT_EQ(FalhaEnvio(), "Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_CoraOperação ALTERA_BOLETO nao Implementado para este Banco");
  EXPECT_TRUE(Novos(true).empty());
  // No invoice id: no invoice path, the bank's refusal of the bare base is read.
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  Rotas({{"DELETE /v2", {{"status", 404}, {"body", {{"code", "not_found"}, {"message", "Recurso não encontrado"}, {"errors", "not_found"}}}}}});
  ws_.Enviar(b_);
  EXPECT_EQ(Novos(true).back()["path"], "/v2");
  ASSERT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 1);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Objects(0).Codigo, "not_found");
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Objects(0).Mensagem, "Recurso não encontrado");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  // With the id set, the path grows from /v2 to /v2/invoices/inv_9, and a 204 without a body
  // counts as success.
  t.NossoNumeroCorrespondente = "inv_9";
  Rotas({{"DELETE /v2/invoices/inv_9", {{"status", 204}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["method"], "DELETE");
  // The key belongs to the registration's POST; the write-off goes without one.
  EXPECT_FALSE(Novos(true).back()["headers"].contains("Idempotency-Key"));
}

// The bank asks for the company's certificate: held in binary (DER) form,
// the key and the certificate serve the connection as their PEM texts do.
TEST_F(CoraTest, AKeyAndCertificateInBinaryFormServeTheSecureConnection) {
  auto& ws = b_.Configuracoes.WebService;
  // Certificate and key are read from the PEM values SetUp stored, so both forms stand for the
  // same identity.
  ws.Certificado = crypto::Certificate::FromPem(ws.Certificado).Der();
  ws.ChavePrivada = CorpoPEM(ws.ChavePrivada);
  // Had the PEM text not decoded, the key would be empty and the send below would say nothing
  // about binary keys.
  ASSERT_FALSE(ws.ChavePrivada.empty());
  ws.Operacao = TOperacao::tpBaixa;
  Titulo().NossoNumeroCorrespondente = "inv_9";
  Rotas({{"DELETE /v2/invoices/inv_9", {{"status", 204}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["method"], "DELETE");
}

TEST_F(CoraTest, DetailedQueryAnswers) {
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "inv_1";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // The route holds two answers used in turn: the first send gets an empty object, the second a
  // paid invoice.
  Rotas({{"GET /v2/invoices/inv_1",
          json::array({{{"status", 200}, {"body", json::object()}},
                       {{"status", 200},
                        {"body",
                         {{"id", "inv_1"},
                          {"status", "paid"},
                          {"total_amount", 15050},
                          {"total_paid", 15250},
                          {"occurrence_date", "2026-02-11T10:00:00"},
                          {"fine", {{"amount", 200}, {"date", "2026-02-11"}}},
                          {"payment_options", {{"bank_slip", {{"our_number", "12345678"}}}}},
                          {"customer", {{"name", "Maria"}, {"document", {{"identity", "12345678909"}}}}}}}}})}});
  EXPECT_TRUE(ws_.Enviar(b_));
  {
    const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao();
    ASSERT_EQ(r.Count(), 1);
    // An empty object with status 200 is turned into a rejection with code 404, though the bank
    // never sent that status, and Enviar still returns true.
    EXPECT_EQ(r.Objects(0).Codigo, "404");
    EXPECT_EQ(r.Objects(0).Mensagem, "Nenhum registro encontrado");
  }
  // A fresh title keeps the first send's rejection out of the second result.
  b_.ListadeBoletos().clear();
  Titulo().NossoNumeroCorrespondente = "inv_1";
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& x = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(x.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(x.DataBaixa, 0);  // "paid" is not exactly "PAID"
  EXPECT_EQ(x.ValorDocumento, 1505000);
  // Cents become ten-thousandths: 15250 * 100 = 1525000.
  EXPECT_EQ(x.ValorPago, 1525000);
  EXPECT_TRUE(x.MultaValorFixo);
  EXPECT_EQ(x.PercentualMulta, 200);
  EXPECT_EQ(x.NossoNumero, "12345678");
  EXPECT_EQ(x.Sacado.CNPJCPF, "12345678909");
}

TEST_F(CoraTest, ListQueryPagesAndPeriods) {
  auto& f = b_.Configuracoes.WebService.Filtro;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  // A query for settled slips needs the movement period, and without it the send is refused with
  // this text.
  EXPECT_EQ(FalhaEnvio(),
            "Para consulta isbBaixado, utilizar no filtro:\r\ndataMovimento.DataInicio e dataMovimento.DataFinal");
  f.dataMovimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  f.indiceContinuidade = 3;
  Rotas({{"GET /v2/invoices",
          {{"status", 200},
           {"body", {{"last", false},
                     {"items", {{{"id", "a"}, {"status", "PAID"}, {"total_paid", 1000}, {"paid_at", "2026-02-03"}},
                                {{"id", "b"}, {"status", "OPEN"}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // isbBaixado becomes state=PAID, the movement period gives start and end, and indiceContinuidade
  // goes out as the page.
  EXPECT_EQ(Novos(true).back()["query"], "start=2026-02-01&end=2026-02-28&state=PAID&perPage=100&page=3");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  // "last" is false, so there is more to read: the next index is the page asked for plus one, 3 +
  // 1 = 4.
  EXPECT_EQ(l.Objects(0).proximoIndice, 4);
  // 1000 cents become 100000 ten-thousandths.
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorPago, 100000);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataCredito, Dia(2026, 2, 3));
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca, "01");
}

// Only the bank's own errors become rejections: an answer of 400 or more in
// another shape adds none (the send reports the status itself), and a list
// that is no JSON is said only when the status was a success.
TEST_F(CoraTest, RefusalsAreTheBanksOwn) {
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "inv_1";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET /v2/invoices/inv_1", {{"status", 401}, {"body", {{"error", "invalid_token"}}}}}});
  // The status alone makes the send fail; the body has neither code nor message, so the rejection
  // list stays empty.
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);

  b_.ListadeBoletos().clear();
  auto& f = b_.Configuracoes.WebService.Filtro;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  // The query for open slips takes its period from the due date, not from the movement date used
  // for settled ones.
  f.dataVencimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  // A row holds the status, the body and the rejection text expected, with nullopt for none. The
  // same kind of HTML body gives nothing under 401 but is quoted under 200.
  ConferirRecusasDaLista("GET /v2/invoices",
                         {
                             {401, "<html>Unauthorized</html>", std::nullopt},
                             {500, {{"error", "internal"}}, std::nullopt},
                             {200, "<html>Gateway</html>", "Resposta do banco ilegível: <html>Gateway</html>"},
                             {404, {{"codigo", "x"}, {"message", "Nada"}, {"parametro", "start"}}, "Nada"},
                         });
}

}  // namespace
}  // namespace quinvo::boleto
