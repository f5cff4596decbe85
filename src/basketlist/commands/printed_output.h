#pragma once
// sort and show with --print: the listing in the printer's layout, as the
// full-screen program prints it (a page heading, each item with its dots and
// aisle, the pages apart), sent to the user's print command instead of
// standard output.

#include <optional>

#include "basketlist/commands/arguments.h"
#include "basketlist/listings/listing.h"
#include "items/item_list.h"
#include "printer/print_command.h"

namespace basket::basketlist {

// With --print, the print command that --print-command names, else the
// environment (BASKETNAVIGATOR_PRINT_COMMAND); none without --print. Throws
// CommandFailure, a usage error, when neither names one or the environment's
// printer timeout is no number: asked before any file is read.
[[nodiscard]] std::optional<PrintCommand> PrinterIfAsked(const Arguments& arguments);

// Prints items 1..count of the sorted list, each on one line with the
// quantity after its aisle where the list asks for more than one
// ("Eggs.............3  x12"). Throws CommandFailure when the printout fails,
// with the printer's reason, and EndedBySignal when an ending signal (Ctrl-C)
// comes first; the command is killed either way.
void PrintListing(PrintCommand& printer, ItemList& sorted, int count, const Quantities& quantities = {});

}  // namespace basket::basketlist
