// A date the title does not hold reaches each bank as zeros in the field's
// own form, never as 30/12/1899 (day 0 of the calendar).
#include <functional>

#include "boleto/ws/tests/api_fixture.h"

namespace quinvo::boleto {
namespace {

using nlohmann::json;
using testing::Dia;
using testing::kSegredo;

// Declared ahead because the two types need each other: a case's function takes the fixture, and
// the fixture's parameter is a case.
class ZeroDatesTest;

// One bank's send with a date left unset: what the title and the settings
// hold, the bank's answers, and the elements that carry the unset date
// ("/a/b" a member of the JSON body, else an element of the XML body).
struct Caso {
  const char* nome;
  TFiscTipoCobranca banco;
  // Called after the common title is filled, so it may override any of it; it also has to script
  // the bank's answers, since the send follows at once.
  std::function<void(ZeroDatesTest&, TFiscTitulo&)> preparar;
  // Element and exact text expected. With a leading slash the name is a JSON pointer:
  // "/0/dtDocumento" is the member dtDocumento of the first entry of an array body.
  std::vector<std::pair<std::string, std::string>> campos;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// place of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The functions in the case table are not members of the fixture, so what they need from the base
// fixture is offered here through public methods.
class ZeroDatesTest : public testing::BankApiTest, public ::testing::WithParamInterface<Caso> {
 public:
  static void SetUpTestSuite() { Abrir("zero-dates"); }
  static void TearDownTestSuite() { Fechar(); }
  void Servico(const char* nome, const std::string& path = "") {
    // Replaces the address under the service's name with the double's, so the bank's requests stay
    // on this machine.
    b_.Configuracoes.WebService.EnderecosAPI[nome] = double_->Url(path);
  }
  void Responder(json rotas) { Rotas(std::move(rotas)); }
  TFiscBoleto& Boleto() { return b_; }
  std::string& TokenRota() { return tokenRota_; }
};

const std::string kSicredi = "/sicredi-cobranca-ws-ecomm-api/ecomm/v1/boleto";

// A Sicredi e-commerce beneficiary whose key request and command the bank
// accepts, sending `comando` for the title.
void SicrediEcommerceComando(ZeroDatesTest& f, TFiscTitulo& t, TFiscTipoOcorrencia comando) {
  f.Servico("sicredi.ecomm");
  // Set before the answers are scripted below, because the same text is then the route that
  // answers the key request.
  f.TokenRota() = "POST " + kSicredi + "/autenticacao";
  auto& c = f.Boleto().Cedente;
  c.Agencia = "0100";
  c.AgenciaDigito = "02";
  c.CodigoCedente = "12345";
  c.CedenteWS.ClientID = std::string("acesso-") + kSegredo;
  f.Boleto().Configuracoes.WebService.VersaoDF = "1.2";
  // An alteration sends a command for the title instead of registering it, which is why the second
  // route scripted is comandoInstrucao; the occurrence type says which command.
  f.Boleto().Configuracoes.WebService.Operacao = TOperacao::tpAltera;
  t.OcorrenciaOriginal.Tipo = comando;
  f.Responder({{f.TokenRota(), {{"status", 200}, {"body", {{"chaveTransacao", std::string("ck-") + kSegredo}}}}},
               {"POST " + kSicredi + "/comandoInstrucao", {{"status", 200}, {"body", json::object()}}}});
}

// Each entry becomes one test with its first member as the suffix, so names must be unique and
// made of letters and digits. DataDocumento and DataDesconto are already 0 in the common title; a
// case that needs another date unset clears it itself.
const Caso kCasos[] = {
    {"BancoDoBrasilSoap", TFiscTipoCobranca::cobBancoDoBrasilWS,
     [](ZeroDatesTest& f, TFiscTitulo& t) {
       f.Servico("bb.soap", "/");
       f.Servico("bb.soap.oauth");
       f.TokenRota() = "POST /oauth/token";
       auto& c = f.Boleto().Cedente;
       c.Convenio = "3128557";
       c.CedenteWS.ClientID = "bb";
       c.CedenteWS.ClientSecret = std::string("s-") + kSegredo;
       c.CedenteWS.Scope = "cobranca.registro-boletos";
       t.Carteira = "17";
       // A discount amount without its date.
       t.ValorDesconto = 50000;
       f.Responder({{"POST /registrarBoleto",
                     {{"status", 200},
                      {"body", R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/">)"
                               R"(<SOAP-ENV:Body/></SOAP-ENV:Envelope>)"},
                      {"type", "text/xml"}}}});
     },
     {{"sch:dataEmissaoTitulo", "00.00.0000"}, {"sch:dataDescontoTitulo", "00.00.0000"}}},
    {"Cresol", TFiscTipoCobranca::cobBancoCresol,
     [](ZeroDatesTest& f, TFiscTitulo& t) {
       f.Servico("cresol.api", "/");
       f.Servico("cresol.auth");
       f.TokenRota() = "POST /auth/realms/cresol/protocol/openid-connect/token";
       auto& c = f.Boleto().Cedente.CedenteWS;
       c.ClientID = "usuario";
       c.ClientSecret = std::string("senha-") + kSegredo;
       f.Boleto().Configuracoes.WebService.ClientSecretCresol = std::string("app-") + kSegredo;
       t.EspecieDoc = "DM";
       t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
       // The answer is an array, as is the request body, hence the index 0 that starts the pointer
       // below.
       f.Responder({{"POST /titulos/", {{"status", 200}, {"body", json::array({{{"id", 1}}})}}}});
     },
     {{"/0/dtDocumento", "0000-00-00"}}},
    {"SicrediEcommerce", TFiscTipoCobranca::cobSicred,
     [](ZeroDatesTest& f, TFiscTitulo& t) {
       // The command that ends the discount, for a title without its date.
       SicrediEcommerceComando(f, t, TFiscTipoOcorrencia::toRemessaNaoConcederDesconto);
       t.ValorDesconto = 1000;
     },
     {{"/data1", "00.00.0000"}}},
    {"SicrediEcommerceDueDate", TFiscTipoCobranca::cobSicred,
     [](ZeroDatesTest& f, TFiscTitulo& t) {
       // The command that changes the due date, for a title without one.
       SicrediEcommerceComando(f, t, TFiscTipoOcorrencia::toRemessaAlterarVencimento);
       // Undoes the due date the test body filled in. The zeros expected here are joined by
       // slashes, while the discount command above uses dots for the same member, so the form
       // depends on the command.
       t.Vencimento = 0;
     },
     {{"/data1", "00/00/0000"}}},
    {"PenseBank", TFiscTipoCobranca::cobPenseBankAPI,
     [](ZeroDatesTest& f, TFiscTitulo& t) {
       f.Servico("pensebank.api");
       auto& c = f.Boleto().Cedente;
       c.SetAgencia("0452");
       c.SetConta("00123873");
       c.Convenio = "3128557";
       c.CedenteWS.ClientID = std::string("pb-") + kSegredo;
       t.SetCarteira("17");
       f.Responder({{"POST /Boleto", {{"status", 201}, {"body", {{"message", {{"idboleto", 4567}}}}}}}});
     },
     {{"/dataEmissao", "00/00/0000"}}},
    {"Sisprime", TFiscTipoCobranca::cobBancoSisprimeAPI,
     [](ZeroDatesTest& f, TFiscTitulo&) {
       // The common title is enough for this bank, so only the address, the credential and the
       // answer are set.
       f.Servico("sisprime.api");
       f.Boleto().Cedente.CedenteWS.ClientSecret = std::string("hash-") + kSegredo;
       f.Responder({{"POST /webservice/enviar-boleto", {{"status", 200}, {"body", {{"status_retorno", "0"}}}}}});
     },
     {{"/titulo/data_emissao", "0000-00-00"}}},
};

TEST_P(ZeroDatesTest, ADateTheTitleDoesNotHoldGoesAsZeros) {
  const Caso& c = GetParam();
  Preparar(c.banco, {});
  TFiscTitulo& t = b_.CriarTituloNaLista();
  t.NumeroDocumento = "D1";
  t.NossoNumero = "15";
  t.Vencimento = Dia(2026, 2, 10);
  t.ValorDocumento = 1500000;
  PagadorPadrao(t);
  // These two checks guard the premise: if a new title started with a real date, the cases that
  // rely on an unset one would prove nothing.
  ASSERT_EQ(t.DataDocumento, 0);
  ASSERT_EQ(t.DataDesconto, 0);
  // Runs last, so what the case sets wins over the common values above.
  c.preparar(*this, t);
  EXPECT_TRUE(ws_.Enviar(b_)) << Log();
  const std::string corpo = Pedido()["body"];
  for (const auto& [campo, esperado] : c.campos) {
    // at() throws when the pointer finds nothing, so a date left out of the JSON body fails the
    // test as well: the zeros must really be sent.
    const std::string enviado = campo.starts_with("/") ? json::parse(corpo).at(json::json_pointer(campo)).get<std::string>()
                                                       : testing::Tag(corpo, campo);
    EXPECT_EQ(enviado, esperado) << campo;
  }
  // Searches the whole body, so it also catches day 0 written in a field the case does not list.
  EXPECT_EQ(corpo.find("1899"), std::string::npos) << corpo;
}

INSTANTIATE_TEST_SUITE_P(Bancos, ZeroDatesTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace quinvo::boleto
