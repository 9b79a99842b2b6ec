// The Sisprime slip web service against the bank double.
#include "boleto/ws/sisprime.h"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "boleto/ws/oauth.h"
#include "boleto/ws/testing/proxy_double.h"
#include "boleto/ws/tests/api_fixture.h"
#include "platform/crypto/crypto.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

// The machine's time zone for one test.
class FusoDaMaquina {
 public:
  explicit FusoDaMaquina(const char* tz) {
    if (const char* antes = std::getenv("TZ")) antes_ = antes;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FusoDaMaquina() {
    if (antes_) setenv("TZ", antes_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  FusoDaMaquina(const FusoDaMaquina&) = delete;
  FusoDaMaquina& operator=(const FusoDaMaquina&) = delete;

 private:
  std::optional<std::string> antes_;
};

class SisprimeTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("sisprime"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBancoSisprimeAPI, {"sisprime.api", "sisprime.homologacao"});
    b_.Cedente.CedenteWS.ClientSecret = std::string("hash-") + kSegredo;
  }
  // The claims of the token a body carries.
  static std::string Claims(const json& corpo) {
    const auto partes = text::Split(corpo["token"].get<std::string>(), '.');
    if (partes.size() != 3) return {};
    std::string b64 = partes[1];
    for (char& c : b64) c = c == '-' ? '+' : c == '_' ? '/' : c;
    while (b64.size() % 4) b64 += '=';
    return crypto::Base64Decode(b64).value_or("");
  }
  // A Brazilian machine (UTC-3) whose clock reads 2026-03-01 00:00.
  FusoDaMaquina fuso_{"<-03>3"};
  ScopedClock relogio_{MakeDateTime(Date{2026, 3, 1})};
  TFiscTitulo& Titulo(const std::string& nn = "123") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NossoNumero = nn;
    t.NumeroDocumento = "D1";
    t.DataDocumento = Dia(2026, 1, 5);
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 1234500;
    t.PercentualMulta = 2;
    t.Sacado.Pessoa = TFiscPessoa::pJuridica;
    t.Sacado.CNPJCPF = "11.222.333/0001-81";
    t.Sacado.NomeSacado = "Açougue São João";
    t.Sacado.CEP = "86.000-000";
    return t;
  }
};

