/*
 * Wraps Qt widgets as VCL-style controls: labels, panels, bevels, group boxes, edits, memos,
 * buttons, radio groups and combo boxes. Each control creates its Qt widget in its constructor,
 * keeps the properties in its own fields and pushes them to the widget from its setters. User
 * actions come back through Qt signals, which the constructors connect to lambdas that go through
 * Dispatch to Click or Change. Typed characters pass HandleChar first, where letter case, digit
 * and length rules can swallow or replace them. Changes made by code must not look like the
 * user's, so setters use in_code_ or blocked signals, and call Change or Click themselves where
 * the control reports such changes.
 */
#include "platform/ui/stdctrls.h"

#include "platform/ui/char_case.h"
#include "platform/ui/dialogs.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/os/atomic_file.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

// OnChange is set aside while the list is emptied and refilled, so a listener such as
// TRadioGroup::Rebuild runs once on the finished list and not on each half-filled state.
void TNotifyStrings::Assign(const TStrings& other) {
  auto keep = OnChange;
  OnChange = nullptr;
  Clear();
  for (const auto& l : other) Add(l);
  OnChange = keep;
  Changed();
}

// A QChar holds one 16-bit unit, so a character above 0xFFFF, possible where wchar_t has 32 bits,
// comes back unchanged instead of being cut to its low half.
wchar_t UpperChar(wchar_t ch) {
  if (static_cast<unsigned long>(ch) > 0xFFFF) return ch;
  return static_cast<wchar_t>(QChar(static_cast<char16_t>(ch)).toUpper().unicode());
}

wchar_t LowerChar(wchar_t ch) {
  if (static_cast<unsigned long>(ch) > 0xFFFF) return ch;
  return static_cast<wchar_t>(QChar(static_cast<char16_t>(ch)).toLower().unicode());
}

namespace {

Qt::Alignment HAlign(TAlignment a) {
  switch (a) {
    case taCenter: return Qt::AlignHCenter;
    case taRightJustify: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

wchar_t ApplyCase(TEditCharCase c, wchar_t ch) {
  if (c == ecUpperCase) return UpperChar(ch);
  if (c == ecLowerCase) return LowerChar(ch);
  return ch;
}

// Converts the whole string at once, which can change its length: "ß" in upper case becomes "SS",
// while the single-character version has to give one character for one.
std::string ApplyCase(TEditCharCase c, const std::string& s) {
  if (c == ecNormal) return s;
  QString q = Q(s);
  return S(c == ecUpperCase ? q.toUpper() : q.toLower());
}

// Paints straight from the TPanel's properties at each paint, which is why the panel's setters
// need no more than a repaint. The constructor stores the pointer and reads nothing through it,
// because it runs before the panel itself is built.
class PanelWidget : public QFrame {
 public:
  explicit PanelWidget(TPanel* panel) : panel_(panel) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    if (panel_->BevelOuter() == bvRaised || panel_->BevelOuter() == bvLowered) {
      QColor light(255, 255, 255), dark(160, 160, 160);
      // A raised edge is light at the top and left and dark at the bottom and right; swapping the
      // two pens gives the lowered look with the same four lines.
      if (panel_->BevelOuter() == bvLowered) std::swap(light, dark);
      QRect r = rect().adjusted(0, 0, -1, -1);
      p.setPen(light);
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(dark);
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!panel_->Caption().empty()) {
      p.setFont(font());
      p.setPen(palette().color(QPalette::WindowText));
      QRect r = rect().adjusted(2, 0, -2, 0);
      p.drawText(r, static_cast<int>(HAlign(panel_->Alignment()) | Qt::AlignVCenter), Q(panel_->Caption()));
    }
  }

 private:
  TPanel* panel_;
};

class BevelWidget : public QWidget {
 public:
  explicit BevelWidget(TBevel* bevel) : bevel_(bevel) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // drawRect puts its right and bottom lines one pixel past the rectangle's size, so the
    // rectangle is made one smaller to stay inside: for a widget 100 wide it is 99 wide and the
    // right line falls on pixel 99, the last one.
    QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(160, 160, 160));
    switch (bevel_->Shape()) {
      case TBevelShape::bsTopLine: p.drawLine(r.topLeft(), r.topRight()); break;
      case TBevelShape::bsBottomLine: p.drawLine(r.bottomLeft(), r.bottomRight()); break;
      // A spacer takes up its place in the form but draws nothing.
      case TBevelShape::bsSpacer: break;
      default: p.drawRect(r); break;
    }
  }

 private:
  TBevel* bevel_;
};

}  // namespace

// ---------------------------------------------------------------- label

TLabel::TLabel(TComponent* owner, std::string_view name, TWinControl* parent)
    : TControl(owner, name, parent, new QLabel()) {
  // Set before Update, which reads it to decide whether the label shrinks or grows to its text.
  auto_size_ = true;
  Label()->setFocusPolicy(Qt::NoFocus);
  Update();
  ApplyFont();
}

