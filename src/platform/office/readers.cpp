/*
 * Turns .xlsx, .xls and delimited text into a Sheet of cell texts, and refuses a broken or
 * oversized file with a SpreadsheetError. ReadSpreadsheet picks the path from the first bytes. An
 * .xlsx goes through one Zip whose parts Xml walks; strings and styles are read before the cells
 * that refer to them. An .xls has its container checked, then a forked child runs the library and
 * pipes the cells back. Both workbook paths fill the sheet through Filler, while text files are
 * decoded, cut into lines and split into fields.
 */
#include <freexl.h>
#include <libxml/xmlreader.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>

#include "platform/base/convert.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/office/compound_file.h"
#include "platform/office/spreadsheet.h"
#include "platform/os/atomic_file.h"

namespace quinvo::office {

namespace {

using namespace convert;

// Ends a read with a message meant for the user. Being noreturn, it lets callers use a value right
// after the check that guards it.
[[noreturn]] void Fail(const std::string& why) { throw SpreadsheetError(why); }

// A null character would cut the text short wherever it is later handled as a C string.
void CheckText(const std::string& text) {
  if (text.find('\0') != std::string::npos) Fail("A planilha contém um caractere nulo.");
}

// Counts filled cells against the limits while a reader fills a sheet.
class Filler {
 public:
  // Keeps references, so the sheet and the limits must outlive the filler.
  Filler(Sheet& sheet, const ReadLimits& limits) : sheet_(sheet), limits_(limits) {}
  // Row and column count from 1; a zero is ignored. The bounds come before the test for empty
  // text, so an empty cell past the last allowed column still refuses the file, while an empty
  // cell inside the bounds is neither stored nor counted.
  void Put(std::size_t row, std::size_t column, std::string text) {
    if (row == 0 || column == 0) return;
    if (row > limits_.max_rows) Fail("A planilha tem linhas demais.");
    if (column > limits_.max_columns) Fail("A planilha tem colunas demais.");
    CheckText(text);
    if (text.empty()) return;
    if (++cells_ > limits_.max_cells) Fail("A planilha tem células demais.");
    sheet_.Set(row, column, std::move(text));
  }

 private:
  Sheet& sheet_;
  const ReadLimits& limits_;
  std::size_t cells_ = 0;
};

std::string ReadWholeFile(const std::filesystem::path& file, const ReadLimits& limits) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) Fail("Não foi possível abrir o arquivo " + file.string() + ".");
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > limits.max_file_bytes) Fail("O arquivo " + file.string() + " é grande demais.");
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("Não foi possível abrir o arquivo " + file.string() + ".");
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was asked; this cuts off the unread tail of zeros.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// ---- number and date texts ---------------------------------------------------

std::string NumberText(double value) {
  // Infinity and NaN come out as an empty cell.
  if (!std::isfinite(value)) return "";
  return FormatFloat(value);
}

// A serial day count (days since 1899-12-30, fractions for the time).
std::string SerialDateText(double serial, bool with_time) {
  // A serial outside the calendar is shown as the bare number. Counted from 1899-12-30, -693593 is
  // the first day of year 1.
  if (!std::isfinite(serial) || serial < -693593 || serial > 2958466) return NumberText(serial);
  // floor keeps the fraction at or above zero for negative serials too: -1.25 splits into day -2
  // and 0.75.
  double day = std::floor(serial);
  Date date = Date::FromSerial(static_cast<int64_t>(day));
  if (!with_time) return FormatDate(date);
  // For 45292.5 the day is 45292, 2024-01-01, and 0.5 * 86400000 gives 43200000 ms, so 12:00:00.
  auto msecs = static_cast<int64_t>(std::llround((serial - day) * 86400000.0));
  // A fraction just under 1 can round to the full 86400000 ms, which would give hour 24; it
  // becomes midnight of the next day instead.
  if (msecs >= 86400000) {
    date = Date::FromSerial(static_cast<int64_t>(day) + 1);
    msecs = 0;
  }
  Time t;
  t.hour = static_cast<int>(msecs / 3600000);
  t.minute = static_cast<int>(msecs / 60000 % 60);
  t.second = static_cast<int>(msecs / 1000 % 60);
  return FormatDateTime(MakeDateTime(date, t));
}

// ---- .xlsx -----------------------------------------------------------------

class Zip {
 public:
  // The 0 passed to libzip leaves the bytes with the caller, and parts are read from them later,
  // so they must outlive this object.
  Zip(std::string_view bytes, const ReadLimits& limits) : limits_(limits) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) Fail("A planilha não pôde ser lida.");
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive_ == nullptr) {
      // libzip takes over the source only when the open succeeds; after a failure it is still to
      // be freed here.
      zip_source_free(source);
      Fail("O arquivo não é uma planilha .xlsx válida.");
    }
  }
  ~Zip() { zip_discard(archive_); }
  Zip(const Zip&) = delete;
  Zip& operator=(const Zip&) = delete;

  // The unpacked part, or nothing when the container has no such part.
  std::optional<std::string> Part(const std::string& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name.c_str(), ZIP_FL_ENC_GUESS, &st) != 0) return std::nullopt;
    if (!(st.valid & ZIP_STAT_SIZE)) Fail("A planilha não pôde ser lida.");
    // The bound is on the sum of the parts read so far and is tested on the declared size, before
    // memory is taken. With a limit of 100 and 70 already unpacked, a part of 40 is refused since
    // 40 > 30. The min keeps the unsigned subtraction from wrapping.
    if (st.size > limits_.max_unpacked_bytes - std::min(unpacked_, limits_.max_unpacked_bytes))
      Fail("A planilha é grande demais.");
    zip_file_t* f = zip_fopen(archive_, name.c_str(), 0);
    if (f == nullptr) Fail("A planilha não pôde ser lida.");
    std::string out(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = 0;
    // zip_fread may give fewer bytes than asked. The loop stops on an end or an error, and the
    // size test after it refuses a part shorter than declared; the part is closed before that, as
    // Fail throws.
    while (static_cast<zip_uint64_t>(got) < st.size) {
      zip_int64_t n = zip_fread(f, out.data() + got, st.size - static_cast<zip_uint64_t>(got));
      if (n <= 0) break;
      got += n;
    }
    zip_fclose(f);
    if (static_cast<zip_uint64_t>(got) != st.size) Fail("A planilha não pôde ser lida.");
    unpacked_ += st.size;
    return out;
  }

 private:
  const ReadLimits& limits_;
  zip_t* archive_ = nullptr;
  std::uint64_t unpacked_ = 0;
};

