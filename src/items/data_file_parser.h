#pragma once
// A data file's bytes to items, as a pure function so that it can be tested
// and fuzzed without a disk.

#include <cstdint>
#include <string_view>

#include "items/item_list.h"

namespace basket {

struct ParsedDataFile {
  std::int32_t countInFile = 0;  // the count word of line 1, as written
  int itemsStored = 0;           // the entries 1..itemsStored that were filled
};

// The count of line 1 as written (not reduced to 16 bits), without reading
// any item. A count word that is not an integer throws RuntimeError 106, just
// as the load would.
[[nodiscard]] std::int32_t ParseItemCount(std::string_view bytes);

// Reads the count, skips the rest of its line and the whole of line 2, then
// reads that many items into entries 1, 2, ... of the list, each with its
// position in the file as its Origin. A count of 0 or
// less stores nothing; a count above MaxItems stores only the first MaxItems
// items, so no slot beyond the list is touched. A bad number (count or aisle)
// throws RuntimeError 106; the entries read before it have been stored.
ParsedDataFile ParseDataFile(std::string_view bytes, ItemList& list);

}  // namespace basket