QLabel* TLabel::Label() const { return static_cast<QLabel*>(widget_.data()); }

// Pushes all the text properties to the QLabel together, because the size depends on them:
// adjustSize has to come after the text and the wrapping are set.
void TLabel::Update() {
  QLabel* l = Label();
  if (!l) return;
  l->setText(Q(caption_));
  Qt::Alignment v = layout_ == tlCenter ? Qt::AlignVCenter : layout_ == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  l->setAlignment(HAlign(alignment_) | v);
  l->setWordWrap(word_wrap_);
  // A wrapped label keeps the size it was given, since its width is what decides where the lines
  // break.
  if (auto_size_ && !word_wrap_) l->adjustSize();
}

void TLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Update();
}
void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Update();
}
void TLabel::SetLayout(TTextLayout l) {
  layout_ = l;
  Update();
}
void TLabel::SetWordWrap(bool v) {
  word_wrap_ = v;
  Update();
}
void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  ApplyColor();
}
// The text's size changes with the font, so Update runs after the base class has applied it and
// measures with the new one.
void TLabel::ApplyFont() {
  TControl::ApplyFont();
  Update();
}

void TLabel::ApplyColor() {
  if (!widget_) return;
  // With no background fill of its own the label lets its parent show through; color_ stays stored
  // and is used again once transparency is turned off.
  if (transparent_) {
    widget_->setAutoFillBackground(false);
    return;
  }
  TControl::ApplyColor();
}

// ---------------------------------------------------------------- panel

TPanel::TPanel(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new PanelWidget(this)) {
  widget_->setFocusPolicy(Qt::NoFocus);
  // The mouse passing over a panel is seen without a button held, as in the
  // VCL (title bars colour their buttons under it).
  widget_->setMouseTracking(true);
  ApplyColor();
  ApplyFont();
}

void TPanel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Invalidate();
}
void TPanel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}
void TPanel::SetBevelOuter(TBevelKind b) {
  bevel_outer_ = b;
  Invalidate();
}

TBevel::TBevel(TComponent* owner, std::string_view name, TWinControl* parent)
    : TControl(owner, name, parent, new BevelWidget(this)) {
  widget_->setFocusPolicy(Qt::NoFocus);
  // A frame drawn on its parent, as in the VCL: under the boxes it
  // surrounds, and the mouse goes through it to them.
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget_->lower();
}

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  Invalidate();
}

// ---------------------------------------------------------------- group box

namespace {

// A group box given the focus keeps it, as the VCL's does; Qt's own hands it
// on to its first child. Neither the mouse nor Tab gives it the focus.
class GroupBoxWidget : public QGroupBox {
 protected:
  void focusInEvent(QFocusEvent* e) override { QWidget::focusInEvent(e); }
};

}  // namespace

TGroupBox::TGroupBox(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new GroupBoxWidget()) {
  widget_->setFocusPolicy(Qt::NoFocus);
  widget_->setProperty(kFocusByCode, true);
  static_cast<QGroupBox*>(widget_.data())->setTitle(Q(caption_));
  ApplyFont();
}

void TGroupBox::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (widget_) static_cast<QGroupBox*>(widget_.data())->setTitle(Q(caption_));
}

// ---------------------------------------------------------------- edits

TCustomEdit::TCustomEdit(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget)
    : TWinControl(owner, name, parent, widget) {
  color_ = clWindow;
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// Entry point for changes seen through Qt signals. While in_code_ is set the signal was caused by
// a setter, which calls Change itself, so passing it on here would report the same change twice.
void TCustomEdit::UserChanged() {
  if (in_code_) return;
  Dispatch([this] { Change(); });
}

// The colour of an edit is that of the area behind its text, the palette's Base role, not the
// window background.
void TCustomEdit::ApplyColor() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Base, ToQColor(color_));
  widget_->setPalette(p);
}

TEdit::TEdit(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QLineEdit()) {
  QObject::connect(LineEdit(), &QLineEdit::textEdited, widget_.data(), [this](const QString& t) {
    // Once the user's text fits the limit again, the limit holds again.
    if (max_length_ > 0 && LineEdit()->maxLength() > max_length_ && t.size() <= max_length_)
      LineEdit()->setMaxLength(max_length_);
    UserChanged();
  });
  ApplyColor();
  ApplyFont();
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(widget_.data()); }

std::string TEdit::Text() const { return widget_ ? S(LineEdit()->text()) : std::string(); }

