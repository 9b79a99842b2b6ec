/*
 * Decides who may copy items between sales, keeps a reduced copy of the work lines in a local
 * table and selects which stored lines can return to a sale. Saving and restoring apply the same
 * completeness test and identify a product by its group and code pair. Lowering the stock of a
 * line is separate and relies on a transaction the caller has already opened.
 */
#include "sales/entry/data/item_copy.h"

#include <set>
#include <utility>

#include "platform/base/number.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"
#include "sales/entry/data/product_launch.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

bool Completa(const vendas::ItemVendaTMP& i) {
  return !text::Trim(i.CodGrupo).empty() && !text::Trim(i.CodProduto).empty() && !text::Trim(i.Descricao).empty();
}

}  // namespace

RegraCopiaItens LeRegraCopiaItens(db::Connection& principal, int cod_empresa) {
  RegraCopiaItens r;
  auto linha = sql::First(principal,
                          "SELECT BloquearCopiaItens, UsuariosReutilizarItens FROM CadEmpresas WHERE CodEmpresa = ?",
                          {cod_empresa});
  if (!linha) return r;
  r.bloqueada = text::UpperAscii(text::Trim((*linha)[0].ToText())) == "SIM";
  std::string item;
  // The added ";" closes the last name, so no extra step is needed after the loop. Blank pieces
  // are dropped: "ana; Bob,," gives ANA and BOB.
  for (char c : (*linha)[1].ToText() + ";") {
    if (c == ';' || c == ',') {
      if (std::string t = text::Trim(item); !t.empty()) r.usuarios.push_back(text::UpperAscii(t));
      item.clear();
    } else {
      item += c;
    }
  }
  return r;
}

bool PodeReutilizarItens(const RegraCopiaItens& regra, const std::string& usuario) {
  if (!regra.bloqueada) return true;
  const std::string nome = text::UpperAscii(text::Trim(usuario));
  // A blocked company refuses a blank user before the list is searched.
  if (nome.empty()) return false;
  for (const std::string& u : regra.usuarios)
    if (u == nome) return true;
  return false;
}

int SalvarItensCopia(db::Connection& local) {
  std::vector<vendas::ItemVendaTMP> copia;
  std::set<std::pair<std::string, std::string>> vistos;
  for (vendas::ItemVendaTMP i : vendas::LerItensTMP(local)) {
    // Completeness is tested first, so an incomplete line never claims its product and a later
    // complete line of the same product is still stored.
    if (!Completa(i) || !vistos.insert({i.CodGrupo, i.CodProduto}).second) continue;
    // What the copy does not carry.
    i.QtdeAtual = 0;
    i.nAdicao_Imp = 0;
    i.cFabricante_Imp.clear();
    i.Repetido.clear();
    i.LimiteDescPermitir = 0;
    copia.push_back(std::move(i));
  }
  sql::Transaction tx(local);
  vendas::GravarItensTMP(local, copia, "VendasItensTMP_Copia");
  tx.Commit();
  return static_cast<int>(copia.size());
}

std::vector<vendas::ItemVendaTMP> ItensCopiaResgatar(db::Connection& local,
                                                     const std::vector<vendas::ItemVendaTMP>& itens) {
  std::set<std::pair<std::string, std::string>> presentes;
  // Seeding the set with the sale's products lets the single insert below reject both products
  // already in the sale and repeats within the copy.
  for (const auto& i : itens) presentes.insert({i.CodGrupo, i.CodProduto});
  std::vector<vendas::ItemVendaTMP> out;
  for (vendas::ItemVendaTMP& i : vendas::LerItensTMP(local, "VendasItensTMP_Copia"))
    if (Completa(i) && presentes.insert({i.CodGrupo, i.CodProduto}).second) out.push_back(std::move(i));
  return out;
}

void TomaEstoqueItem(db::Connection& c, const vendas::ItemVendaTMP& item) {
  // The stock control lookup runs only for lines marked "S". When either test fails, the extra
  // components are left untouched as well.
  if (item.BaixarEstoque != "S" || !EstoqueControlado(c, item.CodGrupo, item.CodProduto)) return;
  BaixarEstoqueNaTransacao(c, item.CodGrupo, item.CodProduto, item.Quantidade);
  // Each component falls by its own factor times the quantity sold, rounded to 6 decimals: a
  // factor of 0.5 on 3 units takes 1.5. A null factor takes 0.
  for (const sql::Row& e : sql::All(c,
                                    "SELECT CodGrupoExtra, CodProdutoExtra, QtdeBaixar FROM CadProdutosBaixaExtra "
                                    "WHERE CodGrupo = ? AND CodProduto = ?",
                                    {item.CodGrupo, item.CodProduto}))
    BaixarEstoqueNaTransacao(c, sql::Text(e[0]), sql::Text(e[1]),
                             number::RoundAbnt((e[2].IsNull() ? 0 : e[2].ToDouble()) * item.Quantidade, 6));
}

}  // namespace quinvo::sales::entry
