// Banco do Brasil API v2 against the bank double.
#include "boleto/ws/banco_brasil_api.h"
#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;

// Drives the Banco do Brasil sender against the bank double and checks both directions: the
// request built from the titles, and the fields read back from the canned answer. A test puts
// titles into b_ with Titulo(), sets the answers with Rotas(), sends through ws_.Enviar(b_) or
// b_.Enviar(), then reads the recorded requests with Corpo() and Novos() and the results with
// RetornoWeb(). The suite shares one double, so inicio_ marks where the requests of interest begin
// and has to be moved before a send that is judged alone. Two tests at the end need no double:
// they call the field cleaner and the answer reader directly.
class BancoBrasilApiTest : public testing::BankApiTest {
 protected:
  // GoogleTest runs this once before the first test of the suite and its counterpart once after
  // the last, so anything that must be fresh for one test belongs in SetUp.
  static void SetUpTestSuite() { Abrir("bb-api"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    // The two keys name the API address and the token address; the plain http test replaces them
    // one at a time through EnderecosAPI.
    Preparar(TFiscTipoCobranca::cobBancoDoBrasilAPI, {"bb.api", "bb.oauth"});
    tokenRota_ = "POST /oauth/token";
    TFiscCedente& c = b_.Cedente;
    // The leading zeros of the branch and the account matter: the list query has to send 452 and
    // 123873.
    c.SetAgencia("0452");
    c.SetConta("00123873");
    // Seven digits, which become the middle of the 20-digit slip number: "000" + "3128557" +
    // "0000000015".
    c.Convenio = "3128557";
    c.Modalidade = "35";
    c.CedenteWS.ClientID = "bb-cliente";
    // The secret and the app key both contain kSegredo, so one search of the log finds a leak of
    // either. The "app-" prefix stays readable in the recorded query, where the rest shows as ***.
    c.CedenteWS.ClientSecret = std::string("bb-") + testing::kSegredo;
    c.CedenteWS.Scope = "cobrancas.boletos-requisicao cobrancas.boletos-info";
    c.CedenteWS.KeyUser = std::string("app-") + testing::kSegredo;
  }
  // The default document number mixes a slash, a lower-case letter and a cedilla so that the
  // registration body shows what the character filter does with each.
  TFiscTitulo& Titulo(const std::string& doc = "NF 1234/a-ç") {
    // The list holds pointers, so this reference stays good when further titles are added, but not
    // after ListadeBoletos().clear().
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = doc;
    t.SetCarteira("17");
    t.SetNossoNumero("15");
    t.DataDocumento = Dia(2026, 1, 5);
    t.SetVencimento(Dia(2026, 2, 10));
    // Amounts are integers in ten-thousandths: 1500000 is 150.00, and goes to the bank as 150.0.
    t.SetValorDocumento(1500000);
    PagadorPadrao(t);
    t.Sacado.Cidade = "São Paulo";
    t.Sacado.Bairro = "Centro";
    t.Sacado.UF = "SP";
    return t;
  }
};

TEST_F(BancoBrasilApiTest, RegistrationBodyAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  t.EspecieDoc = "DM";
  // The half day checks that the limit goes out in whole days: 30.5 days after the due date
  // becomes numeroDiasLimiteRecebimento 30.
  t.DataLimitePagto = t.Vencimento + 30.5;
  t.DataDesconto = Dia(2026, 2, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 10000;
  // Only the date of the second discount is set. It then goes out with tipo 0 and no valor, while
  // the third, with no date, is left out of the body.
  t.DataDesconto2 = Dia(2026, 2, 5);
  t.ValorMoraJuros = 0.5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  t.DataMulta = Dia(2026, 2, 11);
  t.PercentualMulta = 2;
  t.Mensagem = {"pagar ate o vencimento sem falta"};
  // This number must come back as the partner header on the requests checked below.
  b_.KeySoftwareHouse = "11222333000181";
  TFiscTitulo& semEmissao = Titulo("2");
  semEmissao.EspecieDoc = "99";
  semEmissao.DataDocumento = 0;
  // The answer as the bank writes it, its members in its own order.
  const std::string resposta =
      R"({"numero":"00031285570000000015","linhaDigitavel":"00190000090312855700000000015179112345678901234",)"
      R"("codigoBarraNumerico":"00191123456789012340000003128557000000001517","numeroCarteira":"17",)"
      R"("numeroVariacaoCarteira":35,"codigoCliente":704950143,"numeroContratoCobranca":"19581316",)"
      R"("qrCode":{"url":"pix.bb.com.br/x","txId":"TX1","emv":"000201BB"}})";
  // The blanks and line breaks around the body are deliberate: the stored JSON is later compared
  // with the bare text, so the outer whitespace has to be gone by then.
  Rotas({{"POST /cobrancas/v2/boletos",
          {{"status", 201}, {"body", "\n  " + resposta + "\n"}, {"type", "application/json"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));

  const json j = Corpo(0);
  Guardar("registro.json", j);
  EXPECT_EQ(j["numeroConvenio"], 3128557);
  EXPECT_EQ(j["numeroCarteira"], 17);
  EXPECT_EQ(j["numeroVariacaoCarteira"], 35);
  EXPECT_EQ(j["dataVencimento"], "10.02.2026");
  EXPECT_DOUBLE_EQ(j["valorOriginal"].get<double>(), 150.0);
  EXPECT_EQ(j["indicadorAceiteTituloVencido"], "S");
  EXPECT_EQ(j["numeroDiasLimiteRecebimento"], 30);
  EXPECT_EQ(j["codigoTipoTitulo"], 2);
  // Upper-cased, then only the bank's characters: "Ç" is not one of them.
  EXPECT_EQ(j["campoUtilizacaoBeneficiario"], "NF 1234A-");
  // Nosso número 15 is padded to ten digits and put after "000" and the convênio.
  EXPECT_EQ(j["numeroTituloCliente"], "00031285570000000015");
  // The message is upper-cased and cut at 30 characters, which drops the final "TA" of "FALTA".
  EXPECT_EQ(j["mensagemBloquetoOcorrencia"], "PAGAR ATE O VENCIMENTO SEM FAL");
  // The fixed discount of 10000 ten-thousandths appears as 1.0. Comparing the whole object also
  // makes an unexpected extra member fail.
  EXPECT_EQ(j["desconto"], (json{{"tipo", 1}, {"dataExpiracao", "01.02.2026"}, {"valor", 1.0}}));
  EXPECT_EQ(j["segundoDesconto"], (json{{"tipo", 0}, {"dataExpiracao", "05.02.2026"}}));
  EXPECT_FALSE(j.contains("terceiroDesconto"));
  EXPECT_EQ(j["jurosMora"], (json{{"tipo", 1}, {"valor", 0.5}}));
  EXPECT_EQ(j["multa"], (json{{"tipo", 2}, {"data", "11.02.2026"}, {"porcentagem", 2.0}}));
  EXPECT_EQ(j["pagador"]["tipoInscricao"], 1);
  EXPECT_EQ(j["pagador"]["numeroInscricao"], "12345678909");
  EXPECT_EQ(j["pagador"]["cep"], 1310100);
  EXPECT_EQ(j["indicadorPix"], "N");
  EXPECT_EQ(Corpo(1)["codigoTipoTitulo"], 99);
  // A title without an issue date sends zeros in the date's form, never 30.12.1899.
  EXPECT_EQ(Corpo(1)["dataEmissao"], "00.00.0000");

  // The header of the partner once on each request; the app key in the query.
  for (const json& p : Novos()) {
    // The token request is left out because the header and the query are only expected on the slip
    // commands.
    if (p["path"] == "/oauth/token") continue;
    EXPECT_EQ(p["headers"]["x-bb-portal-devx-cnpj-parceiro"], "11222333000181");
    EXPECT_EQ(p["query"], "gw-dev-app-key=app-***");
  }
  const TFiscBoletoRetornoWS& r = b_.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_EQ(r.HTTPResultCode, 201);
  // The last ten digits of numero, "0000000015", without their leading zeros.
  EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, "15");
  EXPECT_EQ(r.DadosRet.TituloRet.CodigoCliente, "704950143");
  EXPECT_EQ(r.DadosRet.TituloRet.EMV, "000201BB");
  // The first title had no PIX code of its own, so LerQrCode() gives the one from the answer.
  EXPECT_EQ(b_.ListadeBoletos()[0]->LerQrCode().emv, "000201BB");
  EXPECT_EQ(r.JSON, resposta);
  EXPECT_EQ(LerTexto(pasta_ / "ArqBoletoWS.log").find(testing::kSegredo), std::string::npos);
}

// A title without a PIX code of its own takes the web return's code,
// address and id after the answer is read, also when the bank gave no code.
TEST_F(BancoBrasilApiTest, TheTitlesPixDataComesFromTheAnswerWhenItHasNoCode) {
  Titulo();
  Titulo("2");
  Rotas({{"POST /cobrancas/v2/boletos",
          {{"status", 201},
           {"body",
            {{"numero", "00031285570000000015"},
             {"urlImagemBoleto", "https://bb.com.br/boleto/15"},
             {"qrCode", {{"url", "pix.bb.com.br/x"}, {"txId", "TX1"}}}}}}}});
  // Set before the send, because the presence of an own code decides whether the answer's PIX data
  // is taken over.
  b_.ListadeBoletos()[1]->QrCode.emv = "000201PROPRIO";
  EXPECT_TRUE(ws_.Enviar(b_));
  const TFiscTitulo& t = *b_.ListadeBoletos()[0];
  EXPECT_EQ(t.QrCode.emv, "");
  // urlImagemBoleto is what reaches the title here, although the answer also has an address inside
  // qrCode.
  EXPECT_EQ(t.QrCode.url, "https://bb.com.br/boleto/15");
  EXPECT_EQ(t.QrCode.txId, "TX1");
  // A code of its own stays as it is.
  const TFiscTitulo& proprio = *b_.ListadeBoletos()[1];
  EXPECT_EQ(proprio.QrCode.emv, "000201PROPRIO");
  // The address and id stay empty too: the three values are taken together or not at all, so an
  // own code is never paired with another slip's id.
  EXPECT_EQ(proprio.QrCode.url, "");
  EXPECT_EQ(proprio.QrCode.txId, "");
}

// The firm's title number and the slip message are cut to the bank's
// widths between characters: the last kept letter is accented.
TEST_F(BancoBrasilApiTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  // Twenty accented letters against a width of 15, and forty against 30 below. A cut counted in
  // bytes could split a letter, since accented letters take two bytes in UTF-8.
  t.SeuNumero = testing::Acentos(20);
  t.Mensagem = {testing::Acentos(40)};
  Rotas({{"POST /cobrancas/v2/boletos", {{"status", 201}, {"body", {{"numero", "00031285570000000015"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo(0);
  EXPECT_EQ(j["numeroTituloBeneficiario"], testing::Acentos(15));
  EXPECT_EQ(j["mensagemBloquetoOcorrencia"], testing::Acentos(30));
}

TEST_F(BancoBrasilApiTest, ProtestDaysFollowTheBanksRule) {
  Rotas({{"POST /cobrancas/v2/boletos", {{"status", 201}, {"body", json::object()}}}});
  const struct {
    int dias;
    TFiscTipoDiasIntrucao tipo;
    bool aceito;
  } casos[] = {{5, TFiscTipoDiasIntrucao::diUteis, true},    {5, TFiscTipoDiasIntrucao::diCorridos, false},
               {10, TFiscTipoDiasIntrucao::diUteis, true},   {35, TFiscTipoDiasIntrucao::diCorridos, true},
               {30, TFiscTipoDiasIntrucao::diCorridos, false}, {2, TFiscTipoDiasIntrucao::diUteis, false}};
  for (const auto& c : casos) {
    // Removes the title of the previous case; a refused one left in the list would fail the next
    // send as well.
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo();
    // The protest date and the day count are set to agree, so the outcome depends on the count and
    // the type of day alone.
    t.SetDataProtesto(t.Vencimento + c.dias);
    t.DiasDeProtesto = c.dias;
    t.TipoDiasProtesto = c.tipo;
    // Moves the mark past the earlier cases, so that Corpo() and Novos() see only what this send
    // produces.
    inicio_ = double_->Pedidos().size();
    if (c.aceito) {
      EXPECT_TRUE(ws_.Enviar(b_)) << c.dias;
      EXPECT_EQ(Corpo()["quantidadeDiasProtesto"], c.dias);
    } else {
      try {
        ws_.Enviar(b_);
        ADD_FAILURE() << c.dias;
      } catch (const EFiscBoletoWSException& e) {
        // Only the beginning of the message is compared; the text may go on after it.
        EXPECT_TRUE(std::string(e.what()).starts_with(
            "TBoletoW_BancoBrasil_API TipoDiasProtesto ou DataProtesto inválido.\r\nPara DiasUteis: deve ser entre 3 e 5."));
      }
      EXPECT_TRUE(Novos().empty()) << "nothing, not even a token, before the check";
    }
  }
}

// A title sent without a number of its own and numbered by the bank, whose
// send then stopped at a later title, goes again with the bank's number:
// the bank is asked for that slip, not for a second one.
TEST_F(BancoBrasilApiTest, ATitleTheBankNumberedGoesAgainWithThatNumber) {
  b_.Cedente.Nome = "Loja Exemplo";
  b_.Cedente.AgenciaDigito = "9";
  b_.Cedente.ContaDigito = "0";
  TFiscTitulo& t = Titulo();
  // "0" counts as no number, so the first request must not have numeroTituloCliente and the bank
  // assigns one.
  t.SetNossoNumero("0");
  TFiscTitulo& recusado = Titulo("2");
  // Two days are refused by the protest check, which stops the send at the second title after the
  // first has already been registered.
  recusado.SetDataProtesto(recusado.Vencimento + 2);
  recusado.DiasDeProtesto = 2;
  Rotas({{"POST /cobrancas/v2/boletos",
          {{"status", 201},
           {"body", R"({"numero":"00031285570000000099","linhaDigitavel":"0019","codigoBarraNumerico":"0019"})"},
           {"type", "application/json"}}}});
  EXPECT_THROW(b_.Enviar(), EFiscBoleto);
  // One command went out: the first title's. The ASSERT also protects the indexed reads that
  // follow.
  ASSERT_EQ(Novos(true).size(), 1u);
  EXPECT_FALSE(Corpo(0).contains("numeroTituloCliente"));
  // The first title keeps its answer even though the send as a whole ended in an exception.
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.NossoNumero, "00031285570000000099");

  // Clearing the date is enough for the title to pass, though DiasDeProtesto still holds 2.
  recusado.SetDataProtesto(0);
  EXPECT_TRUE(b_.Enviar());
  // The mark was not moved, so the count covers both sends: 1 + 2 = 3, and index 1 is the first
  // title going out again.
  ASSERT_EQ(Novos(true).size(), 3u);
  // The title now holds the bank's number, which its layout field carries.
  EXPECT_EQ(t.NossoNumero, "00031285570000000099");
  ASSERT_TRUE(Corpo(1).contains("numeroTituloCliente"));
  EXPECT_TRUE(Corpo(1)["numeroTituloCliente"].get<std::string>().ends_with("00031285570000000099")) << Corpo(1);
}

TEST_F(BancoBrasilApiTest, OnlyTheEnvironmentInForceWhenTheBuilderIsMadeHasAnAddress) {
  Titulo();
  // Production is in force when the sender builds its request, so that is the only environment
  // given an address. The handler below then switches to homologation, for which the lookup finds
  // none.
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
  // The application's handler changes the environment after the builder was made.
  b_.OnAntesAutenticar = [&](std::string&, TFiscData&) {
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  };
  inicio_ = double_->Pedidos().size();
  try {
    ws_.Enviar(b_);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Falha na Autenticação: A URL Homologação não foi definida para o metodo");
  }
  // The failure comes before the token request, so no credentials leave under the wrong
  // environment.
  EXPECT_TRUE(Novos().empty());
}

// An address of the settings over plain http:// gets no credentials unless
// the settings allow it.
TEST_F(BancoBrasilApiTest, APlainHttpAddressIsRefusedUnlessAllowed) {
  Titulo();
  // The token route answers, whatever ran before in this process.
  Rotas(nlohmann::json::object());
  auto& ws = b_.Configuracoes.WebService;
  // Each address is tried alone, since the token call carries the client secret and the API call
  // carries the token and the app key.
  for (const char* servico : {"bb.api", "bb.oauth"}) {
    const std::string antes = ws.EnderecosAPI[servico];
    // The leading blank and the capital letters check that neither gets the address past the http
    // test. The query stands for a key that must not be repeated in the error text.
    ws.EnderecosAPI[servico] = " HTTP://127.0.0.1:9/api?chave=1";
    inicio_ = double_->Pedidos().size();
    // Set again on each pass, because the previous one ends with the permission on.
    ws.PermitirHttp = false;
    const std::string erro = Erro([&] { ws_.Enviar(b_); });
    EXPECT_NE(erro.find("Credenciais do beneficiário não são enviadas sem TLS (http://): HTTP://127.0.0.1:9/api"),
              std::string::npos) << servico << ": " << erro;
    EXPECT_EQ(erro.find("chave=1"), std::string::npos);
    EXPECT_TRUE(Novos(true).empty()) << "no command went out";
    ws.PermitirHttp = true;
    // Only the TLS refusal has to be gone; the send may still fail for another reason at this
    // address.
    EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }).find("sem TLS"), std::string::npos) << servico;
    // Puts the address back so that the next pass changes just the other one.
    ws.EnderecosAPI[servico] = antes;
  }
}

TEST_F(BancoBrasilApiTest, ErrorAnswersBecomeRejections) {
  Titulo();
  // With the plain members empty, the first case falls back to codigoMensagem, versaoMensagem and
  // textoMensagem. The 401 shape maps statusCode, error and message to code, version and text. An
  // empty body has its rejection built from the HTTP status.
  const struct {
    int status;
    std::string corpo;
    std::vector<std::vector<std::string>> rejeicoes;  // codigo, versao, mensagem, ocorrencia
    bool resultado;
  } casos[] = {
      {400, R"({"erros":[{"codigo":"","mensagem":"","ocorrencia":"","codigoMensagem":"4874","versaoMensagem":"1","textoMensagem":"Convênio inválido"}]})",
       {{"4874", "1", "Convênio inválido", ""}}, true},
      {400, R"({"erros":[{"codigo":"5","versao":"2","mensagem":"Data","ocorrencia":"X1"}]})", {{"5", "2", "Data", "X1"}}, true},
      {401, R"({"statusCode":401,"error":"Unauthorized","message":"token expirado"})",
       {{"401", "Unauthorized", "token expirado", ""}}, true},
      {503, "", {{"503", "ERRO INTERNO BB",
                  "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.",
                  "ERRO INTERNO nos servidores do Banco do Brasil."}}, true},
      {404, "", {{"404", "", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.", ""}}, true},
      // None of the error members: nothing rejected, the members read.
      {500, R"({"outra":"coisa"})", {}, true},
  };
  for (const auto& c : casos) {
    Rotas({{"POST /cobrancas/v2/boletos", {{"status", c.status}, {"body", c.corpo}}}});
    TFiscTitulo& t = *b_.ListadeBoletos()[0];
    // Starts from an empty web return, so rejections of the previous case are not counted in this
    // one.
    t.RetornoWeb() = TFiscBoletoRetornoWS();
    // The send reports failure in each case, also for the 500 whose body yields no rejection.
    EXPECT_FALSE(ws_.Enviar(b_));
    const auto& lista = t.RetornoWeb().ListaRejeicao();
    // Has to be an ASSERT: a longer list than expected would index past the end of c.rejeicoes.
    ASSERT_EQ(lista.Count(), static_cast<int>(c.rejeicoes.size())) << c.status << " " << c.corpo;
    for (int i = 0; i < lista.Count(); ++i) {
      const auto& r = lista.Objects(i);
      EXPECT_EQ((std::vector<std::string>{r.Codigo, r.Versao, r.Mensagem, r.Ocorrencia}), c.rejeicoes[i]) << c.status;
    }
  }
}

TEST_F(BancoBrasilApiTest, AnAnswerThatDoesNotParseFailsTheSendWithTheReadersError) {
  Titulo();
  // A body that is not JSON, unlike an empty one, is not turned into a rejection: the parse error
  // leaves Enviar, and the log records the failed send.
  Rotas({{"POST /cobrancas/v2/boletos", {{"status", 502}, {"body", "<html>gateway</html>"}}}});
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("parse"), std::string::npos) << e.what();
  }
  EXPECT_NE(Log().find("Falha Envio: TBoletoWS"), std::string::npos);
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao().Count(), 0);
}

TEST_F(BancoBrasilApiTest, DetailQueryReadsStateAndWriteOff) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // State 6 is the same in both rounds; the write-off type alone turns LIQUIDADO into BAIXADO POR
  // SOLICITACAO.
  for (const auto& [baixa, estado] :
       std::vector<std::pair<int, std::string>>{{0, "LIQUIDADO"}, {1, "BAIXADO POR SOLICITACAO"}}) {
    Rotas({{"GET /cobrancas/v2/boletos/00031285570000000015",
            {{"status", 200},
             {"body",
              {{"codigoLinhaDigitavel", "0019"},
               {"textoCodigoBarrasTituloCobranca", "00191123456789012340000003128557000000001517"},
               {"codigoEstadoTituloCobranca", 6},
               {"codigoTipoBaixaTitulo", baixa},
               {"dataCreditoLiquidacao", "12.02.2026"},
               {"dataVencimentoTituloCobranca", "1.2.2026"},
               {"dataEmissaoTituloCobranca", "2026-01-05"},
               {"dataDescontoTitulo", "31.02.2026"},
               {"valorPagoSacado", 150.25},
               {"valorMultaRecebido", 3.5}}}}}});
    inicio_ = double_->Pedidos().size();
    EXPECT_TRUE(ws_.Enviar(b_));
    const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
    EXPECT_EQ(r.EstadoTituloCobranca, estado);
    // Without "id" the nosso número comes from the barcode's free field.
    EXPECT_EQ(r.NossoNumero, "00031285570000000015");
    EXPECT_EQ(r.DataCredito, Dia(2026, 2, 12));
    // Dates are read in the regional form once their points are "/": no other form is a date.
    EXPECT_EQ(r.Vencimento, Dia(2026, 2, 1));
    // An ISO date is left at 0, and so is 31.02.2026, which has the right form but names no real
    // day.
    EXPECT_EQ(r.DataDocumento, 0);
    EXPECT_EQ(r.DataDesconto, 0);
    // 150.25 × 10000 = 1502500.
    EXPECT_EQ(r.ValorPago, 1502500);
    EXPECT_TRUE(r.MultaValorFixo);
    EXPECT_EQ(Novos().back()["query"], "gw-dev-app-key=app-***&numeroConvenio=3128557");
  }
}

TEST_F(BancoBrasilApiTest, AListPageMakesOneWebReturnPerSlip) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  // Punctuation is dropped and the last two digits travel apart: 112223330001 as the number and 81
  // as its check digits.
  f.cnpjCpfPagador = "11.222.333/0001-81";
  // With no end date set, only dataInicioVencimento appears in the query.
  f.dataVencimento.DataInicio = Dia(2026, 1, 1);
  f.indiceContinuidade = 300;
  const std::string pagina =
      R"({"indicadorContinuidade":"S","proximoIndice":600,"boletos":[)"
      R"({"numeroBoletoBB":"00031285570000000015","valorOriginal":10,"dataVencimento":"10.02.2026"},)"
      R"({"numeroBoletoBB":"123"},{"numeroBoletoBB":"00031285570000000099","carteiraConvenio":"17-a"}]})";
  Rotas({{"GET /cobrancas/v2/boletos", {{"status", 200}, {"body", pagina}, {"type", "application/json"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().back()["query"],
            "gw-dev-app-key=app-***&indicadorSituacao=A&agenciaBeneficiario=452&contaBeneficiario=123873"
            "&cnpjPagador=112223330001&digitoCNPJPagador=81&dataInicioVencimento=01.01.2026&indice=300");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 3);
  // The paging data belongs to the page but is copied to its returns, so it can be read from the
  // first as well as the last.
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  EXPECT_EQ(l.Objects(2).proximoIndice, 600);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.NossoNumeroCorrespondente, "15");
  // "123" is too short to contain the ten-digit part, so the field stays empty instead of holding
  // a wrong number.
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.NossoNumeroCorrespondente, "");
  // Only the digits of "17-a" are kept.
  EXPECT_EQ(l.Objects(2).DadosRet.TituloRet.Carteira, "17");
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorDocumento, 100000);
  // The page's text on its first return only, in the bank's order.
  EXPECT_EQ(l.Objects(0).JSON, pagina);
  EXPECT_EQ(l.Objects(1).JSON, "");

  // A list query needs a situation; without one the send fails with this text.
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbNenhum;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_BancoBrasil_API Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
}

TEST_F(BancoBrasilApiTest, ChangesCarryTheirIndicatorAndObject) {
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  Rotas({{"PATCH /cobrancas/v2/boletos/00031285570000000015",
          {{"status", 200}, {"body", {{"numeroContratoCobranca", "9"}, {"dataAtualizacao", "11.02.2026"}}}}}});
  // The cases run in order on one title and what they set accumulates. The last one prepares
  // nothing and relies on the discounts left by the case before it, so the two cannot be swapped
  // or separated.
  const struct {
    TFiscTipoOcorrencia oc;
    std::function<void(TFiscTitulo&)> prepara;
    json esperado;
  } casos[] = {
      {TFiscTipoOcorrencia::toRemessaCobrarJurosMora, [](TFiscTitulo& x) { x.ValorMoraJuros = 1.5; },
       {{"numeroConvenio", 3128557}, {"indicadorCobrarJuros", "S"}, {"juros", {{"tipoJuros", 3}}}}},
      {TFiscTipoOcorrencia::toRemessaAlterarMulta,
       [](TFiscTitulo& x) {
         x.DataMulta = Dia(2026, 2, 11);
         x.PercentualMulta = 7.5;
         // This flag makes PercentualMulta an amount: 7.5 goes out as valorMulta with tipoMulta 1.
         // Without it, the registration above sends the same field as a percentage with type 2.
         x.MultaValorFixo = true;
       },
       {{"numeroConvenio", 3128557},
        {"indicadorCobrarMulta", "S"},
        {"multa", {{"tipoMulta", 1}, {"dataInicioMulta", "11.02.2026"}, {"valorMulta", 7.5}}}}},
      {TFiscTipoOcorrencia::toRemessaAlterarVencimento, [](TFiscTitulo&) {},
       {{"numeroConvenio", 3128557}, {"indicadorNovaDataVencimento", "S"}, {"alteracaoData", {{"novaDataVencimento", "10.02.2026"}}}}},
      {TFiscTipoOcorrencia::toRemessaSustarProtesto, [](TFiscTitulo&) {},
       {{"numeroConvenio", 3128557}, {"indicadorSustacaoProtesto", "S"}}},
      // The second discount has a value but no date: its date goes as zeros, never as 30.12.1899.
      {TFiscTipoOcorrencia::toRemessaConcederDesconto,
       [](TFiscTitulo& x) {
         x.DataDesconto = Dia(2026, 2, 1);
         x.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
         x.ValorDesconto = 10000;
         x.TipoDesconto2 = TFiscTipoDesconto::tdPercentualAteDataInformada;
         // Percentages held in this field use the same scale as amounts, so 20000 is 2.0 percent.
         x.ValorDesconto2 = 20000;
       },
       {{"numeroConvenio", 3128557},
        {"indicadorAtribuirDesconto", "S"},
        {"desconto",
         {{"tipoPrimeiroDesconto", 1},
          {"valorPrimeiroDesconto", 1.0},
          {"dataPrimeiroDesconto", "01.02.2026"},
          {"tipoSegundoDesconto", 2},
          {"percentualSegundoDesconto", 2.0},
          {"dataSegundoDesconto", "00.00.0000"}}}}},
      {TFiscTipoOcorrencia::toRemessaAlterarDesconto, [](TFiscTitulo&) {},
       {{"numeroConvenio", 3128557},
        {"indicadorAlterarDesconto", "S"},
        {"alteracaoDesconto",
         {{"tipoPrimeiroDesconto", 1},
          {"novoValorPrimeiroDesconto", 1.0},
          {"novaDataLimitePrimeiroDesconto", "01.02.2026"},
          {"tipoSegundoDesconto", 2},
          {"novoPercentualSegundoDesconto", 2.0},
          {"novaDataLimiteSegundoDesconto", "00.00.0000"}}}}},
  };
  for (const auto& c : casos) {
    t.OcorrenciaOriginal.Tipo = c.oc;
    c.prepara(t);
    inicio_ = double_->Pedidos().size();
    EXPECT_TRUE(ws_.Enviar(b_));
    // Whole bodies are compared, so data left on the title by earlier cases, such as the fine,
    // must not show up in a later change.
    EXPECT_EQ(Corpo(), c.esperado);
  }
  // Read from dataAtualizacao in the answer.
  EXPECT_EQ(t.RetornoWeb().DadosRet.Comprovante.Data, Dia(2026, 2, 11));
  b_.Configuracoes.WebService.Operacao = TOperacao::tpCancelar;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_BancoBrasil_APIOperação CANCELAR_BOLETO nao Implementado para este Banco");
}

}  // namespace
}  // namespace quinvo::boleto

namespace quinvo::boleto {
namespace {

TEST(BancoBrasilApiCampo, ACharacterTheCodePageLacksIsDroppedAloneTheBlanksAndPointsStay) {
  // Outer blanks are trimmed while inner ones stay, so removing the check mark leaves two in a
  // row. "ã" and "é" are kept and "ç" is dropped, giving "AÃO É". The last entry is cut from 33
  // characters to 30.
  const std::pair<std::string, std::string> casos[] = {
      {"nf 12.3-a", "NF 12.3-A"},
      {"NF 12.3 \xE2\x9C\x93 ok", "NF 12.3  OK"},  // a check mark, outside WIN1252
      {"  ação é  ", "AÃO É"},
      {"123456789012345678901234567890XYZ", "123456789012345678901234567890"},
  };
  for (const auto& [entrada, esperado] : casos) EXPECT_EQ(CampoBeneficiario(entrada), esperado) << entrada;
}

TEST(BancoBrasilApiLeitor, AnyCutOfAnAnswerIsReadOrFailsWithTheJsonReadersError) {
  // The values are awkward on purpose: an amount near the limit of a double, an impossible date
  // and an index that is not a number. None of them may make the reader throw.
  const std::string resposta =
      R"({"numero":"00031285570000000015","qrCode":{"emv":"0002"},"erros":[{"codigoMensagem":"1"}],)"
      R"("boletos":[{"numeroBoletoBB":"1","valorOriginal":1e308,"dataVencimento":"99.99.9999"}],"proximoIndice":"x"})";
  TFiscBoleto b;
  b.CriarTituloNaLista();
  // The upper bound is inclusive, so the uncut answer is tried as well as the empty one.
  for (size_t n = 0; n <= resposta.size(); ++n)
    for (int status : {200, 400}) {
      for (TOperacao op : {TOperacao::tpInclui, TOperacao::tpConsultaDetalhe, TOperacao::tpConsulta}) {
        b.Configuracoes.WebService.Operacao = op;
        TRetornoEnvio_BancoBrasil_API r(b);
        r.FRetWS = resposta.substr(0, n);
        r.FHTTPResultCode = status;
        // A plain pointer to a title owned by b, which outlives r.
        r.FFiscTitulo = b.ListadeBoletos()[0].get();
        // What parses is read; what does not fails with the JSON reader's error alone.
        const bool parses = !nlohmann::json::parse(r.FRetWS, nullptr, false).is_discarded() || r.FRetWS.empty();
        if (parses) {
          EXPECT_NO_THROW(r.LerRetorno(b.ListadeBoletos()[0]->RetornoWeb())) << n;
          EXPECT_NO_THROW(r.LerListaRetorno()) << n;
        } else {
          EXPECT_THROW(r.LerRetorno(b.ListadeBoletos()[0]->RetornoWeb()), nlohmann::json::parse_error) << n;
          EXPECT_THROW(r.LerListaRetorno(), nlohmann::json::parse_error) << n;
        }
      }
      // An array is no answer object.
      {
        TRetornoEnvio_BancoBrasil_API r(b);
        // Valid JSON of the wrong kind, so the expected error is type_error and not parse_error.
        r.FRetWS = "[1]";
        r.FHTTPResultCode = status;
        EXPECT_THROW(r.LerRetorno(b.ListadeBoletos()[0]->RetornoWeb()), nlohmann::json::type_error);
        EXPECT_THROW(r.LerListaRetorno(), nlohmann::json::type_error);
      }
    }
}

}  // namespace
}  // namespace quinvo::boleto
