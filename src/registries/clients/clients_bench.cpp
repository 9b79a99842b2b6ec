// Client lookup by code on 100,000 clients, and the import of a spreadsheet
// of 10,000 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "core/tabledata/testing/test_database.h"
#include "platform/office/spreadsheet.h"
#include "registries/clients/data/client_lookup.h"
#include "registries/clients/data/client_spreadsheets.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {
namespace {

// The database is built and filled on the first call and stays for the rest of the process, since
// the pointer is never deleted. Both benchmarks share it, and each calls this before its timed
// loop, so the filling is not measured.
tabledata::BancoTeste& Banco() {
  static auto* banco = [] {
    auto* b = new tabledata::BancoTeste({"CadClientes", "CadClientesDtCad", "CadClientesContatosExt"});
    db::Connection& conn = b->Conexao();
    sql::Transaction tr(conn);
    auto st = conn.Prepare("INSERT INTO CadClientes (CodCliente, Nome, Fantasia, CPF_CNPJ) VALUES (?, ?, ?, ?)");
    // Codes 1 to 100000 are bound explicitly: BM_LookupByCode steps through this range and the
    // cleanup in BM_Import10000XlsxRows spares it.
    for (int i = 1; i <= 100000; ++i) {
      st->Bind(0, i);
      st->Bind(1, "CLIENTE " + std::to_string(i));
      st->Bind(2, "F" + std::to_string(i));
      st->Bind(3, std::to_string(i));
      st->Execute();
    }
    tr.Commit();
    return b;
  }();
  return *banco;
}

void BM_LookupByCode(benchmark::State& state) {
  db::Connection& conn = Banco().Conexao();
  int code = 1;
  for (auto _ : state) {
    auto r = LocalizaClientesPorNome(conn, std::to_string(code));
    if (!r || r->size() != 1) state.SkipWithError("client not found");
    // The remainder is 0 to 99999, so adding 1 keeps the code within 1 to 100000. From 1 it goes
    // to 7921, then 15841.
    code = (code + 7919) % 100000 + 1;
  }
}
BENCHMARK(BM_LookupByCode)->Unit(benchmark::kMillisecond);

void BM_Import10000XlsxRows(benchmark::State& state) {
  auto file = std::filesystem::temp_directory_path() / "quinvo-bench-import.xlsx";
  office::SpreadsheetWriter w;
  w.Text(1, 1, "RazaoSocial");
  for (int i = 0; i < 10000; ++i) {
    std::size_t row = static_cast<std::size_t>(i) + 2;
    w.Text(row, 1, "importado " + std::to_string(i));
    // Eleven digits take the CPF mask, so row 0 becomes "900.000.000-00". That matches none of the
    // plain numbers Banco stores, so the rows take the insert path.
    w.Text(row, 3, std::to_string(90000000000LL + i));
    w.Text(row, 16, "10/05/2021");
    w.Text(row, 20, "c" + std::to_string(i) + "@x.com");
  }
  w.Save(file);
  db::Connection& conn = Banco().Conexao();
  for (auto _ : state) {
    ImportaClientes(conn, file, TipoImportacao::Planilha);
    // The cleanup returns the tables to their state before the import and is kept out of the
    // measured time.
    state.PauseTiming();
    conn.ExecuteDirect("DELETE FROM CadClientesContatosExt");
    conn.ExecuteDirect("DELETE FROM CadClientesDtCad");
    conn.ExecuteDirect("DELETE FROM CadClientes WHERE CodCliente > 100000");
    state.ResumeTiming();
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_Import10000XlsxRows)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace quinvo::registries
