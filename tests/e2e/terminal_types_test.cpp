// The program on terminals other than a full xterm: one that cannot draw the
// screen is refused in one line, one without an alternate screen is left
// cleared, one too small shows its size and lets the user quit, and no
// terminal is left in a mode the program turned on.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
#include "program_under_test.h"
#include "scratch_directory.h"
#include "session_fixture.h"
#include "terminal_given_back.h"

namespace basket::e2e {
namespace {

LaunchOptions OnTerminal(const ScratchDirectory& directory, const std::string& type) {
  LaunchOptions options = ProgramIn(directory.Path());
  options.environment["TERM"] = type;
  options.screenBefore = "$ basketnavigator\r\n";
  return options;
}

// The row begins with the text, once it has come.
[[nodiscard]] ::testing::AssertionResult StartsRow(PtySession& session, int row, std::string_view text) {
  return Becomes(
      session, "where row " + std::to_string(row) + " has " + std::string(text),
      [&session, row, text] { return session.Screen().Line(row).find(text); }, std::size_t{0});
}

[[nodiscard]] bool ScreenIsBlank(const VirtualTerminal& screen) {
  for (int row = 1; row <= screen.Rows(); ++row) {
    if (screen.Line(row) != std::string(static_cast<std::size_t>(screen.Columns()), ' ')) return false;
  }
  return true;
}

struct RefusedTerminal {
  const char* label;
  const char* type;
  const char* message;
};
void PrintTo(const RefusedTerminal& each, std::ostream* out) { *out << each.label; }

class Refused : public ::testing::TestWithParam<RefusedTerminal> {};

TEST_P(Refused, InOneLineOnStandardErrorWithNothingSentToTheTerminal) {
  ScratchDirectory directory;
  PtySession session(OnTerminal(directory, GetParam().type));
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 1) << status->Describe();
  const std::string expected = std::string("basketnavigator: ") + GetParam().message + "\r\n";
  EXPECT_EQ(session.Output(), expected);
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Refused,
    ::testing::Values(RefusedTerminal{"Dumb", "dumb",
                                      "the terminal type \"dumb\" lacks cursor addressing (cup) and clearing the "
                                      "screen (clear), which the screen needs"},
                      RefusedTerminal{"Unknown", "no-such-terminal",
                                      "the terminal type \"no-such-terminal\" is not known"},
                      RefusedTerminal{"Unset", "", "the terminal type is not set (TERM)"}),
    [](const auto& test) { return std::string(test.param.label); });

struct PlainTerminalEnd {
  const char* label;
  const char* type;
  const char* typed;  // keys typed, or
  int signal;         // a signal sent by another process
  int shellStatus;
};
void PrintTo(const PlainTerminalEnd& each, std::ostream* out) { *out << each.label; }

class WithoutAlternateScreen : public ::testing::TestWithParam<PlainTerminalEnd> {};

// Without an alternate screen, the program's last picture would stay above the
// shell's prompt: it is cleared, and the prompt comes on the last row.
TEST_P(WithoutAlternateScreen, TheScreenIsLeftClearedWithTheCursorOnTheLastRow) {
  ScratchDirectory directory;
  LaunchOptions options = OnTerminal(directory, GetParam().type);
  options.limits[RLIMIT_CORE] = 0;
  PtySession session(options);
  ASSERT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
  ASSERT_TRUE(session.Settle());
  const auto status = EndTheRun(session, GetParam().typed, GetParam().signal);
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), GetParam().shellStatus) << status->Describe();
  EXPECT_TRUE(ScreenIsBlank(session.Screen())) << session.Screen().Dump();
  EXPECT_EQ(session.Screen().Cursor(), (CursorView{25, 1, true}));
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, WithoutAlternateScreen,
    ::testing::Values(PlainTerminalEnd{"Vt100Q", "vt100", "q", 0, 0},
                      PlainTerminalEnd{"Vt100CtrlC", "vt100", "\x03", 0, 128 + SIGINT},
                      PlainTerminalEnd{"LinuxQ", "linux", "q", 0, 0},
                      PlainTerminalEnd{"LinuxSigTerm", "linux", nullptr, SIGTERM, 128 + SIGTERM},
                      PlainTerminalEnd{"LinuxCrash", "linux", nullptr, SIGSEGV, 128 + SIGSEGV}),
    [](const auto& test) { return std::string(test.param.label); });

