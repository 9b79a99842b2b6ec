/*
 * Ranks what a period sold and gives each row its share and class. MontaCurvaABC first gathers the
 * sales into one row per code, in the order met, then ranks copies of those rows, accumulates
 * their shares and asks ClasseABC for each class. The resulting rows feed both the "|"-separated
 * text and the banded report. In the report one colour is carried from row to row, so rows must be
 * painted in order.
 */
#include "reports/abc_curve.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/base/convert.h"
#include "platform/report/band_report.h"
#include "platform/report/text_grid.h"
#include "prints/report_base/number_format.h"

namespace quinvo::reports {

namespace {

// The tolerance of the sums of shares (60 + 25 + 10 + 5 is 100 on paper),
// applied at each bound on the side the bound includes.
constexpr double kFolga = 1e-9;

// A sale with one of these codes adds neither to the period's total nor to a row. The match is
// exact, case included.
bool Ignorada(const std::string& situacao) {
  return situacao == "C" || situacao == "NFC" || situacao == "CNFSEPRF";
}

// An absent value becomes an empty field, so the fields after it keep their positions.
std::string Numero(const std::optional<double>& v) { return v ? prints::NumeroMaquina(*v) : std::string(); }

}  // namespace

// The class bands leave gaps on purpose: a share between 71 and 71.01,
// between 91 and 91.01 or between 99.999 and 100 gets no class.
std::string ClasseABC(double p) {
  // Both ends are widened by the tolerance, so a sum that lands a hair outside a bound through
  // floating-point rounding still gets the band's class.
  auto entre = [p](double de, double ate) { return p >= de - kFolga && p <= ate + kFolga; };
  if (p <= 71 + kFolga) return "A";
  if (entre(71.01, 91)) return "B";
  if (entre(91.01, 99.999)) return "C";
  // There is no upper bound: a share above 100 is also "D".
  if (p >= 100 - kFolga) return "D";
  return "";
}

// The order of `vendas` matters: it fixes the order of `acumulada`, the name a row keeps (that of
// its first sale or item) and the order of ties in the ranking.
CurvaABC MontaCurvaABC(TipoCurva tipo, const std::vector<VendaABC>& vendas, const AoAcumularABC& ao_acumular) {
  CurvaABC c;
  std::unordered_map<std::string, std::size_t> indice;
  double total = 0;
  // The row of `codigo`, appended by `nova` when absent; `soma` changes a
  // row already there. Each addition or change is told to `ao_acumular`.
  auto acumula = [&](const std::string& codigo, auto&& nova, auto&& soma) {
    // The position is taken before the row is appended, so it is the index the new row will get;
    // for a known code emplace changes nothing and gives back the old index. Indices are kept
    // because push_back may move the rows.
    const auto [it, criada] = indice.emplace(codigo, c.acumulada.size());
    if (criada) c.acumulada.push_back(nova());
    else soma(c.acumulada[it->second]);
    // The reference handed out points into `acumulada` and may dangle after a later append, so a
    // listener that needs the row afterwards must copy it.
    if (ao_acumular) ao_acumular(c.acumulada[it->second], criada);
  };
  auto soma_cliente = [&](const VendaABC& v) {
    const std::string& codigo = v.NumeroCli;
    acumula(
        codigo, [&] { return LinhaABC{codigo, v.Nome, 1.0, v.TotalGeral, v.TotalGeral, {}, {}, {}}; },
        [&](LinhaABC& l) {
          // Here the quantity counts additions, and unit and total cost hold the same running sum:
          // sales of 100 and 50 give 2, 150 and 150.
          l.QtdeConsumida = *l.QtdeConsumida + 1;
          l.CustoUnitario = *l.CustoUnitario + v.TotalGeral;
          l.CustoTotal = *l.CustoUnitario;
        });
  };
  for (const VendaABC& v : vendas) {
    if (Ignorada(v.Situacao)) continue;
    // Added before the filters on Status, so shares are measured against all sales not ignored,
    // and the ranked rows need not add up to 100.
    total += v.TotalGeral;
    if (tipo == TipoCurva::Clientes) {
      soma_cliente(v);
    } else if (tipo == TipoCurva::Produtos) {
      if (v.Status != 1) continue;
      for (const ItemABC& i : v.itens) {
        const std::string codigo = i.CodGrupo + "-" + i.CodProduto;
        acumula(
            codigo,
            [&] { return LinhaABC{codigo, i.Descricao, i.Quantidade, i.ValorUnitItem, i.ValorTotalItem, {}, {}, {}}; },
            [&](LinhaABC& l) {
              // The unit price stays that of the first item met: 2 at 10 and then 3 at 12 give
              // quantity 5, unit price 10 and total 56.
              l.QtdeConsumida = *l.QtdeConsumida + i.Quantidade;
              l.CustoTotal += i.ValorTotalItem;
            });
      }
    } else if (v.Status == 2) {
      for (std::size_t n = 0; n < v.itens.size(); ++n) soma_cliente(v);
    }
  }
  std::vector<const LinhaABC*> ordem;
  for (const LinhaABC& l : c.acumulada) ordem.push_back(&l);
  // Sorting pointers leaves `acumulada` in its own order, and the stable sort keeps equal totals
  // as they were met. The pointers hold because nothing is appended to `acumulada` from here on.
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const LinhaABC* a, const LinhaABC* b) { return a->CustoTotal > b->CustoTotal; });
  double soma = 0, acumulado = 0;
  for (const LinhaABC* l : ordem) {
    LinhaABC r = *l;
    // A zero total would divide by zero; each share is then 0 and each row falls in class "A".
    r.Percentual = total != 0 ? r.CustoTotal / total * 100 : 0;
    soma += *r.Percentual;
    acumulado += *r.Percentual;
    r.PercAcumulado = acumulado;
    // The class comes from the accumulated share, the row's own included: shares of 60, 25 and 15
    // accumulate to 60, 85 and 100, which gives "A", "B" and "D".
    r.Classificacao = ClasseABC(acumulado);
    c.resultado.push_back(std::move(r));
  }
  // Without rows there is no total row either. QRDBText1Print recognises this row by "TOTAL" and
  // its empty class.
  if (!c.resultado.empty()) c.resultado.push_back({"", "TOTAL", {}, {}, total, soma, {}, {}});
  return c;
}

