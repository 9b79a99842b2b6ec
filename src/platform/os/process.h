#pragma once
// Starts a program with an argument vector (no shell: nothing in an argument
// is ever read as a command).
#include <string>
#include <vector>

namespace quinvo::os {

struct ProgramResult {
  bool started = false;
  int exit_code = -1;  // -1 when killed by a signal or not started
  std::string output;  // stdout and stderr together (when captured)
};

// Runs argv[0] (searched in PATH when it has no "/") and waits for it.
ProgramResult RunProgram(const std::vector<std::string>& argv, bool capture_output = true);
// Starts it and returns at once; false when it could not start.
bool StartProgram(const std::vector<std::string>& argv);

}  // namespace quinvo::os
