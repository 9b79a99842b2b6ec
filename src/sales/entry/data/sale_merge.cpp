/*
 * Copies chosen lines of a stored sale into the work lines of the sale being entered, moving stock
 * where needed. For each line JuntarItens loads the source and its detail rows through LeOrigem,
 * decides the stock flag, skips the line if stock is short, and otherwise lowers the stock and has
 * GravarItens write the work row. The source values travel as an ordered list of column and value
 * pairs, where a later pair overrides an earlier one. JaJuntado recognises a repeated merge by the
 * link text stored in NumVendaItem, and ImprimeItensEmFalta prints the lines left out.
 */
#include "sales/entry/data/sale_merge.h"

#include <algorithm>

#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/report/text_grid.h"
#include "registries/common/sql_rows.h"
#include "sales/common/sale_slots.h"
#include "sales/common/stored_item.h"
#include "sales/common/work_item.h"
#include "sales/entry/data/product_launch.h"
#include "sales/entry/sale_math.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

std::string T(const db::Value& v) { return sql::Text(v); }
double N(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }

// The first work line of the product, when it was taken from `numero_venda`.
bool LinhaDaVenda(db::Connection& local, int numero_venda, const std::string& grupo, const std::string& produto) {
  auto r = sql::First(local,
                      "SELECT NumVendaItem FROM VendasItensTMP WHERE CodGrupo = ? AND CodProduto = ? "
                      "ORDER BY NumeroLanc",
                      {grupo, produto});
  if (!r) return false;
  // NumVendaItem that does not parse as a link counts as not coming from the sale.
  const auto v = vendas::LerVinculoItem(T((*r)[0]));
  return v && v->NumeroVenda == numero_venda;
}

// One column of the copy: the work column and the source column it takes.
struct Coluna {
  // A work column the table lacks is skipped by GravarItens, but a source column goes straight
  // into the SELECT and must exist in its table.
  const char* trabalho;
  const char* fonte;
};

// The VendasItens columns the copy takes.
constexpr Coluna kDoItem[] = {
    {"CodGrupo", "CodGrupo"},           {"CodProduto", "CodProduto"},
    {"Descricao", "Descricao"},         {"CodBarras", "CodBarras"},
    {"Unidade", "Unidade"},             {"CEST", "CEST"},
    {"CFOP", "CFOP"},                   {"Quantidade", "Quantidade"},
    {"ValorUnitItem", "ValorUnitItem"}, {"ValorTotalItem", "ValorTotalItem"},
    {"DataEmissao", "Emissao"},         {"CodSitTrib", "SitTributaria"},
    {"NCM", "ClasFiscal"},              {"AliquotaIPIVenda", "AliquotaIPI"},
    {"AliquotaICMSVenda", "AliquotaICMS"}, {"AliquotaICMSRedVenda", "ReducaoICMS"},
    {"AliquotaDescVenda", "Desconto"},  {"ValorIPIVenda", "ValorIPI"},
    {"ValorICMSVenda", "ValorICMS"},    {"BaseICMSRedVenda", "BaseICMSRed"},
    {"ValorICMSRedVenda", "ValorICMSRed"}, {"ValorICMSRetAntComp", "ValorICMSRet"},
    {"ValorPISVenda", "ValorPIS"},      {"ValorCOFINSVenda", "ValorCofins"},
};
constexpr Coluna kDoComplemento[] = {
    {"PrazoEntrega", "PrazoEntrega"}, {"modBC_NFe", "modBC"},     {"modBCST_NFe", "modBCST"},
    {"CSTIPI_NFe", "CSTIPI"},         {"cEnqIPI_NFe", "cEnqIPI"}, {"CSTPISCOFINS_NFe", "CSTPISCOFINS"},
};
constexpr Coluna kDaInfAdicional[] = {{"xPed", "xPed"}, {"nItemPed", "nItemPed"}, {"infAdProd", "InfAdProd"}};
// ValorICMSRetAntComp is also filled by kDoItem. This set is appended later, so its value wins: 12
// from VendasItens followed by 15 from here leaves 15 in the work row.
constexpr Coluna kDaCompraST[] = {
    {"ValorCompra", "ValorCompra"},
    {"AliquotaICMSCompra", "AliquotaICMSCompra"},
    {"AliquotaIPICompra", "AliquotaIPICompra"},
    {"AliquotaIVACompra", "AliquotaIVACompra"},
    {"ProdutoAdquirido", "ProdutoAdquirido"},
    {"ValorICMSRetAntComp", "ValorICMSRetAntComp"},
    {"AliquotaICMSFCPRetAntComp", "AliquotaICMSFCPRetAntComp"},
};
constexpr Coluna kDaImportacao[] = {
    {"EXTIPI_Imp", "EXTIPI"},
    {"NumDoc_Imp", "NumdocImp"},
    {"DataDoc_Imp", "DatadocImp"},
    {"LocalDesemb_Imp", "LocalDesembaraco"},
    {"UFDesemb_Imp", "UFDesembaraco"},
    {"DataDesemb_Imp", "DataDesembaraco"},
    {"ViaTransporte_Imp", "ViaTransporte"},
    {"FormaImportacao_Imp", "FormaImportacao"},
    {"CodExportador_Imp", "CodExportador"},
    {"AliquotaPIS_Imp", "AliquotaPISImp"},
    {"ValorPIS_Imp", "ValorPISImp"},
    {"AliquotaCofins_Imp", "AliquotaCofinsImp"},
    {"ValorCofins_Imp", "ValorCofinsImp"},
    {"ValorSiscomex_Imp", "ValorSiscomex"},
    {"ValorII_Imp", "ValorImpImportacao"},
    {"ValorTransporte_Imp", "ValorTransporte"},
    {"BaseCalcICMS_Imp", "BaseCalcICMSImp"},
    {"ValorICMS_Imp", "ValorICMSImp"},
    {"Indice_Imp", "Indice"},
};
constexpr Coluna kDaEscalaRelevante[] = {{"indEscala", "indEscala"}, {"CNPJFab", "CNPJFab"}, {"cBenef", "cBenef"}};

