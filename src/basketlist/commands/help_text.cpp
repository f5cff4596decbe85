/*
 * Builds the two texts the command can show about itself, its help and its version, as strings
 * that the caller writes where it likes. Both are put together anew at each call from fixed words
 * and a constant defined elsewhere, the manual's place for the help and the program's version for
 * the other. Nothing here reads the options or runs a subcommand, so the help is kept in step with
 * them by hand.
 */
#include "basketlist/commands/help_text.h"

#include "program_version.h"

namespace basket::basketlist {

// The help restates behaviour that is settled in other code, so a change there needs one here.
// Export writing commas, for example, is the value_or(kComma) in RunExport, and the status for
// stores that differ is what RunDiff returns.
std::string HelpText() {
  // In a raw string line breaks, quotes and backslashes stand for themselves, so the columns print
  // just as they are laid out here. The usage line follows the opening parenthesis directly, or
  // the help would begin with an empty line. A closing parenthesis with a double quote right after
  // it would end the string early; the other order, as after the semicolon in the separator's
  // entry, does no harm.
  return std::string(R"(Usage: basketlist [OPTION]... SUBCOMMAND OPERAND...
Shopping lists and Basketnavigator store files as text in and text out.

  sort STORE [FILE]      the shopping list in FILE (or standard input, or "-"),
                         one item a line ("- [ ] Milk", "2 x eggs" and the like
                         too; ticked lines, "- [x] Milk", left out), sorted and
                         grouped by the store's aisles; items not found come
                         last, with names close to them and the other stores
                         in the same folder that have them
  show STORE             the store's whole list grouped by aisle
  diff STORE1 STORE2     the items of both with their two aisles, then those
                         only one of them has
  check STORE...         what the program would read other than meant, by line
  import STORE FILE.csv  write a store file from a CSV of item,aisle rows
  export STORE           the store as a CSV of item,aisle rows
  add STORE NAME AISLE   add an item at the end of the store's list
  set STORE NAME AISLE   give the first item of that name a new aisle
  rename STORE NAME NEWNAME
                         give the first item of that name a new name
  remove STORE NAME      take the first item of that name out
  normalize STORE        rewrite a hand-edited store file in the program's format
  git-setup              set the git clone of this folder up to merge store
                         files item by item and show them in diffs one item a
                         line
  merge BASE OURS THEIRS [NAME]
                         git's merge driver: the three versions of a store
                         merged item by item, the result written over OURS
  textconv FILE          the store one item a line, as git's diff shows it

STORE is a store name as typed in Basketnavigator (the file NAME.DAT in the
current folder, or in the one given with --dir), or a path to a .DAT file.
Names are matched as the program's editing menu matches them: exactly, in
their first 15 characters. After the STORE of add, set, rename and remove
every word is an operand, even one that begins with "-".

Options:
  --format FORMAT        for sort and show: text (the default), markdown, csv, json,
                         html (a check list page for a phone)
  --dir FOLDER           where store names are looked up (default: the current folder)
  --replace              let import replace an existing store file
  --separator SEP        for import and export: the cells' separator, comma (or ","),
                         semicolon (or ";") or tab (import detects it when not
                         given; export writes commas)
  --force                let normalize rewrite a file the program misreads
  --include-ticked       for sort: list the ticked lines ("- [x] Milk") too
  --print                for sort and show: print the listing on paper, as
                         basketnavigator prints it, instead of writing it out
  --print-command COMMAND  the command --print prints with: "lp" for the
                         default printer, "lp -d Kitchen" for another one
                         (default: $BASKETNAVIGATOR_PRINT_COMMAND)
  --                     end the options
  -h, --help             show this help and exit
  --version              show the version and exit

Exit status: 0 when all went well; 1 when sort has items not found, check
has findings, diff finds the stores differ, set, rename or remove finds no
item of that name, normalize refuses a file the program misreads, or merge
kept ours at a conflict or left items out; 2 for a usage error, a file that
cannot be read or written, a version merge does not merge, a clone git-setup
does not set up, or a printout that failed.
The manual: )") + std::string(kBasketlistManual) + "\n";
}

// Has no newline at its end, unlike HelpText, so ending the line is left to the caller.
std::string VersionText() { return "basketlist " + std::string(kProgramVersion); }

}  // namespace basket::basketlist
