/*
 * Binds a table view and a lookup combo box to datasets through data links, which turn dataset
 * notices into reloads, cursor moves and repaints. The grid copies no records: model and painting
 * read values by row position, while row_count_ tracks how many rows the view has been told of.
 * User actions travel the other way, moving the dataset's cursor first and only then editing or
 * marking a record. Selected records are kept as bookmarks beside their last known row and values,
 * so marks survive a reload. The flags loading_ and in_code_ stop notices caused by the controls'
 * own work from coming back as new work.
 */
#include "platform/ui/db/dbctrls.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QLineEdit>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include "platform/ui/application.h"
#include "platform/ui/cell_mask.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

// ---------------------------------------------------------------- columns

db::Field* TColumn::Field() const {
  // Looked up by name at each call, so nothing dangles when the dataset closes or its fields are
  // rebuilt. Null while there is no grid, no open dataset or no such field, which callers have to
  // test.
  db::Dataset* ds = grid_ ? grid_->DataSet() : nullptr;
  return ds && ds->Active() ? ds->FindField(FieldName) : nullptr;
}

// The column stays owned by the list and the returned pointer holds until Clear, since growing the
// vector moves the owning pointers and not the columns. The index is taken before the push, so the
// first column gets 0.
TColumn* TDBGridColumns::Add() {
  auto c = std::make_unique<TColumn>();
  c->grid_ = grid_;
  c->index_ = Count();
  items_.push_back(std::move(c));
  grid_->Reload();
  return items_.back().get();
}

// Ends the life of each column that Add returned. With no explicit column left, the grid falls
// back to the default ones that Reload builds from the dataset's fields.
void TDBGridColumns::Clear() {
  items_.clear();
  grid_->Reload();
}

// ---------------------------------------------------------------- bookmarks

bool TBookmarkList::CurrentRowSelected() const {
  db::Dataset* ds = grid_->DataSet();
  return ds && ds->Active() && !ds->IsEmpty() && Find(ds->GetBookmark());
}

// Marks or unmarks the record under the cursor; asking for the state it already has changes
// nothing, so a record is not listed twice. To mark another record the cursor must be moved to it
// first, as UserClickRow does.
void TBookmarkList::SetCurrentRowSelected(bool v) {
  db::Dataset* ds = grid_->DataSet();
  // a new row not yet posted has no bookmark of its own
  if (!ds || !ds->Active() || ds->IsEmpty() || ds->State() == db::DataSetState::Insert) return;
  db::Bookmark b = ds->GetBookmark();
  if (!b.Valid()) return;
  bool has = Find(b);
  if (v && !has) Add(b, ds);
  if (!v && has) Remove(b);
  if (grid_->View()) grid_->View()->viewport()->update();
}

bool TBookmarkList::Find(const db::Bookmark& b) const {
  return std::find(items_.begin(), items_.end(), b) != items_.end();
}

void TBookmarkList::Clear() {
  Reset();
  if (grid_->View()) grid_->View()->viewport()->update();
}

// Painting asks by row number because a bookmark can be had only for the record under the cursor.
// A selected record whose row is unknown is stored with row -1, and the test for negative rows
// keeps it from matching.
bool TBookmarkList::RowSelected(int row) const {
  if (row < 0) return false;
  for (const Seen& s : seen_)
    if (s.row == row) return true;
  return false;
}

namespace {

// A snapshot of the row in field order, by which Remap can recognize the record after it has moved
// to another position.
std::vector<db::Value> RowValues(const db::Dataset* ds, int row) {
  std::vector<db::Value> v;
  v.reserve(static_cast<size_t>(ds->FieldCount()));
  for (int i = 0; i < ds->FieldCount(); ++i) v.push_back(ds->ValueAt(row, i));
  return v;
}

// The range is tested before anything is read, and the row being inserted never matches. A
// different number of fields means the snapshot belongs to another layout, so it counts as no
// match.
bool RowHolds(const db::Dataset* ds, int row, const std::vector<db::Value>& values) {
  if (row < 0 || row >= ds->RowCountWithInsert() || row == ds->InsertIndex()) return false;
  if (static_cast<int>(values.size()) != ds->FieldCount()) return false;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (!(ds->ValueAt(row, i) == values[static_cast<size_t>(i)])) return false;
  return true;
}

}  // namespace

// The cursor must be on the record of the bookmark, since row and values are taken from the
// current position. items_ and seen_ run in parallel: entry i of one describes entry i of the
// other, so each change has to touch both.
void TBookmarkList::Add(const db::Bookmark& b, db::Dataset* ds) {
  items_.push_back(b);
  int row = ds->CurrentIndex();
  seen_.push_back(Seen{row, RowValues(ds, row)});
}

void TBookmarkList::Remove(const db::Bookmark& b) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == b) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Drops the marks without a repaint, for callers that redraw the view themselves afterwards; Clear
// is the variant that repaints.
void TBookmarkList::Reset() {
  items_.clear();
  seen_.clear();
}

