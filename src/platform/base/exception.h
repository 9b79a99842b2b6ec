#pragma once
// Exceptions shared by every layer: the plain business exception with a
// Portuguese message, and the silent abort that ends an operation quietly.
#include <stdexcept>
#include <string>

namespace quinvo {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Thrown by Abort(); the UI dispatch point swallows it, datasets cancel the
// operation in progress and keep their state.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace quinvo
