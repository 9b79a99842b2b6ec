/*
 * Runs real programs to check that shell metacharacters arrive as plain text, that exit codes come
 * back, and that a missing program or an empty vector reports not started.
 */
#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace {

using quinvo::os::RunProgram;

TEST(Process, ArgumentsAreNeverReadByAShell) {
  auto r = RunProgram({"/bin/echo", "a; rm -rf /tmp/x", "$(id)", "`id`"});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.output, "a; rm -rf /tmp/x $(id) `id`\n");
  EXPECT_EQ(RunProgram({"sh", "-c", "exit 3"}).exit_code, 3);
  EXPECT_FALSE(RunProgram({"/nao/existe/programa"}).started);
  EXPECT_FALSE(RunProgram({}).started);
}

}  // namespace
