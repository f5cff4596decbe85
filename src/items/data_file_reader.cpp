#include "items/data_file_reader.h"

#include <optional>
#include <string>

#include "base/integer_syntax.h"
#include "base/line_end.h"
#include "base/runtime_error.h"

namespace basket {

namespace {

constexpr char kEndOfData = '\x1A';  // Ctrl-Z

std::string_view DataBefore(std::string_view bytes, char end) {
  return bytes.substr(0, bytes.find(end));
}

}  // namespace

DataFileReader::DataFileReader(std::string_view bytes) : data_(DataBefore(bytes, kEndOfData)) {}

ItemName DataFileReader::ReadName() {
  const std::size_t start = position_;
  while (!AtEnd() && position_ - start < static_cast<std::size_t>(NameLength) && Peek() != kCarriageReturn) {
    ++position_;
  }
  return ItemName(data_.substr(start, position_ - start));
}

std::int16_t DataFileReader::ReadNumber() {
  while (!AtEnd() && IsWordSeparator(Peek())) ++position_;
  const std::size_t start = position_;
  while (!AtEnd() && !IsWordSeparator(Peek())) ++position_;
  if (position_ == start) return 0;

  const std::optional<ParsedInteger> number = ParseInteger(data_.substr(start, position_ - start));
  if (!number) throw RuntimeError(kInvalidNumericFormat, std::string(kLoadLocation));
  return number->value;
}

void DataFileReader::SkipLine() {
  while (!AtEnd() && Peek() != kCarriageReturn) ++position_;
  if (AtEnd()) return;
  ++position_;
  if (!AtEnd() && Peek() == kLineFeed) ++position_;
}

}  // namespace basket
