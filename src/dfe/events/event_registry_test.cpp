/*
 * Tests the process-wide converter list through two fake converters. What the test registers stays
 * in that list for the rest of the program.
 */
#include "dfe/events/event_registry.h"

#include <gtest/gtest.h>

namespace quinvo::dfe {
namespace {

TEST(EventRegistry, FirstRegistrationOfAFamilyWinsAndAnUnknownFamilyGivesNaoMapeado) {
  auto nfe = [](bool& ok, std::string_view c) {
    ok = c == "110111";
    return ok ? teCancelamento : teNaoMapeado;
  };
  auto other = [](bool& ok, std::string_view) {
    ok = true;
    return teCCe;
  };
  RegistrarStrToTpEventoDFe(nfe, "NFe");
  RegistrarStrToTpEventoDFe(other, "nfe");  // second unit with the same family
  RegistrarStrToTpEventoDFe(other, "CTe");

  bool ok = false;
  EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "nfe"), teCancelamento);
  EXPECT_TRUE(ok);
  StrToTpEventoDFe(ok, "999999", "NFe");
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "cte"), teCCe);
  EXPECT_TRUE(ok);
  // Set to true beforehand so that the false below proves the lookup itself clears the flag when
  // it finds no family.
  ok = true;
  EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "BPe"), teNaoMapeado);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace quinvo::dfe