TEST_F(SisprimeTest, RemittanceBodyWithItsSignedTokenAndTheAnswer) {
  Titulo().Sacado.Bairro = "Jardim\tEuropa \xE2\x82\xAC\x08";  // a tab, the euro sign and a backspace
  Titulo("123456789012").Mensagem = {"l1", "l2", "l3", "l4", "l5"};
  Rotas({{"POST /webservice/enviar-boleto",
          {{"status", 200},
           {"body",
            R"([{"status_retorno":"0","dados_titulo":{"nosso_numero":"00000000123","linha_digitavel":"08490","codigo_barras":"0849","id_boleto":"777"}}])"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo(0);
  Guardar("enviar-boleto.json", j);
  const json& t = j["titulo"];
  EXPECT_EQ(t["ocorrencia_remessa"], "01");
  EXPECT_EQ(t["nosso_numero"], "00000000123");
  EXPECT_EQ(Corpo(1)["titulo"]["nosso_numero"], "12345678901");
  EXPECT_EQ(Corpo(1)["titulo"]["linhas_mensagem"], (json{"l1", "l2", "l3", "l4"}));
  EXPECT_FALSE(t.contains("linhas_mensagem"));
  EXPECT_EQ(t["valor_documento"], "123.45");
  EXPECT_EQ(t["percentual_juros"], "0.00");
  EXPECT_EQ(t["percentual_multa"], "2.00");
  EXPECT_EQ(t["tipo_inscricao_pagador"], "2");
  EXPECT_EQ(t["nome_pagador"], "Acougue Sao Joao");
  EXPECT_EQ(t["bairro_pagador"], "Jardim Europa   ");
  EXPECT_EQ(t["cep_pagador"], "86000000");
  // The token: HS256 over the issue time, its expiry, the issuer and the
  // client secret as "hash", keyed with that secret; the log masks it.
  const std::string token = j["token"];
  const auto partes = text::Split(token, '.');
  ASSERT_EQ(partes.size(), 3u);
  const std::string entrada = partes[0] + "." + partes[1];
  EXPECT_EQ(partes[2], Base64Url(crypto::Hmac(crypto::DigestAlg::SHA256, b_.Cedente.CedenteWS.ClientSecret, entrada)));
  // 2026-03-01 00:00 at UTC-3 is 03:00 UTC (1772334000 seconds since
  // 1970-01-01 UTC), and ten minutes on.
  EXPECT_EQ(Claims(j),
            R"({"iat":1772334000,"exp":1772334600,"iss":"cobexpress","hash":")" + b_.Cedente.CedenteWS.ClientSecret + "\"}");
  EXPECT_EQ(Log().find(token), std::string::npos) << Log();
  const auto& r = TituloRet();
  EXPECT_EQ(r.NossoNumeroCorrespondente, "777");
  EXPECT_EQ(r.LinhaDig, "08490");
  // The bank's own send writes no command or answer entries of its own.
  EXPECT_EQ(Log().find("Comando Enviar:"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Retorno Envio:"), std::string::npos) << Log();
}

// The token's issue time is seconds since 1970-01-01 UTC whatever the
// machine's zone, with the zone's summer time at the clock's date: counted
// from the wall clock, a token made at UTC-3 would expire before it is sent.
TEST_F(SisprimeTest, TheTokensTimesAreUtcSecondsInAnyZone) {
  Titulo();
  Rotas({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", R"([{"status_retorno":"0"}])"}}}});
  const struct {
    const char* zona;
    DateTime relogio;
    long long iat;
  } casos[] = {{"UTC0", EncodeDateTime(2026, 3, 1), 1772323200},
               {"<-03>3", EncodeDateTime(2026, 3, 1), 1772334000},
               {"<-05>5", EncodeDateTime(2026, 2, 28, 21, 0, 0, 999), 1772330400},
               {"CET-1CEST,M3.5.0,M10.5.0/3", EncodeDateTime(2026, 1, 15, 12), 1768474800},
               {"CET-1CEST,M3.5.0,M10.5.0/3", EncodeDateTime(2026, 7, 1, 12), 1782900000}};
  size_t pedido = 0;
  for (const auto& c : casos) {
    FusoDaMaquina fuso(c.zona);
    ScopedClock relogio(c.relogio);
    EXPECT_TRUE(ws_.Enviar(b_));
    const json claims = json::parse(Claims(Corpo(pedido++)));
    EXPECT_EQ(claims["iat"], c.iat) << c.zona;
    EXPECT_EQ(claims["exp"], c.iat + 600) << c.zona;
  }
}

TEST_F(SisprimeTest, TheRequestTheAnswerRecordsIsTheOneSentWhileTheClockRuns) {
  Titulo();
  Titulo("456");
  Rotas({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", R"({"status_retorno":"0"})"}}}});
  // Every reading of the clock is a second later than the one before.
  int segundos = 0;
  ScopedClock relogio([&] { return MakeDateTime(Date{2026, 3, 1}) + std::chrono::seconds(segundos++); });
  EXPECT_TRUE(ws_.Enviar(b_));
  for (size_t i = 0; i < 2; ++i) {
    const std::string enviado = Pedido(i)["body"];
    EXPECT_EQ(b_.ListadeBoletos()[i]->RetornoWeb().JSONEnvio, enviado) << i;
  }
  EXPECT_GT(json::parse(Claims(Corpo(1)))["iat"].get<long long>(), json::parse(Claims(Corpo(0)))["iat"].get<long long>());
}

TEST_F(SisprimeTest, TheCleanedTextsKeepThePlainLettersOfAccentedOnesAndBlankTheRest) {
  Rotas({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", R"({"status_retorno":"0"})"}}}});
  const struct {
    const char* dado;
    const char* enviado;
  } casos[] = {{"Açaí Ñandú Über", "Acai Nandu Uber"},
               // Windows-1252's 138-159 letters and letters outside it.
               {"Šiška Žižek Ÿves", "Siska Zizek Yves"},
               {"Łódź Győr Brăila Øre øl Đakovo", "Lodz Gyor Braila Ore ol Dakovo"},
               // Signs and letters that carry no accent are no plain letters.
               {"2×3÷1 Straße Þór Æsir", "2 3 1 Stra e  or  sir"},
               {"Rua 1\r\nfundos\t€", "Rua 1\r\nfundos  "}};
  size_t i = 0;
  for (const auto& c : casos) {
    b_.ListadeBoletos().clear();
    TFiscTitulo& t = Titulo();
    t.Sacado.NomeSacado = c.dado;
    t.Sacado.Logradouro = c.dado;
    EXPECT_TRUE(ws_.Enviar(b_));
    const json titulo = Corpo(i++)["titulo"];
    EXPECT_EQ(titulo["nome_pagador"], c.enviado) << c.dado;
    EXPECT_EQ(titulo["logradouro_pagador"], c.enviado) << c.dado;
  }
}

// The bank's own send goes straight to the bank: the settings' proxy is not
// used for it.
TEST_F(SisprimeTest, TheSendDoesNotGoThroughTheSettingsProxy) {
  Titulo();
  testing::ProxyDouble proxy(double_->Pasta() / "proxy", "usuario-proxy", "senha-proxy");
  auto& ws = b_.Configuracoes.WebService;
  ws.ProxyHost = "127.0.0.1";
  ws.ProxyPort = std::to_string(proxy.Porta());
  ws.ProxyUser = "usuario-proxy";
  ws.ProxyPass = "senha-proxy";
  Rotas({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", {{"status_retorno", "0"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos().size(), 1u);
  EXPECT_TRUE(proxy.Pedidos().empty());
}

TEST_F(SisprimeTest, OperationsAndTheirOccurrenceCodes) {
  TFiscTitulo& t = Titulo();
  t.NossoNumeroCorrespondente = "777";
  Rotas({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", {{"status_retorno", "0"}}}}},
         {"POST /webservice/consultar-boleto", {{"status", 200}, {"body", {{"status_retorno", "0"}}}}}});
  const struct {
    TOperacao op;
    const char* ocorrencia;
  } casos[] = {{TOperacao::tpAltera, "06"}, {TOperacao::tpBaixa, "02"}, {TOperacao::tpCancelar, "02"}};
  size_t i = 0;
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    EXPECT_TRUE(ws_.Enviar(b_));
    EXPECT_EQ(Corpo(i++)["titulo"]["ocorrencia_remessa"], c.ocorrencia);
  }
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido(i)["path"], "/webservice/consultar-boleto");
  EXPECT_EQ(Corpo(i++)["id_boleto"], "777");
  // A list query (and any other operation) fails before sending.
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_Sisprime_APIOperação CONSULTA_BOLETO nao Implementado para este Banco");
  EXPECT_EQ(Novos().size(), i);
}

TEST_F(SisprimeTest, AnswersRefusedOrDetailed) {
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  const struct {
    std::string corpo;
    testing::Rejeicoes rejeicoes;
  } casos[] = {
      {R"({"status_retorno":"3","descricao":"Inconsistente","inconsistencias":[{"codigo_inconsistencia":"17","descricao_inconsistencia":"CEP"},7]})",
       {{"3", "Inconsistente"}, {"17", "CEP"}}},
      {R"({"dados_titulo":{}})", {{"", ""}}},
  };
  for (const auto& c : casos) {
    t.RetornoWeb() = TFiscBoletoRetornoWS();
    Rotas({{"POST /webservice/consultar-boleto", {{"status", 200}, {"body", c.corpo}}}});
    EXPECT_TRUE(ws_.Enviar(b_));
    EXPECT_EQ(testing::RejeicoesDe(Retorno()), c.rejeicoes);
    // The answer kept as the bank sent it, members in its order.
    EXPECT_EQ(Retorno().JSON, c.corpo);
  }
  t.RetornoWeb() = TFiscBoletoRetornoWS();
  Rotas({{"POST /webservice/consultar-boleto",
          {{"status", 200},
           {"body",
            {{"status_retorno", "0"},
             {"dados_titulo",
              {{"nosso_numero", "123"}, {"data_vencimento", "2026-02-10"}, {"valor_documento", "123,45"},
               {"codigo_situacao", "6"}, {"qr_code", "000201SIS"}}},
             {"lancamentos",
              {{{"tipo_lancamento", "TARIFA"}, {"valor_lancamento", "1,50"}, {"data_lancamento", "2026-02-09"}},
               {{"tipo_lancamento", "Credito"}, {"valor_lancamento", "124,00"}, {"data_lancamento", "2026-02-10"}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& r = TituloRet();
  EXPECT_EQ(r.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(r.ValorDocumento, 1234500);
  EXPECT_EQ(r.ValorPago, 1240000);
  EXPECT_EQ(r.DataCredito, Dia(2026, 2, 10));
  EXPECT_EQ(r.EMV, "000201SIS");
  // An answer that is no JSON object stops the send with the parser's error.
  const char* ilegiveis[] = {"<html>erro</html>", R"([{"status_retorno":"0"},{"status_retorno":"0"}])"};
  for (const char* corpo : ilegiveis) {
    t.RetornoWeb() = TFiscBoletoRetornoWS();
    Rotas({{"POST /webservice/consultar-boleto", {{"status", 200}, {"body", corpo}}}});
    EXPECT_FALSE(Erro([&] { ws_.Enviar(b_); }).empty()) << corpo;
    EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0) << corpo;
  }
}

}  // namespace
}  // namespace quinvo::boleto
