// The reader of band and field tables, drawing a small layout: bands left
// out, per-row detail fields, the page placeholders and the bands drawn only
// on some pages. (Text needs the GUI test main, hence here.)
#include <gtest/gtest.h>

#include <variant>

#include "prints/report_base/band_fields.h"

using namespace quinvo;
using namespace quinvo::prints::bandas;
using report::BandCtx;
using report::BandKind;

namespace {

report::NamedTables Tabelas() {
  report::NamedTables tb;
  auto& nota = tb.Add("Nota", {{"Numero", 9}});
  nota.Append();
  nota.Set("Numero", "101");
  auto& itens = tb.Add("Itens", {{"Codigo", 10}});
  for (const char* c : {"A1", "B2", "C3"}) {
    itens.Append();
    itens.Set("Codigo", c);
  }
  return tb;
}

std::vector<std::string> Textos(const report::Page& p) {
  std::vector<std::string> r;
  for (const auto& op : p.ops)
    if (const auto* t = std::get_if<report::TextOp>(&op))
      for (const auto& l : t->lines) r.push_back(l);
  return r;
}

}  // namespace

TEST(BandTable, ReaderAddsPresentBandsAndDrawsTheirFields) {
  const report::NamedTables tb = Tabelas();
  const report::Font f{"Arial", 7};
  const Estilo estilo = EstiloDeRotulado({{"Arial", 5, true}, {"Arial", 7}, 0.15});
  Campo numero = Legendado(Mm(0), Mm(8), Parte(1, 2), Mm(7), {}, Molde("{Nota.Numero}", tb), f);
  numero.legendaDe = Molde("NÚMERO", tb);
  Banda cabecalho;
  cabecalho.tipo = BandKind::Header, cabecalho.nome = "Cabecalho", cabecalho.altura = 20;
  cabecalho.campos = {Caixa(Mm(0), Mm(0), Parte(1, 1), Mm(20)),
                      Valor(Parte(1, 1, -40), Mm(1), Mm(40), Mm(4), f, Molde("FOLHA {#pagina}/{#paginas}", tb)),
                      numero};
  Banda oculta = cabecalho;
  oculta.nome = "Oculta", oculta.presente = false;
  Banda itens;
  itens.tipo = BandKind::Detail, itens.nome = "Itens", itens.altura = 8;
  itens.campos = {Valor(Mm(0), Mm(0), Mm(30), Mm(4), f, Molde("ITEM {Itens.Codigo}", tb, "Itens"))};
  Banda rodape;
  rodape.tipo = BandKind::Footer, rodape.nome = "Rodape", rodape.altura = 10;
  rodape.campos = {Texto(Mm(0), Mm(0), Parte(1, 1), Mm(4), f, "SÓ NA PRIMEIRA")};
  rodape.desenhaSe = [](const BandCtx& c) { return c.page == 1; };

  report::BandReport r;
  r.pageHeight = 60;  // 50 mm inside the margins: header, footer and two item rows
  r.margins = {5, 5, 10, 10};
  r.rows = 3;
  MontarBandas(r, {cabecalho, oculta, itens, rodape}, estilo);
  ASSERT_EQ(r.bands.size(), 3u);
  EXPECT_EQ(r.bands[1].name, "Itens");
  const report::Document doc = r.Build();
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(Textos(doc.pages[0]),
            (std::vector<std::string>{"FOLHA 1/2", "NÚMERO", "101", "ITEM A1", "ITEM B2", "SÓ NA PRIMEIRA"}));
  EXPECT_EQ(Textos(doc.pages[1]), (std::vector<std::string>{"FOLHA 2/2", "NÚMERO", "101", "ITEM C3"}));

  // The caption cell: its frame with the style's pen, half the band wide.
  const double largura = 210 - 20;
  bool celula = false;
  for (const auto& op : doc.pages[0].ops)
    if (const auto* b = std::get_if<report::RectOp>(&op))
      celula = celula || (b->penWidth == 0.15 && b->rect.w == largura / 2 && b->rect.h == 7);
  EXPECT_TRUE(celula);
}
