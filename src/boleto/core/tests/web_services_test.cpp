/*
 * Covers the web service side of the slip component: the model of a bank's answer, the texts of
 * its option codes, the bar pattern decoder, the log settings and the dispatcher. Enviar on the
 * component checks the title list and the beneficiary, then hands over to the installed
 * dispatcher, whose answers end up on the titles and in LastBankAnswer. Test dispatchers stand in
 * for a bank, so the tests can choose each answer or failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "boleto/core/boleto.h"
#include "boleto/core/conversao.h"
#include "boleto/testing/boleto_ws_fake.h"
#include "boleto/testing/message.h"

namespace quinvo::boleto {
namespace {

std::string Message(const std::function<void()>& f) { return testing::MessageOf<EFiscBoleto>(f); }

TEST(WebReturnModel, CopyRules) {
  TFiscBoletoHeader h;
  h.SetAgencia("3069");
  // Setting an empty text is ignored, so a value once read survives a later answer that lacks it.
  h.SetAgencia("");
  EXPECT_EQ(h.Agencia(), "3069");
  TFiscBoletoHeader empty;
  h.Assign(empty);
  EXPECT_EQ(h.Agencia(), "3069");  // an empty source does not clear it

  TFiscBoletoRetornoWS source, target;
  source.JSON = "{\"ok\":true}";
  source.JSONEnvio = "{\"pedido\":1}";
  source.HTTPResultCode = 201;
  source.CriarRejeicaoLista().Campo = "a";
  // The call returns a reference to the new entry, so the whole entry is filled at once; "a" above
  // belongs to a separate, earlier entry.
  source.CriarRejeicaoLista() = {"b", "m", "v", "c", "1", "o"};
  target.CriarRejeicaoLista().Campo = "antiga";
  // These three fields are given values on the target first, because Assign leaves them alone: the
  // fee stays 2.5 although the source holds 9.
  target.DadosRet.TituloRet.ValorTarifa = 2.5;
  target.DadosRet.TituloRet.CodigoOcorrenciaCartorio = "X";
  target.DadosRet.TituloRet.ResponsavelPelaEmissao = TFiscResponEmissao::tbBancoEmite;
  source.DadosRet.TituloRet.ValorTarifa = 9;
  source.DadosRet.TituloRet.CodigoOcorrenciaCartorio = "Y";
  source.DadosRet.TituloRet.NossoNumero = "123";
  source.DadosRet.TituloRet.Mensagem = {"L1", "L2"};
  target.Assign(source);

  EXPECT_EQ(target.HTTPResultCode, 201);
  EXPECT_EQ(target.JSONEnvio, "");  // the request is not copied
  // Rejections are appended, not replaced: one old entry plus two from the source. The old one
  // keeps index 0 and the source's second lands at index 2.
  ASSERT_EQ(target.ListaRejeicao().Count(), 3);
  EXPECT_EQ(target.ListaRejeicao().Objects(0).Campo, "antiga");
  EXPECT_EQ(target.ListaRejeicao().Objects(2).Ocorrencia, "o");
  const TFiscBoletoTituloRet& t = target.DadosRet.TituloRet;
  EXPECT_EQ(t.NossoNumero, "123");
  EXPECT_EQ(t.Mensagem, (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(t.ValorTarifa, 2.5);
  EXPECT_EQ(t.CodigoOcorrenciaCartorio, "X");
  EXPECT_EQ(t.ResponsavelPelaEmissao, TFiscResponEmissao::tbBancoEmite);
  // Valid indexes are 0 to 2; both the count itself and a negative index throw.
  EXPECT_THROW(target.ListaRejeicao().Objects(3), std::out_of_range);
  EXPECT_THROW(target.ListaRejeicao().Objects(-1), std::out_of_range);
}

TEST(WebOptionCodes, TextsBothWays) {
  using namespace conversao;
  bool ok = false;
  // Matching ignores case, but the rest of the text must be exact.
  EXPECT_EQ(StrToOperacao(ok, "inclui_boleto"), TOperacao::tpInclui);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToOperacao(ok, " ALTERA_BOLETO"), TOperacao::tpInclui);  // no trimming: row 1, not ok
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToOperacao(ok, "GERA_TICKET"), TOperacao::tpTicket);
  EXPECT_EQ(StrToCodigoNegativacao(ok, "DEVOLVER"), TFiscCodigoNegativacao::cnNaoProtestar);
  // An unknown text still returns a usable member, so callers have to look at ok to tell it from a
  // real match.
  EXPECT_EQ(StrToCodigoJuros(ok, "x"), TFiscCodigoJuros::cjValorDia);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTipoPagamento(ok, "SOMENTE_VALOR_MINIMO"), TTipo_Pagamento::tpSomente_Valor_Minimo);
  EXPECT_EQ(StrToAceiteTitulo(ok, "n"), TFiscAceiteTitulo::atNao);
  // Every member has its text, and it reads back as the member.
  for (int i = 0; i <= static_cast<int>(TOperacao::tpTicket); ++i) {
    const auto op = static_cast<TOperacao>(i);
    EXPECT_EQ(StrToOperacao(ok, OperacaoToStr(op)), op);
    EXPECT_TRUE(ok);
  }
  for (int i = 0; i <= static_cast<int>(TFiscCodigoJuros::cjTaxaDiaria); ++i) {
    const auto j = static_cast<TFiscCodigoJuros>(i);
    EXPECT_EQ(StrToCodigoJuros(ok, CodigoJurosToStr(j)), j);
  }
  EXPECT_EQ(MetodoHTTPToStr(TMetodoHTTP::htPATCH), "PATCH");
  EXPECT_EQ(TipoAmbienteWSToStr(TTipoAmbienteWS::tawsHomologacao), "Homologação");
  EXPECT_EQ(TipoPagamentoToStr(TTipo_Pagamento::tpNao_Aceita_Valor_Divergente), "NAO_ACEITA_VALOR_DIVERGENTE");
}

TEST(WebOptionCodes, BarPatternDecoder) {
  using conversao::DecodificarBarrasITF25;
  // Five characters carry two digits, so ten give four: "nnWWn" reads as 00 and "NnwwN" as 01.
  EXPECT_EQ(DecodificarBarrasITF25("<nnWWnNnwwN>"), "0001");
  // Characters after the closing mark are ignored.
  EXPECT_EQ(DecodificarBarrasITF25("<nnWWnNnwwN>n"), "0001");
  EXPECT_EQ(DecodificarBarrasITF25("wnNNwnWnWn"), "1099");
  // Three characters do not fill a block of five; the result is empty text, not an error.
  EXPECT_EQ(DecodificarBarrasITF25("<nnW>"), "");
  // A general error, not a slip error.
  try {
    // The first block is valid and the second, "nnnnn", is not. The position in the message counts
    // blocks from one, hence 2 and not 6.
    DecodificarBarrasITF25("nnWWnnnnnn");
    ADD_FAILURE() << "no error";
  } catch (const EFiscBoleto&) {
    ADD_FAILURE() << "a slip error";
  } catch (const quinvo::Exception& e) {
    EXPECT_STREQ(e.what(), "Bloco inválido encontrado: \"nnnnn\" na posição 2");
  }
}

TEST(WebService, SettingsAloneDoNotSend) {
  TFiscBoleto boleto;
  // Called on the settings object itself, the send is refused; the working route is Enviar on the
  // component.
  EXPECT_EQ(Message([&] { boleto.Configuracoes.WebService.Enviar(boleto); }),
            "Método Enviar não implementado no FiscBoleto!");
}

TEST(WebService, LogSettingsCopyWithoutTheHook) {
  TFiscBoleto boleto;
  TFiscArquivos& a = boleto.Configuracoes.Arquivos;
  a.LogNivel = 3;
  a.PathGravarRegistro = "/tmp/logs";
  a.NomeArquivoLog = "boletos.log";
  int chamadas = 0;
  // The hook captures the local counter by reference, so it may only be called while this test is
  // running.
  a.OnGravarLog = [&](const std::string&, bool&) { ++chamadas; };
  TFiscArquivos copia(a);
  TFiscArquivos atribuida;
  atribuida = a;
  // The same expectations run over a copy-constructed and an assigned object, so the two ways of
  // copying cannot drift apart.
  for (const TFiscArquivos* c : {&copia, &atribuida}) {
    EXPECT_EQ(c->LogNivel, 3);
    EXPECT_EQ(c->PathGravarRegistro, "/tmp/logs");
    EXPECT_EQ(c->NomeArquivoLog, "boletos.log");
    EXPECT_FALSE(c->OnGravarLog);
  }
  // Assigning over an object keeps its own hook.
  bool tratado = false;
  // The source has no hook, so this shows that assignment does not clear the one already in place.
  a = copia;
  ASSERT_TRUE(a.OnGravarLog);
  a.OnGravarLog("linha", tratado);
  EXPECT_EQ(chamadas, 1);
}

TEST(WebService, DispatcherInterface) {
  TFiscBoleto boleto;
  EXPECT_EQ(Message([&] { boleto.Enviar(); }), "Lista de Boletos está vazia");
  // A query may go out with no titles, so the empty list no longer stops the call and the
  // beneficiary check is reached.
  boleto.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The beneficiary is checked before anything is sent.
  EXPECT_EQ(Message([&] { boleto.Enviar(); }), "Nome do cedente não informado");
  boleto.Cedente.Nome = "Loja";
  boleto.Cedente.Agencia = "1234";
  boleto.Cedente.AgenciaDigito = "5";
  boleto.Cedente.Conta = "12345";
  boleto.Cedente.ContaDigito = "6";
  // With the beneficiary complete and no dispatcher installed yet, the bank's own refusal is what
  // remains.
  EXPECT_NE(Message([&] { boleto.Enviar(); }).find("não suportado nesta versão"), std::string::npos);
  boleto.Configuracoes.WebService.Operacao = TOperacao::tpInclui;

  auto fake = std::make_unique<testing::TBoletoWSFake>();
  // Ownership moves to the component below, so this plain pointer is kept to steer the fake. It is
  // valid only while the component holds that dispatcher.
  testing::TBoletoWSFake* ws = fake.get();
  boleto.DefinirBoletoWS(std::move(fake));
  boleto.CriarTituloNaLista().NumeroDocumento = "1";
  boleto.CriarTituloNaLista().NumeroDocumento = "2";
  ws->Responder = [](const TFiscTitulo* t, TFiscBoletoRetornoWS& r) {
    r.DadosRet.TituloRet.NossoNumero = "NN" + t->NumeroDocumento;
    r.HTTPResultCode = 200;
    return true;
  };
  EXPECT_TRUE(boleto.Enviar());
  // Titles are sent one by one in list order, and each keeps its own answer, which is why the
  // second holds NN2.
  EXPECT_EQ(ws->Enviados, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(boleto.ListadeBoletos()[1]->RetornoWeb().DadosRet.TituloRet.NossoNumero, "NN2");

  ws->Responder = [](const TFiscTitulo*, TFiscBoletoRetornoWS& r) {
    r.HTTPResultCode = 400;
    r.MsgRetorno = "Campo inválido";
    return false;
  };
  // A refused send is the dispatcher's false result, the bank's answer kept
  // with the title and with the component.
  EXPECT_FALSE(boleto.Enviar());
  EXPECT_EQ(boleto.ListadeBoletos()[1]->RetornoWeb().MsgRetorno, "Campo inválido");
  // The HTTP status and return message of the answer become the code and text of the component's
  // last answer.
  EXPECT_EQ(boleto.LastBankAnswer().CodRetorno, 400);
  EXPECT_EQ(boleto.LastBankAnswer().Msg, "Campo inválido");

  // The operation is still tpInclui here, and an inclusion needs titles, so emptying the list
  // brings the first refusal back.
  boleto.ListadeBoletos().clear();
  EXPECT_EQ(Message([&] { boleto.Enviar(); }), "Lista de Boletos está vazia");
  boleto.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  ws->Responder = [](const TFiscTitulo*, TFiscBoletoRetornoWS&) { return true; };
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_TRUE(boleto.Enviar());
  EXPECT_EQ(boleto.ListaConsultaRetornoWeb.Count(), 1);  // each send starts an empty list
  std::string token;
  TFiscData validade = 0;
  EXPECT_TRUE(boleto.GerarTokenAutenticacao(token, validade));
  EXPECT_EQ(token, "token-de-teste");
}

// A dispatcher that fails the way a bank API does: its reader may have
// taken the bank's code and message before the failure.
class TBoletoWSQueFalha : public TBoletoWS {
 public:
  TFiscRetornoBanco Leitor;
  bool Enviar(TFiscBoleto&) override {
    // The answer is stored before the throw, so the caller can still find it once the exception
    // arrives.
    fRetornoBanco = Leitor;
    throw std::runtime_error("HTTP sem resposta");
  }
  bool NovoTokenAutenticacao(TFiscBoleto&, std::string&, TFiscData&) override { return false; }
};

TEST(WebService, DispatcherFailureIsRewrapped) {
  // A message that is empty or only blanks, with code 0, gives way to the exception's own text.
  // Otherwise code and message are printed on separate lines, and a message is enough even when
  // the code is 0.
  struct Case {
    TFiscRetornoBanco leitor;
    const char* mensagem;
  } cases[] = {
      {{0, ""}, "Erro: HTTP sem resposta"},
      {{0, "  "}, "Erro: HTTP sem resposta"},
      {{401, "Token expirado"}, "Erro: 401\r\nToken expirado\r\n"},
      {{0, "Convênio inválido"}, "Erro: 0\r\nConvênio inválido\r\n"},
  };
  for (const Case& c : cases) {
    TFiscBoleto boleto;
    // The beneficiary and one title are needed to get past the checks that run before the
    // dispatcher is called.
    boleto.Cedente.Nome = "Loja";
    boleto.Cedente.Agencia = "1234";
    boleto.Cedente.AgenciaDigito = "5";
    boleto.Cedente.Conta = "12345";
    boleto.Cedente.ContaDigito = "6";
    auto ws = std::make_unique<TBoletoWSQueFalha>();
    ws->Leitor = c.leitor;
    boleto.DefinirBoletoWS(std::move(ws));
    boleto.CriarTituloNaLista().NumeroDocumento = "1";
    // The dispatcher throws a runtime_error, but the caller must receive an EFiscBoleto carrying
    // the rewritten text.
    EXPECT_EQ(Message([&] { boleto.Enviar(); }), c.mensagem) << c.leitor.Msg;
  }
}

}  // namespace
}  // namespace quinvo::boleto
