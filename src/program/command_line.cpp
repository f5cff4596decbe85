/*
 * Turns the arguments and the environment into either an exit code or a printer setting to run
 * with. ReadCommandLine walks the arguments once, and the first one it cannot take ends the walk
 * with a refusal. Only after the whole line is accepted is --help or --version answered, and only
 * when neither was given is the environment read and then overridden by --print-command. When
 * exitCode is set, the printer field holds just its defaults.
 */
#include "program/command_line.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/control_characters.h"
#include "program_version.h"

namespace basket {

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kPrintCommandOption = "--print-command";
constexpr int kAnswerNotWritten = 1;

std::string HelpText() {
  const std::string name(kProgramName);
  // Adjacent literals are joined before any +, so a whole block of lines counts as one operand;
  // wrapping a constant in std::string lets + join it to the rest.
  return "Usage: " + name + " [--print-command=COMMAND]\n"
         "       " + name + " --help | --version\n"
         "\n"
         "Basketnavigator keeps, for each store you shop at, a list of the items it\n"
         "sells and the aisle each one is in, and lists your shopping sorted by aisle,\n"
         "on the screen or on the printer.\n"
         "\n"
         "Started without arguments it runs full-screen, in a terminal of at least\n"
         "80 x 25, in the current folder: that folder holds the stores' files (the\n"
         "store's name + .DAT) and the printer file LPT1, so start it in the folder\n"
         "of your store files.\n"
         "\n"
         "Keys of the main menu:\n"
         "  1  Process Shopping List      I  Instructions\n"
         "  2  View a Current List        Q  Quit Basketnavigator\n"
         "  3  Edit a Current List\n"
         "  4  Create a New List\n"
         "Choices 1 to 4 ask for the store's name first. To try the sample store:\n"
         "  cp " + std::string(kSampleStore) + " .\n"
         "then start " + name + " there and type Sample at that prompt.\n"
         "Ctrl-C ends the program at once, Ctrl-Z suspends it.\n"
         "\n"
         "Options:\n"
         "  --print-command=COMMAND\n"
         "             print on paper: each printout goes to COMMAND's standard\n"
         "             input, in UTF-8, instead of into the file LPT1 (the variable\n"
         "             " + std::string(kPrintCommandVariable) + " sets it too)\n"
         "  --help     show this text and exit\n"
         "  --version  show the name and version and exit\n"
         "\n"
         "Printing through the system's print spooler:\n"
         "  " + name + " --print-command=lp               to the default printer\n"
         "  " + name + " --print-command='lp -d Kitchen'  to the printer Kitchen\n"
         "  lpstat -p -d                                     the printers there are\n"
         "\n"
         "The manual: " + std::string(kBasketnavigatorManual) + "\n";
}

std::string VersionText() { return std::string(kProgramName) + " " + std::string(kProgramVersion) + "\n"; }

bool IsAnswered(std::string_view argument) { return argument == kHelpOption || argument == kVersionOption; }

// An argument as it can be shown in a one-line message: control characters,
// which would break the line or, as an escape sequence, act on the user's
// terminal, are shown as \xHH.
std::string Printable(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    // The unsigned byte matters for the shifts below: a negative char would give a negative index
    // into the digits. The byte 0x1B splits into 1 and 11, which are shown as \x1B.
    const auto byte = static_cast<std::uint8_t>(c);
    if (!IsControlByte(byte)) {
      shown += c;
      continue;
    }
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHexDigits[byte >> 4];
    shown += kHexDigits[byte & 0x0F];
  }
  return shown;
}

// The complaint is set between the program's name and the pointer to --help, so callers pass it
// without a line end or a closing full stop.
void Complain(const std::string& complaint, std::FILE* errors) {
  const std::string name(kProgramName);
  const std::string message = name + ": " + complaint + "; see '" + name + " --help'\n";
  std::fputs(message.c_str(), errors);
}

