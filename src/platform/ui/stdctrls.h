/*
 * Gives Qt widgets VCL-style faces, so that code can work with Caption, ItemIndex and OnChange
 * while a QLabel, QLineEdit or QComboBox does the showing. State has two homes: captions,
 * alignments and limits sit in fields here, while Text, ReadOnly and Checked have no field of
 * their own. Typed characters reach the edit, memo and combo box through HandleChar, and lists of
 * items report their changes through TNotifyStrings. Whether a setter run from code fires an event
 * differs between controls, so the rule has to be looked up for the control at hand.
 */
#pragma once
// The standard controls: labels, panels, bevels, group boxes, edit boxes,
// memos, buttons, check and radio boxes, radio groups and combo boxes.
#include <QIcon>
#include <QImage>
#include <string>

#include "platform/base/strings.h"
#include "platform/ui/control.h"

// The Qt widget classes appear below only as pointers, so these declarations are enough and files
// that include this one are spared the widget headers.
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QComboBox;
class QFrame;

namespace quinvo::ui {

// Strings that tell their control when they change.
class TNotifyStrings : public TStrings {
 public:
  // Holds a single callable: assigning another replaces the first, and the control listening
  // through it then hears nothing more.
  std::function<void()> OnChange;
  void Assign(const TStrings& other);

 protected:
  // Runs the callback inside the call that reported the change, so a slow handler slows that call.
  // The test is needed because calling an empty std::function throws std::bad_function_call.
  void Changed() override {
    if (OnChange) OnChange();
  }
};

// The using enum that follows lets tlTop be written bare throughout the namespace, so another
// enumerator of that spelling here would clash.
enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;

// Derives from TControl rather than TWinControl, so a label cannot be passed as the parent of the
// controls in this header.
class TLabel : public TControl {
 public:
  TLabel(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // Returns a copy, whereas Caption returns a reference that shows later changes and is valid only
  // as long as the label lives.
  std::string GetText() const override { return caption_; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  void SetWordWrap(bool v) override;
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  QLabel* Label() const;

 protected:
  // The label, the panel and the group box override this to true; the other classes in this header
  // keep the inherited answer.
  bool ClicksOnMouseUp() const override { return true; }
  void ApplyColor() override;
  void ApplyFont() override;
  void Update();

 private:
  std::string caption_;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool transparent_ = true;
};

class TPanel : public TWinControl {
 public:
  TPanel(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TBevelKind BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelKind b);
  bool ParentBackground() const { return parent_background_; }
  void SetParentBackground(bool v) { parent_background_ = v; }

 protected:
  bool ClicksOnMouseUp() const override { return true; }

 private:
  std::string caption_;
  // A panel starts out centred, where labels, edits and memos start at taLeftJustify.
  TAlignment alignment_ = taCenter;
  TBevelKind bevel_outer_ = bvRaised;
  bool parent_background_ = false;
};

// bsSpacer draws nothing: the bevel keeps its place, invisible.
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsSpacer };

class TBevel : public TControl {
 public:
  TBevel(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape s);

 private:
  // TBevelShape has no using enum, so its values need the full name, as here.
  TBevelShape shape_ = TBevelShape::bsFrame;
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }

 protected:
  bool ClicksOnMouseUp() const override { return true; }

 private:
  std::string caption_;
};

class TCustomEdit : public TWinControl {
 public:
  // The derived class supplies the widget, which is how a line edit, a text box and a combo box
  // can share this base.
  TCustomEdit(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget);
  TNotifyEvent OnChange;
  // As the VCL Change: runs OnChange.
  virtual void Change();

 protected:
  void ApplyColor() override;
  // Runs a user edit's change through Dispatch.
  void UserChanged();
  // A plain bool keeps no nesting count: if an inner scope resets it, the outer scope loses its
  // mark as well.
  bool in_code_ = false;
};

class TEdit : public TCustomEdit {
 public:
  TEdit(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);

  std::string Text() const;
  // Fires OnChange when the text changes, as code setting Text does.
  void SetText(const std::string& text);
  std::string GetText() const override { return Text(); }
  // Goes through SetText, so clearing a box that holds text fires OnChange and clearing an empty
  // one does not.
  void Clear() { SetText(""); }

