// Stations posting at once, and a posting stopped between its two commits.
// The server cases run worker processes of this same program (see
// posting_worker.h) on the loopback server and skip without it; the
// embedded cases run two attachments of one process.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/system/technical_log.h"
#include "core/tabledata/testing/test_database.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/os/paths.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/document_counters.h"
#include "sales/posting/data/pending_postings.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/posting/tests/posting_worker.h"
#include "sales/posting/tests/storing_failures.h"

namespace quinvo::vendas {
namespace {

namespace fs = std::filesystem;
using db::testing::FbMode;

// The worker's entry: this program run again by the server cases.
TEST(PostingWorker, Run) {
  if (!testing::EhTrabalhador()) GTEST_SKIP() << "the worker process of the concurrent posting cases";
  const int codigo = testing::ExecutaTrabalhador();
  std::fflush(stdout);
  std::_Exit(codigo);
}

struct Resultado {
  int codigo = -1;
  std::vector<std::string> ok, erros;
};

// Starts a worker of this program with its settings.
std::unique_ptr<QProcess> IniciaTrabalhador(const std::string& banco, const fs::path& local, const std::string& tipo,
                                            int quantas, int cliente) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUINVO_POSTING_WORKER", "1");
  env.insert("QUINVO_POSTING_DB", QString::fromStdString(banco));
  env.insert("QUINVO_POSTING_LOCAL", QString::fromStdString(local.string()));
  env.insert("QUINVO_POSTING_KIND", QString::fromStdString(tipo));
  env.insert("QUINVO_POSTING_COUNT", QString::number(quantas));
  env.insert("QUINVO_POSTING_CLIENT", QString::number(cliente));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::SeparateChannels);
  p->start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
           QStringList{"--gtest_filter=PostingWorker.Run"});
  return p;
}

Resultado Espera(QProcess& p) {
  Resultado r;
  if (!p.waitForFinished(240000)) {
    p.kill();
    p.waitForFinished();
    r.erros.push_back("o trabalhador não terminou");
    return r;
  }
  r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  std::istringstream linhas(p.readAllStandardOutput().toStdString());
  for (std::string l; std::getline(linhas, l);) {
    if (l.rfind("OK ", 0) == 0) r.ok.push_back(l.substr(3));
    if (l.rfind("ERRO ", 0) == 0) r.erros.push_back(l.substr(5));
  }
  if (r.codigo != 0 && r.codigo != 7) r.erros.push_back(p.readAllStandardError().toStdString());
  return r;
}

bool SemServidor() {
  if (db::testing::ServerFromEnv()) return false;
  if (db::testing::ServerRequired()) ADD_FAILURE() << "QUINVO_TEST_FB_REQUIRED=1 but QUINVO_TEST_FB_HOST is not set";
  return true;
}

int64_t Inteiro(db::Connection& c, const std::string& sql) {
  const auto l = sql::Primeira(c, sql);
  return l && !(*l)[0].IsNull() ? (*l)[0].ToInt64() : 0;
}

struct CasoConcorrente {
  const char* nome;
  const char* tipo;
  int estacoes;
  int vendas;           // posted by each station
  const char* numeros;  // the document numbers of the stored sales
  const char* contador;
};

constexpr const char* kNumerosNFe = "SELECT NumeroNFe FROM Vendas WHERE NumeroNFe IS NOT NULL";
constexpr const char* kContadorNFe = "SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1";

class ConcurrentPostingTest : public ::testing::TestWithParam<CasoConcorrente> {};

