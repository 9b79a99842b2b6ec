/*
 * Turns document font names into Qt fonts backed by the replacement families. Both lookups install
 * the aliases first, so neither resolves a name before the replacements are known.
 */
#include "platform/report/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontInfo>
#include <map>
#include <mutex>

namespace quinvo::report {

extern const char kFontAliases[];  // fonts.conf, generated into the build

namespace {

const std::map<std::string, std::string>& Twins() {
  static const std::map<std::string, std::string> m = {
      {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},       {"Courier New", "Liberation Mono"}, {"Courier", "Liberation Mono"},
      {"Tahoma", "DejaVu Sans"},
  };
  return m;
}

}  // namespace

bool InstallFontAliases() {
  static std::once_flag once;
  static bool ok = false;
  // The first call does the work and keeps its result in `ok`, which later calls return. The Qt
  // substitutions are registered even when fontconfig refuses the file.
  std::call_once(once, [] {
    FcInit();
    FcConfig* config = FcConfigGetCurrent();
    ok = config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontAliases), FcTrue);
    for (const auto& [name, twin] : Twins()) QFont::insertSubstitution(QString::fromStdString(name), QString::fromStdString(twin));
  });
  return ok;
}

std::string ResolvedFamily(const std::string& family) {
  InstallFontAliases();
  QFont f(QString::fromStdString(family));
  return QFontInfo(f).family().toStdString();
}

QFont ToQFont(const Font& f) {
  InstallFontAliases();
  auto it = Twins().find(f.family);
  // The twin is named directly where there is one; other families pass through unchanged.
  QFont q(QString::fromStdString(it != Twins().end() ? it->second : f.family));
  q.setPointSizeF(f.points);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  if (f.stretch != 100) q.setStretch(f.stretch);
  // Hinting would round letter shapes to the device's pixels, so it is off to keep text widths in
  // proportion across resolutions.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  return q;
}

}  // namespace quinvo::report
