#include "basketlist/listings/item_lines.h"

#include <optional>
#include <vector>

#include "base/integer_syntax.h"
#include "basketlist/stores/editor_lines.h"
#include "basketlist/text/text_conversion.h"
#include "items/name_forms.h"
#include "items/store_format.h"

namespace basket::basketlist {

namespace {

// The lines after line 2, less the empty lines at the end, as check counts
// them: the lines the count should match.
std::size_t ItemLineCount(const std::vector<EditorLine>& lines) {
  std::size_t used = lines.size();
  while (used > static_cast<std::size_t>(kBlankLine) && lines[used - 1].text.empty()) --used;
  return used > static_cast<std::size_t>(kBlankLine) ? used - kBlankLine : 0;
}

std::string Plural(std::size_t count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// "count 49, 50 items", where the count is no number or not the number of
// item lines; none where it is.
std::optional<std::string> CountDisagreeing(std::string_view countLine, std::size_t itemLines) {
  const std::string_view word = FirstWord(countLine);
  const std::optional<ParsedInteger> count = ParseInteger(word);
  if (count && count->asWritten >= 0 && static_cast<std::size_t>(count->asWritten) == itemLines) return std::nullopt;
  return "count " + (word.empty() ? std::string("none") : CodePageToUtf8(word)) + ", " +
         Plural(itemLines, "item", "items");
}

// "Milk, aisle 3", where the line reads as the program reads an item: a name
// field of NameLength characters, then an aisle within 16 bits.
std::optional<std::string> AsItem(std::string_view line) {
  const auto nameLength = static_cast<std::size_t>(NameLength);
  if (line.size() < nameLength) return std::nullopt;
  const std::optional<ParsedInteger> aisle = ParseInteger(FirstWord(line.substr(nameLength)));
  if (!aisle || !aisle->fitsInSixteenBits) return std::nullopt;
  return CodePageToUtf8(WithoutTrailingBlanks(line.substr(0, nameLength))) + ", aisle " + std::to_string(aisle->value);
}

}  // namespace

std::string ItemLinesText(std::string_view bytes) {
  const std::size_t endOfData = bytes.find(kEndOfData);
  const std::vector<EditorLine> lines = SplitLines(bytes.substr(0, endOfData));
  const std::size_t itemLines = ItemLineCount(lines);
  std::string text;
  const auto add = [&text](std::string_view line) {
    text += line;
    text += '\n';
  };
  if (!lines.empty()) {
    if (const std::optional<std::string> count = CountDisagreeing(lines[kCountLine - 1].text, itemLines)) add(*count);
  }
  if (lines.size() >= static_cast<std::size_t>(kBlankLine) && !FirstWord(lines[kBlankLine - 1].text).empty()) {
    add(CodePageToUtf8(lines[kBlankLine - 1].text));
  }
  for (std::size_t i = 0; i < itemLines; ++i) {
    const std::string_view line = lines[kFirstItemLine - 1 + i].text;
    const std::optional<std::string> item = AsItem(line);
    add(item ? *item : CodePageToUtf8(line));
  }
  if (endOfData != std::string_view::npos && endOfData + 1 < bytes.size()) {
    add("a Ctrl-Z, then " + Plural(bytes.size() - endOfData - 1, "byte", "bytes") + " that the program never reads");
  }
  return text;
}

}  // namespace basket::basketlist
