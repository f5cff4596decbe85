// basketlist export: a store as a CSV of item,aisle rows, in the file's order.

#include "basketlist/commands/subcommands.h"
#include "basketlist/reading/store_csv.h"
#include "basketlist/stores/store.h"
#include "basketlist/text/csv.h"

namespace basket::basketlist {

int RunExport(const Arguments& arguments, Streams& streams) {
  const std::string& storeOperand = arguments.operands[0];
  const Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  WriteStoreCsv(store.items, store.count, arguments.separator.value_or(kComma), streams.out);
  return kAllWell;
}

}  // namespace basket::basketlist