// What the XML parser's last message says is wrong with a part, in the
// words of the program's users.
struct XmlProblem {
  const char* fragment;  // part of the parser's message
  const char* text;
};
// Searched in order, and the first match gives the text. One fragment leaves out its first letter
// so that a capital or a small one matches.
constexpr XmlProblem kXmlProblems[] = {
    {"huge text node", "A planilha tem uma célula com texto grande demais (mais de 10 MB)."},
    {"xcessive depth", "A planilha tem elementos aninhados em profundidade excessiva."},
    {"not proper UTF-8", "A planilha tem texto que não está em UTF-8 válido."},
};

// Must run right after the failed read, as libxml2 keeps just the last error. A message that
// matches no fragment, or no message at all, gives the general text.
std::string Problem() {
  const xmlError* e = xmlGetLastError();
  const std::string message = e && e->message ? e->message : "";
  for (const XmlProblem& p : kXmlProblems)
    if (message.find(p.fragment) != std::string::npos) return p.text;
  return "A planilha está corrompida.";
}

// A forward-only XML reader over one part: no DTD, no entities from outside,
// no network.
class Xml {
 public:
  explicit Xml(const std::string& part) {
    // NOERROR and NOWARNING keep the parser from printing; Problem() can still fetch the last
    // error. NONET forbids network access.
    reader_ = xmlReaderForMemory(part.data(), static_cast<int>(part.size()), nullptr, nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (reader_ == nullptr) Fail("A planilha não pôde ser lida.");
  }
  ~Xml() { xmlFreeTextReader(reader_); }
  Xml(const Xml&) = delete;
  Xml& operator=(const Xml&) = delete;

  bool Next() {
    // 1 is a node, 0 the end of the document and a negative value a parse error, which ends the
    // whole read with an exception.
    int r = xmlTextReaderRead(reader_);
    if (r < 0) Fail(Problem());
    return r == 1;
  }
  int Type() const { return xmlTextReaderNodeType(reader_); }
  bool IsStart() const { return Type() == XML_READER_TYPE_ELEMENT; }
  bool IsEnd() const { return Type() == XML_READER_TYPE_END_ELEMENT; }
  // A self-closed element gives a start node but no end node, so code that counts ends or waits
  // for one must ask this first.
  bool IsEmptyElement() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }
  // The whitespace kinds count as text, or a string made of spaces alone would come out empty.
  bool IsText() const {
    int t = Type();
    return t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_CDATA || t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
           t == XML_READER_TYPE_WHITESPACE;
  }
  std::string_view Name() const {
    const xmlChar* n = xmlTextReaderConstLocalName(reader_);
    return n ? std::string_view(reinterpret_cast<const char*>(n)) : std::string_view();
  }
  // Copied, because the parser's string lasts only until the reader moves on.
  std::string Value() const {
    const xmlChar* v = xmlTextReaderConstValue(reader_);
    return v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
  }
  // An attribute by its local name, whatever its prefix.
  std::optional<std::string> Attribute(std::string_view local) {
    std::optional<std::string> found;
    if (xmlTextReaderMoveToFirstAttribute(reader_) == 1) {
      do {
        // Asked for id, this finds r:id as well; the first match wins.
        if (Name() == local) {
          found = Value();
          break;
        }
      } while (xmlTextReaderMoveToNextAttribute(reader_) == 1);
      // Back to the element: while the reader stands on an attribute, Name, Type and Depth
      // describe that attribute.
      xmlTextReaderMoveToElement(reader_);
    }
    return found;
  }
  int Depth() const { return xmlTextReaderDepth(reader_); }

