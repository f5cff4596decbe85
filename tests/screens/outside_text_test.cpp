#include "screens/outside_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_label.h"
#include "support/control_codes.h"

namespace basket {
namespace {

struct TextCase {
  std::string label;
  std::string utf8;
  std::size_t width;
  std::string shown;  // code-page bytes
};

class OutsideTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(OutsideTextTest, ShowsInTheCodePage) {
  EXPECT_EQ(CodePageText(GetParam().utf8, GetParam().width), GetParam().shown);
}

// Each control character becomes one blank, so the escape sequence leaves " [1m" behind. A
// character missing from the code page gives one question mark whatever its length in UTF-8, and
// the width counts characters: of four accented letters in eight bytes, three remain.
INSTANTIATE_TEST_SUITE_P(
    Texts, OutsideTextTest,
    ::testing::Values(TextCase{"Ascii", "No such file or directory", 80, "No such file or directory"},
                      TextCase{"Accents", "Aucun p\u00E9riph\u00E9rique", 80, "Aucun p\x82riph\x82rique"},
                      TextCase{"NotInTheCodePage", "\u20AC 5 \u2013 lp", 80, "? 5 ? lp"},
                      // None of them may move the cursor or ring the bell.
                      TextCase{"ControlCharacters", "a\tb\rc\bd\ae\x1B[1m\x7F\u0085", 80, "a b c d e [1m  "},
                      TextCase{"NotUtf8", "caf\xE9 \xFF!", 80, "caf? ?!"},
                      TextCase{"CutToTheWidth", "lp: The printer or class does not exist.", 10, "lp: The pr"},
                      TextCase{"CutByCharactersNotBytes", "\u00E9\u00E9\u00E9\u00E9", 3, "\x82\x82\x82"}),
    testing::CaseLabel());

// Every byte alone: a control as a blank, printable ASCII as itself, and a
// byte from 0x80 up, which is no UTF-8 by itself, as '?'. The C1 controls in
// UTF-8 are blanks too.
TEST(OutsideTextControlsTest, EachControlIsABlankAndNoOtherCodeIs) {
  using testing::CodeRange;
  for (int code = 0; code <= 0xFF; ++code) {
    const std::string shown = CodePageText(std::string(1, static_cast<char>(code)), 80);
    switch (testing::RangeOf(code)) {
      case CodeRange::kC0:
      case CodeRange::kDelete:
        EXPECT_EQ(shown, " ") << testing::CodeName(code);
        break;
      case CodeRange::kPrintable:
        EXPECT_EQ(shown, std::string(1, static_cast<char>(code))) << testing::CodeName(code);
        break;
      case CodeRange::kC1:
      case CodeRange::kHigh:
        EXPECT_EQ(shown, "?") << testing::CodeName(code);
        break;
    }
  }
  for (int code = testing::kFirstC1; code <= testing::kLastC1; ++code) {
    EXPECT_EQ(CodePageText("a" + testing::Utf8Of(code) + "b", 80), "a b") << testing::CodeName(code);
  }
}

}  // namespace
}  // namespace basket
