#pragma once
// Masked edit box: a plain line edit driven by the VCL mask engine, so the
// box shows the edit text ("__/__/____") and Text follows the mask's
// save-literals switch ("  /  /    ").
#include "platform/ui/edit_mask.h"
#include "platform/ui/stdctrls.h"

namespace quinvo::ui {

class TMaskEdit : public TCustomEdit {
 public:
  TMaskEdit(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);

  const std::string& EditMaskText() const { return mask_.Source(); }
  void SetEditMask(std::string_view mask);
  const EditMask& Mask() const { return mask_; }

  // What the box shows, blanks and literals included.
  std::string EditText() const;
  void SetEditText(const std::string& text);
  // The value: literals kept or dropped by the mask, blanks as spaces.
  std::string Text() const;
  // Fires OnChange when the box changes, as code setting Text does.
  void SetText(const std::string& text);
  std::string GetText() const override { return Text(); }
  void Clear();
  // No character typed in the mask (or an empty box without a mask).
  bool IsEmpty() const;
  // Every required position filled.
  bool IsComplete() const;

  int MaxLength() const { return max_length_; }
  void SetMaxLength(int n);
  TEditCharCase CharCase() const { return char_case_; }
  void SetCharCase(TEditCharCase c) { char_case_ = c; }
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  int SelStart() const;
  void SetSelStart(int pos);
  void SelectAll();

  QLineEdit* LineEdit() const;
  bool AutoSelect = true;
  void DoFocusArrived() override {
    if (AutoSelect) SelectAll();
  }

 protected:
  bool HandleChar(QKeyEvent* event, wchar_t ch) override;
  bool HandleKey(QKeyEvent* event, WORD key) override;

 private:
  void Put(const std::u32string& edit_text, int cursor, bool by_user);
  std::u32string Current() const;

  EditMask mask_;
  int max_length_ = 0;
  TEditCharCase char_case_ = ecNormal;
};

}  // namespace quinvo::ui
