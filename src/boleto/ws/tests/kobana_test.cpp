// The Kobana boleto integrator against the bank double.
#include "boleto/ws/kobana.h"
#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using O = TFiscTipoOcorrencia;

// The bank is still Itaú, but the integrator setting sends everything to Kobana. Unlike the Itaú
// fixture, this one asks for no client certificate: the client secret goes as the bearer token.
class KobanaTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("integrator"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobItau, {"kobana.api"});
    // The clock is fixed because the list query derives its start date from it: 2 March gives
    // updated_from=2026-03-01.
    b_.Relogio = [] { return EncodeDateTime(2026, 3, 2, 9, 0, 0); };
    TFiscCedente& c = b_.Cedente;
    c.IntegradoraBoleto = TFiscIntegradoraBoleto::tibKobana;
    c.Nome = "Empresa";
    c.CedenteWS.ClientSecret = std::string("kb-") + testing::kSegredo;
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  }
  TFiscTitulo& Titulo(const std::string& nn) {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SetCarteira("109");
    t.SetNossoNumero(nn);
    // The blanks around the number come back in the integrator's answer and must be trimmed there,
    // giving "NF 1".
    t.NumeroDocumento = " NF " + nn + " ";
    t.EspecieDoc = "dm";
    t.SetVencimento(Dia(2026, 2, 10));
    // 150.50 with four implied decimals. No document date is set, which the registration test
    // relies on.
    t.SetValorDocumento(1505000);
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "11.222.333/0001-81";
    t.Sacado.Email = "m@x.com";
    return t;
  }
  // The account answer most tests start from. Its id 12 ends up in KeyUser and in the queries, its
  // uid "ab12" in ClientID and in the X_ACCOUNT_UID header.
  static json Conta() {
    return {{"status", 200}, {"body", {{"data", {{"bank_billet_account_id", 12}, {"account_uid", "ab12"}}}}}};
  }
};

// Every title goes through account lookup, existence query and, only when the query finds nothing,
// registration. With the second title already known, three titles make eight requests: three, two
// and three. The account is looked up again for each title and not kept from the one before.
TEST_F(KobanaTest, EachRegistrationLooksUpTheAccountAndTheSlipFirst) {
  Titulo("1");
  Titulo("2");
  Titulo("3");
  double_->Cenario(
      {{"routes",
        {{"POST /v2/fisc/accounts/find_or_create", Conta()},
         {"GET /v1/bank_billets",
          json::array({{{"status", 200}, {"body", json::array()}},
                       {{"status", 200}, {"body", json::array({{{"id", 5}}})}},
                       {{"status", 200}, {"body", json::array()}}})},
         {"POST /v1/bank_billets",
          {{"status", 201},
           {"body", {{"barcode", "34191"}, {"line", "34190.1"}, {"processed_our_number", "109/00000001-7"},
                     {"expire_at", "2026-02-10"}, {"amount", 150.5}, {"document_number", " NF 1 "}}}}}}}});
  // True although one title was skipped. When the only title is known, the same call gives false,
  // as the next tests show.
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = Novos();
  std::vector<std::string> feitos;
  for (const json& x : p) feitos.push_back(x["method"].get<std::string>() + " " + x["path"].get<std::string>());
  const std::vector<std::string> umTitulo = {"POST /v2/fisc/accounts/find_or_create", "GET /v1/bank_billets"};
  std::vector<std::string> esperado;
  for (int i = 0; i < 3; ++i) {
    esperado.insert(esperado.end(), umTitulo.begin(), umTitulo.end());
    // Index 1 is the title the integrator already has, so no registration is expected for it.
    if (i != 1) esperado.push_back("POST /v1/bank_billets");
  }
  EXPECT_EQ(feitos, esperado);
  // The double masks the secret part of the token and leaves its "kb-" start readable.
  EXPECT_EQ(p[0]["headers"]["authorization"], "Bearer kb-***");
  const json conta = json::parse(p[0]["body"].get<std::string>());
  EXPECT_EQ(conta["payload"]["Banco"], 341);
  // Without a Pix key the block is left out altogether, not sent empty.
  EXPECT_FALSE(conta["payload"].contains("PIX"));
  b_.Cedente.PIX = {TFiscPIXTipoChave::tchEmail, "pix@empresa.com"};
  // Serialized directly, with no further send. The text is compared because TipoChavePIX must stay
  // ahead of Chave, an order that sorting by name would turn around.
  const auto comPix = TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(b_);
  EXPECT_EQ(comPix["payload"]["PIX"].dump(), R"({"TipoChavePIX":1,"Chave":"pix@empresa.com"})");
  // The raw number starts with the wallet, 109; the rest is not compared here.
  EXPECT_TRUE(p[1]["query"].get<std::string>().starts_with("bank_billet_account_id=12&processed_our_number_raw=109"))
      << p[1]["query"];
  // The third request is the first title's registration, after its account lookup and its
  // existence query.
  const json& registro = p[2];
  EXPECT_EQ(registro["headers"]["X_ACCOUNT_UID"], "ab12");
  const json j = json::parse(registro["body"].get<std::string>());
  Guardar("registro.json", j);
  // The same count as a billet built from nothing, so members without a value are written too.
  EXPECT_EQ(j.size(), 34u);
  EXPECT_EQ(j["bank_billet_account_id"], 12);
  EXPECT_EQ(j["amount"], 150.5);
  // The title's "dm" in small letters becomes the integrator's "02".
  EXPECT_EQ(j["document_type"], "02");
  EXPECT_EQ(j["acceptance"], "N");
  EXPECT_EQ(j["charge_type"], 1);
  EXPECT_EQ(j["instructions_mode"], 1);
  // The payer's address is used for the copy as well.
  EXPECT_EQ(j["customer_email_cc"], "m@x.com");
  EXPECT_EQ(j["expire_at"], "2026-02-10");
  EXPECT_EQ(j["document_date"], "0000-00-00");  // the title holds no document date
  EXPECT_EQ(b_.Cedente.CedenteWS.KeyUser, "12");
  EXPECT_EQ(b_.Cedente.CedenteWS.ClientID, "ab12");
  const auto& w1 = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(w1.LinhaDig, "34190.1");
  EXPECT_EQ(w1.SeuNumero, "NF 1");
  // The known title got no data from any answer of the run.
  EXPECT_TRUE(b_.ListadeBoletos()[1]->RetornoWeb().DadosRet.TituloRet.LinhaDig.empty());
}