// The cursor sits on a record: if it is selected, its row is known exactly.
void TBookmarkList::NoteCurrent(db::Dataset* ds) {
  // Outside Browse nothing is noted, so the snapshot is not taken from a record in the middle of
  // an edit.
  if (items_.empty() || ds->State() != db::DataSetState::Browse) return;
  db::Bookmark cur = ds->GetBookmark();
  int row = ds->CurrentIndex();
  // Suppose A was seen at row 4 and B at row 5, and the cursor now stands on B at row 4. B's entry
  // becomes 4 and A's becomes -1, so the two marks never claim the same row.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == cur) {
      seen_[i] = Seen{row, RowValues(ds, row)};
    } else if (seen_[i].row == row) {
      seen_[i].row = -1;  // another record took that row
    }
  }
}

// After the rows changed: drops records gone and finds each kept one again
// by its row, else by its values (the cursor stays put).
void TBookmarkList::Remap(db::Dataset* ds) {
  // Bookmarks that are no longer valid go first, from both lists at the same index, so that the
  // later passes work only on records that still exist.
  std::vector<db::Bookmark> items;
  std::vector<Seen> seen;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!ds->BookmarkValid(items_[i])) continue;
    items.push_back(items_[i]);
    seen.push_back(std::move(seen_[i]));
  }
  items_ = std::move(items);
  seen_ = std::move(seen);
  // One flag per row, so that two selected records with equal values cannot settle on the same
  // row. If they sat at rows 2 and 7 and a row above both went away, the search gives row 1 to the
  // first, skips it as taken for the second and goes on to row 6.
  std::vector<bool> taken(static_cast<size_t>(ds->RowCountWithInsert()), false);
  std::vector<bool> found(items_.size(), false);
  db::Bookmark cur = ds->State() == db::DataSetState::Browse ? ds->GetBookmark() : db::Bookmark{};
  // The cheap matches are all made before any search: the cursor's record, then records still
  // found at their old row. Otherwise a search for one record could take the row that a later one
  // still occupies.
  for (size_t i = 0; i < items_.size(); ++i) {
    int row = -1;
    if (cur.Valid() && items_[i] == cur) row = ds->CurrentIndex();
    else if (RowHolds(ds, seen_[i].row, seen_[i].values) && !taken[static_cast<size_t>(seen_[i].row)]) row = seen_[i].row;
    if (row >= 0 && row < static_cast<int>(taken.size())) {
      taken[static_cast<size_t>(row)] = true;
      seen_[i] = Seen{row, RowValues(ds, row)};
      found[i] = true;
    }
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    if (found[i]) continue;
    // Stays -1 when no free row holds the values: the record remains selected in the bookmark list
    // but no row is painted as marked, until NoteCurrent meets it under the cursor.
    seen_[i].row = -1;
    for (int r = 0; r < static_cast<int>(taken.size()); ++r) {
      if (!taken[static_cast<size_t>(r)] && RowHolds(ds, r, seen_[i].values)) {
        taken[static_cast<size_t>(r)] = true;
        seen_[i].row = r;
        break;
      }
    }
  }
}

// ---------------------------------------------------------------- link, model

class TDBGrid::Link : public db::DataLink {
 public:
  explicit Link(TDBGrid* g) : grid_(g) {}

 protected:
  void ActiveChanged() override { grid_->Reload(); }
  void DataSetChanged() override { grid_->Reload(); }
  // A scroll only moves the view's current cell. It must not reload, as a reload resets the model
  // and closes the open cell editor.
  void DataSetScrolled(int) override { grid_->CursorMoved(); }
  void RecordChanged(db::Field*) override { grid_->RecordChangedNotice(); }
  void LayoutChanged() override { grid_->Reload(); }
  void RowsFetched() override { grid_->RowsArrived(); }
  // Text still sitting in an open cell editor reaches its field here, without waiting for the
  // delegate to commit it.
  void UpdateData() override { grid_->HandOverEditorText(); }

 private:
  TDBGrid* grid_;
};

// A thin adapter between Qt's view and the grid: it stores no cells and passes each question on.
// Its notifications have to match what the grid reports, because the view keeps its own idea of
// the row count between them.
class TDBGrid::Model : public QAbstractTableModel {
 public:
  explicit Model(TDBGrid* g) : grid_(g) {}
  // The table is flat, so a valid parent, meaning a cell, has no children. The same test guards
  // the column count and the fetching of more rows.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->RowCount(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : grid_->ColumnCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(grid_->CellText(index.row(), index.column()));
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_->CellEditable(index.row(), index.column())) f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    grid_->SetCellText(index.row(), index.column(), S(value.toString()));
    return true;
  }
  // The title text is the column's caption, else the field's display label, else the field name.
  // The last also serves while the dataset is closed, when the column has no field. Font and
  // colour are answered only where they differ from the default, leaving the rest to the header.
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal) return {};
    TColumn* c = grid_->VisibleColumn(section);
    if (!c) return {};
    if (role == Qt::FontRole && c->Title.Font.Bold) {
      QFont f = grid_->View()->horizontalHeader()->font();
      f.setBold(true);
      return f;
    }
    if (role == Qt::ForegroundRole && c->Title.Font.Color != clWindowText) return ToQColor(c->Title.Font.Color);
    if (role != Qt::DisplayRole) return {};
    if (!c->Title.Caption.empty()) return Q(c->Title.Caption);
    db::Field* f = c->Field();
    return Q(f && !f->DisplayLabel.empty() ? f->DisplayLabel : c->FieldName);
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && grid_->CanFetchMoreRows(); }
  void fetchMore(const QModelIndex& parent) override {
    if (!parent.isValid()) grid_->FetchMoreRows();
  }
  // Qt wants the new count in force between the begin and end calls, so the grid's counter is
  // passed by reference and changed there. With 50 rows shown and 80 available, first is 50, last
  // is 79 and count becomes 80.
  void AppendRows(int first, int last, int& count) {
    beginInsertRows({}, first, last);
    count = last + 1;
    endInsertRows();
  }
  void RowChanged(int row) {
    if (row >= 0 && row < rowCount({})) emit dataChanged(index(row, 0), index(row, std::max(0, columnCount({}) - 1)));
  }

 private:
  TDBGrid* grid_;
};

