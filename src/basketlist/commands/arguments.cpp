/*
 * Turns the command line into checked arguments in a single pass, guided by a table of
 * subcommands. As soon as the subcommand is read, its rule decides from where on words beginning
 * with "-" count as operands, so the order of words matters. Options are applied as they are met
 * and also noted as bits, which are compared with the rule's bits once all words are read. Bad
 * usage throws CommandFailure with a hint about --help.
 */
#include "basketlist/commands/arguments.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "basketlist/text/command_failure.h"
#include "basketlist/text/csv.h"
#include "printer/printer_setting.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kHelpHint = " (basketlist --help tells how)";
constexpr std::string_view kEndOfOptions = "--";

// Being noreturn matters to the callers: Parse dereferences the rule, and ValueOf reads the next
// word, right after a check that ends here.
[[noreturn]] void FailUsage(const std::string& reason) { throw CommandFailure(reason + std::string(kHelpHint)); }

// The options a subcommand may be given, beside --dir, --help and --version,
// which every one takes.
enum OptionSet : unsigned {
  // Each option has a bit of its own, so a rule can combine several with "|". Sort's three are 1,
  // 16 and 32, together 49.
  kNoOption = 0,
  kFormatOption = 1U << 0,
  kReplaceOption = 1U << 1,
  kForceOption = 1U << 2,
  kSeparatorOption = 1U << 3,
  kPrintOption = 1U << 4,  // --print, and --print-command with it
  kIncludeTickedOption = 1U << 5,
};

// From where on every word is an operand, even one that begins with "-".
enum class OptionsEnd {
  kAtEndMarker,  // only at "--"
  kAfterStore,   // after the first operand, the store: a name or an aisle may begin with "-"
  kAtOperands,   // after the subcommand: the file names git gives may begin with "-"
};

// One subcommand's limits. The operand bounds are inclusive, and the option bits state what it
// takes beyond the options open to all.
struct SubcommandRule {
  std::string_view name;
  Subcommand subcommand;
  std::size_t fewestOperands;
  std::size_t mostOperands;
  std::string_view operands;  // as the usage names them
  unsigned options;
  OptionsEnd optionsEnd = OptionsEnd::kAtEndMarker;
};

// The largest value of the type, so the upper bound never rejects a count.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// Rows that leave out the last field end their options only at "--". The order of the rows is also
// the order in which SubcommandsTaking names subcommands in messages.
constexpr SubcommandRule kRules[] = {
    {"sort", Subcommand::kSort, 1, 2, "STORE [FILE]", kFormatOption | kPrintOption | kIncludeTickedOption},
    {"show", Subcommand::kShow, 1, 1, "STORE", kFormatOption | kPrintOption},
    {"diff", Subcommand::kDiff, 2, 2, "STORE1 STORE2", kNoOption},
    {"check", Subcommand::kCheck, 1, kAny, "STORE...", kNoOption},
    {"import", Subcommand::kImport, 2, 2, "STORE FILE.csv", kReplaceOption | kSeparatorOption},
    {"export", Subcommand::kExport, 1, 1, "STORE", kSeparatorOption},
    {"add", Subcommand::kAdd, 3, 3, "STORE NAME AISLE", kNoOption, OptionsEnd::kAfterStore},
    {"set", Subcommand::kSet, 3, 3, "STORE NAME AISLE", kNoOption, OptionsEnd::kAfterStore},
    {"rename", Subcommand::kRename, 3, 3, "STORE NAME NEWNAME", kNoOption, OptionsEnd::kAfterStore},
    {"remove", Subcommand::kRemove, 2, 2, "STORE NAME", kNoOption, OptionsEnd::kAfterStore},
    {"normalize", Subcommand::kNormalize, 1, 1, "STORE", kForceOption},
    {"merge", Subcommand::kMerge, 3, 4, "BASE OURS THEIRS [NAME]", kNoOption, OptionsEnd::kAtOperands},
    {"textconv", Subcommand::kTextconv, 1, 1, "FILE", kNoOption, OptionsEnd::kAtOperands},
    {"git-setup", Subcommand::kGitSetup, 0, 0, "no operands", kNoOption},
};

// An unknown name gives null instead of failing, so that Parse can read on and still honour a
// later --help.
const SubcommandRule* RuleNamed(std::string_view name) {
  const auto* rule = std::find_if(std::begin(kRules), std::end(kRules), [&](const auto& r) { return r.name == name; });
  return rule == std::end(kRules) ? nullptr : rule;
}