using Valores = std::vector<std::pair<const char*, db::Value>>;

// The row of `tabela` for the source line (by sale and line, or also by
// group and product), its columns appended to `valores` as stored; false
// when the line has no such row.
struct Chave {
  int venda = 0;
  int lanc = 0;
  std::string grupo, produto;
  bool por_item = false;  // also by group and product
};

// `sql` must end right after the table name, since the WHERE is added here.
std::optional<sql::Row> LinhaDaChave(db::Connection& c, std::string sql, const Chave& k) {
  sql += " WHERE NumeroVenda = ? AND NumeroLanc = ?";
  if (!k.por_item) return sql::First(c, sql, {k.venda, k.lanc});
  sql += " AND CodGrupo = ? AND CodProduto = ?";
  return sql::First(c, sql, {k.venda, k.lanc, k.grupo, k.produto});
}

template <std::size_t N>
bool LeLinha(db::Connection& c, const char* tabela, const Coluna (&colunas)[N], const Chave& chave,
             Valores& valores) {
  std::string sql = "SELECT ";
  // The SELECT follows the order of `colunas`, which lets the loop below pair each value with its
  // work column by index. Without a row `valores` is left untouched.
  for (std::size_t k = 0; k < N; ++k) sql += std::string(k ? ", " : "") + colunas[k].fonte;
  sql += std::string(" FROM ") + tabela;
  auto r = LinhaDaChave(c, sql, chave);
  if (!r) return false;
  for (std::size_t k = 0; k < N; ++k) valores.emplace_back(colunas[k].trabalho, (*r)[k]);
  return true;
}

struct Origem {
  vendas::ItemVendaTMP item;  // what the stock step reads
  std::string situacao;
  // nullopt means there is no VendasItensComp row, an empty text means a row with no flag.
  // JuntarItens treats the two differently and inserts a row only for the first.
  std::optional<std::string> baixar_fonte;  // BaixarEstoque of the source's VendasItensComp row
  Valores valores;  // the work columns the copy fills, with the source's values
};

