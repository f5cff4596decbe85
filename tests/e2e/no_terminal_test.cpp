// Started without a terminal, the program says so on standard error and exits 1,
// writing nothing to standard output: no escape sequences land in a file or pipe.

#include <gtest/gtest.h>

#include <string>

#include "program_under_test.h"
#include "run_without_terminal.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

TEST(NoTerminal, ProgramRefusesAndSaysWhy) {
  ScratchDirectory directory;
  const PlainRun run = RunWithoutTerminal({ProgramIn(directory.Path()).program, {}, directory.Path(), {}});

  ASSERT_EQ(run.status.signal, 0) << run.status.Describe();
  EXPECT_EQ(run.status.exitCode, 1);
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_NE(run.standardError, "");
  EXPECT_EQ(run.standardError.find('\x1b'), std::string::npos) << "escape sequences on standard error";
}

}  // namespace
}  // namespace basket::e2e
