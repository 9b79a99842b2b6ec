#pragma once
// The window a top-level form shows in. A form keeps the size it was drawn
// with; when that is larger than the screen's work area, its window is cut
// to the work area and scrolls over the form. Inside the layer only.
#include <QRect>

class QWidget;

namespace quinvo::ui::detail {

// The widget of a form that is not embedded in another one.
bool IsTopFormSurface(const QWidget* w);
// The window showing a form: the form's own widget, or the scrolled frame
// holding it.
QWidget* FormWindow(QWidget* surface);
// Sets a top-level form's size and place (client coordinates, as
// QWidget::setGeometry). A form on screen is fitted at once: its window cut
// to the work area (scrolling when the form is larger) and moved inside it.
void PlaceForm(QWidget* surface, const QRect& wanted);

}  // namespace quinvo::ui::detail
