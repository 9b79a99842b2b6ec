/*
 * Keeps a tree of menu items, each with its own QAction, and builds Qt menu bars from it. The
 * setters store a value and call Changed, which rewrites the whole action from the fields.
 * BuildMenuBar starts at a root that is never shown, and Build goes down level by level, adding
 * leaves as actions and items with children as new QMenus. A click comes back through the action's
 * triggered signal to OnClick.
 */
#include "platform/ui/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/application.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

TMenuItem::TMenuItem(TComponent* owner, std::string_view name, TMenuItem* parent, std::string caption)
    : TComponent(owner, name), caption_(std::move(caption)), parent_(parent) {
  // Items take their position from the order they are constructed in.
  if (parent_) parent_->items_.push_back(this);
  action_ = new QAction(Q(caption_));
  QObject::connect(action_, &QAction::triggered, action_, [this] { Dispatch([this] { Click(); }); });
  Changed();
}

TMenuItem::~TMenuItem() {
  // Each child is unlinked before its delete; otherwise its destructor would erase itself from
  // this same list.
  while (!items_.empty()) {
    TMenuItem* c = items_.back();
    items_.pop_back();
    c->parent_ = nullptr;
    delete c;
  }
  if (parent_) std::erase(parent_->items_, this);
  delete menu_;
  delete action_;
}

void TMenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}
void TMenuItem::SetEnabled(bool v) {
  enabled_ = v;
  Changed();
}
void TMenuItem::SetVisible(bool v) {
  visible_ = v;
  Changed();
}
void TMenuItem::SetShortCutText(std::string text) {
  shortcut_text_ = std::move(text);
  Changed();
}
void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  Changed();
}

void TMenuItem::Changed() {
  // A separator with a text is a section, whose text some styles draw as
  // an item of its own.
  // The shortcut's text goes after a tab: the menu shows it in its column
  // without binding the key.
  const std::string texto = shortcut_text_.empty() ? ShownText() : ShownText() + "\t" + shortcut_text_;
  action_->setText(IsLine() ? QString() : Q(texto));
  action_->setSeparator(IsLine());
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  // Checkable follows the tick, so an unticked item shows as a plain entry. It is set first
  // because a tick needs a checkable action.
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
}

// Counts hidden items and separators too; -1 for an item without a parent.
int TMenuItem::MenuIndex() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->items_.size(); ++i)
    if (parent_->items_[i] == this) return static_cast<int>(i);
  return -1;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

namespace {

// The ASCII letter or digit a character of a caption stands for on the
// keyboard ('Ç' -> 'c'), 0 for the others.
char KeyOf(QChar ch) {
  QString base = QString(ch).normalized(QString::NormalizationForm_D);
  QChar c = base.isEmpty() ? ch : base[0];
  if (c.unicode() >= 0x80 || !c.isLetterOrNumber()) return 0;
  return static_cast<char>(c.toLower().unicode());
}

// Marks written in the captions are collected first, from later siblings too, so no automatic
// letter takes one. "Arquivo", "Editar", "Ajuda" get a, e and, with a taken, j: "A&juda". An empty
// entry in shown means no mark was added.
void AssignHotkeys(const std::vector<TMenuItem*>& items, std::vector<std::string>& shown) {
  std::string taken;
  std::vector<QString> texts;
  for (TMenuItem* i : items) {
    QString t = Q(i->Caption());
    texts.push_back(t);
    // "&&" is a literal ampersand and is stepped over: in "A && B &C" the mark found is the one
    // before C.
    int amp = t.indexOf('&');
    while (amp >= 0 && amp + 1 < t.size() && t[amp + 1] == '&') amp = t.indexOf('&', amp + 2);
    if (amp >= 0 && amp + 1 < t.size() && KeyOf(t[amp + 1])) taken += KeyOf(t[amp + 1]);
  }
  shown.assign(items.size(), {});
  for (size_t n = 0; n < items.size(); ++n) {
    const QString& t = texts[n];
    if (items[n]->IsLine() || t.contains('&') || t.isEmpty()) continue;
    int chosen = -1;
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
      for (int k = 0; k < t.size() && chosen < 0; ++k) {
        bool word_start = k == 0 || !t[k - 1].isLetterOrNumber();
        char key = KeyOf(t[k]);
        if (key && (pass == 1 || word_start) && taken.find(key) == std::string::npos) chosen = k;
      }
    if (chosen < 0) continue;
    taken += KeyOf(t[chosen]);
    QString with = t;
    with.insert(chosen, '&');
    shown[n] = S(with);
  }
}

}  // namespace

void TMenuItem::Build(QWidget* into, bool hotkeys) {
  std::vector<std::string> shown;
  if (hotkeys) AssignHotkeys(items_, shown);
  for (size_t n = 0; n < items_.size(); ++n) {
    TMenuItem* c = items_[n];
    if (hotkeys) {
      c->shown_ = shown[n];
      c->Changed();
    }
    if (c->items_.empty()) {
      into->addAction(c->action_);
      continue;
    }
    // A rebuild replaces the submenu of the previous build, which also disappears from any older
    // bar.
    delete c->menu_;
    c->menu_ = new QMenu(Q(c->ShownText()));
    // The bar shows the submenu's own action, not action_, so the item's state has to be copied to
    // it.
    c->menu_->setEnabled(c->enabled_);
    c->menu_->menuAction()->setVisible(c->visible_);
    c->Build(c->menu_, hotkeys);
    into->addAction(c->menu_->menuAction());
  }
}

TMainMenu::TMainMenu(TComponent* owner, std::string_view name) : TComponent(owner, name) {
  // The root has no owner, so the destructor deletes it, and its children with it.
  root_ = new TMenuItem(nullptr, {}, nullptr, {});
}

TMainMenu::~TMainMenu() { delete root_; }

QMenuBar* TMainMenu::BuildMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  root_->Build(bar, AutoHotkeys);
  return bar;
}

}  // namespace quinvo::ui
