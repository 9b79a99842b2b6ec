#pragma once
// Data-aware controls over the data layer's DataSource: the grid (columns,
// current row = dataset cursor, selected rows as bookmarks in the order the
// user picked them, owner drawing through a small canvas) and the lookup
// combo box (KeyField, ListField, KeyValue; null = no value). Both read the
// rows straight from the dataset by position; the cursor only moves when a
// row is chosen.
#include <set>
#include <string>
#include <vector>

#include "platform/db/datasource.h"
#include "platform/ui/canvas.h"
#include "platform/ui/stdctrls.h"

class QTableView;

namespace quinvo::ui {

using TDataSource = db::DataSource;

enum class TGridDrawFlag { gdSelected, gdFocused, gdFixed };
using enum TGridDrawFlag;
using TGridDrawState = std::set<TGridDrawFlag>;

// dgTitleClick: the column titles answer a click (pressed while clicked,
// then OnTitleClick); without it they are plain captions.
enum class TDBGridOption {
  dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
  dgAlwaysShowSelection, dgConfirmDelete, dgMultiSelect, dgTitleClick
};
using enum TDBGridOption;
using TDBGridOptions = std::set<TDBGridOption>;

class TDBGrid;

class TColumn {
 public:
  std::string FieldName;
  struct {
    std::string Caption;
    // The title's font: its colour and whether it is bold.
    struct {
      TColor Color = clWindowText;
      bool Bold = false;
    } Font;
  } Title;
  // The font of the column's cells: whether it is bold.
  struct {
    bool Bold = false;
  } Font;
  int Width = 64;
  bool Visible = true;
  TAlignment Alignment = taLeftJustify;
  TColor Color = clWindow;
  // The user may not type into the column's cells (the field may still be
  // written by code).
  bool ReadOnly = false;
  // The dataset's field of the column (nullptr when closed or unknown).
  db::Field* Field() const;
  int Index() const { return index_; }

 private:
  friend class TDBGrid;
  friend class TDBGridColumns;
  TDBGrid* grid_ = nullptr;
  int index_ = 0;
};

class TDBGridColumns {
 public:
  explicit TDBGridColumns(TDBGrid* grid) : grid_(grid) {}
  TColumn* Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TColumn* Items(int i) const { return items_.at(static_cast<size_t>(i)).get(); }
  TColumn* operator[](int i) const { return Items(i); }
  void Clear();

 private:
  friend class TDBGrid;
  TDBGrid* grid_;
  std::vector<std::unique_ptr<TColumn>> items_;
};

// Rows the user selected, as bookmarks in the order picked.
class TBookmarkList {
 public:
  explicit TBookmarkList(TDBGrid* grid) : grid_(grid) {}
  int Count() const { return static_cast<int>(items_.size()); }
  const db::Bookmark& Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  const db::Bookmark& operator[](int i) const { return Items(i); }
  bool CurrentRowSelected() const;
  void SetCurrentRowSelected(bool v);
  bool Find(const db::Bookmark& b) const;
  void Clear();
  const std::vector<db::Bookmark>& List() const { return items_; }
  // The grid row (as shown) of a selected bookmark is known.
  bool RowSelected(int row) const;

 private:
  friend class TDBGrid;
  // Where a selected record was last seen: its row and values, to find it
  // again after the dataset changed without moving the cursor.
  struct Seen {
    int row = -1;
    std::vector<db::Value> values;
  };
  void Add(const db::Bookmark& b, db::Dataset* ds);
  void Remove(const db::Bookmark& b);
  void Reset();
  void NoteCurrent(db::Dataset* ds);
  void Remap(db::Dataset* ds);
  TDBGrid* grid_;
  std::vector<db::Bookmark> items_;
  std::vector<Seen> seen_;  // parallel to items_
};

class TDBGrid : public TWinControl {
 public:
  TDBGrid(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  ~TDBGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* ds);
  db::Dataset* DataSet() const;

  TDBGridColumns& Columns() { return columns_; }
  const TDBGridOptions& Options() const { return options_; }
  void SetOptions(TDBGridOptions o);
  bool HasOption(TDBGridOption o) const { return options_.count(o) > 0; }
  TBookmarkList& SelectedRows() { return selected_; }
  // The rows the user chose: the selected ones in the order picked, or the
  // highlighted current row when none is selected (none on an empty grid).
  std::vector<db::Bookmark> ChosenRows() const;

  TColor FixedColor() const { return fixed_color_; }
  void SetFixedColor(TColor c);
  int GridLineWidth() const { return grid_line_width_; }
  void SetGridLineWidth(int w);
  // bsNone draws the grid without its frame; any other style keeps it.
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle b);
  bool DefaultDrawing = true;

  // Drawing: the handler paints the cell on Canvas(); DrawingValue reads a
  // field of the row being drawn (the dataset cursor stays where it is).
  std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>
      OnDrawColumnCell;
  void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
  TCanvas* Canvas() const { return canvas_; }
  db::Value DrawingValue(std::string_view field) const;
  std::string DrawingText(std::string_view field) const;
  // The row being drawn is the dataset's current record (whatever cell or
  // control holds the focus).
  bool DrawingCurrentRecord() const;
  // The record number (1 = first) of the row being drawn; 0 outside drawing.
  int DrawingRecNo() const { return drawing_row_ >= 0 ? drawing_row_ + 1 : 0; }

