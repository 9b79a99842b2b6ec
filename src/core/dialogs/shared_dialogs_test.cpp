/*
 * Drives the two-field dialog through scripts in place of a user, and checks the date test on a
 * masked box. A script is queued first and runs when the function under test shows its form, so
 * the checks inside it see the live dialog and the ones after the call see the returned texts.
 */
#include "core/dialogs/shared_dialogs.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"

namespace quinvo {
namespace {

using ui::testing::ScriptedDialogs;

TEST(InputQueryDoisCampos, OkReturnsBothTextsCancelReturnsNothing) {
  ScriptedDialogs s;
  s.Modal<TInputDoisCamposForm>([](TInputDoisCamposForm& f) {
    EXPECT_EQ(f.Caption(), "Série e Número");
    EXPECT_EQ(f.Label1->Caption(), "Série");
    EXPECT_EQ(f.Edit1->Text(), "1");
    EXPECT_EQ(f.Edit2->Text(), "100");
    EXPECT_EQ(f.ClientWidth(), 280);
    // The button's top, its real height and the margin of 20 below it.
    EXPECT_EQ(f.ClientHeight(), 130 + f.ButtonCancelar->Height() + 20);
    EXPECT_EQ(f.ActiveControl(), f.Edit1);
    // A dialog border without icons: no close, minimise or maximise button.
    EXPECT_EQ(f.BorderStyle(), ui::bsDialog);
    const Qt::WindowFlags flags = f.Handle()->window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(ui::testing::Grab(&f, (report::testing::TestOutput("screens") / "InputDoisCamposForm.png").string()));
    // Only the buttons close it: Enter in a box is not an "OK".
    ui::testing::Type(f.Edit1, "\r");
    EXPECT_EQ(f.ModalResult(), ui::mrNone);
    f.Edit2->SetText("101");
    f.ButtonOK->Click();
  });
  // Filled beforehand, so that texts left untouched by the call would be noticed.
  std::string v1 = "x", v2 = "y";
  EXPECT_TRUE(InputQueryDoisCampos("Série e Número", "Série", "Número", "1", "100", v1, v2));
  EXPECT_EQ(v1, "1");
  EXPECT_EQ(v2, "101");

  s.Modal<TInputDoisCamposForm>([](TInputDoisCamposForm& f) {
    f.Edit1->SetText("alterado");
    f.ButtonCancelar->Click();
  });
  // Both strings still hold "1" and "101" from the OK run; Cancel must empty them and not hand
  // over "alterado".
  EXPECT_FALSE(InputQueryDoisCampos("T", "A", "B", "a", "b", v1, v2));
  EXPECT_EQ(v1, "");
  EXPECT_EQ(v2, "");
  // Catches a dialog that was never shown, whose checks would otherwise be skipped unnoticed.
  s.ExpectAllUsed();
}

TEST(ValidaDataMaskEdit, ReadsTheBoxText) {
  ui::TMaskEdit edit(nullptr, "MaskEdit1");
  // The "1" in the mask keeps the slashes in the text, so the date test receives them too.
  edit.SetEditMask("!99/99/0000;1;_");
  edit.SetText("29/02/2024");
  EXPECT_TRUE(ValidaDataMaskEdit(&edit));
  // 2024 is a leap year and 2023 is not, so the same day turns invalid.
  edit.SetText("29/02/2023");
  EXPECT_FALSE(ValidaDataMaskEdit(&edit));
  edit.SetText("");
  EXPECT_FALSE(ValidaDataMaskEdit(&edit));
  EXPECT_FALSE(ValidaDataMaskEdit(nullptr));
}

}  // namespace
}  // namespace quinvo
