#pragma once
// The machine's regional settings for a scope (the prints read the texts "in
// the machine's format" from them), restored afterwards.
#include <QLocale>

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

}  // namespace quinvo::report::testing
