#pragma once
// One typed character in upper or lower case, by the platform's own Unicode
// tables ("ç" becomes "Ç", "é" becomes "É"); characters without a case pass.
namespace quinvo::ui {

wchar_t UpperChar(wchar_t ch);
wchar_t LowerChar(wchar_t ch);

// A control character typed with Ctrl (Ctrl+C is 0x03, Ctrl+V 0x16): one a
// key press handler receives besides the printable ones, Enter, Escape and
// backspace. A filter of digits that does not speak of them lets them pass
// (copy, paste, select all).
inline bool CtrlChar(wchar_t ch) { return ch > 0 && ch < L' ' && ch != L'\r' && ch != 0x1B && ch != L'\b'; }

}  // namespace quinvo::ui
