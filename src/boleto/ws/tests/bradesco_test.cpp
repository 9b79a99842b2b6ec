// Bradesco's slip APIs against the bank double: JWT mode with the request
// signature, certificate mode over mutual TLS, the bodies and the answers.
#include <cstdlib>

#include "boleto/ws/bradesco.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/valores.h"
#include "platform/crypto/crypto.h"
#include "platform/base/text.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::BankDouble;
using testing::Dia;
using testing::LerTexto;
using O = TFiscTipoOcorrencia;

std::string DecodificarBase64Url(std::string s) {
  for (char& c : s) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (s.size() % 4) s += '=';
  return crypto::Base64Decode(s).value_or("");
}

// The signed text carries the token by design, so the token of the signing
// run is a public one; every other secret holds the marker.
const char* const kTokenPublico = "tk-assinatura-publica";

class BradescoTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("bradesco"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBradesco, {"bradesco.api", "bradesco.sandbox", "bradesco.proxy"});
    chave_ = std::filesystem::temp_directory_path() / ("bradesco-" + std::to_string(::getpid()) + ".key");
    crypto::testing::WriteFile(chave_, crypto::testing::TestPki::Shared().company().key_pem);
    b_.Relogio = [] { return EncodeDateTime(2026, 3, 2, 10, 0, 0); };
    TFiscCedente& c = b_.Cedente;
    c.CNPJCPF = "11.222.333/0001-81";
    c.TipoInscricao = TFiscPessoa::pJuridica;
    c.Agencia = "3995";
    c.Conta = "0075";
    c.CodigoCedente = "123";
    c.Modalidade = "1";
    c.CedenteWS.ClientID = "brad-cli";
    c.CedenteWS.ClientSecret = std::string("bs-") + testing::kSegredo;
    auto& ws = b_.Configuracoes.WebService;
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    ws.ArquivoKEY = chave_.string();
  }
  void TearDown() override {
    std::filesystem::remove(chave_);
    BankApiTest::TearDown();
  }
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "NF 77";
    t.SetCarteira("09");
    t.SetNossoNumero("123");
    t.DataDocumento = Dia(2026, 1, 5);
    t.SetVencimento(Dia(2026, 2, 13));  // a Friday
    t.SetValorDocumento(15000000);
    t.EspecieDoc = "dm";
    t.Sacado.NomeSacado = "João Ação";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.CEP = "01310-100";
    return t;
  }
  // Both token versions of the bank answer `token`.
  void Rotas(json rotas, const std::string& token = std::string("tk-") + testing::kSegredo) {
    for (const char* v : {"1.1", "1.2"})
      rotas[std::string("POST /auth/server/v") + v + "/token"] = {
          {"status", 200}, {"body", {{"access_token", token}, {"expires_in", 3600}}}};
    double_->Cenario({{"routes", rotas}});
  }
  static json Corpo(const json& p) { return json::parse(p["body"].get<std::string>()); }

  std::filesystem::path chave_;
};

