/*
 * Types searches into the carrier lookup and checks the grid together with the shared query
 * MD->ZQuery1, whose current record is the carrier the user stands on. Text is looked for in the
 * name and the trade name, a number in the code, and a search that fails must leave the earlier
 * result alone. The query is global and outlives the form, so the test closes it at the end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTableView>
#include <functional>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "platform/ui/qt_util.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/carriers/forms/localizar_transportadoras_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

struct CarrierLookupTest : testing::RegistryTest<CarrierLookupTest> {
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"CadTransportadora"}); }
  static std::vector<std::string> Tables() { return {"CadTransportadora"}; }
};

TEST_F(CarrierLookupTest, FindsByNameTradeNameOrCodeAndKeepsTheGridOnABadCode) {
  // SUL ends this name and starts the trade name of carrier 2, so two rows come back only if the
  // search looks inside both columns.
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia, CNPJ) VALUES (1, 'RAPIDO SUL', 'RS', '1')");
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (2, 'EXPRESSO', 'SUL CARGAS')");
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (12, 'NORTE', 'N')");
  ui::testing::ScriptedDialogs dialogs;
  auto* f = new TLocalizarTransportadorasForm1(nullptr);
  f->Show();
  ui::testing::Type(f->Edit1, "sul");
  EXPECT_EQ(f->Edit1->Text(), "SUL");
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  {
    // The rows not selected stand on the lookup's light background.
    ui::testing::Drain();
    QTableView* v = f->DBGrid1->View();
    QImage shot = v->viewport()->grab().toImage();
    QRect r = v->visualRect(v->model()->index(1, 0));
    // Row 0 is the selected one, so row 1 is sampled, one pixel in from its left edge to stay
    // clear of the text.
    EXPECT_EQ(shot.pixelColor(r.left() + 1, r.center().y()), ui::ToQColor(core::AjustaCorTema(16382190)));
  }
  // Three backspaces remove SUL first. Codes 1 and 2 exist too, so a single row shows that the
  // code is matched whole.
  ui::testing::Type(f->Edit1, "\b\b\b12");
  ASSERT_EQ(f->DBGrid1->RowCount(), 1);
  EXPECT_EQ(MD->ZQuery1->FieldByName("Nome")->AsString(), "NORTE");
  EXPECT_FALSE(LocalizaTransportadoras(*MD->ZQuery1, "1-2"));
  EXPECT_EQ(MD->ZQuery1->FieldByName("Nome")->AsString(), "NORTE");
  // A search the database refuses is ignored: the grid keeps what it showed,
  // on the row the user stood on (here the name search, on a table whose
  // trade-name column went by another name; two carriers share code 12).
  Exec("INSERT INTO CadTransportadora (CodTransportadora, Nome, Fantasia) VALUES (12, 'NORTE DOIS', 'N2')");
  f->Edit1->SelectAll();
  ui::testing::Type(f->Edit1, "12");
  ASSERT_EQ(f->DBGrid1->RowCount(), 2);
  // The last row is chosen because a query merely opened again would stand on row 1, and a lost
  // position would go unnoticed.
  MD->ZQuery1->Last();
  // The name is read, not assumed, as both carriers share code 12 and either could come last.
  const std::string escolhida = MD->ZQuery1->FieldByName("Nome")->AsString();
  Exec("ALTER TABLE CadTransportadora ALTER COLUMN Fantasia TO FantasiaOutra");
  // A failed ASSERT returns from the test at once, so the column gets its name back in a
  // destructor, which runs on that path too.
  struct Volta {
    std::function<void()> f;
    ~Volta() { f(); }
  } volta{[this] { Exec("ALTER TABLE CadTransportadora ALTER COLUMN FantasiaOutra TO Fantasia"); }};
  f->Edit1->SelectAll();
  ui::testing::Type(f->Edit1, "N");
  ASSERT_TRUE(MD->ZQuery1->Active());
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  EXPECT_EQ(MD->ZQuery1->RecNo(), 2);
  EXPECT_EQ(MD->ZQuery1->FieldByName("Nome")->AsString(), escolhida);
  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(
      ui::testing::Grab(f, (Output().parent_path() / "screens" / "LocalizarTransportadorasForm1.png").string()));
  ui::testing::Click(f->BitBtn2);
  ui::testing::Drain();
  MD->ZQuery1->Close();
}

}  // namespace
}  // namespace quinvo::registries
