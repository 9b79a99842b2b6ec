#pragma once
// One typed character in upper or lower case, by the platform's own Unicode
// tables ("ç" becomes "Ç", "é" becomes "É"); characters without a case pass.
namespace quinvo::ui {

wchar_t UpperChar(wchar_t ch);
wchar_t LowerChar(wchar_t ch);

}  // namespace quinvo::ui