Origem LeOrigem(db::Connection& c, int numero_venda, int lanc) {
  Origem o;
  std::string colunas;
  for (const Coluna& k : kDoItem) colunas += std::string("I.") + k.fonte + ", ";
  auto r = sql::First(c,
                      "SELECT " + colunas + "V.Situacao FROM VendasItens I JOIN Vendas V ON V.NumeroVenda = I.NumeroVenda "
                      "WHERE I.NumeroVenda = ? AND I.NumeroLanc = ?",
                      {numero_venda, lanc});
  // The line may have been removed since it was chosen; throwing here keeps JuntarItens from
  // reaching its commits.
  if (!r) throw Exception("O item " + std::to_string(lanc) + " da venda " + std::to_string(numero_venda) +
                          " não existe mais.");
  const sql::Row& v = *r;
  for (std::size_t k = 0; k < std::size(kDoItem); ++k) o.valores.emplace_back(kDoItem[k].trabalho, v[k]);
  o.situacao = text::Trim(T(v.back()));
  vendas::ItemVendaTMP& i = o.item;
  // The indexes are positions in kDoItem: 7 is Quantidade and 11 is SitTributaria. Inserting or
  // moving an entry there shifts them, so new entries belong at its end.
  i.CodGrupo = T(v[0]);
  i.CodProduto = T(v[1]);
  i.Descricao = T(v[2]);
  i.Quantidade = N(v[7]);
  i.CodSitTrib = T(v[11]);
  i.NumVendaItem = vendas::VinculoItemVenda{numero_venda, lanc, true, {}}.Texto();

  const Chave por_lanc{numero_venda, lanc, {}, {}, false};
  const Chave por_item{numero_venda, lanc, i.CodGrupo, i.CodProduto, true};
  if (auto b = LinhaDaChave(c, "SELECT BaixarEstoque FROM VendasItensComp", por_item)) {
    o.baixar_fonte = T((*b)[0]);
    LeLinha(c, "VendasItensComp", kDoComplemento, por_item, o.valores);
  }
  LeLinha(c, "VendasItensInfAdProd", kDaInfAdicional, por_lanc, o.valores);
  // The purchase data of an item whose ICMS was retained earlier by ST,
  // its retained value included, replaces the line's.
  if (vendas::SituacaoSTRetidoAnterior(i.CodSitTrib))
    LeLinha(c, "VendasItensSTRetAntCompra", kDaCompraST, por_lanc, o.valores);
  LeLinha(c, "VendasItensImport", kDaImportacao, por_item, o.valores);
  LeLinha(c, "VendasItensIndEscRelev", kDaEscalaRelevante, por_item, o.valores);
  return o;
}

// Appends the work row of one source line and posts it: the columns the
// copy takes, as the source holds them (what it leaves empty stays empty),
// the new line number, the stock flag and the link to the source line;
// every other column stays empty.
void GravarItens(db::Table& itens, const Origem& o, int numero_lanc) {
  itens.Append();
  try {
    // Clearing first makes the columns the copy does not mention end up empty.
    for (int k = 0; k < itens.FieldCount(); ++k) itens.Fields(k)->Clear();
    for (const auto& [coluna, valor] : o.valores) {
      db::Field* f = itens.FindField(coluna);
      if (!f) continue;
      // Text is handled apart so that an empty string is stored as null, like a value the source
      // never had.
      if (valor.IsText()) {
        const std::string t = T(valor);
        if (t.empty())
          f->Clear();
        else
          f->SetAsString(t);
      } else if (valor.IsNull()) {
        f->Clear();
      } else {
        f->SetValue(valor);
      }
    }
    // Written after the copied values, because these three belong to the new line and not to the
    // source.
    itens.FieldByName("NumeroLanc")->SetAsInteger(numero_lanc);
    if (o.item.BaixarEstoque.empty())
      itens.FieldByName("BaixarEstoque")->Clear();
    else
      itens.FieldByName("BaixarEstoque")->SetAsString(o.item.BaixarEstoque);
    itens.FieldByName("NumVendaItem")->SetAsString(o.item.NumVendaItem);
    itens.Post();
  } catch (...) {
    // Leaves the table out of insert mode before the error goes on to JuntarItens, whose commits
    // are then not reached.
    if (itens.State() != db::DataSetState::Browse) itens.Cancel();
    throw;
  }
}

