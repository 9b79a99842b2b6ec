// The set-up rules of the slip component from an account's settings.
#include <gtest/gtest.h>

#include "finance/billing/slip_setup.h"

namespace quinvo::billing {
namespace {

TEST(SlipSetup, Placeholder) { EXPECT_EQ(LinhasInstrucoes("A;B;;C;D;E;F", 5).size(), 4u); }

}  // namespace
}  // namespace quinvo::billing
