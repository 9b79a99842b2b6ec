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
#include "sales/entry/data/product_launch.h"
#include "sales/entry/sale_math.h"

namespace quinvo::sales::entry {

namespace sql = registries::sql;

namespace {

std::string T(const db::Value& v) { return sql::Text(v); }
double N(const db::Value& v) { return v.IsNull() ? 0 : v.ToDouble(); }
Date D(const db::Value& v) { return v.IsNull() ? Date{} : v.ToDate(); }

// The first work line of the product, when it was taken from `numero_venda`.
bool LinhaDaVenda(db::Connection& local, int numero_venda, const std::string& grupo, const std::string& produto) {
  auto r = sql::First(local,
                      "SELECT NumVendaItem FROM VendasItensTMP WHERE CodGrupo = ? AND CodProduto = ? "
                      "ORDER BY NumeroLanc",
                      {grupo, produto});
  if (!r) return false;
  const auto v = vendas::LerVinculoItem(T((*r)[0]));
  return v && v->NumeroVenda == numero_venda;
}

struct Origem {
  vendas::ItemVendaTMP item;
  std::string situacao;
  std::optional<std::string> baixar_fonte;  // BaixarEstoque of the source's VendasItensComp row
  // Work columns whose source column is empty: the copy leaves them empty.
  std::vector<const char*> vazios;
};

Origem LeOrigem(db::Connection& c, int numero_venda, int lanc) {
  auto r = sql::First(c,
                      "SELECT I.CodGrupo, I.CodProduto, I.Descricao, I.CodBarras, I.Unidade, I.CEST, I.CFOP, "
                      "I.Quantidade, I.ValorUnitItem, I.ValorTotalItem, I.Emissao, I.SitTributaria, I.ClasFiscal, "
                      "I.AliquotaIPI, I.AliquotaICMS, I.ReducaoICMS, I.Desconto, I.ValorIPI, I.ValorICMS, "
                      "I.BaseICMSRed, I.ValorICMSRed, I.ValorICMSRet, I.ValorPIS, I.ValorCofins, V.Situacao "
                      "FROM VendasItens I JOIN Vendas V ON V.NumeroVenda = I.NumeroVenda "
                      "WHERE I.NumeroVenda = ? AND I.NumeroLanc = ?",
                      {numero_venda, lanc});
  if (!r) throw Exception("O item " + std::to_string(lanc) + " da venda " + std::to_string(numero_venda) +
                          " não existe mais.");
  const sql::Row& v = *r;
  Origem o;
  vendas::ItemVendaTMP& i = o.item;
  i.CodGrupo = T(v[0]);
  i.CodProduto = T(v[1]);
  i.Descricao = T(v[2]);
  i.CodBarras = T(v[3]);
  i.Unidade = T(v[4]);
  i.CEST = T(v[5]);
  i.CFOP = T(v[6]);
  i.Quantidade = N(v[7]);
  i.ValorUnitItem = N(v[8]);
  i.ValorTotalItem = N(v[9]);
  i.DataEmissao = D(v[10]);
  i.CodSitTrib = T(v[11]);
  i.NCM = T(v[12]);
  i.AliquotaIPIVenda = N(v[13]);
  i.AliquotaICMSVenda = N(v[14]);
  i.AliquotaICMSRedVenda = N(v[15]);
  i.AliquotaDescVenda = N(v[16]);
  i.ValorIPIVenda = N(v[17]);
  i.ValorICMSVenda = N(v[18]);
  i.BaseICMSRedVenda = N(v[19]);
  i.ValorICMSRedVenda = N(v[20]);
  i.ValorICMSRetAntComp = N(v[21]);
  i.ValorPISVenda = N(v[22]);
  i.ValorCOFINSVenda = N(v[23]);
  o.situacao = text::Trim(T(v[24]));
  constexpr std::pair<int, const char*> kNumeros[] = {
      {7, "Quantidade"},        {8, "ValorUnitItem"},        {9, "ValorTotalItem"},    {10, "DataEmissao"},
      {13, "AliquotaIPIVenda"}, {14, "AliquotaICMSVenda"},   {15, "AliquotaICMSRedVenda"},
      {16, "AliquotaDescVenda"}, {17, "ValorIPIVenda"},      {18, "ValorICMSVenda"},   {19, "BaseICMSRedVenda"},
      {20, "ValorICMSRedVenda"}, {21, "ValorICMSRetAntComp"}, {22, "ValorPISVenda"},    {23, "ValorCOFINSVenda"}};
  for (const auto& [indice, campo] : kNumeros)
    if (v[static_cast<std::size_t>(indice)].IsNull()) o.vazios.push_back(campo);
  i.NumVendaItem = vendas::VinculoItemVenda{numero_venda, lanc, true, {}}.Texto();

  // The detail rows of the source line; the merge takes over neither the
  // taxable unit nor the markup. The line gets its own number when written.
  i.NumeroLanc = lanc;
  o.baixar_fonte = vendas::LerDetalhesItemGuardado(
      c, numero_venda, i.CodSitTrib, i, {.unidade_trib = false, .markup = false, .escala_relevante = true});
  // The retained ICMS of an earlier purchase comes from its detail row when
  // the item has one.
  if (i.ValorICMSRetAntComp != 0)
    o.vazios.erase(std::remove(o.vazios.begin(), o.vazios.end(), std::string_view("ValorICMSRetAntComp")),
                   o.vazios.end());
  return o;
}

void Baixa(db::Connection& c, const vendas::ItemVendaTMP& i, const std::function<void()>& entre_componentes) {
  // QtdeAtual rounded to 2 less the quantity rounded to 2.
  const double q = number::RoundAbnt(i.Quantidade, 2);
  SomaEstoqueArredondado(c, i.CodGrupo, i.CodProduto, -q, 2);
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
    if (!p || !LinhaDaVenda(local, numero_venda, T((*p)[0]), T((*p)[1]))) continue;
    const std::string s = text::Trim(situacao);
    return s == "OS" ? "Orçamento já lançado!" : s == "VL" ? "Vale já lançado!" : "Pedido já lançado!";
  }
  return std::nullopt;
}

ResultadoJuncao JuntarItens(db::Connection& principal, db::Connection& local, int numero_venda,
                            const std::vector<int>& linhas, const OpcoesJuncao& o) {
  ResultadoJuncao r;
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
    if (src.baixar_fonte) {
      fonte = *src.baixar_fonte;
      if (!fonte.empty())
        i.BaixarEstoque = fonte;
      else if (controlado && o.tipo == TipoJuncao::BaixaEstoque)
        i.BaixarEstoque = "S";
    } else {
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
      auto e = sql::First(principal, "SELECT QtdeAtual FROM CadProdutos WHERE CodGrupo = ? AND CodProduto = ?",
                          {i.CodGrupo, i.CodProduto});
      const double estoque = e ? N((*e)[0]) : 0;
      if (!o.estoque_negativo && i.Quantidade > estoque) {
        r.em_falta.push_back({i.CodGrupo, i.CodProduto, i.Descricao, i.Quantidade, estoque});
        continue;
      }
      baixa = true;
      if (fonte == "N") i.BaixarEstoque = "S";
    }
    if (!src.baixar_fonte)
      sql::Run(principal,
               "INSERT INTO VendasItensComp (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, BaixarEstoque) "
               "VALUES (?, ?, ?, ?, ?)",
               {numero_venda, lanc, i.CodGrupo, i.CodProduto, sql::OrNull(fonte)});
    if (baixa) Baixa(principal, i, o.entre_componentes);
    i.NumeroLanc = vendas::ProximoNumeroLanc(itens);
    itens.Append();
    vendas::EscreverItemTMP(itens, i);
    for (const char* campo : src.vazios)
      if (db::Field* f = itens.FindField(campo)) f->Clear();
    itens.Post();
    if (o.gerar_vale) CopiarParaVale(vale, itens);
    vendas::Chama(vendas::Slots().CopiarTributosRTItemParaTMP, numero_venda, lanc, i.CodGrupo, i.CodProduto,
                  i.NumeroLanc);
    r.copiados.push_back(i);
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
