/*
 * Turns the words after the program's name into a checked set of arguments in two passes. Parse
 * first sorts the words into options, applied at once, and plain words, set aside in order. The
 * first plain word then selects a row of the rule table, and the rest become its operands. Checks
 * that depend on the subcommand wait until all words are read, so an option may stand before or
 * after it. Bad usage leaves by exception.
 */
#include "basketlist/arguments.h"

#include <optional>
#include <string_view>

#include "basketlist/command_failure.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kHelpHint = " (basketlist --help tells how)";

// Declared noreturn because RuleNamed ends in this call without returning a rule, and ValueOf
// relies on it before reading the next word.
[[noreturn]] void FailUsage(const std::string& reason) { throw CommandFailure(reason + std::string(kHelpHint)); }

// What one subcommand accepts. Both operand bounds are inclusive and leave out the subcommand's
// own name.
struct SubcommandRule {
  std::string_view name;
  Subcommand subcommand;
  std::size_t fewestOperands;
  std::size_t mostOperands;
  std::string_view operands;  // as the usage names them
};

// Converting -1 to an unsigned type gives its largest value, so a count of operands can't exceed
// it.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

constexpr SubcommandRule kRules[] = {
    {"sort", Subcommand::kSort, 1, 2, "STORE [FILE]"},
    {"show", Subcommand::kShow, 1, 1, "STORE"},
    {"diff", Subcommand::kDiff, 2, 2, "STORE1 STORE2"},
    {"check", Subcommand::kCheck, 1, kAny, "STORE..."},
    {"import", Subcommand::kImport, 2, 2, "STORE FILE.csv"},
    {"export", Subcommand::kExport, 1, 1, "STORE"},
};

// The reference points into the static table, so it stays valid after the call. An unknown name
// throws instead of returning.
const SubcommandRule& RuleNamed(std::string_view name) {
  for (const SubcommandRule& rule : kRules) {
    if (rule.name == name) return rule;
  }
  FailUsage("no subcommand '" + std::string(name) + "'");
}

// Splits "--name=value" into its two parts.
struct OptionWord {
  std::string_view name;
  // Empty without "=", but present and of zero length for "--name=", which ValueOf treats as a
  // value that was given.
  std::optional<std::string_view> value;
};
// Only the first "=" divides, so "--dir=a=b" gives the name "--dir" and the value "a=b". Both
// parts are views into the word and must not outlive it.
OptionWord SplitOption(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

class ArgumentParser {
 public:
  // Holds a reference to the words, which must therefore outlive the parser.
  explicit ArgumentParser(const std::vector<std::string>& words) : words_(words) {}

  Arguments Parse() {
    std::vector<std::string> plain;
    bool optionsEnded = false;
    // The position is a member because ValueOf moves it past a value that stands as a word of its
    // own.
    for (next_ = 0; next_ < words_.size(); ++next_) {
      const std::string& word = words_[next_];
      // A lone "-" is a plain word. After the first "--", later words land here too, including a
      // second "--".
      if (optionsEnded || word == "-" || !word.starts_with("-")) {
        plain.push_back(word);
      } else if (word == "--") {
        optionsEnded = true;
      } else {
        TakeOption(word);
      }
    }
    // Help and version need no subcommand, so they return before the checks below. A bad option
    // has already thrown inside the loop, even beside --help.
    if (arguments_.help || arguments_.version) return arguments_;
    if (plain.empty()) FailUsage("no subcommand given");
    const SubcommandRule& rule = RuleNamed(plain.front());
    arguments_.subcommand = rule.subcommand;
    // Skips the subcommand itself; the check for an empty list above guarantees that there is a
    // first word to skip.
    arguments_.operands.assign(plain.begin() + 1, plain.end());
    CheckAgainst(rule);
    return arguments_;
  }

 private:
  void TakeOption(std::string_view word) {
    const OptionWord option = SplitOption(word);
    // A null pointer means the name is no flag, and the options that take values are tried next.
    if (bool* flag = FlagNamed(option.name)) {
      if (option.value) FailUsage("option '" + std::string(option.name) + "' takes no value");
      *flag = true;
    } else if (option.name == "--format") {
      const std::string value = ValueOf(option);
      const std::optional<OutputFormat> format = OutputFormatNamed(value);
      if (!format) FailUsage("no format '" + value + "': text, markdown, csv or json");
      arguments_.format = *format;
      // Noted apart from the format itself, because CheckAgainst asks whether the option was
      // given, whatever its value.
      formatGiven_ = true;
    } else if (option.name == "--dir") {
      arguments_.folder = ValueOf(option);
    } else if (option.name == "--print-command") {
      arguments_.printCommand = ValueOf(option);
      // Reached with an empty text by "--print-command=" or by an empty word after the option.
      if (arguments_.printCommand->empty()) FailUsage("option '--print-command' needs a command");
    } else {
      FailUsage("no option '" + std::string(word) + "'");
    }
  }

  bool* FlagNamed(std::string_view name) {
    if (name == "--help" || name == "-h") return &arguments_.help;
    if (name == "--version") return &arguments_.version;
    if (name == "--replace") return &arguments_.replace;
    if (name == "--print") return &arguments_.print;
    return nullptr;
  }

  // Takes the text after "=" or else the next word. For "--format", "csv" at positions 1 and 2,
  // the position moves to 2 here and the loop goes on at 3, so "csv" isn't read as an operand. The
  // next word is taken even if it begins with "-".
  std::string ValueOf(const OptionWord& option) {
    if (option.value) return std::string(*option.value);
    if (next_ + 1 >= words_.size()) FailUsage("option '" + std::string(option.name) + "' needs a value");
    return words_[++next_];
  }

  // Runs after all words are read and stops at the first rule broken, the operand count before the
  // options.
  void CheckAgainst(const SubcommandRule& rule) const {
    const std::size_t count = arguments_.operands.size();
    if (count < rule.fewestOperands || count > rule.mostOperands) {
      FailUsage(std::string(rule.name) + " takes " + std::string(rule.operands));
    }
    const bool listing = rule.subcommand == Subcommand::kSort || rule.subcommand == Subcommand::kShow;
    if (formatGiven_ && !listing) FailUsage("--format is for sort and show");
    if (arguments_.replace && rule.subcommand != Subcommand::kImport) FailUsage("--replace is for import");
    CheckPrinting(listing);
  }

  void CheckPrinting(bool listing) const {
    if (arguments_.print && !listing) FailUsage("--print is for sort and show");
    if (arguments_.print && formatGiven_) FailUsage("--print prints the printer's layout, which takes no --format");
    // Comes last, so a --print that doesn't suit the subcommand or the format is reported first.
    if (arguments_.printCommand && !arguments_.print) FailUsage("--print-command goes with --print");
  }

  const std::vector<std::string>& words_;
  std::size_t next_ = 0;
  Arguments arguments_;
  bool formatGiven_ = false;
};

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& words) { return ArgumentParser(words).Parse(); }

}  // namespace basket::basketlist
