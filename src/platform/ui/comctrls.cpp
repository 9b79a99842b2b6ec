/*
 * Wraps Qt's tab, table and tree widgets as a page control, a string grid and a tree view with
 * their own events. Qt's change signals reach the caller's handlers through Dispatch; in_code_ is
 * raised while this code changes a widget itself, so that such changes stay silent. Pages and tree
 * nodes are also kept in lists beside Qt's own, matched by widget handle or by a node pointer
 * stored in the tree item. When a grid cell's editor opens, the grid asks for the cell's mask, and
 * a filter then applies it to the typed keys.
 */
#include "platform/ui/comctrls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/ui/application.h"
#include "platform/ui/cell_mask.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/qt_util.h"

namespace quinvo::ui {

// ---------------------------------------------------------------- pages

TTabSheet::TTabSheet(TComponent* owner, std::string_view name, TPageControl* page_control)
    : TWinControl(owner, name, page_control, new QWidget()), page_control_(page_control) {
  widget_->setFocusPolicy(Qt::NoFocus);
  caption_ = std::string(name);
  // InsertControl adds the tab with an empty title, so this call gives it its text.
  if (page_control_) page_control_->UpdateTab(this);
}

void TTabSheet::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (page_control_) page_control_->UpdateTab(this);
}

void TTabSheet::SetTabVisible(bool v) {
  tab_visible_ = v;
  if (page_control_) page_control_->UpdateTab(this);
}

int TTabSheet::PageIndex() const {
  if (!page_control_) return -1;
  for (int i = 0; i < page_control_->PageCount(); ++i)
    if (page_control_->Pages(i) == this) return i;
  return -1;
}

TPageControl::TPageControl(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new QTabWidget()) {
  QTabWidget* t = Tabs();
  QObject::connect(t, &QTabWidget::currentChanged, widget_.data(), [this](int index) {
    // A change made by code just moves the remembered index: it cannot be refused and raises no
    // event.
    if (in_code_) {
      last_index_ = index;
      return;
    }
    bool allow = true;
    if (OnChanging && last_index_ >= 0) {
      // Qt has already switched pages when the signal comes, so a refusal means switching back.
      // From page 0, a click on page 2 with allow set to false goes 0, 2, 0, and OnChange does not
      // run. last_index_ still holds 0 at that point because it is updated only after the answer.
      Dispatch([&] { OnChanging(this, allow); });
    }
    if (!allow) {
      in_code_ = true;
      Tabs()->setCurrentIndex(last_index_);
      in_code_ = false;
      return;
    }
    last_index_ = index;
    if (OnChange) Dispatch([this] { OnChange(this); });
  });
  ApplyFont();
}

QTabWidget* TPageControl::Tabs() const { return static_cast<QTabWidget*>(widget_.data()); }

void TPageControl::InsertControl(TControl* c) {
  TWinControl::InsertControl(c);
  // A tab sheet is still being built here: its constructor runs UpdateTab.
  if (std::find(pages_.begin(), pages_.end(), c) != pages_.end()) return;
  pages_.push_back(c);
  // Qt selects the first tab added and signals it; the flag keeps that from reaching OnChange.
  in_code_ = true;
  Tabs()->addTab(c->Handle(), QString());
  in_code_ = false;
  if (last_index_ < 0) last_index_ = Tabs()->currentIndex();
}

void TPageControl::RemoveControl(TControl* c) {
  TWinControl::RemoveControl(c);
  auto it = std::find(pages_.begin(), pages_.end(), c);
  if (it == pages_.end()) return;
  pages_.erase(it);
  // The page leaves the list even when a widget is already gone, as there is no tab to take out
  // then. removeTab does not delete the page's widget.
  if (widget_ && c->Handle()) {
    in_code_ = true;
    int i = Tabs()->indexOf(c->Handle());
    if (i >= 0) Tabs()->removeTab(i);
    in_code_ = false;
  }
}

void TPageControl::UpdateTab(TTabSheet* page) {
  int i = Tabs()->indexOf(page->Handle());
  if (i < 0) return;
  Tabs()->setTabText(i, Q(page->Caption()));
  Tabs()->setTabVisible(i, page->TabVisible());
}

TTabSheet* TPageControl::ActivePage() const {
  int i = Tabs()->currentIndex();
  if (i < 0) return nullptr;
  // Goes from the tab's widget back to the page by handle, so the answer does not rely on tab
  // order matching the list.
  QWidget* w = Tabs()->widget(i);
  for (int k = 0; k < PageCount(); ++k)
    if (Pages(k)->Handle() == w) return Pages(k);
  return nullptr;
}

