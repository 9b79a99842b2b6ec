// Sicredi's e-commerce slip API against the bank double.
#include "boleto/ws/sicredi_ecomm.h"

#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"
#include "platform/crypto/testing/test_pki.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

const std::string kBase = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";

// Fixture for the e-commerce slip API. A command here has no Bearer token: the access code in
// ClientID is first traded for a transaction key, and the command then carries that key in a
// header of the same name, "token". Tests script the key's answer themselves, by putting
// tokenRota_ and Chave() among the routes.
class SicrediEcommTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("sicredi-ecomm"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobSicred, {"sicredi.ecomm"});
    tokenRota_ = "POST " + kBase + "/autenticacao";
    auto& c = b_.Cedente;
    c.Agencia = "0100";
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.Conta = "54321";
    c.CedenteWS.ClientID = std::string("acesso-") + kSegredo;
    b_.Configuracoes.WebService.VersaoDF = "1.2";
  }
  // Leaves SeuNumero, Instrucao2 and the phone unset, and the registration test depends on it:
  // seuNumero falls back to the NossoNumero 00015, the message has two blanks where the second
  // instruction would be, and telefone goes out as "0".
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.DataDocumento = Dia(2026, 1, 5);
    t.NossoNumero = "00015";
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 1500000;
    t.Instrucao1 = "nao receber";
    t.Instrucao3 = "apos 30 dias";
    t.Sacado.NomeSacado = "Maria Souza";
    t.Sacado.CNPJCPF = "11.222.333/0001-81";
    t.Sacado.Logradouro = "Rua A";
    t.Sacado.Numero = "10";
    t.Sacado.CEP = "90.010-000";
    return t;
  }
  // The prefix ck- tells the key from the access code, which starts with acesso-, as both travel
  // in a header named token.
  static json Chave() { return {{"status", 200}, {"body", {{"chaveTransacao", std::string("ck-") + kSegredo}}}}; }
};

