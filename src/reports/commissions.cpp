/*
 * Works out commission amounts and totals and lays out two lists: a landscape banded report of
 * commission rows, and a fixed-grid text listing of one salesperson's clients. The report prints
 * the totals it is handed and does not add up its rows, so the caller runs SomaComissoes on the
 * same rows first. The text listing counts its own lines and breaks its own pages.
 */
#include "reports/commissions.h"

#include "platform/base/convert.h"
#include "platform/report/band_report.h"

namespace quinvo::reports {

// Going through text drops the digits beyond the cents: 1.234 becomes 1.23. The mask has no
// thousands grouping, so the parser meets only digits, a sign and the decimal separator.
double DuasCasas(double v) { return convert::ParseFloat(report::FormatMask("0.00", v)); }

// A sale of 250 at 3 percent gives 7.5.
double Comissao(double valor_venda, double percentual) { return valor_venda * percentual / 100; }

TotaisComissao SomaComissoes(const std::vector<LinhaComissao>& linhas) {
  TotaisComissao t;
  for (const LinhaComissao& l : linhas) {
    // Only an exact "N" is owed; another value, empty included, counts in the sales alone. Rows of
    // 100 with commission 5 unpaid and 200 with commission 10 paid give 5 to pay and 300 in sales.
    if (l.Pago == "N") t.a_pagar += l.ValorComissao;
    t.vendas += l.ValorVenda;
  }
  return t;
}

std::string RotuloAPagar(double total) {
  return "Total à pagar de comissões: R$ " + report::FormatMask("###,##0.00", total);
}

report::Document RelatorioComissoes(const std::string& linha_vendedor, const std::vector<LinhaComissao>& linhas,
                                    bool nfe, const TotaisComissao& t) {
  report::BandReport r;
  // Height and width are swapped to lay the page on its side. This and the margins come before
  // ContentWidth(), whose result places the title and the rules.
  r.pageWidth = report::kA4Height;
  r.pageHeight = report::kA4Width;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Comissão de Vendedores";
  r.rows = static_cast<int>(linhas.size());
  const double w = r.ContentWidth();
  const report::Font titulo{"Tahoma", 14, true}, vendedor{"Tahoma", 12, true}, cab{"Tahoma", 8, true},
      linha{"Tahoma", 8}, total{"Tahoma", 9, true};
  struct Coluna {
    double x, w;
    const char* titulo;
    report::Align a;
  };
  // The cells of the detail band follow this order and are matched by index. The table is static,
  // so the painters can use it without capturing it.
  static const Coluna kColunas[] = {
      {0.4, 16.9, "Nº Venda", report::Align::Center},    {19.1, 74.1, "Cliente", report::Align::Left},
      {94.6, 15.9, "Data Venda", report::Align::Center}, {112.0, 16.9, "R$ Venda", report::Align::Right},
      {130.8, 16.9, "R$ Comis.", report::Align::Right},  {149.0, 15.9, "Data Pagto", report::Align::Center},
      {166.6, 72.0, "Descrição Produto", report::Align::Left}, {240.5, 16.9, "Valor Unit", report::Align::Right},
      {259.1, 16.9, "Peso Bruto", report::Align::Right}};
  // Each bar stands 0.6 past its column's right edge: the first at 0.4 + 16.9 + 0.6 = 17.9, before
  // the next column at 19.1. Callers pass the full band height, so the bars join from one band to
  // the next.
  auto barras = [](report::BandPainter& p, double h) {
    for (const Coluna& c : kColunas) p.VLine(c.x + c.w + 0.6, 0, h);
  };
  r.Add(report::BandKind::Title, "TitleBand1", 20, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 8}, titulo, "Relatório de Comissões de Vendedores", report::Align::Center);
    p.Text({0, 10, w, 7}, vendedor, linha_vendedor);
  });
  r.Add(report::BandKind::ColumnHeader, "ColumnHeaderBand1", 6, [=](report::BandPainter& p, report::BandCtx&) {
    for (const Coluna& c : kColunas) p.Text({c.x, 0.5, c.w, 5}, cab, c.titulo, report::Align::Center);
    barras(p, 6);
    p.HLine(0, 6, w);
  });
  r.Add(report::BandKind::Detail, "DetailBand1", 5, [&linhas, nfe, linha, barras](report::BandPainter& p,
                                                                                  report::BandCtx& c) {
    const LinhaComissao& l = linhas[static_cast<size_t>(c.row)];
    // With `nfe` set, a row without NumeroNFe prints a blank, not its sale number.
    const std::string numero = nfe ? (l.NumeroNFe ? std::to_string(*l.NumeroNFe) : "") : std::to_string(l.NumeroVenda);
    const std::string celulas[] = {numero,
                                   l.Nome,
                                   l.DataVenda ? convert::FormatDate(*l.DataVenda) : "",
                                   report::FormatMask("###,##0.00", l.ValorVenda),
                                   report::FormatMask("###,##0.00", l.ValorComissao),
                                   l.DataPagto ? convert::FormatDate(*l.DataPagto) : "",
                                   l.Descricao,
                                   l.ValorUnitItem ? report::FormatMask("###,##0.00", *l.ValorUnitItem) : "",
                                   l.PesoBruto};
    for (size_t i = 0; i < std::size(kColunas); ++i)
      p.Text({kColunas[i].x, 0.5, kColunas[i].w, 4.5}, linha, celulas[i], kColunas[i].a);
    barras(p, 5);
  });
  const std::string vendas = report::FormatMask("###,##0.00", t.vendas);
  // Zero or less prints as blank, though the "À PAGAR" label above it stays.
  const std::string a_pagar = t.a_pagar > 0 ? report::FormatMask("###,##0.00", t.a_pagar) : "";
  r.Add(report::BandKind::Summary, "SummaryBand1", 14, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 0.5, w);
    // The positions 112.0 and 130.8 repeat those of the "R$ Venda" and "R$ Comis." columns, so the
    // totals stand under their values; moving a column means moving these too.
    p.Text({112.0, 2, 16.9, 5}, total, vendas, report::Align::Right);
    p.Text({130.8, 2, 16.9, 5}, total, "À PAGAR", report::Align::Right);
    p.Text({130.8, 7, 16.9, 5}, total, a_pagar, report::Align::Right);
  });
  return r.Build();
}

