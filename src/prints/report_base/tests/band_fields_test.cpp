// The band reader: where the fields of a table land on the page, which print,
// what the document's style receives and which pages a band prints on.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include <QImage>

#include "prints/report_base/band_fields.h"

using namespace quinvo;
using namespace quinvo::prints;
using bandas::A;
using bandas::L;
using bandas::Mm;

namespace {

// Keeps the boxes in the order they were drawn, which lets the tests compare them by index with
// the order of the field table.
std::vector<report::RectOp> Caixas(const report::Page& p) {
  std::vector<report::RectOp> r;
  for (const auto& op : p.ops)
    if (auto* c = std::get_if<report::RectOp>(&op)) r.push_back(*c);
  return r;
}

// A 100 x 200 mm page with 10 mm margins: bands are 80 mm wide from (10, 10).
report::BandReport Pagina() {
  report::BandReport r;
  r.pageWidth = 100;
  r.pageHeight = 200;
  r.margins = {10, 10, 10, 10};
  return r;
}

// One call to a style handler. The position is relative to the band, not the page: a field halfway
// across an 80 mm band is recorded with x = 40, without the 10 mm margin.
struct Chamada {
  std::string tipo, legenda, valor;
  double x, y, w, h;
};

// The first handler receives captioned fields and the second one lists. Both hold a reference to
// the vector, which must therefore outlive every Build of the report that uses this style.
bandas::Estilo Gravador(std::vector<Chamada>& out) {
  return {[&out](report::BandPainter&, double x, double y, double w, double h, const std::string& l,
                 const std::string& v, const report::Font&, report::Align) {
            out.push_back({"legendado", l, v, x, y, w, h});
          },
          [&out](report::BandPainter&, double x, double y, double w, double h, const std::string& l,
                 const std::vector<std::string>& v, const report::Font&) {
            std::string j;
            // Each item is followed by ";", so {"um", "dois"} is recorded as "um;dois;" and an
            // empty list as an empty text.
            for (const auto& s : v) j += s + ";";
            out.push_back({"lista", l, j, x, y, w, h});
          }};
}

}  // namespace

// L takes a share of the band's width and A a share of its height, each with an optional offset in
// millimetres, and either may be used for any side of the rectangle.
TEST(BandFields, PlacesAreMillimetresPlusSharesOfTheBandWidthAndHeight) {
  struct Caso {
    bandas::Medida x, y, w, h;
    report::RectMm esperado;  // on the page
  };
  // The band is 80 x 40 mm at (10, 10). In the third case x is 80 - 27 = 53 and y is 40 / 2 - 3 =
  // 17, which land at 63 and 27 on the page; the height is half of 40.
  const Caso casos[] = {
      {Mm(0), Mm(0), L(1), A(1), {10, 10, 80, 40}},
      {L(0.5), Mm(3), L(0.25, -2), Mm(7), {50, 13, 18, 7}},
      {L(1, -27), A(0.5, -3), Mm(27), A(0.5), {63, 27, 27, 20}},
      {Mm(1.5), A(1, -4), L(0, 5), Mm(4), {11.5, 46, 5, 4}},
  };
  report::BandReport r = Pagina();
  std::vector<bandas::Campo> campos;
  for (const auto& c : casos) campos.push_back(bandas::Caixa(c.x, c.y, c.w, c.h));
  std::vector<Chamada> chamadas;
  bandas::MontarBandas(r, {{report::BandKind::Header, "faixa", 40, campos, false}}, Gravador(chamadas));
  const auto caixas = Caixas(r.Build().pages.at(0));
  // The loop below indexes both sequences with the same i, so a differing count has to stop the
  // test here.
  ASSERT_EQ(caixas.size(), std::size(casos));
  for (size_t i = 0; i < caixas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(caixas[i].rect.x, casos[i].esperado.x);
    EXPECT_DOUBLE_EQ(caixas[i].rect.y, casos[i].esperado.y);
    EXPECT_DOUBLE_EQ(caixas[i].rect.w, casos[i].esperado.w);
    EXPECT_DOUBLE_EQ(caixas[i].rect.h, casos[i].esperado.h);
  }
}

