/*
 * Moves one cursor forward over the data and never back. Names are cut by width and numbers by
 * separators, so the caller must read the fields in the order the file holds them. ReadNumber and
 * ReadCount share one word scan and differ only in which form of the value they return.
 */
#include "items/data_file_reader.h"

#include <optional>
#include <string>

#include "base/integer_syntax.h"
#include "base/line_end.h"
#include "base/runtime_error.h"
#include "items/store_format.h"

namespace basket {

namespace {

// With no end mark, find gives npos and substr keeps all the bytes.
std::string_view DataBefore(std::string_view bytes, char end) {
  return bytes.substr(0, bytes.find(end));
}

// Files from other systems end their lines in LF alone, or CR alone; the
// program's own end them in CR LF. Each is one line end.
bool EndsLine(char c) { return c == kCarriageReturn || c == kLineFeed; }

}  // namespace

DataFileReader::DataFileReader(std::string_view bytes) : data_(DataBefore(bytes, kEndOfData)) {}

ItemName DataFileReader::ReadName() {
  const std::size_t start = position_;
  // AtEnd must be asked before Peek, which indexes without a check.
  while (!AtEnd() && position_ - start < static_cast<std::size_t>(NameLength) && !EndsLine(Peek())) {
    ++position_;
  }
  return ItemName(data_.substr(start, position_ - start));
}

ParsedInteger DataFileReader::ReadWord() {
  while (!AtEnd() && IsWordSeparator(Peek())) ++position_;
  const std::size_t start = position_;
  while (!AtEnd() && !IsWordSeparator(Peek())) ++position_;
  if (position_ == start) return ParsedInteger{};

  const std::optional<ParsedInteger> number = ParseInteger(data_.substr(start, position_ - start));
  if (!number) throw RuntimeError(kInvalidNumericFormat, std::string(kLoadLocation));
  return *number;
}

std::int16_t DataFileReader::ReadNumber() { return ReadWord().value; }

std::int32_t DataFileReader::ReadCount() { return ReadWord().asWritten; }

void DataFileReader::SkipLine() {
  while (!AtEnd() && !EndsLine(Peek())) ++position_;
  if (AtEnd()) return;
  const char end = Peek();
  ++position_;
  // An LF left behind here would end the next SkipLine at once, as if it were an empty line.
  if (end == kCarriageReturn && !AtEnd() && Peek() == kLineFeed) ++position_;
}

}  // namespace basket
