#pragma once
// What the price list reads: the products of a group (or of every group)
// that have fiscal data, their fiscal row, the group's name and the
// settings of the list.
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "reports/price_list.h"

namespace quinvo::reports {

// Sets `q` on the products of group `grupo` with a CadProdutosFiscal row,
// ordered by description when `por_descricao`, else by code.
void ProgramaGrupoPrecos(db::Query& q, const std::string& grupo, bool por_descricao);
// The products with fiscal data whose CodEspecial is `especial`, by code
// (the special-code lookup's list).
void ProgramaCodigoEspecial(db::Query& q, const std::string& especial);
// Every product of every group with fiscal data, ordered by group.
void ProgramaTodosGruposPrecos(db::Query& q);
ProdutoTabela LeProdutoTabela(const db::Dataset& q);
// Fills the fiscal columns of the product's CadProdutosFiscal row, when any.
void LeFiscalProduto(db::Connection& c, ProdutoTabela& p);
std::string NomeGrupo(db::Connection& c, const std::string& cod_grupo);
// One column of the Customizacao row as text ("" without a row).
std::string Customizacao(db::Connection& c, const std::string& coluna);
// Administrador of the user's Permissoes row is "Sim".
bool UsuarioAdministrador(db::Connection& c, const std::string& usuario);

}  // namespace quinvo::reports
