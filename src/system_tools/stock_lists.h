#pragma once
// The stock lists of the main menu: products with no stock ("Produtos
// Pendente") and products below their minimum ("Produtos em Qtde. Mínima"),
// on the banded stock report "Relatório de Estoque".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/document.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::system_tools {

struct LinhaEstoque {
  std::string cod_grupo, cod_produto, descricao;
  std::optional<double> qtde_atual, qtde_minima;
};

// The stock report: A4 portrait, "Relatório de Estoque" and today's date in
// the page header, the centred title (QRLabel2), "Empresa: " + the company
// text (QRLabel7), the column titles, one detail row per product.
class TRelatEstoqueForm1 {
 public:
  std::string QRLabel2;  // title
  std::string QRLabel7;  // "Empresa: ..."
  Date hoje = Date::Today();
  report::Document Monta(const std::vector<LinhaEstoque>& linhas) const;
};

// A product with a minimum and a current quantity, the current one below the
// minimum.
bool AbaixoDoMinimo(const LinhaEstoque& produto);

// The two menu items: the query, the "none" message or the preview (through
// `mostra`, the report preview by default). The products below their
// minimum go through the work table ProdutosQtdeMin of `trabalho` (the local
// work database), one row per group and code, emptied before and after.
using MostraRelatorio = std::function<void(const report::Document&)>;
void RelatorioProdutosPendentes(db::Connection& conn, const std::string& texto_empresa, const MostraRelatorio& mostra = {});
void RelatorioProdutosQtdeMinima(db::Connection& conn, db::Connection& trabalho, const std::string& texto_empresa,
                                 const MostraRelatorio& mostra = {});

inline constexpr const char* kSemPendentes = "Não existe nenhum produto pendente em estoque!";
inline constexpr const char* kSemQtdeMinima = "Não existe nenhum produto em quantidade mínima!";

}  // namespace quinvo::system_tools
