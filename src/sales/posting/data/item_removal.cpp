/*
 * Takes one line, or in complement mode the whole list, out of the local work table and undoes
 * what the line left in the main database: its stored rows and the stock it took. ExcluirItemVenda
 * opens both transactions, reads the work lines and hands the matching one to Remove. It then runs
 * the caller's recalculation, reads the remaining lines again and closes the gap in the numbering.
 * The stored rows and the local certificates must move before RenumerarItensTMP runs, because they
 * are matched by the old line numbers held in the list just read.
 */
#include "sales/posting/data/item_removal.h"

#include <algorithm>

#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/sale_items_storing.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/data/tax_reform_rows.h"

namespace quinvo::vendas {

namespace {

// The window answers between the rows of a removal.
void ProcessaMensagens() {
  if (ui::Application) ui::Application->ProcessMessages();
}

// Clears the detail tables first and the item row in VendasItens last. VendasItensInfAdProd is
// filtered by sale and line number alone, the others also by group and product. The caller passes
// whether VendasItensOSJX exists, since a delete on a missing table would fail the whole removal.
void ApagaGuardado(db::Connection& c, int venda, const ItemVendaTMP& i, bool tem_osjx) {
  const sql::Campos k = {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}, {"CodGrupo", i.CodGrupo},
                         {"CodProduto", i.CodProduto}};
  sql::ApagaLinhas(c, "VendasItensComp", k);
  sql::ApagaLinhas(c, "VendasItensInfAdProd", {{"NumeroVenda", venda}, {"NumeroLanc", i.NumeroLanc}});
  sql::ApagaLinhas(c, "VendasItensImport", k);
  if (tem_osjx) sql::ApagaLinhas(c, "VendasItensOSJX", k);
  sql::ApagaLinhas(c, "VendasItens", k);
}

// Adds a quantity back to the product's stock. A product with no CadProdutos row is skipped, and a
// null stock counts as 0. Both terms are rounded to six places before they are added: 10.5 in
// stock and 2 given back store 12.5.
void SomaEstoque(db::Connection& c, const std::string& grupo, const std::string& produto, double qtde) {
  const auto p = sql::Primeira(c, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                               {grupo, produto});
  if (!p) return;
  const double atual = (*p)[0].IsNull() ? 0 : (*p)[0].ToDouble();
  sql::Executa(c, "UPDATE CadProdutos SET QtdeAtual = ? WHERE CodGrupo = ? AND CodProduto = ?",
               {number::RoundAbnt(atual, 6) + number::RoundAbnt(qtde, 6), grupo, produto});
}

// Stock comes back only when the line is marked "S" or "B", the product's Baixar is "S" and the
// quantity is above zero. The other branches delete stored rows, or keep the work line, without
// touching CadProdutos.
void Remove(const RemocaoItem& r, const ItemVendaTMP& linha, bool tem_osjx) {
  db::Connection& c = *r.principal;
  db::Connection& l = *r.local;
  const int continuada = r.NumeroVendaEmAberto;
  // The line's stored row is looked up in the continued sale, else in the
  // document its marker names (a merged line, a re-used item). Only the rows of
  // the continued sale are deleted: that other document is left alone.
  const auto marcador = LerVinculoItem(linha.NumVendaItem);
  // With sale 120 continued the lookup uses 120, whatever the marker says. For a new sale a marker
  // naming document 95 gives 95, and with no marker the result is 0 and the query is skipped.
  const int venda_da_linha = continuada > 0 ? continuada : marcador ? marcador->NumeroVenda : 0;
  const bool tem_guardada =
      venda_da_linha > 0 &&
      sql::Primeira(c, "SELECT 1 FROM VendasItens WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND "
                       "CodProduto = ?",
                    {venda_da_linha, linha.NumeroLanc, linha.CodGrupo, linha.CodProduto});
  // Separates "a stored row exists somewhere" from "it exists in the continued sale"; the latter
  // is what permits deleting.
  const bool guardada = tem_guardada && continuada > 0;
  bool apaga_linha = true;
  const bool baixa = linha.BaixarEstoque == "S" || linha.BaixarEstoque == "B";
  if (!baixa) {
    if (continuada > 0) ApagaGuardado(c, continuada, linha, tem_osjx);
  } else {
    const auto comp = sql::Primeira(c, "SELECT FIRST 1 Baixar FROM CadProdutosComp WHERE CodGrupo = ? AND "
                                       "CodProduto = ?",
                                    {linha.CodGrupo, linha.CodProduto});
    const std::string baixar = comp && !(*comp)[0].IsNull() ? text::TrimRight((*comp)[0].ToText()) : "";
    if (!comp) {
      if (continuada > 0) ApagaGuardado(c, continuada, linha, tem_osjx);
    } else if (baixar == "S") {
      const double w = linha.Quantidade;
      if (w > 0) {
        SomaEstoque(c, linha.CodGrupo, linha.CodProduto, w);
        // Extra products come back in proportion to the line: a QtdeBaixar of 0.5 on a line of 4
        // returns 2 of the extra.
        for (const sql::Linha& e : sql::Consulta(c, "SELECT CodGrupoExtra, CodProdutoExtra, QtdeBaixar FROM "
                                                    "CadProdutosBaixaExtra WHERE CodGrupo = ? AND CodProduto = ?",
                                                 {linha.CodGrupo, linha.CodProduto})) {
          ProcessaMensagens();
          SomaEstoque(c, text::TrimRight(e[0].ToText()), text::TrimRight(e[1].ToText()),
                      (e[2].IsNull() ? 0 : e[2].ToDouble()) * w);
        }
      }
      if (guardada) ApagaGuardado(c, continuada, linha, tem_osjx);
    } else {
      if (guardada) ApagaGuardado(c, continuada, linha, tem_osjx);
      // A line that keeps its stock and has no stored row stays.
      if (!tem_guardada && linha.Quantidade > 0) apaga_linha = false;
    }
  }
  if (r.quelvix) {
    // The certificates of the line, stored in the continued sale and in the
    // work copy; a missing table fails the removal like any other statement.
    sql::Executa(c, "DELETE FROM VendasItensCert_QW WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND "
                    "CodProduto = ?",
                 {continuada, linha.NumeroLanc, linha.CodGrupo, linha.CodProduto});
    sql::Executa(l, "DELETE FROM VendasItensCert_QW WHERE NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?",
                 {linha.NumeroLanc, linha.CodGrupo, linha.CodProduto});
  }
  if (r.gerar_vale) sql::Executa(l, "DELETE FROM VendasItensVLCupom WHERE NumeroLanc = ?", {linha.NumeroLanc});
  ExcluirTributosRTItem(c, l, continuada, {linha.NumeroLanc, linha.CodGrupo, linha.CodProduto});
  if (apaga_linha) sql::Executa(l, "DELETE FROM VendasItensTMP WHERE NumeroLanc = ?", {linha.NumeroLanc});
}

// The stored rows of the continued sale (none for a new sale) follow the new
// numbers of their lines; the window answers at every line.
void RenumeraGuardados(db::Connection& c, int continuada, const std::vector<ItemVendaTMP>& antes, bool tem_osjx,
                       bool certificados) {
  int p = 1;
  for (const ItemVendaTMP& i : antes) {
    ProcessaMensagens();
    const int de = i.NumeroLanc;
    if (continuada > 0 && de != p) {
      // The values follow the placeholders: the new number for SET, then the four key values of
      // the WHERE. Keep both in the same order.
      const sql::Linha k = {p, continuada, de, i.CodGrupo, i.CodProduto};
      const char* onde = " WHERE NumeroVenda = ? AND NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?";
      // The detail tables follow only if the item row was found. A line not yet stored in the
      // continued sale updates nothing here.
      if (sql::Executa(c, std::string("UPDATE VendasItens SET NumeroLanc = ?") + onde, k) > 0) {
        sql::Executa(c, std::string("UPDATE VendasItensComp SET NumeroLanc = ?") + onde, k);
        sql::Executa(c, "UPDATE VendasItensInfAdProd SET NumeroLanc = ? WHERE NumeroVenda = ? AND NumeroLanc = ?",
                     {p, continuada, de});
        sql::Executa(c, std::string("UPDATE VendasItensImport SET NumeroLanc = ?") + onde, k);
        if (tem_osjx) sql::Executa(c, std::string("UPDATE VendasItensOSJX SET NumeroLanc = ?") + onde, k);
        for (std::string_view t : TabelasTributosRT())
          sql::Executa(c, "UPDATE " + std::string(t) + " SET NumeroLanc = ?" + onde, k);
        if (certificados) sql::Executa(c, std::string("UPDATE VendasItensCert_QW SET NumeroLanc = ?") + onde, k);
      }
    }
    // Advances for lines without a stored row too, so stored numbers stay equal to positions in
    // the work table.
    ++p;
  }
}

// The local certificates of the edition follow the new numbers of their lines
// (the lines are numbered again in the order RenumerarItensTMP takes them).
void RenumeraCertificadosLocais(db::Connection& l, const std::vector<ItemVendaTMP>& antes) {
  std::vector<const ItemVendaTMP*> ordem;
  for (const ItemVendaTMP& i : antes) ordem.push_back(&i);
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const ItemVendaTMP* a, const ItemVendaTMP* b) { return a->NumeroLanc < b->NumeroLanc; });
  const char* onde = " WHERE NumeroLanc = ? AND CodGrupo = ? AND CodProduto = ?";
  for (size_t n = 0; n < ordem.size(); ++n)
    sql::Executa(l, std::string("UPDATE VendasItensCert_QW SET NumeroLanc = ?") + onde,
                 {-static_cast<int>(n + 1), ordem[n]->NumeroLanc, ordem[n]->CodGrupo, ordem[n]->CodProduto});
  sql::Executa(l, "UPDATE VendasItensCert_QW SET NumeroLanc = -NumeroLanc WHERE NumeroLanc < 0");
}

}  // namespace

