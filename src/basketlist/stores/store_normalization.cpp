/*
 * Tells what a rewrite changes by comparing the old bytes with the new ones: first a dropped
 * Ctrl-Z, then the line ends, then the text of the lines, paired by their position. Every finding
 * is marked as leaving the items unchanged.
 */
#include "basketlist/stores/store_normalization.h"

#include <algorithm>
#include <string>

#include "basketlist/stores/editor_lines.h"
#include "basketlist/text/quoted_text.h"
#include "items/store_format.h"

namespace basket::basketlist {

namespace {

struct TextLines {
  // Views into the bytes that were split, which must outlive this.
  std::vector<std::string_view> texts;
  int lf = 0;      // lines that end in LF alone
  int cr = 0;      // in CR alone
  bool unended = false;  // the last line has no line end
};

TextLines SplitTexts(std::string_view data) {
  TextLines lines;
  for (const EditorLine& line : SplitLines(data)) {
    lines.texts.push_back(line.text);
    lines.lf += line.end == LineEnd::kLf ? 1 : 0;
    lines.cr += line.end == LineEnd::kCr ? 1 : 0;
    // Overwritten at each line, so what remains is the last line's.
    lines.unended = line.end == LineEnd::kNone;
  }
  return lines;
}

std::string Lines(int count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

void DescribeLineEnds(const TextLines& before, std::vector<Finding>& changes) {
  if (before.lf > 0) changes.push_back({0, "line ends: " + Lines(before.lf) + " ended in LF alone, now in CR LF", false});
  if (before.cr > 0) changes.push_back({0, "line ends: " + Lines(before.cr) + " ended in CR alone, now in CR LF", false});
  if (before.unended) changes.push_back({0, "line ends: the last line had none, now CR LF", false});
}

}  // namespace

std::vector<Finding> DescribeRewrite(std::string_view before, std::string_view after) {
  std::vector<Finding> changes;
  if (before == after) return changes;
  const std::size_t endOfData = before.find(kEndOfData);
  if (endOfData != std::string_view::npos) {
    // Counts the Ctrl-Z itself, so 1 means that nothing came after it.
    const std::size_t dropped = before.size() - endOfData;
    changes.push_back({0, "the Ctrl-Z that ended the data" +
                              (dropped > 1 ? " and the " + std::to_string(dropped - 1) + " bytes after it" : std::string()) +
                              ": dropped",
                       false});
  }
  // What followed the Ctrl-Z is already told as dropped above, so its lines are not listed again.
  const TextLines old = SplitTexts(before.substr(0, endOfData));
  const TextLines now = SplitTexts(after);
  DescribeLineEnds(old, changes);
  // Lines are not realigned: where one is dropped near the top, each later line is compared with
  // its old neighbour. The longer of the two files sets the end, so that lines at the tail show as
  // dropped or new.
  const std::size_t lines = std::max(old.texts.size(), now.texts.size());
  for (std::size_t i = 0; i < lines; ++i) {
    const int line = static_cast<int>(i) + 1;
    if (i >= now.texts.size()) {
      changes.push_back({line, QuotedCodePage(old.texts[i]) + ": dropped", false});
    } else if (i >= old.texts.size()) {
      changes.push_back({line, "new: " + QuotedCodePage(now.texts[i]), false});
    } else if (old.texts[i] != now.texts[i]) {
      changes.push_back({line, QuotedCodePage(old.texts[i]) + " is now " + QuotedCodePage(now.texts[i]), false});
    }
  }
  return changes;
}

}  // namespace basket::basketlist
