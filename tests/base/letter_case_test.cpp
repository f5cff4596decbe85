// The program's case fold over every byte: the 26 ASCII letters have an upper
// case, and nothing else changes, the code page's accented letters and the
// bytes next to a and z included.

#include "base/letter_case.h"

#include <gtest/gtest.h>

#include <string>

namespace basket {
namespace {

TEST(LetterCase, FoldsTheAsciiLettersAloneOverEveryByte) {
  const std::string small = "abcdefghijklmnopqrstuvwxyz";
  const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const std::size_t letter = small.find(static_cast<char>(byte));
    const char expected = letter == std::string::npos ? static_cast<char>(byte) : capitals[letter];
    EXPECT_EQ(UpCase(byte), expected) << "byte " << code;
  }
}

TEST(LetterCase, TextsAreEqualIgnoringCaseLetterForLetter) {
  EXPECT_TRUE(EqualIgnoringCase("pizza", "PIZZA"));
  EXPECT_TRUE(EqualIgnoringCase("Sample.dat", "SAMPLE.DAT"));
  EXPECT_TRUE(EqualIgnoringCase("", ""));
  EXPECT_FALSE(EqualIgnoringCase("pizza", "PIZZAS")) << "a longer text";
  EXPECT_FALSE(EqualIgnoringCase("caf\x82", "CAF\x90")) << "the code page's accented letters keep their case";
  EXPECT_FALSE(EqualIgnoringCase("@[`{", "`{@[")) << "the bytes beside the letters are their own";
}

}  // namespace
}  // namespace basket
