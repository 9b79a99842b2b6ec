/*
 * Decides which seller earns on a sale and keeps the ComissaoVend rows in line with that. Before
 * the storing, EscolherVendedorDaComissao puts the seller text of the order details into the
 * PreparoGravacao and, when that is empty, the seller picked. Inside the storing,
 * GravarComissaoDaVenda passes the pick to GravarComissaoVenda, which reads the details again from
 * VendasComp, so the pick counts only when the stored text is empty too. Both halves find the
 * launch that holds the details through the link of the last line, and have to agree on it.
 */
#include "sales/posting/data/commission.h"

#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "sales/common/status_codes.h"
#include "sales/posting/data/sale_storing.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

namespace {

// Null reads as empty and trailing blanks go, so a padded column still equals a plain text such as
// "S".
std::string Txt(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }

// ---- Before the storing: the seller ----

// The client's seller the user picks, when nothing else names one.
std::optional<VendedorCliente> VendedorEscolhido(
    const ContextoVenda& ctx, const PreparoGravacao& p,
    const std::function<std::optional<size_t>(const std::vector<VendedorCliente>& vendedores)>& escolher) {
  // `p.vendedor_detalhes` must be filled by now: a seller named there means no question. The
  // setting has to read exactly "Sim".
  if (p.entrada || !p.vendedor_detalhes.empty() || VendaSemComissao(p.itens_antes) ||
      ExtraiCampo(19, "|", ctx.TextoCustomizacao) != "Sim" || !escolher)
    return std::nullopt;
  const auto lista = VendedoresDoCliente(*ctx.principal, ctx.cliente.CodCliente);
  // The index comes from the callback, so it is checked against the list: with 3 sellers, 0 to 2
  // count and 3 means no choice.
  if (const auto i = escolher(lista); i && *i < lista.size()) return lista[*i];
  return std::nullopt;
}

// The launch whose order details name the seller: the one the last line
// came from, unless that line was re-used; none for the sale's own details.
std::optional<int> LancamentoDosDetalhes(const std::vector<ItemVendaTMP>& itens) {
  if (itens.empty()) return std::nullopt;
  const auto v = LerVinculoItem(itens.back().NumVendaItem);
  // Without a launch here, the callers turn to the sale's own details.
  if (!v || v->Etiqueta == kEtiquetaReutilizado) return std::nullopt;
  return v->NumeroVenda;
}

std::string VendedorGravado(db::Connection& c, int numero_venda) {
  const auto l = sql::Primeira(c, "SELECT FIRST 1 Vendedor FROM VendasComp WHERE NumeroVenda = ?", {numero_venda});
  return l ? text::Trim(Txt((*l)[0])) : std::string();
}

// Whether the storing writes the details page into the sale's VendasComp
// (the document's details, GravaDetalhesDocumento).
bool DetalhesGravados(const TelaVenda& t) {
  const auto& d = t.DetalhesDocumento;
  // One filled field is enough for the page to be written, whichever it is.
  return t.Itens.GerarDocumento() && !t.Cliente.LancamentoRecibo && d.existe &&
         (!d.PrazoEntrega.empty() || !d.FatMinimo.empty() || !d.FormaPagto.empty() || !d.Impostos.empty() ||
          !d.ValorFrete.empty() || !d.Validade.empty() || !d.Vendedor.empty() || !d.Contato.empty() ||
          !d.NumPedidoCli.empty());
}

}  // namespace

void EscolherVendedorDaComissao(
    const ContextoVenda& ctx, PreparoGravacao& p,
    const std::function<std::optional<size_t>(const std::vector<VendedorCliente>& vendedores)>& escolher) {
  // The sale's own details as the storing will leave them (the commission
  // reads them again once stored).
  const std::string proprio = DetalhesGravados(ctx.tela) ? ctx.tela.DetalhesDocumento.Vendedor : std::string();
  // This comes first because VendedorEscolhido reads the result. The caller has already set
  // `p.itens_antes` and `p.entrada`.
  p.vendedor_detalhes = VendedorDosDetalhes(*ctx.principal, p.itens_antes, proprio);
  p.vendedor = VendedorEscolhido(ctx, p, escolher);
}

