#pragma once
// The client searches of the sales wizard's client page, run on the shared
// client query, and the delinquency check of the selected client.
#include <functional>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::sales::entry {

// A text without a letter is a client code (0 when it is not a number);
// any other text finds the clients whose name or trade name contains the
// trimmed text. With `restrita` only the clients served by a seller linked
// to the user's rights key `permissoes`, or served by no seller, are listed.
// Nothing happens for a blank text (false).
bool BuscaClientesVenda(db::Query& q, std::string_view texto, bool restrita, int permissoes);

// The client has a receivable of the company not paid ("N") and due
// before `hoje`.
bool ClienteInadimplente(db::Connection& conn, int cod_cliente, int cod_empresa, const Date& hoje);

// The day the sale forms take as today (the system date unless a test set
// another).
Date HojeVenda();
void DefineHojeVenda(std::function<Date()> hoje);

}  // namespace quinvo::sales::entry
