/*
 * Prints invoices on a character grid and sorts them into sections by CFOP. ListagemSintetica
 * filters the list with the CfopDe functions and hands each accepted invoice to Bloco, which
 * prints it and adds its items to the section's Totais. The print position is shared through
 * Linhas, whose Avanca breaks the page, so code that calls Novapagina directly must set the line
 * itself. The product section does not use the invoices: it sums the product list it is given.
 */
#include "reports/synthetic_listing.h"

#include <set>

#include "core/text/text_routines.h"
#include "prints/report_base/number_format.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace fonte = report::fonte;
using vendas::sql::Primeiros;

// Remittances.
const std::set<std::string> kRemessa = {
    "5414", "5415", "5451", "5501", "5502", "5504", "5505", "5554", "5657", "5663", "5666", "5901", "5904",
    "5905", "5908", "5910", "5911", "5912", "5914", "5915", "5917", "5920", "5923", "5924", "5949", "6414",
    "6415", "6451", "6501", "6502", "6504", "6505", "6554", "6657", "6663", "6666", "6901", "6904", "6905",
    "6908", "6910", "6911", "6912", "6914", "6915", "6917", "6920", "6923", "6924", "6949"};
// Returns.
const std::set<std::string> kRetorno = {"5902", "5903", "5906", "5907", "5909", "5913", "5916", "5925",
                                        "6902", "6903", "6906", "6907", "6909", "6913", "6916", "6925"};
// The other codes that are not sales.
const std::set<std::string> kNaoVenda = {"5201", "5202", "5208", "5209", "5210", "5410", "5411", "5412", "5413", "5503",
                                         "5553", "5555", "5556", "5660", "5661", "5662", "5918", "5919", "5921", "6201",
                                         "6202", "6208", "6209", "6210", "6410", "6411", "6412", "6413", "6503", "6553",
                                         "6555", "6556", "6660", "6661", "6662", "6918", "6919", "6921"};

// The sets hold bare codes, so every lookup passes through here first: "5.915" becomes "5915",
// which is found in kRemessa.
std::string Digitos(const std::string& cfop) { return RemoveCaracteresEspeciais(cfop); }

// Also given to the printer as its page length, so the page break in Avanca and the grid agree.
constexpr int kUltima = 70;

// The report's line: advancing past line 70 starts a page at line 1.
struct Linhas {
  report::TRDprint& r;
  int l = 6;
  void Avanca(int n = 1) {
    l += n;
    if (l > kUltima) {
      r.Novapagina();
      l = 1;
    }
  }
};

void Comp(report::TRDprint& r, int l, int c, const std::string& t) { r.ImpF(l, c, t, fonte::Comp17); }
void CompD(report::TRDprint& r, int l, int c, const std::string& t) { r.ImpD(l, c, t, fonte::Comp17); }
// A value of the right-hand column: formatted with the mask, blanks before it
// up to the mask's length, printed from column 78 (ten compressed characters
// end at the page's right edge).
void Valor(report::TRDprint& r, int l, double v) {
  constexpr std::string_view kMascara = "###,##0.00";
  std::string t = prints::FormatarComMascaraMaquina(v, std::string(kMascara));
  // The size test guards an unsigned subtraction: a text longer than ten characters would
  // otherwise ask for a huge number of blanks. "5,00" gets six blanks; a longer text is printed
  // whole.
  if (t.size() < kMascara.size()) t.insert(0, kMascara.size() - t.size(), ' ');
  Comp(r, l, 78, t);
}

void Cabecalhos(report::TRDprint& r, int l) {
  Comp(r, l, 32, "PRODUTO");
  r.Imp(l, 66, "|");
  Comp(r, l, 72, "QTDE");
  r.Imp(l, 77, "|");
  Comp(r, l, 78, "R$ TOTAL");
}

struct Totais {
  double qtde = 0, valor = 0;
};

// Prints one invoice from p.l and leaves p.l on the free line after its closing rule. Items of 20
// and 45 print a note total of 65 and raise the section by 65. Each line advances separately, so a
// long invoice may run over a page break.
void Bloco(Linhas& p, const NotaSintetica& n, Totais& secao) {
  report::TRDprint& r = p.r;
  Comp(r, p.l, 1, n.Nome + " - NFe: " + n.NumeroNFe);
  p.Avanca(2);
  Totais nota;
  for (const ItemSintetico& i : n.itens) {
    nota.qtde += i.Quantidade;
    nota.valor += i.ValorTotalItem;
    Comp(r, p.l, 1, Primeiros(i.Descricao, 66));
    r.Imp(p.l, 66, "|");
    CompD(r, p.l, 76, prints::FormatarComMascaraMaquina(i.Quantidade, "0.0000"));
    r.Imp(p.l, 77, "|");
    Valor(r, p.l, i.ValorTotalItem);
    p.Avanca();
    secao.qtde += i.Quantidade;
    secao.valor += i.ValorTotalItem;
  }
  r.LinhaH(p.l, 67, 84);
  p.Avanca();
  CompD(r, p.l, 76, prints::FormatarComMascaraMaquina(nota.qtde, "0.0000"));
  r.Imp(p.l, 77, "|");
  Valor(r, p.l, nota.valor);
  p.Avanca();
  r.LinhaH(p.l, 1, 84);
  p.Avanca();
}

