#include "printer/printout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "base/utf8.h"

namespace basket {
namespace {

Printout ThreePages() {
  Printout printout;
  for (const char* page : {"one", "two", "three"}) {
    printout.StartPage();
    printout.AddLine(page);
    printout.AddLine("");
  }
  return printout;
}

TEST(PrintoutTest, APrinterFileGetsAFormFeedBeforeEachPageAndASpoolerOnlyBetweenThem) {
  EXPECT_EQ(ThreePages().CodePageBytes(), "\fone\r\n\r\n\ftwo\r\n\r\n\fthree\r\n\r\n");
  EXPECT_EQ(ThreePages().SpoolerText(), "one\r\n\r\n\ftwo\r\n\r\n\fthree\r\n\r\n");
}

TEST(PrintoutTest, ALineWithoutAPageStartsOneAndNothingIsEmpty) {
  Printout printout;
  EXPECT_TRUE(printout.Empty());
  EXPECT_EQ(printout.CodePageBytes(), "");
  EXPECT_EQ(printout.SpoolerText(), "");
  printout.AddLine("first");
  EXPECT_FALSE(printout.Empty());
  EXPECT_EQ(printout.CodePageBytes(), "\ffirst\r\n");
}

// What goes on paper is what the screen shows for each code: every byte comes
// back from the spooler's text through the same table, and none of them is a
// control character there.
TEST(PrintoutTest, EveryCodeReachesTheSpoolerAsItsGlyph) {
  for (int code = 0; code < 256; ++code) {
    Printout printout;
    printout.AddLine(std::string(1, static_cast<char>(code)));
    const std::string text = printout.SpoolerText();
    ASSERT_TRUE(text.ends_with("\r\n")) << code;
    const std::optional<std::u32string> glyphs = DecodeUtf8(text.substr(0, text.size() - 2));
    ASSERT_TRUE(glyphs.has_value()) << code;
    ASSERT_EQ(glyphs->size(), 1U) << code;
    EXPECT_GE((*glyphs)[0], U' ') << code;
    EXPECT_FALSE((*glyphs)[0] >= 0x7F && (*glyphs)[0] <= 0x9F) << code;
    if (code != 0) {
      EXPECT_EQ(cp437::FromUnicode((*glyphs)[0]), static_cast<std::uint8_t>(code)) << code;
    }
  }
}

}  // namespace
}  // namespace basket
