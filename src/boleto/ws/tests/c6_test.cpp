// C6 Bank's boleto API, versions 2 and 1, against the bank double.
#include "boleto/ws/c6.h"
#include "boleto/ws/tests/api_fixture.h"
#include "boleto/ws/tests/layout_stand_in.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using O = TFiscTipoOcorrencia;

class C6Base : public testing::BankApiTest {
 protected:
  void Preparar(const std::string& api, const std::string& versao) {
    Usar(api);
    BankApiTest::Preparar(TFiscTipoCobranca::cobBancoC6, {"c6.api"});
    tokenRota_ = "POST /v1/auth";
    // No C6 layout in this build: a stand-in of 10 digits.
    testing::UsarLayoutTeste(b_, TFiscTipoCobranca::cobBancoC6, 336, 10, "0", "12");
    b_.Cedente.CedenteWS.ClientID = "c6-cli";
    b_.Cedente.CedenteWS.ClientSecret = std::string("c6-") + testing::kSegredo;
    auto& ws = b_.Configuracoes.WebService;
    ws.VersaoDF = versao;
    ws.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    ws.ParceiroC6 = "Quinvo ERP";
  }
  TFiscTitulo& Titulo(const std::string& carteira = "16") {
    TFiscTitulo& t = b_.CriarTituloNaLista();
    t.Carteira = carteira;
    t.SeuNumero = "1234";
    t.SetVencimento(Dia(2026, 2, 10));
    t.SetValorDocumento(1505000);
    t.Sacado.NomeSacado = "Maria";
    t.Sacado.CNPJCPF = "123.456.789-09";
    t.Sacado.Logradouro = "Rua A";
    t.Sacado.Numero = "10";
    t.Sacado.CEP = "01310-100";
    return t;
  }
};

class C6V2Test : public C6Base {
 protected:
  void SetUp() override { Preparar("c6-v2", "v2"); }
};
class C6V1Test : public C6Base {
 protected:
  void SetUp() override { Preparar("c6-v1", ""); }
};

TEST_F(C6V2Test, RegistrationBodyAndItsAnswer) {
  TFiscTitulo& t = Titulo();
  t.Mensagem = {"um", "dois", "tres", "quatro", "cinco"};
  t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaDiaria;
  t.ValorMoraJuros = 0.033;
  t.PercentualMulta = 2;
  t.DataMulta = t.Vencimento;
  t.DataLimitePagto = t.Vencimento + 3;
  b_.Cedente.ResponEmissao = TFiscResponEmissao::tbBancoEmite;
  Rotas({{"POST /v2/bank_slips/",
          {{"status", 201},
           {"body", {{"id", "X1"}, {"amount", 150.5}, {"billing_type", "3"},
                     {"payment_method", {{"bank_slip", {{"bar_code", "33690"}, {"our_number", "77"}}},
                                         {"pix", {{"qr_code", "000201C6"}}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json p = Novos(true).back();
  EXPECT_EQ(p["headers"]["partner-software-name"], "Quinvo ERP");
  const json j = json::parse(p["body"].get<std::string>());
  std::ofstream(double_->Pasta() / "registro.json") << j.dump(2);
  EXPECT_EQ(j["amount"], 150.5);
  EXPECT_EQ(j["days_after_due_date"], 3);
  EXPECT_EQ(j["payer"]["address"]["address"], "Rua A, 10");
  EXPECT_EQ(j["payment_method"]["bank_slip"]["billing_scheme"], "16");
  EXPECT_EQ(j["payment_method"]["bank_slip"]["your_number"], "1234");
  EXPECT_EQ(j["payment_method"]["bank_slip"]["instructions"], json::array({"um", "dois", "tres", "quatro"}));
  EXPECT_EQ(j["fees"], (json{{"fine_type", "PERCENTAGE"}, {"fine_value", 2.0}, {"fine_deadline", 1},
                             {"interest_type", "MONTHLY_PERCENTAGE"}, {"interest_value", 0.99}, {"interest_deadline", 1}}));
  EXPECT_EQ(b_.Cedente.ResponEmissao, TFiscResponEmissao::tbCliEmite);
  const auto& r = t.RetornoWeb().DadosRet.TituloRet;
  EXPECT_EQ(r.ResponsavelPelaEmissao, TFiscResponEmissao::tbBancoEmite);
  EXPECT_EQ(r.ValorDocumento, 1505000);
  EXPECT_EQ(t.QrCode.emv, "000201C6");
}

TEST_F(C6V2Test, RefusalsBeforeAnyRequest) {
  TFiscTitulo& t = Titulo("17");
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }),
            "Campo Carteira é inválido obrigatóriamente deve ser informado valor 15, 16 ou 21. Não previsto outra "
            "carteira na API!");
  t.Carteira = "15";
  t.SetNossoNumero("123");
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }),
            "Não há endpoints disponíveis para alteração na v2, apenas geração, consulta/listagem, pdf e cancelamento");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  b_.Configuracoes.WebService.Filtro.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  b_.Configuracoes.WebService.Filtro.dataMovimento.DataInicio = Dia(2026, 2, 1);
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }),
            "Para consultas isbBaixado, utilizar os filtros: \r\ndataMovimento DataInicio\r\ndataMovimento DataFinal");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpPIXCriar;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_C6_V2Operação PIX_CRIAR nao Implementado para este Banco");
  EXPECT_TRUE(Novos(true).empty());
}

