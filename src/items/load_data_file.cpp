#include "items/load_data_file.h"

#include "items/data_file_parser.h"

namespace basket {

void LoadDataFile(OpenedDataFile file, ItemList& masterList, std::int16_t& masterCount) {
  const ParsedDataFile parsed = ParseDataFile(file.Bytes(), masterList);
  masterCount = static_cast<std::int16_t>(parsed.itemsStored);
}

}  // namespace basket
