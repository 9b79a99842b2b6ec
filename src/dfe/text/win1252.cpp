/*
 * Converts fiscal text between UTF-8 and Windows-1252 and measures or cuts it by characters. The
 * conversions from UTF-8 all step through ProximoCodePoint, which accepts any byte sequence, so
 * malformed input is reinterpreted and never raises an error here.
 */
#include "dfe/text/win1252.h"

#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::dfe::texto {

// The Windows-1252 table and the UTF-8 coding are the platform codec's; these
// keep the fiscal layer's names and its lenient reading of stray bytes.

char32_t Win1252CodePoint(unsigned char b) { return codec::CharOf(codec::CodePage::Win1252, b); }

int Win1252Byte(char32_t cp) { return codec::ByteOf(codec::CodePage::Win1252, cp); }

// The caller must keep i below the size, since the fallback reads s[i] directly. Each call moves i
// forward by at least one byte, which is what ends the loops below that have no increment of their
// own.
char32_t ProximoCodePoint(std::string_view s, std::size_t& i) {
  char32_t cp = 0;
  std::size_t n = codec::Utf8SequenceAt(s, i, cp);
  if (n == 0) return Win1252CodePoint(static_cast<unsigned char>(s[i++]));
  i += n;
  return cp;
}

bool Utf8Valido(std::string_view s) { return codec::IsValidUtf8(s); }

void AcrescentarUtf8(std::string& out, char32_t cp) { codec::AppendUtf8(out, cp); }

std::size_t ContarCaracteres(std::string_view s) { return text::Utf8Length(s); }

std::string_view FirstChars(std::string_view s, std::size_t max) { return text::FirstChars(s, max); }

// The cut counts characters, so it does not split a multi-byte one, and the dots appear only when
// something was dropped.
std::string AnswerExcerpt(std::string_view answer) {
  std::string_view head = FirstChars(answer, 1000);
  return head.size() < answer.size() ? std::string(head) + "..." : std::string(head);
}

std::string Utf8ParaWin1252(std::string_view utf8, char substituto) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // ASCII is itself in both codings: a run of it goes as it is.
    std::size_t fim = i;
    while (fim < utf8.size() && static_cast<unsigned char>(utf8[fim]) < 0x80) ++fim;
    if (fim > i) {
      out.append(utf8.data() + i, fim - i);
      i = fim;
      continue;
    }
    int b = Win1252Byte(ProximoCodePoint(utf8, i));
    out += b < 0 ? substituto : static_cast<char>(b);
  }
  return out;
}

std::string Win1252ParaUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The loop variable is unsigned so that bytes from 0x80 up index the table as 128 to 255 and not
  // as negative values.
  for (unsigned char c : bytes) AcrescentarUtf8(out, Win1252CodePoint(c));
  return out;
}

std::string LimitarAoWin1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = ProximoCodePoint(utf8, i);
    // Stray bytes were already decoded to characters, so they are written out as proper UTF-8:
    // byte 93 becomes E2 80 9C.
    if (Win1252Byte(cp) < 0) cp = '?';
    AcrescentarUtf8(out, cp);
  }
  return out;
}

}  // namespace quinvo::dfe::texto
