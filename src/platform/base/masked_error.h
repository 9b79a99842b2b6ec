#pragma once
// An error whose text hides what must not be shown (a login, a server's
// address): the text it was made from is kept only for the program to tell
// which failure it is, never to be shown or logged.
#include <string>
#include <utility>

#include "platform/base/exception.h"

namespace quinvo {

class EMaskedError : public Exception {
 public:
  EMaskedError(const std::string& shown, std::string source) : Exception(shown), source_(std::move(source)) {}
  const std::string& SourceText() const { return source_; }

 private:
  std::string source_;
};

}  // namespace quinvo
