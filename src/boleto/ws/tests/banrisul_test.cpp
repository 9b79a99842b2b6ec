// Banrisul's collection API against the bank double.
#include "boleto/ws/banrisul.h"
#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using O = TFiscTipoOcorrencia;

class BanrisulTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("banrisul"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobBanrisul, {"banrisul.api"});
    tokenRota_ = "POST /auth/oauth/v2/token";
    b_.Relogio = [] { return EncodeDateTime(2026, 3, 2, 9, 0, 0); };
    TFiscCedente& c = b_.Cedente;
    c.Convenio = " 0010123456789 ";
    c.CedenteWS.ClientID = "banri-cli";
    c.CedenteWS.ClientSecret = std::string("bs-") + testing::kSegredo;
    c.CedenteWS.Scope = "boletos";
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
  }
  TFiscTitulo& Titulo(const std::string& nn = "0") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.NumeroDocumento = "NF-1";
    t.SeuNumero = " seu-1 ";
    t.SetNossoNumero(nn);
    t.DataDocumento = Dia(2026, 1, 5);
    t.SetVencimento(Dia(2026, 2, 10));
    t.SetValorDocumento(1000000);
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.Logradouro = "Rua A";
    t.Sacado.Numero = "5";
    return t;
  }
};

TEST_F(BanrisulTest, RegistrationBodyAndAnswer) {
  TFiscTitulo& t = Titulo();
  t.EspecieDoc = "dm";
  t.PercentualMulta = 2;
  t.DataMulta = Dia(2026, 2, 11);
  t.DataDesconto = Dia(2026, 2, 1);
  t.TipoDesconto = TFiscTipoDesconto::tdValorAntecipacaoDiaUtil;
  t.ValorDesconto = 10000;
  t.TipoPagamento = TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo;
  t.ValorMinPagamento = 100000;
  t.CriarNFeNaLista().ChaveNFe = "4326";
  b_.Cedente.CedenteWS.IndicadorPix = true;
  Rotas({{"POST /cobranca/v1/boletos",
          {{"status", 200},
           {"body", {{"titulo", {{"nosso_numero", "123"}, {"linha_digitavel", "04190"}, {"beneficiario", {{"codigo", "77"}}},
                                 {"hibrido", {{"copia_cola", "000201BANRI"}, {"txid", "T1"}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = Novos(true).back();
  EXPECT_EQ(p["headers"]["bergs-beneficiario"], "0010123456789");
  EXPECT_FALSE(p["headers"].contains("bergs-ambiente"));
  const json j = json::parse(p["body"].get<std::string>());
  Guardar("registro.json", j);
  EXPECT_EQ(j["ambiente"], "T");
  const json& ti = j["titulo"];
  EXPECT_FALSE(ti.contains("nosso_numero"));
  EXPECT_EQ(ti["valor_nominal"], "100.00");
  EXPECT_EQ(ti["especie"], "00");  // the species match is case-sensitive
  EXPECT_EQ(ti["id_titulo_empresa"], "SEU-1");
  EXPECT_EQ(ti["pagador"]["tipo_pessoa"], "F");
  EXPECT_EQ(ti["pagador"]["endereco"], "Rua A,5");
  EXPECT_EQ(ti["instrucoes"]["juros"], (json{{"codigo", 3}}));
  EXPECT_EQ(ti["instrucoes"]["multa"], (json{{"codigo", 2}, {"data", "2026-02-11"}, {"taxa", "2.0"}}));
  EXPECT_EQ(ti["instrucoes"]["desconto"], (json{{"codigo", 4}, {"data", "2026-02-01"}}));
  EXPECT_EQ(ti["instrucoes"]["protesto"], (json{{"codigo", 3}}));
  EXPECT_EQ(ti["pag_parcial"], (json{{"autoriza", 2}, {"codigo", 2}, {"tipo", 1}, {"quantidade", 0},
                                     {"valor_min", "10.00"}, {"valor_max", "0.00"}}));
  EXPECT_EQ(ti["hibrido"], (json{{"autoriza", "S"}}));
  EXPECT_EQ(ti["notas_fiscais"], json::array({{{"danfe", "4326"}}}));
  const auto& r = t.RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.NossoNumero, "0000000123");
  EXPECT_EQ(r.Contrato, "77");
  EXPECT_EQ(t.QrCode.emv, "000201BANRI");
}

// The payer's name, address and city and the firm's title id are cut to
// the bank's widths between characters: the last kept letter is accented.
TEST_F(BanrisulTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.SeuNumero = testing::Acentos(30);
  t.Sacado.NomeSacado = testing::Acentos(50);
  t.Sacado.Logradouro = testing::Acentos(50);
  t.Sacado.Cidade = testing::Acentos(20);
  Rotas({{"POST /cobranca/v1/boletos", {{"status", 200}, {"body", {{"titulo", {{"nosso_numero", "123"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json ti = json::parse(Novos(true).back()["body"].get<std::string>())["titulo"];
  EXPECT_EQ(ti["id_titulo_empresa"], testing::Acentos(25));
  EXPECT_EQ(ti["pagador"]["nome"], testing::Acentos(40));
  EXPECT_EQ(ti["pagador"]["endereco"], testing::Acentos(35));
  EXPECT_EQ(ti["pagador"]["cidade"], testing::Acentos(15));
}

TEST_F(BanrisulTest, WriteOffChangesAndRefusals) {
  TFiscTitulo& t = Titulo("123");
  const std::string nn = text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t));
  b_.Configuracoes.WebService.Operacao = TOperacao::tpBaixa;
  Rotas({{"POST /cobranca/v1/boletos/" + nn + "/baixar", {{"status", 200}, {"body", {{"titulo", {{"nosso_numero", "123"}}}}}}},
         {"PATCH /cobranca/v1/boletos/" + nn, {{"status", 200}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["body"], "");
  EXPECT_EQ(Novos(true).back()["headers"]["bergs-ambiente"], "T");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarVencimento;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["query"], "tipo_id=NOSSO_NUMERO&tipo_alteracao=06");
  EXPECT_EQ(Novos(true).back()["body"], R"({"titulo":{"data_vencimento":"2026-02-10"}})");
  const size_t antes = Novos(true).size();
  t.OcorrenciaOriginal.Tipo = O::toRemessaProtestar;
  EXPECT_THROW(ws_.Enviar(b_), EFiscBoletoWSException);
  b_.ListadeBoletos().clear();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_Banrisul Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  EXPECT_EQ(Novos(true).size(), antes);
}

// A list query without a situation is refused when its URL is set: the
// token has been asked for by then, and no query goes to the bank.
TEST_F(BanrisulTest, AListQueryWithoutASituationIsRefusedAfterTheToken) {
  Rotas({{"GET /cobranca/v1/boletos", {{"status", 200}, {"body", json::object()}}}});
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  b_.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbNenhum;
  EXPECT_EQ(FalhaEnvio(), "TBoletoW_Banrisul Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  EXPECT_EQ(Tokens(), 1u);
  EXPECT_TRUE(Novos(true).empty());
  const std::string log = Log();
  EXPECT_LT(log.find("Autenticando Token... "), log.find("indicadorSituacao diferente de isbNenhum")) << log;
}

// The detail answer's dates are read by position ("YYYY-MM-DD"); an error
// status gives rejections only from "ocorrencias"; an answer that is no JSON
// leaves the run with the parser's error.
TEST_F(BanrisulTest, DetailAnswersAndTheirErrors) {
  TFiscTitulo& t = Titulo("123");
  const std::string nn = text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t));
  const std::string rota = "GET /cobranca/v1/boletos/" + nn;
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{rota,
          {{"status", 200},
           {"body", R"({"titulo":{"situacao_banrisul":"A","data_vencimento":"2026-02-10","data_emissao":"05.01.2026"}})"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const auto& w = t.RetornoWeb();
  EXPECT_EQ(w.DadosRet.TituloRet.Vencimento, Dia(2026, 2, 10));
  EXPECT_EQ(w.DadosRet.TituloRet.DataRegistro, 0);  // not the bank's form of a date
  EXPECT_EQ(w.DadosRet.TituloRet.EstadoTituloCobranca, "ATIVO");
  EXPECT_EQ(w.JSON, R"({"titulo":{"situacao_banrisul":"A","data_vencimento":"2026-02-10","data_emissao":"05.01.2026"}})");

  Rotas({{rota, {{"status", 500}, {"body", R"({"mensagem":"falha"})"}}}});
  ws_.Enviar(b_);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
  EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 500);

  Rotas({{rota, {{"status", 200}, {"body", "<html>manutencao</html>"}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("parse error"), std::string::npos);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
}

// A date the title does not hold goes as zeros, never as 1899-12-30.
TEST_F(BanrisulTest, AnInterestWithoutItsDateSendsZeros) {
  TFiscTitulo& t = Titulo();
  t.ValorMoraJuros = 1.5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  Rotas({{"POST /cobranca/v1/boletos", {{"status", 200}, {"body", {{"titulo", {{"nosso_numero", "1"}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = json::parse(Novos(true).back()["body"].get<std::string>());
  EXPECT_EQ(j["titulo"]["instrucoes"]["juros"], (json{{"codigo", 1}, {"data", "0000-00-00"}, {"valor", "1.50"}}));
}

TEST_F(BanrisulTest, ListPagesAndSituations) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento.DataInicio = Dia(2026, 2, 1);
  f.indiceContinuidade = 2;
  Rotas({{"GET /cobranca/v1/boletos",
          json::array({{{"status", 200},
                        {"body",
                         {{"paginacao", {{"pagina_atual", 2}, {"quantidade_de_paginas", 5}}},
                          {"boletos",
                           {{{"nosso_numero", "1"}, {"situacao_banrisul", "L"}, {"valor_nominal", 100},
                             {"operacoes", {{"valor_pagamento", 0}, {"data_pagamento", "2026-02-12"}}}},
                            {{"nosso_numero", "2"}, {"situacao_banrisul", "P"}}}}}}},
                       {{"status", 503}, {"body", ""}}})}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["query"], "situacao_titulo=B&data_baixa_inicial=01.02.2026&paginacao.pagina_atual=2");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  EXPECT_EQ(l.Objects(0).proximoIndice, 3);
  const auto& a = l.Objects(0).DadosRet.TituloRet;
  EXPECT_EQ(a.EstadoTituloCobranca, "LIQUIDADO");
  EXPECT_EQ(a.ValorPago, 1000000);
  EXPECT_EQ(a.DataBaixa, Dia(2026, 2, 12));
  EXPECT_EQ(a.NossoNumeroCorrespondente, "0000000001");
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.DataMovimento, Dia(2026, 3, 2));  // today, by the clock
  ws_.Enviar(b_);
  ASSERT_EQ(l.Count(), 3);
  ASSERT_EQ(l.Objects(2).ListaRejeicao().Count(), 1);
  EXPECT_EQ(l.Objects(2).ListaRejeicao().Objects(0).Versao, "ERRO INTERNO BB");
}

}  // namespace
}  // namespace quinvo::boleto
