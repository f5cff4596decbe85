#include "console/key_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_label.h"
#include "support/headless_backend.h"
#include "support/screen_text.h"

namespace basket {
namespace {

class KeyChoiceTest : public ::testing::Test {
 protected:
  ScreenMemory screen;
  HeadlessBackend keys;
  Console console{screen, keys};
};

// An extended key whose scan code is the code of an offered character: the
// scan code is taken with its 0 and never judged as a character.
struct ExtendedKeyCase {
  std::string label;
  std::string offered;
  std::uint8_t scanCode;
  // An offered character, queued behind the extended key so that the read can end.
  char typedAfter;
  friend void PrintTo(const ExtendedKeyCase& each, std::ostream* out) { *out << each.label; }
};

class ExtendedKeyTest : public KeyChoiceTest, public ::testing::WithParamInterface<ExtendedKeyCase> {};

TEST_P(ExtendedKeyTest, IsOneKeyThatIsNotOffered) {
  // Guards the case itself: if the scan code were not among the offered characters, the test would
  // pass without proving anything.
  ASSERT_NE(GetParam().offered.find(static_cast<char>(GetParam().scanCode)), std::string::npos)
      << "the scan code reads as an offered character";
  keys.PushExtended(GetParam().scanCode);
  keys.PushKey(static_cast<std::uint8_t>(GetParam().typedAfter));
  EXPECT_EQ(ReadKeyAmong(console, GetParam().offered), GetParam().typedAfter);
  // If the scan code were taken for a choice, typedAfter would still be waiting here.
  EXPECT_EQ(keys.PendingKeys(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ScanCodes, ExtendedKeyTest,
    ::testing::Values(ExtendedKeyCase{"PageDownIsNoQuitAtTheMainMenu", "1234IQ", scan::kPageDown, '2'},
                      ExtendedKeyCase{"PageUpIsNoInstructions", "1234IQ", scan::kPageUp, '2'},
                      ExtendedKeyCase{"PageDownIsNoQuitAtTheEditingMenu", "123Q", scan::kPageDown, '1'},
                      ExtendedKeyCase{"PageUpIsNoIgnore", "AEI", scan::kPageUp, 'A'},
                      ExtendedKeyCase{"DownIsNoPrinter", "SP", scan::kDown, 'S'},
                      ExtendedKeyCase{"DeleteIsNoScreen", "SP", scan::kDelete, 'P'},
                      ExtendedKeyCase{"InsertIsNoReplace", "RTL", scan::kInsert, 'L'}),
    testing::CaseLabel());

// At a question that could lose work, an extended key pressed once it is
// asked is one key that is not offered either: Insert (0x52) is no 'R'.
TEST_P(ExtendedKeyTest, IsOneKeyThatIsNotOfferedAtAQuestionEither) {
  keys.AfterNextQuestion().PushExtended(GetParam().scanCode);
  keys.PushKey(static_cast<std::uint8_t>(GetParam().typedAfter));
  EXPECT_EQ(ReadAnswerAmong(console, GetParam().offered), GetParam().typedAfter);
  EXPECT_EQ(keys.PendingKeys(), 0u);
}

TEST_F(KeyChoiceTest, LettersAreFoldedToUpperCase) {
  keys.PushKeys("q");
  EXPECT_EQ(ReadKeyAmong(console, "1234IQ"), 'Q');
}

TEST_F(KeyChoiceTest, EachKeyNotOfferedIsReportedOnceAnExtendedKeyIncluded) {
  keys.PushKeys("x");
  keys.PushExtended(scan::kLeft);
  keys.PushKey('\r');
  keys.PushExtended(scan::kF1);
  keys.PushKeys("n");
  int ignored = 0;
  EXPECT_EQ(ReadKeyAmong(console, "YN", [&ignored] { ++ignored; }), 'N');
  // The four are x, Left, Enter and F1. Counting the 0 and the scan code separately would give
  // six.
  EXPECT_EQ(ignored, 4);
}

// The answer to a question that could lose work comes from keys typed once
// the question was shown: keys typed ahead, a whole extended key among them,
// are dropped, and only after the question is on the screen.
TEST_F(KeyChoiceTest, AnAnswerIsTakenOnlyFromKeysTypedAfterTheQuestionWasShown) {
  console.Write("Replace it?");
  keys.PushKeys("Yogurt\r");
  keys.PushExtended(scan::kInsert);
  keys.AfterNextQuestion().PushKeys("n");
  EXPECT_EQ(ReadAnswerAmong(console, "YN"), 'N');
  EXPECT_EQ(keys.DroppedKeys(), 9u);
  ASSERT_EQ(keys.Drops().size(), 1u);
  EXPECT_TRUE(testing::Shows(keys.Drops().front().screen, "Replace it?")) << "dropped once the question was shown";
}

TEST_F(KeyChoiceTest, MenuKeysKeepWhatWasTypedAhead) {
  keys.PushKeys("x2Milk");
  EXPECT_EQ(ReadKeyAmong(console, "123Q"), '2');
  EXPECT_TRUE(keys.Drops().empty());
  EXPECT_EQ(keys.PendingKeys(), 4u);
}

}  // namespace
}  // namespace basket
