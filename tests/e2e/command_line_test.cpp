// The program's arguments, as a script or a user at the shell gives them: with
// none it goes on to the terminal (and, having none here, says so); --help and
// --version answer on standard output; anything else is refused in one line on
// standard error with exit status 2. No answer needs a terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_under_test.h"
#include "run_without_terminal.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

enum class Stream { kOutput, kError };

struct ArgumentCase {
  const char* label;
  std::vector<std::string> arguments;
  int exitCode;
  Stream answeredOn;  // the other stream stays empty
  std::string answerStart;
  int answerLines;  // 0: any number
  std::optional<std::filesystem::path> standardOutputFile = std::nullopt;
};
void PrintTo(const ArgumentCase& argumentCase, std::ostream* out) { *out << argumentCase.label; }

const std::string kSeeHelp = "; see 'basketnavigator --help'\n";

const ArgumentCase kArgumentCases[] = {
    {"NoArgumentsGoOnToTheTerminal", {}, 1, Stream::kError, "basketnavigator: standard input is not a terminal\n", 1},
    {"Help", {"--help"}, 0, Stream::kOutput, "Usage: basketnavigator [--print-command=COMMAND]\n", 0},
    {"Version", {"--version"}, 0, Stream::kOutput, "basketnavigator " BASKET_PROJECT_VERSION "\n", 1},
    {"FirstOfTwoOptionsAnswered", {"--version", "--help"}, 0, Stream::kOutput,
     "basketnavigator " BASKET_PROJECT_VERSION "\n", 1},
    {"UnknownOption", {"--frobnicate"}, 2, Stream::kError, "basketnavigator: unknown option '--frobnicate'" + kSeeHelp, 1},
    {"ShortOption", {"-h"}, 2, Stream::kError, "basketnavigator: unknown option '-h'" + kSeeHelp, 1},
    {"StrayWord", {"Sample"}, 2, Stream::kError, "basketnavigator: unexpected argument 'Sample'" + kSeeHelp, 1},
    {"StrayWordAfterHelp", {"--help", "Sample"}, 2, Stream::kError,
     "basketnavigator: unexpected argument 'Sample'" + kSeeHelp, 1},
    {"LoneDash", {"-"}, 2, Stream::kError, "basketnavigator: unexpected argument '-'" + kSeeHelp, 1},
    {"EmptyWord", {""}, 2, Stream::kError, "basketnavigator: unexpected argument ''" + kSeeHelp, 1},
    {"PrintCommandWithoutACommand", {"--print-command="}, 2, Stream::kError,
     "basketnavigator: option '--print-command' needs a command" + kSeeHelp, 1},
    {"PrintCommandAtTheEnd", {"--print-command"}, 2, Stream::kError,
     "basketnavigator: option '--print-command' needs a command" + kSeeHelp, 1},
    {"PrintCommandOfBlanks", {"--print-command", " \t "}, 2, Stream::kError,
     "basketnavigator: option '--print-command' needs a command" + kSeeHelp, 1},
    {"PrintCommandWithHelp", {"--print-command=lp", "--help"}, 0, Stream::kOutput,
     "Usage: basketnavigator [--print-command=COMMAND]\n", 0},
    {"PrintCommandGoesOnToTheTerminal", {"--print-command", "lp -d Kitchen"}, 1, Stream::kError,
     "basketnavigator: standard input is not a terminal\n", 1},
    // An escape sequence or a line end in an argument must not act on the
    // user's terminal nor break the message's one line.
    {"ControlCharactersShownAsCodes", {"\x1b[2J\nx\x7f"}, 2, Stream::kError,
     "basketnavigator: unexpected argument '\\x1B[2J\\x0Ax\\x7F'" + kSeeHelp, 1},
    // A help text that never reached its reader is a failure, not a success.
    {"HelpLostToAFullDisk", {"--help"}, 1, Stream::kError, "basketnavigator: cannot write to standard output: ", 1,
     "/dev/full"},
};

class CommandLine : public ::testing::TestWithParam<ArgumentCase> {
 protected:
  PlainRun Run(const std::vector<std::string>& arguments,
               const std::optional<std::filesystem::path>& standardOutputFile = std::nullopt) {
    return RunWithoutTerminal({ProgramIn(directory_.Path()).program, arguments, directory_.Path(), standardOutputFile});
  }

 private:
  ScratchDirectory directory_;
};

TEST_P(CommandLine, AnswersOnItsStreamWithItsExitStatus) {
  const ArgumentCase& expected = GetParam();
  const PlainRun run = Run(expected.arguments, expected.standardOutputFile);

  ASSERT_EQ(run.status.signal, 0) << run.status.Describe();
  EXPECT_EQ(run.status.exitCode, expected.exitCode);
  const bool onOutput = expected.answeredOn == Stream::kOutput;
  const std::string& answer = onOutput ? run.standardOutput : run.standardError;
  const std::string& other = onOutput ? run.standardError : run.standardOutput;
  EXPECT_TRUE(answer.starts_with(expected.answerStart)) << answer;
  EXPECT_TRUE(answer.ends_with('\n')) << answer;
  if (expected.answerLines != 0) {
    EXPECT_EQ(std::ranges::count(answer, '\n'), expected.answerLines) << answer;
  }
  EXPECT_EQ(other, "");
  EXPECT_EQ(answer.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine, ::testing::ValuesIn(kArgumentCases),
                         [](const ::testing::TestParamInfo<ArgumentCase>& each) { return each.param.label; });

TEST_F(CommandLine, HelpFitsAnEightyColumnTerminalAndNamesTheManual) {
  const PlainRun run = Run({"--help"});
  ASSERT_EQ(run.status.exitCode, 0) << run.status.Describe();
  std::istringstream lines(run.standardOutput);
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80U) << line;
  EXPECT_NE(run.standardOutput.find("man basketnavigator"), std::string::npos) << run.standardOutput;
}

}  // namespace
}  // namespace basket::e2e
