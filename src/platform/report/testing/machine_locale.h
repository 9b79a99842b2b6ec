#pragma once
// The machine's regional settings for a scope (the prints read the texts "in
// the machine's format" from them), restored afterwards.
#include <QLocale>
#include <gtest/gtest.h>

namespace quinvo::report::testing {

struct LocalDaMaquina {
  QLocale antes;
  explicit LocalDaMaquina(const QLocale& l) { QLocale::setDefault(l); }
  ~LocalDaMaquina() { QLocale::setDefault(antes); }
  LocalDaMaquina(const LocalDaMaquina&) = delete;
  LocalDaMaquina& operator=(const LocalDaMaquina&) = delete;
};

inline QLocale MaquinaBrasileira() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }
inline QLocale MaquinaAmericana() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// A whole test program on a Brazilian machine (the tests of another
// machine's format take a LocalDaMaquina of their own):
//   static auto* const k = ::testing::AddGlobalTestEnvironment(new NumaMaquinaBrasileira);
struct NumaMaquinaBrasileira : ::testing::Environment {
  void SetUp() override { QLocale::setDefault(MaquinaBrasileira()); }
};

}  // namespace quinvo::report::testing
