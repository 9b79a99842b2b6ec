#pragma once
// The seller commission of a concluded sale (ComissaoVend): the rows of
// merged launches not yet paid released, the seller found in the order
// details (or chosen by the user beforehand) and one row written for the
// sale; for returned goods, the commission of the invoice returned removed.
// Runs in the caller's transaction.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::vendas {

struct VendedorCliente {
  int CodVendedor = 0;
  std::string Vendedor;
  double Comissao = 0;  // percent; 0 for a seller of the registry without a link to the client
};

// The sellers offered for a client: its seller links, or the whole registry without links.
std::vector<VendedorCliente> VendedoresDoCliente(db::Connection& c, int cod_cliente);

// The seller text of the order details that decide the commission: those
// stored for the launch the last line came from (unless re-used; empty when
// that launch has no details), else `proprio`, the sale's own.
std::string VendedorDosDetalhes(db::Connection& c, const std::vector<ItemVendaTMP>& itens, const std::string& proprio);

// True when a line's CFOP excludes the sale from commission.
bool VendaSemComissao(const std::vector<ItemVendaTMP>& itens);

struct ContextoVenda;
struct PreparoGravacao;

// The seller of the commission, asked before the storing: the seller text of
// the order details (VendedorDosDetalhes) and, when they name none and sales
// setting 19 says "Sim", the client's seller `escolher` picks (the index of
// the one chosen, or nothing). Goes into `p` (sale_storing.h).
void EscolherVendedorDaComissao(
    const ContextoVenda& ctx, PreparoGravacao& p,
    const std::function<std::optional<size_t>(const std::vector<VendedorCliente>& vendedores)>& escolher);

// The commission step of a stored sale with items (sale_storing.h): the
// seller's commission, or for returned goods the removal of the returned
// sale's.
void GravarComissaoDaVenda(ContextoVenda& ctx, const PreparoGravacao& p, const std::vector<ItemVendaTMP>& itens);

// Rebuilds the commission of sale `numero_venda`, after its storing: the
// seller is the one of the stored order details (VendedorDosDetalhes), or
// `escolhido`, chosen in the dialog when the details name none.
// `processa_mensagens` runs at each work item of the release of merged
// launches. Failures inside are dropped, as the commission never stops a
// conclusion.
void GravarComissaoVenda(db::Connection& c, int cod_empresa, int numero_venda, const std::vector<ItemVendaTMP>& itens,
                         const std::optional<VendedorCliente>& escolhido,
                         const std::function<void()>& processa_mensagens = {});

// Returned goods: the commission of the company's sale whose NF-e number is `numero_nfe`.
void RemoverComissaoDevolvida(db::Connection& c, int cod_empresa, int numero_nfe);

}  // namespace quinvo::vendas
