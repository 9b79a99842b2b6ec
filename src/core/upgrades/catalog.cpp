#include "core/upgrades/catalog.h"

#include <cctype>

#include "platform/base/component.h"
#include "platform/db/value.h"

namespace quinvo::upgrades {

namespace {

std::string Upper(std::string_view s) {
  std::string r(db::TrimRight(s));
  for (char& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return r;
}

std::vector<std::vector<db::Value>> Rows(db::Connection& c, std::string_view sql,
                                         const std::vector<db::Value>& args) {
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
  std::vector<std::vector<db::Value>> out;
  std::vector<db::Value> row;
  while (st->Fetch(row)) out.push_back(row);
  return out;
}

std::string Text(const db::Value& v) { return std::string(db::TrimRight(v.IsNull() ? "" : v.ToText())); }

struct TypeName {
  int code;
  const char* name;
};
constexpr TypeName kTypeNames[] = {
    {261, "BLOB"}, {14, "CHAR"},      {40, "CSTRING"}, {11, "D_FLOAT"}, {27, "DOUBLE"},
    {10, "FLOAT"}, {16, "INT64"},     {8, "INTEGER"},  {9, "QUAD"},     {7, "SMALLINT"},
    {12, "DATE"},  {13, "TIME"},      {35, "TIMESTAMP"}, {37, "VARCHAR"},
};

}  // namespace

std::vector<std::string> ColunasTabela(db::Connection& c, std::string_view tabela) {
  return c.GetColumnNames(tabela);
}

bool ContemNome(const std::vector<std::string>& nomes, std::string_view nome) {
  for (const auto& n : nomes)
    if (SameText(db::TrimRight(n), db::TrimRight(nome))) return true;
  return false;
}

bool TabelaExiste(db::Connection& c, std::string_view tabela) {
  auto r = Rows(c,
                "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
                "and trim(rdb$relation_name) = ?",
                {db::Value(Upper(tabela))});
  return !r.empty() && r[0][0].ToInt64() > 0;
}

std::string NomeTipoCampo(int codigo) {
  for (const TypeName& t : kTypeNames)
    if (t.code == codigo) return t.name;
  return "UNKNOWN";
}

std::vector<TipoColunaInfo> TiposColunas(db::Connection& c, std::string_view tabela) {
  auto rows = Rows(c,
                   "select r.rdb$field_name as nome, r.rdb$description as descricao, "
                   "f.rdb$field_length as tamanho, f.rdb$field_type "
                   "from rdb$relation_fields r left join rdb$fields f "
                   "on r.rdb$field_source = f.rdb$field_name "
                   "where r.rdb$relation_name = ? order by r.rdb$field_position",
                   {db::Value(Upper(tabela))});
  std::vector<TipoColunaInfo> out;
  for (const auto& r : rows) {
    TipoColunaInfo i;
    i.nome = Text(r[0]);
    i.descricao = Text(r[1]);
    i.tamanho = static_cast<int>(r[2].ToInt64());
    i.tipo = r[3].IsNull() ? "UNKNOWN" : NomeTipoCampo(static_cast<int>(r[3].ToInt64()));
    out.push_back(std::move(i));
  }
  return out;
}

std::string TipoColuna(db::Connection& c, std::string_view tabela, std::string_view coluna) {
  std::string want = Upper(coluna);
  for (const auto& i : TiposColunas(c, tabela))
    if (i.nome == want) return i.tipo;
  return {};
}

int TamanhoDeclarado(db::Connection& c, std::string_view tabela, std::string_view coluna) {
  for (const auto& col : c.GetColumns(tabela))
    if (SameText(col.name, db::TrimRight(coluna))) return col.size;
  return -1;
}

bool IndiceExiste(db::Connection& c, std::string_view indice, std::string_view tabela) {
  std::string sql = "select count(*) from rdb$indices where trim(rdb$index_name) = upper(?)";
  std::vector<db::Value> args{db::Value(Upper(indice))};
  if (!tabela.empty()) {
    sql += " and trim(rdb$relation_name) = upper(?)";
    args.emplace_back(Upper(tabela));
  }
  auto r = Rows(c, sql, args);
  return !r.empty() && r[0][0].ToInt64() > 0;
}

bool TriggerExiste(db::Connection& c, std::string_view trigger) {
  auto r = Rows(c,
                "execute block (nome varchar(63) = ?) returns (trigger_exists integer) as "
                "begin "
                "  select count(*) from rdb$triggers where trim(rdb$trigger_name) = :nome "
                "  into :trigger_exists; "
                "  suspend; "
                "end",
                {db::Value(Upper(trigger))});
  return !r.empty() && r[0][0].ToInt64() > 0;
}

bool GeradorExiste(db::Connection& c, std::string_view gerador) {
  auto r = Rows(c, "select count(*) from rdb$generators where trim(rdb$generator_name) = ?",
                {db::Value(Upper(gerador))});
  return !r.empty() && r[0][0].ToInt64() > 0;
}

std::vector<std::string> TabelasSemChavePrimaria(db::Connection& c) {
  auto rows = Rows(c,
                   "select trim(r.rdb$relation_name) as Tabelas from rdb$relations r "
                   "where r.rdb$relation_type in (0, 4, 5) and coalesce(r.rdb$system_flag, 0) = 0 "
                   "and r.rdb$relation_name not in (select rc.rdb$relation_name "
                   "from rdb$relation_constraints rc where rc.rdb$constraint_type = 'PRIMARY KEY') "
                   "order by 1",
                   {});
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(Text(r[0]));
  return out;
}

}  // namespace quinvo::upgrades
