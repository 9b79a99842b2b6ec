/*
 * Drives a QLineEdit as a masked box: the mask engine works out each new text and the box shows
 * the result. With a mask set, characters reach HandleChar and editing keys HandleKey, and both
 * hand the engine's text and cursor to Put, which writes them and raises Change if the text
 * differs. Without a mask, edits are left to Qt and come back through textEdited. The line edit
 * holds the only copy of the text, so each step reads it again through Current.
 */
#include "platform/ui/maskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/ui/application.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

namespace {

// A click that lands past what was typed puts the cursor on the first free
// position, so typing starts there and not at the click point.
class ClickToFirstFree : public QObject {
 public:
  // The line edit is the parent, so Qt deletes the filter along with the box it watches.
  explicit ClickToFirstFree(TMaskEdit* box) : QObject(box->LineEdit()), box_(box) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    const EditMask& mask = box_->Mask();
    QLineEdit* l = box_->LineEdit();
    if (!mask.IsMasked() || l->hasSelectedText() || l->isReadOnly()) return false;
    const std::u32string text = Utf8ToU32(S(l->text()));
    int free = 0;
    // With "12/__/____" in the box the scan passes 1, 2 and the literal slash and stops at 3: a
    // click at 7 moves back to 3, a click at 1 stays.
    while (free < mask.Length() && free < static_cast<int>(text.size()) &&
           (mask.IsLiteral(free) || text[static_cast<size_t>(free)] != mask.BlankChar()))
      ++free;
    if (l->cursorPosition() > free) l->setCursorPosition(free);
    return false;
  }

 private:
  TMaskEdit* box_;
};

}  // namespace

TMaskEdit::TMaskEdit(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QLineEdit()) {
  // textEdited is silent for setText, so texts written by code do not come through here; Put calls
  // Change for those itself.
  QObject::connect(LineEdit(), &QLineEdit::textEdited, widget_.data(), [this](const QString&) { UserChanged(); });
  // Qt's own menu would paste or cut straight into the line edit, past the mask.
  LineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  LineEdit()->installEventFilter(new ClickToFirstFree(this));
  ApplyColor();
  ApplyFont();
}

QLineEdit* TMaskEdit::LineEdit() const { return static_cast<QLineEdit*>(widget_.data()); }

std::u32string TMaskEdit::Current() const { return Utf8ToU32(S(LineEdit()->text())); }

void TMaskEdit::SetEditMask(std::string_view mask) {
  // Read before mask_ is replaced, because Text interprets the box by the current mask.
  std::string value = Text();
  mask_ = EditMask(mask);
  if (mask_.IsMasked()) {
    // The limit goes first, since setText cuts its text to the limit in force.
    LineEdit()->setMaxLength(mask_.Length());
    in_code_ = true;
    LineEdit()->setText(Q(U32ToUtf8(mask_.FromText(Utf8ToU32(value)))));
    LineEdit()->setCursorPosition(0);
    in_code_ = false;
  } else {
    LineEdit()->setMaxLength(max_length_ > 0 ? max_length_ : 32767);
  }
}

std::string TMaskEdit::EditText() const { return S(LineEdit()->text()); }

void TMaskEdit::Put(const std::u32string& edit_text, int cursor, bool by_user) {
  QString q = Q(U32ToUtf8(edit_text));
  bool changed = LineEdit()->text() != q;
  in_code_ = true;
  if (changed) LineEdit()->setText(q);
  // Must follow setText, which leaves the cursor at the end. It runs for an unchanged text too, so
  // a key can move the cursor alone.
  LineEdit()->setCursorPosition(cursor);
  in_code_ = false;
  if (!changed) return;
  if (by_user) Dispatch([this] { Change(); });
  else Change();
}

void TMaskEdit::SetEditText(const std::string& text) {
  std::u32string t = Utf8ToU32(text);
  if (mask_.IsMasked()) {
    // Each position keeps what the mask accepts there.
    std::u32string out = mask_.BlankText();
    for (int i = 0; i < mask_.Length() && i < static_cast<int>(t.size()); ++i) {
      if (mask_.IsLiteral(i)) continue;
      // Accept gives 0 for a refused character and the blank stays: with a digits-only date mask,
      // "1x/05" becomes "1_/05/____".
      if (char32_t v = mask_.Accept(i, t[static_cast<size_t>(i)])) out[static_cast<size_t>(i)] = v;
    }
    t = out;
  }
  Put(t, 0, false);
}

std::string TMaskEdit::Text() const {
  if (!mask_.IsMasked()) return EditText();
  return U32ToUtf8(mask_.ToText(Current()));
}

