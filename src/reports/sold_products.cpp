/*
 * Lays out the sold-products listings on a TRDprint grid, builds the cells of two spreadsheet
 * exports and names the files for both. The listings set the page up before Abrir, then move a row
 * cursor l down the page and call Novapagina themselves when it runs out. ListagemGeral and
 * ListagemIndividual print sales as given, while ListagemProdVendidos prints totals of the kind
 * AgregaTotalProdutos builds, one ImprimeProdutos call per row. VisaoValores decides whether the
 * cells drawn through Valor show the amount, a zero or nothing. The exports return cells and write
 * no file.
 */
#include "reports/sold_products.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

using report::TRDprint;
namespace fonte = report::fonte;

constexpr int kLinhasGeral = 70;
constexpr int kLinhasIndividual = 50;
constexpr int kLarguraGeral = 84;
constexpr int kLarguraIndividual = 117;

// Patterns and the general number form print with the machine's decimal and
// thousands separators.
std::string Mascara(const char* m, double v) { return prints::FormatarComMascaraMaquina(v, m); }

void Comp(TRDprint& r, int l, int c, const std::string& t) { r.ImpF(l, c, t, fonte::Comp17); }
// The text stops just before column c, so a cell at 73 and a separator at 73 do not overlap.
void CompD(TRDprint& r, int l, int c, const std::string& t) { r.ImpD(l, c, t, fonte::Comp17); }

// A money cell by the totals rule: the value in `visivel`, zero in `oculto`,
// nothing when the rule decided nothing.
void Valor(TRDprint& r, int l, int c, VisaoValores v, double valor, const char* visivel, const char* oculto) {
  if (v == VisaoValores::Valores) CompD(r, l, c, Mascara(visivel, valor));
  else if (v == VisaoValores::Zeros) CompD(r, l, c, Mascara(oculto, 0));
}

std::string MesAno(const CabecalhoVendidos& c) { return std::to_string(c.mes) + "/" + std::to_string(c.ano); }

// The column heading of F4 and F5.
void CabecalhoColunas(TRDprint& r, int l) {
  // The separators at 53, 62, 73, 83, 94 and 105 are repeated by the rows of ListagemIndividual,
  // ImprimeProdutos and ColunasValores. Move one and the others must follow, or headings and cells
  // drift apart.
  Comp(r, l, 25, "Produto");
  r.Imp(l, 53, "|");
  Comp(r, l, 56, "Qtde");
  r.Imp(l, 62, "|");
  Comp(r, l, 63, "Valor Unit");
  r.Imp(l, 73, "|");
  Comp(r, l, 74, "Valor IPI");
  r.Imp(l, 83, "|");
  Comp(r, l, 84, "Valor ICMS");
  r.Imp(l, 94, "|");
  Comp(r, l, 95, "Valor Desc");
  r.Imp(l, 105, "|");
  Comp(r, l, 106, "Valor Total");
}

// The columns after the quantity of F4 and F5: IPI, ICMS, discount and the
// item's total with IPI less the discount.
void ColunasValores(TRDprint& r, int l, VisaoValores v, double ipi, double icms, double desconto, double total) {
  r.Imp(l, 73, "|");
  CompD(r, l, 82, Mascara("###,##0.00", ipi));
  r.Imp(l, 83, "|");
  CompD(r, l, 93, Mascara("###,##0.00", icms));
  r.Imp(l, 94, "|");
  CompD(r, l, 104, Mascara("###,##0.00", desconto));
  r.Imp(l, 105, "|");
  // ICMS has its own column but does not enter the sum: a total of 100 with IPI 10 and discount 5
  // prints 105.
  Valor(r, l, 116, v, total + ipi - desconto, "###,##0.00", "###,##0.00");
}

}  // namespace

void PreparaListagemGeral(TRDprint& r) {
  r.TamanhoQteLinhas = kLinhasGeral;
  r.TamanhoQteColunas = kLarguraGeral;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.Titulo = "Listagem Geral";
}

// Shared with ListagemProdVendidos, which then replaces the title.
void PreparaListagemIndividual(TRDprint& r) {
  r.TamanhoQteLinhas = kLinhasIndividual;
  r.TamanhoQteColunas = kLarguraIndividual;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.Titulo = "Listagem Individual";
}

