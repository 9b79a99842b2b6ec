// The dispatcher: the choice of the pair, the order of titles, throttling,
// the failure entries and the log rules.
#include <gtest/gtest.h>

#include "boleto/core/boleto.h"
#include "boleto/ws/dispatcher.h"
#include "boleto/ws/tests/ws_fixture.h"
#include "platform/base/testing/built_locale.h"

#include <regex>

namespace quinvo::boleto {
namespace {

using testing::LerTexto;

// A builder that sends nothing: it records what the dispatcher asked.
struct Registro {
  // Holds builder and reader entries in one vector in call order, so a single comparison proves
  // both what was asked and how the two interleave.
  std::vector<std::string> eventos;
  // Called at the start of GerarRemessa when set. SetUp clears eventos but not this, so a test
  // that sets it must put it back to null itself.
  std::function<void()> marcar;
};
// The dispatcher creates the builder and the reader through the registered factories, so a test
// has no handle on them. This function static is the channel by which they report back, and it
// outlives each test.
Registro& Reg() {
  static Registro r;
  return r;
}

class TBoletoW_Conta : public TBoletoWSClass {
 public:
  TBoletoW_Conta(TBoletoWSDispatcher& ws, std::string nome, unsigned n, unsigned ms)
      : TBoletoWSClass(ws), nome_(std::move(nome)) {
    // The inherited throttling settings: the number of titles between pauses and the pause in
    // milliseconds. Par passes 0 for both unless a test asks for throttling.
    FQuantidadeMaximoEnvioIntervalo = n;
    FIntervaloEnvio = ms;
  }
  std::string ClassName() const override { return nome_; }
  // FTitulo is null when the dispatcher asks for a list query, and the text "lista" then stands in
  // the event and in the request. For a title it is the document number: D1 gives the event
  // "nome:remessa:D1" and the request "req-D1".
  std::string GerarRemessa() override {
    if (Reg().marcar) Reg().marcar();
    Reg().eventos.push_back(nome_ + ":remessa:" + (FTitulo ? FTitulo->NumeroDocumento : std::string("lista")));
    return "req-" + (FTitulo ? FTitulo->NumeroDocumento : std::string("lista"));
  }
  bool Enviar() override {
    // The spaces around the text are deliberate: the reader is expected to record plain "resp",
    // which proves that the dispatcher trims the answer between builder and reader.
    FRetornoWS = "  resp  ";
    return true;
  }

 private:
  std::string nome_;
};

class TRetornoEnvio_Conta : public TRetornoEnvioClass {
 public:
  using TRetornoEnvioClass::TRetornoEnvioClass;
  // Records the title's index with the answer and the request as the reader sees them, so
  // "retorno:0:resp:req-D1" shows in one text that index, trimmed answer and request belong
  // together.
  bool RetornoEnvio(int i) override {
    Reg().eventos.push_back("retorno:" + std::to_string(i) + ":" + FRetWS + ":" + FEnvWS);
    return true;
  }
};

// Registers the recording builder and reader for a bank. The builder's factory captures nome, n
// and ms by copy because the dispatcher calls it after this function has returned.
void Par(TFiscTipoCobranca banco, std::vector<std::string> versoes, const std::string& nome, unsigned n = 0,
         unsigned ms = 0) {
  RegistrarParBoletoWS({banco, std::move(versoes),
                        [=](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Conta>(d, nome, n, ms); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Conta>(b); }, ""});
}

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installs the bank table before each test. Several tests add their own row for cobBanestes
    // under different names, and the bank table test expects that bank to have no row, so a row
    // added by one test must not reach the next.
    InstalarBoletoWS();
    Reg().eventos.clear();
    // The running test's name makes the folder, so the log entries that one test looks for cannot
    // come from another.
    pasta_ = testing::OutputDir("boleto-ws") / "dispatcher" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Drops the log of an earlier run; the checks that a text is absent from the log would
    // otherwise read old entries.
    std::filesystem::remove_all(pasta_);
    boleto_.Configuracoes.Arquivos.LogNivel = 4;
    boleto_.Configuracoes.Arquivos.PathGravarRegistro = pasta_.string();
  }
  // Document numbers count from 1 while the reader's index counts from 0: title D1 comes back as
  // "retorno:0", D2 as "retorno:1".
  void Titulos(int n) {
    for (int i = 1; i <= n; ++i) boleto_.CriarTituloNaLista().NumeroDocumento = "D" + std::to_string(i);
  }
  TFiscBoleto boleto_;
  // Shared by all calls within a test, so what one send leaves in the dispatcher is there when the
  // next begins. Tests that send more than once rely on this to check that the pair and the answer
  // are replaced.
  TBoletoWSDispatcher ws_;
  std::filesystem::path pasta_;
};

