/*
 * Compares the BACEN country and currency tables with known rows and pinned row counts, so a
 * changed reference file needs its numbers changed here too.
 */
#include "dfe/codes/bacen_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/testing/reference_data.h"

namespace quinvo::dfe {
namespace {

TEST(PaisesBacen, TheTablesRowsWithTheirIsoCodes) {
  QUINVO_SKIP_WITHOUT_DATA("paises-bacen.tsv");
  const auto paises = PaisesBacen();
  ASSERT_EQ(paises->size(), 259u);
  // The order is by codigo as a number: 132 stands before 1058, which an order by text would
  // reverse.
  EXPECT_TRUE(std::is_sorted(paises->begin(), paises->end(),
                             [](const auto& a, const auto& b) { return a.codigo < b.codigo; }));
  struct Linha {
    int codigo;
    const char *nome, *sigla;
    int iso;
  };
  for (const Linha& l : {Linha{132, "AFEGANISTAO", "AF", 4}, Linha{1058, "BRASIL", "BR", 76},
                         Linha{2496, "ESTADOS UNIDOS", "US", 840}, Linha{6076, "PORTUGAL", "PT", 620}}) {
    auto it = std::find_if(paises->begin(), paises->end(), [&](const auto& p) { return p.codigo == l.codigo; });
    // ASSERT ends the test here when the code is absent; with EXPECT the lines below would
    // dereference end().
    ASSERT_NE(it, paises->end()) << l.codigo;
    EXPECT_EQ(it->nome, l.nome);
    EXPECT_EQ(it->sigla_iso, l.sigla);
    EXPECT_EQ(it->iso_numerico, l.iso);
  }
}

TEST(MoedasBacen, OneRowABacenCodeEachWithItsIsoCode) {
  QUINVO_SKIP_WITHOUT_DATA("moedas-bacen.tsv");
  const auto moedas = MoedasBacen();
  ASSERT_EQ(moedas->size(), 154u);
  auto real = std::find_if(moedas->begin(), moedas->end(), [](const auto& m) { return m.codigo == 790; });
  ASSERT_NE(real, moedas->end());
  EXPECT_EQ(real->simbolo, "BRL");
  EXPECT_EQ(real->iso_numerico, 986);
  // Despite its name, pais_iso holds a country name here, not a code such as "BR".
  EXPECT_EQ(real->pais_iso, "Brasil");
  // The BACEN codes without a current ISO code are not in the table.
  EXPECT_EQ(std::count_if(moedas->begin(), moedas->end(), [](const auto& m) { return m.iso_numerico == 0; }), 0);
  EXPECT_EQ(std::find_if(moedas->begin(), moedas->end(), [](const auto& m) { return m.simbolo == "VEF"; }),
            moedas->end());
}

}  // namespace
}  // namespace quinvo::dfe
