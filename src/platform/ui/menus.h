#pragma once
// Main menu: a tree of items addressed by position (Items(2)->Items(5)) and
// by name, shown as a Qt menu bar.
#include <string>
#include <vector>

#include "platform/ui/control.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace quinvo::ui {

class TMenuItem : public TComponent {
 public:
  // A child of `parent` (nullptr: a root made by the menu itself).
  TMenuItem(TComponent* owner, std::string_view name, TMenuItem* parent, std::string caption = {});
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  // The menu shortcut shown beside the caption ("Alt+F4"); shown only: the
  // key itself is the form's to handle.
  const std::string& ShortCutText() const { return shortcut_text_; }
  void SetShortCutText(std::string text);

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  TMenuItem* Parent() const { return parent_; }
  int MenuIndex() const;
  // Separator items have the caption "-".
  bool IsLine() const { return caption_ == "-"; }

  TNotifyEvent OnClick;
  // As code calling Click: runs OnClick.
  void Click();

  QAction* Action() const { return action_; }
  void Changed();
  // The text shown: the caption with its Alt mnemonic ("&Arquivo") once the
  // menu bar assigned one; the caption otherwise.
  const std::string& ShownText() const { return shown_.empty() ? caption_ : shown_; }

 private:
  friend class TMainMenu;
  void Build(QWidget* into, bool hotkeys);
  std::string caption_;
  std::string shown_;
  std::string shortcut_text_;
  bool enabled_ = true, visible_ = true, checked_ = false;
  TMenuItem* parent_;
  std::vector<TMenuItem*> items_;
  QAction* action_ = nullptr;
  QMenu* menu_ = nullptr;
};

class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* owner, std::string_view name = {});
  ~TMainMenu() override;
  TMenuItem* Items() const { return root_; }
  // A Qt menu bar of the tree, rebuilt on each call, owned by `parent`.
  QMenuBar* BuildMenuBar(QWidget* parent);

  // Alt mnemonics given to the items of each level as the bar is built: the
  // first letter or digit not taken by an earlier sibling, word starts
  // first. Captions stay as they are; one with its own "&" keeps it.
  bool AutoHotkeys = true;

 private:
  TMenuItem* root_;
};

}  // namespace quinvo::ui
