#pragma once
// A store file's bytes as the lines an editor shows, for the readers of its
// raw lines (check, normalize, textconv): any of CR LF, LF and CR ends a
// line, as the program's reader takes them.

#include <string_view>
#include <vector>

namespace basket::basketlist {

enum class LineEnd { kCrLf, kLf, kCr, kNone };

struct EditorLine {
  std::string_view text;  // into the bytes split
  LineEnd end = LineEnd::kCrLf;
};

[[nodiscard]] std::vector<EditorLine> SplitLines(std::string_view data);

// The first word, as the program's reader takes a number: bytes up to 0x20
// skipped, then the run of bytes above it.
[[nodiscard]] std::string_view FirstWord(std::string_view text);

}  // namespace basket::basketlist
