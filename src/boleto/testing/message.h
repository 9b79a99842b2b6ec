#pragma once
// Tests of the slip layer: the message of the exception a call raises.
#include <functional>
#include <string>

namespace quinvo::boleto::testing {

// The message of the E that `f` raises, or "" when it raises nothing.
template <class E>
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return {};
}

}  // namespace quinvo::boleto::testing
