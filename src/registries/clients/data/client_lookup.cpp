/*
 * Runs the client searches in two forms over one shared select. The query forms hand that select
 * to the lookup helpers and leave the result open in the caller's query. The list forms pass the
 * matching query form to Lista, which runs it on a query of its own and copies the rows out.
 */
#include "registries/clients/data/client_lookup.h"

#include "registries/common/lookup_query.h"

namespace quinvo::registries {

namespace {

constexpr const char* kSelect =
    "SELECT CodCliente, CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF, Bairro_NF FROM CadClientes";

// A search that returns false gives nullopt, while one that runs and finds no client gives an
// empty list. The field names read here must stay among the columns of kSelect.
std::optional<std::vector<ClienteLocalizado>> Lista(db::Connection& conn, bool (*busca)(db::Query&, std::string_view),
                                                    std::string_view texto) {
  db::Query q;
  q.SetConnection(&conn);
  if (!busca(q, texto)) return std::nullopt;
  std::vector<ClienteLocalizado> out;
  for (q.First(); !q.Eof(); q.Next()) {
    out.push_back({static_cast<int>(q.FieldByName("CodCliente")->AsInteger()), q.FieldByName("CPF_CNPJ")->AsString(),
                   q.FieldByName("Nome")->AsString(), q.FieldByName("Fantasia")->AsString(),
                   q.FieldByName("UF_NF")->AsString(), q.FieldByName("Cidade_NF")->AsString(),
                   q.FieldByName("Bairro_NF")->AsString()});
  }
  return out;
}

}  // namespace

bool LocalizaClientesPorNome(db::Query& q, std::string_view texto) {
  return lookup::ByNameOrCode(q, kSelect, "CodCliente", texto);
}

bool LocalizaClientesPorCNPJ(db::Query& q, std::string_view cnpj) {
  return lookup::Run(q, kSelect, "WHERE CPF_CNPJ = :Par0", {{"Par0", std::string(cnpj)}});
}

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorNome(db::Connection& conn, std::string_view texto) {
  // The parameter type of Lista picks the query overload, so this does not call itself.
  return Lista(conn, &LocalizaClientesPorNome, texto);
}

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorCNPJ(db::Connection& conn, std::string_view cnpj) {
  return Lista(conn, &LocalizaClientesPorCNPJ, cnpj);
}

}  // namespace quinvo::registries
