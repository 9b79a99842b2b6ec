// The period dialog and the reading back its callers do.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <memory>

#include "core/forms/periodo_form.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::core {
namespace {

using namespace quinvo::ui;
using testing::ScriptedDialogs;

std::string TestOutput() { return quinvo::test_output::Folder().string(); }

// Shows the dialog, types the two boxes and closes it by "OK" or by "X".
PeriodoLido Digita(const std::string& inicio, const std::string& fim, bool pelo_x) {
  ScriptedDialogs s;
  s.Modal<TPeriodoForm1>([&](TPeriodoForm1& f) {
    if (!inicio.empty()) testing::Type(f.MaskEdit1, inicio);
    if (!fim.empty()) testing::Type(f.MaskEdit2, fim);
    // The two buttons have different pointer types, so one is cast to TControl* to give the
    // conditional a common type.
    EXPECT_TRUE(testing::Click(pelo_x ? static_cast<TControl*>(f.PanelClose) : f.BitBtn1));
  });
  TPeriodoForm1* f = CriaPeriodoForm1();
  f->ShowModal();
  // The boxes are read after the dialog has closed but before LiberaPeriodoForm1, which also has
  // to leave the global pointer null. Swapping the two would read a form already released.
  PeriodoLido lido = LePeriodo(*f);
  LiberaPeriodoForm1();
  EXPECT_EQ(PeriodoForm1, nullptr);
  s.ExpectAllUsed();
  return lido;
}

// Closing by X is not a cancel: a caller gets the same period either way and cannot tell which
// button was used.
TEST(PeriodoForm, ReadsTheTypedRangeWhicheverWayItCloses) {
  for (bool pelo_x : {false, true}) {
    SCOPED_TRACE(pelo_x ? "X" : "OK");
    // Only the eight digits are typed, day first, and the mask supplies the slashes: 01032024 is 1
    // March 2024.
    PeriodoLido p = Digita("01032024", "31032024", pelo_x);
    EXPECT_TRUE(p.informado);
    EXPECT_EQ(p.erro, "");
    EXPECT_EQ(p.inicio, QDate(2024, 3, 1));
    EXPECT_EQ(p.fim, QDate(2024, 3, 31));
  }
}

// A blank box gives informado false with no message, while a date that cannot exist or is half
// typed gives false with a message naming the box. So informado alone does not tell a caller
// whether to show an error.
TEST(PeriodoForm, UntouchedOrInvalidBoxes) {
  struct Caso {
    const char* inicio;
    const char* fim;
    bool informado;
    const char* erro;
  } casos[] = {
      {"", "", false, ""},
      {"01032024", "", false, ""},  // only the start: the period counts as not given
      {"", "31032024", false, ""},
      {"31022024", "31032024", false, "Data início inválida! Verifique e tente novamente."},
      {"01032024", "32032024", false, "Data fim inválida! Verifique e tente novamente."},
      {"0103", "31032024", false, "Data início inválida! Verifique e tente novamente."},  // half typed
      {"29022024", "01012024", true, ""},  // end before start: accepted, it selects nothing
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    PeriodoLido p = Digita(c.inicio, c.fim, false);
    EXPECT_EQ(p.informado, c.informado);
    EXPECT_EQ(p.erro, c.erro);
  }
}

TEST(PeriodoForm, ShowingEmptiesTheBoxesAndFocusesTheStart) {
  ScriptedDialogs s;
  TPeriodoForm1* f = CriaPeriodoForm1();
  EXPECT_EQ(CriaPeriodoForm1(), f);  // the global is reused
  // Both boxes are filled beforehand so that the blank masks seen inside the dialog prove that
  // showing it cleared them.
  f->MaskEdit1->SetText("01/01/2024");
  f->MaskEdit2->SetText("31/01/2024");
  s.Modal<TPeriodoForm1>([](TPeriodoForm1& d) {
    EXPECT_EQ(d.MaskEdit1->EditText(), "__/__/____");
    EXPECT_EQ(d.MaskEdit2->EditText(), "__/__/____");
    EXPECT_TRUE(d.MaskEdit1->Focused());
    // The folder has to exist before Grab writes the picture; mkpath also succeeds when it is
    // already there.
    QDir().mkpath(QString::fromStdString(TestOutput() + "/screens"));
    testing::Type(d.MaskEdit1, "01022024");
    testing::Type(d.MaskEdit2, "29022024");
    EXPECT_TRUE(testing::Grab(&d, TestOutput() + "/screens/PeriodoForm1.png"));
    d.Close();
  });
  f->ShowModal();
  EXPECT_EQ(f->Caption(), "Período");
  LiberaPeriodoForm1();
  s.ExpectAllUsed();
}

// The current-account screens fill the current month without showing it.
TEST(PeriodoForm, FillsAMonthWithoutShowing) {
  struct Caso {
    QDate hoje;
    QDate inicio, fim;
  } casos[] = {
      {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
      {QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
      {QDate(2024, 12, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.hoje.toString().toStdString());
    // This form is owned by the unique_ptr and is not the global one, so LiberaPeriodoForm1 is not
    // called here.
    auto f = std::make_unique<TPeriodoForm1>(nullptr);
    // The argument only selects the month: 10 February 2024 must give 1 to 29 February, and the
    // same month of 2023 ends on the 28th.
    f->PreencheMes(c.hoje);
    PeriodoLido p = LePeriodo(*f);
    EXPECT_TRUE(p.informado) << f->MaskEdit1->EditText() << " " << f->MaskEdit2->EditText();
    EXPECT_EQ(p.inicio, c.inicio);
    EXPECT_EQ(p.fim, c.fim);
  }
}

}  // namespace
}  // namespace quinvo::core
