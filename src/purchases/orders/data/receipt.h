#pragma once
// The receipt of a purchase order into stock: the order's open lines, the
// receipt of the quantities that arrived (one transaction: order lines,
// lots, stock, extra write-off components and movements, the invoice
// number), and the reuse of the pendencies in a new order.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::purchases {

// One open line offered for receipt.
struct LinhaResgate {
  int NumPedido = 0;
  std::string CodGrupo, CodProduto, Descricao, Especie;
  double QtdeRequerida = 0;
  double QtdeRecebida = 0;    // typed: this receipt's quantity (0: nothing)
  double SaldoPendencia = 0;  // still due when located
};

struct PedidoResgate {
  int NumPedido = 0, CodFornecedor = 0;
  std::string Fornecedor;
  std::vector<LinhaResgate> linhas;
  double total = 0;  // the lines' full values
  std::optional<Date> Emissao;  // of the line the search ended on (the last open one)
};

// The company's order "P" with its open lines that still have a pendency;
// none when there is no such order or line.
// `achou` runs once the header is found, before its lines are read (the wait window).
std::optional<PedidoResgate> LocalizarPedidoResgate(db::Connection& c, int empresa, int numero,
                                                    const std::function<void()>& achou = {});

// The open orders "P" of a supplier of the company, by number.
std::vector<std::pair<int, Date>> PedidosEmAberto(db::Connection& c, int empresa, int fornecedor);

// A line the receipt leaves incomplete, as it is received.
struct LinhaIncompleta {
  int NumPedido = 0, CodFornecedor = 0;
  std::string CodGrupo, CodProduto, Descricao, Especie;
  std::optional<Date> Emissao;
  double QtdeRequerida = 0, QtdeRecebida = 0, ValorTotal = 0;
};

struct ResultadoResgate;

struct EntradaResgate {
  int empresa = 0;
  int numero = 0;
  Date hoje;
  bool entrada_estoque = false;
  std::string nota_fiscal;  // the supplier's invoice number, may be empty
  std::vector<LinhaResgate> linhas;
  // Called inside the receipt for each line left with less received than
  // required (the line's new total received).
  std::function<void(const LinhaIncompleta&)> incompleta;
  // Called with the receipt's result just before it is committed: the list
  // of products that did not enter the stock is shown there, so that the
  // receipt is committed only after its preview (a failure rolls it back).
  std::function<void(const ResultadoResgate&)> antes_de_confirmar;
  // Called after each line (the window's messages).
  std::function<void()> apos_linha;
};

struct ProdutoForaDoEstoque {
  std::string CodGrupo, CodProduto, Descricao;
  double quantidade = 0;
};

struct ResultadoResgate {
  bool recebeu = false;
  std::vector<ProdutoForaDoEstoque> fora_do_estoque;  // no CadProdutosComp row
  int incompletas = 0;                                // lines left with a pendency
};

// The stock of an extra component after E units are taken from it; one
// already negative ends at the distance between its shortage and E.
double EstoqueComponente(double atual, double e);

// The receipt. A line received beyond its pendency is received in full and
// closes; any fault (the database's own refusal of invoice numbers past
// their column included) rolls the whole receipt back.
ResultadoResgate ResgatarPedido(db::Connection& c, const EntradaResgate& e);

// F6: a new order "P" with the pendencies of the located order, which
// becomes "R" with its lines closed; one transaction. The new number.
int ReutilizarPendencias(db::Connection& c, int empresa, int numero, Date hoje);

}  // namespace quinvo::purchases