void Baixa(db::Connection& c, const vendas::ItemVendaTMP& i, const std::function<void()>& entre_componentes) {
  // QtdeAtual rounded to 2 less the quantity rounded to 2.
  const double q = number::RoundAbnt(i.Quantidade, 2);
  // The sum is added to the stock, hence the minus sign. For a quantity of 3 the product loses 3,
  // and an extra component with QtdeBaixar 1.25 loses 3 x 1.25 = 3.75.
  SomaEstoqueArredondado(c, i.CodGrupo, i.CodProduto, -q, 2);
  // The EXISTS leaves out components whose product is no longer in CadProdutos, so the callback
  // does not run for them either.
  for (const sql::Row& e : sql::All(c,
                                    "SELECT E.CodGrupoExtra, E.CodProdutoExtra, E.QtdeBaixar FROM CadProdutosBaixaExtra E "
                                    "WHERE E.CodGrupo = ? AND E.CodProduto = ? AND EXISTS (SELECT 1 FROM CadProdutos P "
                                    "WHERE P.CodGrupo = E.CodGrupoExtra AND P.CodProduto = E.CodProdutoExtra)",
                                    {i.CodGrupo, i.CodProduto})) {
    if (entre_componentes) entre_componentes();
    SomaEstoqueArredondado(c, T(e[0]), T(e[1]), -number::RoundAbnt(q * number::RoundAbnt(N(e[2]), 2), 2), 2);
  }
}

}  // namespace

std::optional<std::string> JaJuntado(db::Connection& principal, db::Connection& local, int numero_venda,
                                     const std::string& situacao, const std::vector<int>& linhas) {
  for (int lanc : linhas) {
    auto p = sql::First(principal, "SELECT CodGrupo, CodProduto FROM VendasItens WHERE NumeroVenda = ? AND NumeroLanc = ?",
                        {numero_venda, lanc});
    // A source line that no longer exists is passed over here; LeOrigem is the one that reports
    // it.
    if (!p || !LinhaDaVenda(local, numero_venda, T((*p)[0]), T((*p)[1]))) continue;
    const std::string s = text::Trim(situacao);
    return s == "OS" ? "Orçamento já lançado!" : s == "VL" ? "Vale já lançado!" : "Pedido já lançado!";
  }
  return std::nullopt;
}

ResultadoJuncao JuntarItens(db::Connection& principal, db::Connection& local, int numero_venda,
                            const std::vector<int>& linhas, const OpcoesJuncao& o) {
  ResultadoJuncao r;
  // Opened before any reading, so the stock checks, the lowerings and the source flags share one
  // transaction, and the work lines another.
  sql::Transaction tp(principal);
  sql::Transaction tl(local);
  db::Table itens;
  itens.SetConnection(&local);
  itens.SetTableName("VendasItensTMP");
  itens.Open();
  db::Table vale;
  vale.SetConnection(&local);
  vale.SetTableName("VendasItensVLCupom");
  if (o.gerar_vale) vale.Open();
  for (int lanc : linhas) {
    Origem src = LeOrigem(principal, numero_venda, lanc);
    vendas::ItemVendaTMP& i = src.item;
    const bool controlado = EstoqueControlado(principal, i.CodGrupo, i.CodProduto);
    std::string fonte;
    // `fonte` is what the source says about its stock and `i.BaixarEstoque` what the new line will
    // say. With a row present the flag is carried over; an empty one becomes "S" only for a
    // controlled product in a sale that lowers stock.
    if (src.baixar_fonte) {
      fonte = *src.baixar_fonte;
      if (!fonte.empty())
        i.BaixarEstoque = fonte;
      else if (controlado && o.tipo == TipoJuncao::BaixaEstoque)
        i.BaixarEstoque = "S";
    } else {
      // Without a row the flag is deduced. A controlled product from an "OS" source gets "S", its
      // stock still to be lowered; from other situations it gets "B", already lowered, which skips
      // the stock step below. An uncontrolled product keeps `fonte` empty, yet its work line says
      // "N".
      if (o.tipo == TipoJuncao::SemEstoque)
        fonte = "N";
      else if (!controlado)
        fonte = "";
      else
        fonte = src.situacao == "OS" ? "S" : "B";
      i.BaixarEstoque = fonte.empty() ? "N" : fonte;
    }
    // The stock step: only for a sale that lowers stock and a source that
    // has not lowered it yet.
    bool baixa = false;
    if (o.tipo == TipoJuncao::BaixaEstoque && fonte != "B" && controlado) {
      // Read anew for each line in the same transaction, so it sees the lowerings of earlier
      // lines. With stock 10 and two lines of 6 of one product, the first leaves 4 and the second
      // is left out.
      auto e = sql::First(principal, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                          {i.CodGrupo, i.CodProduto});
      const double estoque = e ? N((*e)[0]) : 0;
      if (!o.estoque_negativo && i.Quantidade > estoque) {
        r.em_falta.push_back({i.CodGrupo, i.CodProduto, i.Descricao, i.Quantidade, estoque});
        r.lista_produtos = ResultadoJuncao::ListaProdutos::NoItemEmFalta;
        // Leaves before any write for this line, so no flag row, stock movement or work row comes
        // from it.
        continue;
      }
      baixa = true;
      // The last line to reach the stock step decides: a lowering after a shortage ends as
      // Fechada, the reverse as NoItemEmFalta.
      r.lista_produtos = ResultadoJuncao::ListaProdutos::Fechada;
      // Reached with "N" only from a stored flag, since a deduced "N" belongs to SemEstoque. The
      // stock is lowered now, so the new line must say "S".
      if (fonte == "N") i.BaixarEstoque = "S";
    }
    // Records the deduced flag on the source line, so a later merge finds a row and does not
    // deduce again.
    if (!src.baixar_fonte)
      sql::Run(principal,
               "INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque) "
               "VALUES (?, ?, ?, ?, ?)",
               {numero_venda, lanc, i.CodGrupo, i.CodProduto, sql::OrNull(fonte)});
    if (baixa) Baixa(principal, i, o.entre_componentes);
    // Taken after the previous line was posted, so the numbers follow on within one merge.
    i.NumeroLanc = vendas::ProximoNumeroLanc(itens);
    GravarItens(itens, src, i.NumeroLanc);
    // The voucher copy and LerItemTMP below both read the current row of `itens`, so the table
    // must stay on the line just posted.
    if (o.gerar_vale) CopiarParaVale(vale, itens);
    vendas::Chama(vendas::Slots().CopiarTributosRTItemParaTMP, numero_venda, lanc, i.CodGrupo, i.CodProduto,
                  i.NumeroLanc);
    r.copiados.push_back(vendas::LerItemTMP(itens));
  }
  tl.Commit();
  tp.Commit();
  return r;
}