TEST_F(DispatcherTest, ItauOnlyServesItsSecondGenerationAndSendsNothingOtherwise) {
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobItau);
  boleto_.Configuracoes.WebService.VersaoDF = "1.2";
  Titulos(1);
  try {
    ws_.Enviar(boleto_);
    // Reached when Enviar does not throw. A try block is used instead of EXPECT_THROW because the
    // exception's text is checked as well.
    FAIL();
  } catch (const EFiscBoletoWSException& e) {
    EXPECT_STREQ(e.what(), "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar.");
  }
  // No failure entries: the choice failed before anything was sent.
  EXPECT_EQ(LerTexto(ws_.ArqLOG()).find("Falha Envio"), std::string::npos);
}

TEST_F(DispatcherTest, ABankWithoutAPairFailsInTheBaseBuilderAfterLoggingTheFailure) {
  // The bank is left as the component starts out, and no pair serves it. The base builder is
  // therefore used, and its GerarRemessa raises the error expected below.
  Titulos(1);
  try {
    ws_.Enviar(boleto_);
    FAIL();
  } catch (const EFiscBoletoWSException& e) {
    EXPECT_STREQ(e.what(), "TBoletoWSClassMetodo Gerar Remessa nao Implementado ");
  }
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  const size_t falha = log.find("Falha Envio: TBoletoWS");
  ASSERT_NE(falha, std::string::npos) << log;
  // The search starts at the position of the first entry, so the message must come after the
  // failure header and not merely be somewhere in the log.
  EXPECT_NE(log.find("Mensagem Falha Envio: TBoletoWSClassMetodo Gerar Remessa", falha), std::string::npos);
  // The mask keeps the group's read bit alone: the log must not be readable by the group, whatever
  // the owner's permissions are.
  EXPECT_EQ(std::filesystem::status(pasta_ / "ArqBoletoWS.log").permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);
}

// A builder whose send, like the REST and SOAP senders, notes the bank's
// refusal on the dispatcher's reader.
class TBoletoW_Recusa : public TBoletoWSClass {
 public:
  using TBoletoWSClass::TBoletoWSClass;
  std::string GerarRemessa() override { return "req"; }
  bool Enviar() override {
    // RetornoBancoWS() is dereferenced without a check, so this builder has to be registered
    // together with a reader, as the test below does.
    FBoletoWS.RetornoBancoWS()->FCodRetorno = 400;
    FBoletoWS.RetornoBancoWS()->FMsg = "Recusado pelo banco";
    FRetornoWS = "{}";
    // The false result travels up as the dispatcher's own result, while the code and message noted
    // above are read through its RetornoBanco().
    return false;
  }
};

TEST_F(DispatcherTest, ALaterCallWithoutAPairKeepsNothingOfTheEarlierBanksAnswer) {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBanestes, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Recusa>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Conta>(b); }, ""});
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  Titulos(1);
  EXPECT_FALSE(ws_.Enviar(boleto_));
  EXPECT_EQ(ws_.RetornoBanco().CodRetorno, 400);

  // The second call uses the same dispatcher with a bank that has no pair. The code 400 and its
  // message from the first call are still at hand and must not leak into this one.
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobNenhum);
  // The first call may have logged the refusal text itself. Without a new log the check that
  // "Recusado pelo banco" is absent would say nothing about the second call.
  std::filesystem::remove_all(pasta_);
  EXPECT_THROW(ws_.Enviar(boleto_), EFiscBoletoWSException);
  // No reader for this call: the plain failure form, and nothing of the 400
  // for the component's error text.
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find("Mensagem Falha Envio: TBoletoWSClassMetodo Gerar Remessa"), std::string::npos) << log;
  EXPECT_EQ(log.find("Recusado pelo banco"), std::string::npos) << log;
  // The answer is back at 0 and an empty message, so a caller that looks at it after the exception
  // does not take the first bank's refusal for this call's.
  EXPECT_EQ(ws_.RetornoBanco().CodRetorno, 0);
  EXPECT_EQ(ws_.RetornoBanco().Msg, "");
}

