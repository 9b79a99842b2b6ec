// Pense Bank's slip API against the bank double.
#include "boleto/ws/pensebank.h"

#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

class PenseBankTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("pensebank"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobPenseBankAPI, {"pensebank.api", "pensebank.sandbox"});
    TFiscCedente& c = b_.Cedente;
    c.SetAgencia("0452");
    c.SetConta("00123873");
    c.Convenio = "3128557";
    c.CedenteWS.ClientID = std::string("pb-") + kSegredo;
    c.CedenteWS.KeyUser = "11222333000181";
    c.CedenteWS.IndicadorSMS = true;
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  }
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "NF 12/a";
    t.SetCarteira("17");
    t.SetNossoNumero("15");
    t.DataDocumento = Dia(2026, 1, 5);
    t.Vencimento = Dia(2026, 2, 10);
    t.ValorDocumento = 1500000;
    PagadorPadrao(t);
    return t;
  }
};

TEST_F(PenseBankTest, RegistrationWithTheClientIdAsBearerAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  t.EspecieDoc = "99";
  t.DataMulta = Dia(2026, 2, 11);
  t.ValorMoraJuros = 0.2;
  t.CodigoMora = "X";
  t.DiasDeNegativacao = 10;
  t.OrgaoNegativador = "SERASA";
  t.Mensagem = {"nao receber apos o vencimento"};
  Rotas({{"POST /Boleto",
          {{"status", 201},
           {"body",
            {{"message",
              {{"idboleto", 4567},
               {"numeroTituloCliente", "00031285570000000015"},
               {"linhaDigitavel", "00190000090312855700000000015179112345678901234"},
               {"codigoBarraNumerico", "00191123456789012340000003128557000000001517"},
               {"pixQrCode", "000201PENSE"},
               {"idexterno", "E1"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Tokens(), 0u);
  EXPECT_EQ(Pedido()["headers"]["Authorization"], "Bearer pb-***");
  const json j = Corpo();
  Guardar("boleto.json", j);
  EXPECT_EQ(j["dataVencimento"], "10/02/2026");
  EXPECT_EQ(j["codigoTipoTitulo"], 99);
  EXPECT_EQ(j["descricaoTipoTitulo"], "99");
  EXPECT_EQ(j["indicadorAceiteTituloVencido"], "N");
  EXPECT_EQ(j["numeroDiasLimiteRecebimento"], 0);
  EXPECT_EQ(j["orgaoNegativador"], 0);
  EXPECT_EQ(j["campoUtilizacaoBeneficiario"], "NF 12A");
  EXPECT_EQ(j["numeroTituloBeneficiario"], "NF 12/A");
  EXPECT_EQ(j["mensagemBloquetoOcorrencia"], "NAO RECEBER APOS O VENCIMENTO");
  EXPECT_EQ(j["multa"], (json{{"tipo", 3}}));
  EXPECT_EQ(j["jurosMora"], (json{{"tipo", 3}}));
  EXPECT_EQ(j["pagador"]["tipoInscricao"], 1);
  EXPECT_EQ(j["pagador"]["cep"], 1310100);
  EXPECT_EQ(j["cnpjSh"], "11222333000181");
  EXPECT_EQ(j["sms"], true);
  EXPECT_EQ(j["pix"], false);
  EXPECT_EQ(j["fatura"], false);
  const auto& r = Retorno();
  EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, "4567");
  EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, "0000000015");
  EXPECT_EQ(b_.ListadeBoletos()[0]->LerQrCode().emv, "000201PENSE");
}

// The firm's title number and the slip message are cut to the bank's
// widths between characters: the last kept letter is accented.
TEST_F(PenseBankTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.SeuNumero = testing::Acentos(20);
  t.Mensagem = {testing::Acentos(120)};
  Rotas({{"POST /Boleto", {{"status", 201}, {"body", {{"message", {{"idboleto", 4567}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo();
  EXPECT_EQ(j["numeroTituloBeneficiario"], testing::Acentos(15));
  EXPECT_EQ(j["mensagemBloquetoOcorrencia"], testing::Acentos(105));
}

TEST_F(PenseBankTest, CommandsAndTheirPaths) {
  TFiscTitulo& t = Titulo();
  t.DiasDeProtesto = 5;
  t.DiasDeNegativacao = 20;
  const std::string nn = "00031285570000000015";
  const struct {
    TOperacao op;
    TFiscTipoOcorrencia tipo;
    std::string rota;
    json corpo;
  } casos[] = {
      {TOperacao::tpBaixa, TFiscTipoOcorrencia::toRemessaBaixar, "POST /BoletoBaixa",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}}},
      {TOperacao::tpCancelar, TFiscTipoOcorrencia::toRemessaBaixar, "POST /BoletoCancelamento",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarVencimento, "POST /BoletoProrrogacao",
       {{"idboleto", "NF 12/a"}, {"dataVencimento", "10/02/2026"}, {"numeroTituloCliente", nn}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaProtestar, "POST /BoletoProtesto",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}, {"quantidadeDiasProtesto", 5}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaPedidoNegativacao, "POST /BoletoNegativacao",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}, {"quantidadeDiasNegativacao", 20}, {"tipoNegativacao", 1}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaExcluirNegativacaoBaixar, "POST /BoletoNegativacao",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}, {"tipoNegativacao", 3}}},
      // A change the bank has no command for: the empty object to the host.
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaConcederAbatimento, "POST /", json::object()},
      {TOperacao::tpConsulta, TFiscTipoOcorrencia::toRemessaBaixar, "GET /BoletoConsulta",
       {{"idboleto", "NF 12/a"}, {"numeroTituloCliente", nn}}},
  };
  json rotas;
  for (const auto& c : casos) rotas[c.rota] = {{"status", 200}, {"body", {{"message", json::object()}}}};
  Rotas(rotas);
  size_t i = 0;
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    t.OcorrenciaOriginal.Tipo = c.tipo;
    EXPECT_TRUE(ws_.Enviar(b_)) << c.rota;
    const json p = Pedido(i);
    EXPECT_EQ(p["method"].get<std::string>() + " " + p["path"].get<std::string>(), c.rota);
    EXPECT_EQ(Corpo(i++), c.corpo) << c.rota;
  }
  // Without a nosso número of its own the title is asked for by its own id.
  t.NossoNumero = "0";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(i++), (json{{"idexterno", "NF 12/a"}}));
  t.NossoNumero.clear();
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Corpo(i++), (json{{"idexterno", "NF 12/a"}})) << "an empty nosso número is none";
}

TEST_F(PenseBankTest, ErrorAnswersBecomeRejections) {
  Titulo();
  const struct {
    int status;
    std::string corpo;
    testing::Rejeicoes rejeicoes;
  } casos[] = {
      {400, R"(ERRO: {"message":"valor invalido"})", {{"400", "valor invalido"}}},
      {422, R"({"erros":[{"codigo":"4874","mensagem":"Convênio inválido"}]})", {{"4874", "Convênio inválido"}}},
      {400, R"({"errors":[{"code":"E1","message":"m1"},{}],"statusCode":"400","error":"Bad Request"})",
       {{"E1", "m1"}, {"", ""}, {"400", "Bad Request"}}},
      {500, R"({"statusCode":"500","error":"Internal"})", {{"500", "Internal"}}},
  };
  for (const auto& c : casos) {
    b_.ListadeBoletos().clear();
    Titulo();
    Rotas({{"POST /Boleto", {{"status", c.status}, {"body", c.corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    EXPECT_EQ(testing::RejeicoesDe(Retorno()), c.rejeicoes) << c.corpo;
  }
  // An answer that is no JSON object stops the send with the parser's error.
  b_.ListadeBoletos().clear();
  Titulo();
  Rotas({{"POST /Boleto", {{"status", 502}, {"body", "Bad Gateway"}}}});
  EXPECT_FALSE(Erro([&] { ws_.Enviar(b_); }).empty());
  EXPECT_EQ(Retorno().ListaRejeicao().Count(), 0);
  // A payer without a postal code fails on the number of the "cep" pair, before anything is sent.
  b_.ListadeBoletos().clear();
  Titulo().Sacado.CEP = "-";
  const size_t antes = Novos().size();
  EXPECT_EQ(testing::MessageOf<dfe::EConvertError>([&] { ws_.Enviar(b_); }), "'' não é um valor inteiro válido");
  EXPECT_EQ(Novos().size(), antes);
}

TEST_F(PenseBankTest, ListAnswerFillsOneReturnPerSlip) {
  // Without titles the query of "/BoletoConsulta" is the list.
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  Rotas({{"GET /BoletoConsulta",
          {{"status", 200},
           {"body",
            {{"boletos",
              {{{"idboleto", 1}, {"situacaoEstadoTituloCobranca", "LIQUIDADO"}, {"valor", 10.5},
                {"dataVencimentoTituloCobranca", "10.02.2026"}},
               {{"idboleto", 2}, {"situacaoEstadoTituloCobranca", "NORMAL"}, {"valor", 10}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Objects(0).DadosRet.IDBoleto.IDBoleto, "1");
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorPago, 105000);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.ValorPago, 0);
  l.Clear();
  Rotas({{"GET /BoletoConsulta", {{"status", 503}, {"body", ""}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  ASSERT_EQ(l.Objects(0).ListaRejeicao().Count(), 1);
  EXPECT_EQ(l.Objects(0).ListaRejeicao().Objects(0).Versao, "ERRO INTERNO BB");
  // A 404 that carries an answer is read for its slips, no rejection added.
  l.Clear();
  Rotas({{"GET /BoletoConsulta",
          {{"status", 404},
           {"body", {{"boletos", {{{"idboleto", 3}, {"dataVencimentoTituloCobranca", "10.02.2026"}}}}}}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).ListaRejeicao().Count(), 0);
  EXPECT_EQ(l.Objects(0).DadosRet.IDBoleto.IDBoleto, "3");
}

}  // namespace
}  // namespace quinvo::boleto