void ListagemGeral(TRDprint& r, const CabecalhoVendidos& c, const std::vector<VendaVendida>& vendas,
                   VisaoValores visao) {
  PreparaListagemGeral(r);
  r.Abrir();
  r.Imp(1, 1, "Empresa: " + c.empresa);
  r.Imp(2, 1, c.periodo ? "Total Prod. Vendidos - Período de: " + c.de + " à " + c.ate
                        : "Total Prod. Vendidos - Mês: " + MesAno(c));
  r.LinhaH(3, 1, kLarguraGeral);
  int l = 4;
  double qtde = 0, total = 0;
  for (const VendaVendida& v : vendas) {
    // A sale without items prints no client lines and adds nothing to the totals.
    if (v.itens.empty()) continue;
    // Keeps a sale's block whole where it can. With n items the block ends with its rule at row l
    // + n + 4, so a sale that stays (l + n at most 60) has its rule by row 64 and leaves room for
    // the totals by row 66. At l = 4, 56 items stay (69) and 57 start a new page (70).
    if (static_cast<int>(v.itens.size()) + l + 9 >= kLinhasGeral) {
      r.Novapagina();
      l = 1;
    }
    Comp(r, l, 1, "CLIENTE: " + v.Nome);
    Comp(r, l + 1, 1, "Nº NFe: " + v.NumeroNFe + " - DT EMISSÃO: " + convert::FormatDate(v.DataEmissao));
    auto cabecalho = [&r](int linha) {
      Comp(r, linha, 1, "Cód. Produto");
      r.Imp(linha, 13, "|");
      Comp(r, linha, 36, "Produto");
      r.Imp(linha, 66, "|");
      Comp(r, linha, 68, "Qtde");
      r.Imp(linha, 73, "|");
      Comp(r, linha, 75, "R$ Total");
    };
    cabecalho(l + 3);
    l += 4;
    for (const ItemVendido& i : v.itens) {
      // A sale longer than a page goes on at the top of the next one.
      if (l > kLinhasGeral) {
        r.Novapagina();
        l = 1;
      }
      Comp(r, l, 1, vendas::sql::Primeiros(i.CodProduto, 12));
      r.Imp(l, 13, "|");
      Comp(r, l, 14, vendas::sql::Primeiros(i.Descricao, 51));
      r.Imp(l, 66, "|");
      CompD(r, l, 73, Mascara("0.0000", i.Quantidade));
      r.Imp(l, 73, "|");
      Valor(r, l, 83, visao, i.ValorUnitItem, "0.0000", "###,##0.0000");
      qtde += i.Quantidade;
      total += i.ValorTotalItem;
      ++l;
    }
    // Items may have filled the page to row 70, which leaves l at 71; the rule then opens the next
    // page.
    if (l > kLinhasGeral) {
      r.Novapagina();
      l = 1;
    }
    r.LinhaH(l, 1, kLarguraGeral);
    ++l;
  }
  // Leaves one blank row before the totals. That step can itself pass the last line, hence the
  // second test.
  ++l;
  if (l > kLinhasGeral) {
    r.Novapagina();
    l = 1;
  }
  r.Imp(l, 66, "|");
  // The quantity total follows the same rule as the money here: zeros hide both, and with nothing
  // decided only the separators print.
  if (visao == VisaoValores::Valores) {
    CompD(r, l, 73, prints::NumeroMaquina(qtde));
    r.Imp(l, 73, "|");
    CompD(r, l, 83, Mascara("0.00", total));
  } else if (visao == VisaoValores::Zeros) {
    CompD(r, l, 73, "0,00");
    r.Imp(l, 73, "|");
    CompD(r, l, 83, "0,00");
  } else {
    r.Imp(l, 73, "|");
  }
}