// Puts in a text by code and reports it through Change, without Dispatch. An equal text returns
// early and reports nothing, so an OnChange handler that writes back the text already there does
// not call itself again.
void TEdit::SetText(const std::string& text) {
  if (!widget_) return;
  QString q = Q(text);
  if (LineEdit()->text() == q) return;
  in_code_ = true;
  // The length limit is the user's: a text the program puts in stays whole
  // (the box then takes no more typing than it holds).
  if (max_length_ > 0) LineEdit()->setMaxLength(std::max<int>(max_length_, static_cast<int>(q.size())));
  LineEdit()->setText(q);
  in_code_ = false;
  Change();
}

// Zero or less means no limit of the program's own, and 32767 is QLineEdit's default. Unlike
// SetText, lowering the limit here cuts a longer text already in the box, as QLineEdit does.
void TEdit::SetMaxLength(int n) {
  max_length_ = n;
  LineEdit()->setMaxLength(n > 0 ? n : 32767);
}

// Converts the text already in the box too, and goes through SetText only if that alters it, so
// OnChange stays quiet for a text already in the right case. Going back to ecNormal leaves the
// text as it is.
void TEdit::SetCharCase(TEditCharCase c) {
  char_case_ = c;
  if (c != ecNormal) {
    std::string t = Text();
    std::string u = ApplyCase(c, t);
    if (u != t) SetText(u);
  }
}

// Only zero or not zero matters to the display: any other character turns masking on, and the mask
// itself is drawn by Qt's style, not with this character.
void TEdit::SetPasswordChar(wchar_t c) {
  password_char_ = c;
  LineEdit()->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

bool TEdit::ReadOnly() const { return LineEdit()->isReadOnly(); }
void TEdit::SetReadOnly(bool v) { LineEdit()->setReadOnly(v); }
void TEdit::SetAlignment(TAlignment a) {
  alignment_ = a;
  LineEdit()->setAlignment(HAlign(a) | Qt::AlignVCenter);
}

// With a selection this is its first character, whichever end the cursor is at; without one it is
// the cursor's position.
int TEdit::SelStart() const {
  QLineEdit* l = LineEdit();
  return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
}
void TEdit::SetSelStart(int pos) { LineEdit()->setCursorPosition(pos); }
int TEdit::SelLength() const { return static_cast<int>(LineEdit()->selectedText().size()); }
// Selects from the present SelStart, so the start has to be set before the length: SelStart 2 and
// then SelLength 3 select the characters at 2, 3 and 4.
void TEdit::SetSelLength(int n) { LineEdit()->setSelection(SelStart(), n); }
void TEdit::SelectAll() { LineEdit()->selectAll(); }

// Returns true when the character is dealt with and the box must not get it, false to let it
// through. Control characters below 32, such as Backspace, pass untouched. With ecUpperCase an "a"
// is replaced by "A" through SendChar and returns true, while an "A" needs no change and returns
// false.
bool TEdit::HandleChar(QKeyEvent* event, wchar_t ch) {
  if (ch < 32) return false;
  if (ReadOnly()) return false;
  if (numbers_only_ && !(ch >= L'0' && ch <= L'9')) return true;
  wchar_t c = ApplyCase(char_case_, ch);
  if (c != ch) {
    SendChar(event, c);
    return true;
  }
  return false;
}

// Takes the paste shortcut away from QLineEdit, whose own paste knows nothing of the case and
// digit rules and would cut a long text without a word. The key counts as handled even if nothing
// could be pasted; in a read-only box it is left to Qt.
bool TEdit::HandleEvent(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || watched != LineEdit() || ReadOnly()) return false;
  if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
  if (const QClipboard* c = QGuiApplication::clipboard()) PasteText(S(c->text()));
  return true;
}

// Inserts text as if the user had typed it, replacing the selection. The case, line break and
// digit rules are applied before the length is measured, so characters they remove take no room.
void TEdit::PasteText(const std::string& text) {
  if (!widget_ || ReadOnly()) return;
  QString q = Q(ApplyCase(char_case_, text));
  // The pair goes first, so that a Windows line break becomes one space and not two.
  q.replace(QLatin1String("\r\n"), QLatin1String(" "));
  q.replace(QLatin1Char('\n'), QLatin1Char(' '));
  q.replace(QLatin1Char('\r'), QLatin1Char(' '));
  if (numbers_only_) q.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  QLineEdit* l = LineEdit();
  const long colado = q.size();
  long cabe = colado;
  // The selected text is about to be replaced, so its room counts as free. With a limit of 10, a
  // text of 8 and 3 of them selected, 10 - (8 - 3) = 5 characters fit. The result is held at zero,
  // since a text put in by code may already exceed the limit.
  if (max_length_ > 0)
    cabe = std::max<long>(0, max_length_ - (l->text().size() - l->selectedText().size()));
  if (colado > cabe) q.truncate(static_cast<int>(cabe));
  if (!q.isEmpty()) {
    l->insert(q);
    UserChanged();
  }
  // Told after the insertion, so the user sees the shortened text behind the message. If 7
  // characters were pasted where 5 fit, the message names 7, the field's limit and the 5 kept.
  if (colado > cabe)
    ShowMessage("O texto colado tem " + std::to_string(colado) + " caracteres e este campo aceita no máximo " +
                std::to_string(max_length_) + ": ficaram os " + std::to_string(cabe) + " primeiros.");
}