TEST_F(DispatcherTest, TitlesGoInOrderWithTheTrimmedAnswerAndTheirRequest) {
  Par(TFiscTipoCobranca::cobBanestes, {}, "TBoletoW_Banrisul_Teste");
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  Titulos(2);
  EXPECT_TRUE(ws_.Enviar(boleto_));
  // The interleaving is the point: D1 is built, sent and read before D2 is built. Building both
  // requests first would give the same four entries in another order and fail.
  EXPECT_EQ(Reg().eventos, (std::vector<std::string>{"TBoletoW_Banrisul_Teste:remessa:D1", "retorno:0:resp:req-D1",
                                                     "TBoletoW_Banrisul_Teste:remessa:D2", "retorno:1:resp:req-D2"}));
}

TEST_F(DispatcherTest, ThrottlingPausesAfterTheThirdAndFifthTitlesOnly) {
  // Two titles per interval and a pause of 1000 ms. With zero-based indexes the pause falls at 2
  // and 4, the nonzero multiples of 2, which are the third and fifth titles; index 0 gets none.
  Par(TFiscTipoCobranca::cobBanestes, {}, "Lento", 2, 1000);
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  Titulos(5);
  // When each title's request is built, and the end of the call.
  std::vector<std::chrono::steady_clock::time_point> quando;
  Reg().marcar = [&] { quando.push_back(std::chrono::steady_clock::now()); };
  ws_.Enviar(boleto_);
  // Five titles give five build times. This sixth time closes the gap after the last title, where
  // a pause is expected too.
  quando.push_back(std::chrono::steady_clock::now());
  // The lambda refers to a local vector and Reg() outlives the test. The reset comes before the
  // ASSERT, which would leave the function on failure and keep a dangling reference.
  Reg().marcar = nullptr;
  ASSERT_EQ(quando.size(), 6u);
  // quando[i] - quando[i - 1] is the time spent on title i, counted from 1, up to the next build
  // or the end. For i = 3 it runs from the build of D3 to the build of D4.
  for (size_t i = 1; i < quando.size(); ++i) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(quando[i] - quando[i - 1]).count();
    if (i == 3 || i == 5)
      EXPECT_GE(ms, 1000) << "after title " << i;
    else
      EXPECT_LT(ms, 1000) << "after title " << i;
  }
}

TEST_F(DispatcherTest, AnEmptyListSendsOneListQueryOnlyForTheQueryOperation) {
  Par(TFiscTipoCobranca::cobBanestes, {}, "Lista");
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  boleto_.Configuracoes.WebService.Operacao = TOperacao::tpInclui;
  // With no titles and an operation other than the query there is nothing to send: the result is
  // false and neither builder nor reader is called.
  EXPECT_FALSE(ws_.Enviar(boleto_));
  EXPECT_TRUE(Reg().eventos.empty());
  boleto_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  EXPECT_TRUE(ws_.Enviar(boleto_));
  // The request text is not handed to the reader for a list query.
  EXPECT_EQ(Reg().eventos, (std::vector<std::string>{"Lista:remessa:lista", "retorno:0:resp:"}));
}

