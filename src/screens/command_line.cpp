/*
 * Answers --help and --version, refuses any other argument, and hands back the exit code, or no
 * value when there are no arguments and the program is to go on. Every argument is checked before
 * anything is answered, so one unknown argument turns the whole line into a refusal. Nothing is
 * kept between calls, and text goes only to the two streams passed in.
 */
#include "screens/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "program_version.h"

namespace basket {

namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr int kAnswerNotWritten = 1;

std::string HelpText() {
  const std::string name(kProgramName);
  return "Usage: " + name + " [--help | --version]\n"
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
         "  cp " + std::string(kInstalledSampleStore) + " .\n"
         "then start " + name + " there and type Sample at that prompt.\n"
         "Ctrl-C ends the program at once, Ctrl-Z suspends it.\n"
         "\n"
         "Options:\n"
         "  --help     show this text and exit\n"
         "  --version  show the name and version and exit\n"
         "\n"
         "The manual: man " + name + "\n";
}

std::string VersionText() { return std::string(kProgramName) + " " + std::string(kProgramVersion) + "\n"; }

bool IsAnswered(std::string_view argument) { return argument == kHelpOption || argument == kVersionOption; }

// An argument as it can be shown in a one-line message: control characters,
// which would break the line or, as an escape sequence, act on the user's
// terminal, are shown as \xHH.
std::string Printable(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters stay readable. The byte is unsigned for
    // this test and for the shifts below; a signed char would make such bytes negative. A tab,
    // 0x09, comes out as \x09.
    if (byte >= 0x20 && byte != 0x7F) {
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

int Refuse(std::string_view argument, std::FILE* errors) {
  const std::string name(kProgramName);
  // A lone "-" is reported as an unexpected argument. Testing the size first also keeps front()
  // from an empty argument.
  const bool isOption = argument.size() > 1 && argument.front() == '-';
  const std::string message = name + (isOption ? ": unknown option '" : ": unexpected argument '") +
                              Printable(argument) + "'; see '" + name + " --help'\n";
  std::fputs(message.c_str(), errors);
  return kUsageError;
}

// An answer lost to a full disk or a broken pipe must not end in success.
int Reply(const std::string& text, std::FILE* output, std::FILE* errors) {
  // A short text can sit in the stream's buffer after a successful fwrite, so the flush is what
  // brings a write error to light while the exit code can still tell of it.
  if (std::fwrite(text.data(), 1, text.size(), output) == text.size() && std::fflush(output) == 0) return 0;
  const std::string message = std::string(kProgramName) + ": cannot write to standard output: " +
                              std::strerror(errno) + "\n";
  std::fputs(message.c_str(), errors);
  return kAnswerNotWritten;
}

}  // namespace

std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::FILE* output, std::FILE* errors) {
  // This also guarantees that front() below has an element to return.
  if (arguments.empty()) return std::nullopt;
  for (const char* argument : arguments) {
    // The loop stops at the first argument it does not know: "--help --bogus" prints no help, only
    // the refusal of --bogus.
    if (!IsAnswered(argument)) return Refuse(argument, errors);
  }
  // Only --help and --version are left: the first one given is answered.
  return Reply(arguments.front() == kHelpOption ? HelpText() : VersionText(), output, errors);
}

}  // namespace basket
