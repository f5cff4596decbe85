/*
 * Runs Printer against a real file or named pipe in a scratch folder, through a file system that
 * can shorten writes, inject errors and record calls. A test sends bytes, ends the printout, then
 * compares the device's content, the reported fault and the calls made. The main divide is between
 * a regular file, from which a failed printout can be cut away, and a pipe, which keeps what it
 * was given; partlyPrinted tells the two outcomes apart. Pipe tests must open the reading end
 * before they fill the pipe or expect it to take a printout.
 */
#include "printer/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "base/ending_signal.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

class PrinterTest : public ::testing::Test {
 protected:
  // An ending signal recorded in one test would otherwise still stand when the next test in the
  // same process prints.
  void TearDown() override { ForgetEndingSignal(); }
  [[nodiscard]] std::filesystem::path Device() const { return folder / Printer::kDeviceName; }
  // One printout of the bytes; the fault is what the printer reported, if anything.
  bool Print(Printer& printer, std::string_view bytes) {
    printer.Send(bytes);
    return printer.EndPrintout(fault);
  }

  [[nodiscard]] long CallsOf(FileCall call) const { return std::count(files.Calls().begin(), files.Calls().end(), call); }

  TempDirectory folder;
  FaultyFileSystem files;
  // Nothing in the fixture clears this between printouts, so read it only after a Print that
  // returned false.
  PrinterFault fault;
};

// LPT1 made a named pipe; the test holds the reading end, as a printer would.
class PrinterPipeTest : public PrinterTest {
 protected:
  // The pipe must exist before the first printout, since a missing device would be created as a
  // regular file.
  void SetUp() override { ASSERT_EQ(mkfifo(Device().c_str(), 0600), 0) << std::strerror(errno); }
  void TearDown() override {
    if (reader_ >= 0) close(reader_);
    if (filler_ >= 0) close(filler_);
    PrinterTest::TearDown();
  }
  // Without O_NONBLOCK this open would wait for a writer, which the single-threaded test has yet
  // to open.
  void OpenReader() { reader_ = open(Device().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
  // The reader takes nothing: the pipe is full before the printout.
  void Fill() {
    // Call OpenReader first: a non-blocking open for writing fails with ENXIO while the pipe has
    // no reader, and nothing would be filled.
    filler_ = open(Device().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string filling(4096, 'x');
    // The write that finds no room returns -1 instead of blocking, which ends the loop.
    while (write(filler_, filling.data(), filling.size()) > 0) {
    }
  }
  std::string ReadWhatCame() {
    // A single read of at most 256 bytes, enough for the short printouts here. An empty pipe gives
    // an empty string.
    std::array<char, 256> bytes{};
    const ssize_t count = read(reader_, bytes.data(), bytes.size());
    return count > 0 ? std::string(bytes.data(), static_cast<std::size_t>(count)) : std::string();
  }

  int reader_ = -1;
  int filler_ = -1;
};

TEST_F(PrinterTest, PrintoutsFollowWhatThePrinterFileHeldBeforeTheRun) {
  WriteBytes(Device(), "printed last week\f");
  {
    Printer printer(files, Device());
    EXPECT_TRUE(Print(printer, "\fmonday\r\n"));
    EXPECT_TRUE(Print(printer, "\ftuesday\r\n"));
  }
  // The first Printer is gone by now, so this one stands for a later run of the program. Its
  // opening must append, not truncate.
  Printer nextRun(files, Device());
  EXPECT_TRUE(Print(nextRun, "\fwednesday\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "printed last week\f\fmonday\r\n\ftuesday\r\n\fwednesday\r\n");
}

TEST_F(PrinterTest, ThePrinterFileIsOpenedAtEachPrintoutAndClosedAfterIt) {
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, "\ffirst\r\n"));
  EXPECT_EQ(CallsOf(FileCall::kClose), 1) << "closed when the printout ends";
  // Removing the file shows that no descriptor is kept: one held from the first printout would
  // write to the unlinked file, and nothing would appear under the device's name.
  std::filesystem::remove(Device());
  EXPECT_TRUE(Print(printer, "\fsecond\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "\fsecond\r\n") << "a removed printer file is made afresh";
  EXPECT_EQ(CallsOf(FileCall::kOpenFile), 2);
  EXPECT_EQ(CallsOf(FileCall::kClose), 2);
}

TEST_F(PrinterTest, NothingToPrintOpensNoFile) {
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, ""));
  EXPECT_FALSE(std::filesystem::exists(Device()));
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kOpenFile), 0);
}

TEST_F(PrinterTest, ShortAndInterruptedWritesAreCompleted) {
  // The twelve bytes go out two at a time, so six writes must succeed besides the interrupted one.
  // Taking the first short count for the whole would leave just "\fa" in the file.
  files.ShortenWritesTo(2);
  files.FailOn(FileCall::kWrite, EINTR, 1);
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "\fa listing\r\n");
}

