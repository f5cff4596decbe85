// The session runs a program on a pseudo-terminal and reports what it did: its
// output, its exit status, the terminal modes it left behind. Checked with the
// system shell, so that the harness is known good before it judges the program.

#include "pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <regex>
#include <string>

#include "scratch_directory.h"

namespace basket::e2e {
namespace {

// The script goes to sh through -c, so the shell is the launched program itself and $$ in a script
// is the id of the process the session watches. Options not set here keep their defaults; a test
// that needs more changes the returned copy before building the session.
LaunchOptions Shell(const ScratchDirectory& directory, const std::string& script) {
  LaunchOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  options.workingDirectory = directory.Path();
  return options;
}

struct EndingCase {
  // Ends the generated test name, so it must be unique within the suite and hold only letters and
  // digits.
  const char* label;
  const char* script;
  // As a shell's $? gives it: the exit code, or 128 plus the signal number, so SIGTERM (15) gives
  // 143.
  int shellStatus;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingCase; without it a failure would print the struct's raw bytes.
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.label; }

class SessionEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(SessionEnding, ReportsTheStatusAsAShellWould) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, GetParam().script));
  const auto status = session.WaitForExit();
  // An empty result means the program is still running, so the status may be dereferenced only
  // after this check.
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), GetParam().shellStatus) << status->Describe();
}

INSTANTIATE_TEST_SUITE_P(Shell, SessionEnding,
                         ::testing::Values(EndingCase{"Success", "exit 0", 0}, EndingCase{"ExitCode", "exit 3", 3},
                                           EndingCase{"Signal", "kill -TERM $$", 143},
                                           EndingCase{"NotFound", "exec /nonexistent/program", 127}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST(PtySession, CountsTheBytesWrittenAndShowsThem) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, "printf abcde"));
  ASSERT_TRUE(session.WaitForExit().has_value());
  EXPECT_EQ(session.BytesWritten(), 5U);
  EXPECT_EQ(session.Output(), "abcde");
  // The sixth cell, still blank, shows that nothing was printed after the five letters.
  EXPECT_EQ(session.Screen().Text(1, 1, 6), "abcde ");
  EXPECT_GE(session.LastOutput(), session.Started());
}

// The limits as the kernel reports them to the program: soft and hard, in bytes.
TEST(PtySession, SetsTheResourceLimitsAsked) {
  ScratchDirectory directory;
  LaunchOptions options = Shell(directory, "cat /proc/self/limits");
  options.limits = {{RLIMIT_FSIZE, 4096}, {RLIMIT_CORE, 0}};
  PtySession session(options);
  ASSERT_TRUE(session.WaitForExit().has_value());
  std::map<std::string, std::string> limits;
  // Takes just the limits whose name ends in "size", with the soft and then the hard value; the
  // letters in the value classes let "unlimited" match too.
  const std::regex line("(Max [a-z ]+size) +([0-9a-z]+) +([0-9a-z]+)");
  for (auto match = std::sregex_iterator(session.Output().begin(), session.Output().end(), line);
       match != std::sregex_iterator(); ++match) {
    // The kernel pads its columns with blanks; joining the two values with one blank gives a fixed
    // form such as "4096 4096".
    limits[(*match)[1]] = (*match)[2].str() + " " + (*match)[3].str();
  }
  EXPECT_EQ(limits["Max file size"], "4096 4096") << session.Output();
  EXPECT_EQ(limits["Max core file size"], "0 0") << session.Output();
}

TEST(PtySession, StartsInTheChosenDirectoryTerminalAndLocale) {
  ScratchDirectory directory;
  // pwd -P resolves symbolic links, hence the canonical path in the expected text; stty size
  // prints rows before columns.
  PtySession session(Shell(directory, "printf '%s|%s|%s|' \"$(pwd -P)\" \"$TERM\" \"$LC_ALL\"; stty size"));
  ASSERT_TRUE(session.WaitForExit().has_value());
  const std::string expected = std::filesystem::canonical(directory.Path()).string() + "|" +
                               TerminalUnderTest().type + "|" + TerminalUnderTest().locale + "|25 80";
  EXPECT_TRUE(session.Screen().Shows(expected)) << session.Screen().Dump();
}

TEST(PtySession, TypedKeysReachTheProgram) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, "read line; echo \"got $line\""));
  session.Type("hello\r");
  // The terminal's echo can show "hello" but not "got hello", so a match proves that the program
  // read the line.
  EXPECT_TRUE(session.WaitForText("got hello")) << session.Screen().Dump();
}

