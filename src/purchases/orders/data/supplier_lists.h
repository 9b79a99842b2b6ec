#pragma once
// The products ordered per supplier in a period (one row per order, product
// and unit value) and the pending lines of one order with the supplier's
// product codes.
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"

namespace quinvo::purchases {

struct LinhaListaProdFornec {
  int NumPedido = 0;
  Date Emissao;
  std::string CodGrupo, CodProduto, Descricao, Unidade;
  double QtdeRequerida = 0, QtdeRecebida = 0, Saldo = 0, ValorUnit = 0, ValorTotal = 0, ValorIPI = 0, ValorICMS = 0;
  char Tipo = 'C';
};

// Adds one order line to the rows: merged into the row of the same order,
// group, product and unit value, or a new row; no pendency on an order "R".
// The rows by order, group, product and unit value, kept with the rows.
using IndiceLista = std::map<std::tuple<int, std::string, std::string, double>, size_t>;
void AcumulaLinha(std::vector<LinhaListaProdFornec>& linhas, IndiceLista& indice, const LinhaListaProdFornec& l);

std::vector<LinhaListaProdFornec> ListaProdutosFornecedores(db::Connection& c, int empresa, Date inicio, Date fim,
                                                            std::optional<int> fornecedor,
                                                            const std::string& codigo);

struct LinhaPendente {
  std::string CodProduto, CodProdutoFornec, Descricao;
  double QtdeRequerida = 0, SaldoPendencia = 0;
  std::string CodGrupo;
};
// The lines of an order of the company, with the supplier's product code.
std::vector<LinhaPendente> LinhasPendentes(db::Connection& c, int empresa, int numero);
// The supplier's product code of a product (the first registered), empty when none.
std::string CodigoFornecedor(db::Connection& c, const std::string& grupo, const std::string& produto);

// The text file of an order's lines: CP1252, CR LF, fields joined by "|".
std::string TextoListaProdFornec(int numero, const std::vector<LinhaPendente>& linhas);

}  // namespace quinvo::purchases
