// Sicredi's collection API (both generations) against the bank double.
#include "boleto/ws/sicredi_api.h"

#include "boleto/ws/tests/api_fixture.h"
#include "platform/base/text.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

// Fixture for the tests below. The base class supplies the collection object b_, the sender ws_
// and the helpers that script the double's answers (Rotas) and read back what was sent (Pedido,
// Corpo) or filled in (TituloRet, Retorno). The double is opened once for the suite, while SetUp
// runs again before each test.
class SicrediApiTest : public testing::BankApiTest {
 protected:
  static void SetUpTestSuite() { Abrir("sicredi"); }
  static void TearDownTestSuite() { Fechar(); }
  void SetUp() override {
    Preparar(TFiscTipoCobranca::cobSicred, {"sicredi.api"});
    tokenRota_ = "POST /sb/auth/openapi/token";
    auto& c = b_.Cedente;
    c.Agencia = "0100";
    c.AgenciaDigito = "02";
    c.CodigoCedente = "12345";
    c.CedenteWS.ClientID = "usuario";
    c.CedenteWS.ClientSecret = std::string("senha&") + kSegredo;
    c.CedenteWS.Scope = "cobranca";
    c.CedenteWS.KeyUser = std::string("chave-") + kSegredo;
    b_.Configuracoes.WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    b_.Configuracoes.WebService.VersaoDF = "v2";
  }
  // The next send asks for the slips liquidated on 2 March 2026.
  void ConsultaDeLiquidadosDoDia() {
    // The titles go first because this runs in tests that have already sent one, and the next send
    // asks for a list.
    b_.ListadeBoletos().clear();
    b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
    auto& f = b_.Configuracoes.WebService.Filtro;
    f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
    f.dataMovimento.DataInicio = Dia(2026, 3, 2);
  }
  // Adds a title to b_ and returns a reference to it, so two calls give two titles in one send.
  // The list holds its titles through pointers, which is why a test can go on using the first
  // reference after adding a second title.
  TFiscTitulo& Titulo() {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.DataDocumento = Dia(2026, 1, 5);
    t.NossoNumero = "00015";
    t.SeuNumero = "S1";
    t.Vencimento = Dia(2026, 2, 10);
    // Money is an integer with four implied decimals: 1500000 is 150.0000 and goes out as 150.0.
    // ValorMoraJuros, by contrast, is a plain double.
    t.ValorDocumento = 1500000;
    t.Sacado.NomeSacado = "Maria Souza";
    t.Sacado.CNPJCPF = "123.456.789-09";
    // Longer than the bank takes: the street is cut to 35 letters and ",1234" follows the cut, so
    // the house number survives.
    t.Sacado.Logradouro = std::string(38, 'R');
    t.Sacado.Numero = "1234";
    t.Sacado.Cidade = "Porto Alegre";
    t.Sacado.UF = "RS";
    t.Sacado.CEP = "90.010-000";
    return t;
  }
  // The number as the bank's class formats it, without punctuation. Tests look for it in the
  // registration body, the command paths and the detail query, so they follow the bank class's
  // rule and not a literal.
  std::string NossoNumeroDoBanco(TFiscTitulo& t) {
    return text::OnlyDigits(b_.Banco().BancoClass().MontarCampoNossoNumero(t));
  }
  // The v1 here is part of the second generation's path and has nothing to do with VersaoDF, which
  // is "v2" in SetUp. With VersaoDF "1" the list goes to a path under /sb/cobranca/v1 instead.
  const std::string base_ = "/sb/cobranca/boleto/v1";
};

