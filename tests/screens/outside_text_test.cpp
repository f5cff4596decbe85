/*
 * Checks how CodePageText turns UTF-8 text into one-byte characters for the screen, cut to a given
 * width.
 */
#include "screens/outside_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_label.h"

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

}  // namespace
}  // namespace basket