// ---------------------------------------------------------------- memo

TMemo::TMemo(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QPlainTextEdit()) {
  QPlainTextEdit* e = TextEdit();
  // Tab moves to the next control, as in the other edits, instead of putting a tab character in
  // the text.
  e->setTabChangesFocus(true);
  // QPlainTextEdit sends textChanged for changes by code as well as by the user, so it is the
  // in_code_ flag set in SetText that tells them apart.
  QObject::connect(e, &QPlainTextEdit::textChanged, widget_.data(), [this] { UserChanged(); });
  // Records what a new QPlainTextEdit already does, wrapping at the widget's width, so nothing has
  // to be set on it.
  word_wrap_ = true;
  ApplyColor();
  ApplyFont();
}

QPlainTextEdit* TMemo::TextEdit() const { return static_cast<QPlainTextEdit*>(widget_.data()); }

std::string TMemo::Text() const { return widget_ ? S(TextEdit()->toPlainText()) : std::string(); }

// Line breaks are brought to "\n" before the comparison, because that is how toPlainText gives
// them; otherwise a text with "\r\n" would differ each time and raise OnChange for nothing.
void TMemo::SetText(const std::string& text) {
  if (!widget_) return;
  QString q = Q(text);
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  if (TextEdit()->toPlainText() == q) return;
  in_code_ = true;
  TextEdit()->setPlainText(q);
  in_code_ = false;
  Change();
}

bool TMemo::ReadOnly() const { return TextEdit()->isReadOnly(); }
void TMemo::SetReadOnly(bool v) { TextEdit()->setReadOnly(v); }
// A plain text document has one alignment for all its text, kept in the default text option, which
// is copied, altered and set back so its other settings survive.
void TMemo::SetAlignment(TAlignment a) {
  alignment_ = a;
  QTextDocument* d = TextEdit()->document();
  QTextOption o = d->defaultTextOption();
  o.setAlignment(HAlign(a));
  d->setDefaultTextOption(o);
}

void TMemo::SetWordWrap(bool v) {
  word_wrap_ = v;
  TextEdit()->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// At the limit a typed character is swallowed by returning true. The length is that of the plain
// text, so each line break in it counts as one character.
bool TMemo::HandleChar(QKeyEvent* event, wchar_t ch) {
  if (ch < 32 || ReadOnly()) return false;
  if (max_length_ > 0 && TextEdit()->toPlainText().size() >= max_length_) return true;
  wchar_t c = ApplyCase(char_case_, ch);
  if (c != ch) {
    SendChar(event, c);
    return true;
  }
  return false;
}

// An empty memo has no lines; the test answers that without splitting the text.
int TMemoLines::Count() const {
  std::string t = memo_->Text();
  if (t.empty()) return 0;
  TStrings s;
  s.SetText(t);
  return s.Count();
}

std::string TMemoLines::Strings(int index) const { return ToStrings()[index]; }

// Splits the memo's text into a separate list. Changes to that list reach the memo only when it is
// written back, as Add, Insert and Delete do, and each call splits the whole text again, so a loop
// over many lines should take the list once.
TStrings TMemoLines::ToStrings() const {
  TStrings s;
  std::string t = memo_->Text();
  if (!t.empty()) s.SetText(t);
  return s;
}

int TMemoLines::Add(const std::string& line) {
  TStrings s = ToStrings();
  int i = s.Add(line);
  // Takes off just the last character, the line break that closes the joined text, so empty lines
  // before it stay. SetText is not used here because it strips all the breaks at the end, and an
  // added empty line would be lost.
  memo_->SetText(s.Count() ? s.Text().substr(0, s.Text().size() - 1) : "");
  return i;
}

void TMemoLines::Clear() { memo_->SetText(""); }
std::string TMemoLines::Text() const {
  TStrings s = ToStrings();
  return s.Text();
}
// Drops all line breaks at the end: "a\n\n" becomes "a". Assign, Insert, Delete and LoadFromFile
// come through here, so after them the memo does not end in empty lines.
void TMemoLines::SetText(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  memo_->SetText(t);
}
void TMemoLines::Assign(const TStrings& lines) { SetText(lines.Text()); }
void TMemoLines::Delete(int index) {
  TStrings s = ToStrings();
  s.Delete(index);
  SetText(s.Text());
}
void TMemoLines::Insert(int index, const std::string& line) {
  TStrings s = ToStrings();
  s.Insert(index, line);
  SetText(s.Text());
}
// Ends each line with "\r\n", the last one too; an empty memo gives an empty file. A failed write
// raises an exception with the path.
void TMemoLines::SaveToFile(const std::string& path) const {
  std::string text;
  for (const auto& l : ToStrings()) text.append(l).append("\r\n");
  if (!os::WriteFileAtomic(std::filesystem::path(path), text))
    throw Exception("Não foi possível gravar o arquivo " + path);
}
// Reads the bytes as they are; TMemo::SetText evens out the line breaks. The break that SaveToFile
// puts after the last line is dropped by SetText and does not come back as an empty line.
void TMemoLines::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("Não foi possível abrir o arquivo " + path);
  std::stringstream ss;
  ss << in.rdbuf();
  SetText(ss.str());
}