TEST_F(SicrediApiTest, RegistrationOfTwoTitlesWithOneTokenAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  t.EspecieDoc = "DM";  // not in the bank's table
  t.DataDesconto = Dia(2026, 2, 1);
  t.ValorDesconto = 10000;
  // Discount 3 is set and discount 2 is not. The body then has valorDesconto3 and dataDesconto3
  // but no member for the second, not even a zero.
  t.DataDesconto3 = Dia(2026, 2, 5);
  t.ValorDesconto3 = 5000;
  t.TipoDesconto = TFiscTipoDesconto::tdPercentualAteDataInformada;
  t.TipoDesconto3 = TFiscTipoDesconto::tdValorFixoAteDataInformada;
  t.ValorMoraJuros = 1.5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
  // Five lines for four places: the first is trimmed, the blank second keeps its place so that
  // later lines do not move up, and the fifth is dropped.
  t.Mensagem = {"  pague em dia  ", "", "linha 3", "linha 4", "linha 5"};
  t.Sacado.SacadoAvalista.CNPJCPF = "QU.INV.O00/0001-55";  // a CNPJ with letters
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista";
  TFiscTitulo& segundo = Titulo();
  segundo.EspecieDoc = "NP";
  segundo.Informativo = {""};  // one blank line is still a text
  Rotas({{"POST " + base_ + "/boletos",
          {{"status", 201},
           {"body",
            {{"codigoBarras", "74891123456789012345678901234567890123456789"},
             {"linhaDigitavel", "74891123456789012345678901234567890123456789012"},
             {"nossoNumero", "262000153"},
             {"txid", "TX1"},
             {"qrCode", "00020126BR.GOV.BCB.PIX"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Tokens(), 1u);
  // Novos lists the token request too, and it comes first. Pedido and Corpo number the requests
  // without it, so Pedido(0) below is the first title's registration and Corpo(1) the second's.
  const json token = Novos().front();
  EXPECT_EQ(token["body"], "username=usuario&password=senha&***&scope=cobranca&grant_type=password");
  EXPECT_EQ(token["headers"]["context"], "COBRANCA");
  EXPECT_EQ(token["headers"]["x-api-key"], "chave-***");
  EXPECT_FALSE(token["headers"].contains("Authorization"));

  const json p = Pedido(0);
  EXPECT_EQ(p["headers"]["posto"], "02");
  EXPECT_EQ(p["headers"]["cooperativa"], "0100");
  EXPECT_FALSE(p["headers"].contains("codigoBeneficiario"));
  EXPECT_EQ(p["headers"]["Authorization"], "Bearer tk-***");
  const json j = Corpo(0);
  Guardar("registro.json", j);
  EXPECT_EQ(j["tipoCobranca"], "NORMAL");
  EXPECT_EQ(j["especieDocumento"], "DUPLICATA_MERCANTIL_INDICACAO");
  EXPECT_EQ(Corpo(1)["especieDocumento"], "NOTA_PROMISSORIA");
  EXPECT_EQ(Corpo(1)["informativos"], json::array({""}));
  EXPECT_EQ(j["nossoNumero"], NossoNumeroDoBanco(t));
  EXPECT_EQ(j["dataVencimento"], "2026-02-10");
  EXPECT_DOUBLE_EQ(j["valor"].get<double>(), 150.0);
  // The one discount kind of the title, written where the first discount is.
  std::vector<std::string> chaves;
  // nlohmann::json sorts its members by name, so j cannot show the order they were sent in. The
  // body text is parsed again as ordered_json, which keeps that order.
  const auto ordenado = nlohmann::ordered_json::parse(Pedido(0)["body"].get<std::string>());
  for (auto it = ordenado.begin(); it != ordenado.end(); ++it) chaves.push_back(it.key());
  const std::vector<std::string> esperadas = {
      "tipoCobranca", "codigoBeneficiario", "especieDocumento", "nossoNumero", "seuNumero", "dataVencimento", "valor",
      "tipoDesconto", "valorDesconto1", "dataDesconto1", "valorDesconto3", "dataDesconto3", "tipoJuros",
      "tipoJurosPercentual", "juros", "pagador", "beneficiarioFinal", "mensagens"};
  // Comparing the whole list also proves what is left out: nothing for the second discount, and no
  // informativos, since this title has no informative lines.
  EXPECT_EQ(chaves, esperadas);
  EXPECT_EQ(j["tipoDesconto"], "PERCENTUAL");
  EXPECT_EQ(j["tipoJuros"], "PERCENTUAL");
  EXPECT_EQ(j["tipoJurosPercentual"], "MENSAL");
  EXPECT_EQ(j["pagador"]["tipoPessoa"], "PESSOA_FISICA");
  EXPECT_EQ(j["pagador"]["endereco"], std::string(35, 'R') + ",1234");
  EXPECT_EQ(j["pagador"]["cep"], "90010000");
  EXPECT_FALSE(j["pagador"].contains("telefone"));
  EXPECT_EQ(j["beneficiarioFinal"]["tipoPessoa"], "PESSOA_JURIDICA");
  // The punctuation goes and the letters stay, leaving the 14 characters of a company's document.
  // Keeping digits alone would leave 00000155.
  EXPECT_EQ(j["beneficiarioFinal"]["documento"], "QUINVO00000155");
  EXPECT_EQ(j["mensagens"], (json{"pague em dia", "", "linha 3", "linha 4"}));

  const auto& r = TituloRet(0);
  EXPECT_EQ(r.LinhaDig, "74891123456789012345678901234567890123456789012");
  EXPECT_EQ(r.NossoNumero, "262000153");
  // Characters 4 to 8 of the bank's number without their leading zeros: 262000153 gives 00015,
  // hence 15.
  EXPECT_EQ(r.NossoNumeroCorrespondente, "15");
  EXPECT_EQ(b_.ListadeBoletos()[0]->LerQrCode().emv, "00020126BR.GOV.BCB.PIX");
}

// The payer's name, street and city, the messages and the informative lines
// are cut to the bank's widths between characters: the last kept letter is
// accented.
TEST_F(SicrediApiTest, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  // An accented letter takes more than one byte in UTF-8, so a cut counted in bytes would come too
  // early and could split a letter. Here the name goes from 50 letters to 40, the street from 50
  // to 35, the city from 30 to 25 and a text line from 90 to 80.
  t.Sacado.NomeSacado = testing::Acentos(50);
  t.Sacado.Logradouro = testing::Acentos(50);
  t.Sacado.Cidade = testing::Acentos(30);
  t.Mensagem = {testing::Acentos(90)};
  t.Informativo = {testing::Acentos(90)};
  Rotas({{"POST " + base_ + "/boletos", {{"status", 201}, {"body", {{"nossoNumero", "262000153"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = Corpo(0);
  EXPECT_EQ(j["pagador"]["nome"], testing::Acentos(40));
  EXPECT_EQ(j["pagador"]["endereco"], testing::Acentos(35) + ",1234");
  EXPECT_EQ(j["pagador"]["cidade"], testing::Acentos(25));
  EXPECT_EQ(j["mensagens"], json::array({testing::Acentos(80)}));
  EXPECT_EQ(j["informativos"], json::array({testing::Acentos(80)}));
}

// Each row takes a fresh title and a registration, changes what its case needs and expects an
// error from the send. The texts are compared whole, so a missing blank, as in
// "TBoletoW_Sicredi_APIV2Operação", or a trailing one is part of what is checked.
TEST_F(SicrediApiTest, RequestsThatAreRefusedBeforeAnythingIsSent) {
  const struct {
    const char* caso;
    std::function<void(TFiscBoleto&, TFiscTitulo&)> preparar;
    std::string erro;
  } casos[] = {
      {"posto de um digito", [](TFiscBoleto& b, TFiscTitulo&) { b.Cedente.AgenciaDigito = "2"; },
       "Agência necessidade de dois digitos!"},
      {"juros C",
       [](TFiscBoleto&, TFiscTitulo& t) {
         t.ValorMoraJuros = 1;
         t.CodigoMora = "C";
       },
       "Tipo de juros C não é previsto até o manual Versão 3.9.1 "},
      {"protesto como alteracao",
       [](TFiscBoleto& b, TFiscTitulo& t) {
         b.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
         t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaProtestar;
       },
       "TBoletoW_Sicredi_APIV2Operação  RequisicaoAltera/Operação/tpAltera para ocorrência 9 nao Implementado para este "
       "Banco"},
      {"desconto com desconto por dia",
       [](TFiscBoleto& b, TFiscTitulo& t) {
         b.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
         t.OcorrenciaOriginal.Tipo = TFiscTipoOcorrencia::toRemessaAlterarOutrosDados;
         t.DataDesconto = Dia(2026, 2, 1);
         t.ValorDesconto = 100;
         t.ValorDescontoAntDia = 100;
       },
       "TBoletoW_Sicredi_APIV2Para requisições de alteração de desconto é necessário informar ao menos um dos campo de "
       "desconto!"},
      {"lista de abertos",
       [](TFiscBoleto& b, TFiscTitulo&) {
         b.ListadeBoletos().clear();
         b.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
         b.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbAberto;
       },
       "TBoletoW_Sicredi_APIV2 Informar somente situação baixados. "},
      {"pix criar", [](TFiscBoleto& b, TFiscTitulo&) { b.Configuracoes.WebService.Operacao = TOperacao::tpPIXCriar; },
       "TBoletoW_Sicredi_APIV2Operação PIX_CRIAR nao Implementado para este Banco"},
  };
  Rotas(json::object());
  for (const auto& c : casos) {
    // Puts back what earlier rows changed: the list, the operation and the posto. The filter is
    // not reset, so isbAberto from the list row is still set in the last row, which expects the
    // refusal of its operation all the same. A new row that changes another setting needs its own
    // reset here.
    b_.ListadeBoletos().clear();
    b_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
    b_.Cedente.AgenciaDigito = "02";
    c.preparar(b_, Titulo());
    EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), c.erro) << c.caso;
    // Novos counts token requests as well, so a refused request costs no authentication either.
    EXPECT_TRUE(Novos().empty()) << c.caso;
  }
}

// One title carries the data for all the commands; the operation, the occurrence and its
// complement decide which of it is sent. The bank's number and the command go in the path, and the
// body has just the members of that command. An abatement of 25000 becomes 2.5.
TEST_F(SicrediApiTest, ChangesAndWriteOffGoToTheirCommandPaths) {
  TFiscTitulo& t = Titulo();
  const std::string nn = NossoNumeroDoBanco(t);
  t.ValorAbatimento = 25000;
  t.ValorMoraJuros = 0.33;
  t.DataDesconto2 = Dia(2026, 2, 3);
  t.ValorDesconto2 = 700;
  const struct {
    TOperacao op;
    TFiscTipoOcorrencia tipo;
    TFiscComplementoOcorrenciaOutrosDados comp;
    std::string caminho;
    // The write-off row says json::object() because its body is an empty object. A plain {} would
    // make this member a JSON null and the comparison would fail.
    json corpo;
  } casos[] = {
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaConcederAbatimento, {}, "/conceder-abatimento",
       {{"valorAbatimento", 2.5}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarVencimento, {}, "/data-vencimento",
       {{"dataVencimento", "2026-02-10"}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarOutrosDados,
       TFiscComplementoOcorrenciaOutrosDados::TCompJurosDia, "/juros", {{"valorOuPercentual", 0.33}}},
      {TOperacao::tpAltera, TFiscTipoOcorrencia::toRemessaAlterarOutrosDados,
       TFiscComplementoOcorrenciaOutrosDados::TCompDataLimiteDesconto, "/data-desconto", {{"data2", "2026-02-03"}}},
      {TOperacao::tpBaixa, TFiscTipoOcorrencia::toRemessaBaixar, {}, "/baixa", json::object()},
  };
  json rotas;
  for (const auto& c : casos)
    rotas["PATCH " + base_ + "/boletos/" + nn + c.caminho] = {
        {"status", 200}, {"body", {{"nossoNumero", nn}, {"dataMovimento", "2024-05-17T10:20:30"}, {"statusComando", "MOVIMENTO_ENVIADO"}}}};
  Rotas(rotas);
  size_t i = 0;
  for (const auto& c : casos) {
    b_.Configuracoes.WebService.Operacao = c.op;
    t.OcorrenciaOriginal.Tipo = c.tipo;
    t.OcorrenciaOriginal.ComplementoOutrosDados = c.comp;
    EXPECT_TRUE(ws_.Enviar(b_)) << c.caminho;
    // i moves on with every send, since the recorded requests pile up over the test and each row's
    // command is the next one.
    const json p = Pedido(i++);
    EXPECT_EQ(p["method"], "PATCH");
    EXPECT_EQ(p["path"], base_ + "/boletos/" + nn + c.caminho);
    EXPECT_EQ(json::parse(p["body"].get<std::string>()), c.corpo) << c.caminho;
    EXPECT_EQ(p["headers"]["codigoBeneficiario"], "12345");
  }
  // dataMovimento is split into a date and a time of day, and statusComando is kept as the state's
  // code without translation.
  EXPECT_EQ(TituloRet().DataBaixa, Dia(2024, 5, 17));
  EXPECT_EQ(TituloRet().HoraBaixa, "10:20:30");
  EXPECT_EQ(TituloRet().CodigoEstadoTituloCobranca, "MOVIMENTO_ENVIADO");
}

TEST_F(SicrediApiTest, DetailQueryReadsTheSettlementOfALiquidatedSlip) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  // With this on, the corresponding number runs to the last character: 260001234 gives 001234,
  // hence 1234. The next test leaves it alone and gets 123 from the same final digits, as the cut
  // then ends at the eighth character.
  b_.LerNossoNumeroCompleto = true;
  Rotas({{"GET " + base_ + "/boletos",
          {{"status", 200},
           {"body",
            {{"nossoNumero", "260001234"},
             {"situacao", "Liquidado"},
             {"pagador", {{"nome", "Maria"}, {"documento", "12345678909"}}},
             {"dataVencimento", "2026-02-10"},
             {"valorNominal", 150},
             {"descontos", {{{"valorDesconto", 1}, {"dataLimite", "2026-02-01"}}}},
             {"dadosLiquidacao", {{"valor", 151.25}, {"data", "2026-02-09T08:07:06"}, {"multa", 0.5}}},
             {"dataPrevisaoPagamento", "2026-02-11"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Pedido()["query"], "codigoBeneficiario=12345&nossoNumero=" + NossoNumeroDoBanco(*b_.ListadeBoletos()[0]));
  const auto& r = TituloRet();
  // Liquidado is translated to the code 6. Amounts go back to four implied decimals: valor 151.25
  // becomes 1512500 and multa 0.5 becomes 5000.
  EXPECT_EQ(r.CodigoEstadoTituloCobranca, "6");
  EXPECT_EQ(r.NossoNumeroCorrespondente, "1234");
  EXPECT_EQ(r.ValorPago, 1512500);
  EXPECT_EQ(r.DataBaixa, Dia(2026, 2, 9));
  EXPECT_EQ(r.HoraBaixa, "08:07:06");
  EXPECT_EQ(r.ValorMulta, 5000);
  EXPECT_EQ(r.DataDesconto, Dia(2026, 2, 1));
  // The credit date is the bank's dataPrevisaoPagamento, 11 February, while DataBaixa is the
  // settlement's own date, the 9th.
  EXPECT_EQ(r.DataCredito, Dia(2026, 2, 11));
  EXPECT_EQ(r.Sacado.CNPJCPF, "12345678909");
}

// The bank's nine-character number is cut by letters: an accented one
// counts as one of the nine.
TEST_F(SicrediApiTest, TheCorrespondingNumberIsCutByLetters) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET " + base_ + "/boletos", {{"status", 200}, {"body", {{"nossoNumero", "26ã001234"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(TituloRet().NossoNumeroCorrespondente, "123");  // letters 4 to 8
}

// The state and the liquidation kind are upper-cased whole, accented letters
// included, in a detail answer and in a list of liquidated slips.
TEST_F(SicrediApiTest, StatesAndLiquidationKindsAreUpperCasedWithTheirAccents) {
  Titulo();
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  Rotas({{"GET " + base_ + "/boletos",
          {{"status", 200}, {"body", {{"nossoNumero", "260001234"}, {"situacao", "Baixado por solicitação"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(TituloRet().EstadoTituloCobranca, "BAIXADO POR SOLICITAÇÃO");

  ConsultaDeLiquidadosDoDia();
  Rotas({{"GET " + base_ + "/boletos/liquidados/dia",
          {{"status", 200},
           {"body", R"({"items":[{"nossoNumero":"260000011","tipoLiquidacao":"Liquidação manual"}],"hasNext":false})"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 1);
  // A kind without a text of its own passes through in upper case; pix, in the day list test,
  // becomes "Liquidado via pix" instead.
  EXPECT_EQ(b_.ListaConsultaRetornoWeb.Objects(0).DadosRet.TituloRet.EstadoTituloCobranca, "LIQUIDAÇÃO MANUAL");
}

// The answer kept in the web return is the bank's own text, its members in
// the bank's order, for a slip's answer and for a list's.
TEST_F(SicrediApiTest, TheStoredAnswerKeepsTheBanksOrder) {
  Titulo();
  // What is stored is compact: the blanks and the line break that the double sends are gone, but
  // the order of the members is kept.
  const std::string titulo = R"({"nossoNumero":"262000153","linhaDigitavel":"123","codigoBarras":"456","txid":"T"})";
  // The body is given as text, since a nlohmann::json object would sort its members and put
  // codigoBarras first whatever was written here.
  Rotas({{"POST " + base_ + "/boletos", {{"status", 201}, {"body", "{ \"nossoNumero\": \"262000153\",\n \"linhaDigitavel\":\"123\",\"codigoBarras\":\"456\",\"txid\":\"T\"}"}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Retorno().JSON, titulo);
  EXPECT_EQ(TituloRet().NossoNumero, "262000153");

  ConsultaDeLiquidadosDoDia();
  const std::string lista = R"({"items":[{"nossoNumero":"260000011","tipoLiquidacao":"PIX"}],"hasNext":false})";
  Rotas({{"GET " + base_ + "/boletos/liquidados/dia", {{"status", 200}, {"body", lista}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 1);
  EXPECT_EQ(b_.ListaConsultaRetornoWeb.Objects(0).JSON, lista);
}

TEST_F(SicrediApiTest, ErrorAnswersBecomeRejections) {
  Titulo();
  const struct {
    int status;
    std::string corpo;
    testing::Rejeicoes rejeicoes;
  } casos[] = {
      {400, R"({"status":"400","error":"Bad Request","message":"codigoBeneficiario invalido"})",
       {{"400", "codigoBeneficiario invalido"}}},
      {422, R"({"erros":[{"status":"E1","message":"x"},{"status":"E2","message":"y"}]})", {{"E1", "x"}, {"E2", "y"}}},
      {503, "", {{"503", "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde."}}},
      // Only "error" and "erros" are the bank's refusals; an answer that is
      // no JSON object is not one either.
      {500, R"({"outro":1})", {}},
      {502, "<html>Bad Gateway</html>", {}},
      {500, R"([{"error":"x"}])", {}},
  };
  for (const auto& c : casos) {
    // A new title is added before the oldest is removed, so the list is never empty at a send and
    // each round sends one title that no earlier answer has touched.
    Titulo();
    b_.ListadeBoletos().erase(b_.ListadeBoletos().begin());
    Rotas({{"POST " + base_ + "/boletos", {{"status", c.status}, {"body", c.corpo}}}});
    EXPECT_FALSE(ws_.Enviar(b_));
    // The lists are compared whole, so a rejection left over from an earlier row would show. Each
    // entry of "erros" becomes one rejection, and an empty 503 body gives one with the status as
    // its code and a ready text.
    EXPECT_EQ(testing::RejeicoesDe(Retorno()), c.rejeicoes) << c.status;
  }
}

TEST_F(SicrediApiTest, AListAnswerOfAnErrorStatusWithoutErrorMembersIsStillRead) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento.DataInicio = Dia(2026, 3, 2);
  Rotas({{"GET " + base_ + "/boletos/liquidados/dia",
          {{"status", 422}, {"body", {{"hasNext", false}, {"items", {{{"nossoNumero", "260000011"}, {"tipoLiquidacao", "PIX"}, {"dataPagamento", "02/03/2026"}}}}}}}}});
  ws_.Enviar(b_);
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.Objects(0).ListaRejeicao().Count(), 0);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.NossoNumero, "260000011");
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.CodigoEstadoTituloCobranca, "PX");
  // Dates are read only in the form "YYYY-MM-DD".
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.DataBaixa, 0);
}

TEST_F(SicrediApiTest, SettledOnADayListOfTheSecondGeneration) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento.DataInicio = Dia(2026, 3, 2);
  Rotas({{"GET " + base_ + "/boletos/liquidados/dia",
          {{"status", 200},
           {"body",
            {{"hasNext", true},
             {"items",
              {{{"nossoNumero", "260000011"}, {"tipoLiquidacao", "pix"}, {"valorLiquidado", 10}, {"dataPagamento", "2026-03-02"}},
               {{"nossoNumero", "260000029"}, {"tipoLiquidacao", "REDE"}},
               {{"nossoNumero", "260000037"}, {"tipoLiquidacao", "BOLETO"}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  // The day goes in the query as dd/mm/yyyy, while dates in the answers are read as yyyy-mm-dd.
  EXPECT_EQ(Pedido()["query"], "codigoBeneficiario=12345&dia=02/03/2026");
  EXPECT_EQ(Pedido()["headers"]["Content-Type"], "application/x-www-form-urlencoded");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 3);
  // hasNext is put on the first return and not on the second, so code that asks whether another
  // page follows has to look at the first.
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  EXPECT_FALSE(l.Objects(1).indicadorContinuidade);
  const struct {
    const char* codigo;
    const char* estado;
  } esperados[] = {{"PX", "Liquidado via pix"}, {"06", "Liquidado via rede sicredi"}, {"99", "BOLETO"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(l.Objects(i).DadosRet.TituloRet.CodigoEstadoTituloCobranca, esperados[i].codigo);
    EXPECT_EQ(l.Objects(i).DadosRet.TituloRet.EstadoTituloCobranca, esperados[i].estado);
  }
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.ValorPago, 100000);
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.Mensagem, std::vector<std::string>{"pix"});
  EXPECT_EQ(l.Objects(0).DadosRet.TituloRet.NossoNumeroCorrespondente, "1");
}

TEST_F(SicrediApiTest, CreditMovementsListOfTheFirstGenerationPages) {
  b_.Configuracoes.WebService.VersaoDF = "1";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  b_.Configuracoes.WebService.Filtro.dataMovimento.DataInicio = Dia(2026, 3, 2);
  const struct {
    int pagina, total;
    bool continua;
  } casos[] = {{0, 1, false}, {0, 2, true}};
  for (const auto& c : casos) {
    // Cleared so that the count of 1 and Objects(0) below belong to this round's answer.
    b_.ListaConsultaRetornoWeb.Clear();
    Rotas({{"GET /sb/cobranca/v1/cobranca-financeiro/movimentacoes",
            {{"status", 200},
             {"body",
              {{"pagina", c.pagina},
               {"totalPaginas", c.total},
               {"resultado", {{{"nossoNumero", "260000011"}, {"valorMovimento", 10}, {"dataMovimento", "2026-03-02"}}}}}}}}});
    EXPECT_TRUE(ws_.Enviar(b_));
    ASSERT_EQ(b_.ListaConsultaRetornoWeb.Count(), 1);
    const auto& r = b_.ListaConsultaRetornoWeb.Objects(0);
    EXPECT_EQ(r.indicadorContinuidade, c.continua);
    // The answer names no state; a credit movement is taken as a settlement and gets the code 6.
    EXPECT_EQ(r.DadosRet.TituloRet.CodigoEstadoTituloCobranca, "6");
    EXPECT_EQ(r.DadosRet.TituloRet.DataBaixa, Dia(2026, 3, 2));
    // No movement type in the answer: no message line.
    EXPECT_TRUE(r.DadosRet.TituloRet.Mensagem.empty());
  }
  EXPECT_EQ(Pedido()["query"], "codigoBeneficiario=12345&agencia=0100&dataLancamento=02/03/2026&tipoMovimento=CREDITO&pagina=0");
  // An empty refusal of a list carries the send's summary.
  b_.ListaConsultaRetornoWeb.Clear();
  Rotas({{"GET /sb/cobranca/v1/cobranca-financeiro/movimentacoes", {{"status", 400}, {"body", ""}}}});
  EXPECT_FALSE(ws_.Enviar(b_));
  const auto& l = b_.ListaConsultaRetornoWeb.Objects(0).ListaRejeicao();
  ASSERT_EQ(l.Count(), 1);
  // With no body to read a code from, the HTTP status becomes the rejection's code.
  EXPECT_EQ(l.Objects(0).Codigo, "400");
  EXPECT_NE(l.Objects(0).Mensagem.find("HTTP_Code=400"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::boleto
