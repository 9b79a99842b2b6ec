// Sicoob's collection API, versions 3 and 2, against the bank double.
#include <chrono>
#include "boleto/ws/sicoob.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/tests/layout_stand_in.h"
#include "boleto/ws/valores.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/secret_box.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::LerTexto;
using O = TFiscTipoOcorrencia;

// The part after "tt-" is the shared test secret, which the double and the log replace with "***".
// The prefix stays, so "Bearer tt-***" (this token) can be told from "Bearer tk-***" (one fetched
// in production).
const std::string kTokenTeste = std::string("tt-") + testing::kSegredo;

// One double per API version: its own folder below test-output/boleto-ws.
class SicoobBase : public testing::BankApiTest {
 protected:
  // Hides the base class's Preparar, hence the qualified call below. The double for the version is
  // chosen first, then the component is prepared against it, and last come the beneficiary and
  // web-service settings that the tests read back from the requests.
  void Preparar(int versao) {
    versao_ = versao;
    Usar(versao == 3 ? "sicoob-v3" : "sicoob-v2", true);
    BankApiTest::Preparar(TFiscTipoCobranca::cobBancoSicoob, {"sicoob.api", "sicoob.sandbox", "sicoob.auth"});
    // The production test lists just the registration route, yet its first request goes to this
    // path. It has to match the path the component uses for Sicoob.
    tokenRota_ = "POST /auth/realms/cooperado/protocol/openid-connect/token";
    testing::UsarLayoutTeste(b_, TFiscTipoCobranca::cobBancoSicoob, 756, 7, "4", "0123");
    TFiscCedente& c = b_.Cedente;
    // The leading zeros matter: JSON bodies carry the number 25, while query strings carry the
    // text "0025" as typed. Modalidade "01" differs, going out as 1 in both places.
    c.CodigoCedente = "0025";
    c.Modalidade = "01";
    c.Conta = "12345";
    c.ContaDigito = "6";
    // Version 3 sends this as numeroContratoCobranca (77); version 2 leaves the member out.
    c.CodigoTransmissao = "77";
    c.CedenteWS.ClientID = "cli-sicoob";
    c.CedenteWS.Scope = "cobranca_boletos_incluir cobranca_boletos_consultar";
    auto& ws = b_.Configuracoes.WebService;
    // This setting selects the API: "v3" gives the third version, an empty text the second.
    ws.VersaoDF = versao == 3 ? "v3" : "";
    // Homologation leads to the sandbox paths and to the configured test token, with no token
    // request. Tests of other environments change this after SetUp.
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    // The setting holds the token sealed, not in plain text. The component has to open it before
    // sending, which the Authorization check of the version 3 registration confirms.
    ws.TokenTesteSicoob = crypto::SecretBox::Default().Seal(kTokenTeste);
    // The company's certificate and key form the client side of the TLS handshake. The double
    // records the certificate's name as client_cn, which the tests check to be present.
    const auto& pki = crypto::testing::TestPki::Shared();
    ws.Certificado = pki.company().cert_pem;
    ws.ChavePrivada = pki.company().key_pem;
    ws.UseCertificateHTTP = true;
  }
  // Holds for homologation only. Production paths have no "/sicoob/sandbox" in front, so the
  // production test spells its path out.
  std::string Base() const {
    return versao_ == 3 ? "/sicoob/sandbox/cobranca-bancaria/v3" : "/sicoob/sandbox/cobranca-bancaria/v2";
  }
  // Adds one more title to the component's list and returns it for further changes. Its number 123
  // reaches the bank as 1234, which is why later paths, queries and bodies show 1234.
  TFiscTitulo& Titulo(const std::string& doc = "NF-10") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = doc;
    t.SetNossoNumero("123");
    t.DataDocumento = Dia(2026, 1, 5);
    t.SetVencimento(Dia(2026, 2, 10));
    // Money is a whole number of ten-thousandths: 1500000 is 150.00, sent as 150.0.
    t.SetValorDocumento(1500000);
    PagadorPadrao(t);
    t.Sacado.Email = "maria@example.com";
    return t;
  }
  // The double records the body as text, so it is parsed here, and a body that is not JSON throws
  // and fails the test. Plain json sorts its members by name, so this result cannot serve to check
  // their order.
  json Corpo(const json& pedido) const { return json::parse(pedido["body"].get<std::string>()); }
  // Header names are compared without regard to case, as HTTP treats them. A header that was not
  // sent gives an empty text, so comparing with a non-empty value fails clearly.
  static std::string Cabecalho(const json& pedido, const std::string& nome) {
    for (const auto& [k, v] : pedido["headers"].items())
      if (text::UpperAscii(k) == text::UpperAscii(nome)) return v.get<std::string>();
    return {};
  }

  // Set by Preparar and read by Base(), so Base() gives the right path only after Preparar has
  // run.
  int versao_ = 3;
};

