#pragma once
// Blanks (spaces and tabs) around text read from lists and cells, which
// people leave there without meaning anything by them.

#include <cstddef>
#include <string_view>

namespace basket::basketlist {

inline constexpr std::string_view kBlanks = " \t";

[[nodiscard]] inline bool IsBlank(std::string_view text) {
  return text.find_first_not_of(kBlanks) == std::string_view::npos;
}

[[nodiscard]] inline std::string_view WithoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace basket::basketlist
