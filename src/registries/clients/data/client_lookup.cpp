#include "registries/clients/data/client_lookup.h"

#include <climits>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"

namespace quinvo::registries {

namespace {

// Runs the search; on an error the query is left closed, as the dialog's
// grid then shows nothing new.
bool Executa(db::Query& q, const std::string& onde, const std::vector<std::pair<const char*, db::Value>>& params) {
  try {
    q.Close();
    q.SQL.Clear();
    q.SQL.Add("SELECT CodCliente, CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF, Bairro_NF FROM CadClientes");
    q.SQL.Add(onde);
    for (const auto& [nome, valor] : params) q.ParamByName(nome)->SetValue(valor);
    q.Open();
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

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
  if (texto.empty()) return false;
  std::string t(texto);
  if (!NaoContemLetras(t))
    return Executa(q, "WHERE Nome LIKE :P1 OR Nome LIKE :P2 OR Fantasia LIKE :P2",
                   {{"P1", t + "%"}, {"P2", "%" + t + "%"}});
  auto codigo = convert::TryParseInteger(text::Trim(t));
  if (!codigo || *codigo < INT_MIN || *codigo > INT_MAX) return false;
  return Executa(q, "WHERE CodCliente = :Par0", {{"Par0", static_cast<int>(*codigo)}});
}

bool LocalizaClientesPorCNPJ(db::Query& q, std::string_view cnpj) {
  return Executa(q, "WHERE CPF_CNPJ = :Par0", {{"Par0", std::string(cnpj)}});
}

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorNome(db::Connection& conn, std::string_view texto) {
  return Lista(conn, &LocalizaClientesPorNome, texto);
}

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorCNPJ(db::Connection& conn, std::string_view cnpj) {
  return Lista(conn, &LocalizaClientesPorCNPJ, cnpj);
}

}  // namespace quinvo::registries
