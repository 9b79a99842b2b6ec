#include <gtest/gtest.h>

#include "sped/books/efd_fiscal.h"

namespace quinvo::sped::books {
namespace {

TEST(EfdFiscalCodes, UnitNames) { EXPECT_EQ(DescricaoUnidade("KG"), "KILOGRAMA"); }

}  // namespace
}  // namespace quinvo::sped::books