TEST(PtySession, ReadsTheModesTheProgramLeaves) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, "stty -echo -icanon"));
  ASSERT_TRUE(session.WaitForExit().has_value());
  // Both modes must be on at the start, or finding them off afterwards would prove nothing about
  // the program's change.
  EXPECT_NE(session.ModesAtStart().c_lflag & ECHO, 0U);
  EXPECT_NE(session.ModesAtStart().c_lflag & ICANON, 0U);
  EXPECT_EQ(session.Modes().c_lflag & ECHO, 0U);
  EXPECT_EQ(session.Modes().c_lflag & ICANON, 0U);
}

TEST(PtySession, SignalsReachTheProgram) {
  ScratchDirectory directory;
  // "ready" is printed after the trap is set, so a signal sent on seeing it cannot meet the
  // default action. The shell runs a trap only once its foreground command ends, so the short
  // sleep bounds the delay.
  PtySession session(Shell(directory, "trap 'echo stopping; exit 7' TERM; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Signal(SIGTERM);
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 7) << status->Describe();
  EXPECT_TRUE(session.Screen().Shows("stopping"));
}

TEST(PtySession, ResizeReachesTheProgram) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, "trap 'stty size; exit 0' WINCH; echo ready; while :; do sleep 0.05; done"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Resize(30, 100);
  EXPECT_TRUE(session.WaitForText("30 100")) << session.Screen().Dump();
  // The emulated screen has to take the new width as well, not just the kernel's idea of the
  // terminal.
  EXPECT_EQ(session.Screen().Columns(), 100);
}

TEST(PtySession, SettlesOnceTheInputIsRead) {
  ScratchDirectory directory;
  // The third read keeps the shell alive and waiting, so settling is tested on a program that has
  // not ended.
  PtySession session(Shell(directory, "read a; read b; echo \"$a+$b\"; read c"));
  session.Type("one\rtwo\r");
  ASSERT_TRUE(session.Settle());
  EXPECT_TRUE(session.Screen().Shows("one+two")) << session.Screen().Dump();
  EXPECT_TRUE(session.Running());
}

// How the program meets its terminal: its process group, its session and the
// terminal's foreground group, as /proc reports them for the shell run in its place.
struct StartCase {
  const char* label;
  LaunchOptions::Start start;
  // "own" means equal to the program's process id, "other" any different id.
  const char* expected;  // "pgrp session foreground" relative to the program's own id
};
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.label; }

class SessionStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SessionStart, PutsTheProgramWhereAShellOrATerminalEmulatorWould) {
  ScratchDirectory directory;
  // Unquoted, the stat line splits into $1, $2 and so on: $5 is the process group, $6 the session,
  // $8 the terminal's foreground group. This holds while the command name in $2 contains no blank,
  // as with the shell's.
  LaunchOptions options = Shell(directory,
                                "set -- $(cat /proc/$$/stat); "
                                "same() { if [ \"$1\" = \"$$\" ]; then echo own; else echo other; fi; }; "
                                "echo \"[$(same $5) $(same $6) $(same $8)]\"");
  options.start = GetParam().start;
  PtySession session(options);
  ASSERT_TRUE(session.WaitForExit().has_value());
  EXPECT_TRUE(session.Screen().Shows(GetParam().expected)) << session.Screen().Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SessionStart,
    ::testing::Values(StartCase{"ShellJobHasItsOwnForegroundGroupUnderAnotherSessionLeader",
                                LaunchOptions::Start::kShellJob, "[own other own]"},
                      StartCase{"SessionLeaderLeadsItsOwnSession", LaunchOptions::Start::kSessionLeader,
                                "[own own own]"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(PtySession, AJobStoppedAndContinuedIsSeenStoppedAndEndsWithItsOwnStatus) {
  ScratchDirectory directory;
  PtySession session(Shell(directory, "echo ready; read line; exit 5"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Signal(SIGSTOP);
  // A signal takes effect some time after it is sent, so the stop is awaited before SIGCONT;
  // otherwise the job could be continued before the stop was ever seen.
  ASSERT_TRUE(session.WaitUntil([&](const VirtualTerminal&) { return session.Stopped(); }));
  EXPECT_TRUE(session.Running()) << "a stopped job has not ended";
  session.Signal(SIGCONT);
  ASSERT_TRUE(session.WaitUntil([&](const VirtualTerminal&) { return !session.Stopped(); }));
  // The shell exits only after reading this line, so status 5 shows that it resumed its work and
  // that the stop was not taken for its end.
  session.Type("go\r");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 5) << status->Describe();
}

TEST(PtySession, KeepsWhatTheTerminalShowedBefore) {
  ScratchDirectory directory;
  LaunchOptions options = Shell(directory, "exit 0");
  // The script prints nothing, so this text can be on the screen at the end only if the session
  // put it there and kept it.
  options.screenBefore = "$ earlier output\r\n";
  PtySession session(options);
  ASSERT_TRUE(session.WaitForExit().has_value());
  EXPECT_TRUE(session.Screen().Shows("$ earlier output"));
}

}  // namespace
}  // namespace basket::e2e
