// A text as a JSON string, on its own: the listings never pass it a control
// character (they show those as the code page's glyphs first), so its escapes
// are held here.

#include "basketlist/text/json_text.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace basket::basketlist