// Reached as the settings it derives from, the dispatcher sends (the
// settings alone refuse).
TEST_F(DispatcherTest, TheDispatcherReplacesTheSettingsSend) {
  Par(TFiscTipoCobranca::cobBanestes, {}, "Lista");
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobBanestes);
  boleto_.Configuracoes.WebService.Operacao = TOperacao::tpConsulta;
  // The call goes through a reference to the base type, so the test passes only if the
  // dispatcher's Enviar is reached by virtual dispatch.
  TFiscWebService& configuracao = ws_;
  EXPECT_TRUE(configuracao.Enviar(boleto_));
  EXPECT_EQ(Reg().eventos, (std::vector<std::string>{"Lista:remessa:lista", "retorno:0:resp:"}));
}

// The pair the installed table gives for the component's settings: the
// builder and reader the dispatcher holds at its first log entry. The call
// stops there, before anything goes out; "" when nothing was logged.
struct Parada {};
// The component needs a title, or a query operation, for the send to get as far as a log entry;
// otherwise the hook never runs and the result is empty.
std::string ParInstalado(TFiscBoleto& b, TBoletoWSDispatcher& ws) {
  std::string par;
  b.Configuracoes.Arquivos.OnGravarLog = [&](const std::string&, bool&) {
    // Keeps the first entry's pair. Should more entries be logged while Parada unwinds, the hook
    // returns here and does not throw again.
    if (!par.empty()) return;
    par = ws.Builder()->ClassName() + "/" + (ws.RetornoBancoWS() ? ws.RetornoBancoWS()->ClassName() : "-");
    // Parada does not derive from std::exception, so a handler for that type on the way up does
    // not take it and it reaches the catch below.
    throw Parada{};
  };
  try {
    ws.Enviar(b);
  } catch (const Parada&) {
  }
  // The hook refers to the local par and to ws, so it must be removed before this function returns
  // and the component is used again.
  b.Configuracoes.Arquivos.OnGravarLog = nullptr;
  return par;
}

