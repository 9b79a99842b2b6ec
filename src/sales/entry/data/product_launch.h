#pragma once
// Products of the picker written straight into the sale's work lines (the
// launch "para grade"): the line built from the product, its fiscal row and
// its detailed description, the stock check and the stock lowered in the
// database.
#include <optional>
#include <string>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "sales/common/work_item.h"

namespace quinvo::db {
class Query;
}

namespace quinvo::sales::entry {

// The picker's lists fetch their rows on demand, this many at a time: the
// first screen and some more at Open, the rest as the grid scrolls or a
// search asks for it (a count or a search still sees every row).
inline constexpr int kProdutosPorBloco = 100;
// Opens one of the picker's lists so. Only this Open: the query (shared
// with other screens) reads every row again at its next Open elsewhere.
void AbreListaPicker(db::Query& q);

// The price a launch applies: "Preço Bruto", "Preço Atacado", "Preço
// Varejo" or "Preço Aberto" (no price: the unit value stays empty).
enum class PrecoAplicar { Nenhum, Bruto, Atacado, Varejo, Aberto };

// What a launch reads of a product row of the picker's list.
struct ProdutoPicker {
  int IdProduto = 0;
  std::string CodGrupo, CodProduto, Descricao, CodBarras, Unidade;
  double QtdeAtual = 0;
  double ValorBrutoUnit = 0, PrecoAtacado = 0, PrecoVarejo = 0;
};
ProdutoPicker LerProdutoPicker(const db::Dataset& ds);

// The price of the mode for the product; nullopt for "Preço Aberto" (and
// for no mode).
std::optional<double> PrecoDoProduto(const ProdutoPicker& p, PrecoAplicar modo);
// A price as the entry boxes show it: "0.0000" with a decimal comma.
std::string TextoPreco(double preco);

// The product's CadProdutosFiscal row, when there is one.
struct FiscalProduto {
  std::string CodSitTrib, NCM;
  double AliquotaIPIVenda = 0, AliquotaICMSVenda = 0;
};
std::optional<FiscalProduto> LerFiscalProduto(db::Connection& conn, const std::string& grupo,
                                              const std::string& produto);
// The product's sales reminder (CadProdutosComp.LembreteVendas), "" when none.
std::string LembreteVendasProduto(db::Connection& conn, const std::string& grupo, const std::string& produto);
// The product's stock is controlled: a CadProdutosComp row with Baixar "S".
bool EstoqueControlado(db::Connection& conn, const std::string& grupo, const std::string& produto);

// The stock check of a launch with quantity: both the quantity and the
// stored QtdeAtual rounded to 6 decimals (ABNT); enough when the quantity is
// not the greater. The stock is read from the database, not from a list
// that may be older.
bool EstoqueSuficiente(db::Connection& conn, const std::string& grupo, const std::string& produto,
                       double quantidade);

// One product launched into the work lines.
struct LancamentoGrade {
  ProdutoPicker produto;
  std::optional<double> quantidade;  // nullopt: the launch without quantity (quotes, other movements)
  PrecoAplicar preco = PrecoAplicar::Nenhum;
  bool copiar_cod_barras = false;    // ExibeBloqueiaCodBarras is "Não"
  bool gerar_vale = false;           // the items page's "Gerar Vale"
  Date hoje;
};

// Appends the product's line to `itens` (VendasItensTMP, open) and, with
// "Gerar Vale", its copy to `vale` (VendasItensVLCupom, open) under the same
// NumeroLanc. With a quantity and a stock-controlled product the line gets
// BaixarEstoque "S" and the product's QtdeAtual is lowered by the quantity
// in the database (QtdeAtual = QtdeAtual - q, one transaction) before the
// line is written; a failure writing the line gives that stock back.
// Returns the line written.
vendas::ItemVendaTMP LancarProdutoGrade(db::Connection& conn, db::Dataset& itens, db::Dataset* vale,
                                        const LancamentoGrade& l);

// Lowers (d > 0) or raises (d < 0) the product's stock by d in the
// database (QtdeAtual = QtdeAtual - d), in one transaction; the second form
// in the caller's.
void BaixarEstoqueProduto(db::Connection& conn, const std::string& grupo, const std::string& produto, double d);
void BaixarEstoqueNaTransacao(db::Connection& conn, const std::string& grupo, const std::string& produto, double d);
// In the caller's transaction: QtdeAtual := QtdeAtual rounded to `casas`
// (ABNT NBR 5891) + `soma`, the row read with a lock so that no other
// station's change between the read and the write is lost. No row: nothing.
void SomaEstoqueArredondado(db::Connection& conn, const std::string& grupo, const std::string& produto, double soma,
                            int casas);

// The copy of the work table's current row in the voucher work table
// (open): the row of the same NumeroLanc edited, else appended; each column
// taken as the row holds it (an empty one stays empty); posted.
void CopiarParaVale(db::Dataset& vale, const db::Dataset& linha);

}  // namespace quinvo::sales::entry
