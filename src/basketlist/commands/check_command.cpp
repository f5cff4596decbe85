// basketlist check: each store file read as the program would read it, and
// every place where that differs from what was meant reported by line.

#include <algorithm>
#include <string>

#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/store.h"
#include "basketlist/stores/store_checker.h"
#include "basketlist/text/command_failure.h"

namespace basket::basketlist {

namespace {

// The file's findings, "FILE:LINE: message", or "FILE: sound, N items".
int ReportOn(const std::string& label, const CheckedFile& checked, std::ostream& out) {
  if (checked.findings.empty()) {
    out << label << ": sound, " << checked.itemLines << (checked.itemLines == 1 ? " item" : " items") << '\n';
    return kAllWell;
  }
  for (const Finding& finding : checked.findings) out << label << ':' << finding.line << ": " << finding.message << '\n';
  return kSomethingToSee;
}

}  // namespace

int RunCheck(const Arguments& arguments, Streams& streams) {
  int status = kAllWell;
  for (const std::string& operand : arguments.operands) {
    try {
      const StoreFile file = FindStoreFile(operand, arguments.folder, StoreFileUse::kReading);
      const int fileStatus = ReportOn(ShownPath(file.Path()), CheckDataFile(ReadStoreBytes(file)), streams.out);
      status = std::max(status, fileStatus);
    } catch (const CommandFailure& failure) {
      // One file that cannot be read does not keep the others from being checked.
      streams.err << failure.what() << '\n';
      status = kFailed;
    }
  }
  return status;
}

}  // namespace basket::basketlist
