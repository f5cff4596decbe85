// However the program ends, the user's terminal is given back as it was: the main
// screen with what it showed before, the cursor, echo, line editing and signals.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <fstream>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
#include "program_under_test.h"
#include "scratch_directory.h"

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
  PtySession session(options);
  ASSERT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
  ASSERT_TRUE(session.Settle());

  if (GetParam().signal != 0) {
    session.Signal(GetParam().signal);
  } else {
    session.Type(GetParam().typed);
  }
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), GetParam().shellStatus) << status->Describe();

  const VirtualTerminal& screen = session.Screen();
  EXPECT_FALSE(screen.AlternateScreen());
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_TRUE(screen.Shows("$ basketnavigator")) << screen.Dump();
  EXPECT_FALSE(screen.Shows("MAIN MENU")) << screen.Dump();
  if (GetParam().message != nullptr) {
    EXPECT_TRUE(screen.Shows(GetParam().message)) << screen.Dump();
  }

  const termios now = session.Modes();
  const termios& before = session.ModesAtStart();
  EXPECT_NE(now.c_lflag & ECHO, 0U) << "echo is off";
  EXPECT_NE(now.c_lflag & ICANON, 0U) << "line editing is off";
  EXPECT_NE(now.c_lflag & ISIG, 0U) << "signal keys are off";
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, ProgramEnd,
    ::testing::Values(WayOut{"Q", "Q", 0, 0}, WayOut{"LowerCaseQ", "q", 0, 0},
                      WayOut{"CtrlC", "\x03", 0, 128 + SIGINT}, WayOut{"SigInt", nullptr, SIGINT, 128 + SIGINT},
                      WayOut{"SigTerm", nullptr, SIGTERM, 128 + SIGTERM},
                      WayOut{"SigHup", nullptr, SIGHUP, 128 + SIGHUP},
                      WayOut{"RuntimeError", "2Broken\r", 0, 106, "Runtime error 106 at LoadDataFile."}),
    [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace basket::e2e
