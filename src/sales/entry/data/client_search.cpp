/*
 * Builds the client search on a query object owned by the caller, choosing between code and name
 * lookup from the text typed, and adds a seller filter for restricted users. A separate check
 * looks for overdue unpaid receivables. The current day comes from a replaceable clock, but the
 * overdue check takes its date as a parameter and does not consult that clock.
 */
#include "sales/entry/data/client_search.h"

#include <climits>
#include <cstdint>
#include <functional>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::sales::entry {

namespace {

// Holds the one clock shared by HojeVenda and DefineHojeVenda; while it is empty, HojeVenda falls
// back to the system date.
std::function<Date()>& RelogioVenda() {
  static std::function<Date()> f;
  return f;
}

}  // namespace

bool BuscaClientesVenda(db::Query& q, std::string_view texto, bool restrita, int permissoes) {
  const std::string t = text::Trim(std::string(texto));
  if (t.empty()) return false;
  const bool codigo = NaoContemLetras(std::string(texto));
  db::Value par0;
  if (codigo) {
    const auto n = convert::TryParseInteger(t);
    // A number outside the 32-bit range becomes 0 instead of wrapping: "3000000000" searches for
    // code 0.
    par0 = static_cast<int>(n && *n >= INT32_MIN && *n <= INT32_MAX ? *n : 0);
  } else {
    par0 = "%" + t + "%";
  }
  // Reached only for a non-blank text, so a blank search leaves the query's previous result open.
  q.Close();
  q.SQL.Clear();
  if (!restrita) {
    if (codigo) {
      q.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
    } else {
      q.SQL.Add("SELECT * FROM CadClientes");
      q.SQL.Add("WHERE");
      q.SQL.Add("     Nome LIKE :Par0");
      q.SQL.Add("  OR Fantasia LIKE :Par0");
    }
  } else {
    q.SQL.Add("SELECT C.*");
    q.SQL.Add("FROM CadClientes C");
    // The parentheses keep the seller filter applied to both names, since AND binds tighter than
    // OR.
    q.SQL.Add(codigo ? "WHERE C.CodCliente = :Par0" : "WHERE (C.Nome LIKE :Par0 OR C.Fantasia LIKE :Par0)");
    q.SQL.Add("AND (EXISTS (SELECT 1 FROM CadClientesVendedores CV");
    q.SQL.Add("             JOIN CadVendedores V ON V.CodVendedor = CV.CodVendedor");
    q.SQL.Add(
        "             WHERE CV.CodCliente = C.CodCliente AND "
        "V.IDPKPermissoes = :Par1)");
    q.SQL.Add(
        "  OR NOT EXISTS (SELECT 1 FROM CadClientesVendedores CV2 WHERE "
        "CV2.CodCliente = C.CodCliente))");
    q.ParamByName("Par1")->SetAsInteger(permissoes);
  }
  q.ParamByName("Par0")->SetValue(par0);
  q.Open();
  return true;
}

bool ClienteInadimplente(db::Connection& conn, int cod_cliente, int cod_empresa, const Date& hoje) {
  db::Query q;
  q.SetConnection(&conn);
  q.SQL.Add("SELECT NumeroCli,CodEmpresa,VencimentoFat,Pago");
  q.SQL.Add("FROM CtrlFaturamento");
  q.SQL.Add("WHERE");
  q.SQL.Add("(NumeroCli)     = :Par0 and");
  q.SQL.Add("(CodEmpresa)    = :Par1 and");
  // Strictly earlier: a receivable due on the given day does not count as overdue.
  q.SQL.Add("(VencimentoFat) < :Par2 and");
  q.SQL.Add("(Pago)          = :Par3");
  q.ParamByName("Par0")->SetAsInteger(cod_cliente);
  q.ParamByName("Par1")->SetAsInteger(cod_empresa);
  q.ParamByName("Par2")->SetAsDate(hoje);
  q.ParamByName("Par3")->SetAsString("N");
  q.Open();
  return !q.IsEmpty();
}

Date HojeVenda() { return RelogioVenda() ? RelogioVenda()() : Date::Today(); }
void DefineHojeVenda(std::function<Date()> hoje) { RelogioVenda() = std::move(hoje); }

}  // namespace quinvo::sales::entry