// ---------------------------------------------------------------- buttons

void TButtonControl::SetCaption(std::string caption) { caption_ = std::move(caption); }

namespace {
QString ButtonText(const std::string& caption) {
  // "&" marks the shortcut letter in both toolkits; "&&" is a plain "&".
  return Q(caption);
}
}  // namespace

TButton::TButton(TComponent* owner, std::string_view name, TWinControl* parent)
    : TButton(owner, name, parent, new QPushButton()) {}

// For classes that bring their own widget. It has to be a QPushButton, since Button() casts to
// that without a check.
TButton::TButton(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget)
    : TButtonControl(owner, name, parent, widget) {
  Button()->setText(ButtonText(caption_));
  // In a Qt dialog an auto-default button would answer Enter merely by being there or having the
  // focus; with it off, SetDefault decides which button is the default.
  Button()->setAutoDefault(false);
  Wire();
  ApplyFont();
}

void TButton::Wire() {
  QObject::connect(Button(), &QPushButton::clicked, widget_.data(), [this] { Dispatch([this] { Click(); }); });
}

QPushButton* TButton::Button() const { return static_cast<QPushButton*>(widget_.data()); }

void TButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (widget_) Button()->setText(ButtonText(caption_));
}

void TButton::SetDefault(bool v) {
  default_ = v;
  Button()->setDefault(v);
}

// The form gets its modal result before TControl::Click runs, so code run by the click finds it
// set and can still change it. With mrNone the form is left alone.
void TButton::Click() {
  if (modal_result_ != mrNone)
    if (TForm* f = NearestForm()) f->SetModalResult(modal_result_);
  TControl::Click();
}

void TButton::ApplyColor() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Button, ToQColor(color_));
  widget_->setPalette(p);
}

TBitBtn::TBitBtn(TComponent* owner, std::string_view name, TWinControl* parent) : TButton(owner, name, parent) {}

void TBitBtn::SetGlyph(const QImage& glyph) {
  glyph_ = glyph;
  UpdateButton();
}
void TBitBtn::SetLayout(TButtonLayout l) {
  layout_ = l;
  UpdateButton();
}
// Applies glyph and layout together. A null image sets an empty icon, which removes the earlier
// one. QPushButton has no setting for the icon's side, so the right-hand glyph is got by laying
// the button out from right to left; other layouts put it on the left.
void TBitBtn::UpdateButton() {
  QPushButton* b = Button();
  if (!b) return;
  b->setIcon(glyph_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph_)));
  if (!glyph_.isNull()) b->setIconSize(glyph_.size());
  b->setLayoutDirection(layout_ == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

namespace {
// A tool button that can place its glyph and caption a fixed distance from
// one edge instead of centring them.
class MarginToolButton : public QToolButton {
 public:
  // Distance in pixels from the edge; a negative value means centred, drawn by Qt itself.
  int margin = -1;
  int spacing = 4;
  bool glyph_right = false;

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (margin < 0) {
      QToolButton::paintEvent(e);
      return;
    }
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    const QString texto = opt.text;
    const QIcon icone = opt.icon;
    // The style is given an option with neither text nor icon, so it draws only the frame and the
    // pressed or hover look; both are then drawn by hand at the chosen place.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    const QSize tamanho = icone.isNull() ? QSize() : iconSize();
    // The "&" that marks the shortcut letter is not drawn, so it is left out of the measured
    // width.
    const int largura_texto = fontMetrics().horizontalAdvance(QString(texto).remove('&'));
    const int largura = tamanho.width() + (icone.isNull() || texto.isEmpty() ? 0 : spacing) + largura_texto;
    // On the right, the block of caption, gap and glyph ends at the margin. For a button 100 wide
    // with margin 4, a 16-pixel icon, spacing 4 and a caption of 40, the block is 60 wide and
    // starts at 36; the icon is then at 80 and ends at 96.
    int x = glyph_right ? width() - margin - largura : margin;
    auto desenha_icone = [&] {
      if (icone.isNull()) return;
      p.drawPixmap(x, (height() - tamanho.height()) / 2,
                   icone.pixmap(tamanho, isEnabled() ? QIcon::Normal : QIcon::Disabled));
      x += tamanho.width() + (texto.isEmpty() ? 0 : spacing);
    };
    auto desenha_texto = [&] {
      style()->drawItemText(&p, QRect(x, 0, largura_texto + 1, height()),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(), texto,
                            QPalette::ButtonText);
      x += largura_texto + (icone.isNull() ? 0 : spacing);
    };
    // Each of the two drawing steps moves x past what it drew, so the order of the calls is what
    // puts the glyph on one side or the other.
    if (glyph_right) {
      desenha_texto();
      desenha_icone();
    } else {
      desenha_icone();
      desenha_texto();
    }
  }
};
}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner, std::string_view name, TWinControl* parent)
    : TButtonControl(owner, name, parent, new MarginToolButton()) {
  QToolButton* b = Button();
  // A click must not take the focus from the control being edited.
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setText(ButtonText(caption_));
  QObject::connect(b, &QToolButton::clicked, widget_.data(), [this] { Dispatch([this] { Click(); }); });
  ApplyFont();
}

