#include "program/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/control_codes.h"

namespace basket {
namespace {

// The command line with the environment of the test's own; what it said on
// standard error, too.
class CommandLineTest : public ::testing::Test {
 protected:
  CommandLine Read(std::vector<std::string> words, std::map<std::string, std::string> variables = {}) {
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    const EnvironmentLookUp environment = [&variables](const char* name) -> const char* {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    };
    std::FILE* output = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    const CommandLine commandLine = ReadCommandLine(arguments, environment, output, errors);
    said = Contents(errors);
    std::fclose(output);
    std::fclose(errors);
    return commandLine;
  }

  static std::string Contents(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    return text;
  }

  std::string said;
};

TEST_F(CommandLineTest, TheOptionNamesThePrintCommandAndWinsOverTheEnvironment) {
  struct Case {
    std::vector<std::string> words;
    std::map<std::string, std::string> variables;
    std::optional<std::string> command;
  };
  const Case cases[] = {
      {{}, {}, std::nullopt},
      {{"--print-command=lp"}, {}, "lp"},
      {{"--print-command", "lp -d Kitchen"}, {}, "lp -d Kitchen"},
      {{}, {{"BASKETNAVIGATOR_PRINT_COMMAND", "lpr -P office"}}, "lpr -P office"},
      {{"--print-command=lp -d Kitchen"}, {{"BASKETNAVIGATOR_PRINT_COMMAND", "lpr -P office"}}, "lp -d Kitchen"},
      {{"--print-command=lp", "--print-command=lpr"}, {}, "lpr"},
  };
  for (const Case& each : cases) {
    const CommandLine commandLine = Read(each.words, each.variables);
    EXPECT_EQ(commandLine.exitCode, std::nullopt) << said;
    EXPECT_EQ(commandLine.printer.command, each.command);
  }
}

// A command of blanks would run nothing and report each printout printed:
// it is refused as a missing one is.
TEST_F(CommandLineTest, AnOptionThatNamesNoCommandIsAUsageError) {
  const std::vector<std::vector<std::string>> cases = {
      {"--print-command="}, {"--print-command"}, {"--print-command=   "}, {"--print-command", " \t "},
      {"--print-command=\n"}};
  for (const std::vector<std::string>& words : cases) {
    EXPECT_EQ(Read(words).exitCode, kUsageError) << words.back();
    EXPECT_EQ(said, "basketnavigator: option '--print-command' needs a command; see 'basketnavigator --help'\n");
  }
}

TEST_F(CommandLineTest, TheEnvironmentSetsThePrinterTimeout) {
  EXPECT_EQ(Read({}, {{"BASKETNAVIGATOR_PRINTER_TIMEOUT", "2"}}).printer.patience, std::chrono::seconds(2));
  EXPECT_EQ(Read({}).printer.patience, std::chrono::seconds(30));
}

TEST_F(CommandLineTest, ATimeoutThatIsNoNumberIsAUsageErrorUnlessTheProgramOnlyAnswers) {
  EXPECT_EQ(Read({}, {{"BASKETNAVIGATOR_PRINTER_TIMEOUT", "soon"}}).exitCode, kUsageError);
  EXPECT_EQ(said,
            "basketnavigator: BASKETNAVIGATOR_PRINTER_TIMEOUT is not a number of seconds from 0 to 86400: 'soon'; "
            "see 'basketnavigator --help'\n");
  EXPECT_EQ(Read({"--version"}, {{"BASKETNAVIGATOR_PRINTER_TIMEOUT", "soon"}}).exitCode, 0);
}

// An argument is bytes: those of a control (C0 or DEL) are shown as \xHH, so
// that none breaks the line or acts on the terminal; every other byte, of a
// UTF-8 character too, stands as it is. NUL cannot be in an argument.
TEST_F(CommandLineTest, AnArgumentsControlBytesAreShownAsHexAndNoOtherByteIs) {
  const auto refused = [](const std::string& shown) {
    return "basketnavigator: unexpected argument 'a" + shown + "'; see 'basketnavigator --help'\n";
  };
  for (int code = 1; code <= 0xFF; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const testing::CodeRange range = testing::RangeOf(code);
    const bool control = range == testing::CodeRange::kC0 || range == testing::CodeRange::kDelete;
    EXPECT_EQ(Read({"a" + byte}).exitCode, kUsageError) << testing::CodeName(code);
    EXPECT_EQ(said, refused(control ? "\\x" + testing::CodeName(code).substr(2) : byte)) << testing::CodeName(code);
  }
  for (int code = testing::kFirstC1; code <= testing::kLastC1; ++code) {
    EXPECT_EQ(Read({"a" + testing::Utf8Of(code)}).exitCode, kUsageError) << testing::CodeName(code);
    EXPECT_EQ(said, refused(testing::Utf8Of(code))) << testing::CodeName(code);
  }
}

}  // namespace
}  // namespace basket
