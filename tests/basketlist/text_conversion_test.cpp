/*
 * Checks the conversions between code-page bytes, UTF-8 and UTF-32, and the replacement of control
 * characters by visible ones. Tables of bytes fix what the decoder takes and refuses, a round trip
 * ties both directions of the code page together, and the last tests change a string in place and
 * compare all of it.
 */
#include "basketlist/text/text_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/cp437.h"
#include "support/case_label.h"
#include "support/control_codes.h"

namespace basket::basketlist {
namespace {

struct DecodeCase {
  std::string label;
  std::string bytes;
  // No value means the whole input is refused; empty input is well formed and gives an empty
  // string.
  std::optional<std::u32string> text;
  friend void PrintTo(const DecodeCase& each, std::ostream* os) { *os << each.label; }
};

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, TakesOnlyWellFormedUtf8) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().text); }

// The refused rows sit at the edges of UTF-8: C0 AF and E0 80 AF are longer spellings of U+002F,
// ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last
// code point.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeUtf8Test,
    ::testing::Values(DecodeCase{"Ascii", "Milk 3", U"Milk 3"},
                      DecodeCase{"TwoBytes", "Caf\xC3\xA9", U"Caf\u00E9"},
                      DecodeCase{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
                      DecodeCase{"FourBytes", "\xF0\x9F\xA5\x9B", U"\U0001F95B"},
                      DecodeCase{"Empty", "", U""},
                      DecodeCase{"Latin1", "Caf\xE9", std::nullopt},
                      DecodeCase{"StrayContinuation", "\x80", std::nullopt},
                      DecodeCase{"CutShort", "\xE2\x82", std::nullopt},
                      DecodeCase{"Overlong", "\xC0\xAF", std::nullopt},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", std::nullopt},
                      DecodeCase{"Surrogate", "\xED\xA0\x80", std::nullopt},
                      DecodeCase{"BeyondUnicode", "\xF4\x90\x80\x80", std::nullopt},
                      DecodeCase{"NoLeadByte", "\xFF", std::nullopt}),
    basket::testing::CaseLabel());

TEST(TextConversionTest, EveryCodeComesBackThroughUtf8) {
  // Starts at 1 because code 0 becomes a blank, which would come back as 0x20 and not as 0.
  for (int code = 1; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    const std::optional<std::u32string> text = DecodeUtf8(CodePageToUtf8(byte));
    ASSERT_TRUE(text.has_value()) << code;
    EXPECT_EQ(UnicodeToCodePage(*text), byte) << code;
  }
  EXPECT_EQ(CodePageToUtf8(std::string(1, '\0')), " ") << "0x00 shows as a blank";
}

TEST(TextConversionTest, CodePageGlyphsInUtf8) {
  EXPECT_EQ(CodePageToUtf8("Caf\x82 \x01\x1B\x7F"), "Caf\xC3\xA9 \xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82");
  EXPECT_EQ(EncodeUtf8(U"\u00E9\u20AC\U0001F95B"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA5\x9B");
}

TEST(TextConversionTest, CharactersTheCodePageLacksHaveNoCode) {
  EXPECT_EQ(UnicodeToCodePage(U"\u20AC"), std::nullopt);
  // One character without a code refuses the whole text, although Milk alone could be converted.
  EXPECT_EQ(UnicodeToCodePage(U"Milk\t"), std::nullopt) << "a tab is no code-page character; its glyph is";
  EXPECT_EQ(UnicodeToCodePage(U"\u25CB"), std::string("\x09"));
}

TEST(TextConversionTest, ControlCharactersAreShownAsTheirGlyphs) {
  // Only the escape character itself is replaced; the [31m after it is ordinary text and stays.
  std::u32string text = U"a\u001B[31m\u0007\u007F\u009Bz";
  ShowControlCharacters(text);
  EXPECT_EQ(text, U"a\u2190[31m\u2022\u2302\uFFFDz");
}

// Every character up to U+00FF: a C0 control and DEL as the glyph of its code,
// a C1 control (which has no code) as the replacement character.
TEST(TextConversionTest, EachControlCharacterIsShownAndNoOtherCharacterChanges) {
  using testing::CodeRange;
  for (int code = 0; code <= 0xFF; ++code) {
    std::u32string text(1, static_cast<char32_t>(code));
    ShowControlCharacters(text);
    switch (testing::RangeOf(code)) {
      case CodeRange::kC0:
      case CodeRange::kDelete:
        EXPECT_EQ(text, std::u32string(1, cp437::ToUnicode(static_cast<std::uint8_t>(code))))
            << testing::CodeName(code);
        // The check above takes its expected glyph from the code-page table. If the table gave the
        // control character itself, unchanged text would pass there, so this one demands a real
        // change.
        EXPECT_NE(text[0], static_cast<char32_t>(code)) << testing::CodeName(code);
        break;
      case CodeRange::kC1:
        EXPECT_EQ(text, U"\uFFFD") << testing::CodeName(code);
        break;
      case CodeRange::kPrintable:
      case CodeRange::kHigh:
        EXPECT_EQ(text, std::u32string(1, static_cast<char32_t>(code))) << testing::CodeName(code);
        break;
    }
  }
}

}  // namespace
}  // namespace basket::basketlist