// Mixes captioned fields, a list, a refused box and a free drawing rule in one band, to show that
// each reaches its own destination: the style's handlers or the page itself.
TEST(BandFields, ConditionsRulesAndTheStyleSeeTheFieldsInTableOrder) {
  report::BandReport r = Pagina();
  std::string numero = "antes";
  const std::vector<std::string> linhas = {"um", "dois"};
  bool regra = false;
  std::vector<bandas::Campo> campos = {
      bandas::Legendado(L(0.5), Mm(2), L(0.5), Mm(6), "NÚMERO", bandas::De(numero), report::Font{}),
      bandas::Se(bandas::Caixa(Mm(0), Mm(0), Mm(5), Mm(5)), [] { return false; }),
      bandas::Lista(Mm(0), Mm(8), L(0.25), A(1, -8), "PLACAS", bandas::DeLista(linhas), report::Font{}),
      bandas::Legendado(Mm(0), Mm(0), Mm(10), Mm(4), "FOLHA",
                        [](const report::BandCtx& c) { return std::to_string(c.page) + "/" + std::to_string(c.pages); },
                        report::Font{}),
      bandas::Regra([&regra](report::BandPainter& b, report::BandCtx&) {
        regra = true;
        b.Box({1, 1, 2, 2});
      }),
  };
  std::vector<Chamada> chamadas;
  bandas::MontarBandas(r, {{report::BandKind::Header, "faixa", 30, campos, false}}, Gravador(chamadas));
  numero = "depois";  // sources are read when the band prints, not when the table is built
  const report::Document d = r.Build();
  EXPECT_TRUE(regra);
  // The skipped box is absent; the rule's box is there.
  const auto caixas = Caixas(d.pages.at(0));
  ASSERT_EQ(caixas.size(), 1u);
  // The rule draws at x = 1 inside the band and the page records 10 + 1, so a rule works in band
  // coordinates like the other fields.
  EXPECT_DOUBLE_EQ(caixas[0].rect.x, 11);
  // Two passes: the style is called for each; the second knows the page count.
  ASSERT_EQ(chamadas.size(), 6u);
  // Three of the fields go through the style, so entries 0 to 2 belong to the first pass and 3 to
  // 5 to the second. Only the second pass is examined, because the page total in "1/1" is settled
  // there.
  const Chamada& n = chamadas[3];
  EXPECT_EQ(n.tipo, "legendado");
  EXPECT_EQ(n.legenda, "NÚMERO");
  EXPECT_EQ(n.valor, "depois");
  EXPECT_DOUBLE_EQ(n.x, 40);
  EXPECT_EQ(chamadas[4].tipo, "lista");
  EXPECT_EQ(chamadas[4].valor, "um;dois;");
  // A(1, -8) is the full band height less 8 mm: 30 - 8 = 22.
  EXPECT_DOUBLE_EQ(chamadas[4].h, 22);
  EXPECT_EQ(chamadas[5].valor, "1/1");
}

// The two headers are told apart by their box widths, 1 mm for the one on all pages and 2 mm for
// the first-page one.
TEST(BandFields, AFirstPageBandIsMissingFromTheOtherPages) {
  report::BandReport r = Pagina();
  bandas::MontarBandas(r,
                       {{report::BandKind::Header, "todas", 10, {bandas::Caixa(Mm(0), Mm(0), Mm(1), Mm(1))}, false},
                        {report::BandKind::Header, "primeira", 10, {bandas::Caixa(Mm(0), Mm(0), Mm(2), Mm(2))}, true}},
                       {});
  r.rows = 2;
  // 180 mm are usable per page. The headers leave 160 on page 1, enough for one row of 150 but not
  // for two, so the second row forces the second page that the test needs.
  r.Add(report::BandKind::Detail, "linha", 150, [](report::BandPainter&, report::BandCtx&) {});
  const report::Document d = r.Build();
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(Caixas(d.pages[0]).size(), 2u);
  const auto segunda = Caixas(d.pages[1]);
  ASSERT_EQ(segunda.size(), 1u);
  EXPECT_DOUBLE_EQ(segunda[0].rect.w, 1);
}

TEST(BandFields, RoundedFramesAndImagesAtTheirTopLeft) {
  report::BandReport r = Pagina();
  auto img = std::make_shared<QImage>(4, 2, QImage::Format_RGB32);
  bandas::Campo redonda = bandas::Caixa(Mm(0), Mm(0), Mm(5), Mm(5));
  redonda.raio = 1.5;
  bandas::Campo canto = bandas::Novo(bandas::Tipo::Imagem, Mm(0), Mm(0), Mm(8), Mm(8));
  canto.imagem = img;
  canto.centralizar = false;
  // The copy shares the image and the rectangle, so the two fields differ in the centring flag
  // alone.
  bandas::Campo centro = canto;
  centro.centralizar = true;
  bandas::MontarBandas(
      r, {{report::BandKind::Header, "faixa", 10, {redonda, bandas::Caixa(Mm(0), Mm(0), Mm(1), Mm(1)), canto, centro}, false}},
      {});
  const report::Page p = r.Build().pages.at(0);
  const auto caixas = Caixas(p);
  ASSERT_EQ(caixas.size(), 2u);
  EXPECT_DOUBLE_EQ(caixas[0].radius, 1.5);
  EXPECT_DOUBLE_EQ(caixas[1].radius, 0);
  std::vector<bool> centros;
  // The page operations keep the table order: the corner image comes first and the centred one
  // second. What is checked is the flag handed to the renderer, not where the pixels end up.
  for (const auto& op : p.ops)
    if (auto* i = std::get_if<report::ImageOp>(&op)) centros.push_back(i->center);
  EXPECT_EQ(centros, (std::vector<bool>{false, true}));
}