std::string VendedorDosDetalhes(db::Connection& c, const std::vector<ItemVendaTMP>& itens, const std::string& proprio) {
  // A linked launch decides even when its seller is blank: the result is then empty and `proprio`
  // is not tried.
  if (const auto origem = LancamentoDosDetalhes(itens)) return VendedorGravado(c, *origem);
  return text::Trim(proprio);
}

bool VendaSemComissao(const std::vector<ItemVendaTMP>& itens) {
  // One such line excludes the whole sale. The codes are compared as text, dot included.
  for (const ItemVendaTMP& i : itens)
    if (i.CFOP == "5.924" || i.CFOP == "6.924" || i.CFOP == "5.911" || i.CFOP == "6.911") return true;
  return false;
}

std::vector<VendedorCliente> VendedoresDoCliente(db::Connection& c, int cod_cliente) {
  std::vector<VendedorCliente> r;
  for (const sql::Linha& l : sql::Consulta(c, "SELECT CodVendedor, Vendedor, Comissao FROM CadClientesVendedores "
                                              "WHERE CodCliente = ?",
                                           {cod_cliente}))
    r.push_back({static_cast<int>(l[0].IsNull() ? 0 : l[0].ToInt64()), Txt(l[1]), l[2].IsNull() ? 0 : l[2].ToDouble()});
  // A single link is enough to keep the registry out of the list.
  if (!r.empty()) return r;
  for (const sql::Linha& l : sql::Consulta(c, "SELECT CodVendedor, Vendedor FROM CadVendedores ORDER BY Vendedor"))
    r.push_back({static_cast<int>(l[0].IsNull() ? 0 : l[0].ToInt64()), Txt(l[1]), 0});
  return r;
}

// ---- Inside the storing: the commission ----

void GravarComissaoDaVenda(ContextoVenda& ctx, const PreparoGravacao& p, const std::vector<ItemVendaTMP>& itens) {
  if (!p.entrada) {
    GravarComissaoVenda(*ctx.principal, ctx.CodEmpresa, quinvo::NumeroVendaAtual, itens, p.vendedor,
                        ctx.processa_mensagens);
  } else if (ctx.tela.EmissaoNFe.existe && p.finalidade == FinalidadeNFe::Devolucao) {
    // The first NFRef row gives the number of the invoice returned; without a row or a number, no
    // commission is removed.
    if (const auto ref = sql::Primeira(*ctx.local, "SELECT NumeroNF FROM NFRef"); ref && !(*ref)[0].IsNull())
      RemoverComissaoDevolvida(*ctx.principal, ctx.CodEmpresa, static_cast<int>((*ref)[0].ToInt64()));
  }
}

