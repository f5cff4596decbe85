#include "printer/print_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ending_signal.h"
#include "session_members.h"
#include "support/case_label.h"
#include "support/control_codes.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using std::chrono::milliseconds;
using testing::ReadBytes;
using testing::TempDirectory;

// A printout of the given number of lines of 50 characters; enough of them
// fill any pipe's buffer.
Printout LinesOfText(int lines, std::string_view text = "                             Tea..............1") {
  Printout printout;
  printout.StartPage();
  for (int i = 0; i < lines; ++i) printout.AddLine(text);
  return printout;
}

// Limits that a command that never finishes reaches at once. A command that
// does finish is given the real ones, so no test depends on how fast it runs.
constexpr PrintCommandLimits kImpatient{milliseconds{100}, milliseconds{100}};

class PrintCommandTest : public ::testing::Test {
 protected:
  void TearDown() override { ForgetEndingSignal(); }

  // The path in the scratch folder, quoted for the shell.
  [[nodiscard]] std::string Quoted(std::string_view name) const { return "'" + (folder / name).string() + "'"; }

  // Runs the command (which first writes its shell's process number to the
  // file `shell`) for one printout.
  bool Print(const std::string& command, const Printout& printout, PrintCommandLimits limits = {},
             const std::filesystem::path& shell = PrintCommand::kShell) {
    PrintCommand printer("echo $$ > " + Quoted("shell") + "; " + command, limits, shell);
    return printer.Print(printout, fault);
  }

  // The processes of the command's session that outlive its end.
  [[nodiscard]] std::vector<pid_t> LeftBehind() const {
    const std::string shell = ReadBytes(folder / "shell");
    if (shell.empty()) return {};
    return e2e::ProcessesOutlivingAKill(static_cast<pid_t>(std::stol(shell)));
  }

  TempDirectory folder;
  PrinterFault fault;
};

TEST_F(PrintCommandTest, TheCommandGetsThePrintoutAsASpoolerReadsIt) {
  Printout printout = LinesOfText(2, "Caf\x82");
  printout.StartPage();
  printout.AddLine("second page");
  ASSERT_TRUE(Print("cat > " + Quoted("printed"), printout)) << fault.reason;
  EXPECT_EQ(ReadBytes(folder / "printed"), "Caf\u00E9\r\nCaf\u00E9\r\n\fsecond page\r\n");
  EXPECT_EQ(ReadBytes(folder / "printed"), printout.SpoolerText());
}

TEST_F(PrintCommandTest, APrintoutBiggerThanAPipeIsTakenWhole) {
  const Printout printout = LinesOfText(20000);
  ASSERT_TRUE(Print("cat > " + Quoted("printed"), printout)) << fault.reason;
  EXPECT_EQ(ReadBytes(folder / "printed"), printout.SpoolerText());
}

TEST_F(PrintCommandTest, EachPrintoutRunsTheCommandAnewAndNothingToPrintRunsNone) {
  PrintCommand printer("cat >> " + Quoted("printed") + "; echo ran >> " + Quoted("runs"));
  EXPECT_TRUE(printer.Print(LinesOfText(1, "one"), fault));
  EXPECT_TRUE(printer.Print(Printout(), fault));
  EXPECT_TRUE(printer.Print(LinesOfText(1, "two"), fault));
  EXPECT_EQ(ReadBytes(folder / "printed"), "one\r\ntwo\r\n");
  EXPECT_EQ(ReadBytes(folder / "runs"), "ran\nran\n");
}

// The command line is the user's, word for word: nothing of the listing is
// added to it, and the shell reads it as it would at a prompt.
TEST_F(PrintCommandTest, TheShellRunsTheCommandLineAsGiven) {
  ASSERT_TRUE(Print("printf '%s|%s\\n' \"$0\" \"$#\" > " + Quoted("arguments") + "; cat > /dev/null",
                    LinesOfText(1)))
      << fault.reason;
  EXPECT_EQ(ReadBytes(folder / "arguments"), "sh|0\n");
}