struct PrinterFaultCase {
  std::string label;
  std::function<void(FaultyFileSystem&)> inject;
  int code;
  // Lets a failing case be shown by its label, as the function member has no readable form.
  friend void PrintTo(const PrinterFaultCase& each, std::ostream* out) { *out << each.label; }
};

class PrinterFaultTest : public PrinterTest, public ::testing::WithParamInterface<PrinterFaultCase> {};

TEST_P(PrinterFaultTest, IsReportedAndTheNextPrintoutOpensTheFileAfresh) {
  Printer printer(files, Device());
  GetParam().inject(files);
  EXPECT_FALSE(Print(printer, "\flost\r\n"));
  EXPECT_EQ(fault.code, GetParam().code);
  EXPECT_FALSE(fault.reason.empty());
  EXPECT_FALSE(fault.partlyPrinted);

  // The printer refers to this same object, so the assignment lifts the fault for it. It also
  // empties the record of calls, which is why the count below covers the second printout alone.
  files = FaultyFileSystem();  // the printer is mended
  EXPECT_TRUE(Print(printer, "\fprinted\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "\fprinted\r\n") << "the failed printout was dropped";
  EXPECT_EQ(CallsOf(FileCall::kOpenFile), 1);
}

// Code 159 stands for no room: ENOSPC, EDQUOT, EFBIG, or a write that takes nothing without an
// error. EIO and a refused open give 160. The part-way cases let four bytes of "\flost\r\n"
// through first, so they also need the file cut back for partlyPrinted to be false.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterFaultTest,
    ::testing::Values(
        PrinterFaultCase{"OutOfPaper", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, ENOSPC); }, 159},
        PrinterFaultCase{"QuotaFull", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, EDQUOT); }, 159},
        PrinterFaultCase{"WriteTakesNothing", [](FaultyFileSystem& f) { f.FailWritesAfter(0, 0); }, 159},
        PrinterFaultCase{"WriteFault", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, EIO); }, 160},
        PrinterFaultCase{"FullPartWay", [](FaultyFileSystem& f) { f.FailWritesAfter(4, ENOSPC); }, 159},
        PrinterFaultCase{"FileSizeLimitPartWay", [](FaultyFileSystem& f) { f.FailWritesAfter(4, EFBIG); }, 159},
        PrinterFaultCase{"WriteFaultPartWay", [](FaultyFileSystem& f) { f.FailWritesAfter(4, EIO); }, 160},
        PrinterFaultCase{"NoAccess", [](FaultyFileSystem& f) { f.FailOn(FileCall::kOpenFile, EACCES); }, 160}),
    testing::CaseLabel());

// A printout that fails part-way is cut from the printer file, so "not
// printed" is true and the next printout does not follow a torn one.
TEST_F(PrinterTest, AFailedPrintoutIsCutFromThePrinterFile) {
  WriteBytes(Device(), "\fprinted before\r\n");
  Printer printer(files, Device());
  // Six bytes, "\fa lis", land behind the 17 already there. The cut must go back to length 17, not
  // to an empty file.
  files.FailWritesAfter(6, ENOSPC);
  EXPECT_FALSE(Print(printer, "\fa listing that does not fit\r\n"));
  EXPECT_EQ(fault.code, 159);
  EXPECT_FALSE(fault.partlyPrinted);
  EXPECT_EQ(ReadBytes(Device()), "\fprinted before\r\n");
}

TEST_F(PrinterTest, APrinterFileThatCannotBeCutBackMayHoldPartOfThePrintout) {
  Printer printer(files, Device());
  files.FailWritesAfter(6, EIO);
  // With the cut failing as well, the bytes already written stay, and partlyPrinted has to admit
  // it.
  files.FailOn(FileCall::kFtruncate, EIO);
  EXPECT_FALSE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(fault.code, 160);
  EXPECT_TRUE(fault.partlyPrinted);
}