TEST_P(ConcurrentPostingTest, StationsPostingAtOnceStoreEverySaleUnderDistinctNumbers) {
  if (SemServidor()) GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
  const CasoConcorrente caso = GetParam();
  db::testing::TempFolder pasta("quinvo-posting-concurrent");
  tabledata::BancoTeste banco(testing::kTabelasPostagem, FbMode::Server);
  testing::PreparaBancoPostagem(banco.Conexao());
  const std::string caminho = banco.Banco().DatabasePath();
  const auto inicio = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<QProcess>> estacoes;
  for (int i = 0; i < caso.estacoes; ++i)
    estacoes.push_back(IniciaTrabalhador(caminho, pasta.Path() / ("estacao" + std::to_string(i + 1) + ".db"),
                                         caso.tipo, caso.vendas, 10 + i));
  std::vector<Resultado> resultados;
  for (auto& p : estacoes) resultados.push_back(Espera(*p));
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  size_t gravadas = 0, falhas = 0;
  for (const Resultado& r : resultados) {
    gravadas += r.ok.size();
    falhas += r.erros.size();
  }
  const size_t total = static_cast<size_t>(caso.estacoes) * static_cast<size_t>(caso.vendas);
  std::printf("%d estações x %d vendas (%s): %zu de %zu gravadas, %zu falhas, %.1f s\n", caso.estacoes, caso.vendas,
              caso.tipo, gravadas, total, falhas, segundos);
  RecordProperty("gravadas", static_cast<int>(gravadas));
  RecordProperty("falhas", static_cast<int>(falhas));
  for (const Resultado& r : resultados) {
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.ok.size(), static_cast<size_t>(caso.vendas));
    for (const std::string& e : r.erros) ADD_FAILURE() << "a posting failed: " << e;
  }
  db::Connection& c = banco.Conexao();
  EXPECT_EQ(Inteiro(c, "SELECT COUNT(*) FROM Vendas"), static_cast<int64_t>(total));
  std::set<int64_t> numeros;
  for (const sql::Linha& l : sql::Consulta(c, caso.numeros)) numeros.insert(l[0].ToInt64());
  EXPECT_EQ(numeros.size(), total) << "the same number was stored twice";
  // The counter stands on the last number given.
  ASSERT_FALSE(numeros.empty());
  EXPECT_EQ(Inteiro(c, caso.contador), *numeros.rbegin());
  // An NF-e whose XML was built is stored under the number of its key.
  for (const sql::Linha& l : sql::Consulta(c, "SELECT v.NumeroNFe, k.ChaveAcesso FROM Vendas v JOIN "
                                              "VendasChaveProtNFe k ON k.NumeroVenda = v.NumeroVenda WHERE "
                                              "k.ChaveAcesso IS NOT NULL"))
    EXPECT_EQ(NumeroDaChaveNFe(text::Trim(l[1].ToText())), static_cast<int>(l[0].ToInt64()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ConcurrentPostingTest,
    ::testing::Values(CasoConcorrente{"NFe", "nfe", 2, 20, kNumerosNFe, kContadorNFe},
                      CasoConcorrente{"Recibo", "recibo", 2, 20, "SELECT NumeroNF FROM Vendas WHERE Situacao = 'RC'",
                                      "SELECT NumeroRec FROM NumeroNF WHERE CodEmpresa = 1"},
                      CasoConcorrente{"NFeFourStations", "nfe", 4, 20, kNumerosNFe, kContadorNFe},
                      CasoConcorrente{"NFeEightStations", "nfe", 8, 40, kNumerosNFe, kContadorNFe}),
    [](const ::testing::TestParamInfo<CasoConcorrente>& i) { return std::string(i.param.nome); });

struct CasoParada {
  const char* nome;
  bool antes_do_commit;  // the main commit refused (else the clean-up after it)
  int64_t vendas;        // stored by the interrupted posting
  size_t linhas;         // work lines once the next start ran
  int concluidas;        // sales the next start finished
};

class StoppedPostingTest : public ::testing::TestWithParam<CasoParada> {};

// The posting is cut where a stop would cut it, by the databases: the main
// commit refused with the station's mark left behind, or the work lines that
// cannot be emptied after the main commit.
TEST_P(StoppedPostingTest, TheNextStartStoresNothingTwiceAndSettlesTheWorkLines) {
  if (SemServidor()) GTEST_SKIP() << "no Firebird server (QUINVO_TEST_FB_HOST unset)";
  const CasoParada caso = GetParam();
  db::testing::TempFolder pasta("quinvo-posting-stopped");
  tabledata::BancoTeste banco(testing::kTabelasPostagem, FbMode::Server);
  testing::PreparaBancoPostagem(banco.Conexao());
  const fs::path arquivo = pasta.Path() / "estacao.db";
  TMD_SQLite local(nullptr, arquivo.string());
  std::optional<testing::FalhaNoBanco> commit;
  std::optional<testing::FalhaNoTrabalho> trabalho;
  if (caso.antes_do_commit) {
    commit.emplace(banco, "", "programa interrompido");
    trabalho.emplace(*local.FDConnection1, "DELETE", "VendasGravacaoPendente", "programa interrompido");
  } else {
    trabalho.emplace(*local.FDConnection1, "DELETE", "VendasItensTMP", "programa interrompido", testing::kNaLimpeza);
  }
  auto p = IniciaTrabalhador(banco.Banco().DatabasePath(), arquivo, "nfe", 1, 10);
  const Resultado r = Espera(*p);
  ASSERT_EQ(r.codigo, 0);
  // Before the commit nothing is stored; after it the sale is, and the
  // failure emptying the work lines reaches the caller all the same.
  ASSERT_EQ(r.erros.size(), 1u);
  EXPECT_NE(r.erros[0].find("programa interrompido"), std::string::npos) << r.erros[0];
  EXPECT_TRUE(r.ok.empty());
  if (commit) commit->Libera();
  trabalho->Libera();
  db::Connection& c = banco.Conexao();
  EXPECT_EQ(Inteiro(c, "SELECT COUNT(*) FROM Vendas"), caso.vendas);
  // The next start of that station.
  EXPECT_EQ(LerItensTMP(*local.FDConnection1).size(), 3u) << "the interruption left the work lines";
  EXPECT_EQ(Inteiro(*local.FDConnection1, "SELECT COUNT(*) FROM VendasGravacaoPendente"), 1) << "and the mark";
  EXPECT_EQ(ConcluirGravacoesPendentes(c, *local.FDConnection1), caso.concluidas);
  EXPECT_EQ(LerItensTMP(*local.FDConnection1).size(), caso.linhas);
  EXPECT_EQ(Inteiro(*local.FDConnection1, "SELECT COUNT(*) FROM VendasGravacaoPendente"), 0);
  EXPECT_EQ(ConcluirGravacoesPendentes(c, *local.FDConnection1), 0) << "a second start finds nothing to do";
  EXPECT_EQ(Inteiro(c, "SELECT COUNT(*) FROM Vendas"), caso.vendas);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StoppedPostingTest,
    ::testing::Values(CasoParada{"AfterTheMainCommit", false, 1, 0, 1},
                      CasoParada{"BeforeTheMainCommit", true, 0, 3, 0}),
    [](const ::testing::TestParamInfo<CasoParada>& i) { return std::string(i.param.nome); });

// ---- one process, two attachments of an embedded database

class CounterPostingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::SetRoot(pasta_.Path());
    fs::create_directories(pasta_.Path() / "TMP");
    local_ = std::make_unique<TMD_SQLite>();
    banco_ = std::make_unique<tabledata::BancoTeste>(testing::kTabelasPostagem);
    testing::PreparaBancoPostagem(banco_->Conexao());
    testing::CarregaGlobaisPostagem();
    VendaAtual = {};
    GravarItensTMP(Local(), testing::ItensPostagem());
  }
  void TearDown() override {
    banco_.reset();
    local_.reset();
    paths::ResetRoot();
    VendaAtual = {};
  }
  db::Connection& Local() { return *local_->FDConnection1; }
  db::FbConnection& Principal() { return banco_->Conexao(); }

  ContextoVenda Contexto(const TelaVenda& tela) {
    ContextoVenda ctx;
    ctx.principal = &Principal();
    ctx.local = &Local();
    ctx.tela = tela;
    ctx.cliente = {10, "CLIENTE 10", "", "SP", "", "", ""};
    ctx.CodEmpresa = 1;
    ctx.TextoEmpresa = TextoEmpresa;
    ctx.TextoCustomizacao = TextoCustomizacao;
    ctx.hoje = {2026, 3, 5};
    ctx.agora = {10, 30, 0, 0};
    return ctx;
  }
  AcoesConclusao Acoes(ContextoVenda& ctx) {
    AcoesConclusao a;
    a.mensagem = [this](const std::string& t) { mensagens_.push_back(t); };
    a.recalcular = [this, &ctx] {
      RecalcularValoresItemNaBase(Local(), OpcoesDaVenda(ctx.tela, ctx.cliente, VendaAtual), VendaAtual);
    };
    return a;
  }
  void Conclui(const TelaVenda& tela) {
    ContextoVenda ctx = Contexto(tela);
    ConcluirVendaCom(ctx, VendaAtual, Acoes(ctx));
  }
  // Another station takes the next NF-e number and commits.
  void OutraEstacaoTomaNumero() {
    auto outra = banco_->Banco().Attach();
    outra->StartTransaction();
    TomarNumeroDocumento(*outra, ContadorDocumento::NFe, 1);
    outra->Commit();
  }
  int64_t Numero(const std::string& sql) { return Inteiro(*banco_->Banco().Attach(), sql); }
  // The last line of the program's technical log.
  static std::string UltimaLinhaDoLog() {
    std::ifstream in(ArquivoLogTecnico());
    std::string linha, ultima;
    while (std::getline(in, linha))
      if (!linha.empty()) ultima = linha;
    return ultima;
  }

  db::testing::TempFolder pasta_{"quinvo-posting-counters"};
  std::unique_ptr<TMD_SQLite> local_;
  std::unique_ptr<tabledata::BancoTeste> banco_;
  std::vector<std::string> mensagens_;
};

