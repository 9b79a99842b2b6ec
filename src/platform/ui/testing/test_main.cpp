// The main of the form tests: a QApplication on the offscreen platform,
// timers in manual mode, and a scripted dialog service that fails a test
// on any dialog it did not script.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string_view>

#include "platform/ui/application.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/testing/scripted_dialogs.h"

int main(int argc, char** argv) {
  // The offscreen screen is the small desktop of 1366 by 768 (the platform's
  // own is 800 by 600) unless a test names another configuration.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::string_view(platform) == "offscreen")
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUINVO_TEST_SCREEN_CONFIG, 1);
  QApplication app(argc, argv);
  quinvo::ui::KeepNumbersInCForm();  // as the program does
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
