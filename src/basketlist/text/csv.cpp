/*
 * Reads CSV text into records in one forward pass and writes records back as lines. The scanner
 * holds the position and the line count that its reading steps share. ParseCsv alternates between
 * skipping empty lines and reading one record; each field reader stops at the separator, the line
 * end or the end of the text, and ReadRecord decides from that whether the record goes on. Bad
 * syntax leaves as a CsvSyntaxError, without the records read before it.
 */
#include "basketlist/text/csv.h"

#include "base/line_end.h"

namespace basket::basketlist {

namespace {

constexpr char kQuote = '"';

bool IsLineEnd(char c) { return c == kCarriageReturn || c == kLineFeed; }

// Reads the text one record at a time, keeping count of the lines.
class CsvScanner {
 public:
  CsvScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  [[nodiscard]] bool AtEnd() const { return position_ == text_.size(); }

  // Skips empty lines; false when only they were left.
  bool SkipEmptyLines() {
    while (!AtEnd() && IsLineEnd(Peek())) SkipLineEnd();
    return !AtEnd();
  }

  CsvRecord ReadRecord() {
    CsvRecord record;
    record.line = line_;
    for (;;) {
      // A quote opens a quoted field only as its very first character; after a blank the field is
      // plain and the quote throws. Behind a trailing separator at the end of the text the plain
      // reader gives an empty field, so "a," has two fields.
      record.fields.push_back(!AtEnd() && Peek() == kQuote ? ReadQuotedField() : ReadPlainField());
      if (AtEnd()) return record;
      if (Peek() == separator_) {
        ++position_;
        continue;
      }
      SkipLineEnd();
      return record;
    }
  }

 private:
  [[nodiscard]] char Peek() const { return text_[position_]; }

  void SkipLineEnd() {
    const char end = text_[position_++];
    // CR LF is one line end; an LF left behind would be counted as a second line.
    if (end == '\r' && !AtEnd() && Peek() == '\n') ++position_;
    ++line_;
  }

  std::string ReadPlainField() {
    const std::size_t start = position_;
    while (!AtEnd() && Peek() != separator_ && !IsLineEnd(Peek())) {
      if (Peek() == kQuote) throw CsvSyntaxError(line_, "a quote inside a field that does not start with one");
      ++position_;
    }
    return std::string(text_.substr(start, position_ - start));
  }

  std::string ReadQuotedField() {
    // Kept because line_ moves on with each line inside the quotes, while an unclosed field is
    // reported where it opened.
    const int opened = line_;
    ++position_;
    std::string field;
    for (;;) {
      if (AtEnd()) throw CsvSyntaxError(opened, "a quoted field that is never closed");
      const char c = Peek();
      if (c == kQuote) {
        ++position_;
        // Of two quotes in a row the first is skipped here and the second is pushed below, so a
        // doubled quote adds one to the field.
        if (AtEnd() || Peek() != kQuote) break;
      } else if (IsLineEnd(c)) {
        // A line end inside quotes belongs to the field, as it stands.
        if (c == '\n' || position_ + 1 == text_.size() || text_[position_ + 1] != '\n') ++line_;
      }
      field.push_back(Peek());
      ++position_;
    }
    if (!AtEnd() && Peek() != separator_ && !IsLineEnd(Peek())) {
      throw CsvSyntaxError(line_, "text after the closing quote of a field");
    }
    return field;
  }

  std::string_view text_;
  char separator_;
  std::size_t position_ = 0;
  int line_ = 1;
};

bool NeedsQuotes(std::string_view field, char separator) {
  return field.find_first_of("\"\r\n") != std::string_view::npos || field.find(separator) != std::string_view::npos;
}

void AppendField(std::string& out, std::string_view field, char separator) {
  if (!NeedsQuotes(field, separator)) {
    out.append(field);
    return;
  }
  out.push_back(kQuote);
  for (const char c : field) {
    if (c == kQuote) out.push_back(kQuote);
    out.push_back(c);
  }
  out.push_back(kQuote);
}

}  // namespace

std::vector<CsvRecord> ParseCsv(std::string_view text, char separator, std::size_t mostRecords) {
  CsvScanner scanner(text, separator);
  std::vector<CsvRecord> records;
  while (records.size() < mostRecords && scanner.SkipEmptyLines()) records.push_back(scanner.ReadRecord());
  return records;
}

std::string CsvLine(const std::vector<std::string>& fields, char separator) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(separator);
    AppendField(out, fields[i], separator);
  }
  out.append(kLineEnd);
  return out;
}

}  // namespace basket::basketlist