void ListagemIndividual(TRDprint& r, const CabecalhoVendidos& c, const VendaVendida& venda, VisaoValores visao,
                        const std::function<void()>& bomba) {
  PreparaListagemIndividual(r);
  r.Abrir();
  // The second line is a parameter because the first page names the invoice, while the pages after
  // it carry the period or the month.
  auto cabecalho = [&](const std::string& linha2) {
    Comp(r, 1, 1, "Empresa: " + c.empresa);
    Comp(r, 2, 1, linha2);
    Comp(r, 3, 1, "Cliente: " + venda.Nome);
    r.LinhaH(4, 1, kLarguraIndividual);
    CabecalhoColunas(r, 5);
    r.LinhaH(6, 1, kLarguraIndividual);
  };
  cabecalho("Venda Fatura - Emissão: " + c.de + " à " + c.ate + " | Nº NF: " + venda.NumeroNFe);
  int l = 7;
  for (const ItemVendido& i : venda.itens) {
    // Runs once before each item when the caller gives one; calling an empty std::function would
    // throw.
    if (bomba) bomba();
    Comp(r, l, 1, i.Descricao);
    r.Imp(l, 53, "|");
    CompD(r, l, 62, Mascara("0.0000", i.Quantidade));
    r.Imp(l, 62, "|");
    Valor(r, l, 72, visao, i.ValorUnitItem, c.administrador ? "###,##0.00" : "###,##0.0000", "###,##0.0000");
    ColunasValores(r, l, visao, i.ValorIPI, i.ValorICMS, i.Desconto, i.ValorTotalItem);
    ++l;
    // Tested right after a row is drawn, even if no item follows. 44 items fill rows 7 to 50, and
    // the rule and total then go to rows 7 and 8 of a new page, under a repeated heading.
    if (l == kLinhasIndividual + 1) {
      r.Novapagina();
      cabecalho(c.periodo ? "Venda Fatura - Período de: " + c.de + " à " + c.ate
                          : "Venda Fatura - Mês: " + MesAno(c));
      l = 7;
    }
  }
  r.LinhaH(l, 1, kLarguraIndividual);
  // This is the sale's own TotalGeral, not a sum of the rows above.
  Valor(r, l + 1, 116, visao, venda.TotalGeral, "###,##0.00", "###,##0.00");
}

// Merges items with the same month number, group, product and exact unit value, in order of first
// appearance. Quantities 2 and 3 of a product at 10.00 in March become one row of 5; the same
// product at 10.50 gets its own. Description and unit value come from the first item.
std::vector<TotalProduto> AgregaTotalProdutos(const std::vector<ItemPeriodo>& itens) {
  std::vector<TotalProduto> out;
  std::map<std::tuple<int, std::string, std::string, double>, std::size_t> indice;
  for (const ItemPeriodo& p : itens) {
    const ItemVendido& i = p.item;
    const auto chave = std::make_tuple(p.DataEmissao.month, i.CodGrupo, i.CodProduto, i.ValorUnitItem);
    // The map holds positions in out, not pointers, since out may reallocate as it grows. For a
    // known key emplace changes nothing and returns the stored position.
    const auto [it, novo] = indice.emplace(chave, out.size());
    if (novo) {
      out.push_back({p.DataEmissao.month, p.NumeroNFe, i.CodGrupo, i.CodProduto, i.Descricao, i.Quantidade,
                     i.ValorUnitItem, i.ValorTotalItem, i.ValorIPI, i.ValorICMS, i.Desconto});
      continue;
    }
    TotalProduto& t = out[it->second];
    t.quantidade += i.Quantidade;
    t.valortotalitem += i.ValorTotalItem;
    t.valoripi += i.ValorIPI;
    t.valoricms += i.ValorICMS;
    t.desconto += i.Desconto;
    if (t.NumeroNFe.empty()) {
      t.NumeroNFe = p.NumeroNFe;
    } else {
      const std::vector<std::string> lista = text::Split(t.NumeroNFe, '|');
      // Whole numbers are compared, so "10" is still added to a list that holds "101". An invoice
      // with several items of the product is listed once.
      if (std::find(lista.begin(), lista.end(), p.NumeroNFe) == lista.end()) t.NumeroNFe += "|" + p.NumeroNFe;
    }
  }
  return out;
}

void ImprimeProdutos(TRDprint& r, int& l, const TotalProduto& t, VisaoValores visao) {
  // Breaks at row 50 rather than after it, because the NFe line needs the row below: a product on
  // 49 puts its NFe on 50. l belongs to the caller and comes back at the next free row.
  if (l >= kLinhasIndividual) {
    r.Novapagina();
    CabecalhoColunas(r, 1);
    r.LinhaH(2, 1, kLarguraIndividual);
    l = 3;
  }
  Comp(r, l, 1, vendas::sql::Primeiros(t.Descricao, 50));
  r.Imp(l, 53, "|");
  CompD(r, l, 61, Mascara("0.0000", t.quantidade));
  r.Imp(l, 62, "|");
  Valor(r, l, 72, visao, t.valorunititem, "###,##0.00", "###,##0.00");
  ColunasValores(r, l, visao, t.valoripi, t.valoricms, t.desconto, t.valortotalitem);
  if (!t.NumeroNFe.empty()) {
    Comp(r, l + 1, 1, "NFe: " + t.NumeroNFe);
    // Product, NFe line and one blank row.
    l += 3;
  } else {
    l += 1;
  }
}

