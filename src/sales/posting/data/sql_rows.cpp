/*
 * Runs SQL with positional values and builds simple UPDATE, INSERT and DELETE statements from
 * table and column names. Statements pass through Prepara, which prepares, binds and executes
 * them; the names put into built statements go through db::CheckIdent first, while values travel
 * as bound parameters. Nothing here commits or rolls back, so a caller that needs several writes
 * to stand or fall together holds the transaction itself.
 */
#include "sales/posting/data/sql_rows.h"

#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::vendas::sql {

namespace {

// `nomes`, when given, names each value in a refusal ("o campo CSTIPI de
// VendasItensComp"), so the message says which column a value does not fit.
std::unique_ptr<db::Statement> Prepara(db::Connection& c, std::string_view sql, const Linha& valores,
                                       const std::vector<std::string>& nomes = {}) {
  auto st = c.Prepare(sql);
  // Values are bound from position 0 in list order, so each caller must push them in the order its
  // question marks appear in the text. A value beyond the end of nomes is bound without a name.
  for (size_t i = 0; i < valores.size(); ++i)
    st->Bind(static_cast<int>(i), valores[i], i < nomes.size() ? std::string_view(nomes[i]) : std::string_view());
  st->Execute();
  return st;
}

std::string Nome(std::string_view n) { return db::CheckIdent(std::string(n)); }

// Appends to the values already in the list, so it has to run after the SET values are pushed. The
// key needs at least one column: an empty one gives no WHERE, and the statement would then cover
// the whole table.
std::string Condicao(const Campos& chave, Linha& valores) {
  std::string w;
  for (const auto& [nome, valor] : chave) {
    w += (w.empty() ? " WHERE " : " AND ") + Nome(nome) + " = ?";
    valores.push_back(valor);
  }
  return w;
}

std::string Campo(std::string_view tabela, std::string_view nome) {
  return "o campo " + std::string(nome) + " de " + std::string(tabela);
}

}  // namespace

int64_t Executa(db::Connection& c, std::string_view sql, const Linha& valores) {
  return Prepara(c, sql, valores)->RowsAffected();
}

std::vector<Linha> Consulta(db::Connection& c, std::string_view sql, const Linha& valores) {
  auto st = Prepara(c, sql, valores);
  std::vector<Linha> linhas;
  Linha l;
  while (st->Fetch(l)) linhas.push_back(l);
  return linhas;
}

std::optional<Linha> Primeira(db::Connection& c, std::string_view sql, const Linha& valores) {
  auto st = Prepara(c, sql, valores);
  Linha l;
  // No row gives nullopt, while a row whose columns are null is still returned, so callers test
  // the column separately.
  if (!st->Fetch(l)) return std::nullopt;
  return l;
}

bool GravaLinha(db::Connection& c, std::string_view tabela, const Campos& chave, const Campos& campos) {
  const std::string t = Nome(tabela);
  if (!campos.empty()) {
    std::string sets;
    Linha valores;
    std::vector<std::string> nomes;
    for (const auto& [nome, valor] : campos) {
      sets += (sets.empty() ? "" : ", ") + Nome(nome) + " = ?";
      valores.push_back(valor);
      nomes.push_back(Campo(tabela, nome));
    }
    const std::string w = Condicao(chave, valores);
    for (const auto& par : chave) nomes.push_back(Campo(tabela, par.first));
    // With key NumeroVenda = 7 and field vIS = 1.5 the text is "SET vIS = ? WHERE NumeroVenda = ?"
    // and the values are {1.5, 7}. Any row hit means the line existed, and nothing is inserted.
    if (Prepara(c, "UPDATE " + t + " SET " + sets + w, valores, nomes)->RowsAffected() > 0) return false;
  } else {
    // An UPDATE needs something to set, so with no fields a SELECT decides whether the key is
    // already there.
    Linha valores;
    const std::string w = Condicao(chave, valores);
    if (Primeira(c, "SELECT 1 FROM " + t + w, valores)) return false;
  }
  InsereLinha(c, tabela, chave, campos);
  return true;
}

void InsereLinha(db::Connection& c, std::string_view tabela, const Campos& chave, const Campos& campos) {
  const std::string t = Nome(tabela);
  std::string colunas, marcas;
  Linha valores;
  std::vector<std::string> nomes;
  // Key columns come first, then the fields, with names, marks and values growing in step. A
  // column must not stand in both lists, or the INSERT would name it twice.
  for (const Campos* lista : {&chave, &campos}) {
    for (const auto& [nome, valor] : *lista) {
      colunas += (colunas.empty() ? "" : ", ") + Nome(nome);
      marcas += marcas.empty() ? "?" : ", ?";
      valores.push_back(valor);
      nomes.push_back(Campo(tabela, nome));
    }
  }
  Prepara(c, "INSERT INTO " + t + " (" + colunas + ") VALUES (" + marcas + ")", valores, nomes);
}

int64_t ApagaLinhas(db::Connection& c, std::string_view tabela, const Campos& chave) {
  Linha valores;
  const std::string w = Condicao(chave, valores);
  return Executa(c, "DELETE FROM " + Nome(tabela) + w, valores);
}

bool ExisteTabela(db::Connection& c, std::string_view nome) {
  for (const std::string& t : c.GetTableNames())
    if (text::LowerAscii(t) == text::LowerAscii(nome)) return true;
  return false;
}

db::Value TextoOuNulo(std::string_view s) { return s.empty() ? db::Value() : db::Value(s); }

std::string Primeiros(std::string_view s, size_t n) {
  size_t i = 0, chars = 0;
  while (i < s.size() && chars < n) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of the character: for "ação" and n = 2, "a" takes one byte
    // and "ç" two, so i ends at 3 and "aç" is returned. The min below covers a text that ends in
    // the middle of a character.
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    ++chars;
  }
  return std::string(s.substr(0, std::min(i, s.size())));
}

}  // namespace quinvo::vendas::sql
