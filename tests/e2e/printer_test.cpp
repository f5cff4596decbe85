// The printer file through the real program on a terminal, when the printer is
// not a plain file that stays put: LPT1 removed or moved between printouts, or
// a named pipe that has no reader, whose reader takes nothing, or whose reader
// goes away. No printer hangs the program or kills it, and an ending signal
// still ends it, with the terminal given back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "session_fixture.h"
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
  void SetUp() override {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory_.Path() / "Sample.DAT");
    SessionTest::SetUp();
  }
  [[nodiscard]] std::filesystem::path Printer() const { return directory_.Path() / "LPT1"; }

  // Main-menu choice 2 for the sample store, then P.
  void PrintTheSample() {
    Enter("2");
    Enter("Sample\r");
    ASSERT_TRUE(Screen().Shows("Output to (S)creen or (P)rinter?")) << Screen().Dump();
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
  ASSERT_TRUE(session_.WaitForText("View List Again [Y/N]")) << Screen().Dump();
  const std::string printout = FileBytes(Printer());
  ASSERT_EQ(printout.substr(0, 3), "\f\r\n");
  if (GetParam().moved) {
    std::filesystem::rename(Printer(), directory_.Path() / "LPT1.old");
  } else {
    std::filesystem::remove(Printer());
  }

  Enter("y");
  Enter("p");
  ASSERT_TRUE(session_.WaitForText("View List Again [Y/N]")) << Screen().Dump();
  EXPECT_EQ(FileBytes(Printer()), printout);
  if (GetParam().moved) {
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
  ASSERT_TRUE(Screen().Shows("View List Again [Y/N]")) << Screen().Dump();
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

}  // namespace
}  // namespace basket::e2e
