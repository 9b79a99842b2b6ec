/*
 * Acts on a grid as a user would in tests: row clicks go through the grid's own click handling
 * once it is known to be usable, wheel turns are sent as events to its viewport, and titles are
 * read back from the view's model. A click that cannot happen records a test failure and returns
 * false, which ends a series of clicks there.
 */
#include "platform/ui/db/testing/db_helpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemModel>
#include <QTableView>
#include <QWheelEvent>

#include "platform/ui/testing/helpers.h"

namespace quinvo::ui::testing {

bool SelectRow(TDBGrid* grid, int row, bool ctrl) {
  if (!CanInteract(grid)) {
    ADD_FAILURE() << "cannot click " << grid->Name() << ": hidden or disabled";
    return false;
  }
  if (row < 0 || row >= grid->RowCount()) {
    ADD_FAILURE() << grid->Name() << " has no row " << row;
    return false;
  }
  grid->UserClickRow(row, ctrl);
  return true;
}

bool SelectRows(TDBGrid* grid, const std::vector<int>& rows) {
  bool first = true;
  for (int r : rows) {
    if (!SelectRow(grid, r, !first)) return false;
    first = false;
  }
  return true;
}

// Sends one event per notch, 120 units each: -3 gives three events of -120, and 0 sends nothing.
void Wheel(TDBGrid* grid, int notches) {
  QWidget* vp = grid->View()->viewport();
  int step = notches < 0 ? -120 : 120;
  for (int i = 0; i < std::abs(notches); ++i) {
    QWheelEvent ev(QPointF(5, 5), vp->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, step), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &ev);
  }
}

std::vector<std::string> Titles(const TDBGrid* grid) {
  std::vector<std::string> out;
  const QAbstractItemModel* m = grid->View()->model();
  for (int i = 0; i < m->columnCount(); ++i)
    out.push_back(m->headerData(i, Qt::Horizontal).toString().toStdString());
  return out;
}

}  // namespace quinvo::ui::testing