 private:
  xmlTextReaderPtr reader_ = nullptr;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Characters XML cannot carry are stored as _xHHHH_.
std::string UnescapeOoxml(const std::string& s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An escape is 7 characters long, so its closing underscore sits at i + 6 and must lie inside
    // the string. What does not fit the pattern is copied as it stands.
    if (s[i] == '_' && i + 6 < s.size() + 0 && s[i + 1] == 'x' && s[i + 6] == '_') {
      int v = 0;
      bool ok = true;
      for (int k = 2; k < 6; ++k) {
        int d = HexDigit(s[i + k]);
        if (d < 0) ok = false;
        v = v * 16 + d;
      }
      if (ok) {
        if (v == 0) Fail("A planilha contém um caractere nulo.");
        codec::AppendUtf8(out, static_cast<char32_t>(v));
        // Together with the loop's own step this passes the whole escape, so decoded text is not
        // looked at again: _x005F_x0041_ gives the underscore of 5F, then x0041_ as plain
        // characters, that is _x0041_.
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The text of a string item (<si> or <is>): its <t> texts, phonetic runs left out.
std::string ReadStringItem(Xml& xml, std::string_view item) {
  std::string out;
  // An empty item has no end node; the loop below would run on into the next item.
  if (xml.IsEmptyElement()) return out;
  // Text is taken while in_t is above 0 and in_phonetic is 0. A rich-text item with the runs ab
  // and cd gives abcd, and a t inside an rPh raises both counters, so it is dropped.
  int in_t = 0, in_phonetic = 0;
  while (xml.Next()) {
    if (xml.IsStart()) {
      if (xml.Name() == "t" && !xml.IsEmptyElement()) ++in_t;
      if (xml.Name() == "rPh" && !xml.IsEmptyElement()) ++in_phonetic;
    } else if (xml.IsEnd()) {
      if (xml.Name() == "t") --in_t;
      else if (xml.Name() == "rPh") --in_phonetic;
      else if (xml.Name() == item) break;
    } else if (xml.IsText() && in_t > 0 && in_phonetic == 0) {
      out += xml.Value();
    }
  }
  return UnescapeOoxml(out);
}

// Where the parts of the workbook are, as full names inside the container.
struct Relationships {
  std::unordered_map<std::string, std::string> target_by_id;
  std::string shared_strings, styles;
};

// A target is relative to the folder xl unless it starts with a slash: worksheets/sheet1.xml and
// /xl/worksheets/sheet1.xml both give xl/worksheets/sheet1.xml.
std::string ResolveTarget(const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

Relationships ReadRelationships(Zip& zip) {
  Relationships rels;
  // The usual names stand until a relationship replaces them, so a workbook without this part, or
  // without those types, can still be read.
  rels.shared_strings = "xl/sharedStrings.xml";
  rels.styles = "xl/styles.xml";
  auto part = zip.Part("xl/_rels/workbook.xml.rels");
  if (!part) return rels;
  Xml xml(*part);
  while (xml.Next()) {
    if (!xml.IsStart() || xml.Name() != "Relationship") continue;
    auto id = xml.Attribute("Id");
    auto target = xml.Attribute("Target");
    auto type = xml.Attribute("Type");
    if (!id || !target) continue;
    std::string resolved = ResolveTarget(*target);
    rels.target_by_id[*id] = resolved;
    // Just the end of the type is compared, as its front differs between the transitional and
    // strict variants of the format.
    if (type && type->ends_with("/sharedStrings")) rels.shared_strings = resolved;
    if (type && type->ends_with("/styles")) rels.styles = resolved;
  }
  return rels;
}

// Takes the first sheet element in workbook order and looks at no later one. An id that is missing
// or unknown falls back to the usual name, and ReadXlsxBytes refuses the file if that part does
// not exist.
std::string FirstSheetPart(Zip& zip, const Relationships& rels) {
  auto part = zip.Part("xl/workbook.xml");
  if (!part) Fail("O arquivo não é uma planilha .xlsx válida.");
  Xml xml(*part);
  while (xml.Next()) {
    if (!xml.IsStart() || xml.Name() != "sheet") continue;
    auto id = xml.Attribute("id");
    if (id) {
      auto it = rels.target_by_id.find(*id);
      if (it != rels.target_by_id.end()) return it->second;
    }
    break;
  }
  return "xl/worksheets/sheet1.xml";
}

// The position in the result is the index the cells use, so empty items are kept. Without the part
// the table is empty, and a cell that points into it reads as empty text.
std::vector<std::string> ReadSharedStrings(Zip& zip, const std::string& name, const ReadLimits& limits) {
  std::vector<std::string> strings;
  auto part = zip.Part(name);
  if (!part) return strings;
  Xml xml(*part);
  while (xml.Next()) {
    if (xml.IsStart() && xml.Name() == "si") {
      if (strings.size() >= limits.max_cells) Fail("A planilha tem células demais.");
      strings.push_back(ReadStringItem(xml, "si"));
    }
  }
  return strings;
}

// How a number in a cell is to be shown; it selects the branch at the end of CellText.
enum class Shown { Number, Date, DateTime, Time };

// Whether a number format shows a date or a time: its codes outside quoted
// texts, escapes and [..] sections.
Shown ShownBy(const std::string& code) {
  // The flags are gathered over the first section and weighed at the end: dd/mm/yyyy hh:mm sets
  // both and gives DateTime. Outside brackets the letter m sets neither, as it can be month or
  // minute; mm:ss is a time through its s.
  bool date = false, time = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {
      // A quoted text is skipped whole, so the d in 0" dias" makes no date. Without a closing
      // quote the scan ends there.
      i = code.find('"', i + 1);
      if (i == std::string::npos) break;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The character after one of these is a literal, a width or a fill and says nothing about
      // the kind.
      ++i;
    } else if (c == '[') {
      std::size_t end = code.find(']', i);
      if (end == std::string::npos) break;
      // [h]:mm is a running count of hours and sets time; in [Red]0.00 the brackets hold a colour,
      // whose d must not count.
      std::string inside = text::LowerAscii(code.substr(i + 1, end - i - 1));
      if (inside == "h" || inside == "hh" || inside == "m" || inside == "mm" || inside == "s" || inside == "ss")
        time = true;
      i = end;
    } else if (c == ';') {
      break;  // the first section decides
    } else {
      char l = text::LowerAscii(c);
      if (l == 'd' || l == 'y' || l == 'e' || l == 'g') date = true;
      if (l == 'h' || l == 's') time = true;
    }
  }
  if (date && time) return Shown::DateTime;
  if (date) return Shown::Date;
  if (time) return Shown::Time;
  return Shown::Number;
}

// Built-in formats have fixed ids and need no format code in the styles part, so they are known by
// number: 14 is a date, 22 a date with time, 46 elapsed hours. An id not listed shows as a number.
Shown ShownByBuiltIn(int id) {
  if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
    return Shown::Date;
  if (id == 22) return Shown::DateTime;
  if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47)) return Shown::Time;
  return Shown::Number;
}

// How each cell style (the s attribute of a cell) shows a number.
std::vector<Shown> ReadStyles(Zip& zip, const std::string& name) {
  std::vector<Shown> by_style;
  auto part = zip.Part(name);
  if (!part) return by_style;
  std::unordered_map<int, Shown> custom;
  Xml xml(*part);
  // xf elements also occur under cellStyleXfs; counting those would shift the indexes the cells
  // use.
  bool in_cell_xfs = false;
  while (xml.Next()) {
    if (xml.IsStart() && xml.Name() == "numFmt") {
      auto id = xml.Attribute("numFmtId");
      auto code = xml.Attribute("formatCode");
      if (id && code) {
        // A code given in the file wins over the built-in meaning of its id. The format puts
        // numFmts before cellXfs, so the map is filled when the lookups start.
        if (auto n = TryParseInteger(*id)) custom[static_cast<int>(*n)] = ShownBy(*code);
      }
    } else if (xml.IsStart() && xml.Name() == "cellXfs" && !xml.IsEmptyElement()) {
      in_cell_xfs = true;
    } else if (xml.IsEnd() && xml.Name() == "cellXfs") {
      in_cell_xfs = false;
    } else if (in_cell_xfs && xml.IsStart() && xml.Name() == "xf") {
      Shown shown = Shown::Number;
      if (auto id = xml.Attribute("numFmtId")) {
        if (auto n = TryParseInteger(*id)) {
          auto it = custom.find(static_cast<int>(*n));
          shown = it != custom.end() ? it->second : ShownByBuiltIn(static_cast<int>(*n));
        }
      }
      // An entry is added for plain numbers too, which keeps the position equal to the s
      // attribute. Styles past 65536 are dropped, and CellText then shows their cells as numbers.
      if (by_style.size() < 65536) by_style.push_back(shown);
    }
  }
  return by_style;
}

// "BC12" -> row 12, column 55; false when it is not a cell reference.
bool ParseReference(std::string_view ref, std::size_t& row, std::size_t& column) {
  std::size_t i = 0, c = 0, r = 0;
  while (i < ref.size() && text::IsAsciiLetter(ref[i])) {
    // Letters are digits of base 26 with A as 1: BC is 2 * 26 + 3 = 55. At most three letters are
    // taken, so the column stays at or below 18278.
    c = c * 26 + static_cast<std::size_t>(text::UpperAscii(ref[i]) - 'A' + 1);
    if (++i > 3) return false;
  }
  std::size_t digits = 0;
  while (i < ref.size() && text::IsDigit(ref[i])) {
    r = r * 10 + static_cast<std::size_t>(ref[i] - '0');
    // Seven digits at most keep the sum from overflowing; the real row bound is applied by Filler.
    if (++digits > 7) return false;
    ++i;
  }
  if (i != ref.size() || c == 0 || digits == 0 || r == 0) return false;
  // Written at the very end, so a refused reference leaves the caller's row and column as they
  // were.
  row = r;
  column = c;
  return true;
}

std::string CellText(const std::string& type, const std::string& value, const std::string& inline_text,
                     std::size_t style, const std::vector<std::string>& strings, const std::vector<Shown>& styles) {
  if (type == "inlineStr") return inline_text;
  if (type == "s") {
    auto index = TryParseInteger(text::Trim(value));
    // An index that is no number or lies outside the table gives an empty cell; the file is not
    // refused for it.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= strings.size()) return "";
    return strings[static_cast<std::size_t>(*index)];
  }
  if (type == "str" || type == "e") return UnescapeOoxml(value);
  if (type == "b") return text::Trim(value) == "1" ? "True" : "False";
  if (type == "d") {
    if (auto dt = TryParseIsoDateTime(value)) return FormatDateTime(*dt);
    return value;
  }
  std::string trimmed = text::Trim(value);
  if (trimmed.empty()) return "";
  char* end = nullptr;
  double number = std::strtod(trimmed.c_str(), &end);
  // A value that is not wholly a number, such as 12abc, is passed on as text.
  if (end == trimmed.c_str() || *end != '\0') return trimmed;
  Shown shown = style < styles.size() ? styles[style] : Shown::Number;
  switch (shown) {
    case Shown::Date: return SerialDateText(number, false);
    case Shown::DateTime: return SerialDateText(number, true);
    case Shown::Time: {
      // The day part is dropped: 1.75 gives 0.75 * 86400 = 64800 seconds, 18:00:00. The modulo
      // turns a fraction that rounds up to 86400 into 00:00:00.
      double fraction = number - std::floor(number);
      auto secs = static_cast<int64_t>(std::llround(fraction * 86400.0)) % 86400;
      Time t{static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60), 0};
      return FormatTime(t);
    }
    case Shown::Number: break;
  }
  return NumberText(number);
}

// Walks rows and cells in file order, with the last position kept in row and column, because the
// format lets both leave out their position. A row without r follows the previous one, and a cell
// without r takes the next column.
void ReadSheetPart(const std::string& part, const std::vector<std::string>& strings,
                   const std::vector<Shown>& styles, Filler& filler) {
  Xml xml(part);
  std::size_t row = 0, column = 0;
  while (xml.Next()) {
    if (!xml.IsStart()) continue;
    std::string_view name = xml.Name();
    if (name == "row") {
      auto r = xml.Attribute("r");
      std::optional<int64_t> n;
      if (r) n = TryParseInteger(*r);
      row = n && *n > 0 ? static_cast<std::size_t>(*n) : row + 1;
      column = 0;
      continue;
    }
    if (name != "c") continue;
    // A cell met before any row element goes to row 1.
    if (row == 0) row = 1;
    std::size_t r = row, c = column + 1;
    if (auto ref = xml.Attribute("r")) {
      if (!ParseReference(*ref, r, c)) Fail("A planilha está corrompida.");
    }
    // A reference moves the running position: after C5, a cell without one is D5.
    row = r;
    column = c;
    std::string type = xml.Attribute("t").value_or("n");
    std::size_t style = 0;
    if (auto s = xml.Attribute("s")) {
      if (auto n = TryParseInteger(*s); n && *n >= 0) style = static_cast<std::size_t>(*n);
    }
    std::string value, inline_text;
    if (!xml.IsEmptyElement()) {
      int depth = xml.Depth();
      while (xml.Next()) {
        // The end node has the depth of its start, so the end of an inner element does not stop
        // the loop.
        if (xml.IsEnd() && xml.Depth() == depth) break;
        if (!xml.IsStart()) continue;
        // Formula text is passed over, and the stored result in v is used. An empty v has no end
        // node; waiting for one would swallow the end of the cell.
        if (xml.Name() == "v" && !xml.IsEmptyElement()) {
          while (xml.Next() && !xml.IsEnd()) {
            if (xml.IsText()) value += xml.Value();
          }
        } else if (xml.Name() == "is") {
          inline_text = ReadStringItem(xml, "is");
        }
      }
    }
    filler.Put(r, c, CellText(type, value, inline_text, style, strings, styles));
  }
}

// ---- .xls ------------------------------------------------------------------

std::string IsoToRegional(const std::string& iso, bool time) {
  // The .xls library hands dates over as ISO text; one that does not parse is kept as it came.
  if (time) {
    if (auto dt = TryParseIsoDateTime(iso)) return FormatDateTime(*dt);
  } else if (auto d = TryParseIsoDate(iso)) {
    return FormatDate(*d);
  }
  return iso;
}

class XlsHandle {
 public:
  explicit XlsHandle(const std::filesystem::path& file) {
    if (freexl_open(file.c_str(), &handle_) != FREEXL_OK) {
      // A failed open may still leave a handle, and the destructor does not run when the
      // constructor throws.
      if (handle_) freexl_close(handle_);
      handle_ = nullptr;
      Fail("O arquivo não é uma planilha .xls válida.");
    }
  }
  ~XlsHandle() {
    if (handle_) freexl_close(handle_);
  }
  XlsHandle(const XlsHandle&) = delete;
  XlsHandle& operator=(const XlsHandle&) = delete;
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

// Runs inside the child of ReadXlsFile, where a crash of the library costs just that process. It
// reads the first sheet, and a Fail here travels back to the parent as a message.
Sheet ReadXlsInThisProcess(const std::filesystem::path& file, const ReadLimits& limits) {
  XlsHandle xls(file);
  unsigned int info = 0;
  if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    Fail("A planilha está protegida por senha.");
  if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
    Fail("A planilha não tem folhas.");
  if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK) Fail("A planilha não pôde ser lida.");
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK) Fail("A planilha não pôde ser lida.");
  // Tested before the loops below, which visit rows times columns cells whether filled or not.
  if (rows > limits.max_rows) Fail("A planilha tem linhas demais.");
  if (columns > limits.max_columns) Fail("A planilha tem colunas demais.");
  Sheet sheet;
  Filler filler(sheet, limits);
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(xls.get(), r, c, &cell) != FREEXL_OK) Fail("A planilha está corrompida.");
      std::string text;
      switch (cell.type) {
        case FREEXL_CELL_INT: text = FormatInteger(cell.value.int_value); break;
        case FREEXL_CELL_DOUBLE: text = NumberText(cell.value.double_value); break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
          if (cell.value.text_value) text = cell.value.text_value;
          break;
        case FREEXL_CELL_DATE:
          if (cell.value.text_value) text = IsoToRegional(cell.value.text_value, false);
          break;
        case FREEXL_CELL_DATETIME:
          if (cell.value.text_value) text = IsoToRegional(cell.value.text_value, true);
          break;
        default: break;
      }
      // Text that is not valid UTF-8 is taken as Windows-1252, so the sheet receives UTF-8 either
      // way.
      if (!codec::IsValidUtf8(text)) text = codec::Decode(text, codec::CodePage::Win1252);
      // The library counts rows and columns from 0, Filler from 1.
      filler.Put(r + 1, c + 1u, std::move(text));
    }
  }
  return sheet;
}

