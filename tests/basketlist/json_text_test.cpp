// A text as a JSON string, on its own: the listings never pass it a control
// character (they show those as the code page's glyphs first), so its escapes
// are held here.

#include "basketlist/text/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/control_codes.h"

namespace basket::basketlist {
namespace {

struct JsonCase {
  std::string text;
  std::string expected;
};

TEST(JsonStringTest, QuotesAndEscapesWhatJsonRequires) {
  const JsonCase cases[] = {
      {"", "\"\""},
      {"Milk", "\"Milk\""},
      {"say \"cheese\"", "\"say \\\"cheese\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"line\nend\ttab\r", "\"line\\u000aend\\u0009tab\\u000d\""},
      {std::string("\0\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x20\x7f", "\"\x20\x7f\""},  // the blank and DEL need no escape
      {"Cr\xC3\xA8me \xE2\x80\xA2", "\"Cr\xC3\xA8me \xE2\x80\xA2\""},  // UTF-8 as it is
      {"</script>", "\"</script>\""},
  };
  for (const JsonCase& each : cases) EXPECT_EQ(JsonString(each.text), each.expected) << each.expected;
}

// JSON requires U+0000 to U+001F escaped, and nothing else but the quote and
// the backslash: DEL and the C1 controls stand as they are.
TEST(JsonStringTest, EscapesExactlyTheCodesBelowTheBlank) {
  for (int code = 0; code <= 0xFF; ++code) {
    const std::string byte(1, static_cast<char>(code));
    std::string expected = byte;
    if (testing::RangeOf(code) == testing::CodeRange::kC0) {
      constexpr std::string_view kHexDigits = "0123456789abcdef";
      const auto digit = [&](int value) { return kHexDigits[static_cast<std::size_t>(value)]; };
      expected = std::string("\\u00") + digit(code >> 4) + digit(code & 0x0F);
    } else if (code == '"' || code == '\\') {
      expected = "\\" + byte;
    }
    EXPECT_EQ(JsonString(byte), "\"" + expected + "\"") << testing::CodeName(code);
  }
  for (int code = testing::kFirstC1; code <= testing::kLastC1; ++code) {
    EXPECT_EQ(JsonString(testing::Utf8Of(code)), "\"" + testing::Utf8Of(code) + "\"") << testing::CodeName(code);
  }
}

}  // namespace
}  // namespace basket::basketlist