int Refuse(std::string_view argument, std::FILE* errors) {
  // A lone "-" counts as an unexpected argument, not as an option. The size test comes first, so
  // front() is not called on an empty argument.
  const bool isOption = argument.size() > 1 && argument.front() == '-';
  Complain((isOption ? "unknown option '" : "unexpected argument '") + Printable(argument) + "'", errors);
  return kUsageError;
}

// The index is in range because the first test has already taken the exact match: whatever still
// starts with the option is longer than it. A longer word such as --print-commands fails on the
// "=" test and is refused as unknown.
bool IsPrintCommandOption(std::string_view argument) {
  return argument == kPrintCommandOption ||
         (argument.starts_with(kPrintCommandOption) && argument[kPrintCommandOption.size()] == '=');
}

// The command that the option at `next` names: after its "=", or else the
// next argument, which is taken here. None when it names none: nothing, or
// blanks only.
std::optional<std::string> TakePrintCommand(std::span<char* const> arguments, std::size_t& next) {
  const std::string_view argument = arguments[next];
  std::string_view command;
  if (argument != kPrintCommandOption) {
    // The option's name is 15 characters long, so "--print-command=lp" is cut at 16 and leaves
    // "lp". With nothing after the "=", the cut falls at the very end and leaves an empty command.
    command = argument.substr(kPrintCommandOption.size() + 1);
  } else if (next + 1 < arguments.size()) {
    // Moving the caller's index on keeps the loop from reading the command as an argument of its
    // own. The next argument is taken whatever it looks like, even "--help".
    command = arguments[++next];
  }
  if (!NamesACommand(command)) return std::nullopt;
  return std::string(command);
}

// An answer lost to a full disk or a broken pipe must not end in success.
int Reply(const std::string& text, std::FILE* output, std::FILE* errors) {
  // The text may still sit in the stream's buffer after fwrite, so a full disk may show only at
  // the flush; both must succeed for an exit code of 0.
  if (std::fwrite(text.data(), 1, text.size(), output) == text.size() && std::fflush(output) == 0) return 0;
  const std::string message = std::string(kProgramName) + ": cannot write to standard output: " +
                              std::strerror(errno) + "\n";
  std::fputs(message.c_str(), errors);
  return kAnswerNotWritten;
}

}  // namespace

CommandLine ReadCommandLine(std::span<char* const> arguments, const EnvironmentLookUp& environment, std::FILE* output,
                            std::FILE* errors) {
  CommandLine commandLine;
  std::optional<std::string_view> answered;
  std::optional<std::string> printCommand;
  for (std::size_t next = 0; next < arguments.size(); ++next) {
    const std::string_view argument = arguments[next];
    if (IsAnswered(argument)) {
      // The first of --help and --version given is answered.
      if (!answered) answered = argument;
    } else if (IsPrintCommandOption(argument)) {
      // When the option is repeated, the last command wins, but one that names no command is
      // refused at once, whatever came before it.
      printCommand = TakePrintCommand(arguments, next);
      if (!printCommand) {
        Complain("option '" + std::string(kPrintCommandOption) + "' needs a command", errors);
        commandLine.exitCode = kUsageError;
        return commandLine;
      }
    } else {
      commandLine.exitCode = Refuse(argument, errors);
      return commandLine;
    }
  }
  // Answering before the environment is read keeps --help working when the timeout variable is
  // malformed.
  if (answered) {
    commandLine.exitCode = Reply(answered == kHelpOption ? HelpText() : VersionText(), output, errors);
    return commandLine;
  }
  try {
    // This is read even when --print-command was given, since the timeout comes from here; a
    // malformed one is therefore refused in that case too.
    commandLine.printer = PrinterSettingFromEnvironment(environment);
  } catch (const std::invalid_argument& error) {
    Complain(error.what(), errors);
    commandLine.exitCode = kUsageError;
    return commandLine;
  }
  if (printCommand) commandLine.printer.command = std::move(printCommand);
  return commandLine;
}

}  // namespace basket