// ---- the compound-file check -----------------------------------------------

using compound::kEndOfChain;
using compound::kFreeSect;
using compound::kMaxRegSect;
using compound::U16At;
using compound::U32At;

// ---- .xls in a child process -----------------------------------------------
//
// The .xls library has memory faults on some malformed workbooks (found by
// fuzzing), so a workbook is read in a child process: a fault there ends the
// child, never this process, and reads as a refused file. The child sends the
// cells back through a pipe: a status byte (0 the sheet, 1 an error message),
// then 32-bit lengths and bytes.

void PutU32(std::string& out, std::uint32_t v) {
  // Lowest byte first: 258 is sent as 02 01 00 00. GetU32 reads in the same order.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool GetU32(std::string_view in, std::size_t& at, std::uint32_t& v) {
  // The first test keeps the subtraction in the second from wrapping.
  if (at > in.size() || in.size() - at < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += 4;
  return true;
}

bool GetText(std::string_view in, std::size_t& at, std::string& text) {
  std::uint32_t n = 0;
  // The length is held against what is left before anything is copied. After a failure the
  // position may already have moved, so the caller must give up.
  if (!GetU32(in, at, n) || in.size() - at < n) return false;
  text.assign(in.substr(at, n));
  at += n;
  return true;
}

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // On an error the rest is dropped without a report; the parent finds the stream short and
    // refuses the file.
    if (n <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Refuses, before the library sees it, a workbook whose container is not
// sound; the library then runs in a child process bounded in CPU time.
Sheet ReadXlsFile(const std::filesystem::path& file, std::string_view bytes, const ReadLimits& limits) {
  // The checks run on the bytes while the library opens the path, so both must have the same
  // content.
  if (std::string why = CompoundFileProblem(bytes); !why.empty())
    Fail("O arquivo não é uma planilha .xls válida: " + why + ".");
  if (std::string why = WorkbookRecordProblem(bytes); !why.empty())
    Fail("O arquivo não é uma planilha .xls válida: " + why + ".");
  int fds[2];
  // Closed on exec, so a program started meanwhile by another thread does not inherit the write
  // end and hold the pipe open.
  if (pipe2(fds, O_CLOEXEC) != 0) Fail("A planilha não pôde ser lida.");
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    Fail("A planilha não pôde ser lida.");
  }
  if (child == 0) {
    close(fds[0]);
    struct rlimit cpu{};
    cpu.rlim_cur = cpu.rlim_max = 120;  // seconds: a workbook that makes the library spin ends the child
    setrlimit(RLIMIT_CPU, &cpu);
    std::string out;
    try {
      Sheet sheet = ReadXlsInThisProcess(file, limits);
      // A sheet with the one cell AB is sent as the status 0, then 1 row, 1 cell and length 2 in
      // four bytes each, then the text: 1 + 12 + 2 = 15 bytes.
      out += '\0';
      PutU32(out, static_cast<std::uint32_t>(sheet.RowCount()));
      for (std::size_t r = 1; r <= sheet.RowCount(); ++r) {
        const auto& row = sheet.RowAt(r);
        PutU32(out, static_cast<std::uint32_t>(row.size()));
        for (const auto& cell : row) {
          PutU32(out, static_cast<std::uint32_t>(cell.size()));
          out += cell;
        }
      }
    } catch (const std::exception& e) {
      // Replaces a half-built sheet, so the stream holds either a sheet or a message, not a mix.
      out.assign(1, '\1');
      std::string why = e.what();
      PutU32(out, static_cast<std::uint32_t>(why.size()));
      out += why;
    }
    WriteAll(fds[1], out);
    close(fds[1]);
    // _exit skips the exit handlers and the buffered output the child copied from its parent.
    _exit(0);
  }
  // As long as the parent holds the write end itself, the read loop would never see the end of the
  // stream.
  close(fds[1]);
  std::string in;
  // Room for the texts, 16 bytes per cell for the lengths and a small fixed part. Limits of 1000
  // bytes and 10 cells give 1000 + 160 + 64 = 1224.
  const std::uint64_t cap = limits.max_unpacked_bytes + 16 * static_cast<std::uint64_t>(limits.max_cells) + 64;
  char buffer[65536];
  bool too_big = false;
  // The pipe is drained before waitpid: a child with more to send than the pipe holds would block,
  // and the two processes would wait for each other.
  while (true) {
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (in.size() + static_cast<std::size_t>(n) > cap) {
      too_big = true;
      break;
    }
    in.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // The child may still be working or writing. It is then killed, and the wait below reaps it in
  // either case.
  if (too_big) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (too_big) Fail("A planilha é grande demais.");
  // A child ended by a signal, such as a memory fault or the CPU limit, or one that sent nothing,
  // counts as a bad workbook.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.empty())
    Fail("O arquivo não é uma planilha .xls válida.");
  std::size_t at = 1;
  if (in[0] == '\1') {
    std::string why;
    Fail(GetText(in, at, why) ? why : std::string("A planilha não pôde ser lida."));
  }
  Sheet sheet;
  std::uint32_t rows = 0;
  if (in[0] != '\0' || !GetU32(in, at, rows) || rows > limits.max_rows) Fail("A planilha não pôde ser lida.");
  for (std::uint32_t r = 0; r < rows; ++r) {
    std::uint32_t cells = 0;
    // Tested before the row is allocated, so a wrong count cannot ask for a huge one.
    if (!GetU32(in, at, cells) || cells > limits.max_columns) Fail("A planilha não pôde ser lida.");
    Sheet::Row row(cells);
    for (auto& cell : row)
      if (!GetText(in, at, cell)) Fail("A planilha não pôde ser lida.");
    sheet.AppendRow(std::move(row));
  }
  return sheet;
}

// Fields of one line; with `quoted` a field starting with a double quote runs
// to its closing quote, delimiters included ("" stands for one quote).
Sheet::Row SplitLine(std::string_view line, char delimiter, bool quoted) {
  Sheet::Row fields;
  // An empty line is a row without fields, not a row with one empty field.
  if (line.empty()) return fields;
  std::size_t i = 0;
  while (true) {
    std::string field;
    // With a semicolon as delimiter, "a;b";c gives the fields a;b and c. A quote that is not first
    // in its field is an ordinary character, and one never closed runs to the end of the line.
    if (quoted && i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
    }
    // Text between a closing quote and the next delimiter is joined to the field. After a
    // delimiter at the very end, i equals the length, which adds one last empty field: a; has two
    // fields.
    std::size_t end = line.find(delimiter, i);
    field += line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    fields.push_back(std::move(field));
    if (end == std::string_view::npos) break;
    i = end + 1;
  }
  return fields;
}

// substr shortens itself, so input shorter than the magic is simply unequal.
bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }
constexpr std::string_view kZipMagic("PK\x03\x04", 4);
constexpr std::string_view kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

}  // namespace

