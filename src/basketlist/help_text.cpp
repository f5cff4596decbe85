/*
 * Holds the fixed texts that describe the program to its user: the usage page and the version
 * line.
 */
#include "basketlist/help_text.h"

#include "program_version.h"

namespace basket::basketlist {

std::string HelpText() {
  // The raw string starts right after its opening parenthesis, so the page has no blank first
  // line, and it ends with a newline of its own. Quotes and backslashes need no escaping here, but
  // a closing parenthesis directly followed by a double quote would end the literal early. The
  // format names and the exit statuses are written out by hand: a change to kAllWell,
  // kSomethingToSee or kFailed does not reach this page by itself.
  return R"(Usage: basketlist [OPTION]... SUBCOMMAND OPERAND...
Shopping lists and Basketnavigator store files as text in and text out.

  sort STORE [FILE]      the shopping list in FILE (or standard input, or "-"),
                         one item a line, sorted and grouped by the store's aisles;
                         items not found come last, with names close to them and
                         the other stores in the same folder that have them
  show STORE             the store's whole list grouped by aisle
  diff STORE1 STORE2     the items of both with their two aisles, then those
                         only one of them has
  check STORE...         what the program would read other than meant, by line
  import STORE FILE.csv  write a store file from a CSV of item,aisle rows
  export STORE           the store as a CSV of item,aisle rows

STORE is a store name as typed in Basketnavigator (the file NAME.DAT in the
current folder, or in the one given with --dir), or a path to a .DAT file.

Options:
  --format FORMAT        for sort and show: text (the default), markdown, csv, json
  --dir FOLDER           where store names are looked up (default: the current folder)
  --replace              let import replace an existing store file
  --print                for sort and show: print the listing on paper, as
                         basketnavigator prints it, instead of writing it out
  --print-command COMMAND  the command --print prints with: "lp" for the
                         default printer, "lp -d Kitchen" for another one
                         (default: $BASKETNAVIGATOR_PRINT_COMMAND)
  -h, --help             show this help and exit
  --version              show the version and exit

Exit status: 0 when all went well; 1 when sort has items not found or check
has findings; 2 for a usage error or a file that cannot be read or written.
See basketlist(1).
)";
}

// Unlike the help page, this text has no newline at its end.
std::string VersionText() { return "basketlist " + std::string(kProgramVersion); }

}  // namespace basket::basketlist