TEST_F(DispatcherTest, TheBankTablePicksThePairByBankVersionAndIntegrator) {
  using C = TFiscTipoCobranca;
  using I = TFiscIntegradoraBoleto;
  boleto_.Configuracoes.WebService.TimeOut = 2000;
  Titulos(1);
  const struct {
    C banco;
    const char* versao;
    I integradora;
    // The expected pair in the form ParInstalado returns: the builder's class name, a slash, the
    // reader's class name.
    const char* par;
  } casos[] = {
      {C::cobSantander, "V1", I::tibNenhum, "TBoletoW_Santander_API/TRetornoEnvio_Santander_API"},
      {C::cobSantander, "1", I::tibNenhum, "TBoletoW_Santander_API/TRetornoEnvio_Santander_API"},
      {C::cobSantander, "1.2", I::tibNenhum, "TBoletoW_Santander/TRetornoEnvio_Santander"},
      {C::cobCaixaEconomica, "V3", I::tibNenhum, "TBoletoW_Caixa/TRetornoEnvio_Caixa"},
      {C::cobBradesco, "1.2", I::tibNenhum, "TBoletoW_Bradesco/TRetornoEnvio_Bradesco"},
      {C::cobItau, "v2", I::tibNenhum, "TBoletoW_Itau_API/TRetornoEnvio_Itau_API"},
      {C::cobItau, "2", I::tibNenhum, "TBoletoW_Itau_API/TRetornoEnvio_Itau_API"},
      // Digits only, lower case, a leading zero: the same version.
      {C::cobSicred, "2", I::tibNenhum, "TBoletoW_Sicredi_APIV2/TRetornoEnvio_Sicredi_APIV2"},
      {C::cobSicred, "v2", I::tibNenhum, "TBoletoW_Sicredi_APIV2/TRetornoEnvio_Sicredi_APIV2"},
      {C::cobSicred, "02", I::tibNenhum, "TBoletoW_Sicredi_APIV2/TRetornoEnvio_Sicredi_APIV2"},
      {C::cobSicred, "V1", I::tibNenhum, "TBoletoW_Sicredi_APIV2/TRetornoEnvio_Sicredi_APIV2"},
      {C::cobSicred, "1.2", I::tibNenhum, "TBoletoW_Sicredi_APIECOMM/TRetornoEnvio_Sicredi_APIECOMM"},
      {C::cobSicred, "V3", I::tibNenhum, "TBoletoW_Sicredi_APIECOMM/TRetornoEnvio_Sicredi_APIECOMM"},
      {C::cobBancoob, "v3", I::tibNenhum, "TBoletoW_Sicoob_V3/TRetornoEnvio_Sicoob_V3"},
      {C::cobBancoSicoob, "3", I::tibNenhum, "TBoletoW_Sicoob_V3/TRetornoEnvio_Sicoob_V3"},
      {C::cobBancoob, "V2", I::tibNenhum, "TBoletoW_Sicoob/TRetornoEnvio_Sicoob"},
      {C::cobBancoSicoob, "1.2", I::tibNenhum, "TBoletoW_Sicoob/TRetornoEnvio_Sicoob"},
      {C::cobBanrisul, "1.2", I::tibNenhum, "TBoletoW_Banrisul/TRetornoEnvio_Banrisul"},
      {C::cobBancoSafra, "1.2", I::tibNenhum, "TBoletoW_Safra/TRetornoEnvio_Safra"},
      {C::cobCrediSIS, "1.2", I::tibNenhum, "TBoletoW_Credisis/TRetornoEnvio_Credisis"},
      {C::cobBancoDoBrasilAPI, "1.2", I::tibNenhum, "TBoletoW_BancoBrasil_API/TRetornoEnvio_BancoBrasil_API"},
      {C::cobBancoDoBrasilWS, "1.2", I::tibNenhum, "TBoletoW_BancoBrasil/TRetornoEnvio_BancoBrasil"},
      {C::cobBancoCresol, "1.2", I::tibNenhum, "TBoletoW_Cresol/TRetornoEnvio_Cresol"},
      {C::cobBancoC6, "V2", I::tibNenhum, "TBoletoW_C6_V2/TRetornoEnvio_C6_V2"},
      {C::cobBancoC6, "2", I::tibNenhum, "TBoletoW_C6_V2/TRetornoEnvio_C6_V2"},
      {C::cobBancoC6, "1.2", I::tibNenhum, "TBoletoW_C6/TRetornoEnvio_C6"},
      {C::cobBancoInter, "1.2", I::tibNenhum, "TBoletoW_Inter_API/TRetornoEnvio_Inter_API"},
      {C::cobPenseBankAPI, "1.2", I::tibNenhum, "TBoletoW_PenseBank_API/TRetornoEnvio_PenseBank_API"},
      {C::cobBTGPactual, "1.2", I::tibNenhum, "TBoletoW_BTGPactual/TRetornoEnvio_BTGPactual"},
      {C::cobBancoCora, "1.2", I::tibNenhum, "TBoletoW_Cora/TRetornoEnvio_Cora"},
      {C::cobBancoAsaas, "1.2", I::tibNenhum, "TBoletoW_Asaas/TRetornoEnvio_Asaas"},
      {C::cobBancoSisprimeAPI, "1.2", I::tibNenhum, "TBoletoW_Sisprime_API/TRetornoEnvio_Sisprime_API"},
      // The integrator whatever the bank and the version.
      {C::cobBancoDoBrasilAPI, "1.2", I::tibKobana, "TBoletoW_Kobana/TRetornoEnvio_Kobana"},
      {C::cobSicred, "V2", I::tibKobana, "TBoletoW_Kobana/TRetornoEnvio_Kobana"},
      {C::cobBanestes, "1.2", I::tibKobana, "TBoletoW_Kobana/TRetornoEnvio_Kobana"},
      // A bank without a row: the bases.
      {C::cobBanestes, "V2", I::tibNenhum, "TBoletoWSClass/TRetornoEnvioClass"},
  };
  // All rows run on the same component and dispatcher, so each call must replace the pair of the
  // row before. The last row checks this too: right after the Kobana rows it must come back to the
  // base classes.
  for (const auto& c : casos) {
    boleto_.Banco().SetTipoCobranca(c.banco);
    boleto_.Configuracoes.WebService.VersaoDF = c.versao;
    // Set for every row, since a Kobana value left over from one row would override the bank and
    // version of the next.
    boleto_.Cedente.IntegradoraBoleto = c.integradora;
    EXPECT_EQ(ParInstalado(boleto_, ws_), c.par) << static_cast<int>(c.banco) << " " << c.versao;
  }
}