namespace {

// Paints through the grid's PaintCell, without the base class's painting, and prepares the cell
// editors: edit mask first, then the grid's key events, then the notice to the grid that an editor
// is open.
class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(TDBGrid* g, QObject* parent) : QStyledItemDelegate(parent), grid_(g) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    grid_->PaintCell(p, o.rect, index.row(), index.column(), o.state & QStyle::State_HasFocus);
  }
  // A cell whose field has an edit mask is typed through it.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, index);
    InstallCellMask(qobject_cast<QLineEdit*>(w), Mascara(index));
    // A grid that handles typed characters (capitals, digits only) sees
    // those typed into its cell editor too.
    if (w && grid_->OnKeyPress) grid_->AdoptWidget(w);
    if (w) grid_->EditorOpened(w, index.row(), index.column());
    return w;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The base class puts the cell's text into the editor first; the fitting to the mask works on
    // that text.
    QStyledItemDelegate::setEditorData(editor, index);
    FitCellTextToMask(qobject_cast<QLineEdit*>(editor), Mascara(index));
  }

 private:
  std::string Mascara(const QModelIndex& index) const {
    TColumn* c = grid_->VisibleColumn(index.column());
    db::Field* f = c ? c->Field() : nullptr;
    return f ? f->EditMask : std::string();
  }
  TDBGrid* grid_;
};

}  // namespace

// ---------------------------------------------------------------- grid

TDBGrid::TDBGrid(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new QTableView()), link_(std::make_unique<Link>(this)) {
  color_ = clWindow;
  options_ = {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete};
  QTableView* v = View();
  // The view becomes the model's parent and deletes it, as it does the delegate created below.
  model_ = new Model(this);
  model_->setParent(v);
  v->setModel(model_);
  auto* delegate = new GridDelegate(this, v);
  v->setItemDelegate(delegate);
  // An editor confirmed (its text committed) or abandoned has nothing left
  // to hand over.
  QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, widget_.data(), [this](QWidget* e) {
    if (editor_ != e) return;
    editor_ = nullptr;
    editor_typed_ = false;
  });
  // Qt's own selection is off because PaintCell works out the marked look from the bookmarks and
  // the cursor.
  v->setSelectionMode(QAbstractItemView::NoSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(20);
  v->horizontalHeader()->setSectionsClickable(false);
  InstallFilter(v->viewport());
  QObject::connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, widget_.data(),
                   [this](const QModelIndex& now, const QModelIndex&) {
                     // in_code_ is set while the grid itself moves the view's current cell.
                     // Without this test, following the dataset's cursor would send the move back
                     // to the dataset through GoToRow.
                     if (in_code_ || !now.isValid()) return;
                     int row = now.row();
                     Dispatch([this, row] { GoToRow(row); });
                   });
  QObject::connect(v->horizontalHeader(), &QHeaderView::sectionClicked, widget_.data(), [this](int section) {
    if (OnTitleClick) Dispatch([this, section] { OnTitleClick(VisibleColumn(section)); });
  });
  ApplyColor();
  ApplyFont();
}

// The link goes first, so no dataset notice reaches a grid that is being taken apart. DataSource
// and DataSet test link_ for null and answer null from then on.
TDBGrid::~TDBGrid() { link_.reset(); }

QTableView* TDBGrid::View() const { return static_cast<QTableView*>(widget_.data()); }
TDataSource* TDBGrid::DataSource() const { return link_ ? link_->GetDataSource() : nullptr; }
db::Dataset* TDBGrid::DataSet() const { return link_ ? link_->DataSet() : nullptr; }

void TDBGrid::SetDataSource(TDataSource* ds) {
  link_->SetDataSource(ds);
  Reload();
}

// The marked records, or the current one when none is marked, so a command on "the chosen rows"
// also works without multiple selection. The fallback applies only in Browse; during an edit or
// insert the answer is empty.
std::vector<db::Bookmark> TDBGrid::ChosenRows() const {
  if (selected_.Count() > 0) return selected_.List();
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active() || ds->IsEmpty() || ds->State() != db::DataSetState::Browse) return {};
  db::Bookmark b = ds->GetBookmark();
  if (!b.Valid()) return {};
  return {b};
}