const char* PalavraCurva(TipoCurva tipo) {
  switch (tipo) {
    case TipoCurva::Clientes: return "Clientes";
    case TipoCurva::Produtos: return "Produtos";
    case TipoCurva::Servicos: break;
  }
  return "Servicos";
}

std::string ArquivoCurvaABC(const Date& de, const Date& ate, TipoCurva tipo) {
  auto digitos = [](const Date& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d%02d%04d", d.day, d.month, d.year);
    return std::string(b);
  };
  return "C:\\Quinvo\\TXT\\CurvaABC_" + digitos(de) + "_" + digitos(ate) + "_" + PalavraCurva(tipo) + ".csv";
}

// Data lines end with a "|" that the heading lacks. The total row's absent values leave empty
// fields.
std::string TextoCurvaABC(const std::vector<LinhaABC>& linhas) {
  std::string s = "Codigo|Referencia|QtdeConsumida|CustoUnitario|CustoTotal|Percentual|PercAcumulado|Classificacao\n";
  for (const LinhaABC& l : linhas) {
    s += l.Codigo + "|" + l.Referencia + "|" + Numero(l.QtdeConsumida) + "|" + Numero(l.CustoUnitario) + "|" +
         prints::NumeroMaquina(l.CustoTotal) + "|" +
         Numero(l.Percentual) + "|" + Numero(l.PercAcumulado) + "|" + l.Classificacao + "|\n";
  }
  return s;
}

std::string TituloCurvaABC(TipoCurva tipo) {
  // Only services need their own word here, since PalavraCurva gives it without the cedilla for
  // the file name.
  return std::string("Resultado da curva A B C | ") + (tipo == TipoCurva::Servicos ? "Serviços" : PalavraCurva(tipo));
}

