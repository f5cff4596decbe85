#pragma once
// What the end-to-end tests of the program's screens share: the real program in
// a scratch directory of its own, started at the main menu, with the steps a
// user takes (type, wait until dealt with, quit) and the files it leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "main_menu_screen.h"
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
  void ExpectQuitCleanly() {
    ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
    session_.Type("q");
    const auto status = session_.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->ShellStatus(), 0);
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