// The integrator's hosts are the component's settings, read from its INI:
// one for an environment wins over the one for all three.
TEST_F(KobanaTest, TheHostsAreSettingsOfTheComponentByEnvironment) {
  auto& ws = b_.Configuracoes.WebService;
  // Drops the addresses already set, so that only the INI text below can lead to the double.
  ws.EnderecosAPI.clear();
  // The general address is under .invalid, a name that never resolves, so the test passes only if
  // the one for the environment wins. That key is written in mixed case to show that case does not
  // matter.
  ASSERT_TRUE(b_.LerArqIni("[WebService]\nEnderecoAPI.kobana.api=https://todos.invalid\n"
                           "EnderecoAPI.Kobana.Api.Homologacao=" + double_->Url() + "\n"));
  EXPECT_EQ(ws.EnderecosAPI["kobana.api.homologacao"], double_->Url());
  // Writing the settings back gives the key in small letters, the form it is stored in.
  EXPECT_NE(b_.GravarArqIni("", "", true).find("EnderecoAPI.kobana.api.homologacao=" + double_->Url()), std::string::npos);
  Titulo("1");
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 5}}})}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));  // known already: nothing registered
  const auto p = Novos();
  // Both requests reached the double, which shows that the address was used and not merely stored.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["path"], "/v2/fisc/accounts/find_or_create");
}