// Neither OnChanging nor OnChange runs for a change made here. A null page is ignored.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (!page) return;
  in_code_ = true;
  Tabs()->setCurrentWidget(page->Handle());
  in_code_ = false;
  last_index_ = Tabs()->currentIndex();
}

int TPageControl::ActivePageIndex() const {
  TTabSheet* p = ActivePage();
  return p ? p->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
  if (index >= 0 && index < PageCount()) SetActivePage(Pages(index));
}

// ---------------------------------------------------------------- string grid

namespace {

// Typing over a cell through its edit mask.
class MaskFilter : public QObject {
 public:
  // The editor is the filter's parent and deletes it, so edit_ stays valid for the filter's whole
  // life.
  MaskFilter(QLineEdit* edit, std::string mask) : QObject(edit), edit_(edit), mask_(mask) {}
  // Returning true swallows the key; false lets the editor handle it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    QString t = ke->text();
    std::u32string text = Utf8ToU32(S(edit_->text()));
    int cursor = edit_->cursorPosition();
    if (edit_->hasSelectedText()) {
      cursor = edit_->selectionStart();
      // The selection is cleared in the local copy first. The editor gets that copy only on
      // Backspace or an accepted character, so an arrow key or a refused character leaves the
      // selected text as it was.
      text = mask_.Clear(text, cursor, cursor + static_cast<int>(edit_->selectedText().size()));
      if (ke->key() == Qt::Key_Backspace) {
        edit_->setText(Q(U32ToUtf8(text)));
        edit_->setCursorPosition(cursor);
        return true;
      }
    }
    if (ke->key() == Qt::Key_Backspace) {
      auto r = mask_.Backspace(text, cursor);
      edit_->setText(Q(U32ToUtf8(r.text)));
      edit_->setCursorPosition(r.cursor);
      return true;
    }
    // Keys without printable text, such as the arrows, Enter or Ctrl+C, go on to the editor.
    if (t.isEmpty() || !t[0].isPrint()) return false;
    auto r = mask_.Type(text, cursor, Utf8ToU32(S(t))[0]);
    if (r.accepted) {
      edit_->setText(Q(U32ToUtf8(r.text)));
      edit_->setCursorPosition(r.cursor);
    }
    // A refused character is swallowed too; otherwise the editor would insert it outside the mask.
    return true;
  }

 private:
  QLineEdit* edit_;
  EditMask mask_;
};

}  // namespace

void InstallCellMask(QLineEdit* edit, const std::string& mask) {
  if (edit && !mask.empty()) edit->installEventFilter(new MaskFilter(edit, mask));
}

void FitCellTextToMask(QLineEdit* edit, const std::string& mask) {
  if (!edit || mask.empty()) return;
  EditMask m(mask);
  std::u32string t = Utf8ToU32(S(edit->text()));
  // Text as long as the mask is taken as already laid out and is not fitted a second time.
  if (static_cast<int>(t.size()) != m.Length()) edit->setText(Q(U32ToUtf8(m.FromText(t))));
  edit->setCursorPosition(0);
}

namespace {

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(TStringGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, index);
    auto* edit = qobject_cast<QLineEdit*>(w);
    std::string mask = grid_->EditMaskOf(index.column(), index.row());
    if (edit && !mask.empty()) InstallCellMask(edit, mask);
    if (w) grid_->AdoptWidget(w);  // the grid's key events see the editor's keys
    return w;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The base call copies the cell's text into the editor, so the fitting has to follow it. The
    // mask is asked for again here, so an OnGetEditMask handler runs more than once per edit and
    // should give the same answer each time.
    QStyledItemDelegate::setEditorData(editor, index);
    auto* edit = qobject_cast<QLineEdit*>(editor);
    std::string mask = grid_->EditMaskOf(index.column(), index.row());
    if (edit && !mask.empty()) FitCellTextToMask(edit, mask);
  }

 private:
  TStringGrid* grid_;
};

}  // namespace

