#pragma once
// Conversions between the layer's values and Qt's.
#include <QColor>
#include <QString>
#include <string>

#include "platform/ui/types.h"

namespace quinvo::ui {

inline QColor ToQColor(TColor c) {
  TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
inline TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// The property of a widget that takes the focus only when the program gives
// it (never from the mouse or Tab), as a VCL group box does.
inline constexpr char kFocusByCode[] = "quinvoFocusByCode";

WORD VirtualKeyOf(int qt_key);
int QtKeyOf(WORD vk);

}  // namespace quinvo::ui
