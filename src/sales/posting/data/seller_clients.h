#pragma once
// The clients a user may sell to when sales are tied to the user's seller:
// the check of a client search's result and the explanation of an empty one.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace quinvo::vendas {

struct VerificacaoVendedor {
  bool aceito = true;
  std::optional<size_t> cliente;  // the client row the search is left on, when one decided
  std::string mensagem;           // shown (a warning when accepted, the refusal otherwise)
};

// Walks the clients found (their codes, in order): the first served by a
// seller of the user, or without any seller, accepts the set. When every one
// belongs to other sellers the set is refused, naming the first seller of the
// last client. A user without a seller key (<= 0) is only warned.
VerificacaoVendedor VerificarVendedorDoCliente(db::Connection& c, int idpk_permissoes,
                                               const std::vector<int>& clientes);

// For a search that found nothing among the user's clients: "O cliente <n>
// pertence ao vendedor <name>" for the first client of another seller
// matching the typed text (a code when it has no letter, else part of the
// name or trade name); empty when there is none.
std::string LocalizarClientesDoVendedor(db::Connection& c, int idpk_permissoes, const std::string& texto);

// The codes of the clients linked to a seller of the user (CadVendedores
// whose IDPKPermissoes is the user's key), each once, in code order.
std::vector<int> ClientesDoVendedor(db::Connection& c, int idpk_permissoes);

}  // namespace quinvo::vendas