TStringGrid::TStringGrid(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new QTableWidget()) {
  QTableWidget* t = Table();
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->setItemDelegate(new GridDelegate(this, t));
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  // Set before the counts, because SetColCount and SetRowCount run Restyle, which reads the
  // options. The signals are connected after that, so building the first 5 by 5 cells raises no
  // event.
  options_ = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine};
  SetColCount(5);
  SetRowCount(5);
  QObject::connect(t, &QTableWidget::currentCellChanged, widget_.data(), [this](int row, int col, int prow, int pcol) {
    if (in_code_ || !OnSelectCell) return;
    bool can = true;
    Dispatch([&] { OnSelectCell(this, col, row, can); });
    // A refused move returns to the previous cell. prow is -1 when there was none, and the new
    // cell then stays current. Note the order: Qt passes the row first, OnSelectCell takes the
    // column first.
    if (!can && prow >= 0) {
      in_code_ = true;
      Table()->setCurrentCell(prow, pcol);
      in_code_ = false;
    }
  });
  QObject::connect(t, &QTableWidget::itemChanged, widget_.data(), [this](QTableWidgetItem* item) {
    if (in_code_ || !OnSetEditText) return;
    // Text and position are copied out before the handler runs, as it may replace or remove the
    // item.
    std::string v = S(item->text());
    int c = item->column(), r = item->row();
    Dispatch([&] { OnSetEditText(this, c, r, v); });
  });
  ApplyFont();
}

QTableWidget* TStringGrid::Table() const { return static_cast<QTableWidget*>(widget_.data()); }

int TStringGrid::ColCount() const { return Table()->columnCount(); }
int TStringGrid::RowCount() const { return Table()->rowCount(); }
void TStringGrid::SetColCount(int n) {
  in_code_ = true;
  Table()->setColumnCount(std::max(0, n));
  in_code_ = false;
  Restyle();
}
void TStringGrid::SetRowCount(int n) {
  in_code_ = true;
  Table()->setRowCount(std::max(0, n));
  in_code_ = false;
  Restyle();
}
void TStringGrid::SetFixedRows(int n) {
  fixed_rows_ = n;
  Restyle();
}
void TStringGrid::SetFixedCols(int n) {
  fixed_cols_ = n;
  Restyle();
}

// Gives each cell an item and sets its flags and colour from the options and fixed counts.
// SetCells relies on those items being there, so whatever adds rows or columns must end here.
// Changing flags or background also emits itemChanged, hence in_code_. The flag is lowered at the
// end, whatever it was before the call.
void TStringGrid::Restyle() {
  QTableWidget* t = Table();
  in_code_ = true;
  bool editing = options_.count(goEditing) > 0;
  for (int r = 0; r < t->rowCount(); ++r) {
    for (int c = 0; c < t->columnCount(); ++c) {
      QTableWidgetItem* it = t->item(r, c);
      if (!it) {
        it = new QTableWidgetItem();
        t->setItem(r, c, it);
      }
      // With one fixed row and one fixed column, row 0 and column 0 are fixed and the cell at 1, 1
      // is the first that can be selected.
      bool fixed = r < fixed_rows_ || c < fixed_cols_;
      Qt::ItemFlags f = Qt::ItemIsEnabled;
      if (!fixed) f |= Qt::ItemIsSelectable;
      if (!fixed && editing) f |= Qt::ItemIsEditable;
      it->setFlags(f);
      it->setBackground(fixed ? QBrush(QColor(240, 240, 240)) : QBrush());
    }
  }
  t->setSelectionBehavior(options_.count(goRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  t->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  // Qt has a single switch for the grid lines, so either option shows them in both directions.
  t->setShowGrid(options_.count(goVertLine) || options_.count(goHorzLine));
  in_code_ = false;
}

void TStringGrid::SetOptions(std::set<TGridOption> options) {
  options_ = std::move(options);
  Restyle();
}

std::string TStringGrid::Cells(int col, int row) const {
  // Outside the grid there is no item, and the text reads as empty.
  QTableWidgetItem* it = Table()->item(row, col);
  return it ? S(it->text()) : std::string();
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (col < 0 || row < 0) return;
  // Growing comes before in_code_ is raised, since SetColCount and SetRowCount leave it false. On
  // a 5 by 5 grid, column 6 and row 2 give 7 columns and still 5 rows. Each growth restyles the
  // whole grid, so setting the counts first is cheaper for a long fill.
  if (col >= ColCount()) SetColCount(col + 1);
  if (row >= RowCount()) SetRowCount(row + 1);
  in_code_ = true;
  Table()->item(row, col)->setText(Q(text));
  in_code_ = false;
}

int TStringGrid::Col() const { return Table()->currentColumn(); }
int TStringGrid::Row() const { return Table()->currentRow(); }
void TStringGrid::SetCol(int c) {
  in_code_ = true;
  // Row() is -1 when no cell is current; with one fixed row the maximum then picks row 1.
  // OnSelectCell does not run for moves made by code.
  Table()->setCurrentCell(std::max(Row(), fixed_rows_), c);
  in_code_ = false;
}
void TStringGrid::SetRow(int r) {
  in_code_ = true;
  Table()->setCurrentCell(r, std::max(Col(), fixed_cols_));
  in_code_ = false;
}
int TStringGrid::ColWidths(int col) const { return Table()->columnWidth(col); }
void TStringGrid::SetColWidths(int col, int width) { Table()->setColumnWidth(col, width); }
void TStringGrid::SetDefaultRowHeight(int h) { Table()->verticalHeader()->setDefaultSectionSize(h); }

std::string TStringGrid::EditMaskOf(int col, int row) {
  std::string mask;
  if (OnGetEditMask) OnGetEditMask(this, col, row, mask);
  return mask;
}

// ---------------------------------------------------------------- tree

void TTreeNode::SetText(std::string text) {
  text_ = std::move(text);
  if (item_) item_->setText(0, Q(text_));
}

int TTreeNode::Index() const {
  // The conditional yields a temporary, so sibs is a copy of the parent's children that lives as
  // long as the reference.
  const auto& sibs = parent_ ? parent_->children_ : std::vector<TTreeNode*>{};
  if (!parent_) {
    int i = 0;
    // Root nodes have no list of their own, so they are counted among all nodes in the order they
    // were added: with A, A's child and B in the list, B gets index 1.
    for (const auto& n : tree_->Items().nodes_) {
      if (n->parent_) continue;
      if (n.get() == this) return i;
      ++i;
    }
    return -1;
  }
  for (size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i] == this) return static_cast<int>(i);
  return -1;
}

int TTreeNode::Level() const {
  // A root has level 0, its child 1.
  int l = 0;
  for (TTreeNode* p = parent_; p; p = p->parent_) ++l;
  return l;
}

void TTreeNode::Expand(bool recurse) {
  if (item_) item_->setExpanded(true);
  if (recurse)
    for (TTreeNode* c : children_) c->Expand(true);
}
void TTreeNode::Collapse() {
  if (item_) item_->setExpanded(false);
}
bool TTreeNode::Expanded() const { return item_ && item_->isExpanded(); }

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
  // The sibling just names the level: the new node goes to the end of it, not next to the sibling.
  // A null sibling adds a root.
  return AddChild(sibling ? sibling->parent_ : nullptr, text);
}