// Every private mode the program turns on (ESC [ ? n h) it turns off again
// (ESC [ ? n l), but those a terminal has on by itself: automatic margins (7)
// and the visible cursor (25). The 8-bit meta mode (1034) in particular.
TEST(TerminalModes, EveryModeTurnedOnIsTurnedOffAgain) {
  ScratchDirectory directory;
  PtySession session(ProgramIn(directory.Path()));
  ASSERT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
  // Ctrl-Z and back: the terminal is left and taken again.
  session.Type("\x1a");
  ASSERT_TRUE(session.WaitUntil([](const VirtualTerminal& screen) { return !screen.AlternateScreen(); }));
  ASSERT_TRUE(session.Settle());
  session.Signal(SIGCONT);
  ASSERT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
  session.Type("q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0) << status->Describe();

  EXPECT_EQ(session.Output().find("\x1b[?1034h"), std::string::npos) << "the meta mode was turned on";
  std::map<int, char> lastSetting;
  const std::regex privateMode("\x1b\\[\\?([0-9;]+)([hl])");
  for (auto match = std::sregex_iterator(session.Output().begin(), session.Output().end(), privateMode);
       match != std::sregex_iterator(); ++match) {
    const std::string modes = (*match)[1];
    const char setting = (*match)[2].str()[0];
    for (std::size_t start = 0; start < modes.size();) {
      const std::size_t end = std::min(modes.find(';', start), modes.size());
      lastSetting[std::stoi(modes.substr(start, end - start))] = setting;
      start = end + 1;
    }
  }
  for (const auto& [mode, setting] : lastSetting) {
    if (mode == 7 || mode == 25) continue;
    EXPECT_EQ(setting, 'l') << "mode " << mode << " is left on";
  }
  if (TerminalUnderTest().alternateScreen) {
    EXPECT_EQ(lastSetting[1049], 'l') << "the alternate screen was used and left";
  }
  ExpectTerminalGivenBack(session);
}

struct SmallTerminalEnd {
  const char* label;
  const char* typed;
  int shellStatus;
};
void PrintTo(const SmallTerminalEnd& each, std::ostream* out) { *out << each.label; }

class SmallTerminal : public ::testing::TestWithParam<SmallTerminalEnd> {};

// 80 x 24 is the commonest size a terminal opens with: one row short.
TEST_P(SmallTerminal, NoticeShowsBothSizesAndHowToQuit) {
  ScratchDirectory directory;
  LaunchOptions options = OnTerminal(directory, "xterm-256color");
  options.rows = 24;
  PtySession session(options);
  ASSERT_TRUE(ComesToShow(session, "press Q to quit"));
  EXPECT_TRUE(StartsRow(session, 1, "This terminal is 80 x 24; Basketnavigator needs at least 80 x 25."));
  EXPECT_TRUE(StartsRow(session, 2, "Make the window larger, or press Q to quit."));
  ASSERT_TRUE(session.Settle());
  session.Type("x ");  // typed blind: dropped
  ASSERT_TRUE(session.Settle());
  ASSERT_TRUE(session.Running());

  session.Type(GetParam().typed);
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), GetParam().shellStatus) << status->Describe();
  // Read once: the program has ended.
  EXPECT_TRUE(session.Screen().Shows("$ basketnavigator")) << session.Screen().Dump();
  EXPECT_FALSE(session.Screen().Shows("press Q to quit")) << session.Screen().Dump();
  ExpectTerminalGivenBack(session);
}

INSTANTIATE_TEST_SUITE_P(Keys, SmallTerminal,
                         ::testing::Values(SmallTerminalEnd{"Q", "Q", 0}, SmallTerminalEnd{"LowerCaseQ", "q", 0},
                                           SmallTerminalEnd{"CtrlC", "\x03", 128 + SIGINT}),
                         [](const auto& test) { return std::string(test.param.label); });

// LINES and COLUMNS, where set, stand for the size the terminal reports, as
// for every program on the terminal description library.
TEST(TerminalSize, LinesAndColumnsInTheEnvironmentStandForTheReportedSize) {
  ScratchDirectory directory;
  LaunchOptions options = OnTerminal(directory, "xterm-256color");
  options.environment["LINES"] = "24";
  PtySession session(options);
  ASSERT_TRUE(ComesToShow(session, "press Q to quit"));
  EXPECT_TRUE(StartsRow(session, 1, "This terminal is 80 x 24;"));
  session.Type("q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 0) << status->Describe();
}

}  // namespace
}  // namespace basket::e2e