TEST_F(KobanaTest, AKnownTitleIsNotSentAndErrorsAreOneRejection) {
  Titulo("1");
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 5}}})}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  // Method and path are joined without a blank on both sides, so the text compared matches a
  // registration exactly if there was one.
  for (const json& x : Novos()) EXPECT_NE(x["method"].get<std::string>() + x["path"].get<std::string>(), "POST/v1/bank_billets");

  // The three texts are compared in full only for the 409 case; the 422 and 500 cases check the
  // code or the empty message.
  struct Caso {
    int status;
    std::string corpo;
    std::string codigo, ocorrencia, mensagem;
  };
  const Caso casos[] = {
      {409, R"({"x":1})", "409", "Retorno mensagem de erro não tratado.", R"(JSON: {"x":1})"},
      {422, R"({"errors":[{"code":"E1","title":"invalido","detail":"cep"}]})", "409", "", ""},
      {500, R"({"oops":1})", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.status);
    b_.ListadeBoletos().clear();
    Titulo("1");
    double_->Cenario({{"routes",
                       {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                        {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array()}}},
                        {"POST /v1/bank_billets", {{"status", c.status}, {"body", c.corpo}}}}}});
    ws_.Enviar(b_);
    const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao();
    // Stops the test on another count, because the first rejection is read right after.
    ASSERT_EQ(r.Count(), 1);
    if (c.status == 409) {
      EXPECT_EQ(r.Objects(0).Codigo, c.codigo);
      EXPECT_EQ(r.Objects(0).Ocorrencia, c.ocorrencia);
      EXPECT_EQ(r.Objects(0).Mensagem, c.mensagem);
    } else if (c.status == 422) {
      EXPECT_EQ(r.Objects(0).Codigo, "422");  // outside 400-404: the fixed text
    } else {
      EXPECT_TRUE(r.Objects(0).Mensagem.empty());
    }
  }
}

// An answer that is no JSON: an error status keeps its one rejection without
// texts, a success status gives false and no rejection; the JSON text is
// kept only for a success read.
TEST_F(KobanaTest, AnAnswerThatIsNoJsonGivesFalseWithoutInventedTexts) {
  struct Caso {
    int status;
    std::string corpo;
    int rejeicoes;
  };
  // The fourth case is valid JSON but an array where one slip is expected, and it is treated like
  // the HTML page. The last case is readable JSON, so its rejection may have texts and the check
  // for empty ones passes it by.
  const Caso casos[] = {{409, "<html>erro</html>", 1}, {400, "<html>erro</html>", 1}, {201, "<html>ok</html>", 0},
                        {201, R"([{"barcode":"1"}])", 0}, {409, R"({"x":1})", 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.corpo);
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo("1");
    double_->Cenario({{"routes",
                       {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                        {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array()}}},
                        {"POST /v1/bank_billets", {{"status", c.status}, {"body", c.corpo}}}}}});
    // The result of the send follows the status alone: a 201 gives true even with an HTML body,
    // 400 and 409 give false.
    EXPECT_EQ(ws_.Enviar(b_), c.status < 300);
    const auto& r = t.RetornoWeb().ListaRejeicao();
    ASSERT_EQ(r.Count(), c.rejeicoes);
    // Only the HTML bodies must leave code and message empty.
    if (c.rejeicoes == 1 && c.corpo.starts_with("<")) {
      EXPECT_EQ(r.Objects(0).Codigo, "");
      EXPECT_EQ(r.Objects(0).Mensagem, "");
    }
    EXPECT_EQ(t.RetornoWeb().JSON, "") << "no JSON text outside a success read";
    EXPECT_EQ(t.RetornoWeb().DadosRet.IDBoleto.CodBarras, "");
  }
}

// The account lookup and the existence query stop on an answer that is not
// the JSON they expect with the JSON reader's own error.
TEST_F(KobanaTest, TheAccountAndExistenceLookupsStopOnAnAnswerThatIsNotTheirJson) {
  Titulo("1");
  double_->Cenario({{"routes", {{"POST /v2/fisc/accounts/find_or_create", {{"status", 502}, {"body", "Bad Gateway"}}}}}});
  // The error leaves the send itself: neither the 502 status nor the body is turned into a
  // rejection.
  EXPECT_THROW(ws_.Enviar(b_), json::parse_error);
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", {{"data", json::array()}}}}}}}});
  EXPECT_THROW(ws_.Enviar(b_), json::type_error);
  // An error answer that is valid JSON is an account 0 with no uid.
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", {{"status", 401}, {"body", {{"error", "token"}}}}},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 5}}})}}}}}});
  // The 401 does not stop the send. It goes on to the existence query with account 0, and the
  // false comes from the slip found there.
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(b_.Cedente.CedenteWS.KeyUser, "0");
  EXPECT_EQ(b_.Cedente.CedenteWS.ClientID, "");
}

