#pragma once
// Firebird generators (sequences).
#include <cstdint>
#include <string_view>

#include "platform/db/connection.h"

namespace quinvo::db {

// gen_id(g, 0): the current value, the generator does not move.
int64_t GeneratorValue(Connection& c, std::string_view generator);
// gen_id(g, 1): draws the next value.
int64_t NextGeneratorValue(Connection& c, std::string_view generator, int64_t step = 1);
// "gen_" + table in lower case + "_id".
std::string GeneratorNameFor(std::string_view table);
// SET GENERATOR / ALTER SEQUENCE ... RESTART WITH value.
void SetGeneratorValue(Connection& c, std::string_view generator, int64_t value);

}  // namespace quinvo::db
