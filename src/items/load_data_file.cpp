#include "items/load_data_file.h"

#include <stdexcept>

#include "items/data_file_parser.h"

namespace basket {

void LoadDataFile(OpenedDataFile file, ItemList& masterList, int& masterCount) {
  // Loading nothing in its place would let the next save empty the store.
  if (file.IsTooLarge()) throw std::invalid_argument("LoadDataFile: a file refused as too large");
  const ParsedDataFile parsed = ParseDataFile(file.Bytes(), masterList);
  masterCount = parsed.itemsStored;
}

}  // namespace basket
