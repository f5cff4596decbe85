// The cursor and page keys at every single-key choice of the real program. An
// extended key reaches the program as a 0 and its scan code, and the scan
// code is no typed letter: PgDn (0x51, 'Q') does not quit, PgUp (0x49, 'I')
// opens no instructions, Down (0x50, 'P') does not print, Del (0x53, 'S')
// chooses no screen. Each is one key that is not offered: ignored without a
// trace, and at "View List Again" the question is asked once more.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session_fixture.h"

namespace basket::e2e {
namespace {

struct NamedKey {
  const char* name;
  Key key;
};
constexpr NamedKey kExtendedKeys[] = {
    {"PgDn", Key::kPageDown}, {"PgUp", Key::kPageUp}, {"Del", Key::kDelete}, {"Up", Key::kUp},
    {"Down", Key::kDown},     {"Left", Key::kLeft},   {"Right", Key::kRight},
};

struct SingleKeyChoice {
  const char* label;
  const char* typed;       // from the main menu to the choice
  const char* shownText;   // what the choice's screen shows
};
void PrintTo(const SingleKeyChoice& each, std::ostream* out) { *out << each.label; }

// The sample store, and a store of one item whose listing is one page.
class StoresSession : public SessionTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory_.Path() / "Sample.DAT");
    std::ofstream(directory_.Path() / "Tiny.DAT", std::ios::binary) << "1\r\n \r\nMilk           3\r\n";
    SessionTest::SetUp();
  }
};

class ExtendedKeys : public StoresSession, public ::testing::WithParamInterface<SingleKeyChoice> {};

TEST_P(ExtendedKeys, AreIgnoredAtTheChoiceWithoutATrace) {
  Enter(GetParam().typed);
  ASSERT_TRUE(Sees(GetParam().shownText));
  // The text may have come late, with the rest of its screen after it.
  ASSERT_TRUE(session_.Settle()) << Screen().Dump();
  for (const NamedKey& each : kExtendedKeys) {
    SCOPED_TRACE(each.name);
    const ScreenImage before = Screen().Image();
    session_.Press(each.key);
    ASSERT_TRUE(session_.Settle());
    ASSERT_TRUE(session_.Running());
    // Read once: the program has read the key and stayed quiet; an ignored
    // key brings no screen of its own to wait for.
    EXPECT_EQ(Screen().Image(), before) << Screen().Dump();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ExtendedKeys,
    ::testing::Values(SingleKeyChoice{"MainMenu", "", "Your Selection -->"},
                      SingleKeyChoice{"EditingMenu", "3Sample\r", " EDITING MENU "},
                      SingleKeyChoice{"QuestionableItems", "1Sample\rJam\r\r", "(A)dd to Master"},
                      SingleKeyChoice{"ViewerSelection", "2Sample\r", "Output to (S)creen or (P)rinter?"},
                      SingleKeyChoice{"ReplaceAStore", "4Sample\r", "The DataFile exists. Replace it? [Y/N]"}),
    [](const auto& test) { return std::string(test.param.label); });

// Window 8 holds the question in columns 29 to 51 of rows 13 to 15.
class ExtendedKeysAtViewAgain : public StoresSession {
 protected:
  [[nodiscard]] std::vector<std::string> Question() const {
    std::vector<std::string> rows;
    for (int row = 13; row <= 15; ++row) {
      std::string text = Screen().Text(row, 29, 23);
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
    }
    return rows;
  }
  [[nodiscard]] ::testing::AssertionResult QuestionReads(const std::vector<std::string>& rows) {
    return Reads("the question's window", [this] { return Question(); }, rows);
  }
};

TEST_F(ExtendedKeysAtViewAgain, AskTheQuestionOnceMore) {
  Enter("2Tiny\rs\r");
  const std::string prompt = " View List Again [Y/N]";
  for (const NamedKey& each : kExtendedKeys) {
    SCOPED_TRACE(each.name);
    ASSERT_TRUE(QuestionReads({"", prompt, ""}));
    session_.Press(each.key);
    ASSERT_TRUE(session_.Settle());
    EXPECT_TRUE(QuestionReads({"", prompt, prompt}));
    Enter("ys\r");  // a fresh question
  }
  Enter("n");
  ExpectQuitCleanly();
}

}  // namespace
}  // namespace basket::e2e