// Returns an empty string for a container that passes, else the reason, which ReadXlsFile puts
// into its message. The order of the checks matters: U16At and U32At test no bounds, so a read
// relies on the checks above it.
std::string CompoundFileProblem(std::string_view b) {
  constexpr std::size_t kHeader = 512;
  if (b.size() < kHeader) return "cabeçalho truncado";
  if (!StartsWith(b, kCompoundMagic)) return "assinatura de arquivo composto ausente";
  if (U16At(b, 0x1C) != 0xFFFE) return "ordem de bytes inválida";
  const std::uint16_t major = U16At(b, 0x1A), shift = U16At(b, 0x1E);
  if (major != 3 && major != 4) return "versão de arquivo composto desconhecida";
  if ((major == 3 && shift != 9) || (major == 4 && shift != 12)) return "tamanho de setor inválido";
  if (U16At(b, 0x20) != 6) return "tamanho de minissetor inválido";
  // 512 bytes for version 3, 4096 for version 4.
  const std::size_t ss = std::size_t{1} << shift;
  if (b.size() < 2 * ss) return "cabeçalho truncado";
  // Sectors of the file; a last partial sector counts, its bytes read as far as they go.
  const std::uint64_t sectors = (b.size() - ss + ss - 1) / ss;
  // Sector s starts at (s + 1) * ss, after the header. A file of 1537 bytes with 512-byte sectors
  // has 3: sectors 0 and 1 are whole, and sector 2 holds a single byte, so it passes inside but
  // not whole.
  auto inside = [&](std::uint32_t s) { return s <= kMaxRegSect && s < sectors; };
  auto whole = [&](std::uint32_t s) { return inside(s) && (static_cast<std::uint64_t>(s) + 2) * ss <= b.size(); };
  const std::uint32_t nfat = U32At(b, 0x2C), dir = U32At(b, 0x30), minifat = U32At(b, 0x3C),
                      nminifat = U32At(b, 0x40), difat = U32At(b, 0x44), ndifat = U32At(b, 0x48);
  // Bounding the count by the sectors of the file also bounds the memory FatSectors reserves for
  // it.
  if (nfat == 0 || nfat > sectors) return "número de setores da FAT fora do arquivo";
  if (!inside(dir)) return "diretório fora do arquivo";
  if (nminifat > sectors || (minifat != kEndOfChain && !inside(minifat))) return "mini-FAT fora do arquivo";
  // Either mark stands for a file without a DIFAT chain.
  if (ndifat > sectors || (difat != kEndOfChain && difat != kFreeSect && !inside(difat)))
    return "DIFAT fora do arquivo";
  // The FAT sectors: up to 109 in the header, the rest along the DIFAT chain.
  const auto sectors_of_fat = compound::FatSectors(b, ss);
  if (!sectors_of_fat) return "FAT incompleta";
  const std::vector<std::uint32_t>& fat = *sectors_of_fat;
  const std::size_t per = ss / 4;
  // Must come before the first use of entry, which reads four bytes anywhere in a FAT sector
  // without a check of its own.
  for (std::uint32_t s : fat)
    if (!whole(s)) return "setor da FAT fora do arquivo";
  // Every entry: a sector of the file or a mark.
  auto entry = [&](std::uint64_t i) {
    // With 128 entries per sector, entry 300 is number 44 of the third FAT sector, 176 bytes into
    // it.
    return U32At(b, (static_cast<std::size_t>(fat[i / per]) + 1) * ss + 4 * (i % per));
  };
  const std::uint64_t entries = static_cast<std::uint64_t>(nfat) * per;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint32_t v = entry(i);
    // Values above kMaxRegSect are marks, not sector numbers, and are let through.
    if (v <= kMaxRegSect && v >= sectors) return "FAT aponta para fora do arquivo";
  }
  // The directory chain ends, inside the file, without coming back on itself.
  // Each of its entries names itself in at most 64 bytes of UTF-16: the
  // library converts as many bytes as the entry's length field says, so a
  // longer one would read past the entry.
  constexpr std::size_t kDirEntry = 128, kNameField = 64, kNameLength = 0x40;
  std::uint32_t s = dir;
  for (std::uint64_t steps = 0; s != kEndOfChain; ++steps) {
    // The sector must also have a FAT entry, as entry(s) below looks up the next one.
    if (!inside(s) || s >= entries) return "cadeia do diretório fora do arquivo";
    // A chain that repeats no sector cannot take more steps than the file has sectors.
    if (steps >= sectors) return "cadeia do diretório em laço";
    const std::size_t at = (static_cast<std::size_t>(s) + 1) * ss;
    for (std::size_t e = at; e + kDirEntry <= at + ss && e + kDirEntry <= b.size(); e += kDirEntry) {
      const std::uint16_t length = U16At(b, e + kNameLength);
      // The length counts bytes of UTF-16 and is therefore even: Root Entry with its closing null
      // is 11 * 2 = 22.
      if (length > kNameField || length % 2 != 0) return "nome de entrada do diretório inválido";
    }
    s = entry(s);
  }
  return {};
}

