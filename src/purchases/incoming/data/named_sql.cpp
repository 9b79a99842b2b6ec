/*
 * Runs SQL whose parameters are written by name, and reads the result by column name. Both
 * constructors join their lines and hand the text to Executa, which prepares, binds and executes
 * at once, so an object that exists has already run its statement. Proxima then loads a row into
 * `linha_`, from which the typed readers take their values. Insere builds its text for the same
 * path.
 */
#include "purchases/incoming/data/named_sql.h"

#include <stdexcept>

#include "platform/base/component.h"
#include "platform/db/error.h"
#include "platform/db/params.h"

namespace quinvo::purchases {

namespace {

std::string Junta(const auto& linhas) {
  std::string s;
  for (const auto& l : linhas) {
    if (!s.empty()) s += '\n';
    s += l;
  }
  return s;
}

}  // namespace

Comando::Comando(db::Connection& c, std::initializer_list<std::string_view> linhas, std::vector<db::Value> par) {
  Executa(c, Junta(linhas), par);
}

Comando::Comando(db::Connection& c, const std::vector<std::string>& linhas, std::vector<db::Value> par) {
  Executa(c, Junta(linhas), par);
}

void Comando::Executa(db::Connection& c, const std::string& texto, const std::vector<db::Value>& par) {
  std::vector<std::string> nomes;
  const std::string posicional = db::ParseSqlParams(texto, nomes);
  st_ = c.Prepare(posicional);
  // A name used twice in the text can take the same value, since the value is picked by the name's
  // number, not by its position.
  for (size_t i = 0; i < nomes.size(); ++i) {
    const std::string& n = nomes[i];
    size_t k = 0;
    // "Par2" takes par[2], in any letter case; a name without the prefix, or "Par" alone, keeps k
    // = 0 and takes the first value. After the prefix std::stoul needs a digit, or it throws.
    if (n.size() > 3 && SameText(n.substr(0, 3), "Par")) k = static_cast<size_t>(std::stoul(n.substr(3)));
    if (k >= par.size()) throw db::DbError("Parameter " + n + " not found");
    st_->Bind(static_cast<int>(i), par[k]);
  }
  st_->Execute();
}

// A select, or an insert with RETURNING, has columns to read.
bool Comando::Proxima() { return st_->ColumnCount() > 0 && st_->Fetch(linha_); }

// An unknown column, or a read before any row is loaded, gives a null value instead of an error,
// which the readers below turn into "" or 0.
db::Value Comando::Campo(std::string_view nome) const {
  for (int i = 0; i < st_->ColumnCount() && static_cast<size_t>(i) < linha_.size(); ++i)
    if (SameText(st_->Column(i).name, nome)) return linha_[static_cast<size_t>(i)];
  return {};
}

std::string Comando::Texto(std::string_view nome) const {
  const db::Value v = Campo(nome);
  return v.IsNull() ? std::string() : std::string(db::TrimRight(v.ToText()));
}

int Comando::Inteiro(std::string_view nome) const {
  const db::Value v = Campo(nome);
  return v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
}

double Comando::Numero(std::string_view nome) const {
  const db::Value v = Campo(nome);
  return v.IsNull() ? 0.0 : v.ToDouble();
}

int64_t Comando::Afetadas() const { return st_->RowsAffected(); }

Comando Insere(db::Connection& c, std::string_view tabela, const ColunasComando& colunas, std::string_view retorno) {
  std::string nomes, marcas;
  std::vector<db::Value> valores;
  for (const auto& [nome, valor] : colunas) {
    nomes += (nomes.empty() ? "" : ", ") + nome;
    // The size is taken before the push, so it is this value's own index: columns a and b give
    // "(:Par0, :Par1)".
    marcas += (marcas.empty() ? ":Par" : ", :Par") + std::to_string(valores.size());
    valores.push_back(valor);
  }
  std::vector<std::string> linhas{"INSERT INTO " + std::string(tabela) + " (" + nomes + ")", "VALUES",
                                  "(" + marcas + ")"};
  if (!retorno.empty()) linhas.push_back("RETURNING " + std::string(retorno));
  return Comando(c, linhas, std::move(valores));
}

}  // namespace quinvo::purchases
