// The demonstration form driven headless, and a picture of it.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>

#include "platform/ui/demo/demo_form.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::ui::demo {
namespace {

// Goes through the checks of BitBtn1Click in their order on one form: empty name, refused
// question, then a full record. Each stage relies on what the earlier ones typed.
TEST(DemoForm, RecordsAClientThroughTheKeysAndRefusesAnEmptyName) {
  testing::ScriptedDialogs s;
  auto form = std::make_unique<TDemoForm1>(nullptr);
  testing::Click(form->BitBtn1);
  EXPECT_EQ(s.Texts("error"), (std::vector<std::string>{"Informe o nome do cliente."}));
  EXPECT_TRUE(form->Edit1->Focused());
  testing::Type(form->Edit1, "maria da silva");
  testing::Type(form->MaskEdit2, "15031990");
  testing::Pick(form->ComboBox1, "Pessoa Jurídica");
  // The answer is queued before the key because the question comes up while F2 is being handled.
  // MaskEdit1 is still empty here, and the refusal stops the method before it counts.
  s.Question("CPF não informado").Answer(mrCancel);
  testing::Key(form.get(), VK_F2);
  EXPECT_EQ(form->Gravados, 0);
  // Once this field is filled the second F2 asks nothing, so the single queued answer is enough.
  testing::Type(form->MaskEdit1, "12345678901");
  testing::Key(form.get(), VK_F2);
  EXPECT_EQ(form->Gravados, 1);
  EXPECT_EQ(form->LabelResultado->Caption(), "Gravado: MARIA DA SILVA");
  EXPECT_EQ(form->MaskEdit1->Text(), "123.456.789-01");
  EXPECT_EQ(form->MaskEdit2->Text(), "15/03/1990");
  EXPECT_EQ(s.LastText(), "Cliente gravado com sucesso!");
  testing::Key(form.get(), VK_ESCAPE);
  EXPECT_FALSE(form->Visible());
  s.ExpectAllUsed();
}

TEST(DemoForm, RunsAsAModalFormAndLeavesAPicture) {
  testing::ScriptedDialogs s;
  const std::string dir = quinvo::test_output::Folder("screens").string();
  // Registered before ShowModal, which returns only when the form closes; the click on BitBtn2 at
  // the end of the script is what ends it.
  s.Modal<TDemoForm1>([&](TDemoForm1& f) {
    testing::Type(f.Edit1, "Padaria Sol");
    testing::Type(f.MaskEdit1, "98765432100");
    testing::Type(f.MaskEdit3, "1198");
    EXPECT_TRUE(testing::Grab(&f, dir + "/DemoForm1.png"));
    testing::Click(f.BitBtn2);
  });
  auto form = std::make_unique<TDemoForm1>(nullptr);
  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_EQ(form->Edit1->Text(), "PADARIA SOL");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/DemoForm1.png")));
}

}  // namespace
}  // namespace quinvo::ui::demo
