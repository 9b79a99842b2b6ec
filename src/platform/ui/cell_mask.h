#pragma once
// Typing over a grid cell's editor through an edit mask ("!99/99/0000;1;_"):
// the string grid takes its masks from OnGetEditMask, the data-aware grid
// from the EditMask of the cell's field.
#include <string>

class QLineEdit;

namespace quinvo::ui {

// From now on the keys typed into `edit` go through `mask`.
void InstallCellMask(QLineEdit* edit, const std::string& mask);
// Lays the editor's text into the mask (blanks shown as the mask's blank
// character) and puts the cursor at the start.
void FitCellTextToMask(QLineEdit* edit, const std::string& mask);

}  // namespace quinvo::ui
