/*
 * Checks a data file's raw bytes in one pass of separate checks, each adding findings to a shared
 * list that is sorted by line at the end. The bytes are cut at the first Ctrl-Z and split into
 * lines; the number of item lines, worked out next, is what the count on the first line is held
 * against and how far the item checks go. Each item line is judged by itself, as if the reading
 * were still in step there, so one bad line does not hide the findings after it.
 */
#include "basketlist/stores/store_checker.h"

#include <algorithm>
#include <map>
#include <optional>

#include "base/integer_syntax.h"
#include "basketlist/stores/editor_lines.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/text_conversion.h"
#include "items/name_forms.h"
#include "items/store_format.h"

namespace basket::basketlist {

namespace {

std::string Quoted(std::string_view codePage) { return QuotedCodePage(codePage); }

class Checker {
 public:
  explicit Checker(std::string_view bytes) : bytes_(bytes) {}

  // To be called once for each Checker: it moves the findings out and leaves the names seen
  // behind. The lines must be split before they are counted, and counted before CheckCount and
  // CheckItems. The stable sort keeps findings on the same line in the order of the checks.
  CheckedFile Check() {
    // Without a Ctrl-Z this is npos, and the substr below takes the whole file.
    const std::size_t endOfData = bytes_.find(kEndOfData);
    const std::string_view data = bytes_.substr(0, endOfData);
    lines_ = SplitLines(data);
    itemLines_ = ItemLineCount();
    if (endOfData != std::string_view::npos) CheckAfterEndOfData(endOfData);
    CheckLineEnds();
    if (!lines_.empty()) CheckCount();
    CheckBlankLine();
    CheckItems();
    std::stable_sort(found_.begin(), found_.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return {std::move(found_), itemLines_};
  }

 private:
  void Report(int line, std::string message, bool changesItems = true) {
    found_.push_back({line, std::move(message), changesItems});
  }

  int ItemLineCount() const {
    // Drops empty lines at the end only; one that holds a space, or stands between items, still
    // counts. A count, a blank line, two items and an empty line make 5 lines, cut to 4, so 2 item
    // lines.
    std::size_t used = lines_.size();
    while (used > static_cast<std::size_t>(kBlankLine) && lines_[used - 1].text.empty()) --used;
    // A file of one line or none would come out negative here.
    return std::max(0, static_cast<int>(used) - kBlankLine);
  }

  void CheckAfterEndOfData(std::size_t endOfData) {
    const std::size_t after = bytes_.size() - endOfData - 1;
    // A Ctrl-Z as the very last byte hides nothing from the program, so it is no finding.
    if (after == 0) return;
    // The Ctrl-Z stands on the last line, or on a line of its own after it.
    const bool onLastLine = !lines_.empty() && lines_.back().end == LineEnd::kNone;
    const int line = static_cast<int>(lines_.size()) + (onLastLine ? 0 : 1);
    Report(line, "a Ctrl-Z ends the data here: the program never reads the " + std::to_string(after) +
                     (after == 1 ? " byte" : " bytes") + " after it");
  }

  void CheckLineEnds() {
    ReportLineEnds(LineEnd::kLf, "ends in LF alone, not CR LF");
    ReportLineEnds(LineEnd::kCr, "ends in CR alone, not CR LF");
    if (!lines_.empty() && lines_.back().end == LineEnd::kNone) {
      Report(static_cast<int>(lines_.size()), "the last line has no line end, not CR LF", false);
    }
  }

  // One finding for each kind of line end, at its first line.
  void ReportLineEnds(LineEnd kind, const std::string& message) {
    // Line numbers start at 1, so 0 can stand for none found yet.
    int first = 0;
    int others = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i].end != kind) continue;
      if (first == 0) {
        first = static_cast<int>(i) + 1;
      } else {
        ++others;
      }
    }
    if (first == 0) return;
    // Three lines ending in LF give one finding, at the first of them, with "2 more lines".
    Report(first, others == 0 ? message : message + " (and so do " + std::to_string(others) + " more lines)", false);
  }

  // Judges the first word alone; whatever follows it on the line gives no finding.
  void CheckCount() {
    const std::string_view word = FirstWord(lines_[0].text);
    if (word.empty()) {
      Report(kCountLine, "no item count: the program looks for it on the lines that follow");
      return;
    }
    const std::optional<ParsedInteger> count = ParseInteger(word);
    if (!count) {
      Report(kCountLine, "the count " + Quoted(word) + " is not a number: the program stops with run-time error 106");
      return;
    }
    // The program judges the count as written, not reduced to 16 bits.
    CheckCountValue(count->asWritten);
  }

