/*
 * Checks AppendUtf8 on characters of one to four bytes, with values at the edges such as 0x7F and
 * 0x7FF, and on values that are no Unicode scalar.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace basket {
namespace {

TEST(AppendUtf8Test, WritesEachCharacterInAsManyBytesAsItNeeds) {
  struct Case {
    char32_t character;
    const char* bytes;
  };
  for (const Case c : {Case{U'A', "A"}, Case{0x7F, "\x7F"}, Case{0xE9, "\xC3\xA9"}, Case{0x7FF, "\xDF\xBF"},
                       Case{0x263A, "\xE2\x98\xBA"}, Case{0xFFFD, "\xEF\xBF\xBD"}, Case{0x1F600, "\xF0\x9F\x98\x80"},
                       Case{0x10FFFF, "\xF4\x8F\xBF\xBF"},
                       // No Unicode scalars: the replacement character in their place.
                       Case{0xD800, "\xEF\xBF\xBD"}, Case{0xDFFF, "\xEF\xBF\xBD"}, Case{0x110000, "\xEF\xBF\xBD"}}) {
    // The leading x shows that the bytes are added behind the text already there.
    std::string out = "x";
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, std::string("x") + c.bytes) << std::hex << static_cast<unsigned>(c.character);
  }
}

}  // namespace
}  // namespace basket
