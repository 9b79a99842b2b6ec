/*
 * Wraps Qt's tab, table and tree widgets in VCL-style controls, so that form code deals in sheets,
 * cell coordinates and nodes while Qt draws them. A page control learns of its sheets through
 * InsertControl and RemoveControl, which TControl::SetParent and the TControl destructor call on
 * the parent. A tree view holds a TTreeNodes collection, which owns the nodes; the links between
 * nodes and to Qt items are plain pointers. Indexed access goes through at(), so a bad index
 * throws std::out_of_range.
 */
#pragma once
// Page controls with tab sheets, string grids and tree views.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/stdctrls.h"

// Declared outside quinvo::ui because Qt's classes are global; inside the namespace these would
// name different types.
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quinvo::ui {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  TTabSheet(TComponent* owner, std::string_view name, TPageControl* page_control);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  std::string GetText() const override { return caption_; }
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool v);
  int PageIndex() const;
  TPageControl* PageControl() const { return page_control_; }

 private:
  std::string caption_;
  bool tab_visible_ = true;
  TPageControl* page_control_;
};

class TPageControl : public TWinControl {
 public:
  TPageControl(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // An index of -1 becomes a huge size_t and throws like any other index past the end. The
  // downcast is unchecked, so pages_ must hold nothing but tab sheets.
  TTabSheet* Pages(int index) const { return static_cast<TTabSheet*>(pages_.at(static_cast<size_t>(index))); }
  TTabSheet* ActivePage() const;
  // No event fires, as the VCL does for code.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);

  TNotifyEvent OnChange;
  // AllowChange is passed by reference: a handler refuses the change by writing false to it.
  std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

  void InsertControl(TControl* c) override;
  void RemoveControl(TControl* c) override;
  // Makes TControl::SetParent skip its show() call, which would otherwise put each new sheet on
  // view as it is added.
  bool ManagesChildVisibility() const override { return true; }
  QTabWidget* Tabs() const;
  void UpdateTab(TTabSheet* page);

 private:
  // Base pointers, since a sheet inserted from the TControl constructor is not yet a TTabSheet and
  // a cast to that type has to wait until Pages().
  std::vector<TControl*> pages_;  // tab sheets, kept from their construction
  bool in_code_ = false;
  // -1 is no position in pages_, whose indexes start at 0.
  int last_index_ = -1;
};

// The using line below lets callers write goEditing without the enum's name.
enum class TGridOption { goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goRowSelect, goTabs };
using enum TGridOption;

class TStringGrid : public TWinControl {
 public:
  TStringGrid(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  int ColCount() const;
  int RowCount() const;
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedRows() const { return fixed_rows_; }
  int FixedCols() const { return fixed_cols_; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  int Col() const;
  int Row() const;
  void SetCol(int c);
  void SetRow(int r);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  void SetDefaultRowHeight(int h);
  bool HasOption(TGridOption o) const { return options_.count(o) > 0; }
  void SetOptions(std::set<TGridOption> options);

  std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)> OnSelectCell;
  // Value is an in-out string that the handler fills with the mask, while OnSetEditText hands its
  // text over read-only.
  std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)> OnGetEditMask;
  std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)> OnSetEditText;

  QTableWidget* Table() const;
  // The cell editor mask, from OnGetEditMask.
  std::string EditMaskOf(int col, int row);

 private:
  void Restyle();
  int fixed_rows_ = 1, fixed_cols_ = 1;
  std::set<TGridOption> options_;
  bool in_code_ = false;
};

class TTreeView;

class TTreeNode {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // Belongs to the caller: the node has no destructor that would free it.
  void* Data = nullptr;
  TTreeNode* Parent() const { return parent_; }
  // Direct children only; TTreeNodes::Count gives the size of the whole collection.
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(static_cast<size_t>(index)); }
  int Index() const;
  int Level() const;
  void Expand(bool recurse = false);
  void Collapse();
  bool Expanded() const;
  QTreeWidgetItem* QtItem() const { return item_; }

 private:
  friend class TTreeView;
  friend class TTreeNodes;
  std::string text_;
  TTreeNode* parent_ = nullptr;
  // Not owned; the nodes live in TTreeNodes::nodes_.
  std::vector<TTreeNode*> children_;
  QTreeWidgetItem* item_ = nullptr;
  TTreeView* tree_ = nullptr;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* tree) : tree_(tree) {}
  // A node after the last sibling of `sibling` (at the top level for null).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  void Clear();
  int Count() const { return static_cast<int>(nodes_.size()); }
  TTreeNode* Item(int index) const { return nodes_.at(static_cast<size_t>(index)).get(); }
  TTreeNode* GetFirstNode() const;
  // Neither call has any effect, so code that brackets a bulk load with them needs no change.
  void BeginUpdate() {}
  void EndUpdate() {}

 private:
  friend class TTreeView;
  friend class TTreeNode;
  TTreeView* tree_;
  // Sole owner of the nodes: a TTreeNode pointer handed out by Item() dangles once its entry here
  // is gone.
  std::vector<std::unique_ptr<TTreeNode>> nodes_;
};

class TTreeView : public TWinControl {
 public:
  TTreeView(TComponent* owner, std::string_view name = {}, TWinControl* parent = nullptr);
  TTreeNodes& Items() { return items_; }
  TTreeNode* Selected() const;
  // No event fires, as for code.
  void SetSelected(TTreeNode* node);
  void FullExpand();
  // The step, in pixels, by which each level of nodes is moved right.
  int Indent() const;
  void SetIndent(int pixels);
  std::function<void(TObject* Sender, TTreeNode* Node)> OnChange;
  QTreeWidget* Tree() const;
  TTreeNode* NodeOf(QTreeWidgetItem* item) const;

 private:
  // Receives the view while it is still being constructed, so the TTreeNodes constructor may only
  // store the pointer.
  TTreeNodes items_{this};
  bool in_code_ = false;
};

}  // namespace quinvo::ui
