/*
 * Splits bytes into lines that remember how they ended, and picks the first word of a text; both
 * return views, so the bytes must outlive the results.
 */
#include "basketlist/stores/editor_lines.h"

#include "base/integer_syntax.h"

namespace basket::basketlist {

// "a\r\n\nb" gives "a" with kCrLf, an empty line with kLf and "b" with kNone. A final line end
// adds no empty line after it.
std::vector<EditorLine> SplitLines(std::string_view data) {
  std::vector<EditorLine> lines;
  while (!data.empty()) {
    const std::size_t end = data.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back({data, LineEnd::kNone});
      break;
    }
    const bool crLf = data[end] == '\r' && end + 1 < data.size() && data[end + 1] == '\n';
    lines.push_back({data.substr(0, end), crLf ? LineEnd::kCrLf : data[end] == '\n' ? LineEnd::kLf : LineEnd::kCr});
    data.remove_prefix(end + (crLf ? 2 : 1));
  }
  return lines;
}

std::string_view FirstWord(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsWordSeparator(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsWordSeparator(text[end])) ++end;
  return text.substr(start, end - start);
}

}  // namespace basket::basketlist
