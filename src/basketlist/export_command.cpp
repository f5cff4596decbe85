// basketlist export: a store as a CSV of item,aisle rows, in the file's order.

#include "basketlist/csv.h"
#include "basketlist/store.h"
#include "basketlist/store_csv.h"
#include "basketlist/subcommands.h"
#include "basketlist/text_conversion.h"

namespace basket::basketlist {

int RunExport(const Arguments& arguments, Streams& streams) {
  const std::string& storeOperand = arguments.operands[0];
  const Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  streams.out << CsvLine({std::string(kItemColumn), std::string(kAisleColumn)});
  for (int i = 1; i <= store.count; ++i) {
    streams.out << CsvLine({CodePageToUtf8(store.items[i].Name), std::to_string(store.items[i].Aisle)});
  }
  return kAllWell;
}

}  // namespace basket::basketlist