void TDBGrid::SetOptions(TDBGridOptions o) {
  options_ = std::move(o);
  View()->setEditTriggers(HasOption(dgEditing) ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                     QAbstractItemView::AnyKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
  View()->horizontalHeader()->setVisible(HasOption(dgTitles));
  View()->horizontalHeader()->setSectionsClickable(HasOption(dgTitleClick));
  View()->setShowGrid(HasOption(dgColLines) || HasOption(dgRowLines));
  // Marks left behind would no longer be painted, yet ChosenRows would still return them.
  if (!HasOption(dgMultiSelect)) selected_.Clear();
  View()->viewport()->update();
}

void TDBGrid::SetFixedColor(TColor c) {
  fixed_color_ = c;
  QPalette p = View()->horizontalHeader()->palette();
  p.setColor(QPalette::Button, ToQColor(c));
  p.setColor(QPalette::Window, ToQColor(c));
  View()->horizontalHeader()->setPalette(p);
}

void TDBGrid::SetGridLineWidth(int w) { grid_line_width_ = w; }

void TDBGrid::SetBorderStyle(TBorderStyle b) {
  border_style_ = b;
  View()->setFrameShape(b == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

bool TDBGrid::DrawingCurrentRecord() const {
  db::Dataset* ds = DataSet();
  return ds && ds->Active() && drawing_row_ >= 0 && ds->CurrentIndex() == drawing_row_;
}

db::Field* TDBGrid::FieldOf(std::string_view name) const {
  db::Dataset* ds = DataSet();
  return ds && ds->Active() ? ds->FindField(name) : nullptr;
}

// One column per visible field, in field order, with indexes that count only the visible ones. A
// display width of 10 characters gives 70 pixels; a field without one gets 64.
void TDBGrid::RebuildDefaultColumns() {
  default_columns_.clear();
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active()) return;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    db::Field* f = ds->Fields(i);
    if (!f->Visible) continue;
    auto c = std::make_unique<TColumn>();
    c->grid_ = this;
    c->index_ = static_cast<int>(default_columns_.size());
    c->FieldName = f->FieldName();
    c->Width = f->DisplayWidth > 0 ? f->DisplayWidth * 7 : 64;
    default_columns_.push_back(std::move(c));
  }
}

// A single explicit column is enough to switch the default ones off, even if it is hidden; the
// grid then has 0 columns. VisibleColumn makes the same choice, and the two have to agree.
int TDBGrid::ColumnCount() const {
  int n = 0;
  if (columns_.Count() > 0) {
    for (int i = 0; i < columns_.Count(); ++i)
      if (columns_.Items(i)->Visible) ++n;
    return n;
  }
  return static_cast<int>(default_columns_.size());
}

// Turns the view's column number into a column by skipping hidden ones. With A, a hidden B and C,
// 0 gives A, 1 gives C and 2 gives null. The number is therefore not the column's index_ once
// something before it is hidden.
TColumn* TDBGrid::VisibleColumn(int i) const {
  if (columns_.Count() > 0) {
    int n = 0;
    for (int k = 0; k < columns_.Count(); ++k) {
      TColumn* c = columns_.Items(k);
      if (!c->Visible) continue;
      if (n++ == i) return c;
    }
    return nullptr;
  }
  return i >= 0 && i < static_cast<int>(default_columns_.size()) ? default_columns_[static_cast<size_t>(i)].get()
                                                                 : nullptr;
}

std::string TDBGrid::CellText(int row, int col) const {
  TColumn* c = VisibleColumn(col);
  if (!c || row < 0 || row >= RowCount()) return {};
  db::Field* f = FieldOf(c->FieldName);
  return f ? f->FormatValue(f->DataSet()->ValueAt(row, f->Index())) : std::string();
}

// Both sides must allow writing: the grid's options, the dataset, the field and the column. Row
// selection rules out cell editing even when dgEditing is set.
bool TDBGrid::CellEditable(int row, int col) const {
  if (!HasOption(dgEditing) || HasOption(dgRowSelect) || row < 0 || row >= RowCount()) return false;
  db::Dataset* ds = DataSet();
  TColumn* c = VisibleColumn(col);
  db::Field* f = c ? c->Field() : nullptr;
  return ds && ds->CanModify() && f && !f->ReadOnly && !c->ReadOnly;
}

void TDBGrid::SetCellText(int row, int col, const std::string& text) {
  if (!CellEditable(row, col)) return;
  // The cursor moves before the edit starts, because GoToRow ends an edit in progress when it has
  // to leave the row.
  Dispatch([&] {
    db::Dataset* ds = DataSet();
    if (!GoToRow(row)) return;  // never write into another row
    if (ds->State() == db::DataSetState::Browse) ds->Edit();
    VisibleColumn(col)->Field()->SetAsString(text);
  });
}

void TDBGrid::EditorOpened(QWidget* editor, int row, int col) {
  editor_ = editor;
  editor_row_ = row;
  editor_col_ = col;
  editor_typed_ = false;
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return;
  // textEdited fires for the user's typing and not for text set by code, so loading the cell's
  // value leaves editor_typed_ false. The first keystroke already puts the dataset into Edit,
  // rather than the later commit. The state is tested again after GoToRow, since handlers run by
  // the move may have changed it.
  QObject::connect(line, &QLineEdit::textEdited, line, [this, line](const QString&) {
    if (editor_ != line) return;
    editor_typed_ = true;
    db::Dataset* ds = DataSet();
    if (!ds || !ds->Active() || ds->State() != db::DataSetState::Browse) return;
    const int row = editor_row_;
    Dispatch([&] {
      if (GoToRow(row) && ds->State() == db::DataSetState::Browse) ds->Edit();
    });
  });
}

void TDBGrid::HandOverEditorText() {
  auto* line = qobject_cast<QLineEdit*>(editor_.data());
  db::Dataset* ds = DataSet();
  if (!line || !editor_typed_ || !ds || !ds->Active()) return;
  if (ds->State() != db::DataSetState::Edit && ds->State() != db::DataSetState::Insert) return;
  if (ds->CurrentIndex() != editor_row_) return;  // never into another row
  TColumn* c = VisibleColumn(editor_col_);
  db::Field* f = c ? c->Field() : nullptr;
  if (!f || !CellEditable(editor_row_, editor_col_)) return;
  // Cleared before the field is written: the write can come back through the link and end in
  // Reload, which would hand over the same text again while the flag stood.
  editor_typed_ = false;
  // Read as the delegate commits it (a masked cell without its blanks); a
  // text the field refuses stops the post with the conversion error.
  f->SetAsString(S(line->text()));
  // The field holds the text now: the editor closes without committing it
  // again, so a later focus change does not start another edit.
  if (auto* d = View()->itemDelegate()) emit d->closeEditor(line, QAbstractItemDelegate::NoHint);
}

// True only when the cursor ends on the wanted record, so callers must check it before writing.
// Asking for the current row returns at once and leaves an edit in progress untouched; any other
// row first settles the pending edit.
bool TDBGrid::GoToRow(int row) {
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active() || row < 0) return false;
  if (row == ds->CurrentIndex()) return true;
  if (ds->State() != db::DataSetState::Browse) {
    int ins = ds->InsertIndex();
    int before = ds->RowCountWithInsert();
    ds->CheckBrowseMode();
    // a new row left unposted went away: the rows below it moved up
    if (ins >= 0 && ds->RowCountWithInsert() < before && row > ins) --row;
  }
  if (row < 0 || row >= ds->FetchedCount()) return false;
  // Rows count from 0 here and record numbers from 1. The result is compared afterwards, as the
  // move may not end where it was asked to.
  if (row != ds->CurrentIndex()) ds->SetRecNo(row + 1);
  return ds->CurrentIndex() == row;
}

