#pragma once
// Merging items of stored quotes, orders and vouchers of the client into the
// sale in progress: each chosen item copied with its detail rows into the
// work lines (marked "<sale>|<line>|S"), the stock of a stock-controlled item
// that its source had not lowered yet lowered now, and the items the stock
// cannot serve left out for the missing-items report.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "sales/common/work_item.h"

namespace quinvo::sales::entry {

// What the sale being entered is.
enum class TipoJuncao {
  SemEstoque,   // quote, receipt or ICMS/IPI complement: nothing lowered, items "N"
  BaixaEstoque, // NF-e, order or voucher: the stock step runs
  Outro,        // anything else (a document type ticked on the items page)
};

struct OpcoesJuncao {
  TipoJuncao tipo = TipoJuncao::Outro;
  bool estoque_negativo = true;  // customization field 3 is not "Não"
  bool gerar_vale = false;       // "Gerar Vale" of the items page
  Date hoje;
  // Runs before each extra component whose stock is lowered (the window
  // handles its pending events).
  std::function<void()> entre_componentes;
};

struct ItemFaltaJuncao {
  std::string CodGrupo, CodProduto, Descricao;
  double Quantidade = 0;  // of the item
  double QtdeAtual = 0;   // in stock
};

struct ResultadoJuncao {
  std::vector<vendas::ItemVendaTMP> copiados;
  std::vector<ItemFaltaJuncao> em_falta;
  // What the stock step left in the product list query: nothing read leaves
  // it as it was; a lowering closes it; an item left out for short stock
  // last leaves it on that product (the last of `em_falta`).
  enum class ListaProdutos { Intocada, Fechada, NoItemEmFalta };
  ListaProdutos lista_produtos = ListaProdutos::Intocada;
};

// The repeat check: the message for the first chosen line of `numero_venda`
// (its Situacao `situacao`) whose product already has a work line taken
// from that sale, nullopt when none. Every chosen line is checked.
std::optional<std::string> JaJuntado(db::Connection& principal, db::Connection& local, int numero_venda,
                                     const std::string& situacao, const std::vector<int>& linhas);

// Copies lines `linhas` (NumeroLanc, in the order chosen) of stored sale
// `numero_venda` into VendasItensTMP (and VendasItensVLCupom with "Gerar
// Vale"). The stock moves by QtdeAtual = QtdeAtual - q in the database;
// everything on each database in one transaction, so a failure leaves the
// work lines, the stock and the source rows as they were. A line left out
// for short stock writes nothing.
ResultadoJuncao JuntarItens(db::Connection& principal, db::Connection& local, int numero_venda,
                            const std::vector<int>& linhas, const OpcoesJuncao& o);

}  // namespace quinvo::sales::entry

namespace quinvo::report {
class TRDprint;
}

namespace quinvo::sales::entry {
// The missing-items report on a character grid of 84 columns and 70 lines:
// the header on lines 1 to 5 of every page, item lines 6 to 69 (the report
// is opened and its pages written; the caller closes or aborts it).
void ImprimeItensEmFalta(report::TRDprint& rd, const std::string& empresa, const std::vector<ItemFaltaJuncao>& itens);
}  // namespace quinvo::sales::entry