TEST_F(CounterPostingTest, APreviewTakenByAnotherStationPostsUnderTheNextFreeNumberAndSaysSo) {
  VendaAtual.NumeroDocumentoVenda = "1001";  // the wizard's preview
  VendaAtual.StatusRetornoNFe = 100;
  OutraEstacaoTomaNumero();                   // 1001 is gone
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT NumeroNFe FROM Vendas"), 1002);
  EXPECT_EQ(Numero("SELECT NumeroNF FROM NumeroNF"), 1002);
  ASSERT_FALSE(mensagens_.empty());
  EXPECT_NE(mensagens_.back().find("número 1002"), std::string::npos) << mensagens_.back();
  EXPECT_NE(mensagens_.back().find("1001"), std::string::npos);
}

TEST_F(CounterPostingTest, AStoredNumberIsPassedOverAndAFreePreviewIsKeptSilently) {
  sql::Executa(Principal(), "INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (900, 1, 1001)");
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT NumeroNFe FROM Vendas WHERE NumeroVenda <> 900"), 1002);
  // The next sale's preview is free: no message.
  mensagens_.clear();
  GravarItensTMP(Local(), testing::ItensPostagem());
  VendaAtual = {};
  VendaAtual.NumeroDocumentoVenda = "1003";
  VendaAtual.StatusRetornoNFe = 100;
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT MAX(NumeroNFe) FROM Vendas"), 1003);
  EXPECT_TRUE(mensagens_.empty());
}