// A row of a bank the table serves would never be reached: it is refused.
TEST_F(DispatcherTest, ARowForABankTheTableServesIsRefused) {
  for (TFiscTipoCobranca banco : {TFiscTipoCobranca::cobSicred, TFiscTipoCobranca::cobNenhum}) {
    // Registration itself throws, before any send. An empty version list does not help the row in:
    // the bank alone decides the refusal.
    EXPECT_THROW(Par(banco, {}, "Outro"), std::logic_error);
  }
  boleto_.Banco().SetTipoCobranca(TFiscTipoCobranca::cobSicred);
  boleto_.Configuracoes.WebService.VersaoDF = "2";
  Titulos(1);
  // The refused rows leave the installed table as it was, and version "2" still picks its Sicredi
  // pair.
  EXPECT_EQ(ParInstalado(boleto_, ws_), "TBoletoW_Sicredi_APIV2/TRetornoEnvio_Sicredi_APIV2");
}

TEST_F(DispatcherTest, TheLevelDropsEntriesUnlessTheHookTakesThem) {
  boleto_.Configuracoes.Arquivos.LogNivel = 1;
  TBoletoWSDispatcher ws;
  Titulos(1);
  std::vector<std::string> vistas;
  boleto_.Configuracoes.Arquivos.OnGravarLog = [&](const std::string& l, bool& tratado) {
    vistas.push_back(l);
    // Setting tratado is what brings a "Body:" entry into the file although the level is 1.
    // Entries left unmarked follow the level.
    tratado = l.starts_with("Body:");
  };
  EXPECT_THROW(ws.Enviar(boleto_), EFiscBoletoWSException);
  const std::string log = LerTexto(pasta_ / "ArqBoletoWS.log");
  EXPECT_NE(log.find("Falha Envio: TBoletoWS"), std::string::npos);
  EXPECT_EQ(log.find("Cookies:"), std::string::npos);  // paranoid level, dropped
  EXPECT_NE(log.find("Body:"), std::string::npos);     // paranoid, taken by the hook
  // The hook also sees the entries that the level drops, so it receives more than the file holds.
  EXPECT_GE(vistas.size(), 6u);
}

TEST_F(DispatcherTest, TheLogFolderMustExistAsItIsSetBeforeItsTrimmedNameIsUsed) {
  std::filesystem::create_directories(pasta_);
  boleto_.Configuracoes.Arquivos.LogNivel = 0;
  Titulos(1);
  const struct {
    std::string pasta, arquivo;
  } casos[] = {{pasta_.string(), (pasta_ / "ArqBoletoWS.log").string()},
               {pasta_.string() + " ", "ArqBoletoWS.log"}};  // no folder of that name
  // Each send fails for want of a pair, but the log's name has been settled by then and can be
  // read from ArqLOG(). With the trailing space the folder is not found, and the name comes out
  // without any folder.
  for (const auto& c : casos) {
    boleto_.Configuracoes.Arquivos.PathGravarRegistro = c.pasta;
    EXPECT_THROW(ws_.Enviar(boleto_), EFiscBoletoWSException);
    EXPECT_EQ(ws_.ArqLOG(), c.arquivo) << "[" << c.pasta << "]";
  }
}

TEST(LogFile, ALineTheCodePageCannotHoldIsWrittenWithQuestionMarks) {
  TFiscBoleto b;
  b.Configuracoes.Arquivos.LogNivel = 1;
  const auto arquivo = testing::OutputDir("boleto-ws") / "dispatcher" / "emoji.log";
  std::filesystem::remove(arquivo);
  // The emoji is four bytes but one character, so it becomes one question mark. The lone \xC3 at
  // the end opens a two-byte sequence that never finishes and becomes another. Neither may raise
  // an exception.
  EXPECT_NO_THROW(GravarLogBoletoWS(b, arquivo.string(), "ação \xF0\x9F\x98\x80 fim \xC3", TNivelLog::logSimples));
  const std::string linha = LerTexto(arquivo);
  // The accented letters are expected as the single bytes E7 and E3, not as UTF-8 pairs, and the
  // line ends in CR LF.
  EXPECT_NE(linha.find(" - a\xE7\xE3o ? fim ?\r\n"), std::string::npos) << linha;
}