TEST_F(SicrediEcommTest, EveryTitleAsksForAKeyAndItsRegistrationCarriesIt) {
  TFiscTitulo& t = Titulo();
  t.EspecieDoc = "DR";
  t.DataDesconto2 = Dia(2026, 2, 1);
  t.ValorDesconto2 = 2000;
  Titulo();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao",
          {{"status", 201},
           {"body", {{"linhaDigitavel", "74891123"}, {"codigoBarra", "7489"}, {"nossoNumero", "262000153"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // One key per title and not per send: two titles make two key requests, where the other API
  // shares one token.
  EXPECT_EQ(Tokens(), 2u);
  EXPECT_EQ(Novos().front()["headers"]["token"], "acesso-***");
  EXPECT_EQ(Pedido(0)["headers"]["token"], "ck-***");
  const json j = Corpo(0);
  Guardar("emissao.json", j);
  EXPECT_EQ(j["especieDocumento"], "B");
  EXPECT_EQ(j["dataVencimento"], "10/02/2026");
  EXPECT_EQ(j["mensagem"], "NAO RECEBER  APOS 30 DIAS");
  EXPECT_EQ(j["tipoDesconto"], "B");
  // A discount that is not set has no member, even when a later one is sent.
  EXPECT_FALSE(j.contains("valorDesconto1"));
  EXPECT_EQ(j["dataDesconto2"], "01/02/2026");
  EXPECT_EQ(j["tipoPessoa"], 2);
  EXPECT_EQ(j["cpfCnpj"], "11222333000181");
  EXPECT_EQ(j["endereco"], "Rua A 10");
  EXPECT_EQ(j["telefone"], "0");
  EXPECT_EQ(j["seuNumero"], "00015");
  EXPECT_EQ(j["nossoNumero"], text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t)));
  EXPECT_EQ(TituloRet(1).LinhaDig, "74891123");
  EXPECT_EQ(TituloRet(1).NossoNumero, "262000153");
}

// The instructions' message is cut to the bank's 165 characters between
// characters: the last kept letter is accented.
TEST_F(SicrediEcommTest, AnAccentedMessageIsCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.Instrucao1 = testing::Acentos(170);
  // With the other two instructions empty the message is the first one alone, so its 170 letters
  // meet the width of 165 by themselves.
  t.Instrucao2.clear();
  t.Instrucao3.clear();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao", {{"status", 201}, {"body", {{"nossoNumero", "262000153"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(0)["mensagem"], testing::Acentos(165));
  // Lower-case accented instructions reach the bank in upper case, accents kept.
  t.Instrucao1 = "não receber";
  t.Instrucao2 = "após o vencimento";
  EXPECT_TRUE(ws_.Enviar(b_));
  // Corpo(1) is the second send's body. Two filled instructions are joined by one blank, and the
  // empty third adds none at the end.
  EXPECT_EQ(Corpo(1)["mensagem"], "NÃO RECEBER APÓS O VENCIMENTO");
}

TEST_F(SicrediEcommTest, ARefusedKeyStopsTheTitle) {
  Titulo();
  Rotas({{tokenRota_, {{"status", 400}, {"body", {{"codigo", "E0001"}, {"mensagem", "Token invalido"}, {"parametro", "token"}}}}}});
  // A refused key reaches the caller as an error raised by the send, whose text joins the bank's
  // code, message and parameter with carriage returns.
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }),
            "TBoletoW_Sicredi_APIECOMMErro ao gerar token de Autenticação: Código: -E0001\rToken invalido\rParametro: token");
  // The argument true leaves the key requests out, so this says that no registration followed the
  // refused key.
  EXPECT_TRUE(Novos(true).empty());
  // The key request logs nothing of its own: the refusal is in the log once,
  // in the dispatcher's failure entry.
  {
    const std::string log = Log();
    size_t vezes = 0;
    for (size_t p = log.find("Erro ao gerar token de Autentica"); p != std::string::npos;
         p = log.find("Erro ao gerar token de Autentica", p + 1))
      ++vezes;
    EXPECT_EQ(vezes, 1u) << log;
    EXPECT_EQ(log.find("Autenticando Token"), std::string::npos) << log;
    EXPECT_EQ(log.find("URL: [POST]"), std::string::npos) << log;
  }
  // A key answer that is no JSON object stops the title with the parser's error.
  Rotas({{tokenRota_, {{"status", 502}, {"body", "<html>Bad Gateway</html>"}}}});
  const std::string erro = Erro([&] { ws_.Enviar(b_); });
  EXPECT_FALSE(erro.empty());
  // The text comes from the parser and is not pinned; what matters is that it is not mistaken for
  // a refusal by the bank.
  EXPECT_EQ(erro.find("Erro ao gerar token"), std::string::npos) << erro;
  EXPECT_TRUE(Novos(true).empty());
}

TEST_F(SicrediEcommTest, APlainHttpHostGetsNoAccessCode) {
  Titulo();
  // Replaces the address of the service named in SetUp. The expected error is about the scheme and
  // not about a failed connection, so the check comes before the key request is made.
  b_.Configuracoes.WebService.EnderecosAPI["sicredi.ecomm"] = "http://127.0.0.1:9";
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "Credenciais do beneficiário não são enviadas sem TLS (http://): http://127.0.0.1:9");
  EXPECT_TRUE(Novos(true).empty());
}

