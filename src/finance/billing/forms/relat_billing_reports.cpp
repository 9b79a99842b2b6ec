/*
 * Lays out the CNAB return list as printable bands and opens a preview window for it and for the
 * duplicate. Monta only describes the list: it registers a painter for each band on a BandReport
 * and lets Build turn them into a document. The Visualizar methods take a finished document, so a
 * caller builds first and shows second.
 */
#include "finance/billing/forms/relat_billing_reports.h"

#include <filesystem>

#include "platform/base/convert.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"

namespace quinvo::billing {

void TRelatDuplicatasForm1::Visualizar(const report::Document& d, const std::string& pdf) {
  report::PreviewOptions o;
  o.caption = "Relatório de Duplicatas";
  // Just the file name is proposed: a path such as "out/dup/15.pdf" gives "15.pdf".
  o.pdfFile = std::filesystem::path(pdf).filename().string();
  report::ShowPreview(d, o);
}

report::Document TRelatRetornoCNABForm1::Monta(const std::vector<LinhaPagamento>& linhas, const std::string& empresa) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relatório de Retorno por CNAB";
  r.rows = static_cast<int>(linhas.size());
  const report::Font titulo{"Arial", 12, true}, cab{"Arial", 8, true}, valor{"Arial", 8};
  const double w = r.ContentWidth();
  // Columns: client, invoice, due date, amount, paid on, paid, situation.
  struct Coluna {
    const char* nome;
    double x, w;
    report::Align a;
  };
  // The positions are fixed, so widening a column means moving those to its right. The last one
  // ends at 176 + 14 = 190.
  static const Coluna kColunas[] = {{"Cliente", 0, 62, report::Align::Left},      {"Nº Fatura", 63, 22, report::Align::Left},
                                    {"Vencimento", 86, 20, report::Align::Left},  {"Valor Fat.", 107, 22, report::Align::Right},
                                    {"Dt Pagto", 131, 20, report::Align::Left},   {"Valor Pago", 152, 22, report::Align::Right},
                                    {"Pago", 176, 14, report::Align::Center}};
  r.Add(report::BandKind::Header, "PageHeaderBand1", 14, [=](report::BandPainter& p, report::BandCtx& c) {
    p.Text({0, 0, w, 6}, titulo, "Relatório de Retorno por CNAB", report::Align::Center);
    p.Text({0, 7, w * 0.7, 5}, valor, "Empresa: " + empresa);
    p.Text({w * 0.7, 7, w * 0.3, 5}, valor, "Página " + std::to_string(c.page), report::Align::Right);
  });
  r.Add(report::BandKind::ColumnHeader, "ColumnHeaderBand1", 6, [=](report::BandPainter& p, report::BandCtx&) {
    for (const Coluna& k : kColunas) p.Text({k.x, 0.5, k.w, 5}, cab, k.nome, k.a);
    p.HLine(0, 5.5, w);
  });
  auto data = [](const Date& d) { return d.Valid() ? convert::FormatDate(d) : std::string(); };
  // The rows are captured by reference, not copied: the caller's vector has to be alive and
  // unchanged while this band is painted. c.row indexes it directly, which r.rows keeps in range.
  r.Add(report::BandKind::Detail, "DetailBand1", 5, [=, &linhas](report::BandPainter& p, report::BandCtx& c) {
    const LinhaPagamento& l = linhas[static_cast<size_t>(c.row)];
    // The texts stand in the order of kColunas, whose size drives the loop below. A column added
    // there needs its text here, or the loop reads past this array.
    const std::string t[] = {l.Nome,
                             l.NumeroFat,
                             data(l.VencimentoFat),
                             convert::FormatMoney(l.ValorFat),
                             data(l.DataPagto),
                             convert::FormatMoney(l.ValorPagto),
                             l.Pago};
    for (size_t i = 0; i < std::size(kColunas); ++i)
      p.Text({kColunas[i].x, 0.5, kColunas[i].w, 4.5}, valor, t[i], kColunas[i].a);
  });
  const TotaisPagamentos tot = Totalizar(linhas);
  r.Add(report::BandKind::Summary, "SummaryBand1", 12, [=](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 0.5, w);
    p.Text({0, 2, w, 5}, cab, "Total Recebido: R$ " + convert::FormatMoney(tot.Recebido));
    p.Text({0, 7, w, 5}, cab, "Total à Receber: R$ " + convert::FormatMoney(tot.AReceber));
  });
  return r.Build();
}

void TRelatRetornoCNABForm1::Visualizar(const report::Document& d) {
  report::PreviewOptions o;
  o.caption = "Relatório de Retorno por CNAB";
  o.pdfFile = "RelatRetornoCNAB.pdf";
  report::ShowPreview(d, o);
}

}  // namespace quinvo::billing