// Does not advance the line: the totals close a section, and what follows starts on a new page.
void TotaisSecao(report::TRDprint& r, int l, const Totais& t) {
  CompD(r, l, 76, prints::FormatarComMascaraMaquina(t.qtde, "0.0000"));
  r.Imp(l, 77, "|");
  Valor(r, l, t.valor);
}

}  // namespace

bool CfopDeRemessa(const std::string& cfop) { return kRemessa.count(Digitos(cfop)) > 0; }
bool CfopDeRetorno(const std::string& cfop) { return kRetorno.count(Digitos(cfop)) > 0; }
// Whatever is not excluded counts as a sale: "5102" is in no set and passes, "5915" fails as a
// remittance, "3102" fails by its first digit. Codes in kNaoVenda, or starting with 3 or 7, appear
// in no section of the report.
bool CfopDeVenda(const std::string& cfop) {
  const std::string d = Digitos(cfop);
  if (d.empty()) return true;
  if (kRemessa.count(d) || kRetorno.count(d) || kNaoVenda.count(d)) return false;
  return d[0] != '3' && d[0] != '7';
}

void ListagemSintetica(report::TRDprint& r, const CabecalhoSintetica& c, const std::vector<NotaSintetica>& notas,
                       const std::vector<ProdutoSintetico>& produtos) {
  r.TamanhoQteLinhas = kUltima;
  r.TamanhoQteColunas = 84;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.Titulo = "Listagem Sintética de Produtos";
  r.Abrir();
  Comp(r, 1, 1, "Empresa: " + c.empresa);
  Comp(r, 2, 1, "Listagem Sintética de Produtos do período de: " + c.de + " até " + c.ate);
  r.LinhaH(3, 1, 84);
  Cabecalhos(r, 4);
  r.LinhaH(5, 1, 84);
  Linhas p{r, 6};
  Totais vendas;
  for (const NotaSintetica& n : notas) {
    // The empty test matters: without it, a blank hidden client would drop every invoice that has
    // no CPF_CNPJ. The comparison is exact, so both texts need the same punctuation.
    if (!c.administrador && !c.cliente_oculto.empty() && n.CPF_CNPJ == c.cliente_oculto) continue;
    if (CfopDeVenda(n.CFOP)) Bloco(p, n, vendas);
  }
  TotaisSecao(r, p.l, vendas);
  if (!c.administrador) return;
  // Both sections differ just in title and filter. The two sets share no code, so an invoice is
  // never listed twice.
  for (const auto& [titulo, lista] : {std::make_pair("NOTAS DE REMESSA", &CfopDeRemessa),
                                      std::make_pair("NOTAS DE RETORNO", &CfopDeRetorno)}) {
    r.Novapagina();
    Comp(r, 1, 1, titulo);
    // Novapagina was called directly, so the line has to be reset here, or printing would go on
    // from the previous section's position.
    p.l = 3;
    Totais secao;
    for (const NotaSintetica& n : notas)
      if (lista(n.CFOP)) Bloco(p, n, secao);
    TotaisSecao(r, p.l, secao);
  }
  r.Novapagina();
  Comp(r, 1, 1, "TOTALIZAÇÃO POR PRODUTOS - BASEADO NO CADASTRO DE PRODUTOS");
  Cabecalhos(r, 3);
  r.LinhaH(4, 1, 84);
  p.l = 5;
  Totais secao;
  for (const ProdutoSintetico& x : produtos) {
    // Every counted item adds to the section; a product's line is printed
    // only when its quantity is above zero.
    secao.qtde += x.Quantidade;
    secao.valor += x.Valor;
    if (x.Quantidade <= 0) continue;
    Comp(r, p.l, 1, Primeiros(x.CodProduto, 24));
    r.Imp(p.l, 19, "|");
    Comp(r, p.l, 20, Primeiros(x.Descricao, 47));
    r.Imp(p.l, 67, "|");
    CompD(r, p.l, 76, prints::FormatarComMascaraMaquina(x.Quantidade, "0.0000"));
    r.Imp(p.l, 77, "|");
    CompD(r, p.l, 84, prints::FormatarComMascaraMaquina(x.Valor, "###,##0.00"));
    p.Avanca();
  }
  r.LinhaH(p.l, 1, 84);
  // The closing totals page like every other line.
  p.Avanca();
  CompD(r, p.l, 76, prints::FormatarComMascaraMaquina(secao.qtde, "0.0000"));
  r.Imp(p.l, 77, "|");
  CompD(r, p.l, 84, prints::FormatarComMascaraMaquina(secao.valor, "###,##0.00"));
}

}  // namespace quinvo::reports
