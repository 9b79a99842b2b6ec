#pragma once
// The searches of the client lookup dialog. They run on a query the caller
// owns (the dialog leaves its result open in the main module's scratch
// query, standing on the row the user picks), with the columns CodCliente,
// CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF and Bairro_NF.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace quinvo::registries {

// The name box: a text with a letter lists the clients whose name begins
// with or contains it and those whose trade name contains it; a text without
// letters is a client code. False, with the query as it was, for an empty
// text, a code that is not an integer or a database error.
bool LocalizaClientesPorNome(db::Query& q, std::string_view texto);
// The CNPJ box: the client stored with exactly this text.
bool LocalizaClientesPorCNPJ(db::Query& q, std::string_view cnpj);

struct ClienteLocalizado {
  int CodCliente = 0;
  std::string CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF, Bairro_NF;
};
// The same searches as lists (nothing for a search that does not run).
std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorNome(db::Connection& conn, std::string_view texto);
std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorCNPJ(db::Connection& conn, std::string_view cnpj);

}  // namespace quinvo::registries