  std::function<void(TColumn* Column)> OnCellClick;
  std::function<void(TColumn* Column)> OnTitleClick;

  // Rows shown: the dataset's rows (with a new row not yet posted at its
  // place), read by position; the count follows the dataset's notices. A
  // dataset fetching on demand shows the rows fetched so far; the view asks
  // for the next block as it scrolls to the last of them.
  int RowCount() const { return row_count_; }
  // The visible columns in use (the defined ones, or one per visible field).
  int ColumnCount() const;
  TColumn* VisibleColumn(int i) const;
  std::string CellText(int row, int col) const;
  // With dgEditing: the user typed a cell (the dataset goes to that row,
  // into Edit, and the field takes the text; moving away posts it).
  bool CellEditable(int row, int col) const;
  void SetCellText(int row, int col, const std::string& text);
  // The cell the user is typing in: the first key puts its row into Edit,
  // and its text reaches the field when the row is posted (or checked out of
  // Edit) and when the grid reloads while the row is still being edited,
  // though the editor was never confirmed (a click on a control that takes
  // no focus leaves it open).
  void EditorOpened(QWidget* editor, int row, int col);
  void HandOverEditorText();

  // A user click on a row: moves the cursor; with multi-select a plain click
  // selects that row alone, Ctrl adds or removes it and Shift selects the
  // rows from the one clicked before to this one.
  void UserClickRow(int row, bool ctrl, bool shift = false);
  QTableView* View() const;

  // Moves the cursor to a shown row (leaving Edit/Insert first); false when
  // the cursor did not end on that record.
  bool GoToRow(int row);

  // Used by the model, the delegate and the link.
  void Reload();
  void CursorMoved();
  void RecordChangedNotice();
  bool CanFetchMoreRows() const;
  void FetchMoreRows();
  // Rows fetched on demand came after the rows shown.
  void RowsArrived();
  void PaintCell(QPainter* p, const QRect& r, int row, int col, bool focused);

 protected:
  bool HandleEvent(QObject* watched, QEvent* event) override;

 private:
  class Link;
  class Model;
  void RebuildDefaultColumns();
  // The dataset's field by name, when it is open.
  db::Field* FieldOf(std::string_view name) const;
  // Reloads when the dataset's row count no longer matches the one shown.
  void SyncRowCount();

  std::unique_ptr<Link> link_;
  Model* model_ = nullptr;
  TDBGridColumns columns_{this};
  std::vector<std::unique_ptr<TColumn>> default_columns_;
  TDBGridOptions options_;
  TBookmarkList selected_{this};
  int row_count_ = 0;
  TColor fixed_color_ = clBtnFace;
  int grid_line_width_ = 1;
  TBorderStyle border_style_ = bsSingle;
  TCanvas* canvas_ = nullptr;
  int drawing_row_ = -1;
  int anchor_row_ = -1;  // the row of the last click without Shift
  bool in_code_ = false;
  bool loading_ = false;
  // The cell editor open now, its cell, and whether the user typed in it
  // since it opened or last handed its text over.
  QPointer<QWidget> editor_;
  int editor_row_ = -1, editor_col_ = -1;
  bool editor_typed_ = false;
};

class TDBLookupComboBox : public TComboBox {
 public:
  TDBLookupComboBox(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  ~TDBLookupComboBox() override;

  TDataSource* ListSource() const;
  void SetListSource(TDataSource* ds);
  const std::string& KeyField() const { return key_field_; }
  void SetKeyField(std::string f);
  const std::string& ListField() const { return list_field_; }
  void SetListField(std::string f);
  // Bound field (optional).
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* ds);
  const std::string& DataField() const { return data_field_; }
  void SetDataField(std::string f);

  const db::Value& KeyValue() const { return key_value_; }
  // No event fires, as for code; null clears the box.
  void SetKeyValue(const db::Value& v);

  // As the user choosing the list row: the list dataset moves there, the
  // bound field takes the key, then OnClick and OnCloseUp.
  void UserSelect(int index) override;

  void ReloadList();
  void FieldChanged();

 private:
  class ListLink;
  class FieldLink;
  void ShowKey();
  std::unique_ptr<ListLink> list_link_;
  std::unique_ptr<FieldLink> field_link_;
  std::string key_field_, list_field_, data_field_;
  std::vector<db::Value> keys_;
  db::Value key_value_;
  bool loading_ = false;
};

// The painting of the lookup dialogs' grids: every cell on `background`,
// the selected row in bold at size 8, then the value drawn as usual.
void PaintLookupGrid(TDBGrid* grid, TColor background);

// A turn of the wheel (WheelDelta) moves a focused lookup's (or list's)
// choice one row as the arrow keys do; one without the focus changes nothing
// (false).
bool MoveFocusedChoice(TComboBox* l, int delta);
// The wheel anywhere over the lookup's window, while the lookup has the focus,
// moves its choice so and is consumed; over the lookup without the focus the
// turn is consumed and changes nothing.
void WheelMovesFocusedChoice(TComboBox* l);

}  // namespace quinvo::ui
