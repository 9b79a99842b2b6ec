#pragma once
// The lines ordered from a supplier in a period, and the correction of a
// received order: its supplier invoice number, or the reversal of its
// receipt.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::purchases {

struct LinhaConsulta {
  int NumPedido = 0;
  Date Emissao;
  std::string CodGrupo, CodProduto, Descricao;
  double QtdeRequerida = 0, QtdeRecebida = 0, ValorUnit = 0, ValorTotal = 0;
  bool aberto = true;
};

// The supplier's lines of the company issued in the period, by order number.
std::vector<LinhaConsulta> LinhasDoFornecedor(db::Connection& c, int empresa, int fornecedor, Date inicio, Date fim);

// The order's supplier invoice numbers (at most 54 characters).
void AlterarNFFornecedor(db::Connection& c, int empresa, int numero, const std::string& nf);

// Reverses the receipt of an order in one transaction: the header back to
// "P" without invoice numbers, and each of the searched lines (`grade`, as
// listed for `fornecedor`) of that order reopened with nothing received;
// lines of the order outside the search stay as they are. Products marked
// `Baixar` "S" give back the line's whole received quantity (components get
// theirs back) with "ESTORNO DE PEDIDO RESGATADO ERRADO" movements.
// `repintar` lets the window repaint after each line and each component.
void EstornarResgate(db::Connection& c, int empresa, int fornecedor, int numero, const std::vector<LinhaConsulta>& grade,
                     Date hoje, const std::function<void()>& repintar);

}  // namespace quinvo::purchases