  int MaxLength() const { return max_length_; }
  void SetMaxLength(int n);
  TEditCharCase CharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase c);
  bool NumbersOnly() const { return numbers_only_; }
  // Stores the flag and leaves the present text alone: a box holding "12a" still holds it
  // afterwards. The digits rule applies to what is put in later.
  void SetNumbersOnly(bool v) { numbers_only_ = v; }
  wchar_t PasswordChar() const { return password_char_; }
  void SetPasswordChar(wchar_t c);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);

  int SelStart() const;
  void SetSelStart(int pos);
  int SelLength() const;
  void SetSelLength(int n);
  void SelectAll();

  QLineEdit* LineEdit() const;
  bool AutoSelect = true;
  // Selects the whole text so that the next typed character replaces it. AutoSelect is read on
  // each arrival, so it can be switched at run time.
  void DoFocusArrived() override {
    if (AutoSelect) SelectAll();
  }
  // Puts a pasted text in at the cursor as typing it would: in the box's
  // case, only its digits in a digits-only box, on one line, and no more
  // than the box's limit leaves room for; a text cut to fit says so.
  void PasteText(const std::string& text);

 protected:
  // Typing arrives one character at a time and a paste as a whole text, so a change to the case,
  // digits or length rules must be made for both this and PasteText.
  bool HandleChar(QKeyEvent* event, wchar_t ch) override;
  // The paste keys (Ctrl+V, Shift+Insert) go through PasteText.
  bool HandleEvent(QObject* watched, QEvent* event) override;

 private:
  // Zero is the VCL's value for no limit. With a limit of 5 and three characters in the box, none
  // selected, pasting "abcd" has room for "ab".
  int max_length_ = 0;
  TEditCharCase char_case_ = ecNormal;
  bool numbers_only_ = false;
  wchar_t password_char_ = 0;
  TAlignment alignment_ = taLeftJustify;
};

class TMemo;
// The lines of a memo, read and written through the box.
class TMemoLines {
 public:
  // Keeps a pointer it does not own, so a copy of this object edits the same memo and must not
  // outlive it.
  explicit TMemoLines(TMemo* memo) : memo_(memo) {}
  int Count() const;
  std::string Strings(int index) const;
  // Yields a copy of the line: assigning to Lines()[0] changes a temporary and leaves the box as
  // it was. Writing goes through the methods below.
  std::string operator[](int index) const { return Strings(index); }
  int Add(const std::string& line);
  void Clear();
  std::string Text() const;
  void SetText(const std::string& text);
  void Assign(const TStrings& lines);
  // Later lines move up by one. Deleting 0 and then 1 from a, b, c leaves b, so a loop that
  // deletes should run from the last index down.
  void Delete(int index);
  void Insert(int index, const std::string& line);
  // The result is detached from the box: edits to it show only once Assign writes them back.
  TStrings ToStrings() const;
  void SaveToFile(const std::string& path) const;
  void LoadFromFile(const std::string& path);

 private:
  TMemo* memo_;
};

class TMemo : public TCustomEdit {
 public:
  TMemo(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  std::string Text() const;
  void SetText(const std::string& text);
  std::string GetText() const override { return Text(); }
  void Clear() { SetText(""); }
  // There is no const overload, so code holding a const TMemo has to read through Text.
  TMemoLines& Lines() { return lines_; }
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  void SetWordWrap(bool v) override;
  TEditCharCase CharCase() const { return char_case_; }
  // Only stores the value, so text already in the memo keeps its case.
  void SetCharCase(TEditCharCase c) { char_case_ = c; }
  int MaxLength() const { return max_length_; }
  // Leaves the present text alone too: setting 3 on a memo holding "abcdef" keeps all six
  // characters.
  void SetMaxLength(int n) { max_length_ = n; }
  // The horizontal alignment of every line.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  QPlainTextEdit* TextEdit() const;

 protected:
  bool HandleChar(QKeyEvent* event, wchar_t ch) override;

 private:
  // Built from this before the memo's constructor body runs, which works because TMemoLines merely
  // stores the pointer. Its constructor must not start calling the memo.
  TMemoLines lines_{this};
  TEditCharCase char_case_ = ecNormal;
  int max_length_ = 0;
  TAlignment alignment_ = taLeftJustify;
};

// Holds what the push, speed, check and radio buttons share. SetCaption is virtual so that a call
// through this base reaches the version for the actual button.
class TButtonControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }

 protected:
  std::string caption_;
  bool in_code_ = false;
};

