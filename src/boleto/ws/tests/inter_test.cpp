// Banco Inter's slip API v2 and charge API v3 against the bank double.
#include "boleto/ws/inter.h"

#include "boleto/ws/tests/api_fixture.h"
#include "platform/crypto/testing/test_pki.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

// IndicadorPix decides which API a test meets: off, requests go to /cobranca/v2 and titles are
// known by their padded number; on, they go to /cobranca/v3 and titles are known by the request
// code. The bank double is opened once for the suite, while the component is prepared anew for
// each test.
class InterTest : public testing::BankApiTest {
 protected:
  // The bank asks for the beneficiary's client certificate.
  static void SetUpTestSuite() { Abrir("inter", true); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBancoInter, {"inter.api", "inter.sandbox"});
    // The account data the layout asks of every beneficiary.
    TFiscCedente& ced = b_.Cedente;
    ced.Nome = "Empresa Modelo Ltda";
    ced.Agencia = "0001";
    ced.AgenciaDigito = "9";
    ced.Conta = "1234567";
    ced.ContaDigito = "8";
    // Token calls are told apart from the bank requests: Corpo and Pedido count without them,
    // while Novos includes them.
    tokenRota_ = "POST /oauth/v2/token";
    auto& c = b_.Cedente.CedenteWS;
    c.ClientID = "inter-cliente";
    c.ClientSecret = std::string("inter-") + kSegredo;
    c.Scope = "boleto-cobranca.read boleto-cobranca.write";
    auto& ws = b_.Configuracoes.WebService;
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    const auto& pki = crypto::testing::TestPki::Shared();
    ws.UseCertificateHTTP = true;
    // The certificate and its key are set as PEM text, and UseCertificateHTTP turns their use on.
    // The double refuses a connection that does not present them.
    ws.Certificado = pki.company().cert_pem;
    ws.ChavePrivada = pki.company().key_pem;
  }
  // Adds a title to the component's list and returns a reference to it, so a test can change
  // single fields before sending. The defaults are chosen so that the values derived from them are
  // easy to check.
  TFiscTitulo& Titulo(const std::string& seu = "S1") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SeuNumero = seu;
    // The slip API's addresses carry this number padded with zeros to eleven digits: 123 becomes
    // 00000000123.
    t.NossoNumero = "123";
    t.Vencimento = Dia(2026, 2, 10);
    // Ten days after the due date, which the charge request sends as numDiasAgenda 10.
    t.DataLimitePagto = Dia(2026, 2, 20);
    // Amounts of this kind are integers with four implied decimals: 1500000 is 150.00.
    t.ValorDocumento = 1500000;
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.NomeSacado = "Maria";
    // Sent in two parts without punctuation: the area code 11 and the number 987654321.
    t.Sacado.Fone = "(11) 98765-4321";
    t.Sacado.CEP = "01.310-100";
    return t;
  }
  // Builds the double's answer to the detail query of charge n. The number goes into every
  // identifying text, so Detalhe(2) gives c-2, S2, 07792 and tx2, and a value stored on the wrong
  // title shows up.
  static json Detalhe(int n) {
    const std::string k = std::to_string(n);
    return {{"status", 200},
            {"body",
             {{"cobranca",
               {{"codigoSolicitacao", "c-" + k}, {"seuNumero", "S" + k}, {"situacao", "A_RECEBER"},
                {"valorNominal", 150}, {"dataVencimento", "2026-02-10"}}},
              {"boleto", {{"linhaDigitavel", "0779000" + k}, {"codigoBarras", "0779" + k}, {"nossoNumero", "0000000000" + k}}},
              {"pix", {{"txid", "tx" + k}, {"pixCopiaECola", "000201INTER" + k}}}}}};
  }
};

