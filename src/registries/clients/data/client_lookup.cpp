#include "registries/clients/data/client_lookup.h"

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/error.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

namespace {

constexpr const char* kColunas = "SELECT CodCliente, CPF_CNPJ, Nome, Fantasia, UF_NF, Cidade_NF, Bairro_NF FROM CadClientes ";

std::vector<ClienteLocalizado> Linhas(const std::vector<sql::Row>& rows) {
  std::vector<ClienteLocalizado> out;
  out.reserve(rows.size());
  for (const auto& r : rows)
    out.push_back({sql::Int(r[0]), sql::Text(r[1]), sql::Text(r[2]), sql::Text(r[3]), sql::Text(r[4]),
                   sql::Text(r[5]), sql::Text(r[6])});
  return out;
}

}  // namespace

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorNome(db::Connection& conn, std::string_view texto) {
  if (texto.empty()) return std::nullopt;
  std::string t(texto);
  try {
    if (!NaoContemLetras(t)) {
      return Linhas(sql::All(conn, std::string(kColunas) + "WHERE Nome LIKE ? OR Nome LIKE ? OR Fantasia LIKE ?",
                             {t + "%", "%" + t + "%", "%" + t + "%"}));
    }
    auto codigo = convert::TryParseInteger(text::Trim(t));
    if (!codigo || *codigo < INT32_MIN || *codigo > INT32_MAX) return std::nullopt;
    return Linhas(sql::All(conn, std::string(kColunas) + "WHERE CodCliente = ?", {static_cast<int>(*codigo)}));
  } catch (const db::DbError&) {
    return std::nullopt;
  }
}

std::optional<std::vector<ClienteLocalizado>> LocalizaClientesPorCNPJ(db::Connection& conn, std::string_view cnpj) {
  try {
    return Linhas(sql::All(conn, std::string(kColunas) + "WHERE CPF_CNPJ = ?", {std::string(cnpj)}));
  } catch (const db::DbError&) {
    return std::nullopt;
  }
}

}  // namespace quinvo::registries
