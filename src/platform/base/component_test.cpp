/*
 * Checks the component tree (order of freeing, sibling names, free notices) and the line, value
 * and delimiter handling of TStringList.
 */
#include "platform/base/component.h"

#include <gtest/gtest.h>

#include "platform/base/strings.h"

namespace quinvo {
namespace {

// Logs its name in its own destructor, which runs before the base destructor frees the children,
// so a parent is logged ahead of them.
struct Probe : TComponent {
  Probe(TComponent* o, std::string_view n, std::vector<std::string>* log) : TComponent(o, n), log_(log) {}
  ~Probe() override { log_->push_back(Name()); }
  std::vector<std::string>* log_;
};

TEST(Component, OwnsChildrenAndFreesThemLastFirst) {
  std::vector<std::string> freed;
  auto* root = new TComponent(nullptr, "Root");
  root->New<Probe>("A", &freed);
  auto* b = root->New<Probe>("B", &freed);
  b->New<Probe>("B1", &freed);
  EXPECT_EQ(root->ComponentCount(), 2);
  EXPECT_EQ(root->FindComponent("b"), b);
  EXPECT_EQ(root->FindComponent("B1"), nullptr);  // only direct children
  delete root;
  // B was added last and goes first, logging itself and then its child B1; A follows.
  EXPECT_EQ(freed, (std::vector<std::string>{"B", "B1", "A"}));
}

TEST(Component, DuplicateSiblingNameIsRefused) {
  TComponent root(nullptr, "Root");
  root.New<TComponent>("ZQuery1");
  try {
    root.New<TComponent>("zquery1");
    FAIL() << "duplicate accepted";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named zquery1 already exists.");
  }
  // The refused component was never inserted, so only ZQuery1 is left.
  EXPECT_EQ(root.ComponentCount(), 1);
}

TEST(Component, DeletingAChildLeavesTheOwnerAndNotifies) {
  TComponent root;
  std::vector<TComponent*> gone;
  int id = TComponent::AddFreeNotification([&](TComponent* c) { gone.push_back(c); });
  auto* c = root.New<TComponent>("X");
  delete c;
  // Removed before root is destroyed: the notice would fire for root too, when gone, declared
  // later, no longer exists.
  TComponent::RemoveFreeNotification(id);
  EXPECT_EQ(root.ComponentCount(), 0);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0], c);
}

TEST(Strings, TextValuesAndDelimited) {
  TStringList s;
  s.SetText("select *\r\nfrom CadClientes\nwhere 1=1");
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s[1], "from CadClientes");
  EXPECT_EQ(s.Text(), "select *\nfrom CadClientes\nwhere 1=1\n");
  s.Clear();
  s.SetValue("Database", "x.fdb");
  s.SetValue("database", "y.fdb");
  // The second key differs only in case, so it replaces the value instead of adding a line.
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Values("DATABASE"), "y.fdb");
  s.SetDelimitedText("a;;b", ';');
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.DelimitedText('|'), "a||b");
}

}  // namespace
}  // namespace quinvo