QToolButton* TSpeedButton::Button() const { return static_cast<QToolButton*>(widget_.data()); }

void TSpeedButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (widget_) Button()->setText(ButtonText(caption_));
}
void TSpeedButton::SetFlat(bool v) {
  flat_ = v;
  Button()->setAutoRaise(v);
}
bool TSpeedButton::Down() const { return Button()->isChecked(); }
// Qt ignores setChecked on a button that is not checkable, so that is turned on first, and it
// stays on afterwards even for a group index of zero.
void TSpeedButton::SetDown(bool v) {
  Button()->setCheckable(true);
  Button()->setChecked(v);
}
void TSpeedButton::SetGroupIndex(int g) {
  group_index_ = g;
  Button()->setCheckable(g != 0);
}
void TSpeedButton::SetGlyph(const QImage& glyph) {
  glyph_ = glyph;
  UpdateButton();
}
void TSpeedButton::SetLayout(TButtonLayout l) {
  layout_ = l;
  UpdateButton();
}
void TSpeedButton::SetSpacing(int s) {
  spacing_ = s;
  UpdateButton();
}
void TSpeedButton::SetMargin(int m) {
  margin_ = m;
  UpdateButton();
}
// The cast holds because the constructor creates a MarginToolButton. Its fields are plain data
// that Qt does not watch, so the repaint has to be asked for; changing the margin alone would
// otherwise not show.
void TSpeedButton::UpdateButton() {
  QToolButton* b = Button();
  auto* desenho = static_cast<MarginToolButton*>(b);
  desenho->margin = margin_;
  desenho->spacing = spacing_;
  desenho->glyph_right = layout_ == blGlyphRight;
  b->update();
  b->setIcon(glyph_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph_)));
  if (!glyph_.isNull()) b->setIconSize(glyph_.size());
  b->setLayoutDirection(layout_ == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}
void TSpeedButton::ApplyColor() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  p.setColor(QPalette::Button, ToQColor(color_));
  widget_->setPalette(p);
}

// ---------------------------------------------------------------- check, radio

TCheckBox::TCheckBox(TComponent* owner, std::string_view name, TWinControl* parent)
    : TButtonControl(owner, name, parent, new QCheckBox()) {
  Box()->setText(Q(caption_));
  QObject::connect(Box(), &QCheckBox::clicked, widget_.data(), [this](bool) { Dispatch([this] { Click(); }); });
  ApplyFont();
}
QCheckBox* TCheckBox::Box() const { return static_cast<QCheckBox*>(widget_.data()); }
void TCheckBox::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Box()->setText(Q(caption_));
}
bool TCheckBox::Checked() const { return Box()->isChecked(); }
// Qt sends clicked for the user's action, not for setChecked, so Click is called here by hand: a
// change by code runs the handler as well. Setting the present state again does nothing.
void TCheckBox::SetChecked(bool v) {
  if (Checked() == v) return;
  Box()->setChecked(v);
  Click();
}

TRadioButton::TRadioButton(TComponent* owner, std::string_view name, TWinControl* parent)
    : TButtonControl(owner, name, parent, new QRadioButton()) {
  Box()->setText(Q(caption_));
  // toggled also arrives at the button being switched off when another of its group is chosen, and
  // during SetChecked; both are dropped, leaving one Click for the button the user turned on.
  QObject::connect(Box(), &QRadioButton::toggled, widget_.data(), [this](bool on) {
    if (!on || in_code_) return;
    Dispatch([this] {
      // The user's click focuses the button before its handler runs, as on
      // Windows: a handler that acts only on a focused button (a user click,
      // not a checking by code) sees it focused at the first click.
      if (TForm* f = Form(); f && CanFocus()) {
        Screen->SetActiveForm(f);
        if (f->ActiveControl() != this) SetFocus();
      }
      Click();
    });
  });
  ApplyFont();
}
QRadioButton* TRadioButton::Box() const { return static_cast<QRadioButton*>(widget_.data()); }
void TRadioButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Box()->setText(Q(caption_));
}
bool TRadioButton::Checked() const { return Box()->isChecked(); }
// Turning a button on lets Qt switch off its neighbours, and Click follows. Turning it off runs no
// Click.
void TRadioButton::SetChecked(bool v) {
  if (Checked() == v) return;
  in_code_ = true;
  // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is lifted
  // while v is false and put back afterwards.
  Box()->setAutoExclusive(v);
  Box()->setChecked(v);
  Box()->setAutoExclusive(true);
  in_code_ = false;
  if (v) Click();
}

