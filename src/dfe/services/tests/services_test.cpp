/*
 * Exercises the fiscal services end to end without the real Integrador or the public web services.
 * The Integrador and VFP-e tests exchange files through per-test folders, where a FakeIntegrador
 * thread or a replaced wait hook plays the other side, and the program clock is frozen where file
 * names carry a time. The CEP and SUFRAMA tests share one loopback server, which answers from
 * files written beforehand and logs each request, so a test can check both the parsed result and
 * what was sent. Provider addresses are process-wide settings, so they must point to that server
 * before a lookup runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "dfe/services/cep.h"
#include "dfe/services/integrador.h"
#include "dfe/services/testing/fake_integrador.h"
#include "dfe/services/suframa.h"
#include "dfe/services/vfpe.h"
#include "platform/base/clock.h"
#include "platform/os/paths.h"
#include "platform/net/testing/mock_server.h"
#include "platform/base/testing/test_output.h"

namespace fs = std::filesystem;
using namespace quinvo::dfe;
using quinvo::net::testing::MockOptions;
using quinvo::net::testing::MockServer;

using quinvo::dfe::testing::FakeIntegrador;

namespace {

// The process id keeps test programs running at the same time apart. The folder is wiped first, so
// files left by an earlier run under the same id cannot satisfy an existence check.
fs::path TestDir(const std::string& name) {
  fs::path d = quinvo::test_output::Folder() / ("dfe_services-" + std::to_string(getpid())) / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Makes the missing parent folders and replaces an existing file. Binary mode keeps the bytes
// exactly as given, which matters for the CRLF and encoding checks.
void Write(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// Turns the outcome of a call into a text that can be compared with the expected message. Only
// exceptions derived from std::exception are caught; others leave the helper and fail the test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  // A fixed text instead of an empty one, so that a call that wrongly succeeds shows up clearly in
  // the failed comparison.
  return "(no error)";
}

// ---- Integrador ----

// A client on the folders in/ and out/ of dir (in/ made), logging to
// dir/integrador.log, method "m", exchange number `sessao`.
void Preparar(TFiscIntegrador& integ, const fs::path& dir, int sessao) {
  integ.SetPastaInput((dir / "in").string());
  integ.SetPastaOutput((dir / "out").string());
  fs::create_directories(dir / "in");
  integ.ArqLOG = (dir / "integrador.log").string();
  integ.NomeMetodo = "m";
  // The number is captured by value because the callback is kept in the component and runs after
  // this function has returned.
  integ.OnGetNumeroSessao = [sessao](int& n) { n = sessao; };
}

// Returns the raw bytes of the log, without conversion, so accented letters must be searched for
// in the log's own code page. A log that cannot be opened gives an empty text.
std::string Log(const fs::path& dir) {
  std::ifstream f(dir / "integrador.log", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Follows one whole exchange: the command is written to in/, the fake takes it and answers in
// out/, and Enviar picks the answer that carries its own session number. The backups, the log and
// the command text are then checked against the frozen time and session 4242.
TEST(Integrador, CommandExchangeByFiles) {
  fs::path dir = TestDir("integrador");
  TFiscIntegrador integ;
  integ.SetPastaInput((dir / "in").string());
  integ.SetPastaOutput((dir / "out").string());
  // The setters complete the folder with a trailing separator, and a folder set on the component
  // is the one its command object uses.
  EXPECT_EQ(integ.ComandoIntegrador().PastaInput(), (dir / "in").string() + "/");
  EXPECT_EQ(integ.PastaOutput(), (dir / "out").string() + "/");
  EXPECT_EQ(integ.Timeout(), 30);
  fs::create_directories(dir / "in");
  integ.ArqLOG = (dir / "integrador.log").string();
  integ.SetNomeMetodo("NfeStatusServico2Soap12", true);
  // With true as second argument the method name gets an "H" in front; the backup names below show
  // that the prefixed name is the one used.
  EXPECT_EQ(integ.NomeMetodo, "HNfeStatusServico2Soap12");
  integ.NomeComponente = "NF-e";
  integ.Parametros.SetValue("dados", "<a>&</a>");
  // A fixed session number makes the file names and the answer's identifier predictable.
  integ.OnGetNumeroSessao = [](int& n) { n = 4242; };

  // Names, backups and the log read the program's clock.
  quinvo::ScopedClock relogio(quinvo::EncodeDateTime(2026, 5, 4, 10, 20, 30));
  // The day is joined to the backup folder as it is set.
  integ.SetPastaBackup((dir / "bkp-").string());
  // The fake starts looking as soon as it is built and gives up after 300 turns of 20 ms, about
  // six seconds, so it is created just before the send. It serves one command and then its thread
  // ends.
  FakeIntegrador fake(dir / "in", dir / "out", "a|b|c");
  std::string r = integ.Enviar(true);
  // The command's backup has the method name in lower case, while the answer's backup below keeps
  // its case and adds "-resposta" before the session.
  EXPECT_TRUE(fs::exists(dir / "bkp-20260504" / "hnfestatusservico2soap12-20260504102030-4242.xml"));
  EXPECT_TRUE(fs::exists(dir / "bkp-20260504" / "HNfeStatusServico2Soap12-20260504102030-resposta-4242.xml"));
  // The configured text ends without a separator, so "bkp-" is only a prefix: the day is appended
  // to it directly and no folder of that bare name may appear.
  EXPECT_FALSE(fs::exists(dir / "bkp-"));
  {
    std::ifstream log(dir / "integrador.log");
    std::string primeira;
    std::getline(log, primeira);
    // Log lines start with a two-digit year and milliseconds, the latter zero because the clock is
    // frozen at a whole second.
    EXPECT_EQ(primeira.rfind("04/05/26 10:20:30:000 - ", 0), 0u) << primeira;
    // written as ".tmp", then renamed to ".xml"
    std::ifstream again(dir / "integrador.log");
    // A second stream is used because the first has already consumed the opening line.
    std::string all((std::istreambuf_iterator<char>(again)), {});
    const std::string base = (dir / "in").string() + "/hnfestatusservico2soap12-20260504102030-4242";
    const auto criando = all.find("Criando arquivo: " + base + ".tmp");
    const auto renomeando = all.find("Renomeando arquivo: " + base + ".tmp para: " + base + ".xml");
    ASSERT_NE(criando, std::string::npos) << all;
    ASSERT_NE(renomeando, std::string::npos) << all;
    // The order is the point: a reader that looks for ".xml" files, as the fake does, can then see
    // the command only once it has been written in full.
    EXPECT_LT(criando, renomeando);
  }
  EXPECT_EQ(r, "a|b|c");
  // The returned text is also split at each "|" into Respostas, so "a|b|c" gives three lines.
  EXPECT_EQ(integ.Respostas.Lines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(integ.NumeroSessao(), 4242);
  // The test sets only "dados"; numeroSessao is added by the send and comes first. The fake stores
  // the command before it writes its answer, so the text is complete once Enviar has returned.
  EXPECT_NE(fake.command.find("<Parametro><Nome>numeroSessao</Nome><Valor>4242</Valor></Parametro><Parametro>"
                              "<Nome>dados</Nome><Valor>&lt;a&gt;&amp;&lt;/a&gt;</Valor>"),
            std::string::npos)
      << fake.command;
  // The fake writes this file, with identifier 999999, before the real answer. Taking whatever
  // lies in the folder would therefore return or delete the wrong one.
  EXPECT_TRUE(fs::exists(dir / "out" / "outra.xml"));        // another exchange's answer stays
  EXPECT_FALSE(fs::exists(dir / "out" / "resp-4242.xml"));  // ours is taken
  EXPECT_TRUE(fs::file_size(dir / "integrador.log") > 0);
}

// A missing input folder is not made up: the command cannot be created; a
// backup that cannot be written stops the exchange before the rename.
TEST(Integrador, CommandFileErrorsReachTheCaller) {
  // The in/ folder is deliberately not created here.
  fs::path dir = TestDir("integrador-tmp");
  TFiscIntegrador integ;
  integ.SetPastaInput((dir / "in").string());
  integ.SetPastaOutput((dir / "out").string());
  // Called directly, EnviaComando builds the name from the lowered command name and the session,
  // "cmd-7"; names of commands sent through Enviar carry a time stamp as well.
  const std::string base = (dir / "in").string() + "/cmd-7";

  EXPECT_EQ(Erro([&] { integ.ComandoIntegrador().EnviaComando(7, "Cmd", "<a/>"); }),
            "Erro ao criar o arquivo: " + base + ".tmp");
  // Checks that the failed attempt did not create the folder as a side effect.
  EXPECT_FALSE(fs::exists(dir / "in"));

  fs::create_directories(dir / "in");
  // A plain file named "bkp" makes it impossible to create a day folder beneath it, which forces
  // the backup to fail.
  Write(dir / "bkp", "a file where the backup folder should be");
  integ.SetPastaBackup((dir / "bkp").string() + "/");
  // Any message will do, so only the absence of success is checked, not the wording.
  EXPECT_NE(Erro([&] { integ.ComandoIntegrador().EnviaComando(7, "Cmd", "<a/>"); }), "(no error)");
  // Without the final ".xml" name the Integrador is not given a command that has no backup.
  EXPECT_FALSE(fs::exists(base + ".xml"));
}

// Code "EE" changes what Enviar returns: the whole answer document rather than the content of its
// retorno element. The test then covers the empty method name and the choice of the waiting time.
TEST(Integrador, ErrorAnswerReturnedWholeAndRules) {
  fs::path dir = TestDir("integrador-ee");
  TFiscIntegrador integ;
  // Here the folders are set on the command object itself, the other way in besides the
  // component's own setters.
  integ.ComandoIntegrador().SetPastaInput((dir / "in").string());
  integ.ComandoIntegrador().SetPastaOutput((dir / "out").string());
  fs::create_directories(dir / "in");
  integ.NomeMetodo = "x";
  integ.OnGetNumeroSessao = [](int& n) { n = 77; };
  FakeIntegrador fake(dir / "in", dir / "out", "falhou", "EE");
  std::string r = integ.Enviar(false);
  EXPECT_EQ(r.rfind("<Integrador>", 0), 0u);
  EXPECT_EQ(integ.ComandoIntegrador().IntegradorResposta.Codigo, "EE");

  integ.NomeMetodo.clear();
  // The fake has already served its one command, so nobody would answer now; the call has to fail
  // on the empty method name.
  EXPECT_EQ(Erro([&] { integ.Enviar(false); }), "NomeMetodo não definido");
  struct Case {
    int comando, padrao, espera;
  } cases[] = {{0, 10, 25}, {0, 60, 60}, {30, 10, 30}, {5, 60, 25}};
  // A command's own timeout wins over the default, zero means use the default, and the result is
  // never below 25 in these cases: 0 with default 10 gives 25, 0 with 60 gives 60, and 5 with 60
  // gives 25 because the 5 is chosen first and then raised.
  for (const auto& c : cases) {
    integ.ComandoIntegrador().Timeout = c.padrao;
    EXPECT_EQ(integ.ComandoIntegrador().TimeoutEfetivo(c.comando), c.espera);
  }
}

// With the Integrador's folders in their Windows form (the default one), the
// command's backup is named by the file alone, inside the day folder.
TEST(Integrador, WindowsFolderBacksUpTheCommandByItsFileName) {
  fs::path dir = TestDir("integrador-win");
  // Makes the Windows paths resolve to folders under the test directory.
  quinvo::paths::SetRoot(dir / "root");
  struct RestoreRoot {
    // Runs on each way out of the test. The guard is declared before the component, the clock and
    // the fake, so it is destroyed after them and the root stays valid while they are still in
    // use.
    ~RestoreRoot() { quinvo::paths::ResetRoot(); }
  } restore;
  TFiscIntegrador integ;
  EXPECT_EQ(integ.PastaInput(), "C:\\Integrador\\Input\\");
  // The component keeps the Windows text; the test and the fake need the real folder it stands
  // for, so both sides go through the same resolution.
  const fs::path in = quinvo::paths::Resolve(integ.PastaInput());
  const fs::path out = quinvo::paths::Resolve(integ.PastaOutput());
  fs::create_directories(in);
  // With the trailing separator the day becomes a subfolder, "bkp/20260504", unlike the prefix
  // form "bkp-".
  integ.SetPastaBackup((dir / "bkp").string() + "/");
  integ.NomeMetodo = "NfeStatusServico2Soap12";
  integ.OnGetNumeroSessao = [](int& n) { n = 4242; };
  quinvo::ScopedClock relogio(quinvo::EncodeDateTime(2026, 5, 4, 10, 20, 30));
  FakeIntegrador fake(in, out, "ok");
  EXPECT_EQ(integ.Enviar(false), "ok");
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(dir / "bkp" / "20260504")) nomes.push_back(e.path().filename().string());
  // Directory order is unspecified. After sorting, the capital "N" of the answer's backup comes
  // before the lower-case "n" of the command's.
  std::sort(nomes.begin(), nomes.end());
  // Comparing the full list also proves that nothing else was written, such as a file whose name
  // still contains the Windows folder.
  EXPECT_EQ(nomes, (std::vector<std::string>{"NfeStatusServico2Soap12-20260504102030-resposta-4242.xml",
                                              "nfestatusservico2soap12-20260504102030-4242.xml"}));
}

// The answer's texts are read as XML: entities decoded, blanks trimmed.
TEST(Integrador, AnswerTextsAreDecodedAndTrimmed) {
  fs::path dir = TestDir("integrador-entidades");
  TFiscIntegrador integ;
  Preparar(integ, dir, 1);
  // The reference &#80; is the letter P, so the code reads "AP" only if entities are resolved in
  // the status group too; &#227; is "ã", bytes C3 A3 in UTF-8.
  FakeIntegrador fake(dir / "in", dir / "out", " Cart&#227;o|A &amp; B ", "A&#80;");
  // The blanks at both ends go, those inside stay, and the entities are already decoded when the
  // text is split into Respostas.
  EXPECT_EQ(integ.Enviar(false), "Cart\xC3\xA3o|A & B");
  EXPECT_EQ(integ.Respostas.Lines(), (std::vector<std::string>{"Cart\xC3\xA3o", "A & B"}));
  EXPECT_EQ(integ.ComandoIntegrador().IntegradorResposta.Codigo, "AP");

  TRespostaPagamento r;
  // Covers padded numbers, a lower-case "codigo" inside a group with normal case, and escaped
  // markup, which becomes plain text and not an element.
  r.SetXML("<Integrador><Identificador><Valor> 3 </Valor></Identificador><IntegradorResposta><codigo> AP </codigo>"
           "<Valor>A &amp; B</Valor></IntegradorResposta><Resposta><IDPagamento>99</IDPagamento><Mensagem> Cart&#227;o "
           "n&#227;o autorizado </Mensagem><StatusPagamento>&lt;ok&gt;</StatusPagamento><retorno>A &amp; B</retorno>"
           "</Resposta></Integrador>");
  EXPECT_EQ(r.Mensagem, "Cart\xC3\xA3o n\xC3\xA3o autorizado");
  EXPECT_EQ(r.StatusPagamento, "<ok>");
  EXPECT_EQ(r.Retorno, "A & B");
  EXPECT_EQ(r.IntegradorResposta.Identificador, 3);
  EXPECT_EQ(r.IntegradorResposta.Codigo, "AP");
  EXPECT_EQ(r.IntegradorResposta.Valor, "A & B");
  // The status groups are found whatever the case of their names.
  TIntegradorResposta minusculas;
  // Here the root, the groups and the fields are all in lower case.
  minusculas.LerResposta("<integrador><identificador><valor>7</valor></identificador><integradorresposta>"
                         "<codigo>EE</codigo><valor>v</valor></integradorresposta></integrador>");
  EXPECT_EQ(minusculas.Identificador, 7);
  EXPECT_EQ(minusculas.Codigo, "EE");
  EXPECT_EQ(minusculas.Valor, "v");
  TRespostaVerificarStatusValidador v;
  // This answer has neither an identifier nor a status group, and its fields are read all the
  // same. The amount uses a decimal comma, so "12,50" must give 12.5.
  v.SetXML("<Integrador><Resposta><DonoCartao>Jo&#227;o</DonoCartao><ValorPagamento>12,50</ValorPagamento>"
           "<Parcelas>3</Parcelas><retorno>x</retorno></Resposta></Integrador>");
  EXPECT_EQ(v.DonoCartao, "Jo\xC3\xA3o");
  EXPECT_DOUBLE_EQ(v.ValorPagamento, 12.5);
  EXPECT_EQ(v.Parcelas, 3);
}

// A command the Integrador has not taken is written again every 5 seconds,
// also in the turn that finds the answer.
TEST(Integrador, UntakenCommandIsWrittenAgainAfterFiveSeconds) {
  // Nobody takes the command here, so no fake is used: the wait hook itself writes the answer,
  // timed so that the resend falls due in the same turn. The test therefore runs for a little over
  // five real seconds.
  fs::path dir = TestDir("integrador-reenvio");
  TFiscIntegrador integ;
  Preparar(integ, dir, 4242);
  // The frozen clock fixes the time stamps in the names, including the "-102030" of the rewritten
  // command. The five seconds still pass, so they are not measured on this clock.
  quinvo::ScopedClock relogio(quinvo::EncodeDateTime(2026, 5, 4, 10, 20, 30));
  // Nobody takes the command; the answer appears in the first turn past the
  // five seconds.
  using clock = std::chrono::steady_clock;
  // Set at the first wait, so the test counts from the moment the component starts waiting and not
  // from the set-up.
  std::optional<clock::time_point> inicio;
  bool respondido = false;
  auto& cmd = integ.ComandoIntegrador();
  cmd.Esperar = [&](int ms) {
    if (!inicio) inicio = clock::now();
    // Only the 100 ms waits may trigger the answer; waits of other lengths just sleep. From 4.7
    // seconds on, the hook holds the turn until 5.1, past the limit, before it writes the file.
    if (ms == 100 && !respondido && clock::now() >= *inicio + std::chrono::milliseconds(4700)) {
      std::this_thread::sleep_until(*inicio + std::chrono::milliseconds(5100));
      Write(dir / "out" / "r.xml", "<Integrador><Identificador><Valor>4242</Valor></Identificador><Resposta>"
                                   "<retorno>ok</retorno></Resposta></Integrador>");
      // Keeps the answer from being written a second time if more 100 ms waits follow.
      respondido = true;
      return;
    }
    // Sleeps for real, because the steady clock must advance for the resend to fall due.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  EXPECT_EQ(integ.Enviar(false), "ok");
  const std::string log = Log(dir);
  // The name stamp and the session are known, so the log can be searched for the exact first file
  // and for its replacement.
  const std::string base = (dir / "in").string() + "/m-20260504102030-4242";
  // (the log is in the system code page)
  EXPECT_NE(log.find("Apagando arquivo n\xE3o processado: " + base + ".xml"), std::string::npos) << log;
  // The rewritten command has the time added to its name. It too is removed once the answer is
  // found, since nobody took it.
  EXPECT_NE(log.find("Apagando arquivo: " + base + "-102030.xml"), std::string::npos) << log;
  // No command may stay behind for the Integrador to carry out after the exchange is over.
  EXPECT_TRUE(fs::is_empty(dir / "in"));
}

// A listed file that is gone before it is read gets the five read retries and
// is then passed over; the answer after it is still found.
TEST(Integrador, UnreadableAnswerFileIsRetriedThenSkipped) {
  fs::path dir = TestDir("integrador-ilegivel");
  TFiscIntegrador integ;
  Preparar(integ, dir, 7);
  // Both files carry session 7, so either could be taken as the answer. This one has no retorno
  // and is deleted before it can be read, which leaves b.xml to supply the "ok".
  Write(dir / "out" / "a.xml", "<Integrador><Identificador><Valor>7</Valor></Identificador></Integrador>");
  Write(dir / "out" / "b.xml", "<Integrador><Identificador><Valor>7</Valor></Identificador><Resposta><retorno>ok"
                               "</retorno></Resposta></Integrador>");
  std::vector<int> pausas;
  // The hook records the pauses without sleeping, so the retries cost no time.
  integ.ComandoIntegrador().Esperar = [&](int ms) {
    if (pausas.empty()) fs::remove(dir / "out" / "a.xml");  // between the listing and the reading
    pausas.push_back(ms);
  };
  EXPECT_EQ(integ.Enviar(false), "ok");
  // One pause of 50 ms comes first, then five of 500 ms for the vanished file; b.xml is read at
  // once and adds none.
  EXPECT_EQ(pausas, (std::vector<int>{50, 500, 500, 500, 500, 500}));
  // Passing over the unreadable file must not be logged as an ignored answer.
  EXPECT_EQ(Log(dir).find("ignorado"), std::string::npos) << Log(dir);
}

// The generic command: values escaped, or kept whole when they hold a CDATA
// section; accents and line breaks of an NF-e in "dados" are kept.
TEST(Integrador, GenericCommandKeepsTheValues) {
  TFiscIntegrador integ;
  integ.NomeComponente = "NF-e";
  integ.NomeMetodo = "m";
  integ.Parametros.SetValue("versaoDados", "4.00");
  integ.Parametros.SetValue("dados", "<NFe><xNome>Jo\xC3\xA3o & Filhos</xNome>\r\n</NFe>");
  // The CDATA section is the whole value. Escaping it would turn its marks into text, so it must
  // reach the command unchanged.
  integ.Parametros.SetValue("cdata", "<![CDATA[<a>Ação</a>]]>");
  integ.OnGetNumeroSessao = [](int& n) { n = 5; };
  // Fetches the number through the callback, which Enviar is not here to do; GerarXMLComando then
  // puts it in the identifier. No files are involved.
  integ.GerarNumeroSessao();
  // The parameters appear in the order they were set, and the comparison covers the whole text, so
  // added or missing white space also fails.
  EXPECT_EQ(integ.GerarXMLComando(),
            "<Integrador><Identificador><Valor>5</Valor></Identificador><Componente Nome=\"NF-e\"><Metodo Nome=\"m\">"
            "<Parametros><Parametro><Nome>versaoDados</Nome><Valor>4.00</Valor></Parametro><Parametro><Nome>dados"
            "</Nome><Valor>&lt;NFe&gt;&lt;xNome&gt;Jo\xC3\xA3o &amp; Filhos&lt;/xNome&gt;\r\n&lt;/NFe&gt;</Valor>"
            "</Parametro><Parametro><Nome>cdata</Nome><Valor><![CDATA[<a>Ação</a>]]></Valor></Parametro>"
            "</Parametros></Metodo></Componente></Integrador>");
}

// Covers the VFP-e requests and answers in turn: the command text with its number and text
// formats, the comma form of the total, clearing and reading back, and finally a real exchange
// through the Integrador component.
TEST(Vfpe, RequestsAndAnswers) {
  TEnviarPagamento p;
  p.Identificador = 12;
  p.ChaveAcessoValidador = "25CFE38D-3B92-46C0-91CA-CFF751A82D3D";
  p.ChaveRequisicao = "26359854-5698-1365-9856-965478231456";
  p.Estabelecimento = "10";
  p.SerialPOS = "ABC";
  p.CNPJ = "11222333000181";
  p.IcmsBase = 1.5;
  p.ValorTotalVenda = 10;
  p.HabilitarMultiplosPagamentos = true;
  p.CodigoMoeda = "BRL";
  p.OrigemPagamento = "Mesa 1";
  std::string x = p.AsXMLString();
  // The validator key goes into the Construtor block, ahead of the method's own parameters.
  // Searching back from position 0 makes this a test of how the text starts.
  EXPECT_EQ(x.rfind("<Integrador><Identificador><Valor>12</Valor></Identificador><Componente Nome=\"VFP-e\">"
                    "<Metodo Nome=\"EnviarPagamento\"><Construtor><Parametros><Parametro><Nome>chaveAcessoValidador"
                    "</Nome><Valor>25CFE38D-3B92-46C0-91CA-CFF751A82D3D</Valor></Parametro></Parametros></Construtor>",
                    0),
            0u)
      << x;
  // Amounts have two decimals and a point, so 1.5 gives "1.50" and 10 gives "10.00". A switch that
  // was never set is still written, as "false".
  for (const char* part : {"<Nome>IcmsBase</Nome><Valor>1.50</Valor>", "<Nome>ValorTotalVenda</Nome><Valor>10.00</Valor>",
                           "<Nome>HabilitarMultiplosPagamentos</Nome><Valor>true</Valor>",
                           "<Nome>HabilitarControleAntiFraude</Nome><Valor>false</Valor>",
                           "</Parametros></Metodo></Componente></Integrador>"})
    EXPECT_NE(x.find(part), std::string::npos) << part;
  // Values get the field writer's text treatment; an empty one is an empty element.
  TVerificarStatusValidador sv;
  sv.ChaveAcessoValidador = "k";
  // Here accents are dropped, the double blank shrinks to one and the quotes are escaped, whereas
  // the generic command keeps its values' accents.
  sv.CNPJ = "Pão & Cia  \"1\"";
  sv.IDFila = 7;
  const std::string xsv = sv.AsXMLString();
  EXPECT_NE(xsv.find("<Nome>cnpj</Nome><Valor>Pao &amp; Cia &quot;1&quot;</Valor>"), std::string::npos) << xsv;
  EXPECT_NE(xsv.find("<Nome>idFila</Nome><Valor>7</Valor>"), std::string::npos) << xsv;
  sv.CNPJ.clear();
  EXPECT_NE(sv.AsXMLString().find("<Nome>cnpj</Nome><Valor/>"), std::string::npos) << sv.AsXMLString();
  // Sets a process-wide choice by validator key: requests with this key write the total with a
  // comma from now on. It must be taken back after the loop, or later requests with the same key
  // would be affected.
  DefinirChaveValidadorTotalComVirgula(p.ChaveAcessoValidador);
  // The comma text carries every digit of the amount, with no fixed decimals.
  for (const auto& [valor, texto] : std::vector<std::pair<double, std::string>>{
           {10.5, "10,5"}, {100, "100"}, {12345678.125, "12345678,125"}, {0.1 + 0.2, "0,3"}, {1234567890.55, "1234567890,55"}}) {
    // The sum 0.1 + 0.2 is slightly above 0.3 in binary, and that excess must not be printed,
    // while 12345678.125 has to keep its three decimals.
    p.ValorTotalVenda = valor;
    EXPECT_NE(p.AsXMLString().find("<Nome>ValorTotalVenda</Nome><Valor>" + texto + "</Valor>"), std::string::npos)
        << texto << " " << p.AsXMLString();
  }
  // An empty key ends the comma form before the checks that follow.
  DefinirChaveValidadorTotalComVirgula("");
  p.Clear();
  EXPECT_EQ(p.CodigoMoeda, "BRL");  // Clear keeps the switches, currency and origin
  EXPECT_TRUE(p.HabilitarMultiplosPagamentos);
  EXPECT_TRUE(p.CNPJ.empty());
  // The fields are found under an arbitrary root, with the identifier as a direct value and its
  // name in lower case. The total is read with a point.
  p.SetAsXMLString("<x><identificador>5</identificador><CNPJ>1</CNPJ><ValorTotalVenda>2.25</ValorTotalVenda></x>");
  EXPECT_EQ(p.Identificador, 5);
  EXPECT_DOUBLE_EQ(p.ValorTotalVenda, 2.25);

  TRespostaStatusPagamento plain;
  // An answer that is not XML is no error: the whole text becomes Retorno.
  plain.SetXML("texto solto");
  EXPECT_EQ(plain.Retorno, "texto solto");
  TRespostaPagamento r;
  r.SetXML("<Integrador><Identificador><Valor>3</Valor></Identificador><IntegradorResposta><Codigo>AP</Codigo>"
           "</IntegradorResposta><Resposta><IDPagamento>99</IDPagamento><Mensagem>ok</Mensagem><retorno>x</retorno>"
           "</Resposta></Integrador>");
  EXPECT_EQ(r.IDPagamento, 99);
  EXPECT_EQ(r.Retorno, "x");
  EXPECT_EQ(r.IntegradorResposta.Identificador, 3);
  EXPECT_EQ(r.IntegradorResposta.Codigo, "AP");

  fs::path dir = TestDir("vfpe");
  fs::create_directories(dir / "in");
  // No session callback and no method name are set here: the component finds its own number, and
  // the request supplies the method.
  TFiscIntegrador integ;
  integ.ComandoIntegrador().SetPastaInput((dir / "in").string());
  integ.ComandoIntegrador().SetPastaOutput((dir / "out").string());
  // The fake takes the first Valor element of the command as the session, which works because the
  // identifier comes before the parameters.
  FakeIntegrador fake(dir / "in", dir / "out", "123");
  TVerificarStatusValidador v;
  v.ChaveAcessoValidador = "k";
  v.IDFila = 7;
  v.CNPJ = "11222333000181";
  // The call also changes the request it is given: the session number of the exchange is stored in
  // its Identificador, as checked below.
  auto resp = integ.VerificarStatusValidador(v);
  EXPECT_EQ(resp->Retorno, "123");
  EXPECT_EQ(v.Identificador, integ.NumeroSessao());
  EXPECT_NE(fake.command.find("<Metodo Nome=\"VerificarStatusValidador\">"), std::string::npos);
}

// ---- CEP and SUFRAMA against a loopback server ----

class Lookups : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the tests share one server, one folder and
  // one growing request log. Tests that count requests must compare with the count taken just
  // before.
  static void SetUpTestSuite() {
    dir_ = new fs::path(TestDir("lookups"));
    fs::path a = *dir_ / "answers";
    // The file name follows the request path with "/" turned into "_": ws/01001000/json is
    // answered from ws_01001000_json. The texts mix HTML entities with JSON escapes, and both must
    // be resolved.
    Write(a / "ws_01001000_json",
          "{\"cep\": \"01001-000\", \"logradouro\": \"Pra&ccedil;a da S&eacute;\", \"complemento\": \"lado "
          "&#45; &amp;lt;\", \"bairro\": \"S\\u00e9\", \"localidade\": \"S\\u00e3o Paulo\", \"uf\": \"SP\", \"ibge\": "
          "\"3550308\"}");
    // There is no street in this answer, so the field has to end up empty.
    Write(a / "ws_69900000_json", "{\"cep\": \"69900-000\", \"localidade\": \"Rio Branco\", \"uf\": \"AC\", \"ibge\": \"1200401\"}");
    Write(a / "ws_99999999_json", "{\"erro\": true}");
    // The entries hold nothing but a CEP, enough to check that three addresses are counted.
    Write(a / "ws_sp_sao paulo_praca da se_json",
          "[{\"cep\": \"01001-000\"}, {\"cep\": \"01001-001\"}, {\"cep\": \"01001-002\"}]");
    // This element name belongs to the query with a CNPJ; the answer to a query by registration
    // alone uses the Inscsuf name seen further down.
    Write(a / "suframa_ok.xml",
          "<soapenv:Envelope><soapenv:Body><ns1:consultarSituacaoInscCnpjResponse><ns1:consultarSituacaoInscCnpjReturn>2"
          "</ns1:consultarSituacaoInscCnpjReturn></ns1:consultarSituacaoInscCnpjResponse></soapenv:Body></soapenv:Envelope>");
    Write(a / "suframa_fault.xml",
          "<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Falha "
          "interna</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>");
    // The accented letters are raw UTF-8 bytes and the document does not declare an encoding, so
    // how they are read depends on the Content-Type header.
    Write(a / "suframa_fault_utf8.xml",
          "<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Falha "
          "na comunica\xC3\xA7\xC3\xA3o</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>");
    // Character references resolved with the rest of the answer's entities.
    Write(a / "suframa_fault_ref.xml",
          "<soapenv:Envelope><soapenv:Body><soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Falha "
          "na comunica&#231;&#xE3;o &lt;ws&gt;</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>");
    // An answer without a result element and without a fault: the lookup reports no error and
    // leaves the code at 0.
    Write(a / "suframa_nada.xml", "<soapenv:Envelope><soapenv:Body/></soapenv:Envelope>");
    // The result is found without an envelope around it, and its text is not a number, which has
    // to raise an error.
    Write(a / "suframa_texto.xml",
          "<x><ns1:consultarSituacaoInscsufReturn>dois</ns1:consultarSituacaoInscsufReturn></x>");
    MockOptions o;
    o.answers_dir = a.string();
    o.log_file = (*dir_ / "log.jsonl").string();
    server_ = new MockServer(o);
    // The server must exist first, because the address comes from it. Changing the setting here
    // keeps the tests away from the public service.
    ViaCEPURL() = server_->Url("/path/ws/");
  }
  // The server goes first, since it uses files in the folder. Deleting dir_ frees only the path
  // object; the answers and the log stay on disk.
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  // Pointers, because the suite's static set-up creates the objects and its tear-down destroys
  // them, outside the life of a single test object.
  static MockServer* server_;
  static fs::path* dir_;
};
MockServer* Lookups::server_ = nullptr;
fs::path* Lookups::dir_ = nullptr;

// A request's writer reports the size alerts of its values and still builds
// the whole message.
TEST(Vfpe, WriterReportsOversizeValues) {
  TRespostaFiscal r;
  r.ChaveAcessoValidador = "k";
  // 120 digits are more than the field allows, which raises the alert.
  r.Nsu = std::string(120, '7');
  // The writer works on the request it points to, so the request must outlive it.
  TRespostaFiscalW w(&r);
  EXPECT_FALSE(w.GerarXml());
  EXPECT_GT(w.Gerador().ListaDeAlertas().Count(), 0);
  EXPECT_NE(w.Gerador().ArquivoFormatoXML().find("</Integrador>"), std::string::npos);
  r.IDFila = 3;
  // Fills the remaining fields with short values, so that no alert is left and the writer reports
  // success.
  for (std::string* t : {&r.ChaveAcesso, &r.Nsu, &r.NumerodeAprovacao, &r.Bandeira, &r.Adquirente, &r.CNPJ,
                         &r.ImpressaoFiscal, &r.NumeroDocumento})
    *t = "1";
  TRespostaFiscalW ok(&r);
  EXPECT_TRUE(ok.GerarXml());
  // The writer with default options and the request's own AsXMLString must produce the same text.
  EXPECT_EQ(ok.Gerador().ArquivoFormatoXML(), r.AsXMLString());
  // The writer's options are the caller's: indentation asked for is given;
  // the request's own text has none.
  TRespostaFiscalW identado(&r);
  identado.Opcoes().SetIdentarXML(true);
  EXPECT_TRUE(identado.GerarXml());
  EXPECT_NE(identado.Gerador().ArquivoFormatoXML().find("\r\n"), std::string::npos);
  EXPECT_EQ(r.AsXMLString().find('\n'), std::string::npos);
}

TEST_F(Lookups, ConsultarCepThroughViaCep) {
  TEnderecoCEP e;
  // Punctuation in the typed CEP does not matter: its eight digits are what is looked up.
  ASSERT_TRUE(ConsultarCEP("01.001-000", e));
  EXPECT_EQ(e.CEP, "01001-000");
  EXPECT_EQ(e.Logradouro, "Praça da Sé");
  EXPECT_EQ(e.Bairro, "Sé");
  EXPECT_EQ(e.Municipio, "São Paulo");
  EXPECT_EQ(e.UF, "SP");
  EXPECT_EQ(e.CodigoMunicipio, "3550308");
  // The same object is used again on purpose: the street of the first address must not survive
  // into this one.
  ASSERT_TRUE(ConsultarCEP("69900-000", e));
  EXPECT_EQ(e.Logradouro, "");  // no street: empty, not a blank
  EXPECT_FALSE(ConsultarCEP("99999-999", e));  // the provider's "erro" object is no address

  size_t before = server_->LogLines().size();
  // Seven digits, nine digits and none at all are refused locally, as the unchanged request count
  // shows.
  for (const char* bad : {"0100100", "010010000", "abc"}) EXPECT_EQ(Erro([&] { ConsultarCEP(bad, e); }), "CEP inválido.");
  EXPECT_EQ(server_->LogLines().size(), before);  // no request

  std::string rua, uf = "intocada";
  // Only the street is asked for; the other outputs are left out of the call.
  PreencherEnderecoPorCEP("01001000", &rua);
  EXPECT_EQ(rua, "Praça da Sé");
  EXPECT_EQ(uf, "intocada");
  // An unknown CEP raises an error here, where ConsultarCEP simply returns false.
  EXPECT_EQ(Erro([&] { PreencherEnderecoPorCEP("99999999", &rua); }), "CEP não encontrado.");
}

TEST_F(Lookups, CepComponentProvidersAndAnswers) {
  TFiscCEP cep;
  // Until a service is chosen the component holds the base provider, whose searches do nothing but
  // raise this error.
  EXPECT_EQ(Erro([&] { cep.BuscarPorCEP("01001000"); }),
            "WebService TFiscCEPWSClass não implementa o método: BuscarPorCEP");
  cep.SetWebService(wsViaCep);
  TFiscCEPWSClass* provider = &cep.Provedor();
  cep.SetWebService(wsViaCep);
  EXPECT_EQ(&cep.Provedor(), provider);  // same value keeps the provider
  // A text without digits counts as a missing CEP.
  EXPECT_EQ(Erro([&] { cep.BuscarPorCEP("sem digitos"); }), "CEP é obrigatório e deve ser informado!");
  int eventos = 0;
  cep.OnBuscaEfetuada = [&](TFiscCEPWSClass&) { ++eventos; };
  EXPECT_EQ(cep.BuscarPorCEP("01001-000"), 1);
  // Entities are resolved until none is left: &#45; gives "-", and &amp;lt; first becomes &lt; and
  // then "<".
  EXPECT_EQ(cep.Enderecos().Objects(0).Complemento, "lado - <");
  // The state code is the first two digits of the city code 3550308.
  EXPECT_EQ(cep.Enderecos().Objects(0).IBGE_UF(), "35");
  EXPECT_EQ(cep.BuscarPorLogradouro("São Paulo", "", "Praça da Sé", "SP", ""), 3);
  // One event for each successful search, not one for each address: 1 and 3 addresses give 2
  // events.
  EXPECT_EQ(eventos, 2);
  // Also shows that a search replaces the earlier list: 1 kept plus 3 new addresses would make
  // index 3 valid.
  EXPECT_THROW(cep.Enderecos().Objects(3), std::out_of_range);
  EXPECT_EQ(Erro([&] { cep.BuscarPorLogradouro("", "", "x", "SP", ""); }),
            "Município é obrigatório e deve ser informado!");
  cep.SetWebService(wsCepAberto);
  EXPECT_EQ(Erro([&] { cep.BuscarPorCEP("01001000"); }), "Chave de Autenticação é obrigatório e deve ser informado!");
}

// Puts the same CEP through the other providers, each with its own answer format, and compares the
// common address fields. It then covers their required settings, the wording of their errors and
// the search by address.
TEST_F(Lookups, OtherProvidersAnswers) {
  fs::path a = *dir_ / "answers";
  // Records of name=value pairs follow one another, and each new "cep" starts the next. The second
  // has resultado=0 and must not be counted.
  Write(a / "buscarcep",
        "&cep=01001000&uf=SP&cidade=S\xC3\xA3o Paulo&bairro=S\xC3\xA9&tipo_logradouro=Pra\xC3\xA7"
        "a&logradouro=da S\xC3\xA9&ibge_municipio_verificador=3550308&resultado=1"
        "&cep=01001001&uf=SP&resultado=0");
  // The second record breaks off after three fields, so only the first gives an address.
  Write(a / "ceplivre_cep_K1_01001-000_csv",
        "\"Praca\",\"x\",\"da Se\",\"Se\",\"Sao Paulo\",\"SP\",\"x\",\"3550308\",\"01001000\"\""
        "\"Rua\",\"x\",\"Curta\"");
  // Neither a CEP nor a city code is in this answer: the CEP expected below comes from the search
  // itself and the code stays empty.
  Write(a / "rv_web_cep.php",
        "<webservicecep><resultado>1</resultado><uf>SP</uf><cidade>Sao Paulo</cidade><bairro>Se</bairro>"
        "<tipo_logradouro>Praca</tipo_logradouro><logradouro>da Se</logradouro></webservicecep>");
  Write(a / "devmedia", "<r><resultado_txt>sucesso</resultado_txt><cidade>Sao Paulo</cidade><uf>SP</uf>"
                        "<codigomunicipio>3550308</codigomunicipio></r>");
  Write(a / "devmedia-erro", "<r><resultado_txt>chave invalida</resultado_txt></r>");
  // The root has the same name as the field inside it, so the reader must take the inner element
  // for the CEP.
  Write(a / "wscep", "<cep>\n<cep>01001000</cep><logradouro>Praca da Se</logradouro><cidade>Sao Paulo</cidade>"
                     "<uf>SP</uf><cod_ibge_municipio>3550308</cod_ibge_municipio><lat>-23.5</lat></cep>");
  BuscarCepURL() = server_->Url("/path/buscarcep/");
  CepLivreURL() = server_->Url("/path/ceplivre/");
  RepublicaVirtualURL() = server_->Url("/path/rv/");
  DevMediaURL() = server_->Url("/path/devmedia/");
  // The two %s places take the access key and the CEP.
  WSCepURL() = server_->Url("/path/wscep?key=%s&val=%s");
  struct Case {
    TFiscCEPWebService ws;
    size_t count;
    std::string cidade, ibge, tipo, cep;
  } cases[] = {{wsBuscarCep, 1, "São Paulo", "3550308", "Praça", "01001000"},
               {wsCepLivre, 1, "Sao Paulo", "3550308", "Praca", "01001000"},
               {wsRepublicaVirtual, 1, "Sao Paulo", "", "Praca", "01001000"},
               {wsDevMedia, 1, "Sao Paulo", "3550308", "", "01001000"},
               {wsWSCep, 1, "Sao Paulo", "3550308", "", "01001000"}};
  for (const auto& c : cases) {
    TFiscCEP cep;
    cep.ChaveAcesso = "K1";
    cep.SetWebService(c.ws);
    // Asserted and not just expected, because Objects(0) below throws when the list is empty.
    ASSERT_EQ(cep.BuscarPorCEP("01001-000"), static_cast<int>(c.count)) << cep.Provedor().ClassName();
    const auto& e = cep.Enderecos().Objects(0);
    EXPECT_EQ(e.Municipio, c.cidade) << cep.Provedor().ClassName();
    EXPECT_EQ(e.IBGE_Municipio, c.ibge) << cep.Provedor().ClassName();
    EXPECT_EQ(e.Tipo_Logradouro, c.tipo) << cep.Provedor().ClassName();
    EXPECT_EQ(e.CEP, c.cep) << cep.Provedor().ClassName();
  }
  TFiscCEP dev;
  dev.SetWebService(wsDevMedia);
  // A missing key is reported when the search starts, not when the service is chosen.
  EXPECT_EQ(Erro([&] { dev.BuscarPorCEP("01001000"); }), "Chave de Autenticação é obrigatório e deve ser informado!");
  DevMediaURL() = server_->Url("/path/devmedia-erro/");
  TFiscCEP dev2;
  dev2.ChaveAcesso = "x";
  dev2.SetWebService(wsDevMedia);
  // The provider's own error text is passed on unchanged.
  EXPECT_EQ(Erro([&] { dev2.BuscarPorCEP("01001000"); }), "chave invalida");
  TFiscCEP bc;
  bc.ChaveAcesso = "K1";
  bc.SetWebService(wsBuscarCep);
  // This provider names all three required fields in one message, even though only the city is
  // missing.
  EXPECT_EQ(Erro([&] { bc.BuscarPorLogradouro("", "", "Rua", "SP", ""); }),
            "Logradouro, Cidade e UF é obrigatório e deve ser informado!");
  // The street part is taken to pieces: "Praca" is the type, "da Se" the name, and what follows "
  // - " the complement.
  Write(a / "byjg", "OK|Praca da Se - lado impar, Se, Sao Paulo, SP, 3550308");
  // The second entry has no CEP and is left out, so the count is 1.
  Write(a / "rn", "<r><dados><dado><cep>01001000</cep><endereco>Praca da Se</endereco><cidade>Sao Paulo</cidade>"
                  "<uf>SP</uf></dado><dado><x>sem cep</x></dado></dados></r>");
  ByJGURL() = server_->Url("/path/byjg");
  RNSolucoesURL() = server_->Url("/path/rn?tipo=xml");
  TFiscCEP jg;
  jg.SetWebService(wsByJG);
  EXPECT_EQ(Erro([&] { jg.BuscarPorCEP("01001000"); }), "Usuario é obrigatório e deve ser informado!");
  jg.Usuario = "u";
  jg.Senha = "s";
  ASSERT_EQ(jg.BuscarPorCEP("01001000"), 1);
  EXPECT_EQ(jg.Enderecos().Objects(0).Tipo_Logradouro, "Praca");
  EXPECT_EQ(jg.Enderecos().Objects(0).Logradouro, "da Se");
  EXPECT_EQ(jg.Enderecos().Objects(0).Complemento, "lado impar");
  EXPECT_EQ(jg.Enderecos().Objects(0).IBGE_Municipio, "3550308");
  TFiscCEP rn;
  rn.ChaveAcesso = "k";
  rn.SetWebService(wsRNSolucoes);
  ASSERT_EQ(rn.BuscarPorCEP("01001000"), 1);
  // Unlike the previous provider, this one leaves the street type in the street text.
  EXPECT_EQ(rn.Enderecos().Objects(0).Logradouro, "Praca da Se");
  EXPECT_NE(server_->LogLines().back().find("\"method\": \"POST\""), std::string::npos);

  Write(a / "sigep", "<soap:Envelope><soap:Body><ns2:consultaCEPResponse><return><bairro>Se</bairro><cep>01001000</cep>"
                     "<cidade>Sao Paulo</cidade><complemento>lado</complemento><complemento2>impar</complemento2>"
                     "<end>Praca da Se</end><uf>SP</uf></return></ns2:consultaCEPResponse></soap:Body></soap:Envelope>");
  // The "not found" fault gets a message of its own; other faults, like the next one, are shown
  // behind a general introduction.
  Write(a / "sigep-nao", "<soap:Envelope><soap:Body><soap:Fault><faultcode>soap:Server</faultcode><faultstring>CEP NAO "
                         "ENCONTRADO</faultstring></soap:Fault></soap:Body></soap:Envelope>");
  Write(a / "sigep-erro", "<soap:Envelope><soap:Body><soap:Fault><faultstring>Usuario invalido</faultstring>"
                          "</soap:Fault></soap:Body></soap:Envelope>");
  struct Sigep {
    const char* file;
    std::string erro;
  } sigeps[] = {{"sigep", ""},
                {"sigep-nao", "CEP Não foi encontrado."},
                {"sigep-erro", "Ocorreu o seguinte erro ao consumir o WebService dos correios:\r\n  - Usuario invalido"}};
  for (const auto& c : sigeps) {
    // The address alone selects the answer file, and with it the case under test.
    CorreiosSIGEPURL() = server_->Url(std::string("/path/") + c.file);
    TFiscCEP correios;
    correios.PesquisarIBGE = false;  // no IBGE service here
    correios.Usuario = "u";
    correios.Senha = "s";
    correios.SetWebService(wsCorreiosSIGEP);
    // An empty error text marks the case that must succeed.
    if (c.erro.empty()) {
      ASSERT_EQ(correios.BuscarPorCEP("01001000"), 1);
      // The two complement fields are joined with one blank.
      EXPECT_EQ(correios.Enderecos().Objects(0).Complemento, "lado impar");
      EXPECT_EQ(correios.Enderecos().Objects(0).Logradouro, "Praca da Se");
    } else {
      EXPECT_EQ(Erro([&] { correios.BuscarPorCEP("01001000"); }), c.erro);
    }
  }
  // CEP Aberto searches by address too: UF and city required, values sent
  // without accents.
  const std::string aberto =
      "{\"cep\": \"01001000\", \"logradouro\": \"Pra\xC3\xA7" "a da S\xC3\xA9\", \"bairro\": \"S\xC3\xA9\","
      " \"cidade\": {\"nome\": \"S\xC3\xA3o Paulo\", \"ibge\": \"3550308\"}, \"estado\": {\"sigla\": \"SP\"},"
      " \"latitude\": \"-23.55\"}";
  // The same answer serves both kinds of search; the city code sits inside the nested city object.
  Write(a / "cepaberto_cep", aberto);
  Write(a / "cepaberto_address", aberto);
  CepAbertoURL() = server_->Url("/path/cepaberto/");
  TFiscCEP ab;
  ab.ChaveAcesso = "tok";
  ab.SetWebService(wsCepAberto);
  ASSERT_EQ(ab.BuscarPorCEP("01001-000"), 1);
  EXPECT_EQ(ab.Enderecos().Objects(0).IBGE_Municipio, "3550308");
  // A UF made only of blanks counts as missing.
  EXPECT_EQ(Erro([&] { ab.BuscarPorLogradouro("S\xC3\xA3o Paulo", "", "", " ", ""); }),
            "UF é obrigatório e deve ser informado!");
  EXPECT_EQ(Erro([&] { ab.BuscarPorLogradouro("", "", "", "SP", ""); }),
            "Município é obrigatório e deve ser informado!");
  // The blanks around the city are there to be trimmed, as the logged request below shows.
  ASSERT_EQ(ab.BuscarPorLogradouro(" S\xC3\xA3o Paulo ", "", "Pra\xC3\xA7" "a da S\xC3\xA9", "SP", ""), 1);
  EXPECT_EQ(ab.Enderecos().Objects(0).Municipio, "S\xC3\xA3o Paulo");
  EXPECT_EQ(ab.Enderecos().Objects(0).UF, "SP");
  const std::string pedido = server_->LogLines().back();
  // Blanks travel as %20 and accents are removed, while the address returned above keeps its
  // accents.
  EXPECT_NE(pedido.find("estado=SP&cidade=Sao%20Paulo&logradouro=Praca%20da%20Se"), std::string::npos) << pedido;
  // The log is JSON, so the quotes around the token appear with a backslash before them.
  EXPECT_NE(pedido.find("Token token=\\\"tok\\\""), std::string::npos) << pedido;

  TFiscCEP nada;
  EXPECT_EQ(Erro([&] { nada.BuscarPorLogradouro("a", "", "b", "SP", ""); }),
            "WebService TFiscCEPWSClass não implementa o método: BuscarPorLogradouro");
}

TEST_F(Lookups, SuframaSituation) {
  // One object serves all the cases: the first leaves code 2, and the later ones expect 0, so each
  // query must clear the previous result even when it fails.
  TFiscSuframa s;
  struct Case {
    const char* answer;
    const char* cnpj;
    std::string error;
    int code;
    const char* ct = "text/xml";
  } cases[] = {
      {"suframa_ok.xml", "11.222.333/0001-81", "", 2},
      {"suframa_nada.xml", "", "", 0},
      {"suframa_texto.xml", "",
       "Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - \"dois\" não é um número inteiro válido", 0},
      {"suframa_fault.xml", "",
       "Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - soapenv:Server\r\n  - Falha interna", 0},
      // the text is UTF-8 only when the answer says so
      {"suframa_fault_utf8.xml", "",
       "Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - soapenv:Server\r\n  - Falha na "
       "comunica\xC3\xA7\xC3\xA3o",
       0, "text/xml;%20charset=utf-8"},
      {"suframa_fault_utf8.xml", "",
       "Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - soapenv:Server\r\n  - Falha na "
       "comunica\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o",
       0},
      {"suframa_fault_ref.xml", "",
       "Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - soapenv:Server\r\n  - Falha na "
       "comunica\xC3\xA7\xC3\xA3o <ws>",
       0},
  };
  // The two cases with the same UTF-8 fault differ only in the header. Without a charset each byte
  // is read as one character and encoded again, so the "ç" bytes C3 A7 come out as C3 83 C2 A7.
  for (const auto& c : cases) {
    // The query's ct value chooses the Content-Type of the server's answer.
    s.URL = server_->Url(std::string("/file/") + c.answer + "?ct=" + c.ct);
    std::string e;
    try {
      s.ConsultarSituacao("10.0123.45-7", c.cnpj);  // digits only on the wire
    } catch (const EFiscSuframa& ex) {
      e = ex.what();
    }
    EXPECT_EQ(e, c.error) << c.answer;
    EXPECT_EQ(s.Situacao().Codigo(), c.code) << c.answer;
  }
  // The last case failed and left the code at 0, which has this description.
  EXPECT_EQ(s.Situacao().Descricao(), "Ocorreu erro na conexão com o webservice");
  auto log = server_->LogLines();
  // The log also holds the requests of earlier tests. Each case sends one request, so with seven
  // cases the first of them is seven entries from the end.
  const std::string& primeiro = log[log.size() - std::size(cases)];
  EXPECT_NE(primeiro.find("<cnpj>11222333000181</cnpj><inscsuf>100123457</inscsuf>"), std::string::npos) << primeiro;
  // The SOAPAction header carries the endpoint address in quotes, which the JSON log escapes.
  EXPECT_NE(log.back().find("\"SOAPAction\": \"\\\"" + s.URL + "\\\"\""), std::string::npos);

  size_t before = server_->LogLines().size();
  // Only the last digit differs from the valid registration 100123457, so it is the check digit
  // that fails, before a request is sent.
  EXPECT_EQ(Erro([&] { s.ConsultarSituacao("100123458"); }).rfind("Erro de validação: \r\n", 0), 0u);
  EXPECT_EQ(server_->LogLines().size(), before);
  s.URL = server_->Url("/status/500");
  // An HTTP failure is reported under the same introduction as a SOAP fault. Only the start is
  // compared, as more text may follow the status.
  EXPECT_EQ(Erro([&] { s.ConsultarSituacao("100123457"); })
                .rfind("Ocorreu o seguinte erro ao consumir o webService Suframa:\r\n  - HTTP 500", 0),
            0u);
  TFiscSuframaSituacao sit;
  sit.SetCodigo(2);
  EXPECT_EQ(sit.Descricao(), "Empresa habilitada");
  sit.SetCodigo(9);
  // An unknown code gives a fixed text and does not raise.
  EXPECT_EQ(sit.Descricao(), "Descrição da situação ainda não implementada");
}

}  // namespace