  void CheckCountValue(int count) {
    if (count < 0) {
      Report(kCountLine, "a negative count: the program does not load this file");
      return;
    }
    if (count > MaxItems) {
      Report(kCountLine, "a count of " + std::to_string(count) + ", more than the " + std::to_string(MaxItems) +
                             " items the program holds: it does not load this file");
      return;  // what it would read of a file it does not load is beside the point
    }
    // A count of 5 over 3 item lines gives 2 empty items.
    if (count > itemLines_) {
      const int extra = count - itemLines_;
      Report(kCountLine, "the count says " + std::to_string(count) + " items, but " + std::to_string(itemLines_) +
                             " item lines follow: the program reads " + std::to_string(extra) +
                             (extra == 1 ? " empty item" : " empty items") + " at the end");
    } else if (count < itemLines_) {
      const int firstUnread = kFirstItemLine + count;
      const int lastUnread = kFirstItemLine + itemLines_ - 1;
      Report(kCountLine, "the count says " + std::to_string(count) + " items, but " + std::to_string(itemLines_) +
                             " item lines follow: the program never reads " +
                             (firstUnread == lastUnread ? "line " + std::to_string(firstUnread)
                                                        : "lines " + std::to_string(firstUnread) + " to " +
                                                              std::to_string(lastUnread)));
    }
  }

  void CheckBlankLine() {
    if (lines_.size() < static_cast<std::size_t>(kBlankLine)) return;
    const std::string_view text = lines_[kBlankLine - 1].text;
    // A line of nothing but blanks is as good as an empty one.
    if (FirstWord(text).empty()) return;
    Report(kBlankLine, "holds " + Quoted(text) + ": the program skips this line whatever it holds");
  }

  void CheckItems() {
    // Goes by the lines themselves, whatever the count says, and is reported once, at the first
    // line past the limit. The lines beyond it are still checked one by one.
    if (itemLines_ > MaxItems) {
      Report(kFirstItemLine + MaxItems, "more than " + std::to_string(MaxItems) +
                                            " item lines: the program's lists hold no more");
    }
    for (int i = 0; i < itemLines_; ++i) CheckItem(kFirstItemLine + i, lines_[static_cast<std::size_t>(kFirstItemLine - 1 + i)].text);
  }

  // Stops at the first finding that leaves no aisle to judge, so such a line does not enter
  // firstLineOf_ and a later line of the same name is not called a repeat of it.
  void CheckItem(int line, std::string_view text) {
    const auto nameLength = static_cast<std::size_t>(NameLength);
    // An empty line between items ends here too, with 0 characters.
    if (text.size() < nameLength) {
      Report(line, "the name field has " + std::to_string(text.size()) + " characters, not " +
                       std::to_string(NameLength) +
                       ": the program takes the aisle from the next line and reads on out of step");
      return;
    }
    // Leading blanks and letter case stay, so "Milk" and "milk" are two names to the check for
    // repeats below.
    const std::string_view name = WithoutTrailingBlanks(text.substr(0, nameLength));
    const std::string_view word = FirstWord(text.substr(nameLength));
    if (word.empty()) {
      Report(line, "no aisle after the name field: the program takes the aisle from the next line and reads on "
                   "out of step");
      return;
    }
    const std::optional<ParsedInteger> aisle = ParseInteger(word);
    if (!aisle) {
      Report(line, "the aisle " + Quoted(word) + " is not a number: the program stops with run-time error 106");
      return;
    }
    // No return here: the checks below go on with the reduced value, so an aisle of 65536, read as
    // 0, is also reported as aisle 0.
    if (!aisle->fitsInSixteenBits) {
      Report(line, "the aisle " + ShownShort(CodePageToUnicode(word)) + " is outside -32768..32767: the program reads it as " +
                       std::to_string(aisle->value));
    }
    if (aisle->value == 0) Report(line, Quoted(name) + " has aisle 0: the program never lists it", false);
    // emplace leaves an existing entry alone, so a third line of the same name is also told of the
    // first, not the second.
    const auto [first, isNew] = firstLineOf_.emplace(std::string(name), line);
    if (!isNew) {
      Report(line, Quoted(name) + " is on line " + std::to_string(first->second) +
                       " already: the program only ever finds the first",
             false);
    }
  }

  // A view of the caller's bytes, which must outlive the checker.
  std::string_view bytes_;
  std::vector<EditorLine> lines_;
  int itemLines_ = 0;
  // Each name, less its trailing blanks, with the line it first stood on.
  std::map<std::string, int> firstLineOf_;
  std::vector<Finding> found_;
};

}  // namespace

CheckedFile CheckDataFile(std::string_view bytes) { return Checker(bytes).Check(); }

}  // namespace basket::basketlist
