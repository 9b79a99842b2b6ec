/*
 * Reads, advances and resets Firebird generators through plain SQL. Generator names become part of
 * the statement text, so each function that runs SQL passes the name through CheckIdent first.
 */
#include "platform/db/generator.h"

#include "platform/db/query.h"

namespace quinvo::db {

namespace {
// The step decides the effect: 0 only reads, any other value moves the generator and returns the
// new number. Generators stand outside transaction control, so a rollback does not give a drawn
// number back.
int64_t ReadGen(Connection& c, std::string_view generator, int64_t step) {
  std::string g(generator);
  CheckIdent(g);
  auto st = c.Prepare("SELECT gen_id(" + g + ", " + std::to_string(step) + ") FROM rdb$database");
  st->Execute();
  std::vector<Value> row;
  if (!st->Fetch(row) || row.empty()) throw DbError("generator " + g + " returned no value");
  return row[0].ToInt64();
}
}  // namespace

int64_t GeneratorValue(Connection& c, std::string_view generator) { return ReadGen(c, generator, 0); }

int64_t NextGeneratorValue(Connection& c, std::string_view generator, int64_t step) {
  return ReadGen(c, generator, step);
}

// "CLIENTES" gives "gen_clientes_id". The additions take 7 characters, so a table name above 56
// exceeds the 63 that CheckIdent accepts.
std::string GeneratorNameFor(std::string_view table) {
  std::string t(table);
  for (char& ch : t)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return "gen_" + t + "_id";
}

void SetGeneratorValue(Connection& c, std::string_view generator, int64_t value) {
  std::string g(generator);
  CheckIdent(g);
  c.ExecuteDirect("ALTER SEQUENCE " + g + " RESTART WITH " + std::to_string(value));
}

}  // namespace quinvo::db
