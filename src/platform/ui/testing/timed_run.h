#pragma once
// Runs a step of a form and tells how long it took in real time and how
// often a 100 ms timer of the program fired meanwhile: a wait that keeps the
// windows alive lets the timer run, a blocking one does not.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace quinvo::ui::testing {

struct TimedRun {
  double seconds = 0;
  int ticks = 0;
};

inline TimedRun RunTimed(const std::function<void()>& step) {
  TimedRun r;
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [&r] { ++r.ticks; });
  timer.start();
  const auto start = std::chrono::steady_clock::now();
  step();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  timer.stop();
  r.seconds = took.count();
  return r;
}

}  // namespace quinvo::ui::testing