// "sort and show", "import, export and normalize".
std::string SubcommandsTaking(unsigned option) {
  // Built from the table, so the message follows any change to the rules. With three names, the
  // second is preceded by a comma and the third by "and"; a single name stands alone.
  std::vector<std::string_view> names;
  for (const SubcommandRule& rule : kRules) {
    if ((rule.options & option) != 0) names.push_back(rule.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Splits "--name=value" into its two parts.
struct OptionWord {
  std::string_view name;
  std::optional<std::string_view> value;
};
// Divides at the first "=", so "--print-command=a=b" keeps "a=b" as its value. The views returned
// point into the word and last only as long as it does.
OptionWord SplitOption(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return {word, std::nullopt};
  return {word.substr(0, equals), word.substr(equals + 1)};
}

// The character itself, or its name: a semicolon or a tab is awkward to give
// a shell, and a name completes.
std::optional<char> SeparatorNamed(std::string_view value) {
  if (value == "," || value == "comma") return kComma;
  if (value == ";" || value == "semicolon") return kSemicolon;
  if (value == "\t" || value == "tab") return kTab;
  return std::nullopt;
}

// Works for one parse of one list of words: its state starts empty and isn't reset by Parse.
class ArgumentParser {
 public:
  explicit ArgumentParser(const std::vector<std::string>& words) : words_(words) {}

  Arguments Parse() {
    for (next_ = 0; next_ < words_.size(); ++next_) {
      const std::string& word = words_[next_];
      // The first "--" is dropped even where a rule has already ended the options, so "merge -- A
      // B C" has three operands. That needs a flag of its own, because optionsEnded_ may be set
      // without a marker. A second "--" is kept as a plain word.
      if (word == kEndOfOptions && !endMarkerSeen_) {
        endMarkerSeen_ = true;
        optionsEnded_ = true;
      } else if (optionsEnded_ || word == "-" || !word.starts_with("-")) {
        TakePlain(word);
      } else {
        // May move next_ one word further, when the option's value stands as the following word.
        TakeOption(word);
      }
    }
    // Comes before the checks on the subcommand, so "--help" alone, or with an unknown subcommand,
    // is enough. A bad option met on the way has already thrown.
    if (arguments_.help || arguments_.version) return arguments_;
    if (!subcommandGiven_) FailUsage("no subcommand given");
    if (rule_ == nullptr) FailUsage("no subcommand '" + subcommandWord_ + "'");
    CheckAgainst(*rule_);
    return arguments_;
  }

 private:
  // The first plain word is the subcommand and later ones are operands. An unknown subcommand only
  // leaves the rule null here; its operands are still collected, and Parse reports it at the end.
  void TakePlain(const std::string& word) {
    if (!subcommandGiven_) {
      subcommandGiven_ = true;
      subcommandWord_ = word;
      rule_ = RuleNamed(word);
      if (rule_ != nullptr) arguments_.subcommand = rule_->subcommand;
      // Set before the next word is read, so in "textconv -x" the "-x" is an operand. Options for
      // such a subcommand, --dir and --help included, must come before its name.
      if (rule_ != nullptr && rule_->optionsEnd == OptionsEnd::kAtOperands) optionsEnded_ = true;
      return;
    }
    arguments_.operands.push_back(word);
    // A name or an aisle after the store is taken as it stands: "-2" is an
    // aisle, not an option.
    if (rule_ != nullptr && rule_->optionsEnd == OptionsEnd::kAfterStore) optionsEnded_ = true;
  }

  void TakeOption(std::string_view word) {
    const OptionWord option = SplitOption(word);
    // FlagNamed is asked first; null means the word is no flag, and the options with values
    // follow.
    if (bool* flag = FlagNamed(option.name)) {
      if (option.value) FailUsage("option '" + std::string(option.name) + "' takes no value");
      *flag = true;
    } else if (option.name == "--format") {
      const std::string value = ValueOf(option);
      const std::optional<OutputFormat> format = OutputFormatNamed(value);
      if (!format) FailUsage("no format '" + value + "': text, markdown, csv, json or html");
      arguments_.format = *format;
      given_ |= kFormatOption;
    } else if (option.name == "--separator") {
      const std::string value = ValueOf(option);
      arguments_.separator = SeparatorNamed(value);
      // Empty means the value matched no separator. This throws, so a parse that succeeds leaves
      // the field empty only when the option wasn't given.
      if (!arguments_.separator) FailUsage("no separator '" + value + "': comma, semicolon or tab (or ',', ';')");
      given_ |= kSeparatorOption;
    } else if (option.name == "--dir") {
      arguments_.folder = ValueOf(option);
    } else if (option.name == "--print-command") {
      arguments_.printCommand = ValueOf(option);
      // Sets no bit in given_: CheckPrinting ties this option to --print, whose own bit is checked
      // against the rule.
      if (!NamesACommand(*arguments_.printCommand)) FailUsage("option '--print-command' needs a command");
    } else {
      FailUsage("no option '" + std::string(word) + "'");
    }
  }

  // Finds the field for a flag and, for flags limited to some subcommands, notes its bit as well.
  // --help and --version set no bit, since they fit every subcommand. The caller sets the field
  // itself.
  bool* FlagNamed(std::string_view name) {
    if (name == "--help" || name == "-h") return &arguments_.help;
    if (name == "--version") return &arguments_.version;
    if (name == "--replace") {
      given_ |= kReplaceOption;
      return &arguments_.replace;
    }
    if (name == "--force") {
      given_ |= kForceOption;
      return &arguments_.force;
    }
    if (name == "--print") {
      given_ |= kPrintOption;
      return &arguments_.print;
    }
    if (name == "--include-ticked") {
      given_ |= kIncludeTickedOption;
      return &arguments_.includeTicked;
    }
    return nullptr;
  }

  // Uses the text after "=", even an empty one, or else consumes the next word. In "--dir",
  // "lists", "show" the position moves on to "lists", and the loop continues at "show". A
  // following word that begins with "-" is taken as the value too.
  std::string ValueOf(const OptionWord& option) {
    if (option.value) return std::string(*option.value);
    if (next_ + 1 >= words_.size()) FailUsage("option '" + std::string(option.name) + "' needs a value");
    return words_[++next_];
  }

  // Expects all words to have been read. The operand count is judged first, then the options, and
  // the first mismatch throws.
  void CheckAgainst(const SubcommandRule& rule) const {
    const std::size_t count = arguments_.operands.size();
    if (count < rule.fewestOperands || count > rule.mostOperands) {
      FailUsage(std::string(rule.name) + " takes " + std::string(rule.operands));
    }
    // Pairs each bit with the spelling used in messages. A new limited option needs an entry here,
    // or its misuse goes unreported. When several options don't fit, the earliest in this list is
    // named.
    for (const auto& [option, name] : {std::pair{kFormatOption, "--format"}, std::pair{kReplaceOption, "--replace"},
                                       std::pair{kForceOption, "--force"}, std::pair{kSeparatorOption, "--separator"},
                                       std::pair{kPrintOption, "--print"},
                                       std::pair{kIncludeTickedOption, "--include-ticked"}}) {
      // For "diff A B --force", given_ is 4 and the rule's bits are 0, so the message says that
      // --force is for normalize.
      if ((given_ & option) != 0 && (rule.options & option) == 0) {
        FailUsage(std::string(name) + " is for " + SubcommandsTaking(option));
      }
    }
    CheckPrinting();
  }

  // Checks options against each other, after the loop above has settled that the subcommand takes
  // them.
  void CheckPrinting() const {
    // Tests the bit rather than the format, because "--format text" gives the same value as the
    // default and is refused as well.
    if (arguments_.print && (given_ & kFormatOption) != 0) {
      FailUsage("--print prints the printer's layout, which takes no --format");
    }
    if (arguments_.printCommand && !arguments_.print) FailUsage("--print-command goes with --print");
  }

  const std::vector<std::string>& words_;
  std::size_t next_ = 0;
  Arguments arguments_;
  bool optionsEnded_ = false;
  bool endMarkerSeen_ = false;
  bool subcommandGiven_ = false;
  std::string subcommandWord_;
  // Null before the subcommand is read and also when it is unknown; subcommandGiven_ tells the two
  // apart.
  const SubcommandRule* rule_ = nullptr;
  unsigned given_ = kNoOption;
};

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& words) { return ArgumentParser(words).Parse(); }

}  // namespace basket::basketlist
