#include "platform/ui/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/application.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

TMenuItem::TMenuItem(TComponent* owner, std::string_view name, TMenuItem* parent, std::string caption)
    : TComponent(owner, name), caption_(std::move(caption)), parent_(parent) {
  if (parent_) parent_->items_.push_back(this);
  action_ = new QAction(Q(caption_));
  QObject::connect(action_, &QAction::triggered, action_, [this] { Dispatch([this] { Click(); }); });
  Changed();
}

TMenuItem::~TMenuItem() {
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
void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  Changed();
}

void TMenuItem::Changed() {
  action_->setText(Q(caption_));
  action_->setSeparator(IsLine());
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
}

int TMenuItem::MenuIndex() const {
  if (!parent_) return -1;
  for (size_t i = 0; i < parent_->items_.size(); ++i)
    if (parent_->items_[i] == this) return static_cast<int>(i);
  return -1;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::Build(QMenu* into) {
  for (TMenuItem* c : items_) {
    if (c->items_.empty()) {
      into->addAction(c->action_);
    } else {
      delete c->menu_;
      c->menu_ = new QMenu(Q(c->caption_));
      c->menu_->setEnabled(c->enabled_);
      c->menu_->menuAction()->setVisible(c->visible_);
      c->Build(c->menu_);
      into->addMenu(c->menu_);
    }
  }
}

TMainMenu::TMainMenu(TComponent* owner, std::string_view name) : TComponent(owner, name) {
  root_ = new TMenuItem(nullptr, {}, nullptr, {});
}

TMainMenu::~TMainMenu() { delete root_; }

QMenuBar* TMainMenu::BuildMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  for (TMenuItem* top : root_->items_) {
    if (top->items_.empty()) {
      bar->addAction(top->action_);
      continue;
    }
    delete top->menu_;
    top->menu_ = new QMenu(Q(top->caption_));
    top->menu_->setEnabled(top->enabled_);
    top->menu_->menuAction()->setVisible(top->visible_);
    top->Build(top->menu_);
    bar->addMenu(top->menu_);
  }
  return bar;
}

}  // namespace quinvo::ui