// The account step chooses the bank again from its number: a variant kind
// of the same bank gives way to the kind the number names.
TEST_F(KobanaTest, TheAccountStepChoosesTheBankFromItsNumber) {
  // Starts from a variant, so that a change made by the account step can be seen at all.
  b_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBancoSofisaItau);
  const TFiscTipoCobranca pelaNumero = TFiscBoleto::GetTipoCobranca(b_.Banco().Numero());
  // Without this the test could pass with nothing having changed: the number must name another
  // kind than the one just set.
  ASSERT_NE(pelaNumero, TFiscTipoCobranca::cobBancoSofisaItau);
  Titulo("1");
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 5}}})}}}}}});
  // The result is not looked at; the title is known, so the send ends after the account and
  // existence requests.
  ws_.Enviar(b_);
  EXPECT_EQ(b_.Banco().TipoCobranca(), pelaNumero);
  EXPECT_EQ(b_.Cedente.CedenteWS.KeyUser, "12");
}

// An empty 204 is no content for a detail query but a plain success for a
// write-off; a detail status is coded without regard to case.
TEST_F(KobanaTest, NoContentAndTheDetailStatusCode) {
  struct Caso {
    TOperacao op;
    std::string rota;
    int status;
    json corpo;
    int rejeicoes;
    std::string codigoEstado;
    double percentualMulta = 0;
  };
  const Caso casos[] = {
      {TOperacao::tpConsultaDetalhe, "GET /v1/bank_billets/77", 204, "", 1, ""},
      {TOperacao::tpBaixa, "PUT /v1/bank_billets/77/cancel", 204, "", 0, ""},
      // A percentage fine kept to four decimal places, as every amount read.
      {TOperacao::tpConsultaDetalhe, "GET /v1/bank_billets/77", 200,
       json{{"id", 77}, {"status", "Paid"}, {"fine_type", 1}, {"fine_percentage", 2.123456}}, 0, "6", 2.1235},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rota + " " + std::to_string(c.status));
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo("1234");
    b_.Configuracoes.WebService.Operacao = c.op;
    double_->Cenario({{"routes",
                       {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                        {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 77}}})}}},
                        {c.rota, {{"status", c.status}, {"body", c.corpo}}}}}});
    ws_.Enviar(b_);
    const auto& r = t.RetornoWeb().ListaRejeicao();
    ASSERT_EQ(r.Count(), c.rejeicoes);
    // This is the status of the last request, not the 200 of the id lookup before it.
    EXPECT_EQ(t.RetornoWeb().HTTPResultCode, c.status);
    if (c.rejeicoes == 1) {
      // The rejection has the fixed code 400, and the real status, 204, goes into Ocorrencia.
      EXPECT_EQ(r.Objects(0).Codigo, "400");
      EXPECT_EQ(r.Objects(0).Ocorrencia, "204");
      EXPECT_EQ(r.Objects(0).Mensagem, "A requisição foi processada com êxito e não está retornando conteúdo.");
    }
    EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.CodigoEstadoTituloCobranca, c.codigoEstado);
    EXPECT_DOUBLE_EQ(t.RetornoWeb().DadosRet.TituloRet.PercentualMulta, c.percentualMulta);
  }
}

