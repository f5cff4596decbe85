// The printer through the real program on a terminal. The printer file, when
// it is not a plain file that stays put: LPT1 removed or moved between
// printouts, or a named pipe that has no reader, whose reader takes nothing,
// or whose reader goes away. A print command: one that fails in each way a
// command can, and the system's own print spooler, a CUPS daemon of the
// test's own, whose jobs are captured and read back. No printer hangs the
// program or kills it, nothing a command does reaches the screen, and an
// ending signal still ends the program, with the terminal given back and no
// process of the command's left behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "private_spooler.h"
#include "run_without_terminal.h"
#include "session_fixture.h"
#include "session_members.h"
#include "terminal_given_back.h"

namespace basket::e2e {
namespace {

// LPT1 made a named pipe, the test holding the printer's end of it.
class PrinterPipe {
 public:
  explicit PrinterPipe(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
    path_ = path;
  }
  ~PrinterPipe() {
    CloseReader();
    if (writer_ >= 0) close(writer_);
  }
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;

  // A printer that is there but takes nothing: a reader that never reads, and
  // the pipe full.
  void StallWhenFull() {
    reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader_, 0) << std::strerror(errno);
    ASSERT_GE(writer_, 0) << std::strerror(errno);
    const std::vector<char> filling(4096, 'x');
    while (write(writer_, filling.data(), filling.size()) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN) << "the pipe is full";
  }
  // The printer goes away.
  void CloseReader() {
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
  }

 private:
  std::filesystem::path path_;
  int reader_ = -1;
  int writer_ = -1;
};

class Printing : public SessionTest {
 protected:
  Printing() = default;
  explicit Printing(const std::function<void(LaunchOptions&)>& adjust) : SessionTest(adjust) {}

  void SetUp() override {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory_.Path() / "Sample.DAT");
    SessionTest::SetUp();
  }
  [[nodiscard]] std::filesystem::path Printer() const { return directory_.Path() / "LPT1"; }

  // Main-menu choice 2 for the sample store, then P.
  void PrintTheSample() {
    Enter("2");
    Enter("Sample\r");
    ASSERT_TRUE(Sees("Output to (S)creen or (P)rinter?"));
    Enter("p");
  }
  // The message whole: a frame may reach the terminal in several pieces.
  void ExpectPrinterFault(std::string_view errorLine) {
    const std::string error = "    " + std::string(errorLine);
    const std::string notPrinted = "    The list was not printed. Press ENTER";
    ASSERT_TRUE(session_.WaitUntil([&](const VirtualTerminal&) { return Row(12) == error && Row(13) == notPrinted; }))
        << Screen().Dump();
  }
  void ExpectEndedBy(int shellStatus) {
    const auto status = session_.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running\n" << Screen().Dump();
    EXPECT_EQ(status->ShellStatus(), shellStatus) << status->Describe();
    ExpectTerminalGivenBack(session_);
    // Read once: the program has ended.
    EXPECT_FALSE(Screen().Shows("Basketnavigator v2.0")) << Screen().Dump();
  }
};

struct PrinterFileGoing {
  const char* label;
  bool moved;  // else removed
};
void PrintTo(const PrinterFileGoing& each, std::ostream* out) { *out << each.label; }

class PrinterFileGone : public Printing, public ::testing::WithParamInterface<PrinterFileGoing> {};

TEST_P(PrinterFileGone, TheNextPrintoutStartsANewPrinterFile) {
  PrintTheSample();
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  ASSERT_TRUE(FileComesTo(Printer(), "begin with a form feed and a line end",
                          [](const std::string& bytes) { return bytes.substr(0, 3) == "\f\r\n"; }));
  // Taken whole: the printer file is closed before the question comes.
  const std::string printout = FileBytes(Printer());
  if (GetParam().moved) {
    std::filesystem::rename(Printer(), directory_.Path() / "LPT1.old");
  } else {
    std::filesystem::remove(Printer());
  }

  Enter("y");
  Enter("p");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  EXPECT_TRUE(FileHolds(Printer(), printout));
  if (GetParam().moved) {
    // Read once: the second printout has landed in the new printer file.
    EXPECT_EQ(FileBytes(directory_.Path() / "LPT1.old"), printout) << "nothing more went there";
  }
  Enter("n");
  ExpectQuitCleanly();
}

