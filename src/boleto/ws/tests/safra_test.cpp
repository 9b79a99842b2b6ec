// Banco Safra's collection API against the bank double.
#include "boleto/ws/safra.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/tests/layout_stand_in.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;

// Drives ws_.Enviar with scripted answers and checks both directions: the requests that were
// built, read back through Novos, and what was stored from the answers. A test fills b_, sets an
// Operacao where it needs one, gives the answers to Rotas and only then sends, since they must be
// in place when the request goes out. The outcome of a registration is read from the title's
// RetornoWeb, that of a list query from ListaConsultaRetornoWeb.
class SafraTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("safra"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBancoSafra, {"safra.api"});
    tokenRota_ = "POST /gateway/v1/oauth2/token";
    testing::UsarLayoutTeste(b_, TFiscTipoCobranca::cobBancoSafra, 422, 9, "7", "12");
    TFiscCedente& c = b_.Cedente;
    c.Agencia = "00150";
    // Account and digit are joined without the leading zeros, so 00012345 and 6 go out as 123456.
    // The branch keeps its zeros and goes out as 00150.
    c.Conta = "00012345";
    c.ContaDigito = "6";
    c.CedenteWS.ClientID = "safra-cli";
    c.CedenteWS.KeyUser = "usuario@empresa";
    // This becomes the password of the token form, with KeyUser as its username. The blank and the
    // @ go out unescaped, and the recorded body shows kSegredo as ***.
    c.CedenteWS.ClientSecret = std::string("p@ss ") + testing::kSegredo;
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  }
  // Returns a reference to the title inside b_'s list, so a test can still change it before
  // sending. Amounts carry four decimal places: 2000000 is 200.00.
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.SetNossoNumero("123");
    t.SeuNumero = "SEU-NUMERO-LONGO";
    t.SetVencimento(Dia(2026, 2, 10));
    t.SetValorDocumento(2000000);
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.Logradouro = "Rua das Flores";
    t.Sacado.Numero = "10";
    t.Sacado.Complemento = "ap 1";
    return t;
  }
};

