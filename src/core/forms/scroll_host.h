#pragma once
// A host panel that scrolls: the forms shown in it keep the size their
// controls need, and a screen smaller than that scrolls them instead of
// cutting their right or lower controls off.
#include <string_view>

#include "platform/ui/vcl.h"

class QScrollArea;

namespace quinvo::core {

class TScrollHost : public ui::TWinControl {
 public:
  TScrollHost(TComponent* owner, std::string_view name, ui::TWinControl* parent);

  QWidget* Container() const override;
  // The least size of the scrolled area; the area also fills the visible
  // part when that is larger.
  void SetContentSize(int width, int height);
  // The size of the scrolled area now (what a scroll can reach).
  int ContentWidth() const;
  int ContentHeight() const;

 private:
  QScrollArea* area_ = nullptr;
  QWidget* inner_ = nullptr;
};

// How far right and down the visible, unaligned children of the control
// reach (their right and bottom edges), plus a margin.
ui::TRect ExtensaoDosControles(const ui::TWinControl* c, int margem = 4);

}  // namespace quinvo::core