TEST_F(InterTest, PixRegistrationReadsTheChargeBackForEachTitle) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  TFiscTitulo& t = Titulo("S1");
  // A plain number, unlike the scaled ValorDesconto below: 2 goes out as the rate 2.0, while 10000
  // goes out as the value 1.0.
  t.ValorMoraJuros = 2;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  t.DataMulta = Dia(2026, 2, 11);
  t.PercentualMulta = 2;
  // Five days before the due date of 10 February; the request carries the difference,
  // quantidadeDias 5, and not the date.
  t.DataDesconto = Dia(2026, 2, 5);
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 10000;
  TFiscTitulo& s2 = Titulo("S2");
  // Without a phone the request still has telefone, with the text "0", and leaves ddd out.
  s2.Sacado.Fone = "";
  s2.Sacado.CNPJCPF = "ab.12c.d34/0001-84";  // a firm whose CNPJ carries letters
  Titulo("S3").Sacado.SacadoAvalista.CNPJCPF = "11.222.333/0001-81";
  // The answers in the array are used one after another, so the three posts receive c-1, c-2 and
  // c-3 in the order of the titles.
  Rotas({{"POST /cobranca/v3/cobrancas",
          json::array({{{"status", 200}, {"body", {{"codigoSolicitacao", "c-1"}}}},
                       {{"status", 200}, {"body", {{"codigoSolicitacao", "c-2"}}}},
                       {{"status", 200}, {"body", {{"codigoSolicitacao", "c-3"}}}}})},
         {"GET /cobranca/v3/cobrancas/c-1", Detalhe(1)},
         {"GET /cobranca/v3/cobrancas/c-2", Detalhe(2)},
         {"GET /cobranca/v3/cobrancas/c-3", Detalhe(3)}});
  EXPECT_TRUE(b_.Enviar());
  // One token serves the whole run of three posts and three detail queries.
  EXPECT_EQ(Tokens(), 1u);
  // Novos includes the token request, so this also checks that the token was fetched over a
  // connection with the client certificate.
  for (const json& p : Novos()) EXPECT_FALSE(p["client_cn"].get<std::string>().empty()) << p["path"];
  const json token = Novos().front();
  EXPECT_EQ(token["body"], "client_id=inter-cliente&client_secret=inter-***&scope=boleto-cobranca.read boleto-cobranca.write"
                           "&grant_type=client_credentials");
  // Each post is followed by a detail query for the same title. The operation in the component's
  // settings must still be the registration afterwards, or the next title would be handled as a
  // query.
  EXPECT_EQ(b_.Configuracoes.WebService.Operacao, TOperacao::tpInclui);
  // Posts and detail queries alternate, so the titles' bodies are at 0, 2 and 4 and the queries at
  // 1, 3 and 5.
  const json j = Corpo(0);
  Guardar("cobranca.json", j);
  EXPECT_EQ(j["numDiasAgenda"], 10);
  EXPECT_EQ(j["desconto"], (json{{"codigo", "VALORFIXODATAINFORMADA"}, {"valor", 1.0}, {"quantidadeDias", 5}}));
  EXPECT_EQ(j["mora"], (json{{"codigo", "TAXAMENSAL"}, {"taxa", 2.0}}));
  EXPECT_EQ(j["multa"], (json{{"codigo", "PERCENTUAL"}, {"taxa", 2.0}}));
  EXPECT_EQ(j["pagador"]["ddd"], "11");
  EXPECT_EQ(j["pagador"]["telefone"], "987654321");
  EXPECT_EQ(j["pagador"]["tipoPessoa"], "FISICA");
  EXPECT_EQ(Corpo(2)["pagador"]["telefone"], "0");
  EXPECT_FALSE(Corpo(2)["pagador"].contains("ddd"));
  // Punctuation is removed and letters are raised to capitals. With 14 characters left the payer
  // counts as a firm, while the 11 digits of the first title make a person.
  EXPECT_EQ(Corpo(2)["pagador"]["cpfCnpj"], "AB12CD34000184");
  EXPECT_EQ(Corpo(2)["pagador"]["tipoPessoa"], "JURIDICA");
  // The third title's guarantor goes out as beneficiarioFinal, with its type taken from its own
  // document.
  EXPECT_EQ(Corpo(4)["beneficiarioFinal"]["tipoPessoa"], "JURIDICA");
  for (size_t i = 0; i < 3; ++i) {
    const std::string k = std::to_string(i + 1);
    TFiscTitulo& ti = *b_.ListadeBoletos()[i];
    EXPECT_EQ(Pedido(2 * i + 1)["path"], "/cobranca/v3/cobrancas/c-" + k);
    // The request code is kept in NossoNumeroCorrespondente, which the later write-off and detail
    // query of a PIX charge read.
    EXPECT_EQ(ti.NossoNumeroCorrespondente, "c-" + k);
    EXPECT_EQ(ti.RetornoWeb().DadosRet.TituloRet.CodBarras, "0779" + k);
    EXPECT_EQ(ti.RetornoWeb().DadosRet.TituloRet.LinhaDig, "0779000" + k);
    EXPECT_EQ(ti.RetornoWeb().DadosRet.TituloRet.EMV, "000201INTER" + k);
    EXPECT_EQ(ti.LerQrCode().emv, "000201INTER" + k);
    EXPECT_EQ(ti.QrCode.txId, "tx" + k);
  }
}

