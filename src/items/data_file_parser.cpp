/*
 * Goes through the bytes once with a single reader, so the order of the calls on it must follow
 * the file's layout.
 */
#include "items/data_file_parser.h"

#include <algorithm>

#include "items/data_file_reader.h"

namespace basket {

std::int32_t ParseItemCount(std::string_view bytes) {
  DataFileReader reader(bytes);
  return reader.ReadCount();
}

ParsedDataFile ParseDataFile(std::string_view bytes, ItemList& list) {
  DataFileReader reader(bytes);
  ParsedDataFile parsed;
  parsed.countInFile = reader.ReadCount();
  reader.SkipLine();
  reader.SkipLine();  // line 2, whatever it holds

  // A count of -3 stores nothing and one above MaxItems stores MaxItems items, while countInFile
  // keeps the number as read.
  const int itemsToStore = std::clamp<int>(parsed.countInFile, 0, MaxItems);
  for (int i = 1; i <= itemsToStore; ++i) {
    ItemRec& item = list[i];
    item.Name = reader.ReadName();
    item.Aisle = reader.ReadNumber();
    item.Origin = i;
    reader.SkipLine();
    parsed.itemsStored = i;
  }
  return parsed;
}

}  // namespace basket
