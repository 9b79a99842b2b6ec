#pragma once
// The purchase tables: the numbering of quotations and orders, the store of
// a document with its lines, its load, the deletions and the lists of a
// supplier's documents. Every write of one action runs in one transaction.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "purchases/orders/order_math.h"

namespace quinvo::purchases {

// The number the next new document of the company gets (a preview: the
// store draws it again under its lock).
int ProximoNumeroPedidoCompra(db::Connection& c, int empresa);

struct GravacaoPedido {
  int empresa = 0;
  bool novo = true;        // PedidoNovo "S"
  int numero = 0;          // the loaded order's number (PedidoNovo "N")
  int cod_fornecedor = 0;
  std::string fornecedor;  // the supplier's name
  Date hoje;
  std::vector<LinhaPedido> linhas;
  // The global discount in %, when "Desconto GLOBAL" is ticked (a discount
  // typed in R$ comes here as its percentage of the total).
  std::optional<double> desconto_global;
  // "R$ IPI", "R$ ICMS", "R$ Total Geral" of the entry form.
  double total_ipi = 0, total_icms = 0, total_geral = 0;
  DetalhesPedido detalhes;
  // The reuse of pendencies: the order whose pendencies these lines are,
  // received ("R") with its lines closed in the same transaction.
  int fecha_pedido = 0;
  // Lines of a loaded order the user deleted ("Excluir Produto"): they go
  // with the store, not before it.
  std::vector<LinhaPedido> excluidas;
};

struct PedidoGravado {
  int numero = 0;
  std::vector<LinhaPedido> linhas;  // as written (discounted values)
  double total_geral = 0;
};

// Stores the document: header, lines and counter in one transaction; a
// store that meets another station's lock is tried again.
PedidoGravado GravarPedidoCompra(db::Connection& c, const GravacaoPedido& g);

struct CabecalhoPedido {
  int CodEmpresa = 0, NumPedido = 0, CodFornecedor = 0;
  std::string Fornecedor;
  Date Emissao;
  DetalhesPedido detalhes;  // Tipo 'R' for a received order
  double TotalICMS = 0, TotalIPI = 0, TotalGeral = 0;
  std::string NumNFFornecedor;
};
std::optional<CabecalhoPedido> LerCabecalho(db::Connection& c, int numero);

// The company's default note of its purchase orders (empty when none).
std::string ObservacaoPadraoPedCompra(db::Connection& c, int empresa);
// The header's details as the details dialog shows them: the company's
// default note when the order has none of its own.
DetalhesPedido DetalhesParaDialogo(db::Connection& c, int empresa, DetalhesPedido d);

// The print's lines with the supplier's product codes ("Utilizar o Cód.
// Prod. Fornec p/ Imp. o Pedido"): each line of a registered product that
// has supplier codes takes the first one, of whichever supplier; the others
// keep their own code. The stored lines are not touched.
std::vector<LinhaPedido> ComCodigosDoFornecedor(db::Connection& c, std::vector<LinhaPedido> linhas);

// The lines of a stored document of the company (by number and supplier).
std::vector<LinhaPedido> LinhasDoPedido(db::Connection& c, int empresa, int numero, int fornecedor);
// Every line of a number, of any company (the reuse of items).
std::vector<LinhaPedido> LinhasDoNumero(db::Connection& c, int numero);

// A supplier's documents of the company, in number order.
std::vector<CabecalhoPedido> PedidosDoFornecedor(db::Connection& c, int empresa, int fornecedor);

// Deletes the supplier's documents of the company issued in the period,
// lines first: the count deleted.
int ExcluirPedidosPeriodo(db::Connection& c, int empresa, int fornecedor, Date inicio, Date fim);

// Deletes one document of the company by its number, received ones too.
// Refused (an Exception naming the order) when the company has no such
// document.
void ExcluirPedidoCompra(db::Connection& c, int empresa, int numero);


// The received-products list: per supplier of the registry (in its order),
// the lines of the product code in the supplier's received orders of the
// period.
struct LinhaResgatadaLida {
  int NumPedido = 0;
  Date Emissao;
  double QtdeRecebida = 0, ValorUnit = 0, ValorICMS = 0, ValorIPI = 0, ValorTotal = 0;
};
struct FornecedorResgatados {
  std::string Nome;
  std::vector<LinhaResgatadaLida> linhas;
};
std::vector<FornecedorResgatados> ProdutosResgatadosFornecedor(db::Connection& c, int empresa, const std::string& codigo,
                                                                Date inicio, Date fim);

}  // namespace quinvo::purchases
