#include "editions/jx/data/jx_data.h"

#include <optional>
#include <vector>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"

namespace quinvo::editions::jx {

namespace {

std::optional<std::vector<db::Value>> Primeira(db::Connection& c, const char* sql, std::vector<db::Value> args) {
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
  std::vector<db::Value> r;
  if (!st->Fetch(r)) return std::nullopt;
  return r;
}

void Executa(db::Connection& c, const char* sql, std::vector<db::Value> args) {
  auto st = c.Prepare(sql);
  for (size_t i = 0; i < args.size(); ++i) st->Bind(static_cast<int>(i), args[i]);
  st->Execute();
}

// `linhas` on the general query (params :Par0, :Par1, ... from `args`),
// opened when `abrir`, otherwise executed.
void NaGeral(db::Query& g, std::initializer_list<const char*> linhas, std::vector<db::Value> args, bool abrir) {
  g.Close();
  g.SQL.Clear();
  for (const char* l : linhas) g.SQL.Add(l);
  for (size_t i = 0; i < args.size(); ++i) g.ParamByName("Par" + std::to_string(i))->SetValue(args[i]);
  if (abrir)
    g.Open();
  else
    g.ExecSQL();
}

// The caller's general query, else one of this call's own on `conn`.
struct Geral {
  Geral(db::Connection& conn, db::Query* g) : q(g ? g : &propria) {
    if (!g) propria.SetConnection(&conn);
  }
  db::Query propria;
  db::Query* q;
};

// Runs `f` in a transaction of its own (a savepoint inside the caller's).
template <class F>
void EmTransacao(db::Connection& c, F&& f) {
  c.StartTransaction();
  try {
    f();
    c.Commit();
  } catch (...) {
    c.Rollback();
    throw;
  }
}

}  // namespace

std::string LancaReforco(db::Connection& conn, const Reforco& r, db::Query* geral, db::Query* produtos) {
  if (r.IDProcesso <= 0) return kSelecioneProcesso;
  if (r.IDProduto <= 0) return kSelecioneMateriaPrima;
  const std::optional<double> q = convert::TryParseFloat(prints::TextoNumeroDaMaquina(text::Trim(r.quantidade)));
  if (!q || *q <= 0) return kDigiteQuantidade;
  std::string erro;
  EmTransacao(conn, [&] {
    const auto p = Primeira(conn, "SELECT QtdeAtual, CodProduto FROM CadProdutos WHERE IDProduto = ?", {r.IDProduto});
    if (!p) {
      erro = kSelecioneMateriaPrima;
      return;
    }
    const double atual = (*p)[0].IsNull() ? 0 : (*p)[0].ToDouble();
    if (*q > atual + 1e-9) {
      erro = std::string(kEstoqueInsuficiente) + "\r\rCód. Produto: " + text::TrimRight((*p)[1].ToText());
      return;
    }
    // The stock goes down on the chosen product's row of the raw-material
    // list (from the stock just read, so another station's change is kept).
    if (produtos && produtos->Active() && produtos->Locate("IDProduto", {db::Value(r.IDProduto)})) {
      produtos->Edit();
      produtos->FieldByName("QtdeAtual")->SetAsFloat(atual - *q);
      produtos->Post();
    } else {
      Executa(conn, "UPDATE CadProdutos SET QtdeAtual = ? WHERE IDProduto = ?", {atual - *q, r.IDProduto});
    }
    Geral g(conn, geral);
    NaGeral(*g.q, {"INSERT INTO ReforcoBanhoJX", "(IDProcesso, IDProduto, Quantidade, DtEntRef)", "VALUES",
                   "(:Par0, :Par1, :Par2, :Par3)"},
            {r.IDProcesso, r.IDProduto, *q, db::Value(r.data)}, false);
  });
  return erro;
}

void ExcluiReforco(db::Connection& conn, int id, int id_produto, double quantidade, db::Query* geral) {
  EmTransacao(conn, [&] {
    Geral g(conn, geral);
    // The product of the reinforcement gets its quantity back.
    NaGeral(*g.q, {"SELECT IDProduto,QtdeAtual", "FROM CadProdutos", "WHERE IDProduto = :Par0"}, {id_produto}, true);
    if (!g.q->IsEmpty()) {
      const double atual = g.q->FieldByName("QtdeAtual")->IsNull() ? 0 : g.q->FieldByName("QtdeAtual")->AsFloat();
      g.q->Edit();
      g.q->FieldByName("QtdeAtual")->SetAsFloat(atual + quantidade);
      g.q->Post();
    }
    NaGeral(*g.q, {"DELETE FROM ReforcoBanhoJX", "WHERE", "(ID)        = :Par0 and", "(IDProduto) = :Par1"},
            {id, id_produto}, false);
  });
}

int ProximoNumeroOS(db::Connection& conn, db::Dataset& contador) {
  int numero = 0;
  EmTransacao(conn, [&] {
    // The row as it is now: another station may have raised it since the
    // dialog opened the table.
    if (contador.Active())
      contador.Refresh();
    else
      contador.Open();
    contador.First();
    if (contador.IsEmpty())
      contador.Append();
    else
      contador.Edit();
    db::Field* n = contador.FieldByName("NumeroOS");
    numero = (n->IsNull() ? 0 : n->AsInteger()) + 1;
    n->SetAsInteger(numero);
    contador.Post();
  });
  return numero;
}

int ProximoNumeroOS(db::Connection& conn) {
  int numero = 0;
  EmTransacao(conn, [&] {
    const auto r = Primeira(conn, "SELECT FIRST 1 NumeroOS, IDPK FROM NumeroOSJX ORDER BY IDPK", {});
    if (!r) {
      numero = 1;
      Executa(conn, "INSERT INTO NumeroOSJX (NumeroOS) VALUES (?)", {numero});
      return;
    }
    numero = ((*r)[0].IsNull() ? 0 : static_cast<int>((*r)[0].ToInt64())) + 1;
    Executa(conn, "UPDATE NumeroOSJX SET NumeroOS = ? WHERE IDPK = ?", {numero, (*r)[1]});
  });
  return numero;
}

}  // namespace quinvo::editions::jx