TEST_F(SicrediEcommTest, AnAnswerWithoutAKeyOrAnEmptyAccessCodeStillSendsTheCommand) {
  Titulo();
  // Neither the empty access code nor the missing chaveTransacao ends the send: the command goes
  // out once and its answer is read as usual.
  b_.Cedente.CedenteWS.ClientID = "";
  Rotas({{tokenRota_, {{"status", 200}, {"body", json::object()}}},
         {"POST " + kBase + "/emissao", {{"status", 200}, {"body", {{"nossoNumero", "261000159"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(Novos(true).size(), 1u);
  EXPECT_EQ(Retorno().DadosRet.IDBoleto.NossoNum, "261000159");
}

TEST_F(SicrediEcommTest, AnAnswerThatIsNoJsonObjectStopsTheSendWithItsError) {
  Titulo();
  Rotas({{tokenRota_, Chave()}, {"POST " + kBase + "/emissao", {{"status", 502}, {"body", "Bad Gateway"}}}});
  // An answer that cannot be parsed raises an error here, whereas the other API returns false for
  // an HTML body with the same status.
  EXPECT_FALSE(Erro([&] { ws_.Enviar(b_); }).empty());
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
}

TEST_F(SicrediEcommTest, CommandsByOccurrence) {
  TFiscTitulo& t = Titulo();
  t.ValorAbatimento = 30000;
  t.ValorDesconto = 1000;
  t.DataDesconto = Dia(2026, 2, 3);
  t.SeuNumero = "S-9";
  const std::string nn = text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t));
  const json ident = {{"agencia", "0100"}, {"posto", "02"}, {"cedente", "12345"}, {"nossoNumero", nn}};
  // Copies the identification and lays the command's own members on top, so ident itself stays
  // unchanged for the next row.
  auto com = [&](json extra) {
    json j = ident;
    for (auto& [k, v] : extra.items()) j[k] = v;
    return j;
  };
  // All the commands go to one path, and the body tells them apart. An occurrence with no
  // instruction of its own, as in the last row, is still sent, with the identification alone. An
  // abatement of 30000 becomes 3.0, and the discount's date is written with dots, 03.02.2026,
  // where the registration uses slashes.
  const struct {
    TOperacao op;
    TFiscTipoOcorrencia tipo;
    json corpo;
  } casos[] = {
      {TOperacao::tpBaixa, TFiscTipoOcorrencia::toRemessaBaixar,
       com({{"instrucaoComando", "PEDIDO_BAIXA"}, {"complementoInstrucao", true}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaCancelarAbatimento,
       com({{"instrucaoComando", "CANCELAMENTO_ABATIMENTO_CONCEDIDO"}, {"complementoInstrucao", true}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaConcederAbatimento,
       com({{"instrucaoComando", "CONCESSAO_ABATIMENTO"}, {"complementoInstrucao", true}, {"valor1", 3.0}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaNaoConcederDesconto,
       com({{"instrucaoComando", "ALTERACAO_OUTROS_DADOS"}, {"complementoInstrucao", "DATA_LIMITE_CONCESSAO_DESCONTO"},
            {"data1", "03.02.2026"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarSeuNumero,
       com({{"instrucaoComando", "ALTERACAO_SEU_NUMERO"}, {"complementoInstrucao", true}, {"seuNumero", "S-9"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaNegativacaoSemProtesto, com({{"indicadorNegativar", "S"}})},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarMulta, ident},
  };
  Rotas({{tokenRota_, Chave()}, {"POST " + kBase + "/comandoInstrucao", {{"status", 200}, {"body", json::object()}}}});
  size_t i = 0;
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    t.OcorrenciaOriginal.Tipo = c.tipo;
    EXPECT_TRUE(ws_.Enviar(b_));
    // Whole bodies are compared, so data of the title that belongs to another command, such as
    // valor1 in a change of SeuNumero, would fail the row.
    EXPECT_EQ(Corpo(i++), c.corpo);
  }
}

TEST_F(SicrediEcommTest, QueriesAndTheirAnswers) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // The detail comes as a list of one slip with blanks before it, and it is still read into the
  // title's return.
  Rotas({{tokenRota_, Chave()},
         {"GET " + kBase + "/consulta",
          {{"status", 200},
           {"body", R"(  [ {"nossoNumero":"262000153","situacao":"LIQUIDADO","valor":150,"valorLiquidado":151,
                  "dataVencimento":"2026-02-10","dataliquidacao":"2026-02-09"} ] )"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido()["query"].get<std::string>().rfind("agencia=0100&posto=02&cedente=12345&nossoNumero=", 0), 0u);
  EXPECT_EQ(TituloRet().Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(TituloRet().ValorPago, 1510000);
  // The settlement date becomes DataCredito in this API; the detail query of the other one puts it
  // in DataBaixa.
  EXPECT_EQ(TituloRet().DataCredito, Dia(2026, 2, 9));

  // A single object whose members hold a list is still that one slip.
  Rotas({{tokenRota_, Chave()},
         {"GET " + kBase + "/consulta",
          {{"status", 200},
           {"body", R"({"nossoNumero":"262000153","situacao":"EM CARTEIRA","valor":99.5,"dataVencimento":"2026-03-10",
                  "instrucoes":[{"tipo":"PROTESTO"}]})"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(TituloRet().Vencimento, Dia(2026, 3, 10));
  EXPECT_EQ(TituloRet().ValorDocumento, 995000);
  EXPECT_EQ(TituloRet().EstadoTituloCobranca, "EM CARTEIRA");

  // A list of open slips by due date and by issue date; a single object is
  // one slip, and a state that only differs in case is no settlement.
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
  f.dataVencimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  f.dataRegistro = {Dia(2026, 1, 1), Dia(2026, 1, 31)};
  Rotas({{tokenRota_, Chave()},
         {"GET " + kBase + "/consulta",
          {{"status", 200},
           {"body", {{"nossoNumero", "1"}, {"situacao", "Liquidado"}, {"valorLiquidado", 5}, {"dataemissao", "2026-01-07"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // Both ranges go out, the due date first, with the same three parameter names repeated. Index 2
  // is the third send of the test: new routes do not restart the numbering of the requests.
  EXPECT_EQ(Pedido(2)["query"],
            "agencia=0100&posto=02&cedente=12345&tipoData=DATA_VENCIMENTO&dataInicio=01/02/2026&dataFim=28/02/2026"
            "&tipoData=DATA_EMISSAO&dataInicio=01/01/2026&dataFim=31/01/2026");
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 1);
  const auto& r = b_.ListaConsultaRetornoWeb.Objects(0).DadosRet.TituloRet;
  // The settled amount is read for the exact state LIQUIDADO. Here the bank sent Liquidado, so its
  // valorLiquidado of 5 is passed over and the field stays 0.
  EXPECT_EQ(r.ValorPago, 0);
  EXPECT_EQ(r.DataRegistro, Dia(2026, 1, 7));

  b_.Cedente.Conta.clear();
  // A list needs the payee's account to be filled in, even though the query above does not carry
  // it.
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_Sicredi_APIECOMM Obrigatório informar o contaBeneficiario. ");
}

// The answer is kept with its members in the order the bank sent them.
TEST_F(SicrediEcommTest, TheAnswerIsKeptInTheBanksOrder) {
  Titulo();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao",
          {{"status", 200},
           {"body", R"({"nossoNumero":"261000159", "linhaDigitavel":"74891121", "codigoBarra":"74891"})"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The blanks after the commas are dropped and the order is kept; sorted by name, codigoBarra
  // would come first.
  EXPECT_EQ(Retorno().JSON, R"({"nossoNumero":"261000159","linhaDigitavel":"74891121","codigoBarra":"74891"})");
  EXPECT_EQ(Retorno().DadosRet.IDBoleto.CodBarras, "74891");
}

// A list answer: the first slip fills the return that carries the exchange's
// status and request; every further slip is a new return of its own.
TEST_F(SicrediEcommTest, AListAnswerGivesOneReturnPerSlip) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  Rotas({{tokenRota_, Chave()},
         {"GET " + kBase + "/consulta",
          {{"status", 200},
           {"body", R"([{"nossoNumero":"1","situacao":"EM CARTEIRA"},
                        {"nossoNumero":"2","situacao":"LIQUIDADO","valorLiquidado":5,"dataliquidacao":"2026-01-09"}])"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 2);
  const TFiscBoletoRetornoWS& primeiro = b_.ListaConsultaRetornoWeb.Objects(0);
  const TFiscBoletoRetornoWS& segundo = b_.ListaConsultaRetornoWeb.Objects(1);
  EXPECT_EQ(primeiro.HTTPResultCode, 200);
  EXPECT_EQ(primeiro.DadosRet.TituloRet.NossoNumero, "1");
  // Code that walks the list must not take this 0 for a failed exchange: the status stands on the
  // first return.
  EXPECT_EQ(segundo.HTTPResultCode, 0);
  EXPECT_EQ(segundo.DadosRet.TituloRet.NossoNumero, "2");
  EXPECT_EQ(segundo.DadosRet.TituloRet.ValorPago, 50000);
  EXPECT_EQ(segundo.DadosRet.TituloRet.DataCredito, Dia(2026, 1, 9));
}

TEST_F(SicrediEcommTest, RefusalsOfTheBankAreRejections) {
  Titulo();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao",
          {{"status", 400}, {"body", {{"codigo", "0012"}, {"mensagem", "Vencimento invalido"}, {"parametro", "dataVencimento"}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  const auto& l = Retorno().ListaRejeicao();
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).Codigo, "0012");
  // Versao holds the name of the field the bank complains about.
  EXPECT_EQ(l.Objects(0).Versao, "dataVencimento");
  EXPECT_EQ(l.Objects(0).Mensagem, "Vencimento invalido");
  // A refusal whose code came empty is a refusal still, never a registration.
  Retorno() = TFiscBoletoRetornoWS();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao",
          {{"status", 400}, {"body", {{"codigo", ""}, {"mensagem", "Erro de validacao"}, {"nossoNumero", "261000159"}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  ASSERT_EQ(Retorno().ListaRejeicao().Count(), 1);
  EXPECT_EQ(Retorno().ListaRejeicao().Objects(0).Mensagem, "Erro de validacao");
  // The refusal came with a number, which must not reach the return, or the slip would look
  // registered.
  EXPECT_EQ(Retorno().DadosRet.IDBoleto.NossoNum, "");
  // Another error status is no refusal of the bank: the answer is read.
  Retorno() = TFiscBoletoRetornoWS();
  Rotas({{tokenRota_, Chave()},
         {"POST " + kBase + "/emissao", {{"status", 500}, {"body", {{"nossoNumero", "261000159"}}}}}});
  // The send still fails on a 500, so a caller that looks for rejections alone would miss it.
  EXPECT_FALSE(ws_.Enviar(b_));
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  EXPECT_EQ(Retorno().DadosRet.IDBoleto.NossoNum, "261000159");
}

// A bank that asks for the client certificate on every exchange.
class SicrediEcommCertificadoTest : public SicrediEcommTest {
 protected:
  // Hides the base class's function of the same name, so this suite opens a double of its own,
  // under another name and with the second argument true.
  static void SetUpTestSuite() { Abrir("sicredi-ecomm-mtls", true); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    SicrediEcommTest::SetUp();
    auto& ws = b_.Configuracoes.WebService;
    const auto& pki = crypto::testing::TestPki::Shared();
    ws.Certificado = pki.company().cert_pem;
    ws.ChavePrivada = pki.company().key_pem;
    ws.UseCertificateHTTP = true;
  }
};

TEST_F(SicrediEcommCertificadoTest, TheFirstTitlesKeyRequestCarriesTheClientCertificate) {
  Titulo();
  Rotas({{tokenRota_, Chave()}, {"POST " + kBase + "/emissao", {{"status", 200}, {"body", {{"nossoNumero", "261000159"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // Counts the key request and the registration. As the double wants the certificate on both, a
  // key request sent without it would not have led to a registration.
  ASSERT_EQ(Novos().size(), 2u);
  EXPECT_EQ(Retorno().DadosRet.IDBoleto.NossoNum, "261000159");
}

}  // namespace
}  // namespace quinvo::boleto