// GoogleTest calls SetUp without arguments, so each API version needs a fixture class of its own
// to pass its number.
class SicoobV3Test : public SicoobBase {
 protected:
  void SetUp() override { Preparar(3); }
};
class SicoobV2Test : public SicoobBase {
 protected:
  void SetUp() override { Preparar(2); }
};

// Sends five titles in one call, checks the time between them, then the first body member by
// member, and last what the answer left in the title and in the log.
TEST_F(SicoobV3Test, HomologationRegistersWithTheTestTokenAndPacesEveryTwoTitles) {
  TFiscTitulo& t = Titulo();
  t.SeuNumero = "SN-1";
  t.Aceite = TFiscAceiteTitulo::atSim;
  t.TipoDesconto = TFiscTipoDesconto::tdNaoConcederDesconto;
  t.DataDesconto2 = Dia(2026, 2, 1);  // ignored without a first discount
  t.PercentualMulta = 2;
  t.DataMoraJuros = Dia(2026, 2, 11);
  t.Instrucao1 = "Nao receber apos 30 dias";
  t.Instrucao3 = "Juros de mora";
  // Ten days after the due date of 10 February, which gives numeroDiasProtesto 10. The kind of
  // days set on the next line goes out as codigoProtesto 2.
  t.DataProtesto = Dia(2026, 2, 20);
  t.TipoDiasProtesto = TFiscTipoDiasIntrucao::diUteis;
  for (int i = 0; i < 4; ++i) Titulo("NF-" + std::to_string(11 + i));
  // Title two gets the number 0, to show that nossoNumero is then left out of the body instead of
  // being sent as zero.
  b_.ListadeBoletos()[1]->SetNossoNumero("0");
  Rotas({{"POST " + Base() + "/boletos",
          {{"status", 200},
           {"body",
            {{"resultado",
              {{"codigoBarras", "75691123400000150001"},
               {"linhaDigitavel", "75690001"},
               {"nossoNumero", "1234"},
               {"pdfBoleto", "JVBERi0="},
               {"numeroCliente", 25},
               {"qrCode", "00020101BR.GOV.BCB.PIX"},
               {"dataVencimento", "2026-02-10T00:00:00-03:00"},
               {"valor", 150.0},
               {"identificacaoBoletoEmpresa", " SN-1 "}}}}}}}});
  // When each title goes out (its log entry), and the end of the call.
  std::vector<std::chrono::steady_clock::time_point> quando;
  // Takes the time at the log entry that opens each title's send. The filter on the line's
  // beginning matters: other log lines would add times and shift the intervals checked below.
  b_.Configuracoes.Arquivos.OnGravarLog = [&](const std::string& linha, bool&) {
    if (linha.starts_with("Comando Enviar: TBoletoW")) quando.push_back(std::chrono::steady_clock::now());
  };
  EXPECT_TRUE(ws_.Enviar(b_));
  quando.push_back(std::chrono::steady_clock::now());
  // The callback refers to a local of this test, while the component belongs to the fixture and
  // outlives it. Clearing it also keeps later log lines from adding times.
  b_.Configuracoes.Arquivos.OnGravarLog = nullptr;

  const auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 5u);  // no token request outside production
  // Two titles per pause of one second: after the third and the fifth.
  ASSERT_EQ(quando.size(), 6u);
  // Six times give five intervals. Interval 3 runs from the start of title three to the start of
  // title four, and interval 5 from the start of title five to the end of the call, so both
  // contain a pause; the other three must stay below a second.
  for (size_t i = 1; i < quando.size(); ++i) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(quando[i] - quando[i - 1]).count();
    if (i == 3 || i == 5)
      EXPECT_GE(ms, 1000) << "after title " << i;
    else
      EXPECT_LT(ms, 1000) << "after title " << i;
  }
  EXPECT_EQ(Cabecalho(pedidos[0], "Authorization"), "Bearer tt-***");
  EXPECT_EQ(Cabecalho(pedidos[0], "client_id"), "cli-sicoob");
  EXPECT_EQ(pedidos[0]["client_cn"].get<std::string>().empty(), false);
  const json j = Corpo(pedidos[0]);
  // Leaves the body in the double's folder for reading. It is written from the sorted json, so its
  // members are in alphabetical order, not in the order sent.
  std::ofstream(double_->Pasta() / "registro.json") << j.dump(2);
  std::vector<std::string> chaves;
  // ordered_json keeps the members as they were written. The comparison pins both the order and
  // the exact set, so one member more or less fails it too.
  const auto ordem = nlohmann::ordered_json::parse(pedidos[0]["body"].get<std::string>());
  for (const auto& [k, v] : ordem.items()) chaves.push_back(k);
  EXPECT_EQ(chaves, (std::vector<std::string>{
                        "numeroCliente", "codigoModalidade", "numeroContaCorrente", "codigoEspecieDocumento",
                        "dataEmissao", "nossoNumero", "seuNumero", "identificacaoBoletoEmpresa",
                        "identificacaoEmissaoBoleto", "identificacaoDistribuicaoBoleto", "valor", "dataVencimento",
                        "numeroParcela", "aceite", "codigoProtesto", "numeroDiasProtesto", "tipoDesconto",
                        "tipoJurosMora", "valorJurosMora", "tipoMulta", "dataMulta", "valorMulta", "pagador",
                        "mensagensInstrucao", "gerarPdf", "codigoCadastrarPIX", "numeroContratoCobranca"}));
  EXPECT_EQ(j["numeroCliente"], 25);
  EXPECT_EQ(j["codigoModalidade"], 1);
  // Account and check digit are joined into one number: "12345" and "6" give 123456.
  EXPECT_EQ(j["numeroContaCorrente"], 123456);
  EXPECT_EQ(j["nossoNumero"], 1234);
  // The two identifiers come from different fields: seuNumero takes NumeroDocumento ("NF-10"),
  // while the title's SeuNumero ("SN-1") goes out as identificacaoBoletoEmpresa.
  EXPECT_EQ(j["seuNumero"], "NF-10");
  EXPECT_EQ(j["identificacaoBoletoEmpresa"], "SN-1");
  EXPECT_EQ(j["valor"], 150.0);
  EXPECT_EQ(j["dataVencimento"], "2026-02-10");
  EXPECT_EQ(j["aceite"], true);
  EXPECT_EQ(j["codigoProtesto"], 2);
  EXPECT_EQ(j["numeroDiasProtesto"], 10);
  EXPECT_EQ(j["tipoJurosMora"], 3);  // cjIsento: CodigoMora becomes "3"
  // Sending changes the title itself: the code chosen for the body is also written back to
  // CodigoMora.
  EXPECT_EQ(b_.ListadeBoletos()[0]->CodigoMora, "3");
  EXPECT_EQ(j["tipoMulta"], 2);
  EXPECT_EQ(j["dataMulta"], "2026-02-11");
  EXPECT_EQ(j["pagador"]["cep"], "01310100");
  EXPECT_EQ(j["pagador"]["email"], "maria@example.com");
  // Instrucao2 was left empty and makes no entry, so the list has two texts and no gap.
  EXPECT_EQ(j["mensagensInstrucao"], json::array({"Nao receber apos 30 dias", "Juros de mora"}));
  EXPECT_EQ(j["numeroContratoCobranca"], 77);
  EXPECT_FALSE(Corpo(pedidos[1]).contains("nossoNumero"));
  // Title two has no SeuNumero either, so the company's identifier is filled in by the component,
  // padded with zeros to eight digits.
  EXPECT_EQ(Corpo(pedidos[1])["identificacaoBoletoEmpresa"], "00000004");

  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
  EXPECT_EQ(w.DadosRet.IDBoleto.CodBarras, "75691123400000150001");
  // The document's text is stored as the bank sent it; despite the field's name it is not an
  // address here.
  EXPECT_EQ(w.DadosRet.IDBoleto.URLPDF, "JVBERi0=");
  EXPECT_EQ(w.DadosRet.TituloRet.Contrato, "25");
  // The answer's date has a time and an offset, "2026-02-10T00:00:00-03:00". The day must stay 10
  // February whatever zone the test runs in.
  EXPECT_EQ(w.DadosRet.TituloRet.Vencimento, Dia(2026, 2, 10));
  // The answer had " SN-1 ", so the reader trims the spaces around it.
  EXPECT_EQ(w.DadosRet.TituloRet.SeuNumero, "SN-1");
  EXPECT_EQ(w.DadosRet.TituloRet.ValorDocumento, 1500000);
  EXPECT_EQ(b_.ListadeBoletos()[0]->QrCode.emv, "00020101BR.GOV.BCB.PIX");
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find("Authorization: ***"), std::string::npos);
  // The whole secret must be absent from the log, not just from the Authorization line checked
  // above.
  EXPECT_EQ(log.find(testing::kSegredo), std::string::npos);
}

