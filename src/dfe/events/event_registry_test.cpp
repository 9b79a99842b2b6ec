#include "dfe/events/event_registry.h"

#include <gtest/gtest.h>

namespace quinvo::dfe {
namespace {

TEST(EventRegistry, FirstRegistrationOfAFamilyWins) {
  auto nfe = [](bool& ok, std::string_view c) {
    ok = c == "110111";
    return ok ? 1 : 0;
  };
  auto other = [](bool& ok, std::string_view) {
    ok = true;
    return 99;
  };
  RegistrarStrToTpEventoDFe(nfe, "NFe");
  RegistrarStrToTpEventoDFe(other, "nfe");  // second unit with the same family
  RegistrarStrToTpEventoDFe(other, "CTe");
  RegistrarStrToTpEventoDFe(other, "MDFe");

  EXPECT_EQ(FamiliasEventoDFe(), (std::vector<std::string>{"NFE", "CTE", "MDFE"}));
  bool ok = false;
  EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "NFE"), 1);
  EXPECT_TRUE(ok);
  StrToTpEventoDFe(ok, "999999", "NFe");
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "cte"), 99);
  EXPECT_TRUE(ok);
  StrToTpEventoDFe(ok, "110111", "BPe");
  EXPECT_FALSE(ok);
  EXPECT_FALSE(ConversorTpEventoDFe("BPe"));
}

}  // namespace
}  // namespace quinvo::dfe
