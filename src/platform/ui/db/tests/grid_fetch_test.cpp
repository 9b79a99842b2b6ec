// The grid over a dataset fetching on demand: it shows the rows fetched and
// asks for the next block as the user scrolls to the last of them.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableView>
#include <memory>
#include <string>

#include "platform/db/datasource.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/testing/helpers.h"

namespace quinvo::ui {
namespace {

// Rows 1..total of one integer field, in blocks, as a query's cursor.
class RowsOnDemand : public db::Dataset {
 public:
  RowsOnDemand(int total, int block) : db::Dataset(nullptr, "Numeros"), total_(total), block_(block) {}
  int blocks_read = 0;

 protected:
  void DoOpen(std::vector<db::FieldDef>& defs, std::vector<std::vector<db::Value>>& rows) override {
    db::FieldDef d;
    d.name = "Numero";
    d.type = db::FieldType::Integer;
    defs = {d};
    next_ = 0;
    blocks_read = 0;
    Read(rows, block_);
  }
  bool RowsPending() const override { return next_ < total_; }
  bool DoFetchMore(std::vector<std::vector<db::Value>>& rows, bool all) override {
    Read(rows, all ? total_ : block_);
    return next_ < total_;
  }

 private:
  void Read(std::vector<std::vector<db::Value>>& rows, int n) {
    ++blocks_read;
    for (int k = 0; k < n && next_ < total_; ++k) rows.push_back({db::Value(++next_)});
  }
  int total_, block_, next_ = 0;
};

class GridFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.SetDataSet(&numeros);
    form = std::make_unique<TForm>(nullptr, "Numeros");
    form->SetClientSize(300, 240);
    grid = new TDBGrid(form.get(), "DBGrid1");
    grid->SetAlign(alClient);
    grid->SetOptions({dgTitles, dgRowSelect, dgMultiSelect});
    grid->SetDataSource(&source);
    numeros.Open();
    form->Show();
    testing::Drain();
  }
  void TearDown() override { form.reset(); }
  QScrollBar* Bar() { return grid->View()->verticalScrollBar(); }
  // The user drags the scroll bar to its end.
  void ScrollToEnd() {
    Bar()->setValue(Bar()->maximum());
    testing::Drain();
  }

  RowsOnDemand numeros{1000, 30};
  db::DataSource source{nullptr, "DataSource1"};
  std::unique_ptr<TForm> form;
  TDBGrid* grid = nullptr;
};

TEST_F(GridFetchTest, ShowsTheFirstBlockAndFetchesTheNextOnesAsTheUserScrolls) {
  // a screen of some ten rows: the first block fills it, nothing more read
  EXPECT_EQ(grid->RowCount(), 30);
  EXPECT_EQ(numeros.blocks_read, 1);
  EXPECT_EQ(grid->CellText(29, 0), "30");
  // the current row and a selection stay while rows arrive below
  grid->UserClickRow(2, false);
  ScrollToEnd();
  EXPECT_EQ(grid->RowCount(), 60);
  EXPECT_GT(Bar()->value(), 0);  // the view stayed where the user scrolled
  EXPECT_EQ(numeros.RecNo(), 3);
  EXPECT_EQ(grid->SelectedRows().Count(), 1);
  for (int i = 0; i < 40 && numeros.CanFetchMore(); ++i) ScrollToEnd();
  ASSERT_EQ(grid->RowCount(), 1000);
  for (int r : {0, 30, 59, 60, 999}) EXPECT_EQ(grid->CellText(r, 0), std::to_string(r + 1));
}

TEST_F(GridFetchTest, MovingTheCursorPastTheRowsShownBringsTheRestIn) {
  numeros.MoveBy(45);
  EXPECT_EQ(grid->RowCount(), 60);
  EXPECT_EQ(grid->View()->currentIndex().row(), 45);
  numeros.Last();
  EXPECT_EQ(grid->RowCount(), 1000);
  EXPECT_EQ(grid->View()->currentIndex().row(), 999);
  EXPECT_EQ(grid->CellText(999, 0), "1000");
  // reopened: the first block again
  numeros.Close();
  numeros.Open();
  testing::Drain();
  EXPECT_EQ(grid->RowCount(), 30);
}

TEST_F(GridFetchTest, ALookupOverTheDatasetOffersEveryRow) {
  auto* lookup = new TDBLookupComboBox(form.get(), "DBLookupComboBox1");
  lookup->SetKeyField("Numero");
  lookup->SetListField("Numero");
  lookup->SetListSource(&source);
  EXPECT_EQ(lookup->Items().Count(), 1000);
  EXPECT_EQ(grid->RowCount(), 1000);  // the grid shows what arrived
}

}  // namespace
}  // namespace quinvo::ui