// A detail band as tall as its row says, skipped on the rows its condition
// refuses; a first-page band with a condition needs both.
TEST(BandFields, HeightsByRowAndConditionsByRowAndPage) {
  report::BandReport r = Pagina();
  bandas::Banda linha{report::BandKind::Detail, "linha", 0, {bandas::Caixa(Mm(0), Mm(0), L(1), A(1))}, false};
  linha.alturaDe = [](report::BandCtx& c) { return 10.0 + 50 * c.row; };
  linha.quando = [](report::BandCtx& c) { return c.row != 1; };
  bandas::Banda rodape{report::BandKind::Footer, "rodape", 5, {bandas::Caixa(Mm(0), Mm(0), Mm(3), Mm(3))}, true};
  bool rodapeLigado = true;
  rodape.quando = [&rodapeLigado](report::BandCtx&) { return rodapeLigado; };
  r.rows = 4;  // 10, (60 skipped), 110 and 160: the last one on page 2
  bandas::MontarBandas(r, {linha, rodape}, {});
  report::Document d = r.Build();
  ASSERT_EQ(d.pages.size(), 2u);
  auto p1 = Caixas(d.pages[0]), p2 = Caixas(d.pages[1]);
  // The footer's box comes after those of the detail rows, although it is drawn on the same page,
  // so it is the third entry.
  ASSERT_EQ(p1.size(), 3u);  // rows 0 and 2, the footer
  EXPECT_DOUBLE_EQ(p1[0].rect.h, 10);
  // Row 2 starts at 10 + 10 = 20, directly under row 0: a skipped row takes up no height.
  EXPECT_DOUBLE_EQ(p1[1].rect.y, 20);
  EXPECT_DOUBLE_EQ(p1[1].rect.h, 110);
  EXPECT_DOUBLE_EQ(p1[2].rect.w, 3);
  ASSERT_EQ(p2.size(), 1u);  // row 3 alone: the footer is a first-page one
  EXPECT_DOUBLE_EQ(p2[0].rect.h, 160);

  // The footer's condition holds a reference to this flag, so the same band can be used again with
  // the other answer. Page 1 alone is then not enough for it to print, and the box of row 0 is the
  // only one left.
  rodapeLigado = false;
  report::BandReport s = Pagina();
  s.rows = 1;
  bandas::MontarBandas(s, {linha, rodape}, {});
  EXPECT_EQ(Caixas(s.Build().pages.at(0)).size(), 1u);
}

TEST(BandFields, ABandHeightMayDependOnTheRow) {
  report::BandReport r = Pagina();
  r.rows = 3;
  // The 99 is a fixed height that must lose to alturaDe. If it were used, the boxes would be 99 mm
  // tall and three rows would not fit in the 180 mm of one page.
  bandas::Banda linha{report::BandKind::Detail, "linha", 99, {bandas::Caixa(Mm(0), Mm(0), Mm(1), A(1))}};
  linha.alturaDe = [](report::BandCtx& c) { return 5.0 * (c.row + 1); };
  bandas::MontarBandas(r, {linha}, {});
  const auto caixas = Caixas(r.Build().pages.at(0));
  ASSERT_EQ(caixas.size(), 3u);
  // Each row starts where the one before ends, and its fields see its own height.
  const double y[] = {10, 15, 25}, h[] = {5, 10, 15};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(caixas[i].rect.y, y[i]) << i;
    EXPECT_DOUBLE_EQ(caixas[i].rect.h, h[i]) << i;
  }
}

TEST(BandFields, ADottedLineAndARowHeightOfItsOwn) {
  report::BandReport r = Pagina();
  const std::vector<double> alturas = {12, 30, 7};
  // The line starts 2 mm into the band, and its y of A(1) is the height of the row being printed,
  // so it follows the row even though the band's fixed height is 0.
  bandas::Banda linha{report::BandKind::Detail, "linha", 0, {bandas::Pontilhada(Mm(2), A(1), L(1, -4), Mm(0))}};
  // The row number indexes the vector directly, so it needs at least as many heights as the report
  // has rows.
  linha.alturaDe = [&alturas](report::BandCtx& c) { return alturas[c.row]; };
  r.rows = 3;
  bandas::MontarBandas(r, {linha}, {});
  const report::Document d = r.Build();
  ASSERT_EQ(d.pages.size(), 1u);
  std::vector<report::LineOp> linhas;
  for (const auto& op : d.pages[0].ops)
    if (auto* l = std::get_if<report::LineOp>(&op)) linhas.push_back(*l);
  // Each row's line lies on its own foot: 10 + 12, + 30, + 7.
  const double pes[] = {22, 52, 59};
  ASSERT_EQ(linhas.size(), std::size(pes));
  for (size_t i = 0; i < linhas.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(linhas[i].dash, report::Dash::Dotted);
    EXPECT_DOUBLE_EQ(linhas[i].x1, 12);
    // The width is the band's 80 less 4, so the line ends at 10 + 2 + 76 = 88, leaving 2 mm free
    // on either side.
    EXPECT_DOUBLE_EQ(linhas[i].x2, 88);
    EXPECT_DOUBLE_EQ(linhas[i].y1, pes[i]);
    EXPECT_DOUBLE_EQ(linhas[i].y2, pes[i]);
  }
}
