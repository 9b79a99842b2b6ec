/*
 * Turns a database's system tables and the data model into the same kind of text sets, so that a
 * test can compare the two. One path queries the live catalogue and the other walks the table
 * definitions, and both build each entry in the same word order. Names are brought to upper case
 * and types to one spelling on both sides, so a change to the format of an entry has to be made in
 * both paths. A final helper lists what one set has and the other lacks.
 */
#include "catalog_snapshot.h"

#include <cctype>
#include <vector>

#include "core/schema/create_tables.h"
#include "platform/base/component.h"

namespace quinvo::upgrades::testing {

namespace {

// Trailing blanks are cut because the system tables hold names in fixed-width columns:
// "CADCLIENTES   " has to equal the model's "CadClientes" once both have passed through here.
std::string Upper(std::string_view s) {
  std::string r(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for accented letters.
  for (char& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  while (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

std::vector<std::vector<db::Value>> Rows(db::Connection& c, const std::string& sql) {
  auto st = c.Prepare(sql);
  st->Execute();
  std::vector<std::vector<db::Value>> out;
  std::vector<db::Value> row;
  while (st->Fetch(row)) out.push_back(row);
  return out;
}

std::string T(const db::Value& v) { return Upper(v.IsNull() ? "" : v.ToText()); }
int64_t I(const db::Value& v) { return v.IsNull() ? 0 : v.ToInt64(); }

// Exact numerics are stored as plain integers with a negative scale, so they must be recognised
// before the switch: type 8 with scale -2 and precision 9 gives "NUMERIC(9,2)", while type 8 with
// scale 0 and sub-type 0 gives "INTEGER".
std::string CatalogType(int64_t type, int64_t sub, int64_t scale, int64_t len, int64_t prec) {
  if ((type == 7 || type == 8 || type == 16) && (scale < 0 || sub == 1 || sub == 2))
    return "NUMERIC(" + std::to_string(prec) + "," + std::to_string(-scale) + ")";
  switch (type) {
    case 7: return "SMALLINT";
    case 8: return "INTEGER";
    case 16: return "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 23: return "BOOLEAN";
    case 14: return "CHAR(" + std::to_string(len) + ")";
    case 37: return "VARCHAR(" + std::to_string(len) + ")";
    case 261: return sub == 1 ? "BLOB TEXT" : "BLOB BINARY";
  }
  // An unlisted type keeps its number in the text, so it shows up as a difference instead of
  // passing for another type.
  return "TYPE" + std::to_string(type);
}

}  // namespace

// Works on prefixes, so whatever follows the part it recognises is dropped. DECIMAL is folded into
// NUMERIC because CatalogType has one name for both: "Decimal(10,2)" becomes "NUMERIC(10,2)". The
// text between the brackets is copied as it stands.
std::string TipoNormalizado(std::string_view tipo) {
  std::string u = Upper(tipo);
  auto starts = [&](const char* p) { return u.rfind(p, 0) == 0; };
  auto paren = [&]() {
    size_t a = u.find('('), b = u.find(')');
    return u.substr(a + 1, b - a - 1);
  };
  if (starts("VARCHAR")) return "VARCHAR(" + paren() + ")";
  if (starts("CHAR")) return "CHAR(" + paren() + ")";
  if (starts("NUMERIC") || starts("DECIMAL")) {
    std::string p = paren();
    return "NUMERIC(" + p + ")";
  }
  if (starts("DOUBLE")) return "DOUBLE";
  if (starts("FLOAT")) return "FLOAT";
  if (starts("INTEGER")) return "INTEGER";
  if (starts("SMALLINT")) return "SMALLINT";
  if (starts("BIGINT")) return "BIGINT";
  if (starts("DATE")) return "DATE";
  // Has to come before the TIME test, whose prefix also matches "TIMESTAMP".
  if (starts("TIMESTAMP")) return "TIMESTAMP";
  if (starts("TIME")) return "TIME";
  if (starts("BOOLEAN")) return "BOOLEAN";
  if (starts("BLOB")) return u.find("BINARY") != std::string::npos || u.find("SUB_TYPE 0") != std::string::npos
                                 ? "BLOB BINARY"
                                 : "BLOB TEXT";
  return u;
}

Catalogo LeCatalogo(db::Connection& c) {
  Catalogo k;
  for (auto& r : Rows(c,
                      "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag,0) = 0 "
                      "and rdb$view_blr is null"))
    k.tabelas.insert(T(r[0]));
  // The type is read from rdb$fields, since a relation's column only refers to its definition
  // there through rdb$field_source.
  for (auto& r : Rows(c,
                      "select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, "
                      "f.rdb$field_scale, f.rdb$character_length, f.rdb$field_precision "
                      "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
                      "where coalesce(r.rdb$system_flag,0) = 0"))
    k.colunas.insert(T(r[0]) + "." + T(r[1]) + " " + CatalogType(I(r[2]), I(r[3]), I(r[4]), I(r[5]), I(r[6])));
  for (auto& r : Rows(c, "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag,0) = 0"))
    k.geradores.insert(T(r[0]));
  for (auto& r : Rows(c,
                      "select rdb$trigger_name, rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, "
                      "coalesce(rdb$trigger_inactive, 0) from rdb$triggers where coalesce(rdb$system_flag,0) = 0"))
    k.triggers.insert(T(r[0]) + " " + T(r[1]) + " " + std::to_string(I(r[2])) + " " + std::to_string(I(r[3])) +
                      (I(r[4]) ? " inactive" : " active"));
  // Indexes that back a constraint are left out, as keys have a set of their own. The join gives
  // one row per indexed column, so an index on two columns becomes two entries with the same name.
  for (auto& r : Rows(c,
                      "select i.rdb$index_name, i.rdb$relation_name, s.rdb$field_name, "
                      "coalesce(i.rdb$unique_flag, 0), coalesce(i.rdb$index_type, 0) from rdb$indices i "
                      "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                      "where coalesce(i.rdb$system_flag,0) = 0 and i.rdb$index_name not starting with 'RDB$' "
                      "and i.rdb$index_name not in (select rdb$index_name from rdb$relation_constraints "
                      "where rdb$index_name is not null)"))
    k.indices.insert(T(r[0]) + " " + T(r[1]) + " " + T(r[2]) + (I(r[3]) ? " unique" : "") +
                     (I(r[4]) ? " desc" : ""));
  for (auto& r : Rows(c,
                      "select rc.rdb$relation_name, s.rdb$field_name from rdb$relation_constraints rc "
                      "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
                      "where rc.rdb$constraint_type = 'PRIMARY KEY'"))
    k.chaves.insert(T(r[0]) + " " + T(r[1]));
  return k;
}

// Every table contributes a key, a generator and an insert trigger at position 0; the other
// entries depend on the table. No model entry ends in " desc", so a descending index in the
// database is reported as a difference.
Catalogo CatalogoDoModelo(const schema::TableList& tabelas) {
  Catalogo k;
  for (const schema::TableDef& t : tabelas) {
    std::string name = Upper(t.name);
    k.tabelas.insert(name);
    for (const schema::ColumnDef& col : t.columns)
      k.colunas.insert(name + "." + Upper(col.name) + " " + TipoNormalizado(col.type));
    if (schema::HasSurrogateKey(t)) k.colunas.insert(name + "." + Upper(t.pk) + " INTEGER");
    k.chaves.insert(name + " " + Upper(t.pk));
    std::string gen = Upper(schema::GeneratorOf(t));
    k.geradores.insert(gen);
    k.triggers.insert(Upper(schema::TriggerOf(t)) + " " + name + " 1 0 active");
    // Some tables have a second generator, and its trigger sits at position 1, after the one at
    // position 0. An empty name means there is none.
    if (std::string g = schema::SurrogateGeneratorOf(t); !g.empty()) {
      k.geradores.insert(Upper(g));
      k.triggers.insert(Upper(schema::SurrogateTriggerOf(t)) + " " + name + " 1 1 active");
    }
    // A registry row's change stamp: raised by any writer but its form.
    if (const schema::StampedTable* s = schema::StampedTableOf(t.name))
      k.triggers.insert(Upper(schema::StampTriggerOf(*s)) + " " + name + " 3 20 active");
    // The database lists an index once per column.
    for (const schema::IndexDef& i : t.indexes)
      for (const std::string& coluna : schema::IndexColumns(i))
        k.indices.insert(Upper(i.name) + " " + name + " " + Upper(coluna) + (i.unique ? " unique" : ""));
  }
  return k;
}

// Looks in one direction only, so a full comparison takes two calls with the sets swapped. An
// empty result means that every entry of `a` is in `b`.
std::string Diferenca(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string out;
  int n = 0;
  for (const auto& x : a)
    if (!b.count(x)) {
      // The count goes up before the test: 40 entries are printed, and the 41st is replaced by the
      // dots and ends the loop.
      if (++n > 40) {
        out += "  ...\n";
        break;
      }
      out += "  " + x + "\n";
    }
  return out;
}

}  // namespace quinvo::upgrades::testing