void TMaskEdit::SetText(const std::string& text) {
  if (!mask_.IsMasked()) {
    Put(Utf8ToU32(text), static_cast<int>(Utf8ToU32(text).size()), false);
    return;
  }
  Put(mask_.FromText(Utf8ToU32(text)), 0, false);
}

void TMaskEdit::Clear() { SetText(""); }

bool TMaskEdit::IsEmpty() const {
  if (!mask_.IsMasked()) return LineEdit()->text().isEmpty();
  return mask_.IsEmpty(Current());
}

bool TMaskEdit::IsComplete() const {
  if (!mask_.IsMasked()) return true;
  return mask_.IsComplete(Current());
}

// Under a mask the number is only stored, as the box's limit is the mask's length; it applies once
// SetEditMask removes the mask.
void TMaskEdit::SetMaxLength(int n) {
  max_length_ = n;
  if (!mask_.IsMasked()) LineEdit()->setMaxLength(n > 0 ? n : 32767);
}

bool TMaskEdit::ReadOnly() const { return LineEdit()->isReadOnly(); }
void TMaskEdit::SetReadOnly(bool v) { LineEdit()->setReadOnly(v); }
int TMaskEdit::SelStart() const { return LineEdit()->cursorPosition(); }
void TMaskEdit::SetSelStart(int pos) { LineEdit()->setCursorPosition(pos); }
void TMaskEdit::SelectAll() { LineEdit()->selectAll(); }

bool TMaskEdit::HandleChar(QKeyEvent* event, wchar_t ch) {
  if (!mask_.IsMasked()) {
    if (ch >= 32 && char_case_ != ecNormal && ch <= 0xFFFF) {
      QChar q(static_cast<char16_t>(ch));
      wchar_t c = static_cast<wchar_t>((char_case_ == ecUpperCase ? q.toUpper() : q.toLower()).unicode());
      // Only a character whose case differs is replaced and consumed; one already in the right
      // case goes on as typed.
      if (c != ch) {
        SendChar(event, c);
        return true;
      }
    }
    return false;
  }
  if (ReadOnly()) return ch >= 32 || ch == 8;
  QLineEdit* l = LineEdit();
  std::u32string text = Current();
  int cursor = l->cursorPosition();
  if (l->hasSelectedText()) {
    int from = l->selectionStart();
    // The end is exclusive: two characters selected from 3 give the range 3 to 5.
    int to = from + static_cast<int>(l->selectedText().size());
    text = mask_.Clear(text, from, to);
    cursor = from;
    // Over a selection, Backspace only clears it; going on to the engine's Backspace would remove
    // one more character.
    if (ch == 8) {
      Put(text, cursor, true);
      return true;
    }
  } else if (ch == 8) {
    EditMask::Edit e = mask_.Backspace(text, cursor);
    Put(e.text, e.cursor, true);
    return true;
  }
  if (ch < 32) return false;
  // The text here may already lack the selection. If the mask then refuses the character, the
  // cleared text is still written, and the key is consumed so that Qt does not insert it.
  EditMask::Edit e = mask_.Type(text, cursor, static_cast<char32_t>(ch));
  if (e.accepted) Put(e.text, e.cursor, true);
  else if (text != Current()) Put(text, cursor, true);
  return true;
}

bool TMaskEdit::HandleKey(QKeyEvent* event, WORD key) {
  if (!mask_.IsMasked()) return false;
  if (event->matches(QKeySequence::Paste)) {
    QString clip = QApplication::clipboard()->text();
    // Pasting types the characters one by one, reading text and cursor afresh because Put has just
    // moved them. A refused character is dropped and the rest go on.
    for (char32_t c : Utf8ToU32(S(clip))) {
      EditMask::Edit e = mask_.Type(Current(), LineEdit()->cursorPosition(), c);
      if (e.accepted) Put(e.text, e.cursor, true);
    }
    return true;
  }
  // Swallowed, because Qt's own cut and undo would change the text without the mask.
  if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo)) return true;
  if (key == VK_DELETE && !ReadOnly()) {
    QLineEdit* l = LineEdit();
    if (l->hasSelectedText()) {
      int from = l->selectionStart();
      Put(mask_.Clear(Current(), from, from + static_cast<int>(l->selectedText().size())), from, true);
    } else {
      EditMask::Edit e = mask_.Delete(Current(), l->cursorPosition());
      Put(e.text, e.cursor, true);
    }
    return true;
  }
  return false;
}

}  // namespace quinvo::ui
