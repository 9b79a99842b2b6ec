/*
 * Lays out the listing as a band report: Prepara registers a page header, a detail band for the
 * rows of Linhas and two summary bands, then builds the document. One column table gives the
 * horizontal place of headings, cells and totals, so they line up only while the bands index it
 * the same way. Texts and totals come ready-made from the members, which must be filled before
 * Prepara is called; nothing is added up here. A row's colour follows from its kind text.
 */
#include "invoicing/register/listing_report.h"

#include "platform/base/convert.h"
#include "platform/report/band_report.h"
#include "platform/report/text_grid.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::report;

namespace {

// Positions matter: freight sits at index 6 and the five totals run from there to index 10, so
// inserting or moving a column means changing those indexes, valores and kColorida as well. The
// last column ends at 257.4 + 18.5 = 275.9 mm, inside the 277 mm that A4 landscape leaves between
// 10 mm margins.
struct Coluna {
  const char* titulo;
  double x, w;
  Align a;
};
// left, width (mm from the printable area's left edge) and alignment.
constexpr Coluna kColunas[] = {
    {"Dt Emissão", 1.1, 14.6, Align::Center},  {"Dt Saída", 16.4, 14.6, Align::Center},
    {"Número NF", 32.3, 18.5, Align::Right},   {"Razão Social", 52.1, 92.6, Align::Left},
    {"TP Saída", 146.1, 17.2, Align::Center},  {"Forma Pagto", 164.6, 17.2, Align::Center},
    {"Valor Frete", 182.8, 17.2, Align::Right}, {"Valor ICMS", 201.3, 17.2, Align::Right},
    {"Valor ICMS ST", 219.6, 18.5, Align::Right}, {"Valor IPI", 239.2, 17.2, Align::Right},
    {"Valor Total", 257.4, 18.5, Align::Right}};

// An absent date gives an empty cell. The year keeps two digits: 5 March 2024 prints as 05/03/24.
std::string Dia(const std::optional<Date>& d) {
  if (!d) return "";
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%02d", d->day, d->month, d->year % 100);
  return b;
}

// An absent value leaves the cell blank, while a stored zero still prints as a number.
std::string Mascara(const std::optional<double>& v) { return v ? FormatMask("###,##0.00", *v) : std::string(); }

}  // namespace

// The match is exact, accents included, so these texts must equal the TipoNF that ClassificaVenda
// writes. Kinds outside the table, such as VENDAS or DENEGADA, stay black.
report::Rgb CorListagem(std::string_view tipo, bool apenas_vendas) {
  if (apenas_vendas) return kBlack;
  static const std::pair<std::string_view, Rgb> kCores[] = {
      {"CANCELADA", 0xFF0000}, {"COMPLEMENTAR", 0x008000}, {"REMESSA", 0x0000FF},  {"RETORNO", 0x808000},
      {"IMPORTAÇÃO", 0x008080}, {"EXPORTAÇÃO", 0xFFFF00}, {"DEVOLUÇÃO", 0x800080}};
  for (const auto& [t, c] : kCores)
    if (t == tipo) return c;
  return kBlack;
}

std::string TresCasas(long double v) { return FormatMask("###,##0.000", static_cast<double>(v)); }

Document TRelatListagemNFSaidaForm1::Prepara() const {
  BandReport r;
  r.pageWidth = kA4Height;  // landscape
  r.pageHeight = kA4Width;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório da Listagem das NF de Saída";
  r.rows = static_cast<int>(Linhas.size());
  const Font titulo{"Tahoma", 10}, cabecalho{"Tahoma", 8}, dados{"Tahoma", 8}, fechamento{"Tahoma", 10, true};
  const double largura = r.ContentWidth();
  // The painters hold the fonts by reference and reach the members through this, so they may run
  // only before Prepara returns; largura is copied.
  r.Add(BandKind::Header, "PageHeader", 12.9, [&, largura](BandPainter& p, BandCtx&) {
    p.Text({1.3, 0.5, largura - 2, 5}, titulo, QRLabel1);
    p.HLine(0, 6, largura);
    for (std::size_t i = 0; i < std::size(kColunas); ++i) {
      const Coluna& c = kColunas[i];
      p.Text({c.x, 7.5, c.w, 4.5}, cabecalho, i == 6 ? TituloFrete : std::string(c.titulo), Align::Center);
      // The separator stands 0.4 mm left of its column and runs from 6 to 12.9, the band's bottom
      // line.
      p.VLine(c.x - 0.4, 6, 6.9);
    }
    p.HLine(0, 12.9, largura);
  });
  r.Add(BandKind::Detail, "Detail", 6.6, [&, largura](BandPainter& p, BandCtx& ctx) {
    const LinhaNFSaida& l = Linhas[static_cast<std::size_t>(ctx.row)];
    const Rgb cor = CorListagem(l.TipoNF, ApenasVendas);
    // Same order as kColunas and kColorida, since one index reads all three.
    const std::string valores[] = {Dia(l.DataEmissao),
                                   Dia(l.DataSaida),
                                   l.NumeroNF ? std::to_string(*l.NumeroNF) : std::string(),
                                   l.Nome,
                                   l.TipoNF,
                                   l.FormaPagto,
                                   Mascara(FreteMostraISS ? l.TotalISS : l.ValorFrete),
                                   Mascara(l.ValorICMS),
                                   Mascara(l.ValorICMSST),
                                   Mascara(l.ValorIPI),
                                   Mascara(l.ValorTotal)};
    // Issue date, number, name, kind, freight and ICMS carry the kind's colour.
    static constexpr bool kColorida[] = {true, false, true, true, true, false, true, true, false, false, false};
    for (std::size_t i = 0; i < std::size(kColunas); ++i) {
      const Coluna& c = kColunas[i];
      p.Text({c.x, 1.2, c.w, 4.5}, dados, valores[i], c.a, VAlign::Top, kColorida[i] ? cor : kBlack);
      p.VLine(c.x - 0.4, 0, 6.6);
    }
    p.HLine(0, 6.6, largura);
  });
  r.Add(BandKind::Summary, "Totals", 13.3, [&, largura](BandPainter& p, BandCtx&) {
    // Entry i belongs to column 6 + i. A null heading marks the ICMS total, whose heading is
    // fixed.
    const std::pair<const std::string*, const std::string*> totais[] = {
        {&TituloTotalFrete, &QRLabel28}, {nullptr, &QRLabel26}, {&TituloTotalICMSST, &QRLabel18},
        {&TituloTotalIPI, &QRLabel20},   {&TituloTotalGeral, &QRLabel16}};
    static const std::string kTotalICMS = "Total ICMS";
    for (std::size_t i = 0; i < 5; ++i) {
      const Coluna& c = kColunas[6 + i];
      p.Text({c.x, 1, c.w, 4.5}, cabecalho, totais[i].first ? *totais[i].first : kTotalICMS, Align::Center);
      p.Text({c.x, 6.5, c.w, 4.5}, dados, *totais[i].second, Align::Right);
      p.VLine(c.x - 0.4, 0, 13.3);
    }
    (void)largura;
  });
  r.Add(BandKind::Summary, "Closing", 17.1, [&, largura](BandPainter& p, BandCtx&) {
    p.HLine(0, 0, largura);
    p.Text({150, 3, 123.3, 5.5}, fechamento, QRLabel13, Align::Right, VAlign::Top, 0x008000);
    p.Text({150, 9.3, 123.3, 5.5}, fechamento, QRLabel14, Align::Right, VAlign::Top, 0xFF0000);
    p.HLine(0, 17.1, largura);
  });
  return r.Build();
}

}  // namespace quinvo::invoicing::registro
