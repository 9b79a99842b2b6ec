/*
 * Parses a mask into one slot per visible position and uses the slots to convert, check and edit
 * the text of a masked box. FromText turns a stored value into edit text with one character per
 * slot, Type, Backspace, Delete and Clear return changed copies of it, and ToText turns it back
 * into a value. The object does not change after construction; text and caret belong to the
 * caller. Work is done in UTF-32, so one index means one code point and one slot.
 */
#include "platform/ui/edit_mask.h"

#include <QChar>

#include "platform/ui/types.h"

namespace quinvo::ui {

namespace {
// ASCII digits only; digits of other scripts are refused.
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// QChar holds a single UTF-16 unit, so characters above 0xFFFF are not treated as letters here,
// and the case helpers return them unchanged.
bool IsLetter(char32_t c) { return c <= 0xFFFF ? QChar(static_cast<char16_t>(c)).isLetter() : false; }
char32_t ToUpper(char32_t c) { return c <= 0xFFFF ? QChar(static_cast<char16_t>(c)).toUpper().unicode() : c; }
char32_t ToLower(char32_t c) { return c <= 0xFFFF ? QChar(static_cast<char16_t>(c)).toLower().unicode() : c; }
}  // namespace

// An empty mask leaves no slots, which is what makes IsMasked() false.
EditMask::EditMask(std::string_view mask) : source_(mask) {
  std::u32string m = Utf8ToU32(mask);
  if (m.empty()) return;
  // The trailing fields ";save;blank" (the last two ';' not escaped).
  auto split_last = [&](std::u32string& s, std::u32string& field) -> bool {
    for (size_t i = s.size(); i-- > 0;) {
      if (s[i] == U';') {
        // An odd run of backslashes means the ';' itself is escaped and belongs to the mask. In
        // "\\;" with two backslashes they escape each other, so the ';' still separates.
        size_t bs = 0;
        for (size_t j = i; j-- > 0 && s[j] == U'\\';) ++bs;
        if (bs % 2) continue;
        field = s.substr(i + 1);
        s.resize(i);
        return true;
      }
    }
    return false;
  };
  std::u32string f1, f2;
  // Fields come off from the right: "!99/99/0000;1;_" first yields "_", then "1". With a single
  // ';' the field is the save flag, so "00/00;0" drops literals and keeps the default blank. Only
  // exactly "0" turns saving off.
  if (split_last(m, f2)) {
    if (split_last(m, f1)) {
      save_literals_ = !(f1 == U"0");
      if (!f2.empty()) blank_ = f2[0];
    } else {
      save_literals_ = !(f2 == U"0");
    }
  }
  // The case mode sticks to each following input slot until another marker changes it: ">LL<l"
  // gives two upper-case slots and one lower-case. Markers and '!' take no slot, so mask indices
  // and slot indices differ.
  Case casing = Case::None;
  for (size_t i = 0; i < m.size(); ++i) {
    char32_t c = m[i];
    switch (c) {
      case U'!': reverse_ = true; continue;
      case U'>':
        if (i + 1 < m.size() && m[i + 1] == U'<') { casing = Case::None; ++i; }
        else casing = Case::Upper;
        continue;
      case U'<':
        if (i + 1 < m.size() && m[i + 1] == U'>') { casing = Case::None; ++i; }
        else casing = Case::Lower;
        continue;
      case U'\\':
        // The escaped character is consumed together with its backslash. A backslash at the very
        // end adds no slot.
        if (i + 1 < m.size()) slots_.push_back({Kind::Literal, Case::None, m[++i]});
        continue;
      case U'0': slots_.push_back({Kind::Digit, casing, 0}); continue;
      case U'9': slots_.push_back({Kind::DigitOpt, casing, 0}); continue;
      case U'#': slots_.push_back({Kind::DigitSign, casing, 0}); continue;
      case U'L': slots_.push_back({Kind::Letter, casing, 0}); continue;
      case U'l': slots_.push_back({Kind::LetterOpt, casing, 0}); continue;
      case U'A': slots_.push_back({Kind::AlNum, casing, 0}); continue;
      case U'a': slots_.push_back({Kind::AlNumOpt, casing, 0}); continue;
      case U'C': slots_.push_back({Kind::Any, casing, 0}); continue;
      case U'c': slots_.push_back({Kind::AnyOpt, casing, 0}); continue;
      // An underscore in the mask proper stands for a literal space, whatever the blank character
      // is.
      case U'_': slots_.push_back({Kind::Literal, Case::None, U' '}); continue;
      default: slots_.push_back({Kind::Literal, Case::None, c}); continue;
    }
  }
}

// Out-of-range positions answer false, which Type relies on when the caret stands after the last
// slot.
bool EditMask::IsLiteral(int pos) const {
  return pos >= 0 && pos < Length() && slots_[static_cast<size_t>(pos)].kind == Kind::Literal;
}

// Does no range check; pos must already lie within the slots.
bool EditMask::Required(int pos) const {
  switch (slots_[static_cast<size_t>(pos)].kind) {
    case Kind::Digit: case Kind::Letter: case Kind::AlNum: case Kind::Any: return true;
    default: return false;
  }
}

char32_t EditMask::Accept(int pos, char32_t c) const {
  // Zero is the refusal value, so it can never be accepted as a character.
  if (pos < 0 || pos >= Length() || c == 0) return 0;
  const Slot& s = slots_[static_cast<size_t>(pos)];
  bool ok = false;
  switch (s.kind) {
    case Kind::Literal: return 0;
    case Kind::Digit: case Kind::DigitOpt: ok = IsDigit(c); break;
    case Kind::DigitSign: ok = IsDigit(c) || c == U'+' || c == U'-'; break;
    case Kind::Letter: case Kind::LetterOpt: ok = IsLetter(c); break;
    case Kind::AlNum: case Kind::AlNumOpt: ok = IsLetter(c) || IsDigit(c); break;
    // Refuses control characters but takes a space, which is then stored as a real space, not as
    // the blank.
    case Kind::Any: case Kind::AnyOpt: ok = c >= 32; break;
  }
  if (!ok) return 0;
  if (s.casing == Case::Upper) return ToUpper(c);
  if (s.casing == Case::Lower) return ToLower(c);
  return c;
}

std::u32string EditMask::BlankText() const {
  std::u32string out;
  for (const Slot& s : slots_) out.push_back(s.kind == Kind::Literal ? s.literal : blank_);
  return out;
}

std::u32string EditMask::FromText(std::u32string_view text) const {
  std::u32string out = BlankText();
  if (save_literals_) {
    // The value lines up with the mask position by position.
    for (int i = 0; i < Length() && i < static_cast<int>(text.size()); ++i) {
      if (IsLiteral(i)) continue;
      char32_t v = Accept(i, text[static_cast<size_t>(i)]);
      if (v) out[static_cast<size_t>(i)] = v;
    }
  } else {
    size_t k = 0;
    for (int i = 0; i < Length() && k < text.size(); ++i) {
      if (IsLiteral(i)) continue;
      // k advances even when the character is refused, leaving a blank in that slot so later ones
      // stay aligned. With "99/99;0", "1205" becomes "12/05".
      char32_t v = Accept(i, text[k++]);
      if (v) out[static_cast<size_t>(i)] = v;
    }
  }
  return out;
}

std::u32string EditMask::ToText(std::u32string_view edit_text) const {
  std::u32string out;
  for (int i = 0; i < Length(); ++i) {
    // Edit text shorter than the mask is read as if its tail were blank.
    char32_t c = i < static_cast<int>(edit_text.size()) ? edit_text[static_cast<size_t>(i)] : blank_;
    if (IsLiteral(i)) {
      if (save_literals_) out.push_back(slots_[static_cast<size_t>(i)].literal);
      continue;
    }
    out.push_back(c == blank_ ? U' ' : c);
  }
  // With saved literals the full length is kept, because FromText matches such a value by
  // position. Without them "12/__" gives "12  " and is trimmed to "12"; a '!' mask trims the
  // leading side instead. All blanks give an empty string.
  if (!save_literals_) {
    if (reverse_) {
      size_t p = out.find_first_not_of(U' ');
      out.erase(0, p == std::u32string::npos ? out.size() : p);
    } else {
      size_t p = out.find_last_not_of(U' ');
      out.resize(p == std::u32string::npos ? 0 : p + 1);
    }
  }
  return out;
}

bool EditMask::IsEmpty(std::u32string_view edit_text) const {
  for (int i = 0; i < Length(); ++i) {
    if (IsLiteral(i)) continue;
    if (i < static_cast<int>(edit_text.size())) {
      char32_t c = edit_text[static_cast<size_t>(i)];
      // Both the blank and a space count as untyped, since either can stand in an unfilled slot.
      if (c != blank_ && c != U' ') return false;
    }
  }
  return true;
}

bool EditMask::IsComplete(std::u32string_view edit_text) const {
  for (int i = 0; i < Length(); ++i) {
    // Optional slots may stay blank. Only presence is tested here, not whether the character suits
    // its slot.
    if (IsLiteral(i) || !Required(i)) continue;
    if (i >= static_cast<int>(edit_text.size())) return false;
    char32_t c = edit_text[static_cast<size_t>(i)];
    if (c == blank_ || c == U' ') return false;
  }
  return true;
}

// The search includes from itself, while PrevEditable starts just before its argument. Both return
// -1 when only literals remain.
int EditMask::NextEditable(int from) const {
  for (int i = std::max(from, 0); i < Length(); ++i)
    if (!IsLiteral(i)) return i;
  return -1;
}

int EditMask::PrevEditable(int before) const {
  for (int i = std::min(before, Length()) - 1; i >= 0; --i)
    if (!IsLiteral(i)) return i;
  return -1;
}

EditMask::Edit EditMask::Type(std::u32string_view edit_text, int cursor, char32_t c) const {
  Edit e{std::u32string(edit_text), cursor, false};
  // Text of another length is refitted to the mask first, so the indexing below stays within it.
  if (static_cast<int>(e.text.size()) != Length()) e.text = FromText(edit_text);
  // Typing the literal that stands at the caret steps over it.
  if (IsLiteral(cursor) && slots_[static_cast<size_t>(cursor)].literal == c) {
    e.cursor = cursor + 1;
    e.accepted = true;
    return e;
  }
  // A caret on a literal moves on to the next input slot. In "99/99", '5' typed at caret 2 lands
  // in slot 3, and the caret goes to 5, the end.
  int pos = NextEditable(cursor);
  if (pos < 0) return e;
  char32_t v = Accept(pos, c);
  if (!v) return e;
  e.text[static_cast<size_t>(pos)] = v;
  int next = NextEditable(pos + 1);
  e.cursor = next < 0 ? Length() : next;
  e.accepted = true;
  return e;
}

EditMask::Edit EditMask::Backspace(std::u32string_view edit_text, int cursor) const {
  Edit e{std::u32string(edit_text), cursor, false};
  if (static_cast<int>(e.text.size()) != Length()) e.text = FromText(edit_text);
  // Literals are jumped over: in "99/99", caret 3 clears slot 1 and moves there. Later characters
  // are not shifted, as each slot keeps its own position.
  int pos = PrevEditable(cursor);
  if (pos < 0) return e;
  e.text[static_cast<size_t>(pos)] = blank_;
  e.cursor = pos;
  e.accepted = true;
  return e;
}

EditMask::Edit EditMask::Delete(std::u32string_view edit_text, int cursor) const {
  Edit e{std::u32string(edit_text), cursor, false};
  if (static_cast<int>(e.text.size()) != Length()) e.text = FromText(edit_text);
  int pos = NextEditable(cursor);
  if (pos < 0) return e;
  // The caret stays where it was, so a repeated Delete clears the same slot again.
  e.text[static_cast<size_t>(pos)] = blank_;
  e.accepted = true;
  return e;
}

std::u32string EditMask::Clear(std::u32string_view edit_text, int from, int to) const {
  std::u32string out(edit_text);
  if (static_cast<int>(out.size()) != Length()) out = FromText(edit_text);
  // Both ends are clamped to the mask, and an empty or reversed range changes nothing.
  for (int i = std::max(from, 0); i < std::min(to, Length()); ++i)
    if (!IsLiteral(i)) out[static_cast<size_t>(i)] = blank_;
  return out;
}

std::string EditMask::BlankTextUtf8() const { return U32ToUtf8(BlankText()); }
std::string EditMask::FromTextUtf8(std::string_view text) const { return U32ToUtf8(FromText(Utf8ToU32(text))); }
std::string EditMask::ToTextUtf8(std::string_view edit_text) const { return U32ToUtf8(ToText(Utf8ToU32(edit_text))); }

}  // namespace quinvo::ui