TEST_F(CounterPostingTest, AnNFeWhoseXMLWasBuiltKeepsTheNumberOfItsKey) {
  // Built with the number reserved then; the counter moved on since.
  const NumeroReservado r = ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda");
  ASSERT_EQ(r.numero, 1001);
  EXPECT_TRUE(r.aviso.empty());
  OutraEstacaoTomaNumero();
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.NumeroNFeReservado = 1001;
  VendaAtual.StatusRetornoNFe = 100;
  TelaVenda tela = testing::TelaPostagem(false);
  tela.EmissaoNFe.ChaveAcesso = testing::ChaveComNumero(1001);
  Conclui(tela);
  EXPECT_EQ(Numero("SELECT NumeroNFe FROM Vendas"), 1001);
  EXPECT_EQ(Numero("SELECT NumeroNF FROM NumeroNF"), 1002) << "the counter is never set back";
  EXPECT_TRUE(mensagens_.empty());
}

TEST_F(CounterPostingTest, AnNFeWhoseNumberAnotherSaleStoredIsRefusedAndNothingIsStored) {
  sql::Executa(Principal(), "INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (900, 1, 1001)");
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  TelaVenda tela = testing::TelaPostagem(false);
  tela.EmissaoNFe.ChaveAcesso = testing::ChaveComNumero(1001);
  try {
    Conclui(tela);
    ADD_FAILURE() << "stored a second sale with NF-e 1001";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("A NF-e nº 1001 já está gravada na venda 900"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
}

TEST_F(CounterPostingTest, TheReservationOfARebuiltNFeKeepsItsNumberUnlessAnotherSaleStoredIt) {
  EXPECT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda").numero, 1001);
  EXPECT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 1001, "Venda").numero, 1001) << "a rebuild keeps its number";
  sql::Executa(Principal(), "INSERT INTO Vendas (NumeroVenda, CodEmpresa, NumeroNFe) VALUES (900, 1, 1001)");
  const NumeroReservado r = ReservarNumeroNFe(Principal(), 1, "1001", 1001, "Venda");
  EXPECT_EQ(r.numero, 1002);
  EXPECT_NE(r.aviso.find("número 1002"), std::string::npos) << r.aviso;
}