// Whatever the program ignores, holds back or keeps open, the command starts
// afresh: its own session (so no controlling terminal), every signal at its
// default, none blocked, and no descriptor but its three streams, which are a
// pipe and two unnamed files. The shell that looks is bash, which redirects
// its commands' streams in the child it starts, not in itself as dash does, so
// its own descriptors show as the command got them.
TEST_F(PrintCommandTest, TheCommandRunsApartFromTheProgram) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previousPipe {};
  struct sigaction previousUser {};
  sigaction(SIGPIPE, &ignore, &previousPipe);
  sigaction(SIGUSR1, &ignore, &previousUser);
  sigset_t held{};
  sigemptyset(&held);
  sigaddset(&held, SIGINT);
  sigaddset(&held, SIGUSR2);
  sigset_t previousMask{};
  pthread_sigmask(SIG_BLOCK, &held, &previousMask);
  const int leaked = open("/dev/null", O_RDONLY);  // no O_CLOEXEC

  const bool printed = Print("grep -E '^(SigIgn|SigBlk):' /proc/self/status > " + Quoted("signals") +
                                 "; cut -d' ' -f5-7 /proc/self/stat > " + Quoted("session") +
                                 "; ls /proc/$$/fd > " + Quoted("descriptors") +
                                 "; readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 > " + Quoted("streams") +
                                 "; cat > /dev/null",
                             LinesOfText(1), {}, "/bin/bash");

  close(leaked);
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  sigaction(SIGUSR1, &previousUser, nullptr);
  sigaction(SIGPIPE, &previousPipe, nullptr);
  ASSERT_TRUE(printed) << fault.reason;

  EXPECT_EQ(ReadBytes(folder / "signals"), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
  const std::string shell = ReadBytes(folder / "shell");
  const std::string shellPid = shell.substr(0, shell.find('\n'));
  EXPECT_EQ(ReadBytes(folder / "session"), shellPid + " " + shellPid + " 0\n")
      << "its own process group and session, and no terminal";
  EXPECT_EQ(ReadBytes(folder / "descriptors"), "0\n1\n2\n");
  const std::string streams = ReadBytes(folder / "streams");
  EXPECT_TRUE(streams.starts_with("pipe:[")) << streams;
  std::vector<std::string> files;
  for (std::size_t start = streams.find('\n') + 1; start < streams.size();) {
    const std::size_t end = streams.find('\n', start);
    files.push_back(streams.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(files.size(), 2U) << streams;
  for (const std::string& file : files) EXPECT_TRUE(file.ends_with(" (deleted)")) << file;
  EXPECT_NE(files[0], files[1]) << "standard output and standard error apart";
}

struct FaultCase {
  std::string label;
  std::string command;
  PrintCommandLimits limits;
  std::string reason;
  int printoutLines = 3;
};

class PrintCommandFault : public PrintCommandTest, public ::testing::WithParamInterface<FaultCase> {};

// Every fault is the printer's write fault with a reason, and whatever the
// command started is gone with it.
TEST_P(PrintCommandFault, IsAPrinterFaultWithItsReasonAndLeavesNothingBehind) {
  const FaultCase& expected = GetParam();
  EXPECT_FALSE(Print(expected.command, LinesOfText(expected.printoutLines), expected.limits));
  EXPECT_EQ(fault.code, 160);
  EXPECT_EQ(fault.reason, expected.reason);
  EXPECT_FALSE(fault.partlyPrinted);
  EXPECT_EQ(LeftBehind(), std::vector<pid_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrintCommandFault,
    ::testing::Values(
        FaultCase{"ExitsWithAMessage", "cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1",
                  {}, "lp: The printer or class does not exist."},
        FaultCase{"ExitsWithoutAMessage", "cat > /dev/null; exit 3", {}, "Exit status 3"},
        FaultCase{"DoesNotExist", "no-such-print-command -d Kitchen", {},
                  "sh: 1: no-such-print-command: not found"},
        FaultCase{"ReadsNothingAndExits", "exit 4", {}, "Exit status 4", 20000},
        FaultCase{"KilledBySignal", "kill -KILL $$", {}, "Ended by SIGKILL"},
        FaultCase{"KilledAfterAMessage", "echo 'out of toner' >&2; kill -TERM $$", {}, "out of toner"},
        // The first line that says something, and nothing in it that would
        // move the cursor or colour the screen.
        FaultCase{"MessageWithControlCharacters",
                  "printf '\\n  \\n\\tbad\\033[31m news \\r\\nsecond line\\n' >&2; exit 2", {}, "bad [31m news"},
        FaultCase{"ReadsNothingAndSleeps", "sleep 1000", kImpatient, "Still running 0 seconds after the printout"},
        FaultCase{"TakesNothingForTooLong", "sleep 1000", kImpatient, "No answer for 0 seconds", 20000},
        FaultCase{"LeavesABackgroundJob", "sleep 1000 & cat > /dev/null; exit 5", {}, "Exit status 5"},
        FaultCase{"ClosesItsInputAndStaysOn", "exec 0<&-; sleep 1000", kImpatient,
                  "Still running 0 seconds after the printout", 20000}),
    testing::CaseLabel());

// The command's message is bytes: each control byte (C0 or DEL) is a blank,
// every other byte stands as it is, of a UTF-8 character too; the line feed
// ends the line.
TEST_F(PrintCommandTest, EachControlByteOfTheMessageIsABlankAndNoOtherByteIs) {
  std::string message = "[";
  std::string shown = "[";
  for (int code = 0; code <= 0xFF; ++code) {
    if (code == '\n') continue;
    const char byte = static_cast<char>(code);
    const testing::CodeRange range = testing::RangeOf(code);
    const bool control = range == testing::CodeRange::kC0 || range == testing::CodeRange::kDelete;
    message += byte;
    shown += control ? ' ' : byte;
  }
  for (int code = testing::kFirstC1; code <= testing::kLastC1; ++code) {
    message += testing::Utf8Of(code);
    shown += testing::Utf8Of(code);
  }
  testing::WriteBytes(folder / "message", message + "]\nsecond line\n");
  EXPECT_FALSE(Print("cat > /dev/null; cat " + Quoted("message") + " >&2; exit 1", LinesOfText(1)));
  EXPECT_EQ(fault.reason, shown + "]");
}

// The command is the shell's command, whatever it begins with: a leading "-"
// is no option of the shell's. These two are no commands, so the shell says
// it cannot find them, where it would otherwise refuse its own options.
TEST_F(PrintCommandTest, ACommandThatBeginsWithADashIsACommandNotAnOptionOfTheShell) {
  for (const std::string command : {"-x", "--version"}) {
    PrintCommand printer(command);
    EXPECT_FALSE(printer.Print(LinesOfText(1), fault));
    EXPECT_EQ(fault.reason, "sh: 1: " + command + ": not found");
  }
}

TEST_F(PrintCommandTest, AShellThatCannotBeStartedIsAFault) {
  PrintCommand printer("lp", {}, folder / "no-such-shell");
  EXPECT_FALSE(printer.Print(LinesOfText(1), fault));
  EXPECT_EQ(fault.code, 160);
  EXPECT_EQ(fault.reason, "Cannot start the print command: No such file or directory");
}

// A program that does not ignore SIGPIPE (basketlist) is not ended by a
// command that stops reading: the command's own exit tells how it went.
TEST_F(PrintCommandTest, ACommandThatStopsReadingRaisesNoSignalInTheProgram) {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  struct sigaction previous {};
  sigaction(SIGPIPE, &defaultAction, &previous);
  const bool printed = Print("head -c 10 > /dev/null", LinesOfText(20000));
  sigset_t pending{};
  sigpending(&pending);
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_TRUE(printed) << fault.reason;
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE waits to be let in";
}

// The command is not in the program's process group, so the terminal's Ctrl-C
// never reaches it: the program, ending, kills it. Here the command itself
// sends the program the signal, while the program waits for it.
TEST_F(PrintCommandTest, AnEndingSignalEndsThePrintoutAndKillsTheCommand) {
  for (const bool whileFeeding : {false, true}) {
    SCOPED_TRACE(whileFeeding ? "while the printout is fed" : "while the command is to exit");
    const EndingSignalsRecorded recorded;
    try {
      (void)Print("kill -INT $PPID; sleep 1000", LinesOfText(whileFeeding ? 20000 : 1));
      ADD_FAILURE() << "the printout went on";
    } catch (const EndedBySignal& ended) {
      EXPECT_EQ(ended.Signal(), SIGINT);
    }
    EXPECT_EQ(LeftBehind(), std::vector<pid_t>{});
  }
}

}  // namespace
}  // namespace basket
