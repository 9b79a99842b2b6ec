/*
 * Runs the ICMS import from the form's menu item on a small CSV file and checks the grid, the
 * stored rates and the moment at which pending events are handled. The file name is queued on the
 * scripted dialogs before the click that asks for it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <QCoreApplication>
#include <QMetaObject>

#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/fiscal/forms/vendas_cad_icms_uf_form.h"
#include "registries/testing/registry_test.h"

namespace quinvo::registries {
namespace {

using ui::testing::ScriptedDialogs;

struct IcmsFormTest : testing::RegistryTest<IcmsFormTest> {
  static tabledata::BancoTeste* Create() { return new tabledata::BancoTeste({"TabelaICMS"}); }
  static std::vector<std::string> Tables() { return {"TabelaICMS"}; }
};

TEST_F(IcmsFormTest, ImportFromTheToolsMenuFillsTheGrid) {
  ScriptedDialogs dialogs;
  auto* f = new TVendasCadICMSUFForm1(nullptr);
  f->Show();
  EXPECT_EQ(f->DBGrid1->Columns().Count(), 28);
  // Column 0 is the state, so column 26 holds the 26th rate, which the file below writes at i ==
  // 25.
  EXPECT_EQ(f->DBGrid1->Columns()[26]->Title.Caption, "SP");
  EXPECT_EQ(f->DBGrid1->Columns()[26]->FieldName, "SPA");

  auto file = Output() / "icms_form.csv";
  {
    std::ofstream out(file, std::ios::binary);
    for (const char* uf : {"SP", "rj"}) {
      out << uf;
      // The SP rate alone is 18, so a shift of one column would store 12 in SPA.
      for (int i = 0; i < 27; ++i) out << ";" << (i == 25 ? "18" : "12");
      out << "\r\n";
    }
  }
  dialogs.OpenFile(file.string());
  // The screen's pending events are handled once the wait window shows,
  // before the file is read.
  int linhas_ao_tratar = -1;
  // Queued, the lambda waits for event processing; counting 0 rows shows it ran before the import
  // stored anything.
  QMetaObject::invokeMethod(qApp, [&] { linhas_ao_tratar = Count("TabelaICMS"); }, Qt::QueuedConnection);
  EXPECT_TRUE(ui::testing::Click(f->ImportarICMS1));
  EXPECT_EQ(linhas_ao_tratar, 0);
  EXPECT_TRUE(dialogs.Shown("Fim da importação!"));
  EXPECT_EQ(f->DBGrid1->RowCount(), 2);
  // The file has "rj" in lower case; the state is stored as "RJ".
  EXPECT_EQ(Value("SELECT SPA FROM TabelaICMS WHERE UF = 'RJ'"), "18");

  std::filesystem::create_directories(Output().parent_path() / "screens");
  EXPECT_TRUE(ui::testing::Grab(f, (Output().parent_path() / "screens" / "VendasCadICMSUFForm1.png").string()));
  dialogs.ExpectAllUsed();
  ui::testing::CloseForm(f);
  ui::testing::Drain();
}

}  // namespace
}  // namespace quinvo::registries
