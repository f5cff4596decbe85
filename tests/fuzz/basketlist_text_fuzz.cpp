// basketlist's readers of outside text on arbitrary bytes: the store-file
// checker, the CSV of a store and the shopping list. None may crash or read
// past the bytes; a refusal is their normal answer to text they cannot take.
// What the CSV reader takes must write back, in each dialect export writes,
// to a CSV that reads the same with its separator detected.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "basketlist/reading/shopping_list_text.h"
#include "basketlist/reading/store_csv.h"
#include "basketlist/stores/store_checker.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/csv.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckStoreCsv(std::string_view text) {
  basket::ItemList items;
  int count = 0;
  try {
    count = basket::basketlist::ReadStoreCsv(text, "fuzz", items);
  } catch (const basket::basketlist::CommandFailure&) {
    return;
  }
  Check(count >= 0 && count <= basket::MaxItems);
  for (const char separator : {basket::basketlist::kComma, basket::basketlist::kSemicolon, basket::basketlist::kTab}) {
    std::ostringstream written;
    basket::basketlist::WriteStoreCsv(items, count, separator, written);
    basket::ItemList again;
    Check(basket::basketlist::ReadStoreCsv(written.str(), "fuzz", again) == count);
    for (int i = 1; i <= count; ++i) Check(again[i] == items[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const basket::basketlist::CheckedFile checked = basket::basketlist::CheckDataFile(bytes);
  Check(checked.itemLines >= 0);
  CheckStoreCsv(bytes);
  try {
    (void)basket::basketlist::ReadShoppingList(bytes, "fuzz");
  } catch (const basket::basketlist::CommandFailure&) {
  }
  return 0;
}
