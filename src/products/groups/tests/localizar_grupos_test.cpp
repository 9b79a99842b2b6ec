// The group lookup: the code comes back in upper case, each showing keeps
// what was typed for the caller, and the main window opens it by class name.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/forms/module_registry.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "products/groups/localizar_grupos_form.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::products {
namespace {

using namespace quinvo::ui;
using ui::testing::ScriptedDialogs;

std::string Saida() { return quinvo::test_output::Folder().string(); }

TEST(LocalizarGrupos, TheTypedCodeIsReadInUpperCaseAfterOkOrTheCloseButton) {
  auto f = std::make_unique<TLocalizarGruposForm1>(nullptr);
  // The main window opens it by class name.
  core::FabricaModulo fabrica = core::FabricaDoModulo("TLocalizarGruposForm1");
  ASSERT_TRUE(fabrica);
  std::unique_ptr<TForm> outra(fabrica(nullptr));
  EXPECT_NE(dynamic_cast<TLocalizarGruposForm1*>(outra.get()), nullptr);
  outra.reset();

  ScriptedDialogs s;
  s.Modal<TLocalizarGruposForm1>([](TLocalizarGruposForm1& l) {
    testing::Type(l.Edit1, "ferr");
    QDir().mkpath(QString::fromStdString(Saida() + "/screens"));
    EXPECT_TRUE(testing::Grab(&l, Saida() + "/screens/LocalizarGruposForm1.png"));
    testing::Click(l.BitBtn1);
  });
  s.Modal<TLocalizarGruposForm1>([](TLocalizarGruposForm1& l) {
    testing::Type(l.Edit1, "x1");
    testing::Click(l.PanelClose);
  });
  f->ShowModal();
  EXPECT_EQ(f->Edit1->GetText(), "FERR");
  f->Edit1->SetText("");
  f->ShowModal();
  EXPECT_EQ(f->Edit1->GetText(), "X1");
  s.ExpectAllUsed();
}

}  // namespace
}  // namespace quinvo::products
