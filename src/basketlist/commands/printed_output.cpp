#include "basketlist/commands/printed_output.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "base/ending_signal.h"
#include "basketlist/text/command_failure.h"
#include "items/name_forms.h"
#include "items/printed_listing.h"
#include "printer/printer_setting.h"

namespace basket::basketlist {

std::optional<PrintCommand> PrinterIfAsked(const Arguments& arguments) {
  if (!arguments.print) return std::nullopt;
  PrinterSetting setting;
  try {
    setting = PrinterSettingFromEnvironment(std::getenv);
  } catch (const std::invalid_argument& error) {
    throw CommandFailure(error.what());
  }
  if (arguments.printCommand) setting.command = arguments.printCommand;
  if (!setting.command) {
    throw CommandFailure("--print needs a print command: --print-command=COMMAND or " +
                         std::string(kPrintCommandVariable) + " (basketlist --help tells how)");
  }
  return PrintCommand(*setting.command, PrintCommandLimits{setting.patience, setting.patience});
}

void PrintListing(PrintCommand& printer, ItemList& sorted, int count, const Quantities& quantities) {
  TrimNames(sorted, count);
  const Printout printout = PrintedListing(sorted, count, [&quantities](const ItemRec& item) {
    const auto quantity = quantities.find(item.Name.view());
    return quantity == quantities.end() || quantity->second == 1 ? std::string()
                                                                 : "  x" + std::to_string(quantity->second);
  });
  // Ctrl-C reaches basketlist alone, not the command in its own session: the
  // printout ends, and the command with it, instead of basketlist vanishing
  // with the command left to finish a half-sent job.
  const EndingSignalsRecorded endingSignals;
  PrinterFault fault;
  if (!printer.Print(printout, fault)) throw CommandFailure("cannot print: " + fault.reason);
}

}  // namespace basket::basketlist