TEST_F(InterTest, WithoutTheClientCertificateTheBankRefusesTheConnection) {
  Titulo();
  // The route would answer with success, so the error can come only from the connection made
  // without a certificate.
  Rotas({{"POST /cobranca/v2/boletos", {{"status", 200}, {"body", json::object()}}}});
  auto& ws = b_.Configuracoes.WebService;
  ws.UseCertificateHTTP = false;
  ws.Certificado.clear();
  ws.ChavePrivada.clear();
  const std::string erro = Erro([&] { ws_.Enviar(b_); });
  EXPECT_NE(erro.find("Falha na Autenticação"), std::string::npos) << erro;
  // The failure happens at the token call, so the double records no request at all.
  EXPECT_TRUE(Novos().empty());
}

TEST_F(InterTest, TheCertificateGoesThroughTheDispatchersOwnSettings) {
  Titulo();
  Rotas({{"POST /cobranca/v2/boletos", {{"status", 200}, {"body", {{"nossoNumero", "00000000123"}}}}}});
  // The dispatcher is itself a settings object. Through this reference the test reads its own
  // copy, which starts without a key, and not the component's.
  const TFiscWebService& proprias = ws_;
  ASSERT_TRUE(proprias.ChavePrivada.empty());
  auto& ws = b_.Configuracoes.WebService;
  EXPECT_TRUE(ws_.Enviar(b_));
  // The send copies certificate, key and password from the component's settings into the
  // dispatcher's own.
  EXPECT_EQ(proprias.Certificado, ws.Certificado);
  EXPECT_EQ(proprias.ChavePrivada, ws.ChavePrivada);
  EXPECT_EQ(proprias.Senha, ws.Senha);
}

TEST_F(InterTest, RequestsRefusedBeforeSending) {
  // No routes are set, and the final check wants no request recorded: each refusal below has to
  // happen before even the token is asked for.
  Rotas(json::object());
  TFiscTitulo& t = Titulo();
  t.ValorMoraJuros = 1;
  // An exempt code beside an interest value of 1 is refused for the slip API.
  t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "Código de Mora/Juros informado não é permitido para este banco!");
  b_.Cedente.CedenteWS.IndicadorPix = true;
  // Without the request code a PIX write-off or detail query stops with a
  // general error.
  for (TOperacao op : {TOperacao::tpBaixa, TOperacao::tpConsultaDetalhe}) {
    // The title has no NossoNumeroCorrespondente, and both operations would need it for their
    // address.
    b_.Configuracoes.WebService.Operacao = op;
    EXPECT_EQ(ErroGeral([&] { ws_.Enviar(b_); }),
              "Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\nNossoNumeroCorrespondente := "
              "\"448b453b-41d1-6eb1-8564-cfc1624c\"");
  }
  b_.Configuracoes.WebService.Operacao = TOperacao::tpPIXCriar;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_Inter_APIOperação PIX_CRIAR nao Implementado para este Banco");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  // With the interest at zero the mora check no longer stops the call, so the error seen is the
  // one about the sandbox address.
  t.ValorMoraJuros = 0;
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("A URL SandBox não foi definida para o metodo"), std::string::npos);
  EXPECT_TRUE(Novos().empty());
}

