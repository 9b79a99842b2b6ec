#pragma once
// Runs a loopback test server script with /usr/bin/python3. The script prints
// "PORT <n>" on its first line once it listens; it can import the doubles'
// shared plumbing (loopback.py, this folder) whatever folder it lives in.
// The server is stopped when this object goes, and also dies with the test
// process, so an aborted test leaves no server holding the test runner's
// output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace quinvo::net::testing {

class ScriptServer {
 public:
  // args: the script and its arguments; what: named in the start error.
  ScriptServer(const std::vector<std::string>& args, const std::string& what);
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// Appends "<name> <value>" to a script's arguments when the value is not empty.
void AddOption(std::vector<std::string>& args, const std::string& name, const std::string& value);

// The lines of a double's request log (none before its first request).
std::vector<std::string> LogFileLines(const std::string& file);

}  // namespace quinvo::net::testing
