#pragma once
// The edit mask of masked boxes, read the way the Parts write it:
// "!99/99/0000;1;_" = mask ; save literals (1) or not (0) ; blank character.
//   0 digit required      9 digit optional      # digit, + or - optional
//   L letter required     l letter optional     A letter/digit required
//   a letter/digit opt.   C any char required   c any char optional
//   >  upper case from here    <  lower case from here    <> no case change
//   \  next character is a literal    !  optional blanks lead (affects Text)
// Everything else is a literal kept in the edit text.
#include <string>
#include <string_view>
#include <vector>

namespace quinvo::ui {

class EditMask {
 public:
  EditMask() = default;
  explicit EditMask(std::string_view mask);

  bool IsMasked() const { return !slots_.empty(); }
  const std::string& Source() const { return source_; }
  int Length() const { return static_cast<int>(slots_.size()); }
  bool SaveLiterals() const { return save_literals_; }
  char32_t BlankChar() const { return blank_; }

  bool IsLiteral(int pos) const;
  // The character stored at pos when c is typed there (case applied), or 0
  // when c is not accepted.
  char32_t Accept(int pos, char32_t c) const;

  // What an untouched box shows: literals with the blank character elsewhere.
  std::u32string BlankText() const;
  // The edit text for a value assigned to Text (literals included in the
  // value when literals are saved).
  std::u32string FromText(std::u32string_view text) const;
  // Text from the edit text: blanks become spaces, literals dropped unless
  // saved (and then the surrounding blanks trimmed).
  std::u32string ToText(std::u32string_view edit_text) const;
  // No character typed at all.
  bool IsEmpty(std::u32string_view edit_text) const;
  // Every required position filled.
  bool IsComplete(std::u32string_view edit_text) const;

  // Typing over the edit text (the box is always in overwrite mode).
  struct Edit {
    std::u32string text;
    int cursor = 0;
    bool accepted = false;
  };
  Edit Type(std::u32string_view edit_text, int cursor, char32_t c) const;
  Edit Backspace(std::u32string_view edit_text, int cursor) const;
  Edit Delete(std::u32string_view edit_text, int cursor) const;
  // Blanks the editable positions of [from, to).
  std::u32string Clear(std::u32string_view edit_text, int from, int to) const;

  // UTF-8 conveniences.
  std::string BlankTextUtf8() const;
  std::string FromTextUtf8(std::string_view text) const;
  std::string ToTextUtf8(std::string_view edit_text) const;

 private:
  enum class Kind { Literal, Digit, DigitOpt, DigitSign, Letter, LetterOpt, AlNum, AlNumOpt, Any, AnyOpt };
  enum class Case { None, Upper, Lower };
  struct Slot {
    Kind kind;
    Case casing;
    char32_t literal;
  };
  bool Required(int pos) const;
  int NextEditable(int from) const;
  int PrevEditable(int before) const;

  std::string source_;
  std::vector<Slot> slots_;
  bool save_literals_ = true;
  bool reverse_ = false;
  char32_t blank_ = U'_';
};

}  // namespace quinvo::ui
