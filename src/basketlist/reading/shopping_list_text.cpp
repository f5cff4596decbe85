/*
 * Turns a text into the items it lists, each with its possible readings and the number of the line
 * it stood on. Lines are taken off the front one at a time, dropped or decoded from UTF-8, then
 * handed to ReadingsOf. A failure throws, so the caller gets a whole list or none.
 */
#include "basketlist/reading/shopping_list_text.h"

#include <optional>

#include "basketlist/listings/listing_words.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/text_conversion.h"
#include "items/item_rec.h"

namespace basket::basketlist {

namespace {

// The next line of the text and its line end are taken off the front.
std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  if (end == std::string_view::npos) {
    text = {};
  } else {
    // CR LF is one line end: of "a\r\nb" three bytes go. Counted as two, it would number every
    // later line too high.
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
  return line;
}

bool IsSkipped(std::string_view line) { return line.empty() || line.front() == '#' || line == kNoItems; }

}  // namespace

ListedItems ReadShoppingList(std::string_view text, const std::string& label, TickedLines ticked) {
  text = WithoutByteOrderMark(text);
  ListedItems list;
  // Skipped lines are counted too, so messages give the line's place in the text.
  for (int line = 1; !text.empty(); ++line) {
    const std::string_view entry = WithoutBlanksAround(TakeLine(text), kLineBlanks);
    if (IsSkipped(entry)) continue;
    const std::optional<std::u32string> decoded = DecodeUtf8(entry);
    if (!decoded) throw CommandFailure(label, "line " + std::to_string(line) + ": not UTF-8 text");
    LineReadings readings = ReadingsOf(*decoded);
    if (readings.tried.empty()) continue;
    if (readings.ticked && ticked == TickedLines::kLeftOut) {
      ++list.ticked;
      continue;
    }
    // Tested after the skips, so lines passed over use up no room.
    if (list.items.size() == static_cast<std::size_t>(MaxItems)) {
      throw CommandFailure(label, "line " + std::to_string(line) + ": more than " + std::to_string(MaxItems) +
                                      " items, which is all a shopping list holds");
    }
    list.items.push_back({line, std::move(readings)});
  }
  return list;
}

}  // namespace basket::basketlist