void ListagemProdVendidos(TRDprint& r, const CabecalhoVendidos& c, const std::vector<TotalProduto>& totais,
                          VisaoValores visao) {
  PreparaListagemIndividual(r);
  // Must follow PreparaListagemIndividual, which sets a title of its own.
  r.Titulo = "Listagem Prod. Vendidos";
  r.Abrir();
  r.Imp(1, 1, "Empresa: " + c.empresa);
  r.Imp(3, 1, "Venda Fatura - Emissão: " + c.de + " à " + c.ate);
  r.LinhaH(4, 1, kLarguraIndividual);
  CabecalhoColunas(r, 5);
  r.LinhaH(6, 1, kLarguraIndividual);
  int l = 7;
  auto nova_pagina = [&r]() {
    r.Novapagina();
    CabecalhoColunas(r, 1);
    r.LinhaH(2, 1, kLarguraIndividual);
  };
  for (int mes = 1; mes <= 12; ++mes) {
    // Pointers into totais, which stays unchanged here, so sorting moves no records. A total whose
    // month is not 1 to 12 is never listed.
    std::vector<const TotalProduto*> linhas;
    for (const TotalProduto& t : totais)
      if (t.Mes == mes) linhas.push_back(&t);
    if (linhas.empty()) continue;
    // A stable sort keeps rows of one product at different unit values in the order totais has
    // them.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TotalProduto* a, const TotalProduto* b) {
      return std::tie(a->CodGrupo, a->CodProduto) < std::tie(b->CodGrupo, b->CodProduto);
    });
    // A heading that would fall below the page's last line starts a page.
    if (l > kLinhasIndividual) {
      nova_pagina();
      l = 3;
    }
    Comp(r, l, 1, "Ref. Mes: " + std::to_string(mes));
    ++l;
    double qtde = 0;
    for (const TotalProduto* t : linhas) {
      ImprimeProdutos(r, l, *t, visao);
      qtde += t->quantidade;
    }
    // The month's total needs two rows, itself and its rule. With l at 48 the total goes on 49 and
    // the rule on 50, and the next month finds l at 51 and turns the page. With l at 49 both move
    // to rows 3 and 4 of a new page.
    const int total = l + 1;
    if (total >= kLinhasIndividual) {
      nova_pagina();
      CompD(r, 3, 61, "Qtde Total: " + Mascara("0.0000", qtde));
      r.Imp(3, 62, "|");
      r.LinhaH(4, 1, kLarguraIndividual);
      l = 6;
    } else {
      CompD(r, total, 61, "Qtde Total: " + Mascara("0.0000", qtde));
      r.Imp(total, 62, "|");
      r.LinhaH(total + 1, 1, kLarguraIndividual);
      l = total + 2;
    }
  }
}

// "LOJA A-1" becomes "LOJAA1". No underscore is left in the word, so those in the file names only
// separate parts.
std::string PalavraCliente(const std::string& nome) {
  // The listed characters, and the backslash, which would split the path
  // the root folder's name maps.
  return text::RemoveChars(nome, "./ _-\\");
}

namespace {
// A slash in a date would act as a folder separator: "01/03/2024" becomes "01032024".
std::string SemBarras(const std::string& s) { return text::RemoveChars(s, "/"); }
}  // namespace

// pasta already holds the start of the file name, not just the folder. Without a period the name
// carries no month, so listings of different months share one file name.
std::string ArquivoListagemGeral(const CabecalhoVendidos& c, bool cliente, const std::string& nome) {
  const std::string pasta = "C:\\Quinvo\\TXT\\TotalProdVendidos";
  const std::string periodo = SemBarras(c.de) + "_" + SemBarras(c.ate);
  if (!cliente) return c.periodo ? pasta + "_" + periodo + ".TXT" : pasta + ".TXT";
  const std::string palavra = PalavraCliente(nome);
  return c.periodo ? pasta + "_" + palavra + "_" + periodo + ".TXT" : pasta + "_" + palavra + "_.TXT";
}

