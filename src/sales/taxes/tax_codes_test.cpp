/*
 * Checks both code families with accepted and rejected codes, including the edges of the origin
 * digit range; each failure prints the code at fault.
 */
#include "sales/taxes/tax_codes.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

TEST(TaxCodesTest, SubstitutionAndCst00Families) {
  for (const char* st : {"010", "030", "070", "090", "110", "790", "201", "202", "203", "900", "0201", "7203",
                         "0900", "7900"}) {
    EXPECT_TRUE(CarregaST(st, false)) << st;
  }
  // "810" fails only for its origin digit.
  for (const char* other : {"10", "810", "020", "060", "0102", "8201", "500", "0500", "", "0101"}) {
    EXPECT_FALSE(CarregaST(other, false)) << other;
  }
  for (const char* csosn500 : {"500", "0500", "7500"}) EXPECT_TRUE(CarregaST(csosn500, true)) << csosn500;
  EXPECT_FALSE(CarregaST("8500", true));

  for (const char* cst00 : {"00", "000", "100", "800"}) EXPECT_TRUE(TributadaIntegralmente(cst00)) << cst00;
  // "900" would need origin 9, one above the limit; "0000" is one character too long.
  for (const char* other : {"900", "0", "020", "0000", "010"}) EXPECT_FALSE(TributadaIntegralmente(other)) << other;
}

}  // namespace
}  // namespace quinvo::sales
