/*
 * Wraps a Qt scroll area so that what is placed on its inner widget gets at least the size it
 * needs. ExtensaoDosControles measures how far a control's children reach; SetContentSize takes a
 * size, resizes the inner widget and realigns the children.
 */
#include "core/forms/scroll_host.h"

#include <QFrame>
#include <QScrollArea>
#include <algorithm>

namespace quinvo::core {

TScrollHost::TScrollHost(TComponent* owner, std::string_view name, ui::TWinControl* parent)
    : ui::TWinControl(owner, name, parent, new QScrollArea) {
  area_ = static_cast<QScrollArea*>(widget_.data());
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  inner_ = new QWidget;
  inner_->setAutoFillBackground(false);
  area_->setWidget(inner_);
  // The aligned children follow the scrolled area's size.
  InstallFilter(inner_);
}

QWidget* TScrollHost::Container() const { return inner_ ? inner_ : widget_.data(); }

void TScrollHost::SetContentSize(int width, int height) {
  if (!inner_) return;
  inner_->setMinimumSize(std::max(0, width), std::max(0, height));
  // At once, not at the next layout pass: the pages are laid out on it now.
  const QSize vista = area_->viewport()->size();
  // The larger value wins on each axis: an 800 by 600 view with content of 1000 by 400 gives 1000
  // by 600.
  inner_->resize(std::max(vista.width(), width), std::max(vista.height(), height));
  Realign();
}

int TScrollHost::ContentWidth() const { return inner_ ? inner_->width() : 0; }
int TScrollHost::ContentHeight() const { return inner_ ? inner_->height() : 0; }

ui::TRect ExtensaoDosControles(const ui::TWinControl* c, int margem) {
  ui::TRect r;
  if (!c) return r;
  for (const ui::TControl* f : c->ControlList()) {
    // Aligned children take their size from the parent, so counting them would measure the parent,
    // not the need.
    if (!f->Visible() || f->Align() != ui::alNone) continue;
    r.Right = std::max(r.Right, f->Left() + f->Width() + margem);
    r.Bottom = std::max(r.Bottom, f->Top() + f->Height() + margem);
  }
  return r;
}

}  // namespace quinvo::core
