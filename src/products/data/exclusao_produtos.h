#pragma once
// Deleting a product or a whole group with every companion row, and moving
// products to another group. Each deletion, and each product moved, is one
// transaction.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quinvo::products {

struct ProdutoChave {
  std::string grupo, produto;
  int id = 0;
};

// Deletes the product and its rows (complement, fiscal, composition, extra
// write-off, supplier links, purchase rates, Quelvix certificates), returns
// its marketplace listings to "PENDENTE" and writes the audit row with its
// stock.
void ExcluiProduto(const ProdutoChave& p);
// The same for every product of group `grupo`, then the group row.
void ExcluiGrupo(const std::string& grupo);

// The products moved to `destino`, in the order given; a code the target
// already holds is skipped and reported through `recusado` at its turn.
struct ResultadoTransferencia {
  std::vector<std::string> movidos, recusados;
};
ResultadoTransferencia TransfereProdutos(const std::vector<ProdutoChave>& produtos, const std::string& destino,
                                         const std::function<void(const std::string&)>& recusado = {});
// "Já existe um produto com código <p> no grupo <t> ... não será transferido deste grupo!".
std::string MensagemProdutoExistente(const std::string& produto, const std::string& destino);

// A new group-deletion code: 0 to 99998, from the system's secure source.
int NovoCodigoExclusao();
// The body of the mail that carries the code (nine lines).
std::string CorpoCodigoExclusao(int codigo);

}  // namespace quinvo::products