// In production the component first asks for a token and then uses it for the titles, presenting
// the client certificate in both steps.
TEST_F(SicoobV3Test, ProductionFetchesTheTokenOverMutualTls) {
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
  Titulo();
  Titulo("NF-11");
  // An empty "resultado" is enough for success: the test is about the token and the connection,
  // not about reading the answer.
  Rotas({{"POST /cobranca-bancaria/v3/boletos", {{"status", 200}, {"body", {{"resultado", json::object()}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 3u);  // one token for both titles
  EXPECT_EQ(pedidos[0]["path"], "/auth/realms/cooperado/protocol/openid-connect/token");
  // The credentials request has no client_secret member, and the space between the two scopes is
  // encoded as %20.
  EXPECT_EQ(pedidos[0]["body"],
            "client_id=cli-sicoob&scope=cobranca_boletos_incluir%20cobranca_boletos_consultar"
            "&grant_type=client_credentials");
  // The secret is not required: the Basic credentials carry "<id>:".
  EXPECT_EQ(Cabecalho(pedidos[0], "Authorization"), "Basic " + crypto::Base64Encode("cli-sicoob:"));
  EXPECT_EQ(Cabecalho(pedidos[1], "Authorization"), "Bearer tk-***");
  for (const json& p : pedidos) EXPECT_FALSE(p["client_cn"].get<std::string>().empty());
  // Without the client certificate the bank refuses the connection.
  b_.Configuracoes.WebService.Certificado.clear();
  b_.Configuracoes.WebService.ChavePrivada.clear();
  // A second dispatcher makes this attempt, since ws_ has already fetched a token in the send
  // above.
  TBoletoWSDispatcher outro;
  // A refused connection reaches the caller as an exception, not as a false result.
  EXPECT_THROW(outro.Enviar(b_), std::exception);
}

// First the write-off as an operation of its own, then the change operation, where the title's
// occurrence decides method, path and the members added to the body.
TEST_F(SicoobV3Test, WriteOffAndChangesFollowTheOccurrenceTable) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  // A 204 with no body counts as success for a write-off.
  Rotas({{"POST " + Base() + "/boletos/1234/baixar", {{"status", 204}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(Novos().back()), (json{{"numeroCliente", 25}, {"codigoModalidade", 1}}));

  struct Caso {
    O ocorrencia;
    const char* metodo;
    const char* caminho;
    json membros;  // what the body adds to the two keys
  };
  TFiscTitulo& t = *b_.ListadeBoletos()[0];
  // A rebate of zero is still sent, as 0.0, when the occurrence asks for a change of the rebate.
  t.ValorAbatimento = 0;
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.DataDesconto = Dia(2026, 2, 1);
  t.ValorDesconto = 50000;
  t.CodigoMora = "1";
  t.DataMoraJuros = Dia(2026, 2, 11);
  // Interest is given as a plain decimal, unlike the discount above, where 50000 stands for 5.0.
  t.ValorMoraJuros = 0.33;
  // The title stays the same for all rows, so a difference between requests comes from the
  // occurrence alone. Occurrences without members of their own send just the two keys;
  // toRemessaRegistrar, for one, becomes a plain PATCH of the title.
  const Caso casos[] = {
      {O::toRemessaBaixar, "POST", "/boletos/1234/baixar", json::object()},
      {O::toRemessaAlterarValorAbatimento, "PATCH", "/boletos/1234", {{"abatimento", {{"valorAbatimento", 0.0}}}}},
      {O::toRemessaAlterarDesconto, "PATCH", "/boletos/1234",
       {{"desconto", {{"tipoDesconto", 1}, {"dataPrimeiroDesconto", "2026-02-01"}, {"valorPrimeiroDesconto", 5.0}}}}},
      {O::toRemessaAlterarVencimento, "PATCH", "/boletos/1234",
       {{"prorrogacaoVencimento", {{"dataVencimento", "2026-02-10"}}}}},
      {O::toRemessaProtestar, "POST", "/boletos/1234/protestos", json::object()},
      {O::toRemessaSustarProtesto, "PATCH", "/boletos/1234/protestos", json::object()},
      {O::toRemessaAlterarJurosMora, "PATCH", "/boletos/1234",
       {{"jurosMora", {{"tipoJurosMora", 1}, {"dataJurosMora", "2026-02-11"}, {"valorJurosMora", 0.33}}}}},
      {O::toRemessaAlterarMulta, "PATCH", "/boletos/1234", {{"multa", {{"tipoMulta", 0}, {"valorMulta", 0}}}}},
      {O::toRemessaExcluirNegativacaoSerasaBaixar, "DELETE", "/boletos/1234/negativacoes", json::object()},
      {O::toRemessaRegistrar, "PATCH", "/boletos/1234", json::object()},
  };
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  json rotas;
  // Rows that share a method and path fall on the same key, which does no harm as their answers
  // are equal.
  for (const Caso& c : casos) rotas[std::string(c.metodo) + " " + Base() + c.caminho] = {{"status", 200}};
  Rotas(rotas);
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.ocorrencia));
    t.OcorrenciaOriginal.Tipo = c.ocorrencia;
    EXPECT_TRUE(ws_.Enviar(b_));
    const json p = Novos().back();
    EXPECT_EQ(p["method"], c.metodo);
    EXPECT_EQ(p["path"], Base() + c.caminho);
    // The two common keys plus the row's own members make the whole expected body. It is compared
    // for equality, so a discount leaking into a due date change would fail.
    json esperado{{"numeroCliente", 25}, {"codigoModalidade", 1}};
    esperado.update(c.membros);
    EXPECT_EQ(Corpo(p), esperado);
  }
}

// Covers a query with no content and then one whose history lists amounts inside free text.
TEST_F(SicoobV3Test, DetailedQueryReadsTheStateAndTheSettlementHistory) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // An array gives successive answers: the first send gets the 204, the second the full title.
  Rotas({{"GET " + Base() + "/boletos",
          json::array({{{"status", 204}},
                        {{"status", 200},
                         {"body",
                          {{"resultado",
                            {{"nossoNumero", "1234"},
                             {"situacaoBoleto", "Liquidado"},
                             {"tipoMulta", 3},
                             {"valorMulta", 2},
                             {"tipoJurosMora", 2},
                             {"valorJurosMora", 1.5},
                             {"dataJurosMora", "2026-02-11"},
                             {"pagador", {{"nome", "Maria"}, {"numeroCpfCnpj", "12345678909"}}},
                             {"listaHistorico",
                              {{{"tipoHistorico", 4}, {"descricaoHistorico", "Tarifa R$ 3,50"}},
                               {{"tipoHistorico", 6},
                                {"dataHistorico", "2026-02-12"},
                                {"descricaoHistorico", "Liquidação R$ 1.234,56"}},
                               {{"tipoHistorico", 6}, {"dataHistorico", "2026-02-13"},
                                {"descricaoHistorico", "Pago R$ 1,234.56"}}}}}}}}}})}});
  EXPECT_TRUE(ws_.Enviar(b_));  // the status was a success; the reader finds nothing
  EXPECT_EQ(Novos().back()["query"], "numeroCliente=0025&codigoModalidade=1&nossoNumero=1234");
  {
    const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
    EXPECT_EQ(w.HTTPResultCode, 204);
    // The empty answer still leaves one rejection in the title, with code 400 and the HTTP status
    // 204 as its occurrence, although Enviar returned true.
    ASSERT_EQ(w.ListaRejeicao().Count(), 1);
    EXPECT_EQ(w.ListaRejeicao().Objects(0).Codigo, "400");
    EXPECT_EQ(w.ListaRejeicao().Objects(0).Ocorrencia, "204");
  }
  // The second query starts with a new title, so nothing read below can come from the first
  // answer.
  b_.ListadeBoletos().clear();
  Titulo();
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "6");
  // A tipoMulta of 3 is read as exempt, and the valorMulta of 2 in the same answer is then dropped
  // to 0.
  EXPECT_EQ(r.CodigoMulta, TFiscCodigoMulta::cmIsento);
  EXPECT_EQ(r.ValorMulta, 0);
  EXPECT_EQ(r.CodigoMoraJuros, TFiscCodigoJuros::cjTaxaMensal);
  EXPECT_EQ(r.ValorMoraJuros, 15000);
  // Taken from the text of the type 4 entry: "R$ 3,50" becomes 35000.
  EXPECT_EQ(r.ValorDespesaCobranca, 35000);
  // Both type 6 entries hold the same amount in different notation, "1.234,56" and "1,234.56", and
  // both mean 12345600. The result is one payment, not their sum of 24691200.
  EXPECT_EQ(r.ValorPago, 12345600);
  // The later of the two type 6 entries gives the date: 13 February, not the 12th.
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 13));
  EXPECT_EQ(r.Sacado.NomeSacado, "Maria");
}