TEST_F(SafraTest, RegistrationWithAPasswordGrant) {
  TFiscTitulo& t = Titulo();
  t.PercentualMulta = 2;  // 2.00 fixed on 200.00: a rate of 1
  t.MultaValorFixo = true;
  t.DataMulta = Dia(2026, 2, 11);
  t.ValorDesconto = 1005;  // 0.1005 to the even cent
  t.DataDesconto = Dia(2026, 2, 1);
  Rotas({{"POST /gateway/cobrancas/v1/boletos",
          {{"status", 200}, {"body", {{"data", {{"codigoBarras", "42291"}, {"numero", "1237"}, {"numeroCliente", "SEU"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto p = Novos();
  // One send makes two requests, the token form and then the registration. ASSERT stops the test
  // here if one is absent, because the lines below index both.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["body"], "client_id=safra-cli&username=usuario@empresa&password=p@ss ***&refresh_token=&grant_type=password");
  // The id is compared with a fixed text, so it must come out the same on each run; a random one
  // would fail.
  EXPECT_EQ(p[1]["headers"]["Safra-Correlation-ID"], "07ce07e4-8f59-5295-c586-4af123be9c0d");
  const json j = json::parse(p[1]["body"].get<std::string>());
  Guardar("registro.json", j);
  EXPECT_EQ(j["agencia"], "00150");
  EXPECT_EQ(j["conta"], "123456");
  const json& d = j["documento"];
  // 123 filled with zeros to nine digits gives 000000123, and the digit 7 follows it.
  EXPECT_EQ(d["numero"], "0000001237");
  // The firm's number is cut to its first ten characters.
  EXPECT_EQ(d["numeroCliente"], "SEU-NUMERO");
  EXPECT_EQ(d["diasDevolucao"], 90);
  EXPECT_EQ(d["valor"], 200.0);
  // The blank at the end of the key "tipoDesconto " is part of the expected name; without it the
  // objects differ.
  EXPECT_EQ(d["desconto"], (json{{"data", "2026-02-01"}, {"valor", 0.1}, {"tipoDesconto ", 1}}));
  // No interest was set on the title, yet its two members are sent, as a zero date and a zero
  // rate.
  EXPECT_EQ(d["multa"], (json{{"dataMulta", "2026-02-11"}, {"taxaMulta", 1.0}, {"dataJuros", "0000-00-00"}, {"taxaJuros", 0.0}}));
  EXPECT_EQ(d["pagador"]["tipoPessoa"], "F");
  EXPECT_EQ(d["pagador"]["endereco"]["logradouro"], "Rua das Flores, 10, ap 1");
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb().DadosRet;
  EXPECT_EQ(w.TituloRet.CodBarras, "42291");
  EXPECT_EQ(w.TituloRet.NossoNumero, "1237");
}

// The payer's name and address and the firm's number are cut to the bank's
// widths between characters: the last kept letter is accented.
TEST_F(SafraTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.SeuNumero = testing::Acentos(12);
  t.Sacado.NomeSacado = testing::Acentos(50);
  // Fifty letters of street alone overfill the 40 allowed, so the number and complement that
  // normally follow it are cut off entirely.
  t.Sacado.Logradouro = testing::Acentos(50);
  t.Sacado.Bairro = testing::Acentos(12);
  t.Sacado.Cidade = testing::Acentos(20);
  Rotas({{"POST /gateway/cobrancas/v1/boletos", {{"status", 200}, {"body", {{"data", {{"numero", "1237"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json d = json::parse(Novos().back()["body"].get<std::string>())["documento"];
  EXPECT_EQ(d["numeroCliente"], testing::Acentos(10));
  EXPECT_EQ(d["pagador"]["nome"], testing::Acentos(40));
  EXPECT_EQ(d["pagador"]["endereco"]["logradouro"], testing::Acentos(40));
  EXPECT_EQ(d["pagador"]["endereco"]["bairro"], testing::Acentos(10));
  EXPECT_EQ(d["pagador"]["endereco"]["cidade"], testing::Acentos(15));
}

TEST_F(SafraTest, QueriesAndRejections) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The items differ in which members they have: absent ones must not stop the reading, and each
  // item still yields an entry.
  Rotas({{"GET /gateway/cobrancas/v1/boletos",
          {{"status", 200},
           {"body",
            {{"content",
              {{{"nossoNumero", "1"}, {"situacao", "PAGO"}, {"valorNominal", 150}, {"dataHoraSituacao", "2026-02-11T10:00:00"}},
               {{"nossoNumero", "2"}, {"situacao", "ABERTO"}},
               {{"nossoNumero", "3"}, {"pagador", {{"nome", "Ana"}, {"cpfCnpj", "1"}}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The query takes neither value from the Cedente, although both are filled there.
  EXPECT_EQ(Novos().back()["query"], "agencia=&conta=");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 3);
  // The answer has no paid amount; for a PAGO item the nominal 150 is taken, stored as 1500000.
  // The time of dataHoraSituacao is dropped from the write-off date.
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorPago, 1500000);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataBaixa, Dia(2026, 2, 11));
  EXPECT_EQ(l.Objects(2).DadosRet.TituloRet.Sacado.NomeSacado, "Ana");

  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  Titulo();
  Rotas({{"POST /gateway/cobrancas/v1/boletos",
          {{"status", 400},
           {"body", {{"violacoes",
                      {{{"codigo", "V1"}, {"razao", "obrigatorio"}, {"propriedade", "cep"}, {"valor", ""}},
                       {{"codigo", "V2"}, {"razao", "invalido"}, {"propriedade", "uf"}, {"valor", "XX"}}}},
                     {"data", {{"codigoBarras", "nao lido"}}}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  const auto& w = b_.ListadeBoletos()[0]->RetornoWeb();
  // Each entry of violacoes becomes one rejection, in the answer's order. The message is put
  // together from razao, propriedade and valor.
  ASSERT_EQ(w.ListaRejeicao().Count(), 2);
  EXPECT_EQ(w.ListaRejeicao().Objects(1).Mensagem, "invalido de uf Valor :XX");
  EXPECT_TRUE(w.DadosRet.IDBoleto.CodBarras.empty());
  // Writing off is refused with an exception instead of a false result, so callers must handle
  // both.
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSException);
}

// Only the bank's own errors become rejections: an answer of 400 or more in
// another shape adds none (the send reports the status itself), and a list
// that is no JSON is said only when the status was a success.
TEST_F(SafraTest, RefusalsAreTheBanksOwn) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  Titulo();
  Rotas({{"POST /gateway/cobrancas/v1/boletos", {{"status", 403}, {"body", {{"error", "forbidden"}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(b_.ListadeBoletos()[0]->RetornoWeb().ListaRejeicao().Count(), 0);

  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // Each row gives a status, an answer and the message expected, with nullopt where no rejection
  // may appear. The last row is a flat error without violacoes, whose mensagem is taken alone,
  // without parametro.
  ConferirRecusasDaLista("GET /gateway/cobrancas/v1/boletos",
                         {
                             {401, "<html>Unauthorized</html>", std::nullopt},
                             {500, {{"error", "internal"}}, std::nullopt},
                             {200, "<html>Gateway</html>", "Resposta do banco ilegível: <html>Gateway</html>"},
                             {400,
                              {{"codigo", "x"}, {"mensagem", "Agencia invalida"}, {"parametro", "agencia"}},
                              "Agencia invalida"},
                         });
}

}  // namespace
}  // namespace quinvo::boleto