void TDBGrid::Reload() {
  // Notices that arrive while a reload is running are dropped; the running one already reads the
  // current state.
  if (loading_ || !model_) return;
  // The rows are shown again and the open editor goes with them: a row still
  // being edited keeps what was typed into it.
  if (editor_typed_) Dispatch([this] { HandOverEditorText(); });
  // Closed before the rows go, so the focus it gives back to the grid finds
  // the current cell still there and the cursor stays on its row.
  if (editor_) {
    if (auto* d = View()->itemDelegate()) emit d->closeEditor(editor_.data(), QAbstractItemDelegate::NoHint);
  }
  editor_ = nullptr;
  editor_typed_ = false;
  loading_ = true;
  db::Dataset* ds = DataSet();
  if (ds && ds->Active()) {
    // rows are read by position when shown: nothing to copy, no scrolling
    row_count_ = ds->RowCountWithInsert();
    // The marks find their new rows before the model resets, so the repaint that follows uses
    // matching row numbers.
    selected_.Remap(ds);
  } else {
    row_count_ = 0;
    selected_.Reset();
  }
  RebuildDefaultColumns();
  model_->Reset();
  for (int i = 0; i < ColumnCount(); ++i)
    if (TColumn* c = VisibleColumn(i)) View()->setColumnWidth(i, c->Width);
  // Lowered before CursorMoved, which does nothing while it is set. That call is needed because
  // the model reset has cleared the view's current cell.
  loading_ = false;
  CursorMoved();
}

void TDBGrid::CursorMoved() {
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active() || loading_) return;
  // When the count differs this runs Reload, which ends in a CursorMoved of its own. By then the
  // counts agree, so the nesting stops there.
  SyncRowCount();
  selected_.NoteCurrent(ds);
  int row = ds->CurrentIndex();
  in_code_ = true;
  // The column the user was in is kept. After a model reset there is no current cell and its
  // column is -1, which becomes 0.
  if (row >= 0 && row < RowCount()) View()->setCurrentIndex(model_->index(row, std::max(0, View()->currentIndex().column())));
  in_code_ = false;
  View()->viewport()->update();
}

void TDBGrid::RecordChangedNotice() {
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active() || loading_) return;
  SyncRowCount();
  model_->RowChanged(ds->CurrentIndex());
}

// Limited to Browse, so that scrolling to the end of the view does not fetch rows in the middle of
// an edit.
bool TDBGrid::CanFetchMoreRows() const {
  db::Dataset* ds = DataSet();
  return ds && ds->Active() && ds->State() == db::DataSetState::Browse && ds->CanFetchMore();
}

void TDBGrid::FetchMoreRows() {
  if (!CanFetchMoreRows()) return;
  db::Dataset* ds = DataSet();
  Dispatch([ds] { ds->FetchMore(); });
}