TEST_F(SicoobV3Test, AnswerErrorsBecomeRejections) {
  struct Caso {
    int status;
    std::string corpo;
    // True when the answer is JSON and its stored text is to be compared with what the bank sent.
    bool resultado;
    std::vector<std::string> codigos;
  };
  const Caso casos[] = {
      {400, R"({"mensagens":[{"codigo":"4001","mensagem":"seu numero duplicado"}],"resultado":{"codigoBarras":"1"}})",
       true, {"4001"}},
      // No "mensagens": no rejection; the failed send, the status and the
      // answer tell it.
      {500, R"({"erro":"interno","codigo":1})", true, {}},
      {200, "<html>gateway</html>", false, {""}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    b_.ListadeBoletos().clear();
    Titulo();
    Rotas({{"POST " + Base() + "/boletos", {{"status", c.status}, {"body", c.corpo}}}});
    // The result is not checked, because the rows mix failing and successful statuses; what counts
    // is what stays in the title.
    ws_.Enviar(b_);
    const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
    std::vector<std::string> codigos;
    for (int i = 0; i < w.ListaRejeicao().Count(); ++i) codigos.push_back(w.ListaRejeicao().Objects(i).Codigo);
    EXPECT_EQ(codigos, c.codigos);
    // Holds for the first row too, where the bank sent a codigoBarras along with its error
    // message.
    EXPECT_TRUE(w.DadosRet.IDBoleto.CodBarras.empty());
    EXPECT_EQ(w.HTTPResultCode, c.status);
    // The answer's text keeps its members' order.
    if (c.resultado) EXPECT_EQ(w.JSON, c.corpo);
  }
}

// The number is assigned directly, not through SetNossoNumero as in Titulo(). The error quotes it
// exactly as held, and the route above exists so that a request sent by mistake would be answered
// and recorded.
TEST_F(SicoobV3Test, ANossoNumeroThatIsNoWholeNumberStopsTheRegistration) {
  Rotas({{"POST " + Base() + "/boletos", {{"status", 200}, {"body", json::object()}}}});
  for (const std::string nn : {"", "12A"}) {
    b_.ListadeBoletos().clear();
    Titulo().NossoNumero = nn;
    EXPECT_EQ(FalhaEnvio(), "'" + nn + "' não é um valor inteiro válido") << nn;
  }
  EXPECT_TRUE(Novos(true).empty());
}

// The steps depend on two filter fields: with protocol and identifier both zero a request is
// posted, with a protocol its state is read, and with an identifier as well that file is
// downloaded.
TEST_F(SicoobV3Test, TheMovementListGoesInThreeSteps) {
  auto& f = b_.Configuracoes.WebService.Filtro;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  f.NumeroProtocolo = 0;
  // An identifier without a protocol fits none of the steps, so the send is refused before any
  // request goes out.
  f.Identificador = "7";
  EXPECT_EQ(FalhaEnvio(), "Para sicoob seguir a ordem para o processo de consulta em lista");
  EXPECT_TRUE(Novos().empty());

  const json movimentos = json::array(
      {{{"numeroContaCorrente", "123456"}, {"codigoBarras", "7569"}, {"siglaMovimento", "BAIX"},
        {"tipoOpFinanceira", "12"}, {"numeroTitulo", "1234"}, {"valorTitulo", 150}, {"dataLiquidacao", "2026-02-12"}},
       {{"siglaMovimento", "LIQUI"}, {"tipoOpFinanceira", "1"}, {"seuNumero", "Ação"}}});
  // The bank delivers a file as JSON, compressed with gzip and then written in Base64; the reader
  // has to undo both in reverse order.
  const std::string zip = crypto::Base64Encode(codec::GzipCompress(movimentos.dump()));
  Rotas({{"POST " + Base() + "/boletos/movimentacoes",
          {{"status", 200}, {"body", {{"resultado", {{"mensagem", "ok"}, {"codigoSolicitacao", 9911}}}}}}},
         {"GET " + Base() + "/boletos/movimentacoes",
          {{"status", 200},
           {"body", {{"resultado", {{"mensagem", "pronto"}, {"quantidadeArquivo", 3}, {"idArquivos", {5, 6, 7}}}}}}}},
         {"GET " + Base() + "/boletos/movimentacoes/download",
          {{"status", 200}, {"body", {{"resultado", {{"arquivo", zip}}}}}}}});
  f.Identificador = "0";
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  f.boletoVencido = TFiscIndicadorBoletoVencido::ibvSim;
  // The end date is left unset and goes out as "0000-00-00".
  f.dataMovimento.DataInicio = Dia(2026, 2, 1);
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(Novos().back()),
            (json{{"numeroCliente", 25}, {"tipoMovimento", 4}, {"dataInicial", "2026-02-01"}, {"dataFinal", "0000-00-00"}}));
  // Results of successive sends are appended to this list, not replaced. The counts below
  // therefore grow: 1, then 3 files make 4, then 2 movements make 6.
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 1);
  // The request's number comes back in this field; the caller copies it into NumeroProtocolo for
  // the next step.
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.NossoNumeroCorrespondente, "9911");

  f.NumeroProtocolo = 9911;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().back()["method"], "GET");
  EXPECT_EQ(Novos().back()["body"], "");
  EXPECT_EQ(Novos().back()["query"], "numeroCliente=0025&codigoSolicitacao=9911");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Objects(1).MsgRetorno, "pronto-Quantidade de arquivos :3");
  // One entry per file, its identifier in the same field: 5, 6 and 7 are at positions 1 to 3.
  EXPECT_EQ(l.Objects(3).DadosRet.TituloRet.NossoNumeroCorrespondente, "7");

  f.Identificador = "6";
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().back()["query"], "numeroCliente=0025&codigoSolicitacao=9911&idArquivo=6");
  ASSERT_EQ(l.Count(), 6);
  const auto& baixa = l.Objects(4);
  EXPECT_EQ(baixa.Header.ContaCorrente(), "123456");
  EXPECT_EQ(baixa.DadosRet.TituloRet.EstadoTituloCobranca, "BAIXADO");
  EXPECT_EQ(baixa.DadosRet.TituloRet.CodigoEstadoTituloCobranca, "12");
  EXPECT_EQ(baixa.DadosRet.TituloRet.ValorDocumento, 1500000);
  EXPECT_EQ(baixa.DadosRet.TituloRet.DataBaixa, Dia(2026, 2, 12));
  EXPECT_EQ(l.Objects(5).DadosRet.TituloRet.EstadoTituloCobranca, "LIQUIDADO");
  // Accented text must survive compression, Base64 and JSON unchanged.
  EXPECT_EQ(l.Objects(5).DadosRet.TituloRet.SeuNumero, "Ação");

  // An answer that is no JSON stops the run with the parser's error.
  Rotas({{"GET " + Base() + "/boletos/movimentacoes/download", {{"status", 200}, {"body", "<html>manutencao</html>"}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("parse error"), std::string::npos);
  // The entry had already been added when parsing failed, so the list grows although the send
  // ended in an exception.
  ASSERT_EQ(l.Count(), 7);
  EXPECT_EQ(l.Objects(6).ListaRejeicao().Count(), 0);

  // An error answer without the bank's messages adds no rejection.
  f.NumeroProtocolo = 0;
  f.Identificador = "0";
  Rotas({{"POST " + Base() + "/boletos/movimentacoes", {{"status", 500}, {"body", R"({"erro":"interno"})"}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 8);
  EXPECT_EQ(l.Objects(7).ListaRejeicao().Count(), 0);
  EXPECT_EQ(l.Objects(7).HTTPResultCode, 500);
}

// Version 2 wraps the title in an array, writes dates with time and offset, and names several
// members differently from version 3.
TEST_F(SicoobV2Test, RegistrationIsAnArrayWithDateTimesAndOneWriteOffPath) {
  TFiscTitulo& t = Titulo();
  t.Instrucao1 = "Instrucao";
  t.ValorAbatimento = -1;  // written when not zero
  t.DataDocumento = 0;     // a date the title does not hold
  Rotas({{"POST " + Base() + "/boletos",
          {{"status", 200},
           {"body",
            {{"resultado",
              {{{"status", {{"codigo", 200}, {"mensagem", "ok"}}},
                {"boleto", {{"codigoBarras", "7569"}, {"numeroContrato", 25}, {"especieDocumento", "DM"}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string corpo = Novos().back()["body"];
  std::ofstream(double_->Pasta() / "registro.json") << corpo;
  ASSERT_TRUE(corpo.starts_with("[") && corpo.ends_with("]"));
  const json j = json::parse(corpo)[0];
  EXPECT_EQ(j["numeroContrato"], 25);
  EXPECT_EQ(j["modalidade"], 1);
  EXPECT_EQ(j["especieDocumento"], "DM");
  EXPECT_FALSE(j.contains("codigoEspecieDocumento"));
  // The offset is that of the machine running the test, so the expectation is built from it
  // instead of being fixed.
  EXPECT_EQ(j["dataVencimento"], "2026-02-10T00:00:00" + FusoLocal());
  // Zeros in the same form, never 1899-12-30.
  std::string fusoZerado = FusoLocal();
  // Turns the digits of the offset into zeros and keeps its sign and colon: "-03:00" becomes
  // "-00:00".
  for (char& c : fusoZerado)
    if (c >= '0' && c <= '9') c = '0';
  EXPECT_EQ(j["dataEmissao"], "0000-00-00T00:00:00" + fusoZerado);
  // One unit is a ten-thousandth, so -1 goes out as -0.0001.
  EXPECT_EQ(j["valorAbatimento"], -0.0001);
  EXPECT_EQ(j["pagador"]["email"], json::array({"maria@example.com"}));
  // Here the instructions are an object with a type and a list, where version 3 sends a bare list.
  EXPECT_EQ(j["mensagensInstrucao"], (json{{"tipoInstrucao", 1}, {"mensagens", {"Instrucao"}}}));
  EXPECT_FALSE(j.contains("numeroContratoCobranca"));
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet;
  EXPECT_EQ(w.IDBoleto.CodBarras, "7569");
  EXPECT_EQ(w.TituloRet.Contrato, "25");

  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  t.SeuNumero = " S-9 ";
  // The path has no title number, unlike in version 3; the body identifies the title instead.
  Rotas({{"PATCH " + Base() + "/boletos/baixa", {{"status", 200}, {"body", {{"resultado", json::array()}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // Compared as text, which also pins the order of the members and keeps the spaces of " S-9 ",
  // not trimmed here.
  EXPECT_EQ(Novos().back()["body"], R"([{"numeroContrato":25,"modalidade":1,"nossoNumero":1234,"seuNumero":" S-9 "}])");
}

TEST_F(SicoobV2Test, ChangesHaveAPathPerKindAndTheListIsRefused) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  struct Caso {
    O ocorrencia;
    const char* metodo;
    const char* caminho;
  };
  // The last row has no path of its own and goes to the base address of the API.
  const Caso casos[] = {{O::toRemessaSustarProtesto, "DELETE", "/boletos/protestos"},
                        {O::toRemessaAlterarVencimento, "PATCH", "/boletos/prorrogacoes/data-vencimento"},
                        {O::toRemessaConcederAbatimento, "PATCH", ""}};
  json rotas;
  for (const Caso& c : casos) rotas[std::string(c.metodo) + " " + Base() + c.caminho] = {{"status", 200}};
  Rotas(rotas);
  for (const Caso& c : casos) {
    b_.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo = c.ocorrencia;
    EXPECT_TRUE(ws_.Enviar(b_));
    const json p = Novos().back();
    EXPECT_EQ(p["method"], c.metodo);
    EXPECT_EQ(p["path"], Base() + c.caminho);
    // The paths do not name the title, so its number has to be in every body, next to the contract
    // and the modality.
    json esperado{{"numeroContrato", 25}, {"modalidade", 1}, {"nossoNumero", 1234}};
    if (c.ocorrencia == O::toRemessaAlterarVencimento) esperado["dataVencimento"] = "2026-02-10T00:00:00" + FusoLocal();
    EXPECT_EQ(Corpo(p), json::array({esperado}));
  }
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // Version 2 has no list query; the message begins with the class name, directly followed by the
  // text.
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_SicoobOperação CONSULTA_BOLETO nao Implementado para este Banco");
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  Titulo();
  EXPECT_EQ(FalhaEnvio(), "A URL SandBox não foi definida para o metodo");
}

TEST_F(SicoobV2Test, AnswersOfTheSecondVersion) {
  Titulo();
  struct Caso {
    TOperacao op;
    int status;
    json corpo;
    std::vector<std::string> codigos;
    std::string estado;
    TFiscMoeda pago;
  };
  const std::string historico = R"("listaHistorico":[{"tipoHistorico":6,"descricaoHistorico":"Pago R$ 10,00"}])";
  // A 200 answer can still hold a rejection in its status object, as in the first row. The last
  // two rows differ only in the case of situacaoBoleto: both give state 6, but the payment in the
  // history is read for "Liquidado" alone.
  const Caso casos[] = {
      {TOperacao::tpInclui, 200, json::parse(R"({"resultado":[{"status":{"codigo":400,"mensagem":"cep"}}]})"), {"400"}, "",
       0},
      {TOperacao::tpInclui, 401,
       json::parse(R"({"httpCode":"401","httpMessage":"Unauthorized","moreInformation":"token"})"), {"401"}, "", 0},
      // An error status alone makes no rejection.
      {TOperacao::tpInclui, 500, json::parse(R"({"erro":"interno"})"), {}, "", 0},
      // The bank's messages: only those of a "mensagens" array inside the
      // "resultado" object; a top-level array alone makes no rejection.
      {TOperacao::tpInclui, 400,
       json::parse(R"({"resultado":{"mensagens":[{"codigo":"M1","mensagem":"a"}]},"mensagens":[{"codigo":"T"}]})"),
       {"M1"}, "", 0},
      {TOperacao::tpInclui, 400,
       json::parse(R"({"resultado":{"mensagens":[]},"mensagens":[{"codigo":"T1","mensagem":"b"}]})"), {}, "", 0},
      {TOperacao::tpInclui, 400, json::parse(R"({"mensagens":[{"codigo":"T2","mensagem":"c"}]})"), {}, "", 0},
      {TOperacao::tpInclui, 400,
       json::parse(R"({"resultado":[{"status":{"codigo":200}}],"mensagens":[{"codigo":"T3","mensagem":"d"}]})"), {}, "",
       0},
      {TOperacao::tpConsultaDetalhe, 200,
       json::parse(R"({"resultado":{"situacaoBoleto":"LIQUIDADO",)" + historico + "}}"), {}, "6", 0},
      {TOperacao::tpConsultaDetalhe, 200,
       json::parse(R"({"resultado":{"situacaoBoleto":"Liquidado",)" + historico + "}}"), {}, "6", 100000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo.dump());
    b_.ListadeBoletos().clear();
    Titulo();
    b_.Configuracoes.WebService.Operacao = c.op;
    Rotas({{(c.op == TOperacao::tpInclui ? "POST " : "GET ") + Base() + "/boletos",
            {{"status", c.status}, {"body", c.corpo}}}});
    ws_.Enviar(b_);
    const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
    std::vector<std::string> codigos;
    for (int i = 0; i < w.ListaRejeicao().Count(); ++i) codigos.push_back(w.ListaRejeicao().Objects(i).Codigo);
    EXPECT_EQ(codigos, c.codigos);
    EXPECT_EQ(w.DadosRet.TituloRet.CodigoEstadoTituloCobranca, c.estado);
    EXPECT_EQ(w.DadosRet.TituloRet.ValorPago, c.pago);
    if (c.op == TOperacao::tpConsultaDetalhe) {
      // The client number keeps its digits as typed; an answer without a
      // nosso número leaves it empty.
      EXPECT_EQ(Novos().back()["query"], "numeroContrato=0025&modalidade=1&nossoNumero=1234");
      EXPECT_EQ(w.DadosRet.IDBoleto.NossoNum, "");
    }
  }
}

// The second version's detailed query takes the fine's rate as the bank sent
// it (the third version rounds it to four decimals).
TEST_F(SicoobV2Test, TheFinesRateOfTheDetailedQueryIsTakenAsRead) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET " + Base() + "/boletos",
          {{"status", 200},
           {"body", json::parse(R"({"resultado":{"tipoMulta":2,"valorMulta":2.123456,"dataMulta":"2026-02-11"}})")}}}});
  ws_.Enviar(b_);
  const auto& t = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_DOUBLE_EQ(t.PercentualMulta, 2.123456);
  // The same figure as money is rounded to four decimals: 2.123456 gives 21234.56 units, stored as
  // 21235. The rate above keeps all its digits.
  EXPECT_EQ(t.ValorMulta, 21235);
  EXPECT_EQ(t.CodigoMulta, TFiscCodigoMulta::cmPercentual);
}

}  // namespace
}  // namespace quinvo::boleto
