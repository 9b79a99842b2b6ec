#pragma once
// The searches of the client lookup dialog.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::registries {

struct ClienteLocalizado {
  int CodCliente = 0;
  std::string CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF, Bairro_NF;
};

// The name box: a text with a letter lists the clients whose name begins
// with or contains it and those whose trade name contains it; a text without
// letters is a client code. Nothing (the grid keeps its last result) for an
// empty text, a code that is not an integer or a database error.
std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorNome(db::Connection& conn, std::string_view texto);

// The CNPJ box: the client stored with exactly this text.
std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorCNPJ(db::Connection& conn, std::string_view cnpj);

}  // namespace quinvo::registries
