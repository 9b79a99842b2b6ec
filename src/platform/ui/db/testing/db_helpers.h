#pragma once
// Acting as the user on data-aware controls in tests.
#include <string>
#include <vector>

#include "platform/ui/db/dbctrls.h"

namespace quinvo::ui::testing {

// Clicks a grid row (Ctrl held for multi-select).
bool SelectRow(TDBGrid* grid, int row, bool ctrl = false);
// Clicks the rows in order, Ctrl held after the first.
bool SelectRows(TDBGrid* grid, const std::vector<int>& rows);
// Turns the mouse wheel over the grid: negative = towards the user (down).
void Wheel(TDBGrid* grid, int notches);
// The titles the grid's header shows, left to right.
std::vector<std::string> Titles(const TDBGrid* grid);

}  // namespace quinvo::ui::testing
