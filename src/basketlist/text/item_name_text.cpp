#include "basketlist/text/item_name_text.h"

#include <optional>

#include "basketlist/text/quoted_text.h"
#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

// Codes the data file reader takes as the end of a name or of the data.
constexpr std::string_view kCodesNoNameHolds = "\r\n\x1A";

}  // namespace

ItemNameReading ReadItemName(std::u32string_view text) {
  if (text.empty()) return {{}, "no item name"};
  const std::string shown = QuotedShort(std::u32string(text));
  std::string codePage;
  for (const char32_t c : text) {
    const std::optional<std::string> code = UnicodeToCodePage(std::u32string_view(&c, 1));
    const std::string character = QuotedShort(std::u32string(1, c), '\'');
    if (!code) return {{}, shown + " has " + character + ", which the code page lacks"};
    if (kCodesNoNameHolds.find(code->front()) != std::string_view::npos) {
      return {{}, shown + " has " + character + ", which a data file cannot hold in a name"};
    }
    codePage += *code;
  }
  return {codePage, {}};
}

}  // namespace basket::basketlist
