#pragma once
// What the end-to-end tests of the program's screens share: the real program in
// a scratch directory of its own, started at the main menu, with the steps a
// user takes (type, wait until dealt with, quit), the files it leaves, and the
// checks that wait for what they look at.
//
// The quiet that ends Enter is no proof that the program is done: a busy
// machine (the sanitizer build, with twice as many tests as processors) can
// hold it back for longer than that, between reading the keys and writing the
// screen or a file. So a check of what must come, on the screen or in a file,
// waits until it has come, reading the program's output meanwhile, and fails
// only when kPatience has passed, with what it read and the screen. A check
// that something did not happen reads once, after the program has shown what
// comes next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"

namespace basket::e2e {

[[nodiscard]] inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An item line of the listing, from column 1: the name in column 30, its dots,
// the aisle in column 47.
[[nodiscard]] inline std::string ListedLine(std::string_view name, int aisle) {
  return std::string(29, ' ') + std::string(name) + std::string(17 - name.size(), '.') + std::to_string(aisle);
}

// Waits until read() gives `expected`, reading the program's output meanwhile;
// `what` names what is read, for the message.
template <class Read, class Value>
[[nodiscard]] ::testing::AssertionResult Becomes(PtySession& session, std::string_view what, const Read& read,
                                                 const Value& expected) {
  if (session.WaitUntil([&](const VirtualTerminal&) { return read() == expected; })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << what << " is " << ::testing::PrintToString(read()) << ", not "
                                       << ::testing::PrintToString(expected) << "\n"
                                       << session.Screen().Dump();
}

// The text comes on the screen.
[[nodiscard]] inline ::testing::AssertionResult ComesToShow(PtySession& session, std::string_view text) {
  if (session.WaitForText(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen does not show " << ::testing::PrintToString(std::string(text))
                                       << "\n"
                                       << session.Screen().Dump();
}

// The file comes to hold the bytes: a save or a printout is looked at once it
// has landed, not once the program has been quiet for a while.
[[nodiscard]] inline ::testing::AssertionResult ComesToHold(PtySession& session, const std::filesystem::path& file,
                                                            std::string_view bytes) {
  return Becomes(session, "the file " + file.filename().string(), [&] { return FileBytes(file); }, std::string(bytes));
}

// The same for what is known of the bytes: `what` says it ("begins with the
// heading"), for the message.
[[nodiscard]] inline ::testing::AssertionResult ComesTo(PtySession& session, const std::filesystem::path& file,
                                                        std::string_view what,
                                                        const std::function<bool(const std::string&)>& holds) {
  if (session.WaitUntil([&](const VirtualTerminal&) { return holds(FileBytes(file)); })) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the file " << file.filename().string() << " does not " << what
                                       << ": it holds " << ::testing::PrintToString(FileBytes(file)) << "\n"
                                       << session.Screen().Dump();
}

// The editing menu waits for a choice: its prompt, with the cursor after it.
// Its words alone may show beneath a window the program has not yet closed.
[[nodiscard]] inline bool EditingMenuWaits(const VirtualTerminal& screen) {
  return screen.Cursor() == CursorView{16, 50, true} && screen.Text(16, 24, 25) == "       Your Selection -->";
}

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() = default;
  // The program started with more than its defaults: arguments, variables.
  explicit SessionTest(const std::function<void(LaunchOptions&)>& adjust)
      : session_(Adjusted(ProgramIn(directory_.Path()), adjust)) {}

  void SetUp() override { ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << session_.Screen().Dump(); }

  // Types text and waits until the program has dealt with it.
  void Enter(std::string_view typed) {
    session_.Type(typed);
    ASSERT_TRUE(session_.Settle()) << session_.Screen().Dump();
  }
  [[nodiscard]] const VirtualTerminal& Screen() const { return session_.Screen(); }
  // A screen row without its trailing blanks.
  [[nodiscard]] std::string Row(int row) const {
    std::string text = Screen().Line(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Part of a row, without its trailing blanks.
  [[nodiscard]] std::string Text(int row, int column, int width) const {
    std::string text = Screen().Text(row, column, width);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  void ExpectQuitCleanly() {
    ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
    session_.Type("q");
    const auto status = session_.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->ShellStatus(), 0);
  }

  // The checks of what must come, each waiting for it.
  [[nodiscard]] ::testing::AssertionResult Sees(std::string_view text) { return ComesToShow(session_, text); }
  // The text leaves the screen.
  [[nodiscard]] ::testing::AssertionResult NoLongerSees(std::string_view text) {
    if (session_.WaitUntil([text](const VirtualTerminal& screen) { return !screen.Shows(text); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the screen still shows " << ::testing::PrintToString(std::string(text))
                                         << "\n"
                                         << Screen().Dump();
  }
  // Row() reads the text.
  [[nodiscard]] ::testing::AssertionResult RowReads(int row, std::string_view text) {
    return Reads("row " + std::to_string(row), [this, row] { return Row(row); }, std::string(text));
  }
  // Text() reads the text.
  [[nodiscard]] ::testing::AssertionResult TextReads(int row, int column, int width, std::string_view text) {
    return Reads(
        "the text at row " + std::to_string(row) + ", column " + std::to_string(column),
        [this, row, column, width] { return Text(row, column, width); }, std::string(text));
  }
  // The cells from (row, column) read the text, blanks and all.
  [[nodiscard]] ::testing::AssertionResult CellsRead(int row, int column, int width, std::string_view text) {
    return Reads(
        "the cells at row " + std::to_string(row) + ", column " + std::to_string(column),
        [this, row, column, width] { return Screen().Text(row, column, width); }, std::string(text));
  }
  [[nodiscard]] ::testing::AssertionResult ForegroundIs(int row, int column, int colour) {
    return Reads(
        "the foreground at row " + std::to_string(row) + ", column " + std::to_string(column),
        [this, row, column] { return std::string(PcColourName(Screen().PcForeground(row, column))); },
        std::string(PcColourName(colour)));
  }
  [[nodiscard]] ::testing::AssertionResult CursorIs(const CursorView& cursor) {
    return Reads("the cursor", [this] { return Screen().Cursor(); }, cursor);
  }
  [[nodiscard]] ::testing::AssertionResult CursorShows(bool visible) {
    return Reads("whether the cursor shows", [this] { return Screen().Cursor().visible; }, visible);
  }
  [[nodiscard]] ::testing::AssertionResult FileHolds(const std::filesystem::path& file, std::string_view bytes) {
    return ComesToHold(session_, file, bytes);
  }
  [[nodiscard]] ::testing::AssertionResult FileComesTo(const std::filesystem::path& file, std::string_view what,
                                                       const std::function<bool(const std::string&)>& holds) {
    return ComesTo(session_, file, what, holds);
  }
  [[nodiscard]] ::testing::AssertionResult AtTheEditingMenu() {
    if (session_.WaitUntil(EditingMenuWaits)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the editing menu does not wait for a choice\n" << Screen().Dump();
  }
  // What read() gives, of the screen or a file, comes to be `expected`.
  template <class Read, class Value>
  [[nodiscard]] ::testing::AssertionResult Reads(std::string_view what, const Read& read, const Value& expected) {
    return Becomes(session_, what, read, expected);
  }

  ScratchDirectory directory_;
  PtySession session_{ProgramIn(directory_.Path())};

 private:
  static LaunchOptions Adjusted(LaunchOptions options, const std::function<void(LaunchOptions&)>& adjust) {
    adjust(options);
    return options;
  }
};

}  // namespace basket::e2e