// A sale cancelled after its XML took a number: a number never sent goes
// back when no later one was taken (the next NF-e gets it); otherwise, and
// for a number sent and not authorised, the clerk is told it must be voided.
TEST_F(CounterPostingTest, AnAbandonedNFeNumberGoesBackOrIsOfferedForVoiding) {
  struct Caso {
    const char* nome;
    bool outra_estacao, enviada;
    int status;
    std::string pergunta;  // start of the question; empty: none
    int64_t contador;      // afterwards
  };
  const std::vector<Caso> casos = {
      {"não enviada", false, false, -1, "", 1000},
      {"não enviada, outro número tomado depois", true, false, -1,
       "A NF-e nº 1001 não foi enviada à SEFAZ, e outro número já foi tomado depois dela.", 1002},
      {"rejeitada", false, true, 539, "A NF-e nº 1001 foi enviada à SEFAZ e não foi autorizada.", 1001},
      {"envio sem resposta", false, true, 0, "A NF-e nº 1001 foi enviada à SEFAZ e não foi autorizada.", 1001},
      {"autorizada", false, true, 100, "", 1001},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    sql::Executa(Principal(), "UPDATE NumeroNF SET NumeroNF = 1000 WHERE CodEmpresa = 1");
    ASSERT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda").numero, 1001);
    if (c.outra_estacao) OutraEstacaoTomaNumero();
    const std::string pergunta = AbandonarNumeroNFe(Principal(), 1, 1001, c.status, c.enviada);
    if (c.pergunta.empty()) {
      EXPECT_EQ(pergunta, "");
    } else {
      EXPECT_EQ(pergunta.rfind(c.pergunta, 0), 0u) << pergunta;
      EXPECT_NE(pergunta.find("o número 1001 precisa ser inutilizado na SEFAZ"), std::string::npos) << pergunta;
    }
    EXPECT_EQ(Numero("SELECT NumeroNF FROM NumeroNF WHERE CodEmpresa = 1"), c.contador);
  }
  // Given back, the number is the next NF-e's.
  sql::Executa(Principal(), "UPDATE NumeroNF SET NumeroNF = 1000 WHERE CodEmpresa = 1");
  ASSERT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda").numero, 1001);
  EXPECT_EQ(AbandonarNumeroNFe(Principal(), 1, 1001, -1, false), "");
  EXPECT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda").numero, 1001);
}

TEST_F(CounterPostingTest, APostingWaitsForTheCounterAnotherStationHoldsAndTakesTheNextNumber) {
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  auto outra = banco_->Banco().Attach();
  outra->StartTransaction();
  TomarNumeroDocumento(*outra, ContadorDocumento::NFe, 1);  // holds the row
  std::thread estacao([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    outra->Commit();
  });
  Conclui(testing::TelaPostagem(false));
  estacao.join();
  EXPECT_EQ(Numero("SELECT NumeroNFe FROM Vendas"), 1002);
}

