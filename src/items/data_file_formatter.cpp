/*
 * Builds the whole file in one string, the count and the aisles going through the same decimal
 * conversion.
 */
#include "items/data_file_formatter.h"

#include <charconv>
#include <stdexcept>

#include "base/line_end.h"
#include "items/store_format.h"

namespace basket {

namespace {

// A name field, a sign, five digits and the line end.
constexpr std::size_t kLongestItemLine = static_cast<std::size_t>(NameLength) + 1 + 5 + kLineEnd.size();

void AppendDecimal(std::string& out, int value) {
  char digits[8];
  // to_chars writes no terminating null, so the text is taken up to the end it returns.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendItemLine(std::string& out, const ItemRec& item) {
  out.append(item.Name.view());
  // The name must not be longer than NameLength, or this unsigned difference wraps to a huge
  // padding.
  out.append(static_cast<std::size_t>(NameLength) - item.Name.size(), ' ');
  AppendDecimal(out, item.Aisle);
  out.append(kLineEnd);
}

}  // namespace

std::string FormatDataFile(const ItemList& list, int count) {
  // Checked first, since a negative count would turn into a huge reservation below and one above
  // MaxItems would index past the list's items.
  if (count < 0 || count > MaxItems) throw std::out_of_range("item count " + std::to_string(count));
  std::string out;
  out.reserve(8 + static_cast<std::size_t>(count) * kLongestItemLine);
  AppendDecimal(out, count);
  out.append(kLineEnd);
  out.append(kBlankLineText);
  out.append(kLineEnd);
  for (int i = 1; i <= count; ++i) AppendItemLine(out, list[i]);
  return out;
}

}  // namespace basket