void TDBGrid::RowsArrived() {
  db::Dataset* ds = DataSet();
  if (!ds || !ds->Active() || loading_ || !model_) return;
  int n = ds->RowCountWithInsert();
  // Growth is announced as rows added at the end, which keeps the scroll position and an open
  // editor. A smaller count cannot be told that way and takes the full reload.
  if (n > row_count_) model_->AppendRows(row_count_, n - 1, row_count_);
  else if (n != row_count_) Reload();
}

void TDBGrid::SyncRowCount() {
  db::Dataset* ds = DataSet();
  int n = ds && ds->Active() ? ds->RowCountWithInsert() : 0;
  if (n != row_count_) Reload();
}

db::Value TDBGrid::DrawingValue(std::string_view field) const {
  db::Field* f = FieldOf(field);
  if (!f || drawing_row_ < 0 || drawing_row_ >= RowCount()) return {};
  return f->DataSet()->ValueAt(drawing_row_, f->Index());
}

std::string TDBGrid::DrawingText(std::string_view field) const {
  db::Field* f = FieldOf(field);
  if (!f || drawing_row_ < 0 || drawing_row_ >= RowCount()) return {};
  return f->FormatValue(f->DataSet()->ValueAt(drawing_row_, f->Index()));
}

// Works only during PaintCell, which sets canvas_ and drawing_row_. For a cell from 100 to 160 and
// a text 20 wide, the text starts at 102 on the left, at 137 right-aligned (160 - 3 - 20) and at
// 120 centred.
void TDBGrid::DefaultDrawColumnCell(const TRect& r, int DataCol, TColumn* Column, TGridDrawState) {
  if (!canvas_) return;
  std::string text = CellText(drawing_row_, DataCol);
  int x = r.Left + 2;
  int w = canvas_->TextWidth(text);
  if (Column && Column->Alignment == taRightJustify) x = r.Right - 3 - w;
  if (Column && Column->Alignment == taCenter) x = r.Left + (r.Width() - w) / 2;
  canvas_->TextRect(r, x, r.Top + 2, text);
}

void TDBGrid::PaintCell(QPainter* p, const QRect& qr, int row, int col, bool focused) {
  TColumn* column = VisibleColumn(col);
  db::Dataset* ds = DataSet();
  bool current = ds && ds->Active() && ds->CurrentIndex() == row;
  bool selected = (HasOption(dgMultiSelect) && selected_.RowSelected(row)) ||
                  (current && (HasOption(dgRowSelect) || (focused && View()->hasFocus())));
  TGridDrawState state;
  if (selected) state.insert(gdSelected);
  if (current && focused) state.insert(gdFocused);
  TCanvas canvas(p);
  canvas.Font.Assign(font_);
  if (column && column->Font.Bold) {
    TFontStyles style = canvas.Font.Style();
    style.insert(fsBold);
    canvas.Font.SetStyle(style);
  }
  // A column colour of clWindow counts as not set and lets the grid's own colour through; the
  // selection colours then override either.
  canvas.Brush.Color = column && column->Color != clWindow ? column->Color : color_;
  if (selected) {
    canvas.Brush.Color = clHighlight;
    canvas.Font.SetColor(clHighlightText);
  }
  // The right and bottom edges lie one past the last pixel, whereas QRect's own right() and
  // bottom() name the last pixel itself.
  TRect r{qr.left(), qr.top(), qr.left() + qr.width(), qr.top() + qr.height()};
  // The previous canvas and row are put back at the end, so a paint started inside another leaves
  // the outer one's drawing state intact.
  TCanvas* old = canvas_;
  int old_row = drawing_row_;
  canvas_ = &canvas;
  drawing_row_ = row;
  // With DefaultDrawing on, the handler draws over the finished cell. With it off, the handler
  // draws alone, and may call DefaultDrawColumnCell itself. Without a handler the default drawing
  // runs in either case.
  if (DefaultDrawing || !OnDrawColumnCell) DefaultDrawColumnCell(r, col, column, state);
  if (OnDrawColumnCell) Dispatch([&] { OnDrawColumnCell(this, r, col, column, state); });
  canvas_ = old;
  drawing_row_ = old_row;
}

bool TDBGrid::HandleEvent(QObject* watched, QEvent* event) {
  QTableView* v = View();
  if (!v || watched != v->viewport()) return false;
  if (event->type() == QEvent::Wheel) {
    auto* we = static_cast<QWheelEvent*>(event);
    int steps = we->angleDelta().y() > 0 ? -1 : 1;
    // The wheel moves the dataset's cursor instead of scrolling the view: a turn away from the
    // user goes one record back. The view follows through the link's scroll notice.
    if (db::Dataset* ds = DataSet(); ds && ds->Active()) Dispatch([&] { ds->MoveBy(steps); });
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton) return false;
    QModelIndex index = v->indexAt(me->position().toPoint());
    if (!index.isValid()) return false;
    // The view's cell is set first because UserClickRow reads the clicked column from it, with
    // in_code_ keeping the row change from moving the dataset ahead of it. The press is then left
    // unconsumed, so the view still handles it.
    in_code_ = true;
    v->setCurrentIndex(index);
    in_code_ = false;
    UserClickRow(index.row(), me->modifiers() & Qt::ControlModifier, me->modifiers() & Qt::ShiftModifier);
    return false;
  }
  return false;
}

