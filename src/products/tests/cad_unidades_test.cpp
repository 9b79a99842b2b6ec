// The unit registry on a real database and the tax-situation reference
// window.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QString>

#include <memory>

#include "core/data/md.h"
#include "core/data/testing/md_test_database.h"
#include "core/forms/module_registry.h"
#include "platform/base/text.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/forms/cad_unidades_form.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

// Drives two forms against the module's test database and checks the result twice, in the dialog
// texts and in row counts read back by SQL. The first test runs as one sequence, so each step
// relies on the rows and the cleared edit box left by the step before. The second reads the
// captions and geometry of labels inside three group boxes.
class Unidades : public md_testing::BancoDoModulo {};

TEST_F(Unidades, ATypedUnitIsStoredInUpperCaseOnceAndDeletedWithItsCopies) {
  ScriptedDialogs s;
  Executa("DELETE FROM CadUnidades");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('CX')");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('CX')");  // an old copy
  ASSERT_TRUE(core::ModuloRegistrado("TCadUnidadesForm1"));
  // The form is created without an owner, so the unique_ptr is what deletes it.
  std::unique_ptr<TForm> f(core::FabricaDoModulo("TCadUnidadesForm1")(nullptr));
  auto* u = dynamic_cast<TCadUnidadesForm1*>(f.get());
  ASSERT_NE(u, nullptr);
  u->Show();
  testing::Click(u->BitBtn1);
  EXPECT_TRUE(s.Shown("É necessário preencher todos os campos!"));
  testing::Type(u->Edit1, "kg");
  testing::Click(u->BitBtn1);
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Conta("CadUnidades WHERE Unidade = 'KG'"), 1);
  EXPECT_EQ(u->Edit1->Text(), "");
  // The edit box was emptied by the successful save, so the unit is typed again. Lower-case "kg"
  // must still be refused as a duplicate of the stored 'KG'.
  testing::Type(u->Edit1, "kg");
  testing::Click(u->BitBtn1);
  EXPECT_EQ(s.LastText(), "Esta unidade já está lançada!");
  EXPECT_EQ(Conta("CadUnidades WHERE Unidade = 'KG'"), 1);
  // The unit is stored as typed: a leading blank stays.
  u->Edit1->Clear();
  testing::Type(u->Edit1, " k");
  testing::Click(u->BitBtn1);
  EXPECT_EQ(s.LastText(), "Gravação realizada com sucesso!");
  EXPECT_EQ(Conta("CadUnidades WHERE Unidade = ' K'"), 1);
  Executa("DELETE FROM CadUnidades WHERE Unidade = ' K'");
  // The row was deleted by direct SQL, so the table is reopened to drop it from the form's rows
  // before the grab and the Locate.
  u->ZTbUnidades->Close();
  u->ZTbUnidades->Open();
  EXPECT_TRUE(testing::Grab(u, md_testing::TestOutput() + "/screens/CadUnidadesForm1.png"));
  // The delete button works on the current row, so the cursor must stand on a CX row first.
  ASSERT_TRUE(u->ZTbUnidades->Locate("Unidade", db::Value("CX")));
  testing::Click(u->SpeedButton1);  // no confirmation; both rows go
  EXPECT_EQ(Conta("CadUnidades WHERE Unidade = 'CX'"), 0);
  // Two CX, one KG and one ' K' were stored; with ' K' and both CX gone, KG is left.
  EXPECT_EQ(Conta("CadUnidades"), 1);
}

TEST_F(Unidades, TheTaxSituationTablesListEveryCode) {
  ScriptedDialogs s;
  TTabSitTributariaForm1 f(nullptr);
  f.Show();
  // Each caption ends in a newline, so a search text containing "\n" can match an entry continued
  // in the next label.
  auto linhas = [](TGroupBox* g) {
    std::string t;
    for (int i = 0; i < g->ControlCount(); ++i)
      if (auto* l = dynamic_cast<TLabel*>(g->Controls(i))) t += l->Caption() + "\n";
    return t;
  };
  EXPECT_NE(linhas(f.GroupBox1).find("8 - Nacional, mercadoria ou bem com Conteúdo de\nImportação superior a 70%"),
            std::string::npos);
  EXPECT_NE(linhas(f.GroupBox2).find("41-  Não tributada"), std::string::npos);
  EXPECT_NE(linhas(f.GroupBox3).find("900 - Outros"), std::string::npos);
  // Long entries continue on the next line instead of running past the box.
  EXPECT_NE(linhas(f.GroupBox2).find("30 - Isenta ou não tributada e com cobrança do ICMS por"), std::string::npos);
  for (TGroupBox* g : {f.GroupBox1, f.GroupBox2, f.GroupBox3})
    for (int i = 0; i < g->ControlCount(); ++i)
      if (auto* l = dynamic_cast<TLabel*>(g->Controls(i))) {
        // Measured in the label's own font, since the width of a text depends on it.
        EXPECT_LE(QFontMetrics(l->Label()->font()).horizontalAdvance(QString::fromStdString(l->Caption())), l->Width())
            << l->Caption();
        EXPECT_LE(l->Left() + l->Width(), g->Width()) << l->Caption();
        EXPECT_LE(l->Top() + l->Height(), g->Height()) << l->Caption();
      }
  EXPECT_TRUE(testing::Grab(&f, md_testing::TestOutput() + "/screens/TabSitTributariaForm1.png"));
  testing::Click(f.BitBtn1);
  EXPECT_FALSE(f.Visible());
}

}  // namespace
}  // namespace quinvo::products
