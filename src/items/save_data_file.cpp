#include "items/save_data_file.h"

#include <stdexcept>
#include <string>

#include "files/safe_replace.h"
#include "items/data_file_formatter.h"
#include "items/name_forms.h"

namespace basket {

void SaveDataFile(const StoreFile& store, ItemList& list, int count, FileSystem& files) {
  if (count < 0 || count > MaxItems) throw std::out_of_range("item count " + std::to_string(count));
  for (int i = 1; i <= count; ++i) PadName(list[i].Name);
  ReplaceFileSafely(store.Path(), FormatDataFile(list, count), files, "SaveDataFile");
}

}  // namespace basket