void TDBGrid::UserClickRow(int row, bool ctrl, bool shift) {
  db::Dataset* ds = DataSet();
  if (!ds || row < 0 || row >= RowCount()) return;
  Dispatch([&] {
    const bool multi = HasOption(dgMultiSelect);
    // Shift marks the range from the anchor, which stays put so that a second Shift click measures
    // from the same row. Holding Ctrl as well keeps the earlier marks.
    if (multi && shift && anchor_row_ >= 0 && anchor_row_ < RowCount()) {
      if (!ctrl) selected_.Reset();
      const int step = row >= anchor_row_ ? 1 : -1;
      // The end is tested after the row is handled, so both ends are included in either direction:
      // anchor 3 and a click on 6 visit 3, 4, 5, 6, and a click on 1 visits 3, 2, 1. The cursor
      // walks along because only the current record can be marked.
      for (int r = anchor_row_;; r += step) {
        if (GoToRow(r) && !selected_.CurrentRowSelected()) selected_.SetCurrentRowSelected(true);
        if (r == row) break;
      }
      GoToRow(row);
    } else {
      anchor_row_ = row;
      GoToRow(row);
      if (multi) {
        if (ctrl) {
          selected_.SetCurrentRowSelected(!selected_.CurrentRowSelected());
        } else {
          selected_.Reset();
          selected_.SetCurrentRowSelected(true);
        }
      }
    }
    TColumn* c = VisibleColumn(std::max(0, View()->currentIndex().column()));
    if (OnCellClick) OnCellClick(c);
  });
  View()->viewport()->update();
}

// ---------------------------------------------------------------- lookup

class TDBLookupComboBox::ListLink : public db::DataLink {
 public:
  explicit ListLink(TDBLookupComboBox* c) : combo_(c) {}

 protected:
  void ActiveChanged() override { combo_->ReloadList(); }
  void DataSetChanged() override { combo_->ReloadList(); }
  // The choices do not depend on where the list's cursor stands, and UserSelect moves that cursor
  // itself, so a scroll must not rebuild the list.
  void DataSetScrolled(int) override {}
  void LayoutChanged() override { combo_->ReloadList(); }

 private:
  TDBLookupComboBox* combo_;
};

// Here a scroll does matter: another record of the edited dataset brings another key to show.
class TDBLookupComboBox::FieldLink : public db::DataLink {
 public:
  explicit FieldLink(TDBLookupComboBox* c) : combo_(c) {}

 protected:
  void ActiveChanged() override { combo_->FieldChanged(); }
  void DataSetChanged() override { combo_->FieldChanged(); }
  void DataSetScrolled(int) override { combo_->FieldChanged(); }
  void RecordChanged(db::Field*) override { combo_->FieldChanged(); }

 private:
  TDBLookupComboBox* combo_;
};

TDBLookupComboBox::TDBLookupComboBox(TComponent* owner, std::string_view name, TWinControl* parent)
    : TComboBox(owner, name, parent),
      list_link_(std::make_unique<ListLink>(this)),
      field_link_(std::make_unique<FieldLink>(this)) {
  SetStyle(csDropDownList);
}

TDBLookupComboBox::~TDBLookupComboBox() {
  list_link_.reset();
  field_link_.reset();
}

TDataSource* TDBLookupComboBox::ListSource() const { return list_link_->GetDataSource(); }
void TDBLookupComboBox::SetListSource(TDataSource* ds) {
  list_link_->SetDataSource(ds);
  ReloadList();
}
void TDBLookupComboBox::SetKeyField(std::string f) {
  key_field_ = std::move(f);
  ReloadList();
}
void TDBLookupComboBox::SetListField(std::string f) {
  list_field_ = std::move(f);
  ReloadList();
}
TDataSource* TDBLookupComboBox::DataSource() const { return field_link_->GetDataSource(); }
void TDBLookupComboBox::SetDataSource(TDataSource* ds) {
  field_link_->SetDataSource(ds);
  FieldChanged();
}
void TDBLookupComboBox::SetDataField(std::string f) {
  data_field_ = std::move(f);
  FieldChanged();
}

// Fills keys_ and the visible texts side by side, so item i stands for key i; ShowKey and
// UserSelect rely on that. Fetching the rows may send notices that lead back here, which loading_
// turns away, and the guard lowers the flag even when an exception leaves the method.
void TDBLookupComboBox::ReloadList() {
  if (loading_) return;
  struct Guard {
    bool& b;
    Guard(bool& x) : b(x) { b = true; }
    ~Guard() { b = false; }
  } guard(loading_);
  keys_.clear();
  TStrings texts;
  db::Dataset* ds = list_link_->DataSet();
  if (ds && ds->Active() && !key_field_.empty()) {
    ds->FetchAll();  // the list offers every row of its source
    // Only the first of several list fields is shown: "name;city" gives "name". Without a list
    // field the key itself is shown.
    std::string shown = list_field_.empty() ? key_field_ : list_field_.substr(0, list_field_.find(';'));
    db::Field* key = ds->FindField(key_field_);
    db::Field* text = ds->FindField(shown);
    if (key && text) {
      // read by position: the list's cursor and its scroll handlers stay still
      for (int row = 0; row < ds->RowCountWithInsert(); ++row) {
        if (row == ds->InsertIndex()) continue;  // not posted: no choice yet
        keys_.push_back(ds->ValueAt(row, key->Index()));
        texts.Add(text->FormatValue(ds->ValueAt(row, text->Index())));
      }
    }
  }
  Items().Assign(texts);
  // The new items may hold the key at another position or not at all, so the shown choice is
  // worked out again from key_value_.
  ShowKey();
}

