// The data file loader on arbitrary bytes. It must never crash, never store
// outside the list and never read past the data (the sanitizers watch the
// bytes libFuzzer hands over, which end exactly at the data's end). A bad
// number is the loader's normal answer to a broken file. Whatever loads must
// also save to bytes that load back to the same items.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "items/data_file_formatter.h"
#include "items/data_file_parser.h"
#include "items/item_list.h"
#include "items/name_forms.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSavedFormLoadsBack(basket::ItemList& loaded, int count) {
  for (int i = 1; i <= count; ++i) basket::PadName(loaded[i].Name);
  const std::string saved = basket::FormatDataFile(loaded, count);
  basket::ItemList again;
  const basket::ParsedDataFile reparsed = basket::ParseDataFile(saved, again);
  Check(reparsed.countInFile == count && reparsed.itemsStored == count);
  for (int i = 1; i <= count; ++i) Check(again[i] == loaded[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  basket::ItemList list;
  try {
    const basket::ParsedDataFile parsed = basket::ParseDataFile(bytes, list);
    Check(parsed.itemsStored >= 0 && parsed.itemsStored <= basket::MaxItems);
    Check(parsed.itemsStored == std::clamp<int>(parsed.countInFile, 0, basket::MaxItems));
    Check(basket::ParseItemCount(bytes) == parsed.countInFile);
    for (int i = 1; i <= parsed.itemsStored; ++i) {
      Check(list[i].Name.size() <= static_cast<std::size_t>(basket::NameLength));
      Check(list[i].Name.view().find('\r') == std::string_view::npos);
      Check(list[i].Name.view().find('\n') == std::string_view::npos);
      Check(list[i].Name.view().find('\x1A') == std::string_view::npos);
    }
    CheckSavedFormLoadsBack(list, parsed.itemsStored);
  } catch (const basket::RuntimeError& error) {
    Check(error.Code() == basket::kInvalidNumericFormat);
  }
  return 0;
}