TEST_F(CounterPostingTest, ALockHeldPastTheWaitIsReportedAsAStoringErrorAfterOneWait) {
  Principal().LockTimeout = 1;
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  auto outra = banco_->Banco().Attach();
  outra->StartTransaction();
  TomarNumeroDocumento(*outra, ContadorDocumento::NFe, 1);
  const auto inicio = std::chrono::steady_clock::now();
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "stored while the counter was held";
  } catch (const Exception& e) {
    const std::string m = e.what();
    // "Erro ao gravar: ", two carriage returns and the failure's own message.
    EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
    EXPECT_GT(m.size(), std::string("Erro ao gravar: \r\r").size()) << m;
    EXPECT_NE(UltimaLinhaDoLog().find("[gravação da venda]"), std::string::npos) << UltimaLinhaDoLog();
  }
  // Waited the setting, not a fixed number of runs (at most about twice
  // the setting: the server's wait runs out on a whole second).
  const auto passou = std::chrono::steady_clock::now() - inicio;
  EXPECT_GE(passou, std::chrono::milliseconds(900));
  EXPECT_LT(passou, std::chrono::milliseconds(3000));
  outra->Rollback();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 0);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_FALSE(sql::ExisteTabela(Local(), "VendasGravacaoPendente") &&
               Inteiro(Local(), "SELECT COUNT(*) FROM VendasGravacaoPendente") > 0);
}

TEST_F(CounterPostingTest, AnotherRowHeldPastTheWaitEndsThePostingOnceTheWaitIsOverSayingSo) {
  // Another station keeps the client's statistics row changed and not
  // committed for longer than the wait.
  sql::Executa(Principal(), "INSERT INTO CadClientesInfCom (CodCliente) VALUES (10)");
  Principal().LockTimeout = 1;
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  auto outra = banco_->Banco().Attach();
  outra->StartTransaction();
  sql::Executa(*outra, "UPDATE CadClientesInfCom SET ValorUltCompra = 1 WHERE CodCliente = 10");
  const auto inicio = std::chrono::steady_clock::now();
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "stored while the client's row was held";
  } catch (const Exception& e) {
    const std::string m = e.what();
    // "Erro ao gravar: ", two carriage returns and the server's conflict.
    EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
    EXPECT_NE(text::LowerAscii(m).find("conflict"), std::string::npos) << m;
    EXPECT_NE(text::LowerAscii(UltimaLinhaDoLog()).find("conflict"), std::string::npos) << UltimaLinhaDoLog();
  }
  const auto passou = std::chrono::steady_clock::now() - inicio;
  EXPECT_GE(passou, std::chrono::milliseconds(900));
  EXPECT_LT(passou, std::chrono::milliseconds(3000));
  outra->Rollback();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 0);
  EXPECT_EQ(Numero("SELECT NumeroNF FROM NumeroNF"), 1000) << "the counter came back";
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
}

TEST_F(CounterPostingTest, AReservationPastTheWaitNamesTheSaleAndTheCounterAndTakesNoNumber) {
  Principal().LockTimeout = 1;
  auto outra = banco_->Banco().Attach();
  outra->StartTransaction();
  TomarNumeroDocumento(*outra, ContadorDocumento::NFe, 1);
  try {
    ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda do cliente 10 - CLIENTE 10, documento nº 1001");
    ADD_FAILURE() << "reserved while the counter was held";
  } catch (const Exception& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("Venda do cliente 10 - CLIENTE 10, documento nº 1001: o número da NF-e não pôde ser reservado. "
                      "O contador NumeroNF da empresa 1 ficou ocupado por outra estação por mais tempo que a espera "
                      "configurada de 1 s.",
                      0),
              0u)
        << m;
  }
  EXPECT_FALSE(Principal().InTransaction());
  outra->Rollback();
  EXPECT_EQ(ReservarNumeroNFe(Principal(), 1, "1001", 0, "Venda").numero, 1001) << "the failed one took nothing";
}