// A detail query makes three requests: the account, a search for the slip's id, and the slip
// itself. A list query works without titles and adds one result for each slip in the answer.
TEST_F(KobanaTest, DetailByTheIdLookupAndTheListWithoutTitles) {
  TFiscTitulo& t = Titulo("1234");
  t.Sacado.CNPJCPF = "11.222.333/0001-81";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 77}}})}}},
                      {"GET /v1/bank_billets/77",
                       {{"status", 200},
                        {"body", {{"id", 77}, {"status", "opened"}, {"fine_type", 2}, {"fine_value", 3.5},
                                  {"bank_billet_account_id", 12}, {"paid_at", "2026-02-11T10:00:00"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = Novos();
  ASSERT_EQ(p.size(), 3u);
  // The payer's number goes with its punctuation, and the slash is encoded as %2F.
  EXPECT_EQ(p[1]["query"], "our_number=1234&cnpj_cpf=11.222.333%2F0001-81&bank_billet_account_id=12&per_page=50");
  EXPECT_EQ(p[2]["path"], "/v1/bank_billets/77");
  const auto& r = t.RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "1");
  // A fine_type of 2 makes the fine a fixed amount, read from fine_value: 3.5 becomes 35000.
  EXPECT_TRUE(r.MultaValorFixo);
  EXPECT_EQ(r.ValorMulta, 35000);
  EXPECT_EQ(r.Contrato, "12");
  // The time of paid_at, 10:00, is dropped: the credit date is the day alone.
  EXPECT_EQ(r.DataCredito, Dia(2026, 2, 11));
  EXPECT_EQ(b_.Configuracoes.WebService.Operacao, TOperacao::tpConsultaDetalhe);  // restored after the lookup

  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets",
                       {{"status", 200},
                        {"body", json::array({{{"id", 1}, {"amount", 10}, {"updated_at", "2026-03-01"}}, {{"id", 2}}})}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The day before the fixed clock, and no payer or number, as there is no title to take them
  // from.
  EXPECT_EQ(Novos().back()["query"], "updated_from=2026-03-01&bank_billet_account_id=12&per_page=50");
  auto& l = b_.ListaConsultaRetornoWeb;
  // The second slip has nothing but an id and is still listed.
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Objects(0).DadosRet.IDBoleto.IDBoleto, "1");
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataMovimento, Dia(2026, 3, 1));
}

// The id lookup asks by the nosso número the title's getter gives (the
// bank's, for a number stored as zeros), and the answer's JSON is kept in
// the member order the bank sent.
TEST_F(KobanaTest, TheDetailLooksUpTheBanksNumberAndKeepsTheAnswersOrder) {
  TFiscTitulo& t = Titulo("00000000");
  // The stored number is all zeros, so the getter falls back to this one. Had the lookup used the
  // stored field, its query would not say 5678.
  t.RetornoWeb().DadosRet.TituloRet.NossoNumero = "5678";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  double_->Cenario({{"routes",
                     {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                      {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 77}}})}}},
                      {"GET /v1/bank_billets/77", {{"status", 200}, {"body", R"({"status":"opened","id":77})"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = Novos();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[1]["query"], "our_number=5678&cnpj_cpf=11.222.333%2F0001-81&bank_billet_account_id=12&per_page=50");
  EXPECT_EQ(t.RetornoWeb().JSON, R"({"status":"opened","id":77})");
}

// A change goes to the slip the id lookup finds: other changes with the
// fields set, a direct payment to its "/pay" path.
TEST_F(KobanaTest, AChangeGoesToTheSlipFoundByItsId) {
  struct Caso {
    O ocorrencia;
    std::string rota, corpo;
  };
  const Caso casos[] = {
      {O::toRemessaOutrasAlteracoes, "PUT /v1/bank_billets/77",
       R"({"expire_at":"2026-02-10","instructions":"\r\n\r\n\r\n\r\n\r\n"})"},
      {O::toRemessaBaixaporPagtoDiretoCedente, "PUT /v1/bank_billets/77/pay",
       R"({"paid_amount":100.25,"paid_at":"2026-02-11"})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rota);
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo("1234");
    // Undoes the amount set by Titulo; a zero amount must be left out of the body and not sent as
    // 0.
    t.SetValorDocumento(0);  // only the due date set
    t.OcorrenciaOriginal.Tipo = c.ocorrencia;
    // 100.25 on the four-decimal scale, read only by the direct payment.
    t.ValorPago = 1002500;
    t.DataCredito = Dia(2026, 2, 11);
    b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
    double_->Cenario({{"routes",
                       {{"POST /v2/fisc/accounts/find_or_create", Conta()},
                        {"GET /v1/bank_billets", {{"status", 200}, {"body", json::array({{{"id", 77}}})}}},
                        {c.rota, {{"status", 200}, {"body", json::object()}}}}}});
    // The recorded requests add up over the cases, so each case counts from where the last one
    // ended.
    const size_t antes = Novos().size();
    EXPECT_TRUE(ws_.Enviar(b_));
    const auto p = Novos();
    ASSERT_EQ(p.size() - antes, 3u);  // account, id lookup, the change
    EXPECT_EQ(p.back()["method"].get<std::string>() + " " + p.back()["path"].get<std::string>(), c.rota);
    // Compared as text, so the order of the members and the form of the numbers count too.
    EXPECT_EQ(p.back()["body"], c.corpo);
  }
}

// The model is tested without the double. A default billet must write all its members, since the
// registration body is made from it and its size is checked there as well.
TEST(KobanaModelo, AFreshBilletWritesEveryMember) {
  const json j = json::parse(TBankBillet{}.ToJsonString());
  EXPECT_EQ(j.size(), 34u);
  EXPECT_EQ(j["expire_at"], "0000-00-00");  // no date: zeros, never 1899-12-30
  EXPECT_EQ(j["document_date"], "0000-00-00");
  EXPECT_EQ(j["prevent_pix"], false);
  // An empty array is a valid answer with no slips, unlike the object at the end of the test,
  // which throws.
  const auto vazia = TBankBilletRetJSONList::FromJsonString("[]");
  EXPECT_TRUE(vazia.FList.empty());
  const auto um = TBankBilletRetJSONList::FromJsonString(R"([{"id":7,"amount":150.5,"expire_at":"2025-03-10"}])");
  ASSERT_EQ(um.FList.size(), 1u);
  EXPECT_EQ(um.FList[0].id, 7);
  // Amounts are scaled as they are read: 150.5 becomes 1505000.
  EXPECT_EQ(um.FList[0].amount, 1505000);
  EXPECT_EQ(um.FList[0].expire_at, Dia(2025, 3, 10));
  // Not an array: the JSON reader's own error, no text of ours.
  EXPECT_THROW(TBankBilletRetJSONList::FromJsonString("{}"), json::type_error);
}

// The reader is lenient inside an array: a member of the wrong type gives its empty value or is
// converted, and never throws. Which members are read at all is fixed, and the test holds both
// sides of that line.
TEST(KobanaModelo, AListFillsTheMembersUpToTheAccountDigitAndTheFourAfterIt) {
  const auto l = TBankBilletRetJSONList::FromJsonString(R"([{
    "customer_ignore_sms": true, "customer_mobile_number": 987654321, "created_via_api": "true",
    "meta": "m", "fine_for_delay": 2.12345, "discount_limit_date": "2025-04-01", "days_for_revoke": "12",
    "payment_count": 3.0, "beneficiary_assignor_code": "123", "bank_contract_slug": "itau-109",
    "account_digit": "7", "line": "3419", "barcode": "3419X", "issued_at": "2025-03-02", "updated_at": "",
    "formats": [{"pdf": "https://x/1.pdf"}], "bank_billet_remittances": [{"id": 1}], "our_number": "99"
  }, "not an object"])");
  // Both elements count, the text one included, so positions in the result match positions in the
  // answer.
  ASSERT_EQ(l.FList.size(), 2u);
  const TBankBilletRetJSON& b = l.FList[0];
  EXPECT_TRUE(b.customer_ignore_sms);
  EXPECT_FALSE(b.created_via_api);  // a text is no boolean
  EXPECT_EQ(b.customer_mobile_number, 987654321);
  EXPECT_EQ(b.meta, "m");
  // 2.12345 times 10000 is 21234.5, which rounds up.
  EXPECT_EQ(b.fine_for_delay, 21235);  // four decimals, rounded
  EXPECT_EQ(b.discount_limit_date, Dia(2025, 4, 1));
  // A number given as the text "12" is converted, unlike the boolean given as text above.
  EXPECT_EQ(b.days_for_revoke, 12);
  EXPECT_EQ(b.payment_count, 3);
  EXPECT_EQ(b.beneficiary_assignor_code, "123");
  EXPECT_EQ(b.bank_contract_slug, "itau-109");
  EXPECT_EQ(b.account_digit, "7");
  EXPECT_EQ(b.line, "3419");
  EXPECT_EQ(b.barcode, "3419X");
  EXPECT_EQ(b.issued_at, Dia(2025, 3, 2));
  // An empty date text gives 0, the value for no date.
  EXPECT_EQ(b.updated_at, 0);
  // The link formats, the remittances and the members after the account
  // digit other than those four are not read.
  EXPECT_TRUE(b.our_number.empty());
  EXPECT_TRUE(b.formats.empty());
  EXPECT_TRUE(b.bank_billet_remittances.empty());
  // An element that is no object gives an empty slip.
  EXPECT_EQ(l.FList[1].id, 0);
  EXPECT_TRUE(l.FList[1].uid.empty());
}

}  // namespace
}  // namespace quinvo::boleto