TEST_F(BradescoTest, JwtModeSignsTheWriteOffAndItsTokenAssertion) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  Rotas({{"POST /v1/boleto/titulo-baixar", {{"status", 200}, {"body", json::object()}}}}, kTokenPublico);
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = Novos();
  ASSERT_EQ(pedidos.size(), 2u);

  // The token: a JWT bearer assertion signed with the company key.
  const json& token = pedidos[0];
  EXPECT_EQ(token["path"], "/auth/server/v1.1/token");
  EXPECT_EQ(token["headers"]["Accept-Charset"], "UTF-8");
  const std::string corpo = token["body"];
  const std::string prefixo = "grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion=";
  ASSERT_TRUE(corpo.starts_with(prefixo));
  const std::string jwt = corpo.substr(prefixo.size());
  const auto partes = text::Split(jwt, '.');
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(DecodificarBase64Url(partes[0]), R"({"alg": "RS256","typ": "JWT"})");
  const json claims = json::parse(DecodificarBase64Url(partes[1]));
  EXPECT_EQ(claims["aud"], double_->Url("/auth/server/v1.1/token"));
  EXPECT_EQ(claims["sub"], "brad-cli");
  EXPECT_EQ(claims["ver"], "1.1");
  const long long t = claims["jti"].get<long long>() / 1000;
  EXPECT_EQ(claims["jti"].get<long long>(), t * 1000);
  EXPECT_EQ(claims["iat"].get<long long>(), t - 3600);
  EXPECT_EQ(claims["exp"].get<long long>(), t + 3600);
  const auto cert = crypto::Certificate::FromPem(crypto::testing::TestPki::Shared().company().cert_pem);
  EXPECT_TRUE(cert.Verify(crypto::DigestAlg::SHA256, partes[0] + "." + partes[1], DecodificarBase64Url(partes[2])));

  // The request: the six signature headers over the method, path, body,
  // token, nonce and time stamp.
  const json& p = pedidos[1];
  const json& h = p["headers"];
  EXPECT_EQ(h["X-Brad-Nonce"], std::to_string(claims["jti"].get<long long>()));
  EXPECT_EQ(h["X-Brad-Timestamp"], "2026-03-02T10:00:00" + FusoLocal());
  EXPECT_EQ(h["X-Brad-Algorithm"], "SHA256");
  EXPECT_EQ(h["acess-token"], "brad-cli");
  EXPECT_EQ(h["cpf-cnpj"], "11222333000181");
  EXPECT_EQ(h["Authorization"], std::string("Bearer ") + kTokenPublico);
  const std::string assinado = "POST\n/v1/boleto/titulo-baixar\n\n" + p["body"].get<std::string>() + "\n" +
                               kTokenPublico + "\n" + h["X-Brad-Nonce"].get<std::string>() + "\n" +
                               h["X-Brad-Timestamp"].get<std::string>() + "\nSHA256";
  const std::string assinatura = h["X-Brad-Signature"];
  EXPECT_TRUE(cert.Verify(crypto::DigestAlg::SHA256, assinado, DecodificarBase64Url(assinatura)));
  EXPECT_EQ(Corpo(p), (json{{"cpfCnpj", {{"cpfCnpj", "11222333"}, {"filial", "0001"}, {"controle", "81"}}},
                            {"produto", "9"},
                            {"negociacao", "111111111111111111"},
                            {"nossoNumero", "00000000123"},
                            {"sequencia", "0"},
                            {"codigoBaixa", "57"}}));

  // The files an outside check verifies with openssl dgst -verify.
  const auto jwtPasta = double_->Pasta() / "jwt";
  std::filesystem::create_directories(jwtPasta);
  std::ofstream(jwtPasta / "assertion.jwt") << jwt;
  std::ofstream(jwtPasta / "signed.txt", std::ios::binary) << assinado;
  std::ofstream(jwtPasta / "signature.txt") << assinatura;
  std::ofstream(jwtPasta / "signature.bin", std::ios::binary) << DecodificarBase64Url(assinatura);
  const std::string comando = "openssl pkey -in '" + chave_.string() + "' -pubout -out '" +
                              (jwtPasta / "public.pem").string() + "' 2>/dev/null && openssl dgst -sha256 -verify '" +
                              (jwtPasta / "public.pem").string() + "' -signature '" +
                              (jwtPasta / "signature.bin").string() + "' '" + (jwtPasta / "signed.txt").string() +
                              "' >/dev/null";
  EXPECT_EQ(std::system(comando.c_str()), 0);
  EXPECT_EQ(LerTexto(pasta_ / "ArqBoletoWS.log").find(assinatura), std::string::npos);
}

// The JWT's header and claims are taken in the ANSI code page before they
// are encoded, as the signed text is.
TEST(BradescoJwt, ClaimsAreEncodedInTheAnsiCodePage) {
  const std::string jwt =
      TFiscJWTAuth(crypto::testing::TestPki::Shared().company().key_pem).GenerateJWT(R"({"sub":"ação"})");
  const auto partes = text::Split(jwt, '.');
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(DecodificarBase64Url(partes[0]), R"({"alg": "RS256","typ": "JWT"})");
  EXPECT_EQ(DecodificarBase64Url(partes[1]), "{\"sub\":\"a\xe7\xe3o\"}");
}

