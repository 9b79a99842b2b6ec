/*
 * Guards a registry row against overwriting by counting its stores. LeCarimbo reads the counter
 * with its author and time, and CarimbaRegistro raises it with an UPDATE that can also demand the
 * counter the form loaded. When that UPDATE touches no row or meets a lock conflict, the stamp is
 * read again and travels in RegistroAlterado, whose text RecarregarAposRecusa shows. Nothing here
 * commits or rolls back: the caller owns the transaction and must undo it after a refusal.
 */
#include "core/data/row_stamp.h"

#include "core/schema/create_tables.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "platform/base/clock.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "platform/ui/dialogs.h"

namespace quinvo::core {

namespace {

// The stored who: the column's width.
constexpr size_t kLarguraAlteradoPor = 80;

std::string Mensagem(std::string_view registro, const std::optional<CarimboRegistro>& atual) {
  if (!atual)
    return "O cadastro " + std::string(registro) +
           " foi excluído por outra estação depois que foi aberto nesta tela. Nada foi gravado.";
  std::string quem = atual->alterado_por.empty() ? std::string("outra estação") : atual->alterado_por;
  std::string quando = atual->alterado_em ? " em " + convert::FormatDateTime(*atual->alterado_em) : std::string();
  return "O cadastro " + std::string(registro) + " foi alterado por " + quem + quando +
         ", depois que foi aberto nesta tela. Nada foi gravado.\r\r"
         "Deseja recarregá-lo? (o que foi digitado aqui será descartado)";
}

// Table and key column are joined into the SQL as text, so they must be fixed names, never user
// input; only the key value is bound.
std::string Onde(const LinhaCarimbada& l) { return " FROM " + l.tabela + " WHERE " + l.chave + " = ?"; }

}  // namespace

RegistroAlterado::RegistroAlterado(std::string_view registro, std::optional<CarimboRegistro> atual)
    : Exception(Mensagem(registro, atual)), atual_(std::move(atual)) {}

std::optional<CarimboRegistro> LeCarimbo(db::Connection& conn, const LinhaCarimbada& linha) {
  // A null counter reads as 0, the same rule the UPDATE in CarimbaRegistro applies, so a row never
  // stamped still matches.
  auto st = conn.Prepare(std::string("SELECT COALESCE(") + kColunaVersao + ", 0), " + kColunaAlteradoPor + ", " +
                         kColunaAlteradoEm + Onde(linha));
  st->Bind(0, linha.valor);
  st->Execute();
  std::vector<db::Value> row;
  if (!st->Fetch(row)) return std::nullopt;
  std::vector<db::Value> rest;
  while (st->Fetch(rest)) {
  }
  CarimboRegistro c;
  c.versao = row[0].ToInt64();
  if (!row[1].IsNull()) c.alterado_por = std::string(db::TrimRight(row[1].ToText()));
  if (!row[2].IsNull()) c.alterado_em = row[2].ToDateTime();
  return c;
}

// User "ANA" on "CAIXA1" gives "ANA (CAIXA1)"; without a user the computer stands alone.
std::string QuemGrava() {
  std::string quem = text::Trim(UsuarioLogado);
  std::string computador = text::Trim(NomeComputador());
  if (!computador.empty()) quem += quem.empty() ? computador : " (" + computador + ")";
  if (quem.size() > kLarguraAlteradoPor) quem.resize(kLarguraAlteradoPor);
  return quem;
}

int64_t CarimbaRegistro(db::Connection& conn, const LinhaCarimbada& linha, std::optional<int64_t> carregada,
                        std::string_view registro) {
  std::string sql = std::string("UPDATE ") + linha.tabela + " SET " + kColunaVersao + " = COALESCE(" +
                    kColunaVersao + ", 0) + 1, " + kColunaAlteradoPor + " = ?, " + kColunaAlteradoEm +
                    " = ? WHERE " + linha.chave + " = ?";
  // With 4 loaded and 4 stored, the row goes to 5; if another station already made it 5, no row
  // matches.
  if (carregada) sql += std::string(" AND COALESCE(") + kColunaVersao + ", 0) = ?";
  int64_t afetadas = 0;
  try {
    // The rest of this storing writes the row without raising the stamp
    // again (the table's trigger raises it for any other writer).
    auto marca = conn.Prepare("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', ?, '1') FROM RDB$DATABASE");
    // The mark lives in the transaction's context, so it ends with the transaction.
    marca->Bind(0, db::Value(schema::StampContextName(linha.tabela, text::Trim(linha.valor.ToText()))));
    marca->Execute();
    std::vector<db::Value> ignorada;
    while (marca->Fetch(ignorada)) {
    }
    marca.reset();
    auto st = conn.Prepare(sql);
    st->Bind(0, db::Value(QuemGrava()));
    st->Bind(1, db::Value(NowLocal()));
    st->Bind(2, linha.valor);
    if (carregada) st->Bind(3, db::Value(*carregada));
    st->Execute();
    afetadas = st->RowsAffected();
  } catch (const std::exception& e) {
    // Another station stored the row while this one waited for it.
    if (!db::IsLockConflict(e)) throw;
    throw RegistroAlterado(registro, LeCarimbo(conn, linha));
  }
  auto atual = LeCarimbo(conn, linha);
  // No row touched means the counter moved or the row went; atual tells which.
  if (afetadas == 0 || !atual) throw RegistroAlterado(registro, atual);
  return atual->versao;
}

bool RecarregarAposRecusa(const RegistroAlterado& recusa) {
  // A deleted row leaves nothing to choose, so the user is only told.
  if (!recusa.Atual()) {
    ui::ShowMessage(recusa.Message());
    return true;
  }
  return ui::Confirmacao(recusa.Message());
}

}  // namespace quinvo::core