// A log line starts with the date and time written with the session's own
// date and time separators.
TEST(LogFile, TheLinesDateAndTimeTakeTheSessionsSeparators) {
  test_locale::BuiltLocales locales;
  if (!locales.Build("sv_SE") || !locales.Build("fi_FI")) GTEST_SKIP() << "localedef cannot build the locales here";
  const struct {
    const char* locale;
    // A pattern for the start of the line: two-digit day, month and year fields, then the time
    // with milliseconds. In the Finnish row the time separator is a dot, also before the
    // milliseconds.
    const char* inicio;
  } casos[] = {
      {"C", R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d:\d\d\d)"},
      {"sv_SE.UTF-8", R"(\d\d-\d\d-\d\d \d\d:\d\d:\d\d:\d\d\d)"},
      {"fi_FI.UTF-8", R"(\d\d\.\d\d\.\d\d \d\d\.\d\d\.\d\d\.\d\d\d)"},
  };
  TFiscBoleto b;
  b.Configuracoes.Arquivos.LogNivel = 1;
  const auto arquivo = testing::OutputDir("boleto-ws") / "dispatcher" / "separadores.log";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.locale);
    test_locale::BuiltLocales::Use(c.locale);
    // regex_match must cover the whole text, so the file may hold just the one line written in
    // this round.
    std::filesystem::remove(arquivo);
    GravarLogBoletoWS(b, arquivo.string(), "linha", TNivelLog::logSimples);
    const std::string linha = LerTexto(arquivo);
    EXPECT_TRUE(std::regex_match(linha, std::regex(std::string(c.inicio) + R"( [+-]\d\d:\d\d - linha\r\n)"))) << linha;
  }
}

TEST(LogMask, CredentialsNeverReachTheLog) {
  const struct {
    // entrada is a line as it would be logged; nao is the part of it that must be gone afterwards.
    // The cases cover headers, form fields, address parameters, JSON members and XML elements.
    std::string entrada, nao;
  } casos[] = {
      {"Authorization: Bearer tk-S3GR3D0", "S3GR3D0"},
      {"x-itau-apikey: S3GR3D0\r\nAccept: */*", "S3GR3D0"},
      {"gw-dev-app-key: S3GR3D0", "S3GR3D0"},
      {"X-Brad-Signature: abcS3GR3D0", "S3GR3D0"},
      {"Cookie: sess=S3GR3D0", "S3GR3D0"},
      {"grant_type=client_credentials&client_secret=S3GR3D0&scope=x", "S3GR3D0"},
      {"grant_type=urn&assertion=eyS3GR3D0.x.y", "S3GR3D0"},
      {"URL: [GET] https://h/boletos?gw-dev-app-key=S3GR3D0&numeroConvenio=1", "S3GR3D0"},
      {R"({"access_token":"S3GR3D0","expires_in":3600})", "S3GR3D0"},
      {R"({"password": "S3GR3D0"})", "S3GR3D0"},
      {"<urn:Chave>      <token>tk-S3GR3D0</token>", "S3GR3D0"},
      {"<dto><ticket>TCK/S3GR3D0=</ticket></dto>", "S3GR3D0"},
      {"<ns2:TicketResponse><retCode>0</retCode><ticket>S3GR3D0</ticket>", "S3GR3D0"},
  };
  for (const auto& c : casos) EXPECT_EQ(MascararCredenciais(c.entrada).find(c.nao), std::string::npos) << c.entrada;
  // Text without a credential must come back unchanged. The value client_credentials resembles the
  // name client_secret, yet it is not masked.
  EXPECT_EQ(MascararCredenciais("scope=cobranca&grant_type=client_credentials"),
            "scope=cobranca&grant_type=client_credentials");
}

}  // namespace
}  // namespace quinvo::boleto
