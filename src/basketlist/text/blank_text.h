#pragma once
// What people leave around text without meaning anything by it: blanks at
// either end, and the byte-order mark some editors put before a file's first
// line. Which characters count as blanks is the caller's to say, as it differs:
// blank and tab around list lines and CSV cells, the blank alone around a
// store's names when they are matched.

#include <cstddef>
#include <string_view>

namespace basket::basketlist {

// Blank and tab: around the lines of a list and the cells of a CSV file.
inline constexpr std::string_view kLineBlanks = " \t";
inline constexpr std::u32string_view kLineBlanksUnicode = U" \t";
// The blank alone: around a store's names, padded with it in the data file.
inline constexpr std::string_view kNameBlanks = " ";
inline constexpr std::u32string_view kNameBlanksUnicode = U" ";

template <typename Char>
[[nodiscard]] constexpr bool IsBlank(std::basic_string_view<Char> text, std::basic_string_view<Char> blanks) {
  return text.find_first_not_of(blanks) == std::basic_string_view<Char>::npos;
}

template <typename Char>
[[nodiscard]] constexpr std::basic_string_view<Char> WithoutBlanksAround(std::basic_string_view<Char> text,
                                                                         std::basic_string_view<Char> blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::basic_string_view<Char>::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The text without the UTF-8 byte-order mark it may begin with.
[[nodiscard]] constexpr std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace basket::basketlist
