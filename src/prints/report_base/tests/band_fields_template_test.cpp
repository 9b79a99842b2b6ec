// Band tables whose sources are templates filled from the named tables, and
// the lengths that are a ratio of the band's width.
#include <gtest/gtest.h>

#include <stdexcept>

#include "prints/report_base/band_fields.h"

using namespace quinvo;
using namespace quinvo::prints::bandas;
using report::BandCtx;

namespace {

report::NamedTables Tabelas() {
  report::NamedTables tb;
  auto& nota = tb.Add("Nota", {{"Numero", 9}, {"Total", 0}, {"Obs", 0}});
  nota.Append();
  nota.Set("Numero", "101");
  nota.SetNumber("Total", 1234.5);
  nota.Set("Obs", "{Nota.Numero}");
  auto& itens = tb.Add("Itens", {{"Codigo", 10}});
  for (const char* c : {"A1", "B2", "C3"}) {
    itens.Append();
    itens.Set("Codigo", c);
  }
  return tb;
}

}  // namespace

TEST(BandTable, SourcesFillTheirPlaceholders) {
  const report::NamedTables tb = Tabelas();
  BandCtx c;
  c.page = 2, c.pages = 5, c.row = 1;
  struct Caso {
    const char* modelo;
    const char* linhas;
    const char* esperado;
  } casos[] = {
      {"SEM CAMPOS", "", "SEM CAMPOS"},
      {"Nº {Nota.Numero}", "", "Nº 101"},
      {"{Nota.Numero}{Itens.Codigo}", "", "101A1"},     // other tables: the first row
      {"{Itens.Codigo} / {Nota.Numero}", "Itens", "B2 / 101"},  // the band's row table: its row
      {"{Nota.numero}", "", "101"},                     // fields match without regard to case
      {"R$ {Nota.Total|,0.00}", "", "R$ 1.234,50"},
      {"FOLHA {#pagina}/{#paginas}", "", "FOLHA 2/5"},
      {"{Nota.Obs}!", "", "{Nota.Numero}!"},             // values are not read again
      {"", "", ""},
  };
  for (const Caso& k : casos) {
    EXPECT_EQ(ResolverFonte(k.modelo, tb, c, k.linhas), k.esperado) << k.modelo;
    EXPECT_EQ(Molde(k.modelo, tb, k.linhas)(c), k.esperado) << k.modelo;  // the source a table holds
  }
}

TEST(BandTable, UnknownPlaceholdersAreErrors) {
  const report::NamedTables tb = Tabelas();
  const BandCtx c;
  EXPECT_THROW(ResolverFonte("{Outra.Numero}", tb, c), std::invalid_argument);
  EXPECT_THROW(ResolverFonte("{Numero}", tb, c), std::invalid_argument);
  EXPECT_THROW(ResolverFonte("{#folha}", tb, c), std::invalid_argument);
  EXPECT_THROW(ResolverFonte("Nº {Nota.Numero", tb, c), std::invalid_argument);
  EXPECT_THROW(ResolverFonte("{Nota.Inexistente}", tb, c), std::out_of_range);
}

TEST(BandTable, LengthsFollowTheBandWidth) {
  // The same value, to the last bit, as the expression a layout would write;
  // the band's height plays no part in a ratio of its width.
  for (const double w : {198.0, 285.0, 97.0, 74.0, 190.3}) {
    for (const double h : {0.0, 7.0, 52.3}) {
      EXPECT_EQ(Mm(12.5).Em(w, h), 12.5);
      EXPECT_EQ(Parte(1, 1).Em(w, h), w);
      EXPECT_EQ(Parte(1, 1, -112).Em(w, h), w - 112);
      EXPECT_EQ(Parte(1, 3).Em(w, h), w / 3);
      EXPECT_EQ(Parte(2, 3).Em(w, h), 2 * w / 3);
      EXPECT_EQ(Parte(3, 4).Em(w, h), 3 * w / 4);
      EXPECT_EQ(Parte(1, 2, -17).Em(w, h), (w - 34) / 2);
    }
  }
}