// A day count is the whole days between the charge's date and the due date,
// whichever comes first: a discount until five days before the due date
// counts five, in both versions.
TEST_F(C6V2Test, DayCountsOfTheCharges) {
  TFiscTitulo& t = Titulo();
  struct Caso {
    int descontoAntes;  // days before the due date; -1: no date
    long long esperado;
  };
  for (const Caso c : {Caso{5, 5}, Caso{-1, 0}}) {
    SCOPED_TRACE(c.descontoAntes);
    t.ValorDesconto = 10000;
    t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
    t.DataDesconto = c.descontoAntes < 0 ? 0 : t.Vencimento - c.descontoAntes;
    Rotas({{"POST /v2/bank_slips/", {{"status", 201}, {"body", {{"id", "X1"}}}}}});
    EXPECT_TRUE(ws_.Enviar(b_));
    const json j = json::parse(Novos(true).back()["body"].get<std::string>());
    EXPECT_EQ(j["fees"]["discount_type"], "VALUE_PER_DAY");
    EXPECT_EQ(j["fees"]["first_discount_deadline"], c.esperado);
  }
}

TEST_F(C6V1Test, DayCountsOfTheCharges) {
  TFiscTitulo& t = Titulo("21");
  t.SeuNumero = "Abc123";
  t.ValorMoraJuros = 1;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
  t.DataMoraJuros = t.Vencimento - 3;
  t.PercentualMulta = 2;
  t.DataMulta = t.Vencimento + 4;
  t.ValorDesconto = 10000;
  t.DataDesconto = t.Vencimento - 5;
  Rotas({{"POST /v1/bank_slips/", {{"status", 201}, {"body", {{"id", "C6ID"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = json::parse(Novos(true).back()["body"].get<std::string>());
  EXPECT_EQ(j["interest"]["dead_line"], 3);
  EXPECT_EQ(j["fine"]["dead_line"], 4);
  EXPECT_EQ(j["discount"]["first"]["dead_line"], 5);
}

// Answers the readers cannot read, or errors without the bank's own members.
TEST_F(C6V2Test, AnswersOutsideTheBanksErrors) {
  TFiscTitulo& t = Titulo();
  // A single answer that is no JSON leaves the run with the parser's error.
  Rotas({{"POST /v2/bank_slips/", {{"status", 200}, {"body", "<html>manutencao</html>"}}}});
  EXPECT_NE(Erro([&] { ws_.Enviar(b_); }).find("parse error"), std::string::npos);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
  // An error status whose answer has no "status" member gives no rejection;
  // the answer's text keeps the bank's order of members.
  Rotas({{"POST /v2/bank_slips/", {{"status", 500}, {"body", R"({"message":"falha","code":"E9"})"}}}});
  ws_.Enviar(b_);
  EXPECT_EQ(t.RetornoWeb().ListaRejeicao().Count(), 0);
  EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 500);
  EXPECT_EQ(t.RetornoWeb().JSON, R"({"message":"falha","code":"E9"})");
}

// A refused registration comes back as a problem document (numeric status):
// one rejection, and none of the slip's data is read.
TEST_F(C6V2Test, RefusedRegistrationBecomesOneRejection) {
  TFiscTitulo& t = Titulo();
  Rotas({{"POST /v2/bank_slips/",
          {{"status", 422},
           {"body", {{"type", "due_date"}, {"title", "Invalid request"}, {"status", 422},
                     {"detail", "due_date must be in the future"}, {"correlation_id", "c-77"}, {"id", "X9"}}}}}});
  ws_.Enviar(b_);
  const auto& lista = t.RetornoWeb().ListaRejeicao();
  ASSERT_EQ(lista.Count(), 1);
  const TFiscBoletoRejeicao& r = lista.Objects(0);
  EXPECT_EQ(r.Codigo, "422");
  EXPECT_EQ(r.Versao, "Correlation_id:c-77");
  EXPECT_EQ(r.Mensagem, "Invalid request");
  EXPECT_EQ(r.Campo, "due_date");
  EXPECT_EQ(r.Ocorrencia, "due_date must be in the future");
  EXPECT_EQ(t.RetornoWeb().HTTPResultCode, 422);
  EXPECT_TRUE(t.RetornoWeb().DadosRet.IDBoleto.IDBoleto.empty());
}

TEST_F(C6V2Test, ListPagesAndPayments) {
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  auto& f = b_.Configuracoes.WebService.Filtro;
  f.indicadorSituacao = TFiscIndicadorSituacaoBoleto::isbBaixado;
  f.dataMovimento = {Dia(2026, 2, 1), Dia(2026, 2, 28)};
  f.indiceContinuidade = 2;
  Rotas({{"GET /v2/bank_slips",
          {{"status", 200},
           {"body", {{"page", 0}, {"total_pages", 2},
                     {"content", {{{"id", "a"}, {"status", "PAID"}, {"amount", 10},
                                   {"payments", {{{"payment_date", "2026-02-03"}, {"amount", 10}}}}},
                                  {{"id", "b"}, {"status", "PAID"}}}}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["query"], "payment_date_from=2026-02-01&payment_date_to=2026-02-28&status=PAID&page=2&size=20");
  EXPECT_EQ(Novos(true).back()["headers"]["Accept"], "*/*");
  auto& l = b_.ListaConsultaRetornoWeb;
  ASSERT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
  EXPECT_EQ(l.Objects(0).proximoIndice, 3);
  const auto& a = l.Objects(0).DadosRet.TituloRet;
  EXPECT_EQ(a.ValorPago, 100000);
  EXPECT_EQ(a.DataCredito, Dia(2026, 2, 3));  // no credit date: the payment's
  EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.ValorPago, 0);
}

TEST_F(C6V1Test, RegistrationChangeAndTheSlipId) {
  TFiscTitulo& t = Titulo("21");
  t.SeuNumero = "A-1";
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!");
  EXPECT_TRUE(Novos(true).empty());
  t.SeuNumero = "Abc123";
  t.Mensagem = {"", "  linha  ", "", "b"};
  t.ValorDesconto2 = 10000;
  t.DataDesconto2 = t.Vencimento - 2;
  t.ValorMoraJuros = 5;
  t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
  Rotas({{"POST /v1/bank_slips/",
          {{"status", 201}, {"body", {{"id", "C6ID"}, {"digitable_line", "3369.0001 2"}, {"due_date", "2026-02-10"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = json::parse(Novos(true).back()["body"].get<std::string>());
  std::ofstream(double_->Pasta() / "registro.json") << j.dump(2);
  EXPECT_EQ(j["external_reference_id"], "Abc123");
  EXPECT_EQ(j["instructions"], json::array({"linha", "b"}));
  EXPECT_EQ(j["discount"], (json{{"discount_type", "P"}, {"second", {{"value", 1.0}, {"dead_line", 2}}}}));
  EXPECT_EQ(j["interest"], (json{{"type", "V"}, {"value", 0}, {"dead_line", 1}}));
  EXPECT_FALSE(j.contains("our_number"));
  EXPECT_EQ(j["payer"]["address"]["number"], 10);
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.NossoNumeroCorrespondente, "C6ID");
  EXPECT_EQ(t.RetornoWeb().DadosRet.TituloRet.LinhaDig, "336900012");

  t.NossoNumeroCorrespondente = "C6ID";
  b_.Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarDesconto;
  t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
  t.ValorDesconto = 5000;
  Rotas({{"PUT /v1/bank_slips/C6ID", {{"status", 200}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["body"],
            R"({"discount":{"discount_type":"V"},"first":{"value":0.5,"dead_line":0},"second":{"value":1.0,"dead_line":2}})");
  t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarMulta;
  EXPECT_TRUE(ws_.Enviar(b_));
  EXPECT_EQ(Novos(true).back()["body"], "{}");
  b_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_EQ(Erro([&] { ws_.Enviar(b_); }), "TBoletoW_C6Operação CONSULTA_BOLETO nao Implementado para este Banco");
}

// The payer's texts and the instructions are cut to the bank's widths
// between characters: the request goes out with their last kept letter
// accented, in both versions.
TEST_F(C6V2Test, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo();
  t.Sacado.NomeSacado = testing::Acentos(60);
  t.Sacado.Logradouro = testing::Acentos(60);
  t.Sacado.Numero = "";
  t.Sacado.Bairro = testing::Acentos(60);
  t.Sacado.Cidade = testing::Acentos(60);
  t.Mensagem = {testing::Acentos(99)};
  t.Detalhamento = {testing::Acentos(120)};
  Rotas({{"POST /v2/bank_slips/", {{"status", 201}, {"body", {{"id", "X1"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = json::parse(Novos(true).back()["body"].get<std::string>());
  EXPECT_EQ(j["payer"]["name"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["address"]["address"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["address"]["neighborhood"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["address"]["city"], testing::Acentos(40));
  EXPECT_EQ(j["payment_method"]["bank_slip"]["instructions"], json::array({testing::Acentos(80)}));
  EXPECT_EQ(j["description"], testing::Acentos(100));
}

TEST_F(C6V1Test, AccentedTextsAreCutBetweenCharacters) {
  TFiscTitulo& t = Titulo("21");
  t.SeuNumero = "Abc123";
  t.Sacado.NomeSacado = testing::Acentos(45);
  t.Sacado.Logradouro = testing::Acentos(45);
  t.Sacado.Complemento = testing::Acentos(45);
  t.Sacado.Cidade = testing::Acentos(45);
  t.Mensagem = {testing::Acentos(99)};
  Rotas({{"POST /v1/bank_slips/", {{"status", 201}, {"body", {{"id", "C6ID"}}}}}});
  EXPECT_TRUE(ws_.Enviar(b_));
  const json j = json::parse(Novos(true).back()["body"].get<std::string>());
  EXPECT_EQ(j["payer"]["name"], testing::Acentos(33));
  EXPECT_EQ(j["payer"]["address"]["street"], testing::Acentos(40));
  EXPECT_EQ(j["payer"]["address"]["complement"], testing::Acentos(24));
  EXPECT_EQ(j["payer"]["address"]["city"], testing::Acentos(40));
  EXPECT_EQ(j["instructions"], json::array({testing::Acentos(80)}));
}

TEST(C6LinhaDigitavel, PiecesOfATypedLine) {
  const std::string linha = "33690.00123 45678.901234 56789.012345 6 78900000015050";
  struct Caso {
    TLinhaDigitavelInfo tipo;
    std::string esperado;
  };
  const Caso casos[] = {{TLinhaDigitavelInfo::TLDNossoNumero, "1235678901"},
                        {TLinhaDigitavelInfo::TLDCodigoCarteira, "23"},
                        {TLinhaDigitavelInfo::TLDIdentificacaoLayout, "4"},
                        {TLinhaDigitavelInfo::TLDCodigoCedente, "000124567890"},
                        {TLinhaDigitavelInfo::TLDFatorVencimento, "7890"},
                        {TLinhaDigitavelInfo::TLDValorDocumento, "150,5"}};
  for (const Caso& c : casos) EXPECT_EQ(LinhaDigitavelExplodeInfo(linha, c.tipo), c.esperado) << static_cast<int>(c.tipo);
  // The largest amount the piece holds keeps every digit.
  EXPECT_EQ(LinhaDigitavelExplodeInfo("33690.00123 45678.901234 56789.012345 6 78902147483647",
                                      TLinhaDigitavelInfo::TLDValorDocumento),
            "21474836,47");
  EXPECT_THROW(LinhaDigitavelExplodeInfo("33690.00123 45678.901234 56789.012345 6 78902147483648",
                                         TLinhaDigitavelInfo::TLDValorDocumento),
               std::exception);
  EXPECT_EQ(LinhaDigitavelExplodeInfo("336", TLinhaDigitavelInfo::TLDCodigoCarteira), "");
  EXPECT_THROW(LinhaDigitavelExplodeInfo("336", TLinhaDigitavelInfo::TLDValorDocumento), std::exception);
}

}  // namespace
}  // namespace quinvo::boleto
