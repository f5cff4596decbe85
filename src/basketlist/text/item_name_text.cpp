/*
 * Converts a name character by character, so that a refusal can name the first character that does
 * not fit beside the shortened text.
 */
#include "basketlist/text/item_name_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/line_end.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/text_conversion.h"
#include "items/store_format.h"

namespace basket::basketlist {

namespace {

// Codes the data file reader takes as the end of a name or of the data.
constexpr std::array kCodesNoNameHolds{kCarriageReturn, kLineFeed, kEndOfData};

}  // namespace

ItemNameReading ReadItemName(std::u32string_view text) {
  if (text.empty()) return {{}, "no item name"};
  const std::string shown = QuotedShort(std::u32string(text));
  std::string codePage;
  for (const char32_t c : text) {
    const std::optional<std::string> code = UnicodeToCodePage(std::u32string_view(&c, 1));
    const std::string character = QuotedShort(std::u32string(1, c), '\'');
    if (!code) return {{}, shown + " has " + character + ", which the code page lacks"};
    // The test is on the converted code, not on the Unicode character, so whatever character maps
    // to one of these codes is refused. front() has a byte to read, since one character converts
    // to exactly one.
    if (std::ranges::find(kCodesNoNameHolds, code->front()) != kCodesNoNameHolds.end()) {
      return {{}, shown + " has " + character + ", which a data file cannot hold in a name"};
    }
    codePage += *code;
  }
  return {codePage, {}};
}

}  // namespace basket::basketlist
