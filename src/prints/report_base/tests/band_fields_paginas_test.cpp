// The band reader's page and row rules: fields and bands that print on some
// pages or rows only, heights that follow the row, round frames. (Turned
// texts are seen in the landscape DANFE's receipt stub.)
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "prints/report_base/band_fields.h"

using namespace quinvo;
using namespace quinvo::prints;
using bandas::A;
using bandas::Mm;

namespace {

std::vector<report::RectOp> Caixas(const report::Page& p, double largura) {
  std::vector<report::RectOp> r;
  for (const auto& op : p.ops)
    if (auto* c = std::get_if<report::RectOp>(&op))
      if (c->rect.w == largura) r.push_back(*c);
  return r;
}

// A 100 x 200 mm page with 10 mm margins: 180 mm for the bands.
report::Document Montar(bool mostrarSegundaFaixa) {
  report::BandReport r;
  r.pageWidth = 100;
  r.pageHeight = 200;
  r.margins = {10, 10, 10, 10};
  auto primeira = [](const report::BandCtx& c) { return c.page == 1; };
  auto seguintes = [](const report::BandCtx& c) { return c.page > 1; };
  bandas::Campo redonda = bandas::Caixa(Mm(0), Mm(0), Mm(1), Mm(1));
  redonda.raio = 0.8;
  bandas::Banda cabeca{report::BandKind::Header, "cabeca", 10,
                       {bandas::Quando(redonda, primeira),
                        bandas::Quando(bandas::Caixa(Mm(0), Mm(0), Mm(2), Mm(2)), seguintes)}};
  bandas::Banda segunda{report::BandKind::Header, "segunda", 5, {bandas::Caixa(Mm(0), Mm(0), Mm(4), Mm(4))}, true};
  segunda.quando = [mostrarSegundaFaixa](report::BandCtx&) { return mostrarSegundaFaixa; };
  // Row 0 is 150 tall and the others 40; row 2 does not print; odd rows carry a mark.
  bandas::Banda linha{report::BandKind::Detail, "linha", 0,
                      {bandas::Caixa(Mm(0), Mm(0), Mm(3), A(1)),
                       bandas::Quando(bandas::Caixa(Mm(1), Mm(1), Mm(5), Mm(1)),
                                      [](const report::BandCtx& c) { return c.row % 2 == 1; })}};
  linha.alturaDe = [](report::BandCtx& c) { return c.row == 0 ? 150.0 : 40.0; };
  linha.quando = [](report::BandCtx& c) { return c.row != 2; };
  r.rows = 4;
  bandas::MontarBandas(r, {cabeca, segunda, linha}, {});
  return r.Build();
}

}  // namespace

TEST(BandFieldsPages, FieldsAndBandsFollowThePageAndTheRow) {
  for (bool mostrar : {true, false}) {
    SCOPED_TRACE(mostrar);
    const report::Document d = Montar(mostrar);
    ASSERT_EQ(d.pages.size(), 2u);
    const auto& p1 = d.pages[0];
    const auto& p2 = d.pages[1];
    // The page-1 field on page 1 only, the other one from page 2 on.
    ASSERT_EQ(Caixas(p1, 1).size(), 1u);
    EXPECT_DOUBLE_EQ(Caixas(p1, 1)[0].radius, 0.8);
    EXPECT_TRUE(Caixas(p1, 2).empty());
    EXPECT_TRUE(Caixas(p2, 1).empty());
    ASSERT_EQ(Caixas(p2, 2).size(), 1u);
    EXPECT_DOUBLE_EQ(Caixas(p2, 2)[0].radius, 0);
    // A first-page band under its own condition as well.
    EXPECT_EQ(Caixas(p1, 4).size(), mostrar ? 1u : 0u);
    EXPECT_TRUE(Caixas(p2, 4).empty());
    // Row heights follow the row; row 1 does not fit under row 0 and opens
    // page 2, row 2 is skipped and row 3 follows row 1.
    const double topo = mostrar ? 25 : 20;
    const auto l1 = Caixas(p1, 3);
    ASSERT_EQ(l1.size(), 1u);
    EXPECT_DOUBLE_EQ(l1[0].rect.y, topo);
    EXPECT_DOUBLE_EQ(l1[0].rect.h, 150);
    const auto l2 = Caixas(p2, 3);
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_DOUBLE_EQ(l2[0].rect.y, 20);
    EXPECT_DOUBLE_EQ(l2[0].rect.h, 40);
    EXPECT_DOUBLE_EQ(l2[1].rect.y, 60);
    // The odd rows' mark: rows 1 and 3.
    EXPECT_TRUE(Caixas(p1, 5).empty());
    const auto m2 = Caixas(p2, 5);
    ASSERT_EQ(m2.size(), 2u);
    EXPECT_DOUBLE_EQ(m2[0].rect.y, 21);
    EXPECT_DOUBLE_EQ(m2[1].rect.y, 61);
  }
}
