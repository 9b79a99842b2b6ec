// 500 slips of one batch to their remittance files and PDFs, and a CNAB
// return of 10,000 paid titles written off, on the embedded database.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "boleto/banks/banks.h"
#include "core/tabledata/testing/test_database.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/billing_rows.h"
#include "finance/billing/data/write_off.h"
#include "platform/db/testing/fb_test_db.h"
#include "platform/os/paths.h"
#include "prints/boleto/fisc_boleto_fc_fr.h"
#include "registries/common/sql_rows.h"
#include "prints/boleto/slip_template.h"

namespace {

using namespace quinvo;
using namespace quinvo::billing;
namespace fs = std::filesystem;

// Inserts one account for company 1 and returns the IDPK generated for it. The number range starts
// at 1 and runs to 9999999, so it is far wider than the 500 slips of a batch.
int Conta(db::Connection& c, const std::string& agrupar) {
  return registries::sql::Insert(c, "ConfigBoletos",
                                 {{"CodEmpresa", 1}, {"NumBanco", "756"}, {"Agencia", "3069"}, {"DigitoAg", "0"},
                                  {"ContaCorrente", "12345"}, {"DigitoCC", "6"}, {"CodigoCedente", "123456"},
                                  {"Convenio", "123456"}, {"Modalidade", "01"}, {"Carteira", "1"},
                                  {"Cedente", "EMPRESA MODELO LTDA"}, {"CPF_CNPJ", "12345678000195"},
                                  {"AssociarNNNF", "N"}, {"NossoNumeroInicio", "1"}, {"NossoNumeroFim", "9999999"},
                                  {"NossoNumeroProximo", "1"}, {"Layout", "240"}, {"NumRemessa", 0},
                                  {"CaminhoRemessa", "C:\\Quinvo\\remessa\\12345"}, {"AgruparRemessa", agrupar}},
                                 "IDPK");
}

// Times GerarBoletoLote by itself: the account row, the slip component and the PDF writer are made
// anew while the clock is paused.
void BM_Lote500BoletosRemessaEPDF(benchmark::State& state) {
  // Fonts and PDF output need the GUI application (offscreen).
  static int argc = 1;
  // QGuiApplication keeps references to argc and argv, so these are static like the application
  // itself. A process may hold one such object, and the library may enter this function more than
  // once.
  static char name[] = "quinvo_finance_billing_bench";
  static char* argv[] = {name, nullptr};
  // The last argument 0 keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
  db::testing::TempFolder pasta("quinvo-billing-bench");
  // The root is set before Resolve is called, so the template is laid out under the temporary
  // folder.
  paths::SetRoot(pasta.Path());
  boleto::InstalarBancos();
  tabledata::BancoTeste banco({"ConfigBoletos", "CtrlFaturamento", "CadClientes", "CadClientesCob", "ContaCorrente"});
  const fs::path modelo = paths::Resolve("C:\\Quinvo\\Boleto.fr3");
  prints::boleto::LaySlipTemplate(modelo.parent_path());
  std::vector<LinhaBoleto> linhas(500);
  // Row 0 is sale 1, invoice 1000A, value 10; row 499 is sale 500, invoice 1499A, value 509.
  for (int i = 0; i < 500; ++i) {
    linhas[i].NumeroVenda = i + 1;
    linhas[i].NumeroFat = std::to_string(1000 + i) + "A";
    linhas[i].VencimentoFat = Date{2025, 4, 10};
    linhas[i].ValorFat = 10 + i;
  }
  PedidoEmissaoLote p;
  p.CodEmpresa = 1;
  p.NumBancoCaixa = "756";
  p.Hoje = Date{2025, 3, 14};
  p.Agora = EncodeDateTime(2025, 3, 14, 9, 30);
  for (auto _ : state) {
    state.PauseTiming();
    // A new account row puts NossoNumeroProximo back at 1 and NumRemessa at 0, so an iteration
    // does not start from the counters of the one before.
    banco.Executa("DELETE FROM ConfigBoletos");
    const auto conta = ContaPorId(banco.Conexao(), Conta(banco.Conexao(), "Sim"));
    boleto::TFiscBoleto b;
    prints::boleto::TFiscBoletoFCFR fc;
    fc.FastReportFile = modelo.string();
    b.SetFiscBoletoFC(&fc);
    report::TRDprint rd;
    // An output handler with an empty body: a report handed to it goes no further.
    rd.Saida = [](const report::TRDprint&) {};
    state.ResumeTiming();
    const auto r = GerarBoletoLote(banco.Conexao(), *conta, linhas, b, &fc, rd, p);
    benchmark::DoNotOptimize(r.PDFs.size());
  }
  paths::ResetRoot();
}
// A fixed count of one stops the library from repeating the run until its timing settles.
BENCHMARK(BM_Lote500BoletosRemessaEPDF)->Unit(benchmark::kSecond)->Iterations(1);

// Builds one return file in memory, then times ProcessarRetornoCNAB against receivables whose
// invoice numbers match it.
void BM_RetornoTitulos(benchmark::State& state) {
  const int titulos = static_cast<int>(state.range(0));
  db::testing::TempFolder pasta("quinvo-billing-bench");
  paths::SetRoot(pasta.Path());
  boleto::InstalarBancos();
  tabledata::BancoTeste banco({"ConfigBoletos", "CtrlFaturamento", "CadClientes", "ContaCorrente", "Vendas"});
  const auto conta = ContaPorId(banco.Conexao(), Conta(banco.Conexao(), "Sim"));
  // Positions count from 1 as in CNAB layouts, so {8, "3"} lands at index 7. A value has to end by
  // position 240, or replace would lengthen the record.
  auto linha = [](std::initializer_list<std::pair<size_t, std::string>> campos) {
    std::string l(240, ' ');
    for (const auto& [pos, v] : campos) l.replace(pos - 1, v.size(), v);
    return l + "\r\n";
  };
  std::string ret = linha({{1, "7560000"}, {8, "0"}, {18, "2"}, {19, "12345678000195"}, {53, "03069"},
                           {59, "000000012345"}, {71, "6"}, {73, "EMPRESA MODELO LTDA"}, {143, "2"}, {144, "14032025"},
                           {158, "000001"}});
  ret += linha({{1, "7560001"}, {8, "1"}, {18, "2"}, {19, "012345678000195"}});
  for (int i = 0; i < titulos; ++i) {
    // Seven digits and the terminator fill the buffer, which is enough for both title counts
    // registered below.
    char nosso[8], doc[16];
    std::snprintf(nosso, sizeof nosso, "%07d", i + 1);
    std::snprintf(doc, sizeof doc, "%dA", 100000 + i);
    // Segment T identifies the title. Its amount has two implied decimals: 000000000010000 is
    // 100.00, the ValorFat inserted below.
    ret += linha({{1, "7560001"}, {8, "3"}, {9, "00001"}, {14, "T"}, {16, "06"}, {40, nosso}, {58, "1"}, {59, doc}, {74, "10042025"},
                  {82, "000000000010000"}, {133, "1"}, {138, "12345678909"}});
    ret += linha({{1, "7560001"}, {8, "3"}, {14, "U"}, {16, "06"}, {18, std::string(75, '0')},
                  {78, "000000000010000"}, {93, "000000000010000"}, {108, std::string(30, '0')}, {138, "10042025"},
                  {146, "11042025"}});
  }
  ret += linha({{1, "7560001"}, {8, "5"}});
  ret += linha({{1, "7569999"}, {8, "9"}});
  const fs::path arquivo = pasta.Path() / "retorno.ret";
  // Binary mode writes the CRLF endings unchanged, and the temporary stream closes at the end of
  // the statement, before the file is read.
  std::ofstream(arquivo, std::ios::binary) << ret;
  for (auto _ : state) {
    state.PauseTiming();
    // A processed return changes the receivables, so they are replaced by unpaid ones before the
    // clock starts.
    banco.Executa("DELETE FROM CtrlFaturamento");
    {
      registries::sql::Transaction tr(banco.Conexao());
      // Invoice 100000A of sale 1 is the document of the first title in the file; both loops must
      // number alike.
      for (int i = 0; i < titulos; ++i)
        registries::sql::Insert(banco.Conexao(), "CtrlFaturamento",
                                {{"NumeroVenda", i + 1}, {"CodEmpresa", 1}, {"Cobranca", "BE"},
                                 {"NumeroFat", std::to_string(100000 + i) + "A"}, {"VencimentoFat", Date{2025, 4, 10}},
                                 {"ValorFat", 100.0}, {"Pago", "N"}});
      tr.Commit();
    }
    boleto::TFiscBoleto b;
    report::TRDprint rd;
    rd.Saida = [](const report::TRDprint&) {};
    state.ResumeTiming();
    const auto r = ProcessarRetornoCNAB(banco.Conexao(), *conta, arquivo.string(), b, rd, 1, "EMPRESA", "");
    benchmark::DoNotOptimize(r.Total);
  }
  paths::ResetRoot();
}
BENCHMARK(BM_RetornoTitulos)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
