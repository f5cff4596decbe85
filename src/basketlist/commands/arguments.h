#pragma once
// The command line of basketlist: a subcommand, its operands and options.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "basketlist/listings/listing_formats.h"

namespace basket::basketlist {

enum class Subcommand {
  kSort,
  kShow,
  kDiff,
  kCheck,
  kImport,
  kExport,
  kAdd,
  kSet,
  kRename,
  kRemove,
  kNormalize,
  kMerge,
  kTextconv,
  kGitSetup,
};

struct Arguments {
  bool help = false;
  bool version = false;
  Subcommand subcommand = Subcommand::kSort;
  std::vector<std::string> operands;
  OutputFormat format = OutputFormat::kText;
  std::filesystem::path folder = ".";  // where store names are looked up
  bool replace = false;
  bool force = false;
  bool includeTicked = false;  // sort: list the lines whose check box is ticked too
  std::optional<char> separator;  // of import's and export's cells; none: import detects it, export uses ","
  // sort and show: the printer's layout to the print command, which
  // --print-command names (else the environment), instead of standard output.
  bool print = false;
  std::optional<std::string> printCommand;
};

// The words after the command's name. Options may stand anywhere, as
// "--format csv" or "--format=csv"; the first "--" ends them. After the store
// of add, set, rename and remove every other word is an operand, so that a
// name or an aisle may begin with "-", and so is every word after merge and
// textconv, whose file names come from git. With --help or --version nothing
// else is required. Anything that makes no sense (an unknown word, an option
// the subcommand does not take, too few or too many operands) throws
// CommandFailure.
[[nodiscard]] Arguments ParseArguments(const std::vector<std::string>& words);

}  // namespace basket::basketlist