void TDBLookupComboBox::FieldChanged() {
  db::Dataset* ds = field_link_->DataSet();
  // A closed dataset or a missing field leaves the last key as it was; an open one with a null
  // value does replace it and so clears the choice.
  if (!ds || !ds->Active() || data_field_.empty()) return;
  db::Field* f = ds->FindField(data_field_);
  if (!f) return;
  key_value_ = f->AsVariant();
  ShowKey();
}

// A null or unlisted key gives index -1, no choice, while key_value_ keeps the unlisted key for a
// later reload that may contain it. Comparing the texts as well lets keys match that differ in
// type but read the same. With duplicate keys the first wins.
void TDBLookupComboBox::ShowKey() {
  int index = -1;
  if (!key_value_.IsNull()) {
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == key_value_ || keys_[i].ToText() == key_value_.ToText()) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  TComboBox::SetItemIndex(index);
}

// Changes only what is shown; unlike UserSelect it writes nothing to the data field and fires no
// event.
void TDBLookupComboBox::SetKeyValue(const db::Value& v) {
  key_value_ = v;
  ShowKey();
}

void TDBLookupComboBox::UserSelect(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return;
  Dispatch([&] {
    key_value_ = keys_[static_cast<size_t>(index)];
    ShowKey();
    // The list's dataset is brought to the chosen record, and the data field is written after it,
    // so the handlers of Click and OnCloseUp at the end find both in place.
    if (db::Dataset* list = list_link_->DataSet()) list->Locate(key_field_, key_value_);
    db::Dataset* ds = field_link_->DataSet();
    if (ds && ds->Active() && !data_field_.empty()) {
      if (ds->State() == db::DataSetState::Browse && field_link_->GetDataSource()->AutoEdit) ds->Edit();
      if (db::Field* f = ds->FindField(data_field_)) f->SetValue(key_value_);
    }
    Click();
    if (OnCloseUp) OnCloseUp(this);
  });
}

void PaintLookupGrid(TDBGrid* grid, TColor background) {
  // The handler belongs to the grid it captures, so the pointer lives as long as the handler can
  // be called by it. The fill covers what was drawn before, highlight included, so a selected row
  // is told by bold black text instead, and the text is drawn again last.
  grid->OnDrawColumnCell = [grid, background](TObject*, const TRect& r, int col, TColumn* column, TGridDrawState state) {
    TCanvas* canvas = grid->Canvas();
    canvas->Brush.Color = background;
    canvas->FillRect(r);
    if (state.count(gdSelected)) {
      canvas->Font.SetStyle({fsBold});
      canvas->Font.SetSize(8);
      canvas->Font.SetColor(clBlack);
    }
    grid->DefaultDrawColumnCell(r, col, column, state);
  };
}

// A turn towards the user goes to the next item: from item 2, -120 gives 3 and 120 gives 1. At
// either end nothing changes, but the result is still true, because it tells that the lookup has
// the focus and not that the choice moved.
bool MoveFocusedChoice(TComboBox* l, int delta) {
  if (!l->Focused()) return false;
  const int proximo = l->ItemIndex() + (delta < 0 ? 1 : -1);
  if (proximo >= 0 && proximo < l->Items().Count() && proximo != l->ItemIndex()) l->UserSelect(proximo);
  return true;
}

namespace {

// Watches every turn of the wheel over the lookup's window: while the lookup
// has the focus the turn moves its choice and goes no further, wherever the
// mouse is over that window.
class FocusedChoiceWheel : public QObject {
 public:
  explicit FocusedChoiceWheel(TComboBox* l) : QObject(l->Handle()), own_(l->Handle()) {
    // The filter sits on the application to see turns aimed at other widgets too. The lookup's
    // widget is the parent of this object, so both go together and the filter with them.
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    // Qt also passes the event through window objects that are not widgets; the cast gives null
    // for those and they go on untouched, so a turn is acted on only once it reaches a widget.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || !own_ || target->window() != own_->window()) return false;
    auto* lookup = dynamic_cast<TComboBox*>(TControl::FromWidget(own_));
    if (!lookup || !lookup->Focused()) return false;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // A purely sideways turn has no vertical part and is passed on.
    if (delta == 0) return false;
    Dispatch([&] { MoveFocusedChoice(lookup, delta); });
    return true;
  }

 private:
  QPointer<QWidget> own_;
};

}  // namespace

void WheelMovesFocusedChoice(TComboBox* l) {
  if (l->Handle()) new FocusedChoiceWheel(l);
  // A lookup without the focus never takes the turn for itself.
  l->OnMouseWheel = [](TObject*, TShiftState, int, int, int, bool& handled) { handled = true; };
}

}  // namespace quinvo::ui
