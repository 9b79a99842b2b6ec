// Itaú's boleto API against the bank double.
#include "boleto/ws/itau.h"
#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"
#include "platform/crypto/secret_box.h"
#include "platform/crypto/testing/test_pki.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;
using O = TFiscTipoOcorrencia;

// The cash service path that registration, write-off and changes share. The detailed query and the
// movement list go to paths of their own, spelled out in their tests.
constexpr const char* kCash = "/cash_management/v2";
// The beneficiary id the requests must carry, built from the fixture's account: branch 12 padded
// to 0012, account 1234 padded to 0001234, then the digit 5. A change to those three fields in
// SetUp has to be made here too.
constexpr const char* kId = "001200012345";
// The company's certificate as the bank sees it in the handshake.
constexpr const char* kEmpresaCN = "EMPRESA TESTE LTDA:11222333000181";

// Each test sends through ws_ to the double and then checks two things: the requests the double
// recorded and what the reader left on the title or in the query list. SetUp gives a complete
// account, so a test changes only what it is about.
class ItauTest : public testing::BankApiTest {
 protected:
  // The bank asks for the beneficiary's client certificate.
  static void SetUpTestSuite() { Abrir("itau", true); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobItau,
             {"itau.cash", "itau.pix", "itau.consulta", "itau.movimentos", "itau.token", "itau.sandbox"});
    // Kept in the form the scenario's routes use, method and path, so that a test can put its own
    // token answer under this key.
    tokenRota_ = "POST /api/oauth/token";
    TFiscCedente& c = b_.Cedente;
    // Branch and account are shorter than the bank's fields on purpose, so the padding shows in
    // the id checked against kId.
    c.Agencia = "12";
    c.Conta = "1234";
    c.ContaDigito = "5";
    // The blanks around the key are there to be trimmed: the Pix test expects it without them.
    c.PIX.Chave = " chave@pix.com ";
    c.CedenteWS.ClientID = "itau-cli";
    c.CedenteWS.ClientSecret = std::string("s&c=") + testing::kSegredo;
    auto& ws = b_.Configuracoes.WebService;
    ws.VersaoDF = "V2";
    // Under this environment the bodies carry the step "validacao" for a plain slip and
    // "simulacao" for one with Pix, and both are checked below.
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    // The company's A1 certificate as billing hands it over from the
    // account's settings: the PFX file and its password.
    const auto& pki = crypto::testing::TestPki::Shared();
    // The process id in the name keeps test processes that run side by side from overwriting or
    // removing each other's certificate.
    pfx_ = std::filesystem::path(::testing::TempDir()) / ("itau-empresa-" + std::to_string(::getpid()) + ".pfx");
    crypto::testing::WriteFile(pfx_, pki.Pfx(pki.company(), kSenhaPfx));
    // The file holds a private key, so only its owner may read or write it.
    std::filesystem::permissions(pfx_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ws.ArquivoPFX = pfx_.string();
    ws.Senha = kSenhaPfx;
  }
  // Adds a title to the component's list and returns a reference into it. Tests go on using that
  // reference after adding further titles, so the list must not move them; clearing the list ends
  // it.
  TFiscTitulo& Titulo(const std::string& nn = "123") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SetCarteira("109");
    t.SetNossoNumero(nn);
    t.DataDocumento = Dia(2026, 1, 5);
    t.SetVencimento(Dia(2026, 2, 10));
    // Amounts are whole numbers with four implied decimals: 1500000 is 150.00. The bank's fields
    // show it as "150.00" or, in cents over 17 digits, as "00000000000015000".
    t.SetValorDocumento(1500000);
    t.Sacado.NomeSacado = "Empresa Pagadora";
    t.Sacado.CNPJCPF = "11.222.333/0001-81";
    t.Sacado.Logradouro = "Rua B";
    t.Sacado.Numero = "20";
    return t;
  }
  void TearDown() override {
    // The error_code form does not throw, so a file that was never written cannot stop the base
    // class from cleaning up after it.
    std::error_code ec;
    std::filesystem::remove(pfx_, ec);
    BankApiTest::TearDown();
  }
  // The recorded body is text, so it is parsed before members are compared. The parsed object
  // sorts its members, which makes these checks blind to the order sent; the change test compares
  // the raw text instead.
  static json Corpo(const json& p) { return json::parse(p["body"].get<std::string>()); }
  // It contains kSegredo like the client secret does, so one search of the log for that text
  // covers both.
  static inline const std::string kSenhaPfx = std::string("pfx-") + testing::kSegredo;
  std::filesystem::path pfx_;
};

