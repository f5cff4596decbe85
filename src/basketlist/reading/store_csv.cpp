/*
 * Reads a store from CSV text and writes it back. The separator is the caller's choice or is found
 * by parsing the first rows under each candidate and counting those that make sense. The records
 * then pass through CellsThatCount, which drops empty rows and surplus cells, and a RowReader made
 * for each row turns its cells into an item or throws with the row's line. Detection and reading
 * share the cell clean-up, the header test and the aisle reader, so they should be changed
 * together.
 */
#include "basketlist/reading/store_csv.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/letter_case.h"
#include "basketlist/text/aisle_text.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/csv.h"
#include "basketlist/text/item_name_text.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/spreadsheet_cells.h"
#include "basketlist/text/text_conversion.h"
#include "items/name_forms.h"

namespace basket::basketlist {

namespace {

// The rows the separator is judged by.
constexpr std::size_t kRowsJudged = 5;
// In the order in which they win a tie.
constexpr std::array<char, 3> kSeparators = {kSemicolon, kTab, kComma};

// With commas between cells, "1,5" is two cells already, so a comma can be a decimal mark only
// under the other separators.
DecimalMark DecimalMarkBeside(char separator) {
  return separator == kComma ? DecimalMark::kPoint : DecimalMark::kPointOrComma;
}

// The cells that count: none for a row of empty cells, and no empty cells
// after the second.
std::vector<std::string> CellsThatCount(std::vector<std::string> cells) {
  const auto blank = [](const std::string& cell) { return IsBlank<char>(cell, kLineBlanks); };
  // Also true of a record with no cells at all. Trimming then stops at two cells: "Milk,,," keeps
  // "Milk" and an empty aisle for ReadAisle to judge, while "Milk,3,,x" keeps all four and is
  // refused later for its count.
  if (std::all_of(cells.begin(), cells.end(), blank)) return {};
  while (cells.size() > 2 && blank(cells.back())) cells.pop_back();
  return cells;
}

bool IsHeader(const std::vector<std::string>& cells) {
  return cells.size() == 2 && EqualIgnoringCase(WithoutBlanksAround<char>(cells[1], kLineBlanks), kAisleColumn);
}

// Whether the row reads as an item and an aisle, or as the header.
bool ReadsAsARow(const std::vector<std::string>& fields, char separator) {
  const std::vector<std::string> cells = CellsThatCount(fields);
  if (cells.size() != 2 || IsBlank<char>(cells[0], kLineBlanks)) return false;
  // The aisle is read just as the real reading will do it, with the decimal mark that goes with
  // this separator.
  return IsHeader(cells) || ReadAisle(UnguardedCell(cells[1]), DecimalMarkBeside(separator)).refusal.empty();
}

int RowsReadUnder(std::string_view text, char separator) {
  std::vector<CsvRecord> rows;
  try {
    rows = ParseCsv(text, separator, kRowsJudged);
  } catch (const CsvSyntaxError&) {
    return 0;  // text that is no CSV under this separator
  }
  return static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [&](const CsvRecord& row) { return ReadsAsARow(row.fields, separator); }));
}

// Reads one row and puts its line number in every refusal. It keeps a reference to the label, so
// the label must outlive it.
class RowReader {
 public:
  RowReader(const std::string& label, int line, char separator) : label_(label), line_(line), separator_(separator) {}

  ItemRec Item(const std::vector<std::string>& cells) const {
    if (cells.size() != 2) {
      Refuse(std::to_string(cells.size()) + (cells.size() == 1 ? " field" : " fields") +
             ": each row is an item and its aisle");
    }
    ItemRec item;
    item.Name = Name(UnguardedCell(cells[0]));
    item.Aisle = Aisle(UnguardedCell(cells[1]));
    return item;
  }

  [[noreturn]] void Refuse(const std::string& reason) const {
    throw CommandFailure(label_, "line " + std::to_string(line_) + ": " + reason);
  }

 private:
  std::string Name(std::string_view cell) const {
    const std::optional<std::u32string> text = DecodeUtf8(WithoutTrailingBlanks(cell));
    if (!text) Refuse("not UTF-8 text");
    const ItemNameReading name = ReadItemName(*text);
    if (!name.refusal.empty()) Refuse(name.refusal);
    // The length is that of the code page text, not of the UTF-8 bytes in the cell, which may be
    // more.
    if (name.codePage.size() > static_cast<std::size_t>(NameLength)) {
      Refuse(QuotedShort(*text) + " is longer than " + std::to_string(NameLength) + " characters");
    }
    return name.codePage;
  }

  std::int16_t Aisle(std::string_view cell) const {
    const AisleReading aisle = ReadAisle(cell, DecimalMarkBeside(separator_));
    if (!aisle.refusal.empty()) Refuse(aisle.refusal);
    return aisle.aisle;
  }

  const std::string& label_;
  int line_;
  char separator_;
};

// The separator of text whose byte-order mark is gone.
char SeparatorOf(std::string_view text) {
  char best = kComma;
  int mostRows = 0;
  for (const char separator : kSeparators) {
    const int rows = RowsReadUnder(text, separator);
    // Strictly more rows are needed to take the lead, which is what makes the order of kSeparators
    // settle ties. "Milk;3" reads as one row under the semicolon and none under the others, so the
    // semicolon wins; with no rows anywhere the comma stays.
    if (rows > mostRows) {
      best = separator;
      mostRows = rows;
    }
  }
  return best;
}

}  // namespace

char DetectStoreCsvSeparator(std::string_view text) { return SeparatorOf(WithoutByteOrderMark(text)); }

int ReadStoreCsv(std::string_view text, const std::string& label, ItemList& items, std::optional<char> separator) {
  text = WithoutByteOrderMark(text);
  const char used = separator ? *separator : SeparatorOf(text);
  std::vector<CsvRecord> records;
  try {
    records = ParseCsv(text, used);
  } catch (const CsvSyntaxError& error) {
    // No record exists yet, so the line comes from the parser's error.
    RowReader(label, error.Line(), used).Refuse(error.what());
  }
  int count = 0;
  bool first = true;
  for (const CsvRecord& record : records) {
    const std::vector<std::string> cells = CellsThatCount(record.fields);
    if (cells.empty()) continue;
    const bool header = first && IsHeader(cells);
    // Cleared by the first row that has content, header or not. Empty rows above a header
    // therefore do not hide it, and a later row with "aisle" in its second cell is read as an
    // item.
    first = false;
    if (header) continue;
    const RowReader row(label, record.line, used);
    // Tested before the write, as entries run from 1 and number MaxItems is the last. Items stored
    // before a refusal stay in the caller's list.
    if (count == MaxItems) row.Refuse("more than " + std::to_string(MaxItems) + " items, which is all a store holds");
    items[++count] = row.Item(cells);
  }
  return count;
}

void WriteStoreCsv(const ItemList& items, int count, char separator, std::ostream& out) {
  out << CsvLine({std::string(kItemColumn), std::string(kAisleColumn)}, separator);
  for (int i = 1; i <= count; ++i) {
    // The name is guarded before CsvLine joins the cells, matching the reader, which removes the
    // guard after parsing.
    out << CsvLine({GuardedCell(CodePageToUtf8(items[i].Name)), std::to_string(items[i].Aisle)}, separator);
  }
}

}  // namespace basket::basketlist