void ListagemClientesVendedor(report::TRDprint& r, const std::string& empresa, const std::string& vendedor,
                              const std::vector<std::string>& clientes) {
  // The grid size and options are set before Abrir() starts the listing. The 70 and 84 come back
  // below as the page-break limit and the length of the rules.
  r.TamanhoQteLinhas = 70;
  r.TamanhoQteColunas = 84;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.Titulo = "Listagem de Vendedores por Cliente";
  r.Abrir();
  r.Imp(1, 1, "Empresa: " + empresa);
  r.Imp(2, 1, "Listagem de Vendedores por Cliente");
  r.Imp(3, 1, "Vendedor: " + vendedor);
  r.LinhaH(4, 1, 84);
  r.Imp(5, 1, "Razão Social");
  r.LinhaH(6, 1, 84);
  int l = 7;
  for (const std::string& nome : clientes) {
    if (l > 70) {
      r.Novapagina();
      r.Imp(1, 1, "Razão Social");
      r.LinhaH(2, 1, 84);
      l = 3;
    }
    r.Imp(l++, 1, nome);
  }
}

// The name is fine to the second, so two calls within the same second give the same file. Zero
// padding keeps the stamp at 14 digits for four-digit years.
std::string ArquivoClientesVendedor(const DateTime& agora) {
  const DateTimeParts p = DecodeDateTime(agora);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d%04d%02d%02d%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
  return std::string("C:\\Quinvo\\TXT\\Listagem_Clientes_Vendedor") + buf + ".TXT";
}

}  // namespace quinvo::reports
