/*
 * Decides by table lookup whether a situation code belongs to a family. Both public functions pass
 * their own table to InFamily, which compares text exactly, so spaces or missing digits make a
 * code fail.
 */
#include "sales/taxes/tax_codes.h"

#include <algorithm>
#include <array>

namespace quinvo::sales {
namespace {

struct Family {
  std::string_view code;  // the code after the origin digit
  bool bare;              // also valid without an origin digit
  char max_origin;        // highest origin digit allowed in front
  bool only_with_500;
};

// 10, 30, 70 and 90 need the origin digit: "10" alone fails, while "010" passes.
constexpr std::array kStFamilies{
    Family{"10", false, '7', false},  Family{"30", false, '7', false},  Family{"70", false, '7', false},
    Family{"90", false, '7', false},  Family{"201", true, '7', false}, Family{"202", true, '7', false},
    Family{"203", true, '7', false},  Family{"900", true, '7', false}, Family{"500", true, '7', true},
};

constexpr std::array kCst00Families{Family{"00", true, '8', false}};

template <size_t N>
bool InFamily(std::string_view code, const std::array<Family, N>& families, bool with_500) {
  return std::any_of(families.begin(), families.end(), [&](const Family& f) {
    if (f.only_with_500 && !with_500) return false;
    if (f.bare && code == f.code) return true;
    // "7203" passes: four characters, origin 7 within the limit, rest "203". "8201" fails on its
    // origin. The size test comes first, so an empty code is never indexed.
    return code.size() == f.code.size() + 1 && code[0] >= '0' && code[0] <= f.max_origin &&
           code.substr(1) == f.code;
  });
}

}  // namespace

bool CarregaST(std::string_view cod_sit_trib, bool with_500) {
  return InFamily(cod_sit_trib, kStFamilies, with_500);
}

bool TributadaIntegralmente(std::string_view cod_sit_trib) {
  return InFamily(cod_sit_trib, kCst00Families, false);
}

}  // namespace quinvo::sales
