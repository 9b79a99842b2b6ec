/*
 * Builds the one shared slot set, empty, on first use.
 */
#include "sales/common/sale_slots.h"

namespace quinvo::vendas {

SlotsVenda& Slots() {
  static SlotsVenda slots;
  return slots;
}

}  // namespace quinvo::vendas
