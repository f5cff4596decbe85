#include "basketlist/text/shell_words.h"

#include <algorithm>

namespace basket::basketlist {

namespace {

// Not "=", which makes a first word an assignment, nor "~", "#" or
// anything beyond ASCII, which a shell may read by its locale.
bool MeansItself(char c) {
  const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return letterOrDigit || std::string_view("_-.,/:+@%").find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellWord(std::string_view word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), MeansItself)) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

std::string ShellLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line.push_back(' ');
    line += ShellWord(word);
  }
  return line;
}

}  // namespace basket::basketlist