bool ExcluirItemVenda(const RemocaoItem& r, VendaEmCurso& venda) {
  db::Connection& c = *r.principal;
  db::Connection& l = *r.local;
  // Started outside the try, as a failure here leaves nothing to undo. The main transaction starts
  // inside it, so that its failure rolls this one back.
  l.StartTransaction();
  try {
    c.StartTransaction();
    bool achou = true;
    if (r.complemento) {
      // This path counts as found even when the table was already empty.
      sql::Executa(l, "DELETE FROM VendasItensTMP");
    } else {
      const std::vector<ItemVendaTMP> itens = LerItensTMP(l);
      const ItemVendaTMP* linha = nullptr;
      for (const ItemVendaTMP& i : itens)
        if (i.NumeroLanc == r.NumeroLanc) linha = &i;
      achou = linha != nullptr;
      if (linha) {
        const bool tem_osjx = sql::ExisteTabela(c, "VendasItensOSJX");
        Remove(r, *linha, tem_osjx);
        // Runs once the line is gone and before the list is read again, so the renumbering sees
        // the work table as the recalculation left it.
        if (r.recalcular) r.recalcular();
        const std::vector<ItemVendaTMP> restantes = LerItensTMP(l);
        RenumeraGuardados(c, r.NumeroVendaEmAberto, restantes, tem_osjx, r.quelvix);
        if (r.quelvix) RenumeraCertificadosLocais(l, restantes);
        RenumerarItensTMP(l);
      }
    }
    c.Commit();
    l.Commit();
    // Checked after both commits and also when no line matched, so an empty work table resets
    // these two fields in either case.
    if (!sql::Primeira(l, "SELECT 1 FROM VendasItensTMP")) {
      venda.LancamentoCarregado = 0;
      venda.NumeroVendaJuntada = 0;
    }
    return achou;
  } catch (...) {
    // Either connection may have no open transaction here, for example when the main one failed to
    // start or the error came after the commits.
    if (c.InTransaction()) c.Rollback();
    if (l.InTransaction()) l.Rollback();
    throw;
  }
}

}  // namespace quinvo::vendas
