/*
 * Works out the ways one line of a shopping list can be read as a name with a quantity. ReadingsOf
 * takes off the list mark, the check box, the Markdown escapes and the notes, in that order, then
 * tries four ways of writing a quantity on what remains. ReadingList gathers the results without
 * duplicates and keeps the position of the fallback. No reading is checked against a store here;
 * they all go back in the order tried.
 */
#include "basketlist/reading/list_line_readings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "basketlist/listings/listing_words.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/markdown_text.h"
#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

using Text = std::u32string_view;

constexpr std::array<char32_t, 4> kBullets = {U'-', U'*', U'+', U'\u2022'};
constexpr Text kEmptyCheckBox = U"[ ]";
constexpr std::array<Text, 3> kCheckBoxes = {kEmptyCheckBox, U"[x]", U"[X]"};
constexpr std::array<char32_t, 3> kTimes = {U'x', U'X', U'\u00D7'};
constexpr std::size_t kLongestQuantity = 4;  // digits

bool IsBlank(char32_t c) { return kLineBlanksUnicode.find(c) != Text::npos; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsTimes(char32_t c) { return std::find(kTimes.begin(), kTimes.end(), c) != kTimes.end(); }

// Gives a number of characters, not a position; 0 where there is no blank or the text has ended.
std::size_t BlanksAt(Text text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsBlank(text[end])) ++end;
  return end - at;
}

std::size_t DigitsAt(Text text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - at;
}

// A mark of `length` characters at the start, followed by blanks (or by
// nothing, where `mayEndLine`) is taken off with the blanks.
std::optional<Text> AfterMark(Text text, std::size_t length, bool mayEndLine) {
  if (length == 0 || length > text.size()) return std::nullopt;
  const std::size_t blanks = BlanksAt(text, length);
  // With no blank after it the mark belongs to the text: "-milk" and "1.5 l milk" stay whole. A
  // lone "-" becomes empty text where mayEndLine allows it.
  if (blanks == 0 && !(mayEndLine && length == text.size())) return std::nullopt;
  return text.substr(length + blanks);
}

// "- ", "* ", "+ ", "• ", "1. ", "12) ".
Text WithoutListMark(Text text) {
  if (text.empty()) return text;
  if (std::find(kBullets.begin(), kBullets.end(), text.front()) != kBullets.end()) {
    return AfterMark(text, 1, true).value_or(text);
  }
  const std::size_t digits = DigitsAt(text, 0);
  // The size test keeps the index inside a text of digits only. "2 milk" has no point or bracket
  // and is left for the quantity readings.
  if (digits > 0 && digits < text.size() && (text[digits] == U'.' || text[digits] == U')')) {
    return AfterMark(text, digits + 1, true).value_or(text);
  }
  return text;
}

// "[ ] ", "[x] ", "[X] ": the box, or none.
std::optional<Text> CheckBoxOf(Text text) {
  for (const Text box : kCheckBoxes) {
    if (text.starts_with(box) && AfterMark(text, box.size(), true)) return box;
  }
  return std::nullopt;
}

Text WithoutCheckBox(Text text) {
  const std::optional<Text> box = CheckBoxOf(text);
  // CheckBoxOf gives a box only where AfterMark succeeded with these same arguments, so the result
  // here holds a value.
  return box ? *AfterMark(text, box->size(), true) : text;
}

// " (maybe: Eggs; at Corner: aisle 4)" at the end taken off.
Text WithoutNotes(Text text) {
  if (!text.ends_with(U')')) return text;
  // Tries each opening bracket from the left, so that notes which hold brackets go as a whole:
  // "Mlk (maybe: Milk (fresh))" leaves "Mlk". In "Milk (fresh) (maybe: Eggs)" the first try fails
  // and the second leaves "Milk (fresh)".
  for (std::size_t open = text.find(U" ("); open != Text::npos; open = text.find(U" (", open + 1)) {
    // The 3 is the blank, the opening bracket and the closing one.
    const Text inside = text.substr(open + 2, text.size() - open - 3);
    if (IsNotesText(EncodeUtf8(inside))) return WithoutBlanksAround(text.substr(0, open), kLineBlanksUnicode);
  }
  return text;
}

// The quantity of `length` digits at `at`, if it is one.
std::optional<int> QuantityAt(Text text, std::size_t at, std::size_t length) {
  // The limit on digits, leading zeros included, keeps the sum below at 9999 or less, so it cannot
  // overflow.
  if (length == 0 || length > kLongestQuantity) return std::nullopt;
  int quantity = 0;
  for (std::size_t i = at; i < at + length; ++i) quantity = quantity * 10 + static_cast<int>(text[i] - U'0');
  if (quantity < 1 || quantity > kLargestQuantity) return std::nullopt;
  return quantity;
}

std::optional<Reading> ReadingOf(Text name, std::optional<int> quantity) {
  name = WithoutBlanksAround(name, kLineBlanksUnicode);
  // A quantity out of range or a name of blanks only makes no reading at all, rather than one with
  // a quantity of 1.
  if (name.empty() || !quantity) return std::nullopt;
  return Reading{std::u32string(name), *quantity};
}