void GravarComissaoVenda(db::Connection& c, int cod_empresa, int numero_venda, const std::vector<ItemVendaTMP>& itens,
                         const std::optional<VendedorCliente>& escolhido, const std::function<void()>& processa_mensagens) {
  // 1: merged launches lose their unpaid commission
  for (const ItemVendaTMP& i : itens) {
    if (processa_mensagens) processa_mensagens();
    const auto v = LerVinculoItem(i.NumVendaItem);
    if (!v || !v->Juntado) continue;
    // Each launch has its own try, so a failure on one does not keep the next ones from being
    // released.
    try {
      const auto l = sql::Primeira(c, "SELECT FIRST 1 Pago FROM ComissaoVend WHERE NumeroVenda = ?", {v->NumeroVenda});
      // Only "S" keeps the rows. With no row found the DELETE still runs and simply matches
      // nothing.
      if (!l || Txt((*l)[0]) != "S") sql::Executa(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {v->NumeroVenda});
    } catch (const std::exception&) {
    }
  }
  // Tested after the release above, so merged launches lose their unpaid commission even when this
  // sale earns none.
  if (VendaSemComissao(itens)) return;
  try {
    // The INSERT below takes these columns by position: 3 is the total and 4 goes into Tipo.
    const auto h = sql::Primeira(c, "SELECT NumeroCli, Nome, DataEmissao, TotalProd, Situacao FROM Vendas WHERE "
                                    "NumeroVenda = ?",
                                 {numero_venda});
    if (!h) return;
    const int cliente = (*h)[0].IsNull() ? 0 : static_cast<int>((*h)[0].ToInt64());
    // 4: the seller of the order details as stored: those of the launch the
    // last line came from, else the sale's own.
    const std::optional<int> origem_detalhes = LancamentoDosDetalhes(itens);
    const std::string vendedor_detalhes = VendedorGravado(c, origem_detalhes.value_or(numero_venda));
    std::optional<VendedorCliente> vendedor;
    if (!vendedor_detalhes.empty()) {
      const auto ligados = sql::Consulta(c, "SELECT CodVendedor, Comissao FROM CadClientesVendedores WHERE CodCliente = ?",
                                         {cliente});
      // A client with links accepts only a linked seller: a name that matches none leaves
      // `vendedor` empty, with no second look in the registry.
      if (!ligados.empty()) {
        const auto l = sql::Primeira(c, "SELECT FIRST 1 CodVendedor, Comissao FROM CadClientesVendedores WHERE "
                                        "CodCliente = ? AND Vendedor = ?",
                                     {cliente, vendedor_detalhes});
        if (l) vendedor = VendedorCliente{static_cast<int>((*l)[0].ToInt64()), vendedor_detalhes, (*l)[1].IsNull() ? 0 : (*l)[1].ToDouble()};
      } else {
        const auto l = sql::Primeira(c, "SELECT FIRST 1 CodVendedor FROM CadVendedores WHERE Vendedor = ?",
                                     {vendedor_detalhes});
        // Rate 0 still gives a row, with a ValorComissao of 0.
        if (l) vendedor = VendedorCliente{static_cast<int>((*l)[0].ToInt64()), vendedor_detalhes, 0};
      }
    } else {
      vendedor = escolhido;
    }
    // Leaving before the deletes keeps the rows already stored when no seller is found.
    if (!vendedor) return;
    // 7: the rows this one replaces
    const auto origem = itens.empty() ? std::nullopt : LerVinculoItem(itens.back().NumVendaItem);
    // The link is taken as it stands, re-used lines included, unlike in LancamentoDosDetalhes.
    // With a last line from launch 120 and sale 130, the rows of both go; when both are 130, one
    // DELETE does it.
    if (origem) sql::Executa(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {origem->NumeroVenda});
    if (!origem || origem->NumeroVenda != numero_venda)
      sql::Executa(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {numero_venda});
    const double total = (*h)[3].IsNull() ? 0 : (*h)[3].ToDouble();
    // The rate is a percentage: a total of 2000 at 2.5 gives 50. The row starts with Pago 'N', so
    // a later merge of this sale can release it.
    sql::Executa(c,
                 "INSERT INTO ComissaoVend (CodEmpresa, CodVendedor, NumeroVenda, NumeroCli, Nome, DataVenda, "
                 "ValorVenda, ValorComissao, Pago, Tipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)",
                 {cod_empresa, vendedor->CodVendedor, numero_venda, (*h)[0],
                  sql::TextoOuNulo(sql::Primeiros(Txt((*h)[1]), 54)), (*h)[2], total,
                  total * vendedor->Comissao / 100, (*h)[4]});
    // The seller chosen goes to the details it was looked for in: those of
    // the launch the items came from when it has them, else the sale's own.
    if (vendedor_detalhes.empty()) {
      // If the items came from launch 120 but it has no VendasComp row, the seller goes to sale
      // 130 itself.
      int detalhes = numero_venda;
      if (origem_detalhes &&
          sql::Primeira(c, "SELECT FIRST 1 1 FROM VendasComp WHERE NumeroVenda = ?", {*origem_detalhes}))
        detalhes = *origem_detalhes;
      sql::GravaLinha(c, "VendasComp", {{"NumeroVenda", detalhes}}, {{"Vendedor", vendedor->Vendedor}});
    }
  } catch (const std::exception&) {
    // The commission never stops a conclusion.
  }
}

void RemoverComissaoDevolvida(db::Connection& c, int cod_empresa, int numero_nfe) {
  // The company is part of the search because two companies can use the same NF-e number.
  const auto l = sql::Primeira(c, "SELECT FIRST 1 NumeroVenda FROM Vendas WHERE CodEmpresa = ? AND NumeroNFe = ?",
                               {cod_empresa, numero_nfe});
  // Pago is not looked at here, unlike in the release of merged launches.
  if (l) sql::Executa(c, "DELETE FROM ComissaoVend WHERE NumeroVenda = ?", {(*l)[0]});
}

}  // namespace quinvo::vendas
