// basketlist normalize: a hand-edited store file rewritten in the program's
// exact format, holding exactly what the program loads from it, with what
// the rewrite changes said line by line. Where the program would not read
// the lines as written (check tells where), the file is left alone unless
// --force is given: the rewrite would make the misreading final.

#include <algorithm>
#include <string>
#include <vector>

#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/store.h"
#include "basketlist/stores/store_checker.h"
#include "basketlist/stores/store_normalization.h"
#include "items/data_file_formatter.h"

namespace basket::basketlist {

namespace {

// "FILE:LINE: message", or "FILE: message" for the whole file.
void Say(const std::string& label, const std::vector<Finding>& findings, std::ostream& out) {
  for (const Finding& finding : findings) {
    out << label;
    if (finding.line > 0) out << ':' << finding.line;
    out << ": " << finding.message << '\n';
  }
}

std::string Items(int count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

}  // namespace

int RunNormalize(const Arguments& arguments, Streams& streams) {
  const std::string& operand = arguments.operands[0];
  StoreFile file = FindStoreFile(operand, arguments.folder, StoreFileUse::kReading);
  const std::string label = ShownPath(file.Path());
  const std::string before = ReadStoreBytes(file);
  Store store = LoadStore(file, operand, before);
  file.SetBaseline(StoreBaseline::Loaded(before));

  std::vector<Finding> misread = CheckDataFile(before).findings;
  std::erase_if(misread, [](const Finding& finding) { return !finding.changesItems; });
  Say(label, misread, streams.out);
  if (!misread.empty() && !arguments.force) {
    streams.err << "basketlist: " << label
                << ": not rewritten: the program does not read its lines as written (see above); --force rewrites "
                   "it with what the program reads\n";
    return kSomethingToSee;
  }

  const std::string after = FormatDataFile(store.items, store.count);
  if (after == before) {
    streams.out << label << ": in the program's format already, " << Items(store.count) << '\n';
    return kAllWell;
  }
  Say(label, DescribeRewrite(before, after), streams.out);
  SaveStore(file, store.items, store.count, streams.err);
  streams.out << label << ": rewritten, " << Items(store.count) << '\n';
  return kAllWell;
}

}  // namespace basket::basketlist
