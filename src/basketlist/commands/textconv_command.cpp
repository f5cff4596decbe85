// basketlist textconv: a store's file as git's diff shows it, one item a line
// (listings/item_lines.h), for git's textconv: git gives the file, often a
// temporary one of any name. It fails only on a file it cannot read; a file
// over the size limit, which is no store's, shows as one line that says so.

#include <optional>
#include <string>

#include "basketlist/commands/subcommands.h"
#include "basketlist/listings/item_lines.h"
#include "basketlist/stores/store.h"
#include "items/load_refusal.h"

namespace basket::basketlist {

int RunTextconv(const Arguments& arguments, Streams& streams) {
  const std::optional<std::string> bytes = ReadStoreBytesUnlessTooLarge(StoreFileAtPath(arguments.operands[0]));
  if (!bytes) {
    streams.out << RefusalReason(LoadRefusal::kTooLarge, ReasonForm::kNote) << ", not read\n";
    return kAllWell;
  }
  streams.out << ItemLinesText(*bytes);
  return kAllWell;
}

}  // namespace basket::basketlist