TEST_F(CounterPostingTest, StoppedAfterTheMainCommitTheNextStartClearsTheWorkOfTheStoredSale) {
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  sql::Executa(Local(), "INSERT INTO VendasNFAntecPagto (ChaveAcesso) VALUES ('35260112345678000195550010000000011000000011')");
  testing::FalhaNoTrabalho limpeza(Local(), "DELETE", "VendasItensTMP", "programa interrompido", testing::kNaLimpeza);
  // The emptying's failure reaches the caller; the stored sale's mark stays.
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "the failure emptying the work tables was not passed on";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("programa interrompido"), std::string::npos) << e.what();
  }
  limpeza.Libera();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM VendasNFAntecPagto"), 1);
  ASSERT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_EQ(ConcluirGravacoesPendentes(Principal(), Local()), 1);
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  EXPECT_EQ(Inteiro(Local(), "SELECT COUNT(*) FROM VendasNFAntecPagto"), 0);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
}

TEST_F(CounterPostingTest, AMainCommitThatNeverCameLeavesTheWorkLinesToConcludeOnce) {
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  // The main commit refused, and the mark of the station left as a stop
  // leaves it.
  testing::FalhaNoBanco commit(*banco_, "", "programa interrompido");
  testing::FalhaNoTrabalho marca(Local(), "DELETE", "VendasGravacaoPendente", "programa interrompido");
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "the refused commit stored the sale";
  } catch (const Exception& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
    EXPECT_NE(m.find("programa interrompido"), std::string::npos) << m;
  }
  commit.Libera();
  marca.Libera();
  EXPECT_EQ(Inteiro(Local(), "SELECT COUNT(*) FROM VendasGravacaoPendente"), 1);
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 0);
  EXPECT_EQ(ConcluirGravacoesPendentes(Principal(), Local()), 0);
  ASSERT_EQ(LerItensTMP(Local()).size(), 3u);
  VendaAtual.StatusRetornoNFe = 100;
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
  EXPECT_TRUE(LerItensTMP(Local()).empty());
}

// ---- full disks

// A small filesystem of its own (tmpfs) for one test, where the test may
// mount one; unmounted when it goes. Filled, its files cannot grow.
class DiscoPequeno {
 public:
  explicit DiscoPequeno(const fs::path& ponto) : ponto_(ponto) {
    fs::create_directories(ponto_);
    montado_ = ::mount("tmpfs", ponto_.c_str(), "tmpfs", 0, "size=48m") == 0;
  }
  ~DiscoPequeno() {
    if (montado_) ::umount2(ponto_.c_str(), MNT_DETACH);
  }
  bool Montado() const { return montado_; }
  // Takes what is left of it.
  void Enche() {
    std::ofstream f(ponto_ / "enchimento", std::ios::binary);
    const std::string bloco(64 * 1024, 'x');
    while (f.write(bloco.data(), static_cast<std::streamsize>(bloco.size())) && f.flush()) {
    }
  }
  void Libera() { fs::remove(ponto_ / "enchimento"); }

 private:
  fs::path ponto_;
  bool montado_ = false;
};