// The parts are read in the order they depend on each other, through one Zip, so
// max_unpacked_bytes covers them together.
Sheet ReadXlsxBytes(std::string_view bytes, const ReadLimits& limits) {
  if (bytes.size() > limits.max_file_bytes) Fail("A planilha é grande demais.");
  Zip zip(bytes, limits);
  Relationships rels = ReadRelationships(zip);
  std::string sheet_name = FirstSheetPart(zip, rels);
  auto strings = ReadSharedStrings(zip, rels.shared_strings, limits);
  auto styles = ReadStyles(zip, rels.styles);
  auto part = zip.Part(sheet_name);
  if (!part) Fail("A planilha não tem folhas.");
  Sheet sheet;
  Filler filler(sheet, limits);
  ReadSheetPart(*part, strings, styles, filler);
  return sheet;
}

// The library opens a path, so the bytes go through a temporary file.
Sheet ReadXlsBytes(std::string_view bytes, const ReadLimits& limits) {
  if (bytes.size() > limits.max_file_bytes) Fail("A planilha é grande demais.");
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  std::string pattern = (dir / "quinvo-xls-XXXXXX").string();
  // mkstemp creates the file under a name not yet in use and writes that name into pattern.
  int fd = mkstemp(pattern.data());
  if (fd < 0) Fail("A planilha não pôde ser lida.");
  std::filesystem::path temporary = pattern;
  bool written = true;
  for (std::size_t off = 0; off < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + off, bytes.size() - off);
    if (n <= 0) {
      written = false;
      break;
    }
    off += static_cast<std::size_t>(n);
  }
  close(fd);
  // In place before the next Fail, so the file is deleted on a return and on an exception; an
  // error of the removal itself is ignored.
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code ec;
      std::filesystem::remove(p, ec);
    }
  } remove{temporary};
  if (!written) Fail("A planilha não pôde ser lida.");
  return ReadXlsFile(temporary, bytes, limits);
}