void QRDBText1Print(const LinhaABC& l, report::Rgb& cor) {
  // A row without a class keeps the colour of the row before it.
  if (l.Classificacao == "A") cor = 0x0000FF;
  else if (l.Classificacao == "B") cor = 0x008000;
  else if (l.Classificacao == "C") cor = 0x800000;
  else if (l.Classificacao == "D") cor = 0xFF0000;
  else if (l.Referencia == "TOTAL") cor = report::kBlack;
}

// The detail painter holds `linhas` by reference, so the vector must stay alive and unchanged
// while it runs.
report::Document RelatorioCurvaABC(const std::string& titulo, const std::vector<LinhaABC>& linhas) {
  report::BandReport r;
  r.margins = {10, 10, 10, 10};
  r.info.title = "Relat. Curva A B C";
  r.rows = static_cast<int>(linhas.size());
  const double w = r.ContentWidth();
  const report::Font ft{"Tahoma", 14, true}, fc{"Tahoma", 8, true}, fl{"Tahoma", 8};
  struct Coluna {
    double x, w;
    const char* titulo;
  };
  // Columns stand 1 apart (0 + 62, then 63). Their order is also that of `cel` and `al` below, so
  // a new column needs an entry in all three.
  static const Coluna kColunas[] = {{0, 62, "Referência"},   {63, 20, "Qtde. Consumida"}, {84, 22, "Custo Unit."},
                                    {107, 24, "Custo Total"}, {132, 16, "Perc. %"},        {149, 18, "Perc. Acum."},
                                    {168, 22, "Classif."}};
  r.Add(report::BandKind::Title, "TitleBand1", 12, [=](report::BandPainter& p, report::BandCtx&) {
    p.Text({0, 0, w, 9}, ft, titulo, report::Align::Center);
  });
  // The column headings print once, under the title.
  r.Add(report::BandKind::ColumnHeader, "ColumnHeaderBand1", 6, [=](report::BandPainter& p, report::BandCtx&) {
    for (const Coluna& c : kColunas) p.Text({c.x, 0.5, c.w, 5}, fc, c.titulo, report::Align::Center);
    p.HLine(0, 6, w);
  }).beforePrint = [](report::BandCtx& c) { return c.FirstPage(); };
  auto cor_da_linha = std::make_shared<report::Rgb>(report::kBlack);
  // The colour outlives a row, so it goes back to black for each pass; otherwise a first row
  // without a class would take the colour left by the last row painted.
  r.onPass = [cor_da_linha](int) { *cor_da_linha = report::kBlack; };
  r.Add(report::BandKind::Detail, "DetailBand1", 5, [&linhas, fl, cor_da_linha](report::BandPainter& p,
                                                                               report::BandCtx& c) {
    const LinhaABC& l = linhas[static_cast<size_t>(c.row)];
    // Must come before the texts, which are all drawn in the colour it leaves.
    QRDBText1Print(l, *cor_da_linha);
    auto fmt = [](const std::optional<double>& v, const char* m) {
      return v ? prints::FormatarComMascaraMaquina(*v, m) : std::string();
    };
    const std::string cel[] = {l.Referencia,
                               fmt(l.QtdeConsumida, "###,##0.00"),
                               fmt(l.CustoUnitario, "###,##0.00"),
                               prints::FormatarComMascaraMaquina(l.CustoTotal, "###,##0.00"),
                               fmt(l.Percentual, "###,##0.000"),
                               fmt(l.PercAcumulado, "###,##0.000"),
                               l.Classificacao};
    const report::Align al[] = {report::Align::Left,  report::Align::Center, report::Align::Right, report::Align::Right,
                                report::Align::Right, report::Align::Right,  report::Align::Right};
    for (size_t i = 0; i < std::size(kColunas); ++i) p.Text({kColunas[i].x, 0.5, kColunas[i].w, 4.5}, fl, cel[i], al[i], report::VAlign::Top, *cor_da_linha);
  });
  return r.Build();
}

}  // namespace quinvo::reports