// One send of three titles must make four requests: a token, then one registration for each title.
// The first title carries interest, fine and instructions; the second differs by a document kind
// the bank does not know.
TEST_F(ItauTest, RegistrationBodyAmountsAndOneTokenForThreeTitles) {
  TFiscTitulo& t = Titulo();
  t.ValorMoraJuros = 0.33;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  // One day after the due date of 10 February, which gives quantidade_dias_juros 1. The fine
  // starts on the 12th and gives 2 in the same way.
  t.DataMoraJuros = Dia(2026, 2, 11);
  t.PercentualMulta = 2;
  t.DataMulta = Dia(2026, 2, 12);
  t.Instrucao1 = "0105";
  t.Instrucao2 = "01";
  // The protest date equals the due date, a difference of 0 days, so the 5 days expected below can
  // only agree with the last two digits of "0105".
  t.DataProtesto = t.Vencimento;
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  t.EspecieDoc = "dm";
  // A kind outside the bank's table must fall back to "99", while "dm" in small letters must still
  // be found as "01".
  Titulo("124").EspecieDoc = "XYZ";
  Titulo("125");
  Rotas({{std::string("POST ") + kCash + "/boletos",
          {{"status", 200},
           {"body",
            {{"data",
              {{"dado_boleto",
                {{"codigo_carteira", "109"},
                 {"valor_total_titulo", "00000000000015000"},
                 {"pagador",
                  {{"pessoa",
                    {{"nome_pessoa", "Empresa Pagadora"},
                     {"tipo_pessoa",
                      {{"codigo_tipo_pessoa", "J"}, {"numero_cadastro_nacional_pessoa_juridica", "11222333000181"}}}}}}},
                 {"dados_individuais_boleto",
                  {{{"id_boleto_individual", "b-1"},
                    {"numero_nosso_numero", ""},
                    {"codigo_barras", "34191"},
                    {"numero_linha_digitavel", "34190.0"},
                    {"valor_titulo", "150.00"},
                    {"data_vencimento", "2026-02-10"}}}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto todos = Novos();
  // An assertion that stops the test, since the lines after it index into the list.
  ASSERT_EQ(todos.size(), 4u);
  // The token and every slip went over the company's certificate.
  for (const json& p : todos) EXPECT_EQ(p["client_cn"], kEmpresaCN) << p["path"];
  EXPECT_EQ(todos[0]["path"], "/api/oauth/token");
  // The double records the secret as ***, so the expected body shows that text where kSegredo was
  // sent.
  EXPECT_EQ(todos[0]["body"], "grant_type=client_credentials&client_id=itau-cli&client_secret=s&c=***");
  const json& p = todos[1];
  EXPECT_EQ(p["headers"]["x-itau-apikey"], "itau-cli");
  EXPECT_EQ(p["headers"]["x-itau-correlationID"], "itau-cli");
  const auto j = Corpo(p);
  // Leaves the body in the double's folder for reading. The ordered parser is used here because it
  // keeps the members as they were sent.
  std::ofstream(double_->Pasta() / "registro.json") << nlohmann::ordered_json::parse(p["body"].get<std::string>()).dump(2);
  const auto& data = j["data"];
  EXPECT_EQ(data["etapa_processo_boleto"], "validacao");
  EXPECT_EQ(data["beneficiario"]["id_beneficiario"], kId);
  const auto& d = data["dado_boleto"];
  EXPECT_EQ(d["valor_total_titulo"], "00000000000015000");
  // An amount that was not set is still written, as 17 zeros, and not left out.
  EXPECT_EQ(d["valor_abatimento"], "00000000000000000");
  EXPECT_EQ(d["codigo_especie"], "01");
  EXPECT_EQ(Corpo(todos[2])["data"]["dado_boleto"]["codigo_especie"], "99");
  EXPECT_EQ(d["indicador_pagamento_parcial"], false);
  EXPECT_EQ(d["desconto_expresso"], "False");
  EXPECT_EQ(d["pagador"]["pessoa"]["tipo_pessoa"]["codigo_tipo_pessoa"], "J");
  EXPECT_EQ(d["dados_individuais_boleto"][0]["valor_titulo"], "00000000000015000");
  // The title has no SeuNumero, and the text expected here is its nosso número padded to eight
  // digits.
  EXPECT_EQ(d["dados_individuais_boleto"][0]["texto_seu_numero"], "00000123");
  // The percentage has five implied decimals over 12 digits: 2 becomes 200000 and then
  // "000000200000".
  EXPECT_EQ(d["multa"], (json{{"codigo_tipo_multa", "02"}, {"percentual_multa", "000000200000"},
                               {"quantidade_dias_multa", 2}}));
  EXPECT_EQ(d["juros"], (json{{"codigo_tipo_juros", "93"}, {"quantidade_dias_juros", 1},
                               {"valor_juros", "00000000000000033"}}));
  // Building the body also writes the interest code back to the title, so a send changes the title
  // it is given.
  EXPECT_EQ(t.CodigoMora, "93");
  // The first instruction is split into code 01 and 5 days, with dia_util from the protest day
  // type. The second is only "01" and so goes without days.
  EXPECT_EQ(d["instrucao_cobranca"],
            (json::array({{{"codigo_instrucao_cobranca", "01"}, {"quantidade_dias_apos_vencimento", 5}, {"dia_util", true}},
                          {{"codigo_instrucao_cobranca", "01"}}})));
  EXPECT_EQ(d["recebimento_divergente"], (json{{"codigo_tipo_autorizacao", "03"}, {"codigo_tipo_recebimento", "P"}}));

  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet;
  // The answer's 15000 cents come back as 1500000, the same scale as the title's own amount.
  EXPECT_EQ(w.TituloRet.ValorDocumento, 1500000);
  EXPECT_EQ(w.IDBoleto.IDBoleto, "b-1");
  EXPECT_EQ(w.IDBoleto.NossoNum, "00000123");  // empty in the answer: the title's
  // The payer's number is read from the company field, as the person type in the answer is "J".
  EXPECT_EQ(w.TituloRet.Sacado.CNPJCPF, "11222333000181");
  EXPECT_EQ(w.TituloRet.LinhaDig, "34190.0");
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_EQ(log.find(testing::kSegredo), std::string::npos);
  // The API key header is still logged, but with its value masked, so the log shows that it was
  // sent.
  EXPECT_NE(log.find("x-itau-apikey: ***"), std::string::npos);
}

// With the Pix indicator on, the same registration goes to another service, and its members sit at
// the top of the body instead of under "data". The partial payment flag of the plain slip must be
// gone, and the QR data comes back in two places: emv on the title and location in the returned
// URL.
TEST_F(ItauTest, ABolecodeGoesFlatToThePixService) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  // Interest by the day without its start date: the date goes as zeros.
  TFiscTitulo& t = Titulo();
  t.ValorMoraJuros = 0.5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  Rotas({{"POST /recebimentos-pix/v1/boletos-pix",
          {{"status", 200},
           {"body", {{"data", {{"dados_qrcode", {{"emv", "000201"}, {"txid", "TX"}, {"location", "pix.itau/x"}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto j = Corpo(Novos(true).back());
  EXPECT_EQ(j["etapa_processo_boleto"], "simulacao");
  EXPECT_EQ(j["dados_qrcode"]["chave"], "chave@pix.com");
  EXPECT_EQ(j["dado_boleto"]["descricao_instrumento_cobranca"], "boleto_pix");
  EXPECT_FALSE(j["dado_boleto"].contains("indicador_pagamento_parcial"));
  EXPECT_EQ(j["dado_boleto"]["juros"]["data_juros"], "0000-00-00");
  EXPECT_EQ(b_.ListadeBoletos()[0]->QrCode.emv, "000201");
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.URL, "pix.itau/x");
}

// Write-off and changes are PATCH requests to a slip named by beneficiary id, wallet and padded
// nosso número: 001200012345, 109 and 00000123. The last path segment names the field to change.
TEST_F(ItauTest, WriteOffAndChangesAddressTheSlipById) {
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  const std::string slip = std::string(kCash) + "/boletos/" + kId + "10900000123";
  // A 204 has no body to read and must still count as success.
  Rotas({{"PATCH " + slip + "/baixa", {{"status", 204}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["path"], slip + "/baixa");
  // The write-off has nothing to say beyond its path, but an empty object is still sent.
  EXPECT_EQ(Novos(true).back()["body"], "{}");

  struct Caso {
    O ocorrencia;
    const char* campo;
    const char* corpo;
  };
  // 1.2345 on the four-decimal scale, sent with two decimals as "1.23".
  t.ValorAbatimento = 12345;
  // Expected padded on the left with zeros to ten characters.
  t.SeuNumero = "AB12";
  const Caso casos[] = {
      {O::toRemessaAlteracaoValorNominal, "valor_nominal", R"({"valor_titulo":"150.00"})"},
      {O::toRemessaConcederAbatimento, "abatimento", R"({"valor_abatimento":"1.23"})"},
      {O::toRemessaSustarProtesto, "protesto", R"({"protesto":{"codigo_tipo_protesto":4}})"},
      {O::toRemessaAlterarSeuNumero, "seu_numero", R"({"texto_seu_numero":"000000AB12"})"},
      {O::toRemessaDispensarMulta, "multa", R"({"multa":{"codigo_tipo_multa":"03"}})"},
      // A discount up to a day after the due date: the days between the two.
      {O::toRemessaAlterarDesconto, "desconto",
       R"({"desconto":{"codigo_tipo_desconto":"01","descontos":[{"quantidade_dias_desconto":3,"valor_desconto":"5.00"}]}})"},
      {O::toRemessaRegistrar, "", "{}"},
  };
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 50000;
  // Three days after the due date of 10 February, hence quantidade_dias_desconto 3 in the table
  // above.
  t.DataDesconto = Dia(2026, 2, 13);
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  json rotas;
  // A registration sent as a change names no field, so its path is expected to end in the bare
  // slash.
  for (const Caso& c : casos) rotas["PATCH " + slip + "/" + c.campo] = {{"status", 200}};
  Rotas(rotas);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    // Only the occurrence differs from one send to the next. The title already holds every value,
    // so each body must pick just the field its occurrence asks for.
    t.OcorrenciaOriginal.Tipo = c.ocorrencia;
    EXPECT_TRUE(ws_.Enviar(b_));
    EXPECT_EQ(Novos(true).back()["path"], slip + "/" + c.campo);
    EXPECT_EQ(Novos(true).back()["body"], c.corpo);
  }
  // Refusals while the change is built: nothing is sent.
  const size_t antes = Novos(true).size();
  // A protest has no field among the changes here, so the send throws instead of patching
  // something else.
  t.OcorrenciaOriginal.Tipo = O::toRemessaProtestar;
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSException);
  b_.Cedente.ContaDigito.clear();
  // This occurrence was sent without trouble in the loop, which leaves the cleared account digit
  // as the only cause of the refusal. The text is compared whole, with its final space.
  t.OcorrenciaOriginal.Tipo = O::toRemessaSustarProtesto;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_Itau_API Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. ");
  EXPECT_EQ(Novos(true).size(), antes);
}

// The return code and the rejections are read separately. The code comes from a top-level "codigo"
// of an error answer, while rejections come from codigo_erro, from mensagem with its campos, or
// from a nested error object. So a 422 can give code "0" and no rejection, and a 200 gives neither
// even if it carries a code.
TEST_F(ItauTest, TheBanksErrorsBecomeRejections) {
  struct Caso {
    int status;
    const char* corpo;
    std::string codRetorno;
    testing::Rejeicoes rejeicoes;
  };
  const Caso casos[] = {
      {422, R"({"codigo":"0","codigo_erro":"12","mensagem_erro":"x"})", "0", {{"12", "x"}}},
      {400, R"({"codigo":"400","mensagem":"invalido","campos":[{"codigo":"c1","mensagem":"cep","valor":"9"}]})", "400",
       {{"400", "invalido"}, {"c1", "cep"}}},
      {401, R"({"error":{"codigo":"401","mensagem":"token"}})", "", {{"401", "token"}}},
      {200, R"({"codigo":"99","mensagem":"ignorado"})", "", {}},
      // Refusals in no shape of the bank's errors add no rejection: the
      // send itself reports the status.
      {422, R"({"codigo":"0","mensagem":"x"})", "0", {}},
      {500, R"({"falha":"interna"})", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    // A send goes through the whole list, and rejections stay with their title, so each case
    // starts with a single fresh one.
    b_.ListadeBoletos().clear();
    Titulo();
    Rotas({{std::string("POST ") + kCash + "/boletos", {{"status", c.status}, {"body", c.corpo}}}});
    ws_.Enviar(b_);
    const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
    EXPECT_EQ(w.CodRetorno, c.codRetorno);
    EXPECT_EQ(testing::RejeicoesDe(w), c.rejeicoes);
  }
}

// A token answer of success without a token gives an empty token: the title
// still goes, with "Bearer " alone, and the bank's refusal is what is read.
TEST_F(ItauTest, ASuccessfulTokenAnswerWithoutATokenStillSendsTheTitle) {
  Titulo();
  json rotas = {{std::string("POST ") + kCash + "/boletos",
                 {{"status", 401}, {"body", R"({"error":{"codigo":"401","mensagem":"token"}})"}}}};
  // Replaces the token answer for this test: status 200 and a lifetime, but no access token.
  rotas[tokenRota_] = {{"status", 200}, {"body", {{"expires_in", 3600}}}};
  Rotas(rotas);
  // The outer check is that no exception leaves the send, the inner one that the send reports
  // failure.
  EXPECT_EQ(Erro([&] { EXPECT_FALSE(ws_.Enviar(b_)); }), "");
  // The empty token is not asked for a second time, even after the bank's 401.
  EXPECT_EQ(Tokens(), 1u);
  const json p = Pedido();
  EXPECT_EQ(p["path"], std::string(kCash) + "/boletos");
  // Trimmed because the blank after "Bearer" may or may not survive as the end of a header value.
  EXPECT_EQ(text::Trim(p["headers"]["Authorization"].get<std::string>()), "Bearer");
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_EQ(w.HTTPResultCode, 401);
  EXPECT_EQ(testing::RejeicoesDe(w), (testing::Rejeicoes{{"401", "token"}}));
  // The token steps write no log line of their own.
  EXPECT_EQ(Log().find("Erro ao gerar token"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Autenticando Token"), std::string::npos) << Log();
}

TEST_F(ItauTest, WithoutTheCompanysCertificateTheBankRefusesTheConnection) {
  // This test sends through the component itself, not through ws_, so the component's own checks
  // come first and its error text is the one compared.
  Titulo();
  // What the component checks of the beneficiary before sending.
  b_.Cedente.Nome = "EMPRESA MODELO";
  // Fields are filled only when empty, so the account set in SetUp stays as it is.
  if (b_.Cedente.Agencia.empty()) b_.Cedente.Agencia = "3069";
  if (b_.Cedente.AgenciaDigito.empty()) b_.Cedente.AgenciaDigito = "1";
  if (b_.Cedente.Conta.empty()) b_.Cedente.Conta = "12345";
  if (b_.Cedente.ContaDigito.empty()) b_.Cedente.ContaDigito = "6";
  // The title's route would answer with success, so a send that got past the handshake could not
  // look like this failure.
  Rotas({{std::string("POST ") + kCash + "/boletos", {{"status", 200}, {"body", json::object()}}}});
  auto& ws = b_.Configuracoes.WebService;
  // File and password are cleared together, which leaves the client with no certificate to
  // present.
  ws.ArquivoPFX.clear();
  ws.Senha.clear();
  std::string erro;
  try {
    b_.Enviar();
  } catch (const std::exception& e) {
    erro = e.what();
  }
  // No answer is read as any answer: status 0 and an empty body. The
  // component rewraps the dispatcher's failure (its reader has no code).
  EXPECT_EQ(erro, "Erro: Falha na Autenticação: HTTP_Code=0 Erro=");
  EXPECT_TRUE(Novos().empty()) << "nothing passed the handshake";
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find(" - Falha Envio: TBoletoWS\r\n"), std::string::npos) << log;
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet.LinhaDig, "");
}

// The query goes out with the padded nosso número and gets two slips back; the values must come
// from the last, "segundo". The fields of the result are gathered from several blocks of that
// slip: payments, history and write-off.
TEST_F(ItauTest, DetailedQueryReadsTheLastSlip) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET /boletoscash/v2/boletos",
          {{"status", 200},
           {"body",
            {{"data",
              {{{"id_boleto", "primeiro"}},
               {{"id_boleto", "segundo"},
                {"dado_boleto",
                 {{"data_emissao", "2026-01-05"},
                  {"dados_individuais_boleto",
                   {{{"situacao_geral_boleto", "Paga"}, {"valor_titulo", 150}, {"numero_nosso_numero", "00000123"}}}},
                  {"pagamentos_cobranca",
                   {{{"data_inclusao_pagamento", "2026-02-09T10:20:30.123"}, {"valor_pago_total_cobranca", "151.50"}}}},
                  {"historico", {{{"operacao", "Titulo Liquidado"}, {"data", "2026-02-11"}}}},
                  {"baixa", {{"motivo_baixa", "Baixa por ter sido liquidado"},
                             {"data_inclusao_alteracao_baixa", "2026-02-12T08:00:00"}}}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["query"],
            std::string("id_beneficiario=") + kId + "&codigo_carteira=109&nosso_numero=00000123&view=specific");
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet;
  EXPECT_EQ(w.IDBoleto.IDBoleto, "segundo");
  const auto& t = w.TituloRet;
  EXPECT_EQ(t.DataRegistro, Dia(2026, 1, 5));
  EXPECT_EQ(t.ValorPago, 1515000);
  // Paid 151.50 less the title's 150.00 leaves 1.50, which is 15000 on the four-decimal scale.
  EXPECT_EQ(t.ValorOutrasDespesas, 15000);
  // Dates are days with the time as a fraction, so 10:20:30.123 is divided by 86400. The tolerance
  // of 1e-9 day is under a tenth of a millisecond, tight enough to notice lost milliseconds.
  EXPECT_NEAR(t.DataMovimento, Dia(2026, 2, 9) + (10 * 3600 + 20 * 60 + 30.123) / 86400.0, 1e-9);
  // The credit date comes from the history entry "Titulo Liquidado", not from the payment block.
  EXPECT_EQ(t.DataCredito, Dia(2026, 2, 11));
  EXPECT_NEAR(t.DataBaixa, Dia(2026, 2, 12) + 8 / 24.0, 1e-9);
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "10");
  EXPECT_EQ(t.Mensagem, (std::vector<std::string>{"Baixa por ter sido liquidado"}));
}

// The query needs no title: results are added to ListaConsultaRetornoWeb, which grows with each
// send. The route holds three answers that are used up in order, so the first three sends read
// page 0, page 1 and a server error.
TEST_F(ItauTest, MovementListsByFilterAndPage) {
  auto& f = b_.Configuracoes.WebService.Filtro;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento.DataInicio = Dia(2026, 2, 10);
  // The reader returns the next page in proximoIndice but leaves the filter alone: the last query
  // of the test still asks for page=2. A caller has to move this index itself.
  f.indiceContinuidade = 2;
  const std::string caminho = std::string("/boletos/v3/francesas/") + kId + "/movimentacoes";
  Rotas({{"GET " + caminho,
          json::array(
              {{{"status", 200},
                {"body",
                 {{"pagination", {{"page", 0}, {"total_pages", 2}}},
                  {"data",
                   {{{"codigo_status", "bl"},
                     {"nosso_numero", "00000123"},
                     {"valor_titulo", 150},
                     {"data_movimentacao", "2026-02-10"},
                     {"valor_liquido_lancado", 148.5},
                     {"operacoes_cobranca",
                      {{{"descricao", "TARIFA DE COBRANÇA"}, {"valor", -1.5}}, {{"descricao", "Juros"}, {"valor", 0.2}}}}},
                    {{"codigo_status", "E"}}}}}}},
               {{"status", 200}, {"body", {{"pagination", {{"page", 1}, {"total_pages", 2}}}, {"data", {{{"codigo_status", "E"}}}}}}},
               {{"status", 503}, {"body", ""}}})}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["query"], "data=2026-02-10&tipo_movimentacao=liquidacoes&page=2");
  auto& l = b_.ListaConsultaRetornoWeb;
  // The answer has two entries, and the one with status "E" is not listed.
  ASSERT_EQ(l.Count(), 1);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  // Pages count from 0, so page 0 of 2 has a successor, page 1, and page 1 is the last.
  EXPECT_EQ(l.Objects(0).proximoIndice, 1);
  const auto& t = l.Objects(0).DadosRet.TituloRet;
  EXPECT_EQ(t.EstadoTituloCobranca, "Liquidado Bolecode");
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "10");
  // The interest comes from the operation named "Juros": 0.2 becomes 2000. The tariff entry beside
  // it must not be added in.
  EXPECT_EQ(t.ValorMoraJuros, 2000);
  EXPECT_EQ(t.ValorRecebido, 1485000);
  EXPECT_EQ(t.ValorPago, 1500000);

  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_FALSE(l.Objects(1).indicadorContinuidade);
  // A page left with no entry still adds one item, which carries the notice as a rejection, and
  // the send counts as successful.
  ASSERT_EQ(l.Objects(1).ListaRejeicao().Count(), 1);
  EXPECT_EQ(l.Objects(1).ListaRejeicao().Objects(0).Mensagem, "Lista de retorno vazia!");

  ws_.Enviar(b_);
  ASSERT_EQ(l.Count(), 3);
  const auto& r = l.Objects(2).ListaRejeicao();
  ASSERT_EQ(r.Count(), 1);
  // An empty 503 gives no JSON to read, so the code of the rejection is the HTTP status.
  EXPECT_EQ(r.Objects(0).Codigo, "503");
  EXPECT_EQ(r.Objects(0).Versao, "ERRO INTERNO ITAU");

  b_.Cedente.CedenteWS.IndicadorPix = true;
  Rotas({{"GET " + caminho, {{"status", 200}, {"body", {{"data", json::array()}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The same filter value asks for other movements with Pix on: "baixas" of bolecodes, where the
  // first query asked for "liquidacoes".
  EXPECT_EQ(Novos(true).back()["query"], "data=2026-02-10&tipo_cobranca=bolecode&tipo_movimentacao=baixas&page=2");
  // Open slips have no movement type in this query, so the send throws.
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSException);
}

}  // namespace
}  // namespace quinvo::boleto

namespace quinvo::boleto {
namespace {

// The application keeps the token between runs through the authentication
// events: sealed by the secret box in tokens.ini, opened on the next run,
// which then asks the bank for none.
TEST_F(ItauTest, TheEventsKeepTheTokenSealedBetweenRuns) {
  // It lies one level above the double's folder and can outlast a run, which is why the test
  // removes it before the first send.
  const auto ini = double_->Pasta().parent_path() / "tokens.ini";
  const auto temp = ini.string() + "." + std::to_string(::getpid());
  b_.OnDepoisAutenticar = [&](const std::string& token, TFiscData validade) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is renamed.
    std::ofstream(temp, std::ios::binary) << "[itau]\r\ntoken=" << crypto::SecretBox::Default().Seal(token)
                                          << "\r\nvalidade=" << std::to_string(validade) << "\r\n";
    // Renaming replaces the old file in one step, so a reader finds either the old token or the
    // new one, never half a file.
    std::filesystem::rename(temp, ini);
  };
  b_.OnAntesAutenticar = [&](std::string& token, TFiscData& validade) {
    // Before the first send there is no file: the loop reads nothing, and token and validity stay
    // as they were passed in.
    std::ifstream in(ini, std::ios::binary);
    std::string linha;
    while (std::getline(in, linha)) {
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      // A token that cannot be opened becomes empty instead of an error.
      if (linha.starts_with("token=")) token = crypto::SecretBox::Default().Open(linha.substr(6)).value_or("");
      if (linha.starts_with("validade=")) validade = std::stod(linha.substr(9));
    }
  };
  std::filesystem::remove(ini);
  Titulo();
  Rotas({{std::string("POST ") + kCash + "/boletos", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The second send stands for the next run: it gets the token from the file through the event, so
  // the count below stays at one.
  EXPECT_TRUE(ws_.Enviar(b_));
  size_t tokens = 0;
  for (const json& p : Novos()) tokens += p["path"] == "/api/oauth/token";
  EXPECT_EQ(tokens, 1u);
  const std::string guardado = LerTexto(ini);
  EXPECT_NE(guardado.find("token="), std::string::npos);
  EXPECT_EQ(guardado.find(testing::kSegredo), std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
