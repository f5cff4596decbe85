// However the program ends, the user's terminal is given back as it was: the main
// screen with what it showed before, the cursor, echo, line editing and signals.
// A crash too: its handler puts the terminal back before the signal ends the
// program.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
#include "program_under_test.h"
#include "scratch_directory.h"
#include "terminal_given_back.h"

namespace basket::e2e {
namespace {

struct WayOut {
  const char* label;
  const char* typed;  // keys typed, or
  int signal;         // a signal sent by another process
  int shellStatus;
  const char* message = nullptr;  // what the program says on the main screen afterwards
};

// A store whose aisle has a letter stuck to its digits: loading it is a fatal run-time error.
constexpr std::string_view kBrokenStore = "1\r\n \r\nMilk           3x\r\n";
void PrintTo(const WayOut& way, std::ostream* out) { *out << way.label; }

class ProgramEnd : public ::testing::TestWithParam<WayOut> {};

TEST_P(ProgramEnd, RestoresTheTerminal) {
  ScratchDirectory directory;
  std::ofstream(directory.Path() / "Broken.DAT", std::ios::binary) << kBrokenStore;
  LaunchOptions options = ProgramIn(directory.Path());
  options.screenBefore = "$ basketnavigator\r\n";
  options.limits[RLIMIT_CORE] = 0;  // a crash leaves no core file behind
  PtySession session(options);
  ASSERT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
  ASSERT_TRUE(session.Settle());

  const auto status = EndTheRun(session, GetParam().typed, GetParam().signal);
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), GetParam().shellStatus) << status->Describe();

  // Read once: the program has ended, and all it wrote has been read.
  const VirtualTerminal& screen = session.Screen();
  ExpectTerminalGivenBack(session);
  EXPECT_FALSE(screen.Shows("MAIN MENU")) << screen.Dump();
  if (TerminalUnderTest().alternateScreen) {
    EXPECT_TRUE(screen.Shows("$ basketnavigator")) << screen.Dump();
  } else {
    // Cleared for the shell instead, which goes on at the start of the last row.
    EXPECT_EQ(screen.Cursor(), (CursorView{25, 1, true})) << screen.Dump();
  }
  if (GetParam().message != nullptr) {
    EXPECT_TRUE(screen.Shows(GetParam().message)) << screen.Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, ProgramEnd,
    ::testing::Values(WayOut{"Q", "Q", 0, 0}, WayOut{"LowerCaseQ", "q", 0, 0},
                      WayOut{"CtrlC", "\x03", 0, 128 + SIGINT}, WayOut{"SigInt", nullptr, SIGINT, 128 + SIGINT},
                      WayOut{"SigTerm", nullptr, SIGTERM, 128 + SIGTERM},
                      WayOut{"SigHup", nullptr, SIGHUP, 128 + SIGHUP},
                      WayOut{"CtrlBackslash", "\x1c", 0, 128 + SIGQUIT},
                      WayOut{"CrashSigSegv", nullptr, SIGSEGV, 128 + SIGSEGV},
                      WayOut{"CrashSigBus", nullptr, SIGBUS, 128 + SIGBUS},
                      WayOut{"CrashSigAbrt", nullptr, SIGABRT, 128 + SIGABRT},
                      WayOut{"CrashSigFpe", nullptr, SIGFPE, 128 + SIGFPE},
                      WayOut{"CrashSigIll", nullptr, SIGILL, 128 + SIGILL},
                      WayOut{"RuntimeError", "2Broken\r", 0, 106, "Runtime error 106 at LoadDataFile."}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace basket::e2e