INSTANTIATE_TEST_SUITE_P(Ways, PrinterFileGone,
                         ::testing::Values(PrinterFileGoing{"Removed", false}, PrinterFileGoing{"Moved", true}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(Printing, APipeWithoutAReaderIsAPrinterFaultAndCtrlCStillEnds) {
  const PrinterPipe pipe(Printer());
  PrintTheSample();
  ExpectPrinterFault("Printer error 160 (No such device or address)");
  session_.Type("\x03");
  ExpectEndedBy(128 + SIGINT);
}

TEST_F(Printing, APipeWhoseReaderLeftIsAPrinterFaultAndTheProgramGoesOn) {
  PrinterPipe pipe(Printer());
  pipe.StallWhenFull();
  PrintTheSample();
  pipe.CloseReader();
  ExpectPrinterFault("Printer error 160 (Broken pipe)");
  Enter("\r");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  Enter("n");
  ExpectQuitCleanly();
  ExpectTerminalGivenBack(session_);
}

struct EndingWay {
  const char* label;
  const char* typed;  // keys typed, or
  int signal;         // a signal sent by another process
};
void PrintTo(const EndingWay& each, std::ostream* out) { *out << each.label; }

class StalledPrinter : public Printing, public ::testing::WithParamInterface<EndingWay> {};

TEST_P(StalledPrinter, AnEndingSignalEndsTheProgramWhileItWaitsForThePrinter) {
  PrinterPipe pipe(Printer());
  pipe.StallWhenFull();
  PrintTheSample();
  ASSERT_TRUE(session_.Running());
  const int signal = GetParam().signal != 0 ? GetParam().signal : SIGINT;
  if (GetParam().signal != 0) {
    session_.Signal(GetParam().signal);
  } else {
    session_.Type(GetParam().typed);
  }
  ExpectEndedBy(128 + signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledPrinter,
                         ::testing::Values(EndingWay{"CtrlC", "\x03", 0}, EndingWay{"SigTerm", nullptr, SIGTERM},
                                           EndingWay{"SigHup", nullptr, SIGHUP},
                                           EndingWay{"SigQuit", nullptr, SIGQUIT}),
                         [](const auto& test) { return std::string(test.param.label); });

// A print command of the test's choosing, named on the command line or in the
// environment. Each command first writes its shell's process number to the
// file "shell", so that the test can look for what it left behind: the
// command's session is the shell's.
struct PrintCommandSetting {
  std::string command;
  bool throughEnvironment = false;
  std::string timeout;  // BASKETNAVIGATOR_PRINTER_TIMEOUT, when not empty
};

void UsePrintCommand(LaunchOptions& options, const PrintCommandSetting& setting) {
  const std::string command = "echo $$ > shell; " + setting.command;
  if (setting.throughEnvironment) {
    options.environment["BASKETNAVIGATOR_PRINT_COMMAND"] = command;
  } else {
    options.arguments.push_back("--print-command=" + command);
  }
  if (!setting.timeout.empty()) options.environment["BASKETNAVIGATOR_PRINTER_TIMEOUT"] = setting.timeout;
}

class CommandPrinting : public Printing {
 protected:
  explicit CommandPrinting(const PrintCommandSetting& setting)
      : Printing([setting](LaunchOptions& options) { UsePrintCommand(options, setting); }) {}

  // The processes of the command's last run that are alive now, and those
  // that outlive its end.
  [[nodiscard]] std::vector<pid_t> Running() { return InSession(LiveProcessesInSession); }
  [[nodiscard]] std::vector<pid_t> LeftBehind() {
    return InSession([](pid_t session) { return ProcessesOutlivingAKill(session); });
  }

 private:
  // The command's shell writes the file first of all, in a process of its own.
  [[nodiscard]] std::vector<pid_t> InSession(const std::function<std::vector<pid_t>(pid_t)>& members) {
    EXPECT_TRUE(FileComesTo(directory_.Path() / "shell", "hold the command's process number",
                            [](const std::string& bytes) { return !bytes.empty(); }))
        << "the command never ran";
    const std::string shell = FileBytes(directory_.Path() / "shell");
    return shell.empty() ? std::vector<pid_t>{} : members(static_cast<pid_t>(std::stol(shell)));
  }
};

struct CommandFaultCase {
  const char* label;
  PrintCommandSetting setting;
  std::string errorLine;  // row 12 of the fault's screen, after its four blanks
};
void PrintTo(const CommandFaultCase& each, std::ostream* out) { *out << each.label; }

class PrintCommandFault : public CommandPrinting, public ::testing::WithParamInterface<CommandFaultCase> {
 protected:
  PrintCommandFault() : CommandPrinting(GetParam().setting) {}
};

TEST_P(PrintCommandFault, IsAPrinterFaultWithTheCommandsReasonAndTheProgramGoesOn) {
  PrintTheSample();
  ExpectPrinterFault(GetParam().errorLine);
  EXPECT_EQ(LeftBehind(), std::vector<pid_t>{});
  Enter("\r");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  Enter("n");
  ExpectQuitCleanly();
  ExpectTerminalGivenBack(session_);
}

// The message whole, but for the reason, which is cut where the row would end
// (the line takes 79 of its 80 columns, and the cursor stays on it).
const std::string kLongReason = "lp: " + std::string(100, 'x');
const std::string kCutErrorLine = "Printer error 160 (" + kLongReason.substr(0, 79 - 24) + ")";

INSTANTIATE_TEST_SUITE_P(
    Commands, PrintCommandFault,
    ::testing::Values(
        CommandFaultCase{"DoesNotExist",
                         {"no-such-print-command -d Kitchen", false, ""},
                         "Printer error 160 (sh: 1: no-such-print-command: not found)"},
        CommandFaultCase{"ExitsWithAMessage",
                         {"cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1", true, ""},
                         "Printer error 160 (lp: The printer or class does not exist.)"},
        CommandFaultCase{"ReadsNothingAndSleeps",
                         {"sleep 1000", false, "1"},
                         "Printer error 160 (Still running 1 second after the printout)"},
        CommandFaultCase{"KilledBySignal", {"cat > /dev/null; kill -KILL $$", false, ""},
                         "Printer error 160 (Ended by SIGKILL)"},
        CommandFaultCase{"ALongReasonIsCutToFit",
                         {"cat > /dev/null; echo '" + kLongReason + "' >&2; exit 1", false, ""},
                         kCutErrorLine}),
    [](const auto& test) { return std::string(test.param.label); });

// The command has no terminal: what it writes, to its own streams or to the
// terminal itself, never reaches the screen. The printout reaches it as a
// spooler reads text.
class QuietCommand : public CommandPrinting {
 protected:
  QuietCommand()
      : CommandPrinting({"echo SHOUTED; echo SHOUTED >&2; echo SHOUTED > /dev/tty; cat > printed; echo SHOUTED >&2",
                         false, ""}) {}
};

TEST_F(QuietCommand, GetsThePrintoutAndNothingItSaysReachesTheScreen) {
  PrintTheSample();
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  // Written by the command, a process of its own.
  const std::filesystem::path printed = directory_.Path() / "printed";
  EXPECT_TRUE(FileComesTo(printed, "begin with the listing's heading", [](const std::string& bytes) {
    return bytes.starts_with("\r\n                             Basketnavigator v2.0\r\n");
  }));
  EXPECT_TRUE(FileComesTo(printed, "hold the line of Frozen peas", [](const std::string& bytes) {
    return bytes.find(ListedLine("Frozen peas", 10) + "\r\n") != std::string::npos;
  }));
  // Read once: the printout has come through the command.
  EXPECT_EQ(session_.Output().find("SHOUTED"), std::string::npos) << "the command's words reached the terminal";
  EXPECT_FALSE(std::filesystem::exists(directory_.Path() / "LPT1"));
  Enter("n");
  ExpectQuitCleanly();
}

struct StallEnding {
  const char* label;
  int signal;  // 0: Ctrl-C typed
};
void PrintTo(const StallEnding& each, std::ostream* out) { *out << each.label; }

class StalledCommand : public CommandPrinting, public ::testing::WithParamInterface<StallEnding> {
 protected:
  StalledCommand() : CommandPrinting({"sleep 1000 & sleep 1000", false, ""}) {}
};

// The terminal's Ctrl-C reaches the program alone; the program, ending, kills
// the command's whole process group, the shell's sleeps with it.
TEST_P(StalledCommand, AnEndingSignalEndsTheProgramAndLeavesNoProcessBehind) {
  PrintTheSample();
  ASSERT_TRUE(session_.WaitUntil([&](const VirtualTerminal&) {
    return !FileBytes(directory_.Path() / "shell").empty() && Running().size() == 3;
  })) << "the shell and its two sleeps";
  ASSERT_TRUE(session_.Running());
  if (GetParam().signal != 0) {
    session_.Signal(GetParam().signal);
  } else {
    session_.Type("\x03");
  }
  ExpectEndedBy(128 + (GetParam().signal != 0 ? GetParam().signal : SIGINT));
  EXPECT_EQ(LeftBehind(), std::vector<pid_t>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledCommand,
                         ::testing::Values(StallEnding{"CtrlC", 0}, StallEnding{"SigTerm", SIGTERM}),
                         [](const auto& test) { return std::string(test.param.label); });

// The system's print spooler, the daemon of the test's own: the sample store
// with an accented name among its items, printed with lp to a queue, comes
// back from the daemon's backend as the listing in UTF-8.
class SpoolerHolder {
 protected:
  PrivateSpooler spooler_;
};

struct SpoolerQueue {
  const char* label;
  const char* queue;
};
void PrintTo(const SpoolerQueue& each, std::ostream* out) { *out << each.label; }

class Spooler : protected SpoolerHolder, public Printing, public ::testing::WithParamInterface<SpoolerQueue> {
 protected:
  Spooler()
      : Printing([this](LaunchOptions& options) {
          options.environment["CUPS_SERVER"] = spooler_.Server();
          options.arguments.push_back("--print-command=lp -d " + std::string(GetParam().queue));
        }) {}

  void SetUp() override {
    Printing::SetUp();
    // The sample store, and crème fraîche in aisle 5: 49 items in 12 aisles,
    // 60 lines of items and separators, so two pages.
    std::string store = FileBytes(directory_.Path() / "Sample.DAT");
    ASSERT_TRUE(store.starts_with("48\r\n"));
    store.replace(0, 2, "49");
    store += "Cr\x8A" "me fra\x8C" "che  5\r\n";
    std::ofstream(directory_.Path() / "Sample.DAT", std::ios::binary) << store;
  }

  // The job the daemon completed, as the backend captured it.
  [[nodiscard]] std::string PrintedJob() {
    PrintTheSample();
    EXPECT_TRUE(Sees("View List Again [Y/N]"));
    // Read once: the question comes after the printout.
    EXPECT_FALSE(Screen().Shows("Printer error")) << Screen().Dump();
    const std::optional<std::filesystem::path> job = spooler_.CompletedJob(GetParam().queue, kPatience);
    EXPECT_TRUE(job.has_value()) << "no job was completed";
    Enter("n");
    ExpectQuitCleanly();
    return job ? FileBytes(*job) : std::string();
  }
};

class RawSpooler : public Spooler {};

TEST_P(RawSpooler, TheJobIsTheListingInUtf8PageByPage) {
  const std::string job = PrintedJob();
  EXPECT_TRUE(job.starts_with("\r\n                             Basketnavigator v2.0\r\n  \r\n")) << job;
  EXPECT_NE(job.find("\r\n" + std::string(29, ' ') + "Cr\u00E8me fra\u00EEche....5\r\n"), std::string::npos) << job;
  std::ifstream sample(BASKET_SOURCE_DIR "/data/Sample.DAT");
  std::string line;
  std::getline(sample, line);
  std::getline(sample, line);
  while (std::getline(sample, line)) {
    const std::string name = line.substr(0, line.find_last_not_of(' ', 14) + 1);
    const int aisle = std::stoi(line.substr(15));
    EXPECT_NE(job.find(ListedLine(name, aisle) + "\r\n"), std::string::npos) << name;
  }
  EXPECT_EQ(std::ranges::count(job, '\f'), 1) << "between the two pages only";
  EXPECT_EQ(job.find("\f\r\n                             Basketnavigator v2.0\r\n"), job.find('\f'));
  EXPECT_EQ(std::ranges::count(job, '\n'), 5 + 5 + 60) << "two headings, the items and the separators";
}

INSTANTIATE_TEST_SUITE_P(Queues, RawSpooler, ::testing::Values(SpoolerQueue{"Raw", "basket-text"}),
                         [](const auto& test) { return std::string(test.param.label); });

// The spooler's own filter (texttopdf) makes the job a document of as many
// pages as the listing has, none of them blank: no page is lost, none is
// added by a form feed before the first.
class PdfSpooler : public Spooler {
 protected:
  static std::string Run(const char* program, const std::vector<std::string>& arguments) {
    const PlainRun run = RunWithoutTerminal({program, arguments, "/", std::nullopt});
    EXPECT_EQ(run.status.ShellStatus(), 0) << program << ": " << run.standardError;
    return run.standardOutput;
  }
};

TEST_P(PdfSpooler, TheJobIsADocumentOfTwoPagesNoneBlank) {
  const std::string document = PrintedJob();
  ASSERT_NE(document.find("%PDF-"), std::string::npos) << "not a PDF";
  const std::filesystem::path file = directory_.Path() / "printed.pdf";
  std::ofstream(file, std::ios::binary) << document;
  const std::string information = Run("/usr/bin/pdfinfo", {file.string()});
  EXPECT_NE(information.find("\nPages:           2\n"), std::string::npos) << information;
  for (const char* page : {"1", "2"}) {
    const std::string text = Run("/usr/bin/pdftotext", {"-f", page, "-l", page, file.string(), "-"});
    EXPECT_NE(text.find_first_not_of(" \f\r\n\t"), std::string::npos) << "page " << page << " is blank";
  }
}

INSTANTIATE_TEST_SUITE_P(Queues, PdfSpooler, ::testing::Values(SpoolerQueue{"Pdf", "basket-pdf"}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace basket::e2e