// The text of a delimited file: UTF-8 after a byte-order mark, Windows-1252
// otherwise; refused when too large or holding a null character.
static std::string DecodeDelimitedText(std::string_view bytes, const ReadLimits& limits) {
  // Asked here too, because the bytes may come straight from memory and not through ReadWholeFile.
  if (bytes.size() > limits.max_file_bytes) Fail("O arquivo é grande demais.");
  if (bytes.find('\0') != std::string_view::npos) Fail("O arquivo contém um caractere nulo.");
  constexpr std::string_view kBom("\xEF\xBB\xBF", 3);
  if (StartsWith(bytes, kBom)) {
    std::string text(bytes.substr(kBom.size()));
    // The mark promises UTF-8, so a bad sequence refuses the file.
    if (!codec::IsValidUtf8(text)) Fail("O arquivo não está em UTF-8 válido.");
    return text;
  }
  return codec::Decode(bytes, codec::CodePage::Win1252);
}

// Calls `each` with every line of `text` (CR LF, LF or CR ends a line; a last
// line without an end counts), refusing more lines than the limits allow.
template <typename Each>
static void ForEachLine(const std::string& text, const ReadLimits& limits, Each each) {
  std::size_t start = 0, count = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    // The view points into text and is valid during the call; a callback that keeps the line must
    // copy it, as ReadTextLines does.
    std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (count++ >= limits.max_rows) Fail("O arquivo tem linhas demais.");
    each(line);
    if (end == std::string::npos) break;
    start = end + 1;
    // CR LF is one line end. An a, two CR LF pairs and a b give three lines: a, an empty one and
    // b.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

// The lines of a text file, `quoted` fields as SplitLine reads them.
static Sheet ReadDelimitedText(std::string_view bytes, char delimiter, const ReadLimits& limits, bool quoted) {
  std::string text = DecodeDelimitedText(bytes, limits);
  Sheet sheet;
  std::size_t cells = 0;
  // Lines are cut before fields, so a quoted field ends with its line at the latest.
  ForEachLine(text, limits, [&](std::string_view line) {
    Sheet::Row row = SplitLine(line, delimiter, quoted);
    if (row.size() > limits.max_columns) Fail("O arquivo tem colunas demais.");
    // Empty fields count towards the limit here, unlike empty cells in Filler.
    cells += row.size();
    if (cells > limits.max_cells) Fail("O arquivo tem células demais.");
    sheet.AppendRow(std::move(row));
  });
  return sheet;
}

// Lines are returned unsplit, so the column and cell limits play no part.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file, const ReadLimits& limits) {
  std::string text = DecodeDelimitedText(ReadWholeFile(file, limits), limits);
  std::vector<std::string> lines;
  ForEachLine(text, limits, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

Sheet ReadDelimitedBytes(std::string_view bytes, char delimiter, const ReadLimits& limits) {
  return ReadDelimitedText(bytes, delimiter, limits, true);
}

Sheet ReadDelimited(const std::filesystem::path& file, char delimiter, const ReadLimits& limits) {
  return ReadDelimitedBytes(ReadWholeFile(file, limits), delimiter, limits);
}

// Quotes are ordinary characters here: with a semicolon as delimiter, "a;b" gives two fields, each
// keeping its quote.
Sheet ReadDelimitedUnquoted(const std::filesystem::path& file, char delimiter, const ReadLimits& limits) {
  return ReadDelimitedText(ReadWholeFile(file, limits), delimiter, limits, false);
}

Sheet ReadSpreadsheet(const std::filesystem::path& file, const ReadLimits& limits) {
  std::string bytes = ReadWholeFile(file, limits);
  // The content is asked before the extension, so a workbook renamed to .csv is still read as a
  // workbook.
  if (StartsWith(bytes, kZipMagic)) return ReadXlsxBytes(bytes, limits);
  if (StartsWith(bytes, kCompoundMagic)) return ReadXlsFile(file, bytes, limits);
  std::string ext = text::LowerAscii(file.extension().string());
  // Delimited text has no signature, so here the extension decides and the semicolon parts the
  // fields.
  if (ext == ".csv" || ext == ".txt") return ReadDelimitedBytes(bytes, ';', limits);
  Fail("O arquivo " + file.filename().string() + " não é uma planilha .xlsx, .xls ou .csv.");
}

}  // namespace quinvo::office
