/*
 * Turns values into delimited text fields and gathers the finished lines into a Windows-1252 file.
 * The fill methods each return the delimiter followed by the formatted value, so a caller builds a
 * line by joining them and hands it to Add, which closes and stores it in Conteudo. WriteBuffer
 * appends the stored lines to the named file, either when called or from Add once the buffer limit
 * is reached. Amounts take one of two rounding paths, by mask or by a count of decimals, and the
 * two can differ in the last digit.
 */
#include "sped/txt/txt_class.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::sped {

namespace {

// Control characters such as tab and CR count as blanks too. The unsigned parameter matters: bytes
// of accented UTF-8 letters are above 127 and must not compare as negative.
bool IsTrimmed(unsigned char c) { return c <= ' '; }

std::string Digits(int64_t v) { return std::to_string(v); }

// Fills to the given width, which need not be two, and leaves a longer number whole.
std::string Pad2(int v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Value x 10^scale rounded half away from zero, through the exact amount of
// four decimals a masked amount is kept in.
Decimal Rounded(double value, int scale) {
  // Digits past the fourth decimal are settled here, before the mask's own rounding: 2.34496
  // becomes 2.3450 and then 2.35 at two decimals. A mask with more than four decimals therefore
  // gets zeros after the fourth.
  double four = std::nearbyint(value * 10000.0);  // ties to even
  Decimal d{static_cast<int64_t>(four), 4};
  return d.Rescaled(scale < 0 ? 0 : scale);
}

// Value x 10^scale rounded half away from zero from the number's 15
// significant digits (its regional text), for a field with its own count of
// decimals: a quantity of 5 or 6 decimals keeps them all.
Decimal RoundedTo(double value, int scale) {
  // Infinity and NaN print without digits, so the parsing below could not read them; they become
  // zero.
  if (!std::isfinite(value)) return Decimal{0, scale < 0 ? 0 : scale};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.14e", value);  // [-]d.dddddddddddddde[+-]xx
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  int64_t digits = 0;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The digits are read as one integer, so the scale must undo the 14 decimals and the exponent.
  // 1234.5 prints as 1.23450000000000e+03, giving 123450000000000 with scale 11.
  const Decimal d{negative ? -digits : digits, 14 - exponent};
  return d.Rescaled(scale < 0 ? 0 : scale);
}

}  // namespace

std::string TrimText(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && IsTrimmed(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Only %s is a placeholder; another % is copied as it stands. Inserted text is not scanned again,
// so a value containing "%s" does no harm to the ones after it. A placeholder without an argument
// vanishes, and spare arguments are ignored.
std::string FormatMsg(std::string_view msg, std::initializer_list<std::string> args) {
  std::string out;
  auto it = args.begin();
  for (size_t i = 0; i < msg.size(); ++i) {
    if (msg[i] == '%' && i + 1 < msg.size() && msg[i + 1] == 's') {
      if (it != args.end()) out += *it++;
      ++i;
    } else {
      out += msg[i];
    }
  }
  return out;
}

// Reads the mask as counts, not as a picture: zeros before the dot set the least integer digits, a
// comma anywhere there turns on grouping, and after the dot "0" is a required decimal and "#" an
// optional one. The output uses the Brazilian signs, so 1234567.891 under "#,##0.00" gives
// 1.234.567,89.
std::string FormatByMask(double value, std::string_view mask) {
  size_t dot = mask.find('.');
  std::string_view ip = mask.substr(0, dot);
  std::string_view fp = dot == std::string_view::npos ? std::string_view{} : mask.substr(dot + 1);
  int min_int = 0, min_dec = 0, max_dec = 0;
  bool group = false;
  for (char c : ip) {
    if (c == '0') ++min_int;
    if (c == ',') group = true;
  }
  for (char c : fp) {
    // A required decimal makes the optional ones before it required as well, since min_dec takes
    // the position of the last "0".
    if (c == '0') min_dec = ++max_dec;
    else if (c == '#') ++max_dec;
  }
  const Decimal d = Rounded(value, max_dec);
  // Negating in unsigned arithmetic is defined even for the smallest int64_t, which has no
  // positive counterpart.
  const uint64_t units = d.units < 0 ? 0 - static_cast<uint64_t>(d.units) : static_cast<uint64_t>(d.units);
  uint64_t scale = 1;
  for (int i = 0; i < max_dec; ++i) scale *= 10;
  // The integer part without leading zeros (none for 0), padded to the
  // mask's zeros; the decimals without the trailing zeros the mask leaves
  // out.
  std::string ints = units / scale ? std::to_string(units / scale) : std::string();
  // With no "0" before the dot nothing is filled in, so 0.25 under "#.00" prints as ",25".
  if (static_cast<int>(ints.size()) < min_int) ints.insert(0, static_cast<size_t>(min_int) - ints.size(), '0');
  char decs[24];
  int ndec = 0;
  for (uint64_t f = units % scale, div = scale / 10; ndec < max_dec; ++ndec, div /= 10)
    decs[ndec] = static_cast<char>('0' + (f / div) % 10);
  while (ndec > min_dec && decs[ndec - 1] == '0') --ndec;
  std::string out;
  out.reserve(ints.size() + ints.size() / 3 + static_cast<size_t>(ndec) + 2);
  // The sign comes from the rounded amount, so -0.001 at two decimals prints 0,00 without a minus.
  if (d.units < 0) out += '-';
  if (group && ints.size() > 3) {
    // The first group takes what is left over from threes: one digit of 1234567, but a full three
    // of 123456, so that no dot comes first.
    const size_t lead = ints.size() % 3 ? ints.size() % 3 : 3;
    out.append(ints, 0, lead);
    for (size_t i = lead; i < ints.size(); i += 3) {
      out += '.';
      out.append(ints, i, 3);
    }
  } else {
    out += ints;
  }
  if (ndec > 0) {
    out += ',';
    out.append(decs, static_cast<size_t>(ndec));
  }
  return out;
}

std::string TFiscTXTClass::LFill(std::string_view Value, int Size, bool Nulo, char Caracter) const {
  if (Nulo && Value.empty()) return Delimitador;
  std::string s(Value);
  // An empty delimiter is found at position 0 of any text and erasing it changes nothing, so
  // without the second test the loop would not end.
  if (ReplaceDelimitador && !Delimitador.empty()) {
    size_t p;
    while ((p = s.find(Delimitador)) != std::string::npos) s.erase(p, Delimitador.size());
  }
  // Trimming comes after the removal, which can bare a blank at the end ("A |" leaves "A "), and
  // before the width, so outer blanks don't use up its characters.
  if (TrimString) s = TrimText(s);
  // A width counts characters: an accented description is cut between them.
  if (Size > 0) s = text::FitLeft(s, static_cast<size_t>(Size), Caracter);
  return Delimitador + s;
}

std::string TFiscTXTClass::LFill(int64_t Value, int Size, bool Nulo, char Caracter) const {
  if (Nulo && Value == 0) return Delimitador;
  // Nulo is passed as false because zero was dealt with above and the digits are never empty.
  return LFill(std::string_view(Digits(Value)), Size, false, Caracter);
}

std::string TFiscTXTClass::LFill(double Value, int Size, int Decimal, bool Nulo, char Caracter,
                                 std::string_view Mascara) const {
  std::string_view mask = Mascara.empty() ? std::string_view(CurMascara) : Mascara;
  // Compares the value before rounding: under a two-decimal mask 0.004 still prints as 0,00 even
  // with Nulo set.
  if (Nulo && Value == 0) return Delimitador;
  // A real mask decides the whole layout; Size, Decimal and Caracter have no effect on this route.
  // "#" is kept apart as the mark for digits without a comma.
  if (!mask.empty() && mask != "#") return Delimitador + FormatByMask(Value, mask);
  std::string digits = convert::FormatDecimal(RoundedTo(Value, Decimal));
  if (size_t c = digits.find(','); c != std::string::npos) digits.erase(c, 1);
  // Emptiness is judged again on the rounded digits, so 0.004 at two decimals ends up empty. Going
  // through an integer also drops leading zeros and the width: 0.25 gives "25", not "025".
  if (Nulo) return LFill(static_cast<int64_t>(std::stoll(digits)), 0, true, Caracter);
  return LFill(std::string_view(digits), Size, false, Caracter);
}

std::string TFiscTXTClass::LFill(const Date& Value, std::string_view Mask, bool Nulo) const {
  bool zero = !Value.Valid();
  if (Nulo && zero) return Delimitador;
  // An invalid date that may not be empty is written as day zero of the serial calendar,
  // 30/12/1899.
  Date d = zero ? Date::FromSerial(0) : Value;
  std::string out = Delimitador;
  // Takes the mask one run of equal letters at a time, the run's length being the width. "mmyyyy"
  // is a run of two and one of four, giving 032024 for March 2024. Letters are case-sensitive, and
  // characters other than d, m and y are copied.
  for (size_t i = 0; i < Mask.size();) {
    char c = Mask[i];
    size_t n = 1;
    while (i + n < Mask.size() && Mask[i + n] == c) ++n;
    if (c == 'd') out += Pad2(d.day, n);
    else if (c == 'm') out += Pad2(d.month, n);
    else if (c == 'y') out += n <= 2 ? Pad2(d.year % 100, 2) : Pad2(d.year, n);
    else out.append(n, c);
    i += n;
  }
  return out;
}

std::string TFiscTXTClass::RFill(std::string_view Value, int Size, char Caracter) const {
  std::string s = TrimString ? TrimText(Value) : std::string(Value);
  if (Size > 0) s = text::FitRight(s, static_cast<size_t>(Size), Caracter);
  // Done after the fitting, so it reaches the blanks inside the text as well as the filled ones;
  // "a b" becomes "a?b".
  if (Caracter == '?')
    for (char& c : s)
      if (c == ' ') c = '?';
  return Delimitador + s;
}

// Ignores CurMascara: the count of decimals alone decides, so a quantity can keep more decimals
// than the writer's amounts.
std::string TFiscTXTClass::DFill(double Value, int Decimal, bool Nulo) const {
  if (Nulo && Value == 0) return Delimitador;
  return Delimitador + convert::FormatDecimal(RoundedTo(Value, Decimal));
}

// Text is parsed as a number and Null is refused with an error, while an unassigned value counts
// as 0. Callers that want an empty field for those two must test for them first, as VDFill does.
double SpedVariantAsNumber(const TSpedVariant& Value) {
  if (auto* d = std::get_if<double>(&Value)) return *d;
  if (auto* i = std::get_if<int64_t>(&Value)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&Value)) return convert::ParseFloat(*s, "Value");
  if (std::holds_alternative<TSpedNull>(Value)) throw ConversionError("Null não é um número válido para Value");
  return 0;
}

std::string TFiscTXTClass::VDFill(const TSpedVariant& Value, int Decimal) const {
  if (std::holds_alternative<std::monostate>(Value) || std::holds_alternative<TSpedNull>(Value)) return Delimitador;
  return DFill(SpedVariantAsNumber(Value), Decimal, false);
}

// Stricter than VDFill: text is refused here even when it reads as a number.
std::string TFiscTXTClass::VLFill(const TSpedVariant& Value, int Size, int Decimal, char Caracter,
                                  std::string_view Mascara) const {
  if (std::holds_alternative<std::monostate>(Value) || std::holds_alternative<TSpedNull>(Value)) return Delimitador;
  double v = 0;
  if (auto* d = std::get_if<double>(&Value)) v = *d;
  else if (auto* i = std::get_if<int64_t>(&Value)) v = static_cast<double>(*i);
  else throw EFiscTXTClassErro("Parâmetro \"Value\" não possui um valor numérico.");
  return LFill(v, Size, Decimal, false, Caracter, Mascara);
}

int TFiscTXTClass::Add(std::string AString, bool AddDelimiter) {
  if (TrimString && !AString.empty() &&
      (IsTrimmed(static_cast<unsigned char>(AString.front())) || IsTrimmed(static_cast<unsigned char>(AString.back()))))
    AString = TrimText(AString);
  // Without TrimString a line of blanks is not empty and is stored.
  if (AString.empty()) return -1;
  if (AddDelimiter) AString += Delimitador;
  Conteudo.push_back(std::move(AString));
  // Taken before the possible write, which empties Conteudo; after such a write the returned index
  // no longer points at a line.
  int index = static_cast<int>(Conteudo.size()) - 1;
  if (linhas_buffer_ > 0 && static_cast<int>(Conteudo.size()) >= linhas_buffer_) WriteBuffer();
  return index;
}

void TFiscTXTClass::WriteBuffer() {
  if (nome_arquivo_.empty()) throw EFiscTXTClassErro("\"NomeArquivo\" não especificado");
  std::string bytes, encoded;
  size_t total = 0;
  for (const auto& line : Conteudo) total += line.size() + 2;
  bytes.reserve(total);
  for (const auto& line : Conteudo) {
    // Encode is called only for a line that TryEncode turns down, so such a line is still written.
    if (!codec::TryEncode(line, codec::CodePage::Win1252, encoded)) encoded = codec::Encode(line, codec::CodePage::Win1252);
    bytes += encoded;
    bytes += "\r\n";
  }
  // Append mode lets successive buffers build up one file, and binary mode keeps the CR LF added
  // above from being translated.
  std::FILE* f = std::fopen(nome_arquivo_.c_str(), "ab");
  if (!f) throw Exception("Não foi possível abrir o arquivo \"" + nome_arquivo_ + "\": " + std::strerror(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered bytes may fail to reach the disk only at this point.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) throw Exception("Não foi possível gravar o arquivo \"" + nome_arquivo_ + "\"");
  // Reached only after a successful write, so a failure leaves the lines in memory. With a limit
  // of 0 they stay in any case, and another call appends them again.
  if (linhas_buffer_ > 0) Conteudo.clear();
}

void TFiscTXTClass::LoadFromFile() {
  if (nome_arquivo_.empty()) throw EFiscTXTClassErro("\"Nome do Arquivo\" não especificado");
  std::ifstream in(nome_arquivo_, std::ios::binary);
  if (!in) throw Exception("Não foi possível abrir o arquivo \"" + nome_arquivo_ + "\"");
  // Cleared only once the file is open, so a failed open leaves the current lines alone.
  Conteudo.clear();
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Lines go straight into Conteudo and not through Add, so blank lines are kept, no delimiter
    // is added and no write is set off.
    Conteudo.push_back(codec::Decode(line, codec::CodePage::Win1252));
  }
}

void TFiscTXTClass::Reset() {
  Conteudo.clear();
  if (!nome_arquivo_.empty()) {
    std::error_code ec;
    // The error code form does not throw, so a file that is missing or cannot be deleted passes
    // without notice.
    std::filesystem::remove(nome_arquivo_, ec);
  }
}

// A failed check only reports; it does not throw or stop the caller, and without a receiver the
// message is dropped.
void TFiscTXTClass::Check(bool Condicao, const std::string& Msg) const {
  if (!Condicao && OnError) OnError(Msg);
}

}  // namespace quinvo::sped
