/*
 * Checks how the printer's settings are read from an environment and which kind of channel they
 * open. The tests pass in a look-up over a map of their own, so no variable of the process has to
 * be set or restored. The last test carries settings through to real output: it prints one line by
 * each kind of channel and reads back what landed in a scratch folder.
 */
#include "printer/printer_setting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::ReadBytes;

// An environment of the test's own.
EnvironmentLookUp Environment(std::map<std::string, std::string> variables) {
  // The closure owns the map, so the pointers it returns stay valid as long as the closure does. A
  // missing name gives nullptr, which keeps an unset variable apart from one set to "".
  return [variables = std::move(variables)](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(PrinterSettingTest, WithoutTheVariablesThePrinterIsTheFileAndWaitsThirtySeconds) {
  const PrinterSetting setting = PrinterSettingFromEnvironment(Environment({}));
  EXPECT_EQ(setting.command, std::nullopt);
  EXPECT_EQ(setting.patience, std::chrono::seconds(30));
}

TEST(PrinterSettingTest, TheEnvironmentNamesTheCommandAndTheTimeout) {
  const PrinterSetting setting = PrinterSettingFromEnvironment(
      Environment({{"BASKETNAVIGATOR_PRINT_COMMAND", "lp -d Kitchen"}, {"BASKETNAVIGATOR_PRINTER_TIMEOUT", "5"}}));
  EXPECT_EQ(setting.command, "lp -d Kitchen");
  EXPECT_EQ(setting.patience, std::chrono::seconds(5));
  EXPECT_EQ(PrinterSettingFromEnvironment(Environment({{"BASKETNAVIGATOR_PRINT_COMMAND", ""}})).command, std::nullopt)
      << "an empty command is none, as for any variable set empty";
  EXPECT_EQ(PrinterSettingFromEnvironment(Environment({{"BASKETNAVIGATOR_PRINT_COMMAND", " \t\n"}})).command,
            std::nullopt)
      << "blanks run nothing, as an empty command";
  // Zero is a patience of its own, not a sign for the default of thirty seconds.
  EXPECT_EQ(PrinterSettingFromEnvironment(Environment({{"BASKETNAVIGATOR_PRINTER_TIMEOUT", "0"}})).patience,
            std::chrono::seconds(0));
}

TEST(PrinterSettingTest, ACommandIsAnythingButBlanksAndLineEnds) {
  for (const char* none : {"", " ", "\t \t", "\n", " \r\n", "\v\f"}) EXPECT_FALSE(NamesACommand(none)) << none;
  for (const char* command : {"lp", " lp", "-x", ":", "\tlp -d Kitchen\n"}) {
    EXPECT_TRUE(NamesACommand(command)) << command;
  }
}

TEST(PrinterSettingTest, ATimeoutThatIsNoNumberOfSecondsIsRefused) {
  // An empty timeout is refused, although an empty print command counts as none. 86401 is one past
  // the range, and the twenty nines overflow a 64-bit integer, so the parser must refuse overflow
  // instead of wrapping round.
  for (const char* timeout : {"", "soon", "-1", "5s", " 5", "1.5", "86401", "99999999999999999999"}) {
    try {
      (void)PrinterSettingFromEnvironment(Environment({{"BASKETNAVIGATOR_PRINTER_TIMEOUT", timeout}}));
      ADD_FAILURE() << "'" << timeout << "' was taken";
    } catch (const std::invalid_argument& refusal) {
      EXPECT_EQ(std::string(refusal.what()),
                "BASKETNAVIGATOR_PRINTER_TIMEOUT is not a number of seconds from 0 to 86400: '" + std::string(timeout) +
                    "'");
    }
  }
}

TEST(PrinterSettingTest, TheChannelIsTheFileInTheFolderOrTheCommand) {
  const testing::TempDirectory folder;
  Printout printout;
  printout.AddLine("Caf\x82");

  // A setting without a command opens the file. It gets the code page byte 0x82 unchanged and a
  // form feed before the page, whereas the command below gets UTF-8 and no leading form feed.
  const std::unique_ptr<PrinterChannel> file = OpenPrinterChannel({}, DefaultFileSystem(), folder.Path());
  PrinterFault fault;
  ASSERT_TRUE(file->Print(printout, fault)) << fault.reason;
  EXPECT_EQ(ReadBytes(folder / "LPT1"), "\fCaf\x82\r\n");

  const PrinterSetting command{"cat > '" + (folder / "printed").string() + "'", std::chrono::seconds(30)};
  ASSERT_TRUE(OpenPrinterChannel(command, DefaultFileSystem(), folder.Path())->Print(printout, fault)) << fault.reason;
  EXPECT_EQ(ReadBytes(folder / "printed"), "Caf\u00E9\r\n");
  EXPECT_EQ(ReadBytes(folder / "LPT1"), "\fCaf\x82\r\n") << "the printer file is left alone";

  // One short line fits in the pipe although sleep never reads it, so the zero patience runs out
  // in the wait for the command's exit, not while feeding it.
  const PrinterSetting impatient{"sleep 1000", std::chrono::seconds(0)};
  EXPECT_FALSE(OpenPrinterChannel(impatient, DefaultFileSystem(), folder.Path())->Print(printout, fault));
  EXPECT_EQ(fault.reason, "Still running 0 seconds after the printout") << "the timeout is the command's";
}

}  // namespace
}  // namespace basket