TEST_F(PrinterTest, AnEndingSignalDuringAPrintoutEndsItAndCutsItAway) {
  WriteBytes(Device(), "\fprinted before\r\n");
  Printer printer(files, Device());
  files.ShortenWritesTo(3);
  files.FailOn(FileCall::kWrite, EINTR, 1);
  files.SignalDuringFailure(SIGTERM);
  printer.Send("\fa listing\r\n");
  try {
    (void)printer.EndPrintout(fault);
    ADD_FAILURE() << "the printout went on";
  } catch (const EndedBySignal& ended) {
    EXPECT_EQ(ended.Signal(), SIGTERM);
  }
  EXPECT_EQ(ReadBytes(Device()), "\fprinted before\r\n");
  // One write takes three bytes and the next is interrupted by the signal. Unlike a plain EINTR,
  // this one is not retried, and the three bytes are cut away before the exception leaves
  // EndPrintout.
  EXPECT_EQ(CallsOf(FileCall::kWrite), 2) << "no write after the signal";
}

TEST_F(PrinterPipeTest, APipeWithoutAReaderIsAFaultAtOnce) {
  Printer printer(files, Device());
  EXPECT_FALSE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(fault.code, 160);
  // ENXIO is what a non-blocking open for writing gives on a pipe without a reader. A blocking
  // open would hang here.
  EXPECT_EQ(fault.reason, std::strerror(ENXIO));
  EXPECT_FALSE(fault.partlyPrinted);
}

TEST_F(PrinterPipeTest, APipeTakesThePrintout) {
  OpenReader();
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(ReadWhatCame(), "\fa listing\r\n");
}

TEST_F(PrinterPipeTest, APipeCannotTakeBackWhatItWasGiven) {
  OpenReader();
  Printer printer(files, Device());
  // The four bytes "\fa l" are in the pipe before the error. A pipe cannot be truncated, so the
  // same fault that leaves a file unmarked is partly printed here.
  files.FailWritesAfter(4, EIO);
  EXPECT_FALSE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(fault.code, 160);
  EXPECT_TRUE(fault.partlyPrinted);
  EXPECT_EQ(ReadWhatCame(), "\fa l");
}

// The printer's reader closes its end once the printout has begun.
class ReaderLeavesAtTheFirstWrite : public FaultyFileSystem {
 public:
  // Holds the fixture's own descriptor by reference, so that setting it to -1 keeps TearDown from
  // closing the same number twice.
  explicit ReaderLeavesAtTheFirstWrite(int& reader) : reader_(reader) {}
  // The reader must leave between the open and the write. Were it gone earlier, the open itself
  // would fail with ENXIO and the write's EPIPE would never be seen.
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (reader_ >= 0) close(reader_);
    reader_ = -1;
    return FaultyFileSystem::Write(fd, data, size);
  }

 private:
  int& reader_;
};

TEST_F(PrinterPipeTest, APipeWhoseReaderHasGoneIsAFault) {
  OpenReader();
  ReaderLeavesAtTheFirstWrite leaving(reader_);
  Printer printer(leaving, Device());
  // The signal that comes with the failed write would end the test program:
  // the program ignores it, as its terminal back end does.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGPIPE, &ignore, &previous);
  EXPECT_FALSE(Print(printer, "\fa listing\r\n"));
  sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_EQ(fault.code, 160);
  EXPECT_EQ(fault.reason, std::strerror(EPIPE));
  // The first write already fails, so no byte reached the pipe.
  EXPECT_FALSE(fault.partlyPrinted);
}

// A printer that takes nothing fails the printout once it has been silent too
// long; here the longest silence allowed is none at all.
TEST_F(PrinterPipeTest, APrinterThatTakesNothingIsAFaultOnceItHasBeenSilentTooLong) {
  OpenReader();
  Fill();
  Printer printer(files, Device(), std::chrono::milliseconds{0});
  EXPECT_FALSE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(fault.code, 160);
  EXPECT_EQ(fault.reason, "No answer for 0 seconds");
  EXPECT_FALSE(fault.partlyPrinted);
}

TEST_F(PrinterPipeTest, AnEndingSignalEndsTheWaitForAPrinterThatTakesNothing) {
  OpenReader();
  Fill();
  Printer printer(files, Device());
  // The injected EAGAIN is the moment at which the signal arrives. The pipe is full and nobody
  // reads it, so a printer that overlooked the signal would wait until its patience ran out and
  // report a fault instead of throwing.
  files.FailOn(FileCall::kWrite, EAGAIN);
  files.SignalDuringFailure(SIGINT);
  printer.Send("\fa listing\r\n");
  EXPECT_THROW((void)printer.EndPrintout(fault), EndedBySignal);
}

}  // namespace
}  // namespace basket
