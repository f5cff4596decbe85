/*
 * Checks that printouts are added to the end of the printer's file and that a failed one is
 * reported and dropped. Each test sends its bytes through a fixture that ends the printout at
 * once, then compares the whole file with what should be there. The file system underneath can be
 * told to shorten, interrupt or refuse calls, and it logs them, so the tests also see when the
 * file is opened.
 */
#include "files/printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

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
  [[nodiscard]] std::filesystem::path Device() const { return folder / Printer::kDeviceName; }
  // One printout of the bytes; the fault is what the printer reported, if anything.
  bool Print(Printer& printer, std::string_view bytes) {
    // Send's outcome is not looked at here: a failure shows in the false from EndPrintout and in
    // the fault it fills.
    printer.Send(bytes);
    return printer.EndPrintout(fault);
  }

  TempDirectory folder;
  FaultyFileSystem files;
  PrinterFault fault;
};

TEST_F(PrinterTest, PrintoutsFollowWhatThePrinterFileHeldBeforeTheRun) {
  WriteBytes(Device(), "printed last week\f");
  {
    // The block ends this printer before the next one is made on the same file, as a second run
    // would.
    Printer printer(files, Device());
    EXPECT_TRUE(Print(printer, "\fmonday\r\n"));
    EXPECT_TRUE(Print(printer, "\ftuesday\r\n"));
  }
  Printer nextRun(files, Device());
  EXPECT_TRUE(Print(nextRun, "\fwednesday\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "printed last week\f\fmonday\r\n\ftuesday\r\n\fwednesday\r\n");
}

TEST_F(PrinterTest, NothingToPrintOpensNoFile) {
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, ""));
  EXPECT_FALSE(std::filesystem::exists(Device()));
  // A refused open would leave no file either, so the calls are counted too.
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kOpenFile), 0);
}

TEST_F(PrinterTest, ShortAndInterruptedWritesAreCompleted) {
  files.ShortenWritesTo(2);
  // The first write goes through and the second is interrupted; at two bytes a write, the 12 bytes
  // need at least six.
  files.FailOn(FileCall::kWrite, EINTR, 1);
  Printer printer(files, Device());
  EXPECT_TRUE(Print(printer, "\fa listing\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "\fa listing\r\n");
}

struct PrinterFaultCase {
  std::string label;
  std::function<void(FaultyFileSystem&)> inject;
  int code;
  friend void PrintTo(const PrinterFaultCase& each, std::ostream* out) { *out << each.label; }
};

class PrinterFaultTest : public PrinterTest, public ::testing::WithParamInterface<PrinterFaultCase> {};

TEST_P(PrinterFaultTest, IsReportedAndTheNextPrintoutOpensTheFileAfresh) {
  Printer printer(files, Device());
  GetParam().inject(files);
  EXPECT_FALSE(Print(printer, "\flost\r\n"));
  EXPECT_EQ(fault.code, GetParam().code);
  EXPECT_FALSE(fault.reason.empty());

  // Assigned in place, so the printer goes on with the same object. The log starts empty again,
  // and the one open counted below is the second printout's.
  files = FaultyFileSystem();  // the printer is mended
  EXPECT_TRUE(Print(printer, "\fprinted\r\n"));
  EXPECT_EQ(ReadBytes(Device()), "\fprinted\r\n") << "the failed printout was dropped";
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kOpenFile), 1);
}

// No space, a full quota and a write that takes nothing share one code; other write errors and a
// refused open share the other.
INSTANTIATE_TEST_SUITE_P(
    Faults, PrinterFaultTest,
    ::testing::Values(
        PrinterFaultCase{"OutOfPaper", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, ENOSPC); }, 159},
        PrinterFaultCase{"QuotaFull", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, EDQUOT); }, 159},
        PrinterFaultCase{"WriteTakesNothing", [](FaultyFileSystem& f) { f.FailWritesAfter(0, 0); }, 159},
        PrinterFaultCase{"WriteFault", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, EIO); }, 160},
        PrinterFaultCase{"NoAccess", [](FaultyFileSystem& f) { f.FailOn(FileCall::kOpenFile, EACCES); }, 160}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