void ImprimeItensEmFalta(report::TRDprint& rd, const std::string& empresa, const std::vector<ItemFaltaJuncao>& itens) {
  using report::fonte::Comp17;
  using report::fonte::Comp20;
  auto cabecalho = [&] {
    rd.Imp(1, 1, "EMPRESA: " + empresa);
    rd.Imp(2, 1, "ITENS NÃO UTILIZAdoS POR ESTAR EM FALTA NO ESTOQUE");
    rd.LinhaH(3, 1, 84);
    rd.ImpF(4, 4, "COD. GRUPO", Comp17);
    rd.ImpF(4, 17, "|", Comp17);
    rd.ImpF(4, 20, "COD. PRODUTO", Comp17);
    rd.ImpF(4, 34, "|", Comp17);
    rd.ImpF(4, 45, "DESCRIÇÃO", Comp17);
    rd.ImpF(4, 64, "|", Comp17);
    rd.ImpF(4, 65, "QTDE  ORÇ", Comp17);
    rd.ImpF(4, 74, "|", Comp17);
    rd.ImpF(4, 75, "QTDE EST", Comp17);
    rd.LinhaH(5, 1, 84);
  };
  // For example, 2.5 prints as "2,50".
  auto numero = [](double v) { return number::FixedDecimal(number::RoundAbnt(v, 2), 2, ','); };
  cabecalho();
  int linha = 6;
  for (const ItemFaltaJuncao& i : itens) {
    if (linha > 69) {
      rd.Novapagina();
      cabecalho();
      linha = 6;
    }
    rd.ImpF(linha, 1, i.CodGrupo, Comp17);
    rd.ImpF(linha, 17, "|", Comp17);
    rd.ImpF(linha, 18, i.CodProduto, Comp20);
    rd.ImpF(linha, 34, "|", Comp17);
    // The bar of column 64 is written after the description, over its
    // thirtieth character.
    rd.ImpF(linha, 35, PrimeirosCaracteres(i.Descricao, 30), Comp17);
    rd.ImpF(linha, 64, "|", Comp17);
    rd.ImpD(linha, 74, numero(i.Quantidade), Comp17);
    rd.ImpF(linha, 74, "|", Comp17);
    rd.ImpD(linha, 83, numero(i.QtdeAtual), Comp17);
    ++linha;
  }
}

}  // namespace quinvo::sales::entry
