/*
 * Runs the recording of typed addresses against a real embedded database that holds only the
 * CadEmailDig table. The calls build on one another, so each expected count includes the rows of
 * the calls before it.
 */
#include <gtest/gtest.h>

#include "core/data/typed_emails.h"
#include "core/schema/create_tables.h"
#include "platform/base/component.h"
#include "platform/db/query.h"
#include "platform/db/testing/fb_test_db.h"

namespace quinvo {
namespace {

TEST(TypedEmails, NewAddressesAreRecordedOnce) {
  db::testing::FbTestDatabase fb;
  schema::TableList model;
  for (const auto& t : schema::AllTables())
    if (SameText(t.name, "CadEmailDig")) model.push_back(t);
  schema::OpcoesCriacao op;
  // The options keep only a pointer, so the list must outlive the CriaTabelas call.
  op.tabelas = &model;
  schema::CriaTabelas(fb.Connection(), op);

  db::Table tb(nullptr, "ZTbCadEmailDig");
  tb.SetConnection(&fb.Connection());
  tb.SetTableName("CadEmailDig");
  tb.Open();
  RegistraEmailsDigitados("ana@x.com.br;bia@x.com.br", "", tb);
  EXPECT_EQ(tb.RecordCount(), 2);
  RegistraEmailsDigitados("ana@x.com.br;bia@x.com.br", "", tb);
  EXPECT_EQ(tb.RecordCount(), 2);
  // Only the first three and the first five are taken.
  RegistraEmailsDigitados("a1;a2;a3;a4", "c1;;c3;c4;c5;c6", tb);
  // Two rows from before, a1 to a3, and c1, c3, c4, c5: the empty second field takes one of the
  // five places without giving a row.
  EXPECT_EQ(tb.RecordCount(), 2 + 3 + 4);
  // The comparison is exact: another case is another address.
  RegistraEmailsDigitados("ANA@x.com.br", "ana@x.com.br", tb);
  // Only the upper-case address is new, so 9 becomes 10.
  EXPECT_EQ(tb.RecordCount(), 10);
  tb.Close();
  tb.Open();
  EXPECT_FALSE(tb.Locate("Email", db::Value(std::string("a4"))));
  EXPECT_FALSE(tb.Locate("Email", db::Value(std::string("c6"))));
  EXPECT_TRUE(tb.Locate("Email", db::Value(std::string("c5"))));
}

}  // namespace
}  // namespace quinvo