// ---------------------------------------------------------------- radio group

TRadioGroup::TRadioGroup(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new QGroupBox()) {
  static_cast<QGroupBox*>(widget_.data())->setTitle(Q(caption_));
  new QGridLayout(widget_.data());
  // Set after the grid layout exists, since Rebuild takes the layout from the widget.
  items_.OnChange = [this] { Rebuild(); };
  ApplyFont();
}

void TRadioGroup::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  static_cast<QGroupBox*>(widget_.data())->setTitle(Q(caption_));
}

void TRadioGroup::SetColumns(int c) {
  columns_ = std::max(1, c);
  Rebuild();
}

// Throws away all the buttons and makes them anew from items_, keeping the chosen index if it
// still exists. Changes to the items or the column count come here; setChecked does not send
// clicked, so no Click results.
void TRadioGroup::Rebuild() {
  auto* grid = static_cast<QGridLayout*>(widget_->layout());
  for (QRadioButton* b : buttons_) delete b;
  buttons_.clear();
  // Rounds up, and the items run down each column first. Five items in two columns give (5 + 2 -
  // 1) / 2 = 3 rows: items 0 to 2 fill the first column, and item 3 goes to row 0 of the second.
  int rows = (items_.Count() + columns_ - 1) / columns_;
  for (int i = 0; i < items_.Count(); ++i) {
    auto* b = new QRadioButton(Q(items_[i]), widget_.data());
    b->setFont(font_.ToQFont());
    grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
    QObject::connect(b, &QRadioButton::clicked, widget_.data(), [this, i] {
      // Clicking the button already chosen is no change and runs no handler.
      if (item_index_ == i) return;
      item_index_ = i;
      Dispatch([this] { Click(); });
    });
    buttons_.push_back(b);
  }
  if (item_index_ >= items_.Count()) item_index_ = -1;
  if (item_index_ >= 0) buttons_[static_cast<size_t>(item_index_)]->setChecked(true);
}

// An index out of range counts as -1, no choice. A real change runs Click, even though it comes
// from code.
void TRadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= items_.Count()) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  if (index >= 0) {
    buttons_[static_cast<size_t>(index)]->setChecked(true);
  } else {
    // An exclusive button cannot be unchecked directly, so each is taken out of the exclusive rule
    // for the moment it is cleared.
    for (QRadioButton* b : buttons_) {
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
  }
  Click();
}

// ---------------------------------------------------------------- combo box

TComboBox::TComboBox(TComponent* owner, std::string_view name, TWinControl* parent)
    : TCustomEdit(owner, name, parent, new QComboBox()) {
  QComboBox* c = Combo();
  c->setEditable(true);
  // Typed text confirmed with Enter must not be added to the Qt list by itself, as items_ would
  // know nothing of it.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(drop_down_count_);
  // setEditable brings a completer with it, which would fill in text the user did not type; it is
  // removed after that call.
  c->setCompleter(nullptr);
  // Changes to items_ only mark the Qt list as stale and queue one Sync for the event loop. Adding
  // a thousand items thus refills the list once, not a thousand times.
  items_.OnChange = [this] {
    if (dirty_) return;
    dirty_ = true;
    QMetaObject::invokeMethod(widget_.data(), [this] { Sync(); }, Qt::QueuedConnection);
  };
  // activated comes from a choice by the user, not from setCurrentIndex, so changes by code do not
  // end in UserSelect.
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), widget_.data(),
                   [this](int index) { UserSelect(index); });
  if (QLineEdit* e = c->lineEdit()) {
    QObject::connect(e, &QLineEdit::textEdited, widget_.data(), [this](const QString&) { UserChanged(); });
  }
  ApplyColor();
  ApplyFont();
}

// Brings a stale list up to date before handing out the widget, so callers see the items just
// added even if the queued Sync has not run. Sync must use the widget directly and not call this.
QComboBox* TComboBox::Combo() const {
  Sync();
  return static_cast<QComboBox*>(widget_.data());
}

