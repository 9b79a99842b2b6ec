/*
 * Draws the incoming-invoice report line by line on a text grid. ImprimirRelatorioNFEntradas hands
 * the work to Desenha, which sets up and opens the report, takes the rows without repeats from
 * LinhasRelatorio, prints them under the header of Cabecalho and adds up their amounts on the way.
 * The closing lines then depend on whether a supplier is set: three totals for that supplier, or
 * the assessment of the period. The current line number is carried through all of this and decides
 * when a new page starts.
 */
#include "purchases/incoming/incoming_report.h"

#include <set>
#include <utility>

#include "platform/base/convert.h"

namespace quinvo::purchases {

namespace {

constexpr int kLinhas = 50;
constexpr int kColunas = 119;
constexpr const char* kMascara = "###,##0.00";
constexpr int kBarras[] = {41, 51, 62, 70, 79, 90, 98, 108};

std::string Data(const std::optional<Date>& d) { return d ? convert::FormatDate(*d) : std::string(); }

std::string SemEmpresaPadrao(std::string t) {
  const std::string padrao = "Empresa padrão ";
  // Every occurrence is removed, not just a leading one: "Empresa padrão Loja" becomes "Loja".
  // Each erase shortens the text, so the loop ends.
  for (size_t p; (p = t.find(padrao)) != std::string::npos;) t.erase(p, padrao.size());
  return t;
}

void Barras(report::TRDprint& rd, int linha) {
  for (int c : kBarras) rd.Imp(linha, c, "|");
}

void Titulos(report::TRDprint& rd, int linha) {
  const std::pair<int, const char*> titulos[] = {{16, "Fornecedor"}, {44, "N° NF"},  {55, "Data"},
                                                 {63, "R$ ICMS"},    {72, "R$ IPI"}, {82, "Vencto"},
                                                 {92, "Pagto"},      {99, "R$ Vencto"}, {110, "Valor NF"}};
  for (const auto& [c, t] : titulos) rd.Imp(linha, c, t);
  Barras(rd, linha);
}

// The page header; the first row line.
int Cabecalho(report::TRDprint& rd, const RelatorioEntradas& r) {
  int l = 1;
  rd.Imp(l++, 1, "Empresa: " + SemEmpresaPadrao(r.empresa));
  if (r.fornecedor) rd.Imp(l++, 1, "Fornecedor: " + *r.fornecedor);
  rd.Imp(l++, 1,
         "Relatório de NF Entradas     -     Período de: " + convert::FormatDate(r.de) + " à " +
             convert::FormatDate(r.ate));
  rd.LinhaH(l++, 1, kColunas);
  Titulos(rd, l++);
  rd.LinhaH(l++, 1, kColunas);
  return l;
}

}  // namespace

namespace {
void Desenha(report::TRDprint& rd, const RelatorioEntradas& r);
}  // namespace

std::vector<LinhaRelatorioEntrada> LinhasRelatorio(const RelatorioEntradas& r) {
  std::vector<LinhaRelatorioEntrada> out;
  std::set<std::pair<int, int>> vistos;
  for (const auto& n : r.notas) {
    // In the supplier report the issuer part is fixed at 0, so the number alone decides. The first
    // row of a key wins, in the order given. Desenha adds up only the rows returned here, so a
    // repeated invoice does not count twice in the totals.
    const std::pair<int, int> chave{r.fornecedor ? 0 : n.CodFornecedor, n.NumeroNF};
    if (vistos.insert(chave).second) out.push_back(n);
  }
  return out;
}

void ImprimirRelatorioNFEntradas(report::TRDprint& rd, const RelatorioEntradas& r,
                                 const std::function<void()>& antes_de_fechar) {
  Desenha(rd, r);
  // Without the callback the report is left open with everything drawn, and closing it falls to
  // the caller.
  if (!antes_de_fechar) return;
  antes_de_fechar();
  rd.Fechar();
}

namespace {

void Desenha(report::TRDprint& rd, const RelatorioEntradas& r) {
  rd.TamanhoQteLinhas = kLinhas;
  rd.TamanhoQteColunas = kColunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S10cpp;
  rd.Titulo = "Relatório de NF Entradas";
  rd.OpcoesPreview.Preview = true;  // the report opens in its preview
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.Abrir();
  const auto linhas = LinhasRelatorio(r);
  double pagar = 0, icms = 0, ipi = 0, valor = 0;
  int l = Cabecalho(rd, r);
  for (const auto& n : linhas) {
    // Tested before a row is drawn and not after, so rows that exactly fill a page do not leave a
    // page with only a header behind them.
    if (l > kLinhas) {
      rd.Novapagina();
      l = Cabecalho(rd, r);
    }
    rd.ImpF(l, 1, n.Fornecedor, report::fonte::Comp17);
    rd.ImpD(l, 51, std::to_string(n.NumeroNF));
    rd.Imp(l, 52, Data(n.DataEntrada));
    rd.ImpVal(l, 70, kMascara, n.ValorICMS);
    rd.ImpVal(l, 79, kMascara, n.ValorIPI);
    rd.Imp(l, 80, Data(n.DataVencto));
    rd.Imp(l, 91, n.Especie);
    rd.ImpVal(l, 108, kMascara, n.ValorVencto.value_or(0));
    rd.ImpVal(l, 119, kMascara, n.ValorNF);
    // Drawn after the cells, because some of them are placed at bar columns themselves (51, 70, 79
    // and 108).
    Barras(rd, l);
    icms += n.ValorICMS;
    ipi += n.ValorIPI;
    valor += n.ValorNF;
    if (n.ValorVencto) pagar += *n.ValorVencto;
    ++l;
  }
  auto proxima = [&]() {
    if (l > kLinhas) {
      rd.Novapagina();
      l = 1;
    }
    return l++;
  };
  if (r.fornecedor) {
    rd.LinhaH(proxima(), 1, kColunas);
    rd.Imp(proxima(), 1, "Total lançado para este fornecedor: " + convert::FormatMoney(valor, 2));
    rd.Imp(proxima(), 1, "Total lançado ICMS: " + convert::FormatMoney(icms, 2));
    rd.Imp(proxima(), 1, "Total lançado IPI: " + convert::FormatMoney(ipi, 2));
    return;
  }
  rd.LinhaH(proxima(), 1, kColunas);
  auto valor_linha = [&](const std::string& texto, double v) {
    // Taken once, since caption and amount share the line and another call would move to the next
    // one.
    const int linha = proxima();
    rd.Imp(linha, 1, texto);
    rd.ImpVal(linha, 38, kMascara, v);
  };
  rd.Imp(proxima(), 1, "Valores Apurados para o Período");
  // The line is taken and not used, which leaves a blank one under the heading.
  proxima();
  valor_linha("Duplicata(s) à Pagar:", pagar);
  valor_linha("ICMS da NF Fatura:", r.icms_emitidas);
  valor_linha("IPI da NF Fatura:", r.ipi_emitidas);
  // An empty regime becomes a blank and so takes the credit branch. Only that branch prints the
  // balance, which is negative when the credits exceed the ICMS issued: 100 less 130 prints -30.
  const char regime = r.regime_tributario.empty() ? ' ' : r.regime_tributario[0];
  if (regime == '1' || regime == '2') {
    valor_linha("Débito de ICMS:", icms);
    valor_linha("Débito de IPI:", ipi);
  } else {
    valor_linha("Crédito de ICMS:", icms);
    valor_linha("Crédito de IPI:", ipi);
    valor_linha("ICMS Apurado:", r.icms_emitidas - icms);
  }
}

}  // namespace

}  // namespace quinvo::purchases
