/*
 * Judges and lists clients by the seller tied to a user: CadClientesVendedores links a client to
 * its sellers, and CadVendedores links a seller to the user's key. One function judges the clients
 * a search found, another looks for a matching client of another seller when a search came back
 * empty, and the third lists the user's own client codes. They only read, and keep nothing between
 * calls.
 */
#include "sales/posting/data/seller_clients.h"

#include <algorithm>
#include <cctype>

#include "core/text/number_text.h"
#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

VerificacaoVendedor VerificarVendedorDoCliente(db::Connection& c, int idpk, const std::vector<int>& clientes) {
  VerificacaoVendedor r;
  if (idpk <= 0) {
    r.mensagem = "É necessário associar o vendedor ao seu próprio usuário e senha!";
    return r;
  }
  // An empty list is accepted with neither client nor message, so the refusal at the end needs at
  // least one client that failed both checks.
  if (clientes.empty()) return r;
  std::string lembrado;
  for (size_t i = 0; i < clientes.size(); ++i) {
    if (sql::Primeira(c, "SELECT FIRST 1 CV.CodCliente FROM CadVendedores V JOIN CadClientesVendedores CV ON "
                         "CV.CodVendedor = V.CodVendedor WHERE V.IDPKPermissoes = ? AND CV.CodCliente = ?",
                      {idpk, clientes[i]})) {
      r.cliente = i;
      return r;
    }
    const auto v = sql::Primeira(c, "SELECT FIRST 1 DISTINCT V.Vendedor FROM CadClientesVendedores CV JOIN "
                                    "CadVendedores V ON V.CodVendedor = CV.CodVendedor WHERE CV.CodCliente = ?",
                                 {clientes[i]});
    // No seller at all accepts the set. With clientes {10, 20}, 10 linked to another seller and 20
    // to none, the walk ends here with cliente = 1, which is a position in the list and not a
    // client code.
    if (!v) {
      r.cliente = i;
      return r;
    }
    lembrado = (*v)[0].IsNull() ? std::string() : text::TrimRight((*v)[0].ToText());
  }
  r.aceito = false;
  r.mensagem = lembrado.empty() ? "Nenhum dos clientes encontrados está disponível para este vendedor."
                                : "Os clientes encontrados pertencem a outro vendedor. Vendedor associado: " + lembrado;
  return r;
}

std::string LocalizarClientesDoVendedor(db::Connection& c, int idpk, const std::string& texto) {
  // Bytes from 0x80 up count as letters, so a UTF-8 text made of accented letters is still
  // searched by name.
  const bool tem_letra = std::any_of(texto.begin(), texto.end(), [](char ch) {
    return std::isalpha(static_cast<unsigned char>(ch)) || static_cast<unsigned char>(ch) >= 0x80;
  });
  std::string sql =
      "SELECT DISTINCT C.CodCliente, C.Nome, V.Vendedor FROM CadClientes C JOIN CadClientesVendedores CV ON "
      "CV.CodCliente = C.CodCliente JOIN CadVendedores V ON V.CodVendedor = CV.CodVendedor WHERE ";
  sql::Linha args;
  if (!tem_letra) {
    double n = 0;
    // Text that is no whole number is looked up as code 0: 12.5 differs from its integer part 12,
    // so it is not cut down to client 12.
    const bool numero = text::ParseNumero(text::Trim(texto), n) && n == static_cast<int>(n);
    sql += "C.CodCliente = ?";
    args.emplace_back(numero ? static_cast<int>(n) : 0);
  } else {
    // The parentheses keep the seller condition appended below applying to both name columns,
    // since AND binds tighter than OR.
    sql += "(C.Nome LIKE ? OR C.Fantasia LIKE ?)";
    const std::string padrao = "%" + text::Trim(texto) + "%";
    args.emplace_back(padrao);
    args.emplace_back(padrao);
  }
  sql += " AND V.IDPKPermissoes <> ? ORDER BY C.CodCliente";
  args.emplace_back(idpk);
  const auto l = sql::Primeira(c, sql, args);
  if (!l) return {};
  return "O cliente " + std::to_string((*l)[0].ToInt64()) + " pertence ao vendedor " +
         ((*l)[2].IsNull() ? std::string() : text::TrimRight((*l)[2].ToText()));
}

std::vector<int> ClientesDoVendedor(db::Connection& c, int idpk) {
  std::vector<int> codigos;
  for (const auto& l : sql::Consulta(c,
                                     "SELECT DISTINCT CV.CodCliente FROM CadClientesVendedores CV JOIN CadVendedores V "
                                     "ON V.CodVendedor = CV.CodVendedor WHERE V.IDPKPermissoes = ? ORDER BY CV.CodCliente",
                                     {idpk}))
    if (!l[0].IsNull()) codigos.push_back(static_cast<int>(l[0].ToInt64()));
  return codigos;
}

}  // namespace quinvo::vendas