// nodes_ owns the node, while the parent's list and the Qt item hold plain pointers to it. These
// stay valid as nodes_ grows, because the vector moves the unique_ptrs and not the nodes.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  auto node = std::make_unique<TTreeNode>();
  node->text_ = text;
  node->parent_ = parent;
  node->tree_ = tree_;
  if (parent) {
    node->item_ = new QTreeWidgetItem(parent->item_, QStringList{Q(text)});
    parent->children_.push_back(node.get());
  } else {
    node->item_ = new QTreeWidgetItem(tree_->Tree(), QStringList{Q(text)});
  }
  node->item_->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(node.get())));
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

void TTreeNodes::Clear() {
  // The widget is emptied first: a selection change it signals on the way can run OnChange, and
  // the nodes must still be alive then. After this call, node pointers kept by callers are
  // invalid.
  tree_->Tree()->clear();
  nodes_.clear();
}

// The first node added to an empty tree has no node to hang under, so the front one is a root.
TTreeNode* TTreeNodes::GetFirstNode() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }

TTreeView::TTreeView(TComponent* owner, std::string_view name, TWinControl* parent)
    : TWinControl(owner, name, parent, new QTreeWidget()) {
  Tree()->setHeaderHidden(true);
  color_ = clWindow;
  QObject::connect(Tree(), &QTreeWidget::currentItemChanged, widget_.data(), [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
    if (in_code_ || !OnChange) return;
    TTreeNode* n = NodeOf(now);
    Dispatch([&] { OnChange(this, n); });
  });
  ApplyFont();
}

QTreeWidget* TTreeView::Tree() const { return static_cast<QTreeWidget*>(widget_.data()); }

TTreeNode* TTreeView::NodeOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  // Reads back the address that AddChild stored under the same role; the two casts must match.
  return reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>());
}

TTreeNode* TTreeView::Selected() const { return NodeOf(Tree()->currentItem()); }

void TTreeView::SetSelected(TTreeNode* node) {
  in_code_ = true;
  // A null node leaves nothing current. OnChange stays silent either way.
  Tree()->setCurrentItem(node ? node->QtItem() : nullptr);
  in_code_ = false;
}

void TTreeView::FullExpand() { Tree()->expandAll(); }

int TTreeView::Indent() const { return Tree()->indentation(); }

void TTreeView::SetIndent(int pixels) { Tree()->setIndentation(pixels); }

}  // namespace quinvo::ui
