// The main of the form tests: a QApplication on the offscreen platform,
// timers in manual mode, and a scripted dialog service that fails a test
// on any dialog it did not script.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/extctrls.h"
#include "platform/ui/testing/scripted_dialogs.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  quinvo::ui::TTimer::SetManualMode(true);
  ::testing::InitGoogleTest(&argc, argv);
  int result;
  {
    quinvo::ui::testing::ScriptedDialogs fallback;
    result = RUN_ALL_TESTS();
  }
  return result;
}