// The client's word enters the name only together with a period; in the other cases the name has
// just the two dates.
std::string ArquivoListagemIndividual(const CabecalhoVendidos& c, bool cliente, const std::string& nome) {
  const std::string pasta = "C:\\Quinvo\\TXT\\RelatProdVendidos_";
  const std::string periodo = SemBarras(c.de) + "_" + SemBarras(c.ate) + ".TXT";
  if (cliente && c.periodo) return pasta + PalavraCliente(nome) + "_" + periodo;
  return pasta + periodo;
}

// ---- the spreadsheet exports -------------------------------------------------

namespace {

std::string Dec2(double v) { return report::FormatMask("0.00", v); }

}  // namespace

// One block of rows per sale. The sale's own fields sit on its first row only, while instalments
// run down column 5 and items down columns 9 to 23, side by side from that row. Amounts are
// written as text with two places.
std::vector<CelulaPlanilha> ExportacaoCompleta(const std::vector<VendaVendida>& vendas) {
  std::vector<CelulaPlanilha> out;
  static const char* const kTitulos[] = {
      "NumeroVenda", "Nome",          "CPF_CNPJ",     "Transportadora", "CondPagto",  "NumeroNF",
      "DataEmissao", "TotalGeral",    "NumeroLanc",   "CodProduto",     "Descricao",  "Unidade",
      "SitTributaria", "ValorICMSRet", "ClasFiscal",  "CFOP",           "AliquotaIPI", "AliquotaICMS",
      "ReducaoICMS", "Quantidade",    "ValorUnitItem", "Desconto",      "ValorTotalItem"};
  int col = 1;
  for (const char* t : kTitulos) out.push_back({1, col++, t});
  int r = 2;
  for (const VendaVendida& v : vendas) {
    out.push_back({r, 1, std::to_string(v.NumeroVenda)});
    out.push_back({r, 2, v.Nome});
    out.push_back({r, 3, v.CPF_CNPJ});
    out.push_back({r, 4, v.Transportadora});
    int p = r;
    for (const ParcelaVenda& f : v.parcelas)
      out.push_back({p++, 5, f.NumeroFat + " - " + f.VencimentoFat + " - " + f.ValorFat});
    out.push_back({r, 6, v.NumeroNFe});
    out.push_back({r, 7, convert::FormatDate(v.DataEmissao)});
    out.push_back({r, 8, Dec2(v.TotalGeral)});
    int i = r;
    for (const ItemVendido& it : v.itens) {
      out.push_back({i, 9, std::to_string(it.NumeroLanc)});
      out.push_back({i, 10, it.CodProduto});
      out.push_back({i, 11, it.Descricao});
      out.push_back({i, 12, it.Unidade});
      out.push_back({i, 13, it.SitTributaria});
      out.push_back({i, 14, it.ValorICMSRet});
      out.push_back({i, 15, it.ClasFiscal});
      out.push_back({i, 16, RemoveCaracteresEspeciais(it.CFOP)});
      out.push_back({i, 17, Dec2(it.AliquotaIPI)});
      out.push_back({i, 18, Dec2(it.AliquotaICMS)});
      out.push_back({i, 19, Dec2(it.ReducaoICMS)});
      out.push_back({i, 20, Dec2(it.Quantidade)});
      out.push_back({i, 21, Dec2(it.ValorUnitItem)});
      out.push_back({i, 22, Dec2(it.Desconto)});
      out.push_back({i, 23, Dec2(it.ValorTotalItem)});
      ++i;
    }
    // The longer of the two lists sets the height: with 3 items and 2 instalments from row 2, the
    // next sale starts at row 6.
    const int usadas = static_cast<int>(std::max(v.itens.size(), v.parcelas.size()));
    // One empty row between sales; a sale with neither items nor
    // instalments takes its one row.
    r += usadas + 1;
  }
  return out;
}