TEST_F(InterTest, PlainSlipsByTheirPaddedNumber) {
  TFiscTitulo& t = Titulo();
  t.ValorMoraJuros = 0.5;
  // Code "1" with the value 0.5 becomes VALORDIA with valor 0.5 and taxa 0.
  t.CodigoMora = "1";
  t.DataMoraJuros = Dia(2026, 2, 11);
  // A fine date without a percentage is no fine: the body says NAOTEMMULTA and carries no date.
  t.DataMulta = Dia(2026, 2, 11);
  // The routes for cancelling and for the detail hold the padded number. A request with plain 123
  // would match none of them.
  Rotas({{"POST /cobranca/v2/boletos", {{"status", 200}, {"body", {{"nossoNumero", "00000000123"}, {"linhaDigitavel", "0779"}}}}},
         {"POST /cobranca/v2/boletos/00000000123/cancelar", {{"status", 204}, {"body", ""}}},
         {"PATCH /cobranca/v2/comandoInstrucao", {{"status", 204}, {"body", ""}}},
         {"GET /cobranca/v2/boletos/00000000123",
          {{"status", 200},
           {"body",
            {{"nossoNumero", "00000000123"}, {"situacao", "pago"}, {"valorNominal", 150}, {"valorTotalRecebido", 151},
             {"dataHoraSituacao", "2026-02-09T10:00:00"},
             {"mora", {{"codigo", "TAXAMENSAL"}, {"taxa", 1.5}, {"data", "2026-02-11"}}},
             {"multa", {{"codigo", "VALORFIXO"}, {"valor", 3}, {"data", "2026-02-11"}}},
             {"desconto1", {{"codigo", "PERCENTUALDATAINFORMADA"}, {"taxa", 2}, {"data", "2026-02-01"}}},
             {"pagador", {{"nome", "Maria"}, {"logradouro", "Rua A"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo(0);
  EXPECT_EQ(j["mora"], (json{{"codigoMora", "VALORDIA"}, {"data", "2026-02-11"}, {"valor", 0.5}, {"taxa", 0}}));
  EXPECT_EQ(j["multa"], (json{{"codigoMulta", "NAOTEMMULTA"}, {"valor", 0}, {"taxa", 0}}));
  EXPECT_EQ(TituloRet().LinhaDig, "0779");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(1), (json{{"motivoCancelamento", "PAGODIRETOAOCLIENTE"}}));
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaAlteracaoValorNominal;
  EXPECT_TRUE(ws_.Enviar(b_));
  // On the slip API this change of the nominal value goes out with an empty object; the charge API
  // sends the value, as the next test shows.
  EXPECT_EQ(Corpo(2), json::object());
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& r = TituloRet();
  // The answer has the date and time 2026-02-09T10:00:00, of which the date alone is kept. It is
  // read as the write-off date because the situation is "pago".
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 9));
  // Amounts in the answer are scaled on the way in: 151 becomes 1510000.
  EXPECT_EQ(r.ValorPago, 1510000);
  EXPECT_EQ(r.CodigoMoraJuros, TFiscCodigoJuros::cjTaxaMensal);
  // In the return the rate is scaled like an amount, 1.5 to 15000, although the title's own
  // ValorMoraJuros is a plain number.
  EXPECT_EQ(r.ValorMoraJuros, 15000);
  // VALORFIXO sets this flag and the fine is read from "valor", 3 becoming 30000.
  EXPECT_TRUE(r.MultaValorFixo);
  EXPECT_EQ(r.ValorMulta, 30000);
  EXPECT_EQ(r.CodigoDesconto, TFiscCodigoDesconto::cdPercentual);
  EXPECT_EQ(r.DataDesconto, Dia(2026, 2, 1));
  EXPECT_EQ(r.Sacado.Logradouro, "Rua A");
}

TEST_F(InterTest, PixChangeOfTheNominalValueIsAText) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "c-9";
  // 12345000 with four implied decimals is 1234.5, and the body is expected to hold exactly that
  // text, without trailing zeros.
  t.ValorDocumento = 12345000;
  t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaAlteracaoValorNominal;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  Rotas({{"PATCH /cobranca/v3/comandoInstrucao", {{"status", 204}, {"body", ""}}},
         {"POST /cobranca/v3/cobrancas/c-9/cancelar", {{"status", 202}, {"body", ""}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(0), (json{{"valorNominal", "1234.5"}}));
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  EXPECT_TRUE(ws_.Enviar(b_));
  // The reason sent for a write-off differs by API: this text here, PAGODIRETOAOCLIENTE on the
  // slip API.
  EXPECT_EQ(Corpo(1), (json{{"motivoCancelamento", "Solicitado Pela Empresa"}}));
}

TEST_F(InterTest, ErrorAnswersBecomeRejections) {
  Titulo();
  const struct {
    bool pix;
    int status;
    std::string corpo;
    // The expected rejections as pairs of code and message. For the first row "title" is the code,
    // and the message joins "detail" and "timestamp". A "violacoes" list gives one rejection per
    // item, without a code, built from reason, property and value.
    testing::Rejeicoes rejeicoes;
  } casos[] = {
      {false, 422, R"({"title":"X","detail":"Y","timestamp":"Z"})", {{"X", "Y Data e Hora: Z"}}},
      {false, 400,
       R"({"violacoes":[{"razao":"obrigatorio","propriedade":"cep","valor":""},{"razao":"invalido","propriedade":"uf","valor":"ZZ"}]})",
       {{"", "obrigatorio de cep Valor :"}, {"", "invalido de uf Valor :ZZ"}}},
      {true, 404, R"({"codigo":"404","mensagem":"nao encontrado","parametro":"codigoSolicitacao"})", {{"404", "nao encontrado"}}},
      // The charge API's errors in the slip API's forms keep the bank's words.
      {true, 422, R"({"title":"X","detail":"Y","timestamp":"Z"})", {{"X", "Y Data e Hora: Z"}}},
      {true, 409, R"({"codigo":"C1","mensagem":"duplicado","parametro":"seuNumero"})", {{"C1", "duplicado"}}},
      // No bank error in the answer: no rejection; the send's failure, the
      // status and the answer tell it.
      {true, 400, R"({"outro":1})", {}},
      {false, 500, R"({"outro":1})", {}},
  };
  for (const auto& c : casos) {
    b_.Cedente.CedenteWS.IndicadorPix = c.pix;
    // One title serves all the cases. A fresh return keeps the rejections of one case from being
    // counted in the next.
    b_.ListadeBoletos()[0]->RetornoWeb() = TFiscBoletoRetornoWS();
    Rotas({{c.pix ? "POST /cobranca/v3/cobrancas" : "POST /cobranca/v2/boletos", {{"status", c.status}, {"body", c.corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    EXPECT_EQ(testing::RejeicoesDe(Retorno()), c.rejeicoes) << c.corpo;
    EXPECT_EQ(Retorno().HTTPResultCode, c.status);
    // The bank's text is kept as it came, so an answer in a form that gives no rejection can still
    // be looked up here.
    EXPECT_EQ(Retorno().JSON, c.corpo);
  }
}

TEST_F(InterTest, AnAnswerThatIsNoJsonObjectStopsTheRun) {
  Titulo();
  for (bool pix : {false, true}) {
    b_.Cedente.CedenteWS.IndicadorPix = pix;
    b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
    const std::string rota = pix ? "POST /cobranca/v3/cobrancas" : "POST /cobranca/v2/boletos";
    Rotas({{rota, {{"status", 200}, {"body", "<html>manutencao</html>"}}}});
    // The JSON library's own parse message reaches the caller: a registration answered with a page
    // that is not JSON ends in an exception, not in a rejection.
    EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("parse error"), std::string::npos) << pix;
    // The operation is unchanged even when the run ends by an exception, in the PIX mode as well.
    EXPECT_EQ(b_.Configuracoes.WebService.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0) << pix;
  }
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  b_.ListadeBoletos().clear();
  // IndicadorPix is still on from the last round of the loop, hence the charge API's route. "[1]"
  // is valid JSON but no object, so it parses and fails later, when members are read from it.
  Rotas({{"GET /cobranca/v3/cobrancas", {{"status", 200}, {"body", "[1]"}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("type_error"), std::string::npos);
}

TEST_F(InterTest, DetailWithoutChargesKeepsTheChargesUnread) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // The answer leaves out "mora" and writes the due date day first, the two things checked below.
  Rotas({{"GET /cobranca/v2/boletos/00000000123",
          {{"status", 200}, {"body", {{"nossoNumero", "00000000123"}, {"situacao", "EMABERTO"}, {"dataVencimento", "10/02/2026"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& r = TituloRet();
  // No "mora" object: the return keeps its own code, no exemption is read.
  EXPECT_EQ(r.CodigoMoraJuros, TFiscCodigoJuros::cjValorDia);
  EXPECT_EQ(r.EstadoTituloCobranca, "EMABERTO");
  // Dates are year-first texts only.
  EXPECT_EQ(r.Vencimento, 0);
}

TEST_F(InterTest, ListPagesInBothModes) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  f.boletoVencido = TFiscIndicadorBoletoVencido::ibvSim;
  // Two date ranges are set at once, and the slip query writes one group of parameters for each:
  // due dates with VENCIDO first, then issue dates with EMABERTO,VENCIDO.
  f.dataVencimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  f.dataRegistro = {Dia(2026, 1, 1), Dia(2026, 1, 31)};
  f.indiceContinuidade = 2;
  Rotas({{"GET /cobranca/v2/boletos",
          {{"status", 200},
           {"body",
            {{"last", false},
             {"content",
              {{{"nossoNumero", "1"}, {"situacao", "pago"}, {"valorTotalRecebimento", 10}, {"dataHoraSituacao", "2026-02-09"}},
               {{"nossoNumero", "2"}, {"situacao", "PAGO"}, {"valorTotalRecebimento", 20}, {"dataHoraSituacao", ""}}}}}}}},
         {"GET /cobranca/v3/cobrancas",
          {{"status", 200},
           {"body",
            {{"ultimaPagina", true},
             {"cobrancas",
              {{{"cobranca", {{"codigoSolicitacao", "c-1"}, {"situacao", "RECEBIDO"}, {"origemRecebimento", "PIX"},
                              {"valorTotalRecebido", 5}, {"dataSituacao", "2026-02-09"}}},
                {"pix", {{"pixCopiaECola", "000201X"}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido(0)["query"],
            "itensPorPagina=1000&paginaAtual=2&filtrarDataPor=VENCIMENTO&situacao=VENCIDO&dataInicial=2026-02-01"
            "&dataFinal=2026-02-28&ordenarPor=DATAVENCIMENTO&filtrarDataPor=EMISSAO&situacao=EMABERTO,VENCIDO"
            "&dataInicial=2026-01-01&dataFinal=2026-01-31&ordenarPor=DATASITUACAO");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  // The page asked for was 2 and "last" is false, so the caller continues with 3.
  EXPECT_EQ(l.Objects(0).proximoIndice, 3);
  // "pago" in lower case writes the slip off but brings no received value.
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataBaixa, Dia(2026, 2, 9));
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorRecebido, 0);
  // "PAGO" in capitals brings the received value, 20 scaled to 200000. Its empty date text reads
  // as 0, so no write-off date is set.
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.ValorRecebido, 200000);
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.DataBaixa, 0);
  // Only the page's first return carries the status.
  EXPECT_EQ(l.Objects(0).HTTPResultCode, 200);
  EXPECT_EQ(l.Objects(1).HTTPResultCode, 0);

  // Emptied so that the count below is that of the PIX page alone.
  l.Clear();
  b_.Cedente.CedenteWS.IndicadorPix = true;
  // A paid-off filter uses neither the due dates nor the issue dates set earlier. The payment
  // range it does use was not set, so both of its ends go out as 0000-00-00.
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  // With index 0 the query has no page parameter.
  f.indiceContinuidade = 0;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido(1)["query"], "paginacao.itensPorPagina=1000&filtrarDataPor=PAGAMENTO&situacao=RECEBIDO"
                                "&dataInicial=0000-00-00&dataFinal=0000-00-00&ordenarPor=DATA_VENCIMENTO");
  ASSERT_EQ(l.Count(), 1);
  // The charge API marks the end with "ultimaPagina", the opposite of a continuation; the slip API
  // uses "last" in the same way.
  EXPECT_FALSE(l.Objects(0).indicadorContinuidade);
  const auto& r = l.Objects(0).DadosRet.TituloRet;
  // The origin of the payment, "origemRecebimento", is stored as the state code.
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "PIX");
  EXPECT_EQ(r.ValorRecebido, 50000);
  EXPECT_EQ(r.EMV, "000201X");
  EXPECT_EQ(r.NossoNumeroCorrespondente, "c-1");
}

TEST_F(InterTest, PixDetailWithoutChargesReadsThemAsNone) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  Titulo().NossoNumeroCorrespondente = "c-5";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  const std::string comEncargos =
      R"({"cobranca":{"codigoSolicitacao":"c-5","situacao":"A_RECEBER"},"mora":{"codigo":"TAXAMENSAL","taxa":1},)"
      R"("multa":{"codigo":"VALORFIXO","valor":3}})";
  // Written as text with "situacao" before "codigoSolicitacao". A json object would sort its
  // members by name and swap them, and the last check of this test could no longer tell the bank's
  // text from one written out again.
  const std::string semEncargos = R"({"cobranca":{"situacao":"A_RECEBER","codigoSolicitacao":"c-5"}})";
  Rotas({{"GET /cobranca/v3/cobrancas/c-5",
          json::array({{{"status", 200}, {"body", comEncargos}}, {{"status", 200}, {"body", semEncargos}}})}});
  // The first answer fills interest and fine on the title's return. This is needed for the second
  // call to prove that it resets them instead of finding them untouched.
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(TituloRet().CodigoMoraJuros, TFiscCodigoJuros::cjTaxaMensal);
  EXPECT_TRUE(TituloRet().MultaValorFixo);
  // A charge answer without "mora" and "multa" is an exempt charge without
  // a fine, whatever the return held.
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& r = TituloRet();
  EXPECT_EQ(r.CodigoMoraJuros, TFiscCodigoJuros::cjIsento);
  EXPECT_EQ(r.ValorMoraJuros, 0);
  EXPECT_EQ(r.PercentualMulta, 0);
  EXPECT_EQ(r.ValorMulta, 0);
  EXPECT_FALSE(r.MultaValorFixo);
  // The answer's text keeps its members' order.
  EXPECT_EQ(Retorno().JSON, semEncargos);
}

TEST_F(InterTest, AnUnreadablePlainPageIsARejectionOnlyWhenTheSendSucceeded) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& l = b_.ListaConsultaRetornoWeb;
  // A 200 page that does not read would pass for an empty page.
  Rotas({{"GET /cobranca/v2/boletos", {{"status", 200}, {"body", "<html>manutencao</html>"}}}});
  // The send itself succeeded, so the result is true. The rejection, with the HTTP status as its
  // code and the page in its message, is the caller's sign that the list was not read.
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(testing::RejeicoesDe(l.Objects(0)), (testing::Rejeicoes{{"200", "Resposta do banco ilegível: <html>manutencao</html>"}}));
  // A failed send tells the failure itself: the page adds no rejection.
  l.Clear();
  Rotas({{"GET /cobranca/v2/boletos", {{"status", 502}, {"body", "<html>Bad Gateway</html>"}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).ListaRejeicao().Count(), 0);
  EXPECT_EQ(l.Objects(0).HTTPResultCode, 502);
  // The unreadable page is not stored as JSON; the status 502 and the false result carry the
  // failure.
  EXPECT_TRUE(l.Objects(0).JSON.empty());
}

}  // namespace
}  // namespace quinvo::boleto
