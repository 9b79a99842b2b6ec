/*
 * Gives form code one vocabulary of numbers and enums, so that colours, answers, keys and styles
 * are written by bare name. Each enum class is followed by a using enum that puts its names
 * straight into the namespace, so a new enumerator must not clash with a name already there.
 * Colours and message box flags are packed integers; a system colour holds an index instead of
 * channels and has to pass through ColorToRGB before its channels are read.
 */
#pragma once
// Plain types of the form layer: colours as 0x00BBGGRR values with the
// system colours, modal results, close actions, alignment, key codes.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace quinvo::ui {

using TColor = std::uint32_t;

// Each channel is cut to eight bits, so 256 becomes 0. RGB(0, 120, 215) gives 0xD77800; the high
// byte stays 0, so the result is never taken for a system colour.
constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// These three read raw bits: on a system colour such as clWindow this one returns the index 5, not
// a red value.
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// System colours: the high byte set, the low byte the system index.
constexpr TColor clSystemColor = 0xFF000000;
// Every index in this list has a case in ColorToRGB. A new one needs its own there too, or it
// falls to the default light grey.
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

// Red sits in the low byte, the reverse of the usual web notation: clRed is 0x0000FF and clBlue
// 0xFF0000.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// Its high byte is 0x1F, so it is neither a plain colour nor a system one. ColorToRGB would cut it
// to 0xFFFFFF, the same as clWhite, so compare with clNone before converting.
constexpr TColor clNone = 0x1FFFFFFF;

// The RGB value of a colour; system colours give the usual desktop values.
TColor ColorToRGB(TColor c);

// Modal results (also the MessageBox answers IDOK, IDCANCEL...).
using TModalResult = int;
// Values 1 to 7 match IDOK to IDNO below, so a message box answer can be used as a modal result
// unchanged. Keep the two lists in step.
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8;
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// MessageBox flags.
constexpr int MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
              MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
// The icon has the second hex digit and the button set the first, so MB_YESNO | MB_ICONQUESTION is
// 0x24. Icons are numbers, not single bits: 0x30 contains 0x10 and 0x20, so compare the whole
// digit. Names with equal values cannot be told apart.
constexpr int MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
              MB_ICONWARNING = 0x30, MB_ICONEXCLAMATION = 0x30, MB_ICONINFORMATION = 0x40;
constexpr int MB_DEFBUTTON2 = 0x100, MB_TOPMOST = 0x40000;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TBorderStyle;

// poDefault, poDefaultPosOnly and poDefaultSizeOnly leave the place to the
// window system; the designed size is kept except under poDefault.
enum class TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poMainFormCenter,
  poOwnerFormCenter,
  poDesktopCenter
};
using enum TPosition;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

enum class TFormStyle { fsNormal, fsStayOnTop };
using enum TFormStyle;

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = std::set<TFontStyle>;

// Held as a set, so modifiers combine and an empty set means that none of them is down.
enum class TShiftFlag { ssShift, ssAlt, ssCtrl };
using enum TShiftFlag;
using TShiftState = std::set<TShiftFlag>;

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

enum class TComboBoxStyle { csDropDown, csDropDownList, csSimple };
using enum TComboBoxStyle;

enum class TBevelKind { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelKind;

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

// Virtual key codes as the handlers compare them.
using WORD = std::uint16_t;
// The function keys run without gaps from 0x70 to 0x7B, so F5 is VK_F1 + 4.
constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
               VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
               VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
               VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71,
               VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77,
               VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;

// Right and Bottom lie just past the area: Left 10 and Right 30 give a width of 20. Nothing orders
// the edges, so swapped ones give a negative size.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// UTF-8 <-> UTF-32 for the code that walks characters (masks, key presses).
std::u32string Utf8ToU32(std::string_view s);
std::string U32ToUtf8(std::u32string_view s);
// Gives one to four bytes, by the size of the code point.
std::string CharToUtf8(char32_t c);

}  // namespace quinvo::ui
