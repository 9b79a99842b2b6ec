#pragma once
// Small statements of the product screens: parameters named Par0, Par1, ...
// in the order given; the connection is the main data module's unless one
// is named.
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/vcl.h"

namespace quinvo::products::sql {

std::unique_ptr<db::Query> Prepara(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores);
std::unique_ptr<db::Query> Abre(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores);
void Executa(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores);

std::unique_ptr<db::Query> Abre(const std::string& sql, std::initializer_list<db::Value> valores = {});
void Executa(const std::string& sql, std::initializer_list<db::Value> valores = {});
// Whether the database has the table (edition tables may be missing).
bool TemTabela(const std::string& tabela);
// Runs `fn` in one transaction of `c`, rolled back when it throws.
template <class Fn>
void EmTransacao(db::Connection& c, Fn&& fn) {
  c.StartTransaction();
  try {
    fn();
    c.Commit();
  } catch (...) {
    if (c.InTransaction()) c.Rollback();
    throw;
  }
}

// Closes `q`, gives it the statement and values and opens it.
void Reabre(db::Query& q, const std::string& sql, std::initializer_list<db::Value> valores = {});

}  // namespace quinvo::products::sql

namespace quinvo::products {

// An upper-case edit with its caption above it.
ui::TEdit* CaixaComRotulo(TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo,
                          int x, int y, int w);

// Centres `f` on the screen's work area, 14 pixels above the middle (on the
// whole screen when the work area cannot be read).
void CentraAcimaDoMeio(ui::TForm* f);

}  // namespace quinvo::products