// The signed text goes in the code page character by character: one the code
// page cannot hold (here in the client number the body carries) becomes "?"
// and the accented letters around it still go as their single bytes.
TEST_F(BradescoTest, TheSignedTextTakesTheCodePageCharacterByCharacter) {
  Titulo().NumeroDocumento = "NF ação ✓";
  Rotas({{"POST /v1/boleto-hibrido/registrar-boleto", {{"status", 200}, {"body", json::object()}}}}, kTokenPublico);
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = Novos().back();
  const json& h = p["headers"];
  std::string corpo = p["body"];
  ASSERT_NE(corpo.find("NF ação ✓"), std::string::npos) << corpo;
  for (size_t i = corpo.find("NF ação ✓"); i != std::string::npos; i = corpo.find("NF ação ✓"))
    corpo.replace(i, std::string("NF ação ✓").size(), "NF a\xe7\xe3o ?");
  const std::string assinado = "POST\n/v1/boleto-hibrido/registrar-boleto\n\n" + corpo + "\n" + kTokenPublico + "\n" +
                               h["X-Brad-Nonce"].get<std::string>() + "\n" + h["X-Brad-Timestamp"].get<std::string>() +
                               "\nSHA256";
  const auto cert = crypto::Certificate::FromPem(crypto::testing::TestPki::Shared().company().cert_pem);
  EXPECT_TRUE(cert.Verify(crypto::DigestAlg::SHA256, assinado,
                          DecodificarBase64Url(h["X-Brad-Signature"].get<std::string>())));
}

// A token answer of success without a token gives an empty token: the title
// still goes, with "Bearer " alone, and the bank's refusal is what is read.
TEST_F(BradescoTest, ASuccessfulTokenAnswerWithoutATokenStillSendsTheTitle) {
  Titulo();
  json rotas = {{"POST /v1/boleto-hibrido/registrar-boleto", {{"status", 401}, {"body", ""}}}};
  rotas["POST /auth/server/v1.1/token"] = {{"status", 200}, {"body", {{"expires_in", 3600}}}};
  double_->Cenario({{"routes", rotas}});
  EXPECT_EQ(Erro([&] { EXPECT_FALSE(ws_.Enviar(b_)); }), "");
  const json p = Novos().back();
  EXPECT_EQ(p["path"], "/v1/boleto-hibrido/registrar-boleto");
  EXPECT_EQ(text::Trim(p["headers"]["Authorization"].get<std::string>()), "Bearer");
  EXPECT_EQ(Retorno().HTTPResultCode, 401);
  EXPECT_EQ(Log().find("Erro ao gerar token"), std::string::npos) << Log();
}

// A key the signer cannot read stops the token before any request, with
// the signer's own error: no authentication was tried.
TEST_F(BradescoTest, AnUnreadableSigningKeyFailsWithTheSignersError) {
  Titulo();
  crypto::testing::WriteFile(chave_, "-----BEGIN PRIVATE KEY-----\nnao e uma chave\n-----END PRIVATE KEY-----\n");
  Rotas({{"POST /v1/boleto/registrarBoleto", {{"status", 200}, {"body", json::object()}}}});
  const std::string assinador = Erro([] {
    TFiscJWTAuth("-----BEGIN PRIVATE KEY-----\nnao e uma chave\n-----END PRIVATE KEY-----\n").GenerateJWT("{}");
  });
  ASSERT_FALSE(assinador.empty());
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), assinador);
  EXPECT_TRUE(Novos().empty());
  EXPECT_EQ(Log().find("Falha na Autentica"), std::string::npos) << Log();
  EXPECT_EQ(Log().find("Body Resposta (payload):"), std::string::npos) << Log();
}

