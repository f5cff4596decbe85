// Ctrl-Z as a user at a shell meets it: the program stops with the terminal
// given back as it was, other programs use the terminal meanwhile, and once
// continued the program shows its screen whole again. Where no shell could
// continue it, Ctrl-Z does not stop it at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
#include "program_under_test.h"
#include "scratch_directory.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

constexpr std::string_view kShellLine = "$ basketnavigator";
// While the program is stopped, the shell reports it and the user runs a
// full-screen program on the alternate screen, which it clears and leaves.
constexpr std::string_view kMeanwhile =
    "\r\n[1]+  Stopped                 basketnavigator\r\n$ less notes\r\n"
    "\x1b[?1049h\x1b[H\x1b[2Jnotes, shown by another program\x1b[?1049l"
    "$ fg\r\n";

class Suspend : public ::testing::Test {
 protected:
  void Start(LaunchOptions::Start how) {
    LaunchOptions options = ProgramIn(directory_.Path());
    options.start = how;
    options.screenBefore = std::string(kShellLine) + "\r\n";
    session_.emplace(options);
    ASSERT_TRUE(main_menu::WaitUntilShown(*session_)) << session_->Screen().Dump();
    ASSERT_TRUE(session_->Settle());
    menu_ = session_->Screen().Image();
  }
  // The menu shown again, cell for cell, cursor included, and still at work.
  void ExpectTheMenuWholeAndQuit() {
    ASSERT_TRUE(session_->WaitUntil([](const VirtualTerminal& screen) {
      return screen.AlternateScreen() == TerminalUnderTest().alternateScreen && main_menu::IsShown(screen);
    })) << session_->Screen().Dump();
    ASSERT_TRUE(session_->Settle());
    EXPECT_TRUE(Becomes(*session_, "the screen", [this] { return session_->Screen().Image(); }, menu_));
    session_->Type("q");
    const auto status = session_->WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running\n" << session_->Screen().Dump();
    EXPECT_EQ(status->ShellStatus(), 0) << status->Describe();
  }

  ScratchDirectory directory_;
  std::optional<PtySession> session_;
  ScreenImage menu_;
};

TEST_F(Suspend, CtrlZStopsWithTheTerminalGivenBackAndTheScreenComesBackWhole) {
  Start(LaunchOptions::Start::kShellJob);
  session_->Type("\x1a");
  ASSERT_TRUE(session_->WaitUntil([&](const VirtualTerminal&) { return session_->Stopped(); }))
      << "not stopped\n" << session_->Screen().Dump();
  ASSERT_TRUE(session_->Settle());
  // Read once: the program writes all it gives back before it stops, and
  // stopped it writes no more.

  const VirtualTerminal& screen = session_->Screen();
  EXPECT_FALSE(screen.AlternateScreen());
  EXPECT_TRUE(screen.Cursor().visible);
  // A terminal without an alternate screen is cleared for the shell instead.
  if (TerminalUnderTest().alternateScreen) {
    EXPECT_TRUE(screen.Shows(kShellLine)) << screen.Dump();
  }
  EXPECT_FALSE(screen.Shows("MAIN MENU")) << screen.Dump();
  const termios stopped = session_->Modes();
  const termios& before = session_->ModesAtStart();
  EXPECT_EQ(stopped.c_lflag, before.c_lflag) << "echo, line editing and signal keys as the shell had them";
  EXPECT_EQ(stopped.c_iflag, before.c_iflag);
  EXPECT_EQ(stopped.c_oflag, before.c_oflag);

  session_->WriteAsAnotherProgram(kMeanwhile);
  ASSERT_TRUE(session_->WaitForText("$ fg")) << screen.Dump();
  session_->Signal(SIGCONT);
  ExpectTheMenuWholeAndQuit();
  // Without an alternate screen the menu was drawn over the shell's lines.
  if (TerminalUnderTest().alternateScreen) {
    EXPECT_TRUE(screen.Shows("[1]+  Stopped")) << "the shell's screen is left as the shell wrote it";
  }
}

// A terminal emulator that runs the program in place of a shell (xterm -e)
// has no shell to continue a stopped program: stopping would freeze the
// window. There the Ctrl-Z is let go and the program goes on.
TEST_F(Suspend, CtrlZLeavesTheProgramRunningWhereNoShellCouldContinueIt) {
  Start(LaunchOptions::Start::kSessionLeader);
  session_->Type("\x1a");
  ASSERT_TRUE(session_->Settle());
  // Read once: the program has read the key and stayed quiet. Had it stopped
  // late, it would not answer the Q below.
  EXPECT_FALSE(session_->Stopped());
  ExpectTheMenuWholeAndQuit();
}

}  // namespace
}  // namespace basket::e2e
