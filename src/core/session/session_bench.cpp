// The session tracker's cost: a 10,000-row dataset scrolled end to end with
// and without the tracker's handlers (embedded), and ReopenAllWithRestore
// over 40 open datasets on the loopback server (QUINVO_TEST_FB_HOST).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/session/session_tracker.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo::core {
namespace {

constexpr int kRows = 10000;

// Inserts the rows in one server-side block, numbered from 1: row 3 is 'CLIENTE 3' with LIMITE
// 4.50.
void Fill(db::Connection& c, int rows) {
  c.ExecuteDirect("CREATE TABLE CadClientes (CODCLIENTE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                  "CIDADE VARCHAR(30), LIMITE NUMERIC(15,2))");
  c.ExecuteDirect("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(rows) +
                  ") DO BEGIN INSERT INTO CadClientes VALUES (:I, 'CLIENTE ' || :I, 'CIDADE', :I * 1.5); "
                  "I = I + 1; END END");
}

void Scroll(benchmark::State& state, bool tracked) {
  db::testing::FbTestDatabase base;
  Fill(base.Connection(), kRows);
  db::TDataModule dm(nullptr, "MD");
  auto* q = new db::Query(&dm, "ZQyCadClientes");
  q->SetConnection(&base.Connection());
  q->SQL.SetText("select * from CadClientes");
  // Scanned before Open so that the opening and the scrolling already pass through the tracker's
  // handlers.
  if (tracked) TDBSessionTracker::Init(&base.Connection())->Scan();
  q->Open();
  for (auto _ : state) {
    for (q->First(); !q->Eof(); q->Next()) {
    }
    benchmark::DoNotOptimize(q->RecNo());
  }
  // Makes the report give rows per second, since one iteration walks all kRows rows.
  state.SetItemsProcessed(state.iterations() * kRows);
  q->Close();
  // Forgets the tracker while its datasets still exist, since its destructor writes the old
  // handlers back into them; without a tracker it does nothing.
  TDBSessionTracker::ResetForTests();
}

void BM_ScrollPlain(benchmark::State& state) { Scroll(state, false); }
void BM_ScrollTracked(benchmark::State& state) { Scroll(state, true); }
BENCHMARK(BM_ScrollPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTracked)->Unit(benchmark::kMillisecond);

void BM_ReopenAll40(benchmark::State& state) {
  if (!db::testing::ServerFromEnv()) {
    state.SkipWithError("no Firebird server (QUINVO_TEST_FB_HOST unset)");
    return;
  }
  db::testing::FbTestDatabase base(db::testing::FbMode::Server);
  Fill(base.Connection(), 2000);
  db::TDataModule dm(nullptr, "MD");
  TDBSessionTracker* t = TDBSessionTracker::Init(&base.Connection());
  std::vector<db::Query*> qs;
  for (int i = 0; i < 40; ++i) {
    auto* q = new db::Query(&dm, "Q" + std::to_string(i));
    q->SetConnection(&base.Connection());
    // Odd queries read 200 rows and even ones all 2,000, so the run mixes small and large
    // datasets.
    q->SQL.SetText(i % 2 ? "select * from CadClientes where CODCLIENTE <= 200" : "select * from CadClientes");
    qs.push_back(q);
  }
  t->Scan();
  for (size_t i = 0; i < qs.size(); ++i) {
    qs[i]->Open();
    // Codes 10 (i = 0) to 49 (i = 39) exist in both kinds of query, and none is the first row, so
    // each restore has a row to search for.
    qs[i]->Locate("CODCLIENTE", db::Value(static_cast<int>(10 + i)));
  }
  // A pass leaves the datasets open, so the next one closes, opens and locates them again.
  for (auto _ : state) t->ReopenAllWithRestore();
  state.SetItemsProcessed(state.iterations() * 40);
  TDBSessionTracker::ResetForTests();
}
BENCHMARK(BM_ReopenAll40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quinvo::core
