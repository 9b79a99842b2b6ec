/*
 * Rows still holding clear text are gathered into memory from both tables before a transaction
 * starts, so a database with nothing left to convert is only read. The rewriting then happens as a
 * unit, and a failure undoes it and reaches the caller. The upgrade step runs the same conversion,
 * provided its context carries a connection.
 */
#include "access/senhas_antigas.h"

#include <string>
#include <utility>
#include <vector>

#include "access/senha.h"
#include "core/schema/upgrade.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::access {

namespace {

struct Linha {
  int64_t idpk;
  std::string senha;
};

std::vector<Linha> SenhasClaras(db::Connection& conn, const std::string& tabela) {
  db::Query q(nullptr);
  q.SetConnection(&conn);
  q.SQL.SetText("SELECT IDPK, Senha FROM " + tabela);
  q.Open();
  std::vector<Linha> out;
  for (; !q.Eof(); q.Next()) {
    // A column widened from Char keeps the blanks that padded the old value:
    // they were never part of the password.
    const std::string s(text::TrimRightView(q.Fields(1)->AsString(), " "));
    if (!s.empty() && !EhSenhaArmazenada(s)) out.push_back({q.Fields(0)->AsLargeInt(), s});
  }
  q.Close();
  return out;
}

void Executa(db::Connection& conn, const std::string& sql, const std::vector<db::Value>& args) {
  auto st = conn.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
}

}  // namespace

int ConverteSenhasAntigas(db::Connection& conn) {
  // Both tables have to exist: with either one absent, nothing is converted in the other.
  if (conn.GetTableNames("PERMISSOES").empty() || conn.GetTableNames("SENHAACESSO").empty()) return 0;
  const std::vector<Linha> usuarios = SenhasClaras(conn, "Permissoes");
  const std::vector<Linha> acesso = SenhasClaras(conn, "SenhaAcesso");
  if (usuarios.empty() && acesso.empty()) return 0;
  conn.StartTransaction();
  try {
    for (const Linha& u : usuarios) {
      const std::string novo = GeraHashSenha(u.senha);
      // The rights rows are found by the clear value and receive the same hash string as the
      // user's row, computed once above. The trimmed value also matches a blank-padded column,
      // since Firebird ignores trailing blanks when comparing.
      Executa(conn, "UPDATE PermissoesMod SET Senha = ? WHERE Senha = ?", {db::Value(novo), db::Value(u.senha)});
      Executa(conn, "UPDATE Permissoes SET Senha = ? WHERE IDPK = ?",
              {db::Value(novo), db::Value(static_cast<long long>(u.idpk))});
    }
    for (const Linha& a : acesso)
      Executa(conn, "UPDATE SenhaAcesso SET Senha = ? WHERE IDPK = ?",
              {db::Value(GeraHashSenha(a.senha)), db::Value(static_cast<long long>(a.idpk))});
    conn.Commit();
  } catch (...) {
    conn.Rollback();
    throw;
  }
  // Rows of PermissoesMod are not counted: one user and one access password give 2, whatever
  // rights rows changed.
  return static_cast<int>(usuarios.size() + acesso.size());
}

void RegistraEtapaSenhas() {
  // Part of the last step's work: the progress bar keeps its advances.
  schema::AcrescentaEtapaAtualizacao(
      kEtapaSenhas,
      [](schema::ContextoAtualizacao& c) {
        if (c.conexao) ConverteSenhasAntigas(*c.conexao);
      },
      false);
}

}  // namespace quinvo::access
