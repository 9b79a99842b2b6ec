// Layouts written as band and field tables: the sources filled from the
// named tables and the lengths that follow the band's width.
#include <gtest/gtest.h>

#include <stdexcept>

#include "prints/report_base/band_table.h"

using namespace quinvo;
using namespace quinvo::prints::leiaute;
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
  for (const Caso& k : casos) EXPECT_EQ(ResolverFonte(k.modelo, tb, c, k.linhas), k.esperado) << k.modelo;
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
  // The same value, to the last bit, as the expression a layout would write.
  for (const double w : {198.0, 285.0, 97.0, 74.0, 190.3}) {
    EXPECT_EQ(Medida(12.5).Em(w), 12.5);
    EXPECT_EQ(W().Em(w), w);
    EXPECT_EQ(W(-112).Em(w), w - 112);
    EXPECT_EQ(Parte(1, 3).Em(w), w / 3);
    EXPECT_EQ(Parte(2, 3).Em(w), 2 * w / 3);
    EXPECT_EQ(Parte(3, 4).Em(w), 3 * w / 4);
    EXPECT_EQ(Parte(1, 2, -17).Em(w), (w - 34) / 2);
  }
}