TEST_F(BradescoTest, StandardRegistrationBodyInJwtMode) {
  TFiscTitulo& t = Titulo();
  t.CodigoMora = "1";  // per day without an amount: an exemption
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.TipoDesconto2 = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.TipoDesconto3 = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 100000, t.ValorDesconto2 = 50000, t.ValorDesconto3 = 20000;
  t.DataDesconto = Dia(2026, 2, 1);
  t.PercentualMulta = 2;
  t.DataMulta = Dia(2026, 2, 14);
  // A character the code page cannot hold folds to a blank like any other
  // outside printable ASCII.
  t.Sacado.Bairro = "Sé 漢\tA";
  Rotas({{"POST /v1/boleto-hibrido/registrar-boleto",
          {{"status", 200},
           {"body", {{"ctitloCobrCdent", "00000000123"}, {"linhaDig10", "23790.12345"}, {"valMoeda10", 1500},
                     {"dataVencto10", "2026-02-13"}, {"wqrcdPdraoMercd", ""}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string corpo = Novos().back()["body"];
  std::ofstream(double_->Pasta() / "registro.json") << corpo;
  EXPECT_NE(corpo.find(R"("vlNominalTitulo":1500.00,)"), std::string::npos);
  const json j = json::parse(corpo);
  EXPECT_EQ(j["nuCPFCNPJ"], "11222333");
  EXPECT_EQ(j["cdEspecieTitulo"], 2);
  EXPECT_EQ(j["nuCliente"], "NF 77");
  EXPECT_EQ(j["nomePagador"], "Joao Acao");
  EXPECT_EQ(j["bairroPagador"], "Se   A");
  EXPECT_EQ(j["cepPagador"], "01310");
  EXPECT_EQ(j["complementoCepPagador"], "100");
  EXPECT_EQ(j["vlJuros"], 0);
  EXPECT_EQ(t.CodigoMora, "3");
  EXPECT_EQ(t.CodigoMoraJuros, TFiscCodigoJuros::cjIsento);
  EXPECT_EQ(j["percentualMulta"], 2.0);
  EXPECT_EQ(j["vlMulta"], 0);
  EXPECT_EQ(j["qtdeDiasMulta"], 1);
  for (const char* m : {"vlDesconto1", "vlDesconto2", "vlDesconto3"}) EXPECT_EQ(j[m], 1000) << m;
  EXPECT_EQ(j["dataLimiteDesconto1"], "13.02.2026");
  EXPECT_FALSE(j.contains("tpProtestoAutomaticoNegativacao"));
  EXPECT_TRUE(j.contains("nomeSacadorAvalista"));  // always in JWT mode
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.ValorDocumento, 15000000);  // reais in JWT mode
  EXPECT_EQ(r.LinhaDig, "2379012345");
  EXPECT_EQ(r.Vencimento, Dia(2026, 2, 13));
}

// The refusals leave before the title's request is sent. In JWT mode the
// first headers ask for the token before the body is built, so each refused
// run sends the token request alone.
TEST_F(BradescoTest, RefusalsComeBeforeTheTitlesRequest) {
  Rotas(json::object());
  TFiscTitulo& t = Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarValorAbatimento;
  try {
    ws_.Enviar(b_);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Tipo de ocorrência não suportado para alteração.");
  }
  b_.Configuracoes.WebService.Operacao = TOperacao::tpCancelar;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_BradescoOperação CANCELAR_BOLETO nao Implementado para este Banco");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_THROW(ws_.Enviar(b_), std::runtime_error);
  const auto pedidos = Novos();
  EXPECT_EQ(pedidos.size(), 3u);  // a token for each run
  for (const json& p : pedidos) EXPECT_EQ(p["path"], "/auth/server/v1.1/token");
}

TEST_F(BradescoTest, CertificateModeUsesMutualTlsAndNoSignature) {
  BankDouble mtls("bradesco/mtls", true);
  auto& ws = b_.Configuracoes.WebService;
  ws.UseCertificateHTTP = true;
  ws.ArquivoKEY.clear();
  ws.Ambiente = TTipoAmbienteWS::tawsProducao;
  ws.Certificado = crypto::testing::TestPki::Shared().company().cert_pem;
  ws.ChavePrivada = crypto::testing::TestPki::Shared().company().key_pem;
  for (const char* s : {"bradesco.api", "bradesco.sandbox", "bradesco.proxy"}) ws.EnderecosAPI[s] = mtls.Url();
  b_.Cedente.Agencia = "3995";
  b_.Cedente.Conta = "0000075";
  TFiscTitulo& t = Titulo();
  t.CodigoNegativacao = TFiscCodigoNegativacao::cnProtestarUteis;
  t.DataProtesto = Dia(2026, 2, 18);  // Friday to Wednesday: three weekdays
  t.ValorAbatimento = 12345;
  mtls.Cenario({{"routes",
                 {{"POST /auth/server-mtls/v2/token",
                   {{"status", 200}, {"body", {{"access_token", std::string("tk-") + testing::kSegredo}, {"expires_in", 60}}}}},
                  {"POST /boleto/cobranca-registro/v1/cobranca",
                   {{"status", 200},
                    {"body", {{"nuTituloGerado", 123}, {"codStatus10", 1}, {"vlTitulo", 150000}, {"dtVencimento", 13022026},
                              {"dtRegistro", 1022026}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto pedidos = mtls.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], "Basic ***");
  const json& p = pedidos[1];
  EXPECT_FALSE(p["client_cn"].get<std::string>().empty());
  EXPECT_EQ(p["headers"]["Accept-Encoding"], "gzip, deflate, compress");
  for (const auto& [k, v] : p["headers"].items()) {
    EXPECT_FALSE(text::UpperAscii(k).starts_with("X-BRAD")) << k;
    EXPECT_NE(k, "acess-token");
  }
  const json j = Corpo(p);
  EXPECT_EQ(j["nuNegociacao"], "399500000000000075");
  EXPECT_EQ(j["tpProtestoAutomaticoNegativacao"], "02");
  EXPECT_EQ(j["prazoProtestoAutomaticoNegativacao"], "3");
  EXPECT_EQ(j["vlAbatimento"], "1.23");
  EXPECT_FALSE(j.contains("nomeSacadorAvalista"));
  const auto& r = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.ValorDocumento, 15000000);  // centavos in certificate mode
  EXPECT_EQ(r.EstadoTituloCobranca, "A VENCER / VENCIDO");
  EXPECT_EQ(r.DataRegistro, Dia(2026, 2, 1));

  // A client without its certificate is refused by the bank.
  ws.Certificado.clear();
  ws.ChavePrivada.clear();
  TBoletoWSDispatcher outro;
  EXPECT_THROW(outro.Enviar(b_), std::exception);
}

// A change: in JWT mode a PATCH (a POST to protest) whose body is an array of
// one object, signed after the body; in certificate mode a POST with the
// title's txid in a header and the "dadosTitulo" members in the bank's order.
TEST_F(BradescoTest, ChangesInBothModes) {
  TFiscTitulo& t = Titulo();
  auto& ws = b_.Configuracoes.WebService;
  ws.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarVencimento;
  Rotas({{"PATCH /v1/boleto/alterar-titulo", {{"status", 200}, {"body", json::object()}}},
         {"POST /v1/boleto/alterar-titulo", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const std::string nn = text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t));
  json p = Novos().back();
  EXPECT_EQ(p["method"], "PATCH");
  EXPECT_EQ(p["body"], R"([{"numeroContrato":"123","modalidade":"1","nossoNumero":")" + nn +
                           R"(","dataVencimento":"13.02.2026"}])");
  EXPECT_TRUE(p["headers"].contains("X-Brad-Signature"));
  t.OcorrenciaOriginal.Tipo = O::toRemessaProtestar;
  EXPECT_TRUE(ws_.Enviar(b_));
  p = Novos().back();
  EXPECT_EQ(p["method"], "POST");
  EXPECT_EQ(p["body"], R"([{"numeroContrato":"123","modalidade":"1","nossoNumero":")" + nn + R"("}])");

  BankDouble mtls("bradesco/mtls-altera", true);
  ws.UseCertificateHTTP = true;
  ws.ArquivoKEY.clear();
  ws.Certificado = crypto::testing::TestPki::Shared().company().cert_pem;
  ws.ChavePrivada = crypto::testing::TestPki::Shared().company().key_pem;
  for (const char* e : {"bradesco.api", "bradesco.sandbox", "bradesco.proxy"}) ws.EnderecosAPI[e] = mtls.Url();
  const json token = {{"status", 200}, {"body", {{"access_token", std::string("tk-") + testing::kSegredo}, {"expires_in", 60}}}};
  mtls.Cenario({{"routes",
                 {{"POST /auth/server-mtls/v2/token", token},
                  {"POST /boleto/cobranca-altera/v1/alterar", {{"status", 200}, {"body", json::object()}}},
                  {"POST /boleto-hibrido/cobranca-alteracao/v1/alteraBoletoConsulta",
                   {{"status", 200}, {"body", json::object()}}}}}});
  t.QrCode.txId = "TX1";
  t.DiasDeProtesto = 10;
  EXPECT_TRUE(ws_.Enviar(b_));
  p = mtls.Pedidos().back();
  EXPECT_EQ(p["path"], "/boleto/cobranca-altera/v1/alterar");
  EXPECT_EQ(p["headers"]["txid"], "TX1");
  json j = Corpo(p);
  EXPECT_EQ(j["codUsuario"], "OPENAPI");
  EXPECT_EQ(j["chave"]["ctaprod"], "111111111111111111");
  const std::string corpo = p["body"];
  EXPECT_NE(corpo.find(R"("dadosTitulo":{"cepSuf":0,"dataEmissao":0,"codVencimento":0,"codInstrucaoProtesto":1,)"
                       R"("diasProtesto":10,"dataPrimeiroDesc":0,"valorPrimeiroDesc":0,"codPrimeiroDesc":0,)"
                       R"("acaoPrimeiroDesc":0,"dataSegundoDesc":0)"),
            std::string::npos)
      << corpo;
  EXPECT_TRUE(corpo.ends_with(R"("cgcCpfAvalista":"","dataVencimento":"13022026"}})")) << corpo;

  // A hybrid slip's discount change fills the slots that have something to
  // send: the first without a date takes the due date.
  b_.Cedente.CedenteWS.IndicadorPix = true;
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarDesconto;
  t.TipoDesconto = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto = 12345;
  t.TipoDesconto2 = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorDesconto2 = 5000;  // no date: nothing to send
  EXPECT_TRUE(ws_.Enviar(b_));
  p = mtls.Pedidos().back();
  EXPECT_EQ(p["path"], "/boleto-hibrido/cobranca-alteracao/v1/alteraBoletoConsulta");
  j = Corpo(p)["dadosTitulo"];
  EXPECT_EQ(j["dataPrimeiroDesc"], "13022026");
  EXPECT_EQ(j["valorPrimeiroDesc"], 123);
  EXPECT_EQ(j["codPrimeiroDesc"], static_cast<int>(TFiscTipoDesconto::tdValorFixoAteDataInformada));
  EXPECT_EQ(j["acaoPrimeiroDesc"], 3);
  EXPECT_EQ(j["valorSegundoDesc"], 0);
}

TEST_F(BradescoTest, AHybridSlipInHomologationAndInProduction) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  Titulo();
  Rotas({{"POST /v1/boleto-hibrido/registrar-boleto", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  json j = Corpo(Novos().back());
  EXPECT_EQ(Novos().front()["path"], "/auth/server/v1.2/token");
  EXPECT_EQ(j["qtdDecurPrz"], "00");
  EXPECT_EQ(j["cespceTitloCobr"], "02");
  EXPECT_EQ(j["vnmnalTitloCobr"], 150000);
  EXPECT_EQ(j["cformaEmisPplta"], 2);
  EXPECT_EQ(j["filler3"], "");
  b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
  EXPECT_TRUE(ws_.Enviar(b_));
  j = Corpo(Novos().back());
  EXPECT_FALSE(j.contains("qtdDecurPrz"));
  EXPECT_EQ(j["cnegocCobr"], "399500000000000075");
}

// A hybrid slip's interest per day and fixed fine go in centavos, from the
// amounts as money (four decimals): 1.15 is 115, 2.30 is 230.
TEST_F(BradescoTest, AHybridSlipsInterestAndFineGoAsWholeCentavos) {
  b_.Cedente.CedenteWS.IndicadorPix = true;
  TFiscTitulo& t = Titulo();
  t.CodigoMora = "1";
  t.ValorMoraJuros = 1.15;
  t.DataMoraJuros = Dia(2026, 2, 14);
  t.MultaValorFixo = true;
  t.PercentualMulta = 2.30;
  t.DataMulta = Dia(2026, 2, 14);
  Rotas({{"POST /v1/boleto-hibrido/registrar-boleto", {{"status", 200}, {"body", json::object()}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo(Novos().back());
  EXPECT_EQ(j["vdiaJuroMora"], 115) << j.dump();
  EXPECT_EQ(j["vmultaAtrsoPgto"], 230) << j.dump();
}

// The reader alone, on hand-written answers.
class BradescoLeituraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstalarBancos();
    b_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBradesco);
    b_.CriarTituloNaLista();
  }
  TFiscBoletoRetornoWS& Ler(TOperacao op, int status, const std::string& corpo, bool cert, bool pix, bool* ok = nullptr) {
    b_.Configuracoes.WebService.Operacao = op;
    b_.Configuracoes.WebService.UseCertificateHTTP = cert;
    b_.Cedente.CedenteWS.IndicadorPix = pix;
    TRetornoEnvio_Bradesco r(b_);
    r.FRetWS = corpo;
    r.FHTTPResultCode = status;
    const bool lido = r.RetornoEnvio(0);
    if (ok) *ok = lido;
    return op == TOperacao::tpConsulta ? b_.ListaConsultaRetornoWeb.Objects(0) : b_.ListadeBoletos()[0]->RetornoWeb();
  }
  TFiscBoleto b_;
};

TEST_F(BradescoLeituraTest, ErrorsBecomeRejections) {
  struct Caso {
    int status;
    std::string corpo;
    bool ok;
    testing::Rejeicoes rejeicoes;
  };
  const Caso casos[] = {
      {502, "<html>Bad gateway</html>", false, {{"502", "<html>Bad gateway</html>"}}},
      {400, R"({"code":"E1","message":"negado","details":[]})", true, {{"E1", "negado"}}},
      {400, R"({"details":[{"name":"nuTitulo","value":"invalido"},{"name":"cep","value":"vazio"}]})", true,
       {{"nuTitulo", "invalido"}, {"cep", "vazio"}}},
      {404, R"({"codMensagem":"404","mensagem":"nao encontrado"})", true, {{"404", "nao encontrado"}}},
      // A status the bank's errors do not list gives no rejection of its own.
      {401, R"({"code":"401","message":"Unauthorized"})", true, {}},
      {503, R"({"erro":"indisponivel"})", true, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    b_.ListadeBoletos().clear();
    b_.CriarTituloNaLista();
    bool ok = false;
    const auto& w = Ler(TOperacao::tpInclui, c.status, c.corpo, false, false, &ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(testing::RejeicoesDe(w), c.rejeicoes);
  }
}

TEST_F(BradescoLeituraTest, DetailedQueriesAndTheList) {
  auto& w = Ler(TOperacao::tpConsultaDetalhe, 200,
                R"({"codStatus":57,"dtBaixa":15022026,"dtPagto":0,"valorMoedaBol":150000,"codValMul":2,"valMulta":200,
                    "semvQrcode":"000201","nomeSacado":"Maria","dataReg":"001022024"})",
                true, true);
  const auto& t = w.DadosRet.TituloRet;
  // The answer's text keeps its members in the bank's order.
  EXPECT_TRUE(w.JSON.starts_with(R"({"codStatus":57,"dtBaixa":15022026,)")) << w.JSON;
  EXPECT_EQ(t.EstadoTituloCobranca, "CONFORME SEU PEDIDO");
  EXPECT_EQ(t.CodigoEstadoTituloCobranca, "57");
  EXPECT_EQ(t.DataBaixa, Dia(2026, 2, 15));
  EXPECT_EQ(t.DataRegistro, Dia(2024, 2, 1));  // the day is all but the last six digits
  EXPECT_EQ(t.ValorDocumento, 15000000);
  EXPECT_EQ(t.PercentualMulta, 2.0);
  EXPECT_EQ(t.EMV, "000201");
  EXPECT_EQ(b_.ListadeBoletos()[0]->QrCode.emv, "000201");

  b_.ListadeBoletos().clear();
  auto& lista = Ler(TOperacao::tpConsulta, 200,
                    R"({"indMaisPagina":"S","titulos":[
                         {"nossoNumero":"1","valorTitulo":15000,"valorPagamento":15000,"dataPagamento":"1022024",
                          "codigoFormaCredito":3,"descricaoOrigemPagamento":"PIX"},
                         {"nossoNumero":"2"},{"nossoNumero":"3"}]})",
                    true, true);
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 3);
  EXPECT_TRUE(lista.ListaRejeicao().Count() == 0);
  const auto& a = lista.DadosRet.TituloRet;
  EXPECT_EQ(a.EstadoTituloCobranca, "DISP MEIO ELETRONICO - PIX");
  EXPECT_EQ(a.CodigoEstadoTituloCobranca, "3");
  EXPECT_EQ(a.ValorPago, 1500000);
  EXPECT_EQ(a.DataBaixa, Dia(2024, 2, 1));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b_.ListaConsultaRetornoWeb.Objects(i).indicadorContinuidade);
}

// A list answer that does not read gives false; only after a success
// status does it also leave a rejection, or it would pass for an empty list.
TEST_F(BradescoLeituraTest, AnUnreadableListGivesFalse) {
  for (const int status : {200, 500}) {
    SCOPED_TRACE(status);
    b_.ListaConsultaRetornoWeb.Clear();
    bool ok = true;
    const auto& w = Ler(TOperacao::tpConsulta, status, "{titulos", true, true, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.ListaRejeicao().Count(), status == 200 ? 1 : 0);
  }
}

}  // namespace
}  // namespace quinvo::boleto