class TButton : public TButtonControl {
 public:
  TButton(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  TModalResult ModalResult() const { return modal_result_; }
  // Takes effect at Click, which sets the form's ModalResult before OnClick runs, so a handler can
  // still overrule it there.
  void SetModalResult(TModalResult r) { modal_result_ = r; }
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  void SetCaption(std::string caption) override;
  // Sets the form's ModalResult, then runs OnClick.
  void Click() override;
  QPushButton* Button() const;

 protected:
  // For derived classes that bring their own widget. It has to be a QPushButton, since Button()
  // hands it out as one.
  TButton(TComponent* owner, std::string_view name, TWinControl* parent, QWidget* widget);
  void ApplyColor() override;

 private:
  void Wire();
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

// A button that may carry a glyph left or right of its caption.
class TBitBtn : public TButton {
 public:
  TBitBtn(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  // A null image stands for no glyph, so SetGlyph(QImage()) takes the glyph away and no separate
  // flag is kept.
  bool HasGlyph() const { return !glyph_.isNull(); }
  const QImage& Glyph() const { return glyph_; }
  void SetGlyph(const QImage& glyph);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout l);
  int Spacing() const { return spacing_; }
  void SetSpacing(int s) { spacing_ = s; }

 private:
  void UpdateButton();
  QImage glyph_;
  TButtonLayout layout_ = blGlyphLeft;
  int spacing_ = 4;
};

// Not a TButton, so it has no ModalResult, Default or Cancel, and it keeps its own glyph settings
// apart from those of TBitBtn.
class TSpeedButton : public TButtonControl {
 public:
  TSpeedButton(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  void SetCaption(std::string caption) override;
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool Down() const;
  void SetDown(bool v);
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int g);
  bool HasGlyph() const { return !glyph_.isNull(); }
  const QImage& Glyph() const { return glyph_; }
  void SetGlyph(const QImage& glyph);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout l);
  int Spacing() const { return spacing_; }
  void SetSpacing(int s);
  // Pixels between the button's edge (the glyph's side) and its glyph or
  // caption; -1 centres them.
  int Margin() const { return margin_; }
  void SetMargin(int m);
  // Refuses the focus, so that pressing a speed button need not take it from the box being edited.
  bool CanFocus() const override { return false; }
  QToolButton* Button() const;

 protected:
  void ApplyColor() override;

 private:
  void UpdateButton();
  bool flat_ = false;
  int group_index_ = 0;
  QImage glyph_;
  TButtonLayout layout_ = blGlyphLeft;
  int spacing_ = 4;
  // Since -1 is the centring value, 0 is a real margin that puts the glyph or caption right at the
  // edge.
  int margin_ = -1;
};

class TCheckBox : public TButtonControl {
 public:
  TCheckBox(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  void SetCaption(std::string caption) override;
  bool Checked() const;
  // Fires OnClick when the state changes, as the VCL does.
  void SetChecked(bool v);
  QCheckBox* Box() const;
};

class TRadioButton : public TButtonControl {
 public:
  TRadioButton(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  void SetCaption(std::string caption) override;
  // Here OnClick belongs to becoming checked, so unlike a check box, a radio button that is
  // cleared fires none.
  bool Checked() const;
  // Fires OnClick when it becomes checked; the siblings are cleared.
  void SetChecked(bool v);
  QRadioButton* Box() const;
};

class TRadioGroup : public TWinControl {
 public:
  TRadioGroup(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }
  // Edit the list through this reference; a copy would carry its OnChange along and still call
  // back when altered.
  TNotifyStrings& Items() { return items_; }
  const TNotifyStrings& Items() const { return items_; }
  int ItemIndex() const { return item_index_; }
  // Fires OnClick when the choice changes.
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int c);

 private:
  void Rebuild();
  std::string caption_;
  TNotifyStrings items_;
  // -1 means no choice. With three items the index runs from -1 to 2.
  int item_index_ = -1;
  int columns_ = 1;
  // Raw pointers: emptying the vector deletes no button, and code that deletes buttons must drop
  // their entries in the same step.
  std::vector<QRadioButton*> buttons_;
};

class TComboBox : public TCustomEdit {
 public:
  TComboBox(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  TNotifyStrings& Items() { return items_; }
  const TNotifyStrings& Items() const { return items_; }
  int ItemIndex() const;
  // No event fires, as the VCL does for code.
  void SetItemIndex(int index);
  std::string Text() const;
  void SetText(const std::string& text);
  std::string GetText() const override { return Text(); }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle s);
  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int n);
  TEditCharCase CharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase c) { char_case_ = c; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  void Clear();
  bool DroppedDown() const;
  void SetDroppedDown(bool v);

  // Comes first when UserSelect runs, ahead of OnClick and OnChange. Code that wants these
  // handlers to run calls UserSelect(index), because SetItemIndex is silent here, unlike the one
  // in TRadioGroup.
  TNotifyEvent OnSelect;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;

  // As the user choosing item index: OnSelect, OnClick, OnChange.
  virtual void UserSelect(int index);
  QComboBox* Combo() const;

 protected:
  bool HandleChar(QKeyEvent* event, wchar_t ch) override;

 private:
  // Const so that const readers can call it before they answer; dirty_ is mutable so that it can
  // change even then.
  void Sync() const;
  TNotifyStrings items_;
  mutable bool dirty_ = false;
  TComboBoxStyle style_ = csDropDown;
  int drop_down_count_ = 8;
  TEditCharCase char_case_ = ecNormal;
  bool sorted_ = false;
};

}  // namespace quinvo::ui