// Refills the Qt list from items_ with signals blocked, so no handler takes it for a choice. The
// selection is kept by position: if the old position still exists, the item now there is shown; if
// not, nothing is selected and an editable box keeps its text.
void TComboBox::Sync() const {
  if (!dirty_ || !widget_) return;
  dirty_ = false;
  auto* c = static_cast<QComboBox*>(widget_.data());
  QSignalBlocker block(c);
  QString text = c->currentText();
  int index = c->currentIndex();
  std::vector<std::string> lines(items_.begin(), items_.end());
  // Sorts a copy, leaving items_ in its own order, so in a sorted box an index refers to the list
  // shown. The comparison is by bytes: "Zeca" comes before "ana".
  if (sorted_) std::sort(lines.begin(), lines.end());
  c->clear();
  for (const auto& l : lines) c->addItem(Q(l));
  if (index >= 0 && index < c->count()) c->setCurrentIndex(index);
  else c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(index >= 0 && index < c->count() ? c->itemText(index) : text);
}

// Qt keeps the current index while the user edits the text. With "Rio" chosen and then changed to
// "Rio 2", the text is no longer that item's, so the answer is -1.
int TComboBox::ItemIndex() const {
  QComboBox* c = Combo();
  if (c->isEditable() && c->currentIndex() >= 0 && c->currentText() != c->itemText(c->currentIndex())) return -1;
  return c->currentIndex();
}

// A change by code, silent by design of the calls used: signals are blocked and neither Click nor
// Change runs. An index outside the list clears both the choice and the text.
void TComboBox::SetItemIndex(int index) {
  QComboBox* c = Combo();
  QSignalBlocker block(c);
  in_code_ = true;
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText("");
  } else {
    c->setCurrentIndex(index);
    if (c->isEditable()) c->setEditText(c->itemText(index));
  }
  in_code_ = false;
}

std::string TComboBox::Text() const {
  QComboBox* c = Combo();
  return S(c->currentText());
}

// Looks for an item equal to the whole text, case included. An editable box takes any text, with
// index -1 if no item matches; a fixed list ignores a text it does not have and keeps its choice.
// No handler runs.
void TComboBox::SetText(const std::string& text) {
  QComboBox* c = Combo();
  QSignalBlocker block(c);
  in_code_ = true;
  int i = c->findText(Q(text), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (c->isEditable()) {
    // Comes before setEditText, because changing the index rewrites the text in the box.
    c->setCurrentIndex(i);
    c->setEditText(Q(text));
  } else if (i >= 0) {
    c->setCurrentIndex(i);
  }
  in_code_ = false;
}

void TComboBox::SetStyle(TComboBoxStyle s) {
  style_ = s;
  QComboBox* c = Combo();
  QSignalBlocker block(c);
  int index = c->currentIndex();
  c->setEditable(s != csDropDownList);
  // Making the box editable again creates a new line edit with its own completer, so it has to be
  // removed here as in the constructor.
  if (c->isEditable()) c->setCompleter(nullptr);
  c->setCurrentIndex(index);
  if (QLineEdit* e = c->lineEdit()) {
    QObject::connect(e, &QLineEdit::textEdited, widget_.data(), [this](const QString&) { UserChanged(); },
                     Qt::UniqueConnection);
  }
}

void TComboBox::SetDropDownCount(int n) {
  drop_down_count_ = n;
  Combo()->setMaxVisibleItems(n);
}

void TComboBox::SetSorted(bool v) {
  sorted_ = v;
  dirty_ = true;
  Sync();
}

// Sync alone would empty the list but leave the text in an editable box; the last call clears that
// too.
void TComboBox::Clear() {
  items_.Clear();
  Sync();
  SetItemIndex(-1);
}

bool TComboBox::DroppedDown() const { return Combo()->view() && Combo()->view()->isVisible(); }
void TComboBox::SetDroppedDown(bool v) {
  if (v) Combo()->showPopup();
  else Combo()->hidePopup();
}

// Completes the user's choice with signals blocked, then runs OnSelect, Click and Change in that
// order, all after the box shows the new item. The range is checked after Combo(), which may just
// have refilled the list with fewer items.
void TComboBox::UserSelect(int index) {
  QComboBox* c = Combo();
  if (index < 0 || index >= c->count()) return;
  {
    QSignalBlocker block(c);
    c->setCurrentIndex(index);
    if (c->isEditable()) c->setEditText(c->itemText(index));
  }
  Dispatch([this] {
    if (OnSelect) OnSelect(this);
    Click();
    Change();
  });
}

// Only letter case is handled here: a character already in the right case, or any while char_case_
// is ecNormal, goes on to the box.
bool TComboBox::HandleChar(QKeyEvent* event, wchar_t ch) {
  if (ch < 32 || char_case_ == ecNormal) return false;
  wchar_t c = ApplyCase(char_case_, ch);
  if (c != ch) {
    SendChar(event, c);
    return true;
  }
  return false;
}

}  // namespace quinvo::ui