std::vector<CelulaPlanilha> ExportacaoAgrupada(const std::vector<VendaVendida>& vendas) {
  // Filled by position in the loop below, so the order of the members matters.
  struct Grupo {
    std::string CodGrupo, CodProduto, Descricao, Unidade, SitTributaria, ClasFiscal, CFOP;
    double icmsret = 0, ipi = 0, icms = 0, reducao = 0, qtde = 0, desconto = 0, total = 0;
    bool primeiro = true;
  };
  // The map's order is the order of the rows: by description, then group, then product.
  std::map<std::tuple<std::string, std::string, std::string>, Grupo> grupos;
  for (const VendaVendida& v : vendas)
    for (const ItemVendido& i : v.itens) {
      Grupo& g = grupos[{i.Descricao, i.CodGrupo, i.CodProduto}];
      if (g.primeiro) {
        // Seeds the texts and rates from the first item but leaves the sums at 0, because the
        // lines below add this same item. Clearing primeiro keeps later items from wiping the
        // sums.
        g = {i.CodGrupo, i.CodProduto, i.Descricao, i.Unidade, i.SitTributaria, i.ClasFiscal, i.CFOP,
             0, i.AliquotaIPI, i.AliquotaICMS, i.ReducaoICMS, 0, 0, 0, false};
      }
      // Where items disagree the greatest value stands: rates 12 and 18 give 18, and texts compare
      // character by character, so "UN" beats "CX".
      g.Unidade = std::max(g.Unidade, i.Unidade);
      g.SitTributaria = std::max(g.SitTributaria, i.SitTributaria);
      g.ClasFiscal = std::max(g.ClasFiscal, i.ClasFiscal);
      g.CFOP = std::max(g.CFOP, i.CFOP);
      g.ipi = std::max(g.ipi, i.AliquotaIPI);
      g.icms = std::max(g.icms, i.AliquotaICMS);
      g.reducao = std::max(g.reducao, i.ReducaoICMS);
      g.icmsret += i.ValorICMSRetValor;
      g.qtde += i.Quantidade;
      g.desconto += i.Desconto;
      g.total += i.ValorTotalItem;
    }
  std::vector<CelulaPlanilha> out;
  static const char* const kTitulos[] = {"CodGrupo",    "CodProduto",   "Descricao",   "Unidade",   "SitTributaria",
                                         "ValorICMSRet", "ClasFiscal",  "CFOP",        "AliquotaIPI", "AliquotaICMS",
                                         "ReducaoICMS", "Quantidade",   "ValorUnitItem", "Desconto", "ValorTotalItem"};
  int col = 1;
  for (const char* t : kTitulos) out.push_back({1, col++, t});
  int r = 2;
  for (const auto& [chave, g] : grupos) {
    // In the order of kTitulos, since cells and headings are matched only by position. The unit
    // value is an average: 10 pieces for 50 and 10 for 70 give 120 / 20 = 6. A quantity of zero or
    // less gives 0 instead of a division.
    const std::string celulas[] = {g.CodGrupo,
                                   g.CodProduto,
                                   g.Descricao,
                                   g.Unidade,
                                   g.SitTributaria,
                                   Dec2(g.icmsret),
                                   g.ClasFiscal,
                                   RemoveCaracteresEspeciais(g.CFOP),
                                   Dec2(g.ipi),
                                   Dec2(g.icms),
                                   Dec2(g.reducao),
                                   Dec2(g.qtde),
                                   Dec2(g.qtde > 0 ? g.total / g.qtde : 0),
                                   Dec2(g.desconto),
                                   Dec2(g.total)};
    col = 1;
    for (const std::string& c : celulas) out.push_back({r, col++, c});
    ++r;
  }
  return out;
}

// Takes the dates of the first and last sale in list order, not the earliest and latest, so the
// name shows the true range only if the sales come sorted by date. An empty list leaves both dates
// out: ListaProdVendidos__.xlsx.
std::string ArquivoExportacao(const std::vector<VendaVendida>& vendas, bool agrupado) {
  const std::string primeira = vendas.empty() ? "" : RemoveCaracteresEspeciais(convert::FormatDate(vendas.front().DataEmissao));
  const std::string ultima = vendas.empty() ? "" : RemoveCaracteresEspeciais(convert::FormatDate(vendas.back().DataEmissao));
  return std::string("C:\\Quinvo\\XLS\\ListaProdVendidos_") + (agrupado ? "Agrupado_" : "") + primeira + "_" + ultima +
         ".xlsx";
}

}  // namespace quinvo::reports
