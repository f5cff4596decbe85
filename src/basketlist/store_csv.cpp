/*
 * Loads a store from comma-separated rows of a name and an aisle. The text is parsed whole, then
 * each record goes through a RowReader that converts the name to the code page and the aisle to a
 * sixteen-bit number. Whatever cannot be kept exactly is refused with its line, and the offending
 * text is made fit to show before it enters a message. Items read before a refusal are already in
 * the caller's list.
 */
#include "basketlist/store_csv.h"

#include <optional>

#include "base/integer_syntax.h"
#include "base/letter_case.h"
#include "basketlist/command_failure.h"
#include "basketlist/csv.h"
#include "basketlist/quoted_text.h"
#include "basketlist/text_conversion.h"
#include "items/name_forms.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// Codes the data file reader takes as the end of a name or of the data: a
// name holding one would not read back as it was written.
constexpr std::string_view kCodesNoNameHolds = "\r\n\x1A";

// " 12 " has its first other byte at 1 and its last at 2, so two bytes are kept. A field of blanks
// alone must return early, since substr throws for a start beyond the end.
std::string_view WithoutBlanksAround(std::string_view field) {
  const std::size_t first = field.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(kBlanks) - first + 1);
}

// Text from the file as a message shows it.
std::string Shown(std::u32string text) {
  // Works on the parameter's own copy, so the caller's text keeps its control characters.
  ShowControlCharacters(text);
  return EncodeUtf8(text);
}

// An aisle field reaches its message without having been decoded, so it may hold bytes that are
// not UTF-8.
std::string ShownBytes(std::string_view bytes) {
  const std::optional<std::u32string> text = DecodeUtf8(bytes);
  return text ? Shown(*text) : std::string("(not UTF-8)");
}

bool IsHeader(const CsvRecord& record) {
  return record.fields.size() == 2 && EqualIgnoringCase(WithoutBlanksAround(record.fields[1]), kAisleColumn);
}

class RowReader {
 public:
  RowReader(const std::string& label, int line) : label_(label), line_(line) {}

  ItemRec Item(const CsvRecord& record) const {
    if (record.fields.size() != 2) {
      Refuse(std::to_string(record.fields.size()) + " fields: each row is item,aisle");
    }
    ItemRec item;
    item.Name = Name(record.fields[0]);
    item.Aisle = Aisle(record.fields[1]);
    return item;
  }

  [[noreturn]] void Refuse(const std::string& reason) const {
    throw CommandFailure(label_, "line " + std::to_string(line_) + ": " + reason);
  }

 private:
  std::string Name(std::string_view field) const {
    const std::optional<std::u32string> text = DecodeUtf8(WithoutTrailingBlanks(field));
    if (!text) Refuse("not UTF-8 text");
    const std::string shown = InQuotes(Shown(*text));
    if (text->empty()) Refuse("no item name");
    std::string codePage;
    // Converted one character at a time, so that a refusal can name the very character at fault.
    for (const char32_t c : *text) {
      const std::optional<std::string> code = UnicodeToCodePage(std::u32string_view(&c, 1));
      const std::string character = InQuotes(Shown(std::u32string(1, c)), '\'');
      if (!code) Refuse(shown + " has " + character + ", which the code page lacks");
      // The test is on the code page byte, the form the data file holds, rather than on the
      // Unicode character.
      if (kCodesNoNameHolds.find(code->front()) != std::string_view::npos) {
        Refuse(shown + " has " + character + ", which a data file cannot hold in a name");
      }
      codePage += *code;
    }
    // Measured after conversion, so a character that takes several bytes in UTF-8 is not counted
    // by those bytes.
    if (codePage.size() > static_cast<std::size_t>(NameLength)) {
      Refuse(shown + " is longer than " + std::to_string(NameLength) + " characters");
    }
    return codePage;
  }

  std::int16_t Aisle(std::string_view field) const {
    const std::string_view word = WithoutBlanksAround(field);
    const std::optional<ParsedInteger> number = ParseInteger(word);
    if (!number) Refuse("the aisle " + InQuotes(ShownBytes(word)) + " is not a number");
    // A number of the right syntax but too large gets its own message, and its text can be shown
    // as it stands.
    if (!number->fitsInSixteenBits) Refuse("the aisle " + std::string(word) + " is outside -32768..32767");
    return number->value;
  }

  const std::string& label_;
  int line_;
};

}  // namespace

std::int16_t ReadStoreCsv(std::string_view text, const std::string& label, ItemList& items) {
  // Left in place, the mark would become part of the first field, and so of the first item's name
  // when there is no header.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<CsvRecord> records;
  try {
    records = ParseCsv(text);
  } catch (const CsvSyntaxError& error) {
    RowReader(label, error.Line()).Refuse(error.what());
  }
  std::int16_t count = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Only the very first record can be a header; further down the same words are read as an item.
    if (i == 0 && IsHeader(records[i])) continue;
    const RowReader row(label, records[i].line);
    // Comes before the increment, so the write never goes past entry MaxItems.
    if (count == MaxItems) row.Refuse("more than " + std::to_string(MaxItems) + " items, which is all a store holds");
    items[++count] = row.Item(records[i]);
  }
  return count;
}

}  // namespace basket::basketlist