// "2 x milk", "2x milk", "2 × milk": a blank after the sign.
std::optional<Reading> QuantityTimesName(Text text) {
  const std::size_t digits = DigitsAt(text, 0);
  const std::size_t sign = digits + BlanksAt(text, digits);
  // The blank after the sign tells "2 x milk" from "2 xylophones", which is left to QuantityName.
  if (digits == 0 || sign >= text.size() || !IsTimes(text[sign]) || BlanksAt(text, sign + 1) == 0) return std::nullopt;
  return ReadingOf(text.substr(sign + 1), QuantityAt(text, 0, digits));
}

// "2 milk".
std::optional<Reading> QuantityName(Text text) {
  const std::size_t digits = DigitsAt(text, 0);
  if (digits == 0 || BlanksAt(text, digits) == 0) return std::nullopt;
  return ReadingOf(text.substr(digits), QuantityAt(text, 0, digits));
}

// The digits that end the text: where they start.
std::size_t DigitsEndingAt(Text text, std::size_t end) {
  std::size_t start = end;
  while (start > 0 && IsDigit(text[start - 1])) --start;
  return start;
}

// "milk x2", "milk x 2", "milk ×2".
std::optional<Reading> NameTimesQuantity(Text text) {
  const std::size_t digits = DigitsEndingAt(text, text.size());
  std::size_t sign = digits;
  while (sign > 0 && IsBlank(text[sign - 1])) --sign;
  // In "milk x2" the digits start at 6 and the sign is at 5. Text without final digits passes this
  // test but fails in QuantityAt, which gets a length of 0.
  if (digits == text.size() || sign == 0 || !IsTimes(text[sign - 1])) return std::nullopt;
  const std::size_t nameEnd = sign - 1;
  // A blank must stand before the sign, or "box2" would read as 2 of "bo".
  if (nameEnd == 0 || !IsBlank(text[nameEnd - 1])) return std::nullopt;
  return ReadingOf(text.substr(0, nameEnd), QuantityAt(text, digits, text.size() - digits));
}

// "milk (2)".
std::optional<Reading> NameQuantityInBrackets(Text text) {
  if (!text.ends_with(U')')) return std::nullopt;
  const std::size_t close = text.size() - 1;
  const std::size_t digits = DigitsEndingAt(text, close);
  // For "milk (2)" close is 7 and digits is 6, with the bracket at 5. Empty brackets and "(2 l)"
  // are refused.
  if (digits == close || digits == 0 || text[digits - 1] != U'(') return std::nullopt;
  return ReadingOf(text.substr(0, digits - 1), QuantityAt(text, digits, close - digits));
}

// Collects readings for a single line; Take moves them out, so it is the last call.
class ReadingList {
 public:
  // Where the reading stands among those tried.
  std::size_t Add(std::u32string name, int quantity = 1) {
    std::vector<Reading>& tried = readings_.tried;
    // The same name with another quantity is a reading of its own. A plain "milk" is added three
    // times by ReadingsOf and stored once.
    const auto same = [&](const Reading& r) { return r.name == name && r.quantity == quantity; };
    const auto found = std::find_if(tried.begin(), tried.end(), same);
    if (found != tried.end()) return static_cast<std::size_t>(found - tried.begin());
    tried.push_back({std::move(name), quantity});
    return tried.size() - 1;
  }

  void AddFallback(std::u32string name) { readings_.fallback = Add(std::move(name)); }

  void AddQuantity(std::optional<Reading> reading) {
    if (!reading) return;
    const std::size_t at = Add(std::move(reading->name), reading->quantity);
    // Only the first quantity reading replaces the fallback. "2 x milk" falls back to 2 of "milk",
    // although QuantityName then adds 2 of "x milk".
    if (!hasQuantity_) readings_.fallback = at;
    hasQuantity_ = true;
  }

  void MarkTicked() { readings_.ticked = true; }

  LineReadings Take() {
    // Done last, so that duplicates are compared by the names as they were read.
    for (Reading& reading : readings_.tried) ShowControlCharacters(reading.name);
    return std::move(readings_);
  }

 private:
  LineReadings readings_;
  bool hasQuantity_ = false;
};

}  // namespace

LineReadings ReadingsOf(std::u32string_view line) {
  const Text afterListMark = WithoutListMark(line);
  const std::optional<Text> box = CheckBoxOf(afterListMark);
  // Escapes are undone only after the mark and box are off, so an escaped box in a name is not
  // taken for a real one. The notes come after, since the Markdown listing escapes them too.
  const std::u32string unmarked = MarkdownUnescaped(WithoutCheckBox(afterListMark));
  const std::u32string bare(WithoutNotes(unmarked));
  // A line of marks only, such as "- [ ]", gives no readings.
  if (bare.empty()) return {};
  ReadingList readings;
  if (box && *box != kEmptyCheckBox) readings.MarkTicked();
  // The whole line goes first, so that a name which itself looks like a mark or a quantity is
  // still among the readings.
  readings.Add(std::u32string(line));
  readings.Add(unmarked);
  readings.AddFallback(bare);
  // The order of these four matters, as the first to succeed sets the fallback.
  readings.AddQuantity(QuantityTimesName(bare));
  readings.AddQuantity(QuantityName(bare));
  readings.AddQuantity(NameTimesQuantity(bare));
  readings.AddQuantity(NameQuantityInBrackets(bare));
  return readings.Take();
}

}  // namespace basket::basketlist
