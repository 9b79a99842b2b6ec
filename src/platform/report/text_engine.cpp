#include "platform/report/text_engine.h"

#include <QFontMetricsF>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/report/fonts.h"

namespace quinvo::report {

namespace {

constexpr double kReferencePixels = 1000;  // em size of the measuring font

// Measuring fonts are cached: building a QFontMetricsF costs far more than a
// lookup and a layout measures thousands of runs.
const QFontMetricsF& Metrics(const Font& font) {
  static std::mutex mu;
  static std::map<std::tuple<std::string, bool, bool>, std::unique_ptr<QFontMetricsF>> cache;
  std::lock_guard<std::mutex> lock(mu);
  auto key = std::make_tuple(font.family, font.bold, font.italic);
  auto it = cache.find(key);
  if (it == cache.end()) {
    Font f = font;
    QFont q = ToQFont(f);
    q.setPixelSize(static_cast<int>(kReferencePixels));
    it = cache.emplace(key, std::make_unique<QFontMetricsF>(q)).first;
  }
  return *it->second;
}

// The advance of a whole run at the reference size. A batch of documents
// draws the same labels on each of its pages, and shaping a run costs far
// more than a lookup: a run already measured in that font is answered from
// memory (the same font and text always measure the same).
double RunAdvance(const Font& font, const std::string& text) {
  constexpr size_t kMaxRuns = 20000;
  static std::mutex mu;
  static std::map<std::tuple<std::string, bool, bool, std::string>, double> runs;
  auto key = std::make_tuple(font.family, font.bold, font.italic, text);
  {
    std::lock_guard<std::mutex> lock(mu);
    if (auto it = runs.find(key); it != runs.end()) return it->second;
  }
  const double advance = Metrics(font).horizontalAdvance(QString::fromStdString(text));
  std::lock_guard<std::mutex> lock(mu);
  if (runs.size() >= kMaxRuns) runs.clear();
  runs.emplace(std::move(key), advance);
  return advance;
}

// Reference pixels to mm at the font's point size.
double Scale(const Font& font) { return pt(font.points) / kReferencePixels; }

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

}  // namespace

double TextEngine::Width(const std::string& text, const Font& font) {
  return RunAdvance(font, text) * Scale(font);
}

double TextEngine::LineHeight(const Font& font) { return Metrics(font).lineSpacing() * Scale(font); }

std::vector<std::string> TextEngine::Wrap(const std::string& text, const Font& font, double width) {
  std::vector<std::string> out;
  const QFontMetricsF& fm = Metrics(font);
  const double limit = width / Scale(font);
  for (const std::string& para : SplitLines(text)) {
    QString rest = QString::fromStdString(para);
    if (rest.isEmpty()) {
      out.emplace_back();
      continue;
    }
    while (!rest.isEmpty()) {
      if (fm.horizontalAdvance(rest) <= limit) {
        while (rest.endsWith(' ')) rest.chop(1);
        out.push_back(rest.toStdString());
        break;
      }
      // The longest prefix that fits, then back to the last blank in it.
      int lo = 1, hi = rest.size();
      while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(rest.left(mid)) <= limit) lo = mid;
        else hi = mid - 1;
      }
      int cut = lo;
      int blank = rest.left(cut + 1).lastIndexOf(' ');
      if (blank > 0) cut = blank;
      out.push_back(rest.left(cut).trimmed().toStdString());
      rest = rest.mid(cut);
      while (rest.startsWith(' ')) rest.remove(0, 1);
    }
  }
  return out;
}

std::string TextEngine::Truncate(const std::string& text, const Font& font, double width) {
  const double limit = width / Scale(font);
  QString s = QString::fromStdString(text);
  if (s.isEmpty() || RunAdvance(font, text) <= limit) return s.toStdString();
  const QFontMetricsF& fm = Metrics(font);
  do s.chop(1);
  while (!s.isEmpty() && fm.horizontalAdvance(s) > limit);
  return s.toStdString();
}

}  // namespace quinvo::report
