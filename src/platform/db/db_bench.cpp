// 10,000 rows of a 10-column table: inserted through a dataset (Append/Post)
// and through one prepared statement, each in one transaction, then read back
// through a dataset. items_per_second is rows per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::db {
namespace {

constexpr int kRows = 10000;

// Every measured run of each case, as (iterations, rows per second); declared
// before the report so it outlives it.
std::map<std::string, std::vector<std::pair<int64_t, double>>> g_runs;

// The rate covers the whole run: 3 iterations in 1.5 seconds give 3 * 10000 / 1.5 = 20000 rows per
// second.
void Record(const std::string& key, const benchmark::State& state, double seconds) {
  g_runs[key].emplace_back(static_cast<int64_t>(state.iterations()), state.iterations() * kRows / seconds);
}

// Median rate of the repetitions: the runs of the final iteration count (the
// shorter runs before it only size the measurement).
double Median(const std::string& key) {
  auto it = g_runs.find(key);
  if (it == g_runs.end() || it->second.empty()) return 0;
  const int64_t iterations = it->second.back().first;
  std::vector<double> rates;
  for (const auto& [n, rate] : it->second)
    if (n == iterations) rates.push_back(rate);
  std::sort(rates.begin(), rates.end());
  const std::size_t m = rates.size() / 2;
  // An odd count takes the middle rate; an even one averages the two in the middle, so 100, 200,
  // 400 and 900 give 300. The list holds at least the last run, so m - 1 is not reached with an
  // empty list.
  return rates.size() % 2 ? rates[m] : (rates[m - 1] + rates[m]) / 2;
}

struct Report {
  // Prints when static objects are destroyed, after the benchmarks have run. If a filter left out
  // either insert case there is no ratio to show and nothing is printed; a missing read case shows
  // as 0.
  ~Report() {
    if (g_runs.count("dataset") && g_runs.count("prepared")) {
      const double dataset = Median("dataset"), prepared = Median("prepared");
      std::printf("\nrows/s (median of the repetitions): dataset insert %.0f, prepared insert %.0f, dataset read %.0f; "
                  "prepared/dataset = %.2f\n",
                  dataset, prepared, Median("read"), prepared / dataset);
    }
  }
} report;

std::unique_ptr<testing::FbTestDatabase> NewDb() {
  auto db = std::make_unique<testing::FbTestDatabase>();
  db->Connection().ExecuteDirect(
      "CREATE TABLE Bench (ID INTEGER NOT NULL PRIMARY KEY, C1 CHAR(20), C2 VARCHAR(40), C3 FLOAT, "
      "C4 DOUBLE PRECISION, C5 NUMERIC(15,2), C6 DATE, C7 TIMESTAMP, C8 INTEGER, C9 SMALLINT)");
  db->Connection().ExecuteDirect("CREATE GENERATOR gen_bench_id");
  // The insert cases leave ID unset, so this trigger supplies the key from the generator.
  db->Connection().ExecuteDirect(
      "CREATE TRIGGER Bench_bi FOR Bench ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
      "if (new.id is null) then new.id = gen_id(gen_bench_id, 1); END");
  return db;
}

void BM_DatasetAppendPost(benchmark::State& state) {
  auto db = NewDb();
  Query q(nullptr, "ZQuery1");
  q.SetConnection(&db->Connection());
  q.SQL.SetText("select * from Bench");
  q.Open();
  Field* f[10];
  for (int i = 0; i < 10; ++i) f[i] = q.Fields(i);
  // Sums just the timed stretches, so the rate kept by Record leaves out the clean-up between
  // passes, as PauseTiming does for the library's own figures.
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    db->Connection().StartTransaction();
    for (int r = 0; r < kRows; ++r) {
      q.Append();
      f[1]->SetAsString("Cliente");
      f[2]->SetAsString("Rua das Flores, 123");
      f[3]->SetAsFloat(r * 0.5);
      f[4]->SetAsFloat(r * 1.25);
      f[5]->SetAsBCD(Decimal{r * 100 + 99, 2});
      f[6]->SetAsDate({2025, 3, 15});
      f[7]->SetAsDateTime(EncodeDateTime(2025, 3, 15, 8));
      f[8]->SetAsInteger(r);
      f[9]->SetAsInteger(r % 100);
      q.Post();
    }
    db->Connection().Commit();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    // The dataset is closed, the table emptied and the query opened again off the clock, so the
    // next pass starts with no rows from this one.
    q.Close();
    db->Connection().ExecuteDirect("delete from Bench");
    q.Open();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  Record("dataset", state, total);
}

void BM_PreparedInsert(benchmark::State& state) {
  auto db = NewDb();
  auto& c = db->Connection();
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    c.StartTransaction();
    // Preparing is inside the timed part, but happens once per pass and is spread over kRows rows.
    auto st = c.Prepare("insert into Bench (C1, C2, C3, C4, C5, C6, C7, C8, C9) values (?,?,?,?,?,?,?,?,?)");
    for (int r = 0; r < kRows; ++r) {
      // Parameters count from 0 and ID is not among them, so parameter 0 is C1, whereas in the
      // dataset case f[0] is ID and f[1] is C1.
      st->Bind(0, Value("Cliente"));
      st->Bind(1, Value("Rua das Flores, 123"));
      st->Bind(2, Value(r * 0.5));
      st->Bind(3, Value(r * 1.25));
      st->Bind(4, Value(Decimal{r * 100 + 99, 2}));
      st->Bind(5, Value(Date{2025, 3, 15}));
      st->Bind(6, Value(EncodeDateTime(2025, 3, 15, 8)));
      st->Bind(7, Value(r));
      st->Bind(8, Value(r % 100));
      st->Execute();
    }
    // The statement is let go before the transaction it ran in is committed.
    st.reset();
    c.Commit();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    c.ExecuteDirect("delete from Bench");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  Record("prepared", state, total);
}

void BM_DatasetRead(benchmark::State& state) {
  auto db = NewDb();
  auto& c = db->Connection();
  // The rows are loaded once, before the timed loop, and committed so that the query finds them in
  // every pass.
  c.StartTransaction();
  auto st = c.Prepare("insert into Bench (C1, C2, C3, C4, C5, C6, C7, C8, C9) values ('Cliente', 'Rua', ?, 1.25, 9.99, '2025-03-15', '2025-03-15 08:00', ?, 1)");
  for (int r = 0; r < kRows; ++r) {
    st->Bind(0, Value(r * 0.5));
    st->Bind(1, Value(r));
    st->Execute();
  }
  st.reset();
  c.Commit();
  Query q(nullptr, "ZQuery1");
  q.SetConnection(&c);
  q.SQL.SetText("select * from Bench");
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // Open and Close are both timed, so a pass covers running the query, walking its rows and
    // releasing them.
    q.Open();
    double sum = 0;
    // Looked up once per pass, after Open, to keep the search by name out of the row loop.
    Field* f = q.FieldByName("C3");
    for (q.First(); !q.Eof(); q.Next()) sum += f->AsFloat();
    // Without this the compiler could drop the sum, and with it some of the reading being
    // measured.
    benchmark::DoNotOptimize(sum);
    q.Close();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  Record("read", state, total);
}

// The iteration count is fixed at 3, so one run of a case handles 30000 rows however fast the
// machine is.
BENCHMARK(BM_DatasetAppendPost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatasetRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace quinvo::db