// The main database on a disk that fills during the posting: the clerk gets
// "Erro ao gravar: " with the server's words, nothing is stored, and once
// there is space the same sale is concluded.
TEST_F(CounterPostingTest, AFullDatabaseDiskStoresNothingSaysSoAndTheSaleIsConcludedOnceThereIsSpace) {
  DiscoPequeno disco(pasta_.Path() / "disco");
  if (!disco.Montado()) GTEST_SKIP() << "no filesystem of its own can be mounted here";
  banco_.reset();
  const char* antes = std::getenv("TMPDIR");
  const std::string tmpdir = antes ? antes : "";
  setenv("TMPDIR", (pasta_.Path() / "disco").c_str(), 1);
  banco_ = std::make_unique<tabledata::BancoTeste>(testing::kTabelasPostagem);
  antes ? setenv("TMPDIR", tmpdir.c_str(), 1) : unsetenv("TMPDIR");
  testing::PreparaBancoPostagem(banco_->Conexao());
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  // The tables that take what the database file holds free are made while
  // there is space: a definition written to a full disk can spoil the
  // file's header, which is the engine's own fault, not the posting's.
  banco_->Executa("CREATE TABLE ENCHIMENTO (TEXTO VARCHAR(8000))");
  constexpr int kTabelasAvulsas = 400;
  for (int k = 0; k < kTabelasAvulsas; ++k)
    banco_->Executa("CREATE TABLE ENCHIMENTO" + std::to_string(k) + " (X INTEGER)");
  // The disk filled, then what the database file holds free: rows of a table
  // of its own, until the file cannot grow, then smaller rows until not even
  // they find room in a page already made.
  disco.Enche();
  for (int tamanho : {8000, 1000, 100, 10}) {
    bool cheio = false;
    for (int i = 0; i < 20000 && !cheio; ++i) {
      try {
        banco_->Executa("INSERT INTO ENCHIMENTO (TEXTO) SELECT LPAD('', " + std::to_string(tamanho) +
                        ", 'x') FROM RDB$DATABASE");
      } catch (const std::exception& e) {
        cheio = db::IsDiskFull(e);
        if (!cheio) throw;
      }
    }
    ASSERT_TRUE(cheio) << "the database file did not fill its disk with rows of " << tamanho;
  }
  // Pages the file holds free but that table cannot take go to the tables
  // made before, one row each, until none is left.
  bool sem_paginas = false;
  for (int k = 0; k < kTabelasAvulsas && !sem_paginas; ++k) {
    try {
      banco_->Executa("INSERT INTO ENCHIMENTO" + std::to_string(k) + " (X) VALUES (1)");
    } catch (const std::exception& e) {
      sem_paginas = db::IsDiskFull(e);
      if (!sem_paginas) throw;
    }
  }
  ASSERT_TRUE(sem_paginas) << "the database file kept free pages";
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "stored on a full disk";
  } catch (const Exception& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
    EXPECT_NE(m.find("No space left on device"), std::string::npos) << m;
  }
  EXPECT_NE(UltimaLinhaDoLog().find("No space left on device"), std::string::npos) << UltimaLinhaDoLog();
  disco.Libera();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 0);
  ASSERT_EQ(LerItensTMP(Local()).size(), 3u);
  VendaAtual.StatusRetornoNFe = 100;
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  banco_.reset();  // off the small disk before it goes
}

// The station's work database cannot grow (SQLite's own "database or disk
// is full", the database at its page limit): the error that ended the
// posting is the one told, not the rollback that followed it.
TEST_F(CounterPostingTest, AFullStationDiskIsToldAsSuchNotAsTheRollbackThatFollowedIt) {
  VendaAtual.NumeroDocumentoVenda = "1001";
  VendaAtual.StatusRetornoNFe = 100;
  // The table of the posting marks is gone and the file holds no free page:
  // the mark the posting writes needs the file to grow.
  sql::Executa(Local(), "DROP TABLE IF EXISTS VendasGravacaoPendente");
  sql::Executa(Local(), "VACUUM");
  const int64_t paginas = Inteiro(Local(), "PRAGMA page_count");
  Inteiro(Local(), "PRAGMA max_page_count = " + std::to_string(paginas));
  try {
    Conclui(testing::TelaPostagem(false));
    ADD_FAILURE() << "stored with a full station disk";
  } catch (const Exception& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.rfind("Erro ao gravar: \r\r", 0), 0u) << m;
    EXPECT_NE(m.find("disk is full"), std::string::npos) << m;
    EXPECT_EQ(m.find("rollback"), std::string::npos) << m;
  }
  EXPECT_NE(UltimaLinhaDoLog().find("disk is full"), std::string::npos) << UltimaLinhaDoLog();
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 0);
  Inteiro(Local(), "PRAGMA max_page_count = 1073741823");
  ASSERT_EQ(LerItensTMP(Local()).size(), 3u);
  VendaAtual.StatusRetornoNFe = 100;
  Conclui(testing::TelaPostagem(false));
  EXPECT_EQ(Numero("SELECT COUNT(*) FROM Vendas"), 1);
}

}  // namespace
}  // namespace quinvo::vendas
